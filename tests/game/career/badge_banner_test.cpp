// The badge banner: one at a time in award order, its drop, stay and rise, a click that raises
// it, and its moving on while the game is paused.
#include <gtest/gtest.h>

#include "game/career/CareerFixture.h"
#include "tacoGame/screens/BadgeBanner.h"

namespace {

using tacoGame::BadgeBanner;

class Banner : public tacoGame::testing::CareerFixture {
  protected:
    BadgeBanner& banner() { return *game->badgeBanner; }
    host::MovieClip* shown() { return banner().badgeDropdown.get(); }
    // Frames until the shown banner has landed (its stay counter at 1).
    int framesToLand() {
        int n = 0;
        while (banner().dropdownOnScreenTimer == 0 && n < 100) {
            stage->tick();
            ++n;
        }
        return n;
    }
    void award(int rank) { badges().recordRank(rank); }
};

TEST_F(Banner, ShowsTheBadgeAboveEverything) {
    award(5);  // badge 0, "Work up the Ranks", $30
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->parent(), game.get());
    EXPECT_EQ(game->getChildIndex(*shown()), game->numChildren() - 1);
    EXPECT_DOUBLE_EQ(shown()->x(), 158);
    EXPECT_DOUBLE_EQ(shown()->y(), -48);
    EXPECT_EQ(textAt(*shown(), "panel/title_txt"), "Work up the Ranks");
    EXPECT_EQ(textAt(*shown(), "panel/description_txt"), "Reach Rank 5");
    EXPECT_EQ(textAt(*shown(), "panel/reward_txt"), "+ $30");
    const auto* thumb = dynamic_cast<const host::MovieClip*>(shown()->find("panel/thumb"));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->currentFrame(), 1);
    EXPECT_FALSE(thumb->isPlaying());
    EXPECT_FALSE(shown()->mouseChildren());
}

TEST_F(Banner, DropsStaysAndRisesThenTheNextFollowsInAwardOrder) {
    badges().badges[1].setTally(0);
    award(10);  // badges 0 and 1 at once
    ASSERT_EQ(banner().badgeQueue.size(), 2u);
    EXPECT_EQ(banner().badgeQueue.front(), 0);
    const std::shared_ptr<host::MovieClip> first = banner().badgeDropdown;
    const int drop = framesToLand();
    EXPECT_GT(drop, 3);
    EXPECT_DOUBLE_EQ(first->y(), 0);
    // It stands from the frame it lands through 119 frames more.
    for (int i = 0; i < 119; ++i) {
        stage->tick();
    }
    EXPECT_EQ(banner().dropdownOnScreenTimer, 120);
    EXPECT_DOUBLE_EQ(first->y(), 0);
    stage->tick();
    EXPECT_LT(first->y(), 0);
    // Rising takes as long as dropping; the next banner is made on the frame the first goes.
    int n = 0;
    while (shown() == first.get() && n < 100) {
        stage->tick();
        ++n;
    }
    EXPECT_EQ(first->parent(), nullptr);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(textAt(*shown(), "panel/title_txt"), "Taco Career");
    EXPECT_DOUBLE_EQ(shown()->y(), -48);
    ASSERT_EQ(banner().badgeQueue.size(), 1u);
    EXPECT_EQ(banner().badgeQueue.front(), 1);
}

TEST_F(Banner, AClickRaisesItFromWhereItIs) {
    award(5);
    stage->tick();
    stage->tick();
    const double midDrop = shown()->y();
    ASSERT_LT(midDrop, 0);
    steps("click .//**/@badgeDropdownMC");
    EXPECT_EQ(banner().dropdownOnScreenTimer, 119);
    stage->tick();  // the counter reaches 120
    EXPECT_DOUBLE_EQ(shown()->y(), midDrop);
    stage->tick();
    EXPECT_LT(shown()->y(), midDrop);
}

TEST_F(Banner, KeepsMovingWhileTheGameIsPaused) {
    user().currentDay = 2;
    game->setupGame();
    api().removeScreen("StartDayPanel");
    game->showMenuScreen();
    ASSERT_TRUE(game->isPaused);
    award(5);
    EXPECT_LT(framesToLand(), 100);
    for (int i = 0; i < 119; ++i) {
        stage->tick();
    }
    for (int i = 0; i < 100 && shown() != nullptr; ++i) {
        stage->tick();
    }
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(banner().badgeQueue.empty());
}

}  // namespace
