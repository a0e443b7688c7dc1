// Every screen that shows the worker dresses it the same way: the chosen worker shows in the worn
// hat, the other worker hides and wears nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../counter/CounterFixture.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/PayDayScreen.h"
#include "tacoGame/screens/StartDayScreen.h"
#include "tacoGame/screens/TakeOrderScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

// Boots a game for one worker and one hat, then reads the worker clips back from five screens.
// checkEveryScreen writes the slot, day and hat into the user data before setupGame builds the
// day, then walks the list that screensShowingTheWorker collects. wornOn turns each hat holder
// into a plain string, so a worn hat, a bare head and a missing holder compare differently.
class WorkerDressing : public gametest::CounterFixture {
  protected:
    // The worker clips of every screen that shows the worker, on a built day 7 (pay day).
    std::vector<std::pair<std::string, host::DisplayObjectContainer*>> screensShowingTheWorker() {
        std::vector<std::pair<std::string, host::DisplayObjectContainer*>> found;
        found.emplace_back("counter", game->orderScreen->clip.get());
        found.emplace_back("take order", game->takeOrderScreen->clip.get());
        found.emplace_back("give order", game->giveOrderScreen->clip.get());
        // The pay day clip is read only after its screen has been shown, and the start of day clip
        // likewise. The list holds raw pointers that own nothing, so the screens must keep their
        // clips alive until the checks have run.
        game->showPayDayScreen();
        found.emplace_back("pay day", game->paydayScreen->clip.get());
        game->showStartDayScreen();
        found.emplace_back("start of day", game->startDayScreen->clip.get());
        return found;
    }
    void checkEveryScreen(const std::string& worker, const std::string& other,
                          const std::string& hat) {
        boot();
        game->userData->createNewSlot(1, "Tester", worker);
        game->userData->currentDay = 7;
        game->userData->wearingHat = hat;
        game->setupGame();
        for (auto& [name, screen] : screensShowingTheWorker()) {
            SCOPED_TRACE(name);
            // A null clip ends the whole check here, before the lines below dereference it.
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(screen->find(worker)->visible());
            EXPECT_FALSE(screen->find(other)->visible());
            // For the hat "crown" the front holder must contain the symbol "hat_crown_front".
            EXPECT_EQ(wornOn(*screen, worker, "front"), "hat_" + hat + "_front");
            EXPECT_EQ(wornOn(*screen, worker, "back"), "hat_" + hat + "_back");
            // An empty string means the holder exists but has no child. A missing holder gives
            // "(no holder)" and fails.
            EXPECT_EQ(wornOn(*screen, other, "front"), "");
            EXPECT_EQ(wornOn(*screen, other, "back"), "");
        }
    }
    static std::string wornOn(host::DisplayObjectContainer& screen, const std::string& worker,
                              const char* side) {
        auto* holder =
            screen.findAs<host::DisplayObjectContainer>(worker + "/hat_" + std::string(side));
        if (holder == nullptr) {
            return "(no holder)";
        }
        return holder->numChildren() == 0 ? "" : holder->getChildAt(0)->symbolName();
    }
};

TEST_F(WorkerDressing, NollaInTheCrown) {
    checkEveryScreen("nolla", "pelton", "crown");
}

TEST_F(WorkerDressing, PeltonInTheVikingHat) {
    checkEveryScreen("pelton", "nolla", "viking");
}

}  // namespace
