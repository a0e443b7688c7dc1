/*
 * Pins down the cooking rules of MeatManager and the record that MeatData keeps of one piece. The
 * manager gives each meat a time per doneness level, and the target time, the art frame and the
 * action schedule are checked against it. The record is tested on its own, with times and actions
 * fed in by hand.
 */
#include <gtest/gtest.h>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

class MeatTest : public GameFixture {
  protected:
    MeatTest() : meat(*game) {}
    MeatManager meat;
};

TEST_F(MeatTest, CookingTable) {
    struct Case {
        const char* id;
        int perLevel, target, flips, cuts, maxCuts;
        std::vector<MeatAction> schedule;
    };
    const Case cases[] = {
        {"beef", 600, 1800, 1, 0, 0, {{900, CookAction::Flip}, {1800, CookAction::Remove}}},
        {"chicken",
         800,
         2400,
         1,
         1,
         1,
         {{800, CookAction::Cut}, {1600, CookAction::Flip}, {2400, CookAction::Remove}}},
        {"pork",
         800,
         2400,
         1,
         1,
         1,
         {{800, CookAction::Flip}, {1600, CookAction::Cut}, {2400, CookAction::Remove}}},
        {"steak",
         900,
         2700,
         0,
         2,
         2,
         {{900, CookAction::Cut}, {1800, CookAction::Cut}, {2700, CookAction::Remove}}},
        {"hard", 90, 0, 0, 0, 2, {}},
        {"Beef", 90, 0, 0, 0, 2, {}},
        {"", 90, 0, 0, 0, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(MeatManager::isMeat(c.id), !c.schedule.empty());
        EXPECT_EQ(meat.getCookTimePerDivision(c.id), c.perLevel);
        EXPECT_EQ(meat.getTargetCookTime(c.id), c.target);
        EXPECT_EQ(meat.getTargetFlips(c.id), c.flips);
        EXPECT_EQ(meat.getTargetCuts(c.id), c.cuts);
        EXPECT_EQ(meat.getMaxCuts(c.id), c.maxCuts);
        EXPECT_EQ(meat.getCookActionTriggers(c.id), c.schedule);
        // Ids that are no meat have an empty schedule and so no finish to compare. For a meat the
        // target is three levels, such as 3 * 800 = 2400 for pork.
        if (!c.schedule.empty()) {
            EXPECT_EQ(c.target, 3 * c.perLevel);  // done when the art enters frame 4
        }
    }
    // Compares addresses: repeated calls must hand out the same stored schedule and not a new
    // copy.
    EXPECT_EQ(&meat.getCookActionTriggers("beef"), &meat.getCookActionTriggers("beef"));
    EXPECT_EQ(meat.getFullCookTime(), 3600);
    EXPECT_EQ(MeatManager::meatLevels, 7);
}

TEST_F(MeatTest, DonenessFrameAndCutArt) {
    struct Case {
        const char* id;
        double ticks;
        int frame;
    };
    // The frame is 1 plus the whole levels passed, kept within 1 to 7. Beef takes 600 a level: 599
    // gives 1, 1800 gives 1 + 3 = 4, and 99999 stops at 7. A negative time gives 1.
    for (const Case c : {Case{"beef", 0, 1}, Case{"beef", 599, 1}, Case{"beef", 600, 2},
                         Case{"beef", 1800, 4}, Case{"beef", 3600, 7}, Case{"beef", 99999, 7},
                         Case{"steak", 2699, 3}, Case{"steak", 2700, 4}, Case{"beef", -5, 1}}) {
        EXPECT_EQ(meat.donenessFrame(c.id, c.ticks), c.frame) << c.id << " " << c.ticks;
    }
    // The cut count is capped at the meat's maximum, so 3 cuts of chicken give index 1 and beef
    // stays at 0.
    EXPECT_EQ(meat.cutArtIndex("chicken", 3), 1);
    EXPECT_EQ(meat.cutArtIndex("steak", 2), 2);
    EXPECT_EQ(meat.cutArtIndex("beef", 4), 0);
}

TEST_F(MeatTest, RecordOfOnePiece) {
    MeatData unset;
    EXPECT_EQ(unset.meatType, "none");

    // A piece removed at time 0 still gets its Remove entry.
    MeatData poured("beef");
    poured.setTotalGrillTime(0);
    poured.trackAction(CookAction::Remove, 0);
    EXPECT_EQ(poured.actionLog, (std::vector<MeatAction>{{0, CookAction::Remove}}));

    MeatData flipped("beef");
    flipped.trackAction(CookAction::Flip, 950);
    flipped.addFlip();
    flipped.addFlip();  // the second flip is counted, not logged
    flipped.setTotalGrillTime(2000);
    flipped.trackAction(CookAction::Remove, 2000);
    EXPECT_EQ(flipped.getFlips(), 2);
    EXPECT_EQ(flipped.getCuts(), 0);
    EXPECT_EQ(flipped.totalGrillTime, 2000);
    EXPECT_EQ(flipped.actionLog,
              (std::vector<MeatAction>{{950, CookAction::Flip}, {2000, CookAction::Remove}}));
}

}  // namespace
}  // namespace tacoGame::testing
