#pragma once
// A running day shown at the grill, with helpers that drive pans and tools through the stage's
// own mouse input, as a player does.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "game/support/StageFixture.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/models/GrillTools.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace tacoGame {
inline void PrintTo(const MeatAction& a, std::ostream* os) {
    *os << "[" << a.tick << ", " << a.action << "]";
}
}  // namespace tacoGame

namespace tacoGame::testing {

using tacoGame::GrillScreen;
using tacoGame::Pan;
using tacoGame::StationId;

class GrillFixture : public StageFixture {
  protected:
    // The day set up with these items owned besides the starting ones, started, and the grill
    // shown (on day 1 through training's own steps is not wanted here: it goes straight there).
    void openGrill(int day = 2, std::vector<std::string> items = {},
                   std::vector<std::string> bonuses = {}) {
        boot();
        game->userData->createNewSlot(1, "Tester");
        game->userData->currentDay = day;
        for (const std::string& id : items) {
            game->userData->toppingsUnlocked.at(
                static_cast<std::size_t>(*tacoGame::UserData::toppingNumber(id))) = 1;
        }
        for (const std::string& tag : bonuses) {
            own(tag);
        }
        game->setupGame();
        startDay();
        for (int i = 0; i < 30 && game->hud->duringTransition; ++i) {
            ticks(1);
        }
        game->hud->startTransition(StationId::grill);
        ticks(12);
        ASSERT_EQ(game->hud->currentStation, StationId::grill);
        ASSERT_FALSE(game->hud->duringTransition);
        ticks(40);  // the shelf pans have dropped in
    }

    void own(const std::string& tag) {
        const int n = game->gameData->getUpgradeIndexFromTag(tag);
        ASSERT_GE(n, 0) << tag;
        auto& b = game->userData->bonusUpgrades;
        if (b.size() <= static_cast<std::size_t>(n)) {
            b.resize(static_cast<std::size_t>(n) + 1, 0);
        }
        b[static_cast<std::size_t>(n)] = 1;
    }

    GrillScreen& grill() { return *game->grillScreen; }

    // The pan of that meat waiting on the shelf (0 ticks, not held).
    std::shared_ptr<Pan> shelfPan(std::string_view meat) {
        for (auto it = grill().pans.rbegin(); it != grill().pans.rend(); ++it) {
            if ((*it)->whichTopping == meat && (*it)->totalGrillTime == 0 && !(*it)->isDragging()) {
                return *it;
            }
        }
        return nullptr;
    }

    void pointer(double x, double y) { stage->mouseMove(x, y); }

    // Presses on the pan, moves so that the held clip's position would be (x, y) before the
    // drag's clamping, and releases.
    void dropPanAt(Pan& pan, double x, double y) {
        const double px = pan.clip->x() + 30;
        const double py = pan.clip->y() + 30;
        pointer(px, py);
        stage->mouseDown();
        ASSERT_TRUE(pan.isDragging()) << "the press did not pick the pan up";
        pointer(px + (x - pan.clip->x()), py + (y - pan.clip->y()));
        stage->mouseUp();
    }
    // The same, aimed at the pan's centre.
    void dropPanCentreAt(Pan& pan, double cx, double cy) {
        dropPanAt(pan, cx - Pan::collisionWidth / 2, cy - Pan::collisionHeight / 2);
    }

    // Runs frames until the pan has stopped moving (or `limit` frames).
    void settle(const Pan& pan, int limit = 120) {
        for (int i = 0; i < limit && pan.clip &&
                        (pan.isMovingToGrill() || pan.isReturning() || pan.isDropping());
             ++i) {
            ticks(1);
        }
    }

    // A pan from the shelf put on burner (c, r) and arrived there.
    std::shared_ptr<Pan> panOnBurner(std::string_view meat, int c, int r) {
        auto pan = shelfPan(meat);
        EXPECT_TRUE(pan) << meat;
        if (!pan) {
            return nullptr;
        }
        dropPanCentreAt(*pan, GrillScreen::grillStartX + GrillScreen::grillSizingX * c + 70,
                        GrillScreen::grillStartY + GrillScreen::grillSizingY * r + 51);
        settle(*pan);
        EXPECT_EQ(pan->grillSpotX, c);
        EXPECT_EQ(pan->grillSpotY, r);
        return pan;
    }

    // Drags a tool and lets go with the pointer at (x, y).
    void useTool(tacoGame::GrillTool& tool, double x, double y) {
        pointer(tool.clip->x(), tool.clip->y() - 10);
        stage->mouseDown();
        ASSERT_TRUE(tool.isDragging) << "the press did not grab the tool";
        pointer(x, y);
        stage->mouseUp();
    }
    // The document point at the centre of the pan's meat.
    static std::pair<double, double> meatPoint(const Pan& pan) {
        return {pan.clip->x() + 84, pan.clip->y() + 51};
    }
    void flip(Pan& pan) {
        auto [x, y] = meatPoint(pan);
        useTool(*grill().spatula, x, y);
    }
    // Waits until both tools are back in their places.
    void toolsHome() {
        for (int i = 0; i < 200 && (grill().spatula->isReturning || grill().knife->isReturning ||
                                    grill().spatula->isActing || grill().knife->isActing);
             ++i) {
            ticks(1);
        }
    }
    void cut(Pan& pan) {
        auto [x, y] = meatPoint(pan);
        useTool(*grill().knife, x, y);
    }
};

}  // namespace tacoGame::testing
