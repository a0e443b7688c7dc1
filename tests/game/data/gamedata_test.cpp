/*
 * Checks the shop catalogue, the lookups into it, and what a player's owned items and worn hat add
 * to the waiting bonus. Shop numbers count from 1, so number n is the row at n - 1, while the
 * owned flags in bonusUpgrades are indexed by the number itself. Hats are shop rows too, but their
 * waiting offset is kept apart from the row. The bonus tests start from a fresh slot and read the
 * last log line to see the two parts of the sum.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

using GameDataTest = GameFixture;

TEST_F(GameDataTest, CatalogueRowsAndTotals) {
    const auto& items = shop().shopItems;
    ASSERT_EQ(items.size(), 36u);
    EXPECT_EQ(items[0],
              Upgrade("doorbell", "Doorbell", 3000, "Alert When Customers Enter",
                      "You'll hear when new customers enter, no matter where you are.", 0, false));
    EXPECT_EQ(items[12].title, "Vantucci Poster");
    EXPECT_EQ(items[12].effect, "+ Waiting Score, + Vantucci Tips");
    EXPECT_EQ(items[20].description, "Keep 'em busy with Rusty Sarvell's arcade game!");
    // Titles are not unique, so the tag is what tells two rows apart.
    EXPECT_EQ(items[28].title, items[29].title);  // two "Extra Burner" rows
    EXPECT_NE(items[28].tag, items[29].tag);
    EXPECT_EQ(items[35].price, 100000);

    const int offsets =
        std::accumulate(items.begin(), items.end(), 0,
                        [](int sum, const Upgrade& u) { return sum + u.waitingOffset; });
    EXPECT_EQ(offsets, 67);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const Upgrade& u) { return u.inLobby; }),
              22);
    // Standing in the lobby does not imply a waiting bonus: these three numbers are shown there
    // and add 0.
    for (int n : {5, 6, 7}) {
        EXPECT_TRUE(items[static_cast<std::size_t>(n - 1)].inLobby);
        EXPECT_EQ(items[static_cast<std::size_t>(n - 1)].waitingOffset, 0);
    }
}

TEST_F(GameDataTest, LookupsByNumberAndTag) {
    EXPECT_EQ(shop().getUpgradeFromBonusIndex(1)->tag, "doorbell");
    EXPECT_EQ(shop().getUpgradeFromBonusIndex(36)->tag, "crown");
    // The nearest numbers outside the valid range 1 to 36, and a negative one, give an empty
    // result.
    for (int n : {0, -1, 37}) {
        EXPECT_FALSE(shop().getUpgradeFromBonusIndex(n)) << n;
    }
    struct Case {
        const char* tag;
        int number;
    };
    // Tags match exactly, case included. The visor is a hat without a shop row, so it is not found
    // either.
    for (const Case c : {Case{"visor", -1}, Case{"crown", 36}, Case{"Crown", -1}, Case{"", -1},
                         Case{"doorbell", 1}, Case{"hypnoclock", 31}}) {
        EXPECT_EQ(shop().getUpgradeIndexFromTag(c.tag), c.number) << c.tag;
    }
    const auto cactus = shop().getUpgradeFromTag("cactus");
    ASSERT_TRUE(cactus);
    EXPECT_EQ(cactus->index, 2);
    EXPECT_EQ(cactus->title, "Cactus");
    EXPECT_FALSE(shop().getUpgradeFromTag("nothing"));
}

TEST_F(GameDataTest, HatsMatchTheirShopRows) {
    // Starts at 1 because entry 0, the visor, has shop number 0, which no row answers to.
    for (std::size_t i = 1; i < GameData::hatNames.size(); ++i) {
        const auto row = shop().getUpgradeFromBonusIndex(GameData::hatShopIDs[i]);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->tag, GameData::hatNames[i]);
        EXPECT_EQ(row->waitingOffset, 0);
    }
    EXPECT_EQ(GameData::hatNames[0], "visor");
    EXPECT_EQ(GameData::hatShopIDs[0], 0);
}

TEST_F(GameDataTest, WaitingBonusCountsOwnedItemsAndTheWornHatOnly) {
    user().createNewSlot(1, "Tess");
    EXPECT_EQ(user().getBonusWaitOffset(), 0);
    EXPECT_EQ(user().getAvailableBonuses().size(), 36u);

    user().bonusUpgrades[36] = 1;  // crown owned, visor worn
    EXPECT_EQ(user().getBonusWaitOffset(), 0);
    EXPECT_EQ(lines.back(), "Get Bonus Wait Offset: 0. Add Hat Offset: 0");
    user().wearingHat = "crown";
    EXPECT_EQ(user().getBonusWaitOffset(), 6);

    // 37 flags cover the unused-by-the-shop number 0 and the items 1 to 36. With everything owned,
    // the rows give 67 and the worn crown 6, hence 73; the other owned hats add nothing.
    user().bonusUpgrades.assign(37, 1);
    EXPECT_EQ(user().getBonusWaitOffset(), 73);
    EXPECT_EQ(lines.back(), "Get Bonus Wait Offset: 67. Add Hat Offset: 6");
    EXPECT_TRUE(user().getAvailableBonuses().empty());

    user().wearingHat = "fez";  // not a hat: adds nothing and says nothing of a hat
    EXPECT_EQ(user().getBonusWaitOffset(), 67);
    EXPECT_EQ(lines.back(), "Get Bonus Wait Offset: 67. ");
}

TEST_F(GameDataTest, OwnedItemsAndHats) {
    user().createNewSlot(1, "Tess");
    // Number 0 counts as owned in a new slot, whereas numbers outside the flags are simply not
    // owned.
    EXPECT_TRUE(user().hasBonus(0));
    EXPECT_FALSE(user().hasBonus(1));
    EXPECT_FALSE(user().hasBonus("nothing"));
    EXPECT_FALSE(user().hasBonus(-1));
    EXPECT_FALSE(user().hasBonus(99));
    EXPECT_TRUE(user().ownsHat("visor"));
    EXPECT_FALSE(user().ownsHat("crown"));
    user().bonusUpgrades[36] = 1;
    EXPECT_TRUE(user().hasBonus("crown"));
    EXPECT_TRUE(user().ownsHat("crown"));
    EXPECT_FALSE(user().ownsHat("fez"));
}

}  // namespace
}  // namespace tacoGame::testing
