/*
 * Pins the item table's numbers, ids and shown names, then checks which items a slot holds at the
 * start and after rank-ups, and that loading a slot is logged.
 */
#include <gtest/gtest.h>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

using ItemTableTest = GameFixture;

// Item numbers index the saved item flags and the unlock rules, so a row never moves.
TEST_F(ItemTableTest, RowsKeepTheirNumbersIdsAndShownNames) {
    struct Row {
        int number;
        const char* id;
        const char* shown;
    };
    for (const Row r : {Row{0, "hard", "Hard Taco"}, Row{2, "pintobeans", "Pinto Beans"},
                        Row{6, "sourcream", "Sour Cream"}, Row{9, "guacamole", "Guacamole"},
                        Row{10, "chicken", "Chicken"}, Row{14, "jalapenos", "Jalapeños"},
                        Row{15, "nacho", "Nacho Cheese"}, Row{16, "pita", "Pita Bread"},
                        Row{21, "steak", "Steak"}, Row{23, "special", "Loco Sauce"}}) {
        EXPECT_EQ(UserData::toppingNumber(r.id), r.number) << r.id;
        EXPECT_EQ(UserData::shownNameOf(r.id), r.shown) << r.id;
    }
    // Ids are plain ASCII and lower case; the accent belongs to the shown name alone, so neither
    // spelling here is found.
    EXPECT_FALSE(UserData::toppingNumber("jalapeños"));
    EXPECT_FALSE(UserData::toppingNumber("Beef"));

    user().createNewSlot(1, "Tess");
    EXPECT_TRUE(user().hasTopping("guacamole"));  // the last starting item
    EXPECT_FALSE(user().hasTopping("chicken"));
    EXPECT_FALSE(user().hasTopping("none"));
    EXPECT_FALSE(user().hasTopping(""));
    // Valid numbers run from 0 to 23, and the neighbours on both sides read as not unlocked.
    EXPECT_FALSE(user().hasToppingNumber(-1));
    EXPECT_FALSE(user().hasToppingNumber(24));

    // A rank-up to r (2 to 14) unlocks item r + 9.
    for (const auto& [rank, id] :
         {std::pair{5, "jalapenos"}, std::pair{7, "pita"}, std::pair{14, "special"}}) {
        // The rank has to be set before the call, which unlocks by it: rank 5 gives item 14,
        // jalapenos, and rank 14 gives item 23, special.
        user().myRank = rank;
        user().unlockCustomerAndTopping(true);
        EXPECT_TRUE(user().hasTopping(id)) << rank;
    }
}

TEST_F(ItemTableTest, LoadingAStoredSlotIsLogged) {
    user().createNewSlot(3, "Tess");
    // Drops the lines logged while the slot was created, so the match can only come from loadData.
    lines.clear();
    user().loadData(3);
    EXPECT_TRUE(logged("Load from Existing Slot 3"));
}

}  // namespace
}  // namespace tacoGame::testing
