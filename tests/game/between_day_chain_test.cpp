// The between-day chain picks the first screen whose test holds after the one just shown.
#include <gtest/gtest.h>

#include <string>

#include "game/support/StageFixture.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace {

using tacoGame::ChainStep;

// One row of the table: the state to set up, the step just finished, and the screen expected next,
// spelled as shownScreen returns it. The name ends up in the test's name, so it must be unique and
// hold no spaces.
struct ChainCase {
    const char* name;
    int day;
    bool newCustomer;
    bool itemWaiting;
    ChainStep done;
    const char* expected;
};

class BetweenDayChain : public tacoGame::testing::StageFixture,
                        public ::testing::WithParamInterface<ChainCase> {
  protected:
    // Tests the screen pointers in a fixed order, so if two were set only the earlier would be
    // reported.
    std::string shownScreen() const {
        if (game->paydayScreen) {
            return "payday";
        }
        if (game->newCustomerScreen) {
            return "newCustomer";
        }
        if (game->newToppingScreen) {
            return "newTopping";
        }
        return game->startDayScreen ? "startDay" : "none";
    }
};

TEST_P(BetweenDayChain, ShowsTheFirstScreenWhoseTestHolds) {
    const ChainCase& c = GetParam();
    buildDay(c.day);
    // Start with no start-day screen, so that a "startDay" result can come only from the call
    // under test.
    game->removeStartDayScreen();
    game->apiHelper->api->removeScreen("StartDayPanel");
    game->customerManager->showNewCustomer = c.newCustomer;
    game->customerManager->showNoZanbo = false;
    // Item 10 is the first one past the starting items.
    game->userData->toppingsUnlocked.at(10) = c.itemWaiting ? 1 : 0;
    // Unlocked 1 with revealed 0 makes the item wait; with both 0 nothing does.
    game->userData->toppingsRevealed.at(10) = 0;

    tacoGame::showNextBetweenDayScreen(*game, c.done);

    EXPECT_EQ(shownScreen(), c.expected);
}

// Four rows keep day 14 with everything waiting and change only the finished step: Start gives
// payday, PayDay newCustomer, NewCustomer newTopping, NewTopping startDay.
INSTANTIATE_TEST_SUITE_P(
    Cases, BetweenDayChain,
    ::testing::Values(ChainCase{"PayDayFirst", 14, true, true, ChainStep::Start, "payday"},
                      ChainCase{"NoPayDay", 15, true, true, ChainStep::Start, "newCustomer"},
                      ChainCase{"AfterPayDay", 14, true, true, ChainStep::PayDay, "newCustomer"},
                      ChainCase{"ItemAfterCustomer", 14, true, true, ChainStep::NewCustomer,
                                "newTopping"},
                      ChainCase{"NothingWaits", 15, false, false, ChainStep::Start, "startDay"},
                      ChainCase{"AfterItem", 14, true, true, ChainStep::NewTopping, "startDay"}),
    [](const ::testing::TestParamInfo<ChainCase>& p) { return std::string(p.param.name); });

}  // namespace
