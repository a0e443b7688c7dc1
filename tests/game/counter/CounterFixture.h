#pragma once
// A built day (training or later) with helpers to own shop items, set the day's clock and
// count the frames of a customer's walk.
#include <string_view>

#include "game/support/StageFixture.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/screens/OrderScreen.h"

namespace tacoGame::testing {

class CounterFixture : public StageFixture {
  protected:
    // A later day of a new career at the given rank, every regular unlocked; built, not started.
    void buildLaterDay(int day, int rank = 1) {
        boot();
        game->userData->createNewSlot(1, "Tester");
        game->userData->currentDay = day;
        game->userData->myRank = rank;
        for (int n = 8; n <= 54; ++n) {
            game->userData->customersUnlocked[static_cast<std::size_t>(n)] = 1;
            game->userData->customerFirstVisit[static_cast<std::size_t>(n)] = 1;
        }
        game->setupGame();
    }

    void own(std::string_view tag) {
        const int n = game->gameData->getUpgradeIndexFromTag(tag);
        ASSERT_GT(n, 0) << tag;
        game->userData->bonusUpgrades[static_cast<std::size_t>(n)] = 1;
    }

    tacoGame::CustomerManager& manager() { return *game->customerManager; }
    tacoGame::OrderScreen& counter() { return *game->orderScreen; }
    void at(int frame) { game->controls->gameplayTimer = frame; }

    // Frames until the customer stops walking (at most `limit`).
    int walkFrames(const tacoGame::Customer& c, int limit = 400) {
        int n = 0;
        while (c.isWalking && n < limit) {
            stage->tick();
            ++n;
        }
        return n;
    }
};

}  // namespace tacoGame::testing
