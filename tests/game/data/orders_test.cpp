/*
 * Checks how a customer's favourites become the order actually placed, given the items unlocked in
 * the slot. Tests change the unlock flags through unlock and lock, then read the order as a flat
 * list of ids. Customer 1, the food critic, has no fixed order: it is drawn from a generator
 * seeded by the day, so it repeats within a day. The favourites text and the searches by item
 * follow the same unlock state.
 */
#include <gtest/gtest.h>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

class OrdersTest : public GameFixture {
  protected:
    OrdersTest() { user().createNewSlot(1, "Tess"); }

    // Flattens the order into ids. Each entry is itself a list and is expected to hold exactly one
    // id; an empty entry would make front() invalid.
    std::vector<std::string> order(int n) {
        std::vector<std::string> ids;
        for (const auto& entry : roster().getCustomerOrder(n)) {
            EXPECT_EQ(entry.size(), 1u);
            ids.push_back(entry.front());
        }
        return ids;
    }
    // The ids must be in the item table, since the lookup result is dereferenced without a check.
    void unlock(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            user().toppingsUnlocked[static_cast<std::size_t>(*UserData::toppingNumber(id))] = 1;
        }
    }
    void lock(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            user().toppingsUnlocked[static_cast<std::size_t>(*UserData::toppingNumber(id))] = 0;
        }
    }
    using Ids = std::vector<std::string>;
};

TEST_F(OrdersTest, LockedItemsAreReplacedOrLeftOut) {
    EXPECT_EQ(order(3), (Ids{"hard", "beef", "cheese", "onions", "sourcream"}));
    EXPECT_EQ(order(41), (Ids{"hard", "beef", "lettuce"}));
    EXPECT_EQ(order(47), (Ids{"hard", "beef", "lettuce"}));
    EXPECT_EQ(order(0), Ids{});

    unlock({"chicken"});
    EXPECT_EQ(order(2), (Ids{"hard", "chicken", "sourcream", "guacamole", "onions"}));
    // Only chicken was unlocked in between, so the beef in the earlier order was standing in for
    // it.
    EXPECT_EQ(order(41), (Ids{"hard", "chicken", "lettuce"}));
    EXPECT_EQ(order(47), (Ids{"hard", "chicken", "lettuce"}));

    unlockAllItems();
    lock({"steak", "brownrice", "special"});
    EXPECT_EQ(order(4), (Ids{"soft", "beef", "jalapenos", "pintobeans"}));
}

TEST_F(OrdersTest, ShortOrdersGetAThirdItemByNumber) {
    // Every topping of these favourites is locked at the start.
    lock({"pintobeans", "cheese", "lettuce", "tomatoes", "sourcream", "mild", "onions",
          "guacamole"});
    // The added item is chosen by customer number alone and may itself be locked, as tomatoes,
    // mild and lettuce all are here. 39 divides by 3, 44 is even but does not, and 47 is neither.
    EXPECT_EQ(order(39).back(), "tomatoes");  // multiple of 3
    EXPECT_EQ(order(44).back(), "mild");      // even
    EXPECT_EQ(order(47).back(), "lettuce");
}

TEST_F(OrdersTest, EachCallGivesItsOwnEqualList) {
    auto first = roster().getCustomerOrder(12);
    const auto second = roster().getCustomerOrder(12);
    EXPECT_EQ(first, second);
    // Writes into the returned list to show that neither a later call nor the stored record shares
    // it.
    first[0][0] = "changed";
    EXPECT_EQ(roster().getCustomerOrder(12), second);
    EXPECT_EQ(roster().customerDataFiles[12]->customerOrder.front().front(), "pita");
}

TEST_F(OrdersTest, CriticOrderBySeededDay) {
    struct Case {
        int day;
        bool allItems;
        Ids order;
    };
    const Case cases[] = {
        {1, false, {"hard", "beef", "mild", "pintobeans", "guacamole", "lettuce", "tomatoes"}},
        {8, true, {"soft", "beef", "tomatoes", "hot", "guacamole", "mild", "jalapenos"}},
        {15, true, {"soft", "steak", "blackbeans", "verde", "special", "guacamole", "hot"}},
    };
    for (const auto& c : cases) {
        // Each case sets its own unlocks, because the items unlocked for day 8 would otherwise
        // carry over.
        user().setupDefaultToppingData();
        if (c.allItems) {
            unlockAllItems();
        }
        user().currentDay = c.day;
        // The log is emptied so that the comparison below proves the order is logged as exactly
        // one line.
        lines.clear();
        EXPECT_EQ(order(1), c.order) << "day " << c.day;
        std::string expected = "Food Critic's Order: ";
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            expected += (i ? ", " : "") + c.order[i];
        }
        EXPECT_EQ(lines, std::vector<std::string>{expected});
        EXPECT_EQ(order(1), c.order) << "same all day";
    }
}

TEST_F(OrdersTest, CriticDrawCarriesItsAddend) {
    // The next state s has 3s = 2^31 - 2: without the addend the pick would be index 0.
    roster().setRandomSeed(962430098);
    const double draw = roster().randomize();
    EXPECT_EQ(roster().randomSeed, 715827882);
    // 715827882 * 3 is 2147483646, one short of the modulus 2147483647. The plain quotient times 3
    // would thus stay just under 1 and floor to 0; the addend lifts it to 1.
    EXPECT_EQ(static_cast<int>(std::floor(draw * 3)), 1);
    EXPECT_GT(draw, 0);
    EXPECT_LT(draw, 1);
}

TEST_F(OrdersTest, CriticOrderSurvivesSlotsNoGameWrites) {
    // A slot with nothing unlocked, and days that would stall the generator, still give an order.
    user().toppingsUnlocked.assign(24, 0);
    // The two large days are one and two times 2^31 - 1. Both reduce to 0 under that modulus, and
    // a generator that only multiplies would stay at 0. The last one needs 64 bits.
    for (std::int64_t day : {std::int64_t{1}, std::int64_t{2147483647}, std::int64_t{4294967294}}) {
        user().currentDay = day;
        const auto critic = order(1);
        EXPECT_EQ(critic.size(), 7u) << day;
        EXPECT_EQ(critic[0], "hard");
        EXPECT_EQ(critic[1], "beef");
    }
    user().toppingsUnlocked.assign(24, 0);
    // Only one item is left to fill the five places after hard and beef, so it is repeated and the
    // order keeps its length of seven.
    user().toppingsUnlocked[0] = user().toppingsUnlocked[1] = user().toppingsUnlocked[5] = 1;
    EXPECT_EQ(order(1),
              (Ids{"hard", "beef", "tomatoes", "tomatoes", "tomatoes", "tomatoes", "tomatoes"}));
}

TEST_F(OrdersTest, FavouritesLine) {
    unlockAllItems();
    // Ids turn into shown names, with commas between them and "and" before the last.
    EXPECT_EQ(roster().getCustomerToppingString(15),
              "Hard Taco, Beef, Tomatoes, Cheese and Mild Sauce");
    EXPECT_EQ(roster().getCustomerToppingString(1), "Trying everything!");
    EXPECT_EQ(roster().getCustomerToppingString(0), "");
    user().setupDefaultToppingData();
    EXPECT_EQ(roster().getCustomerToppingString(41), "Hard Taco, Beef and Lettuce");
    EXPECT_EQ(roster().getCustomerToppingString(14),
              "Hard Taco, Beef, Sour Cream, Pinto Beans, Onions and Lettuce");
}

TEST_F(OrdersTest, WhoOrdersAnItem) {
    unlockAllItems();
    // Customer 8 is passed over although listed first, because that order holds no special.
    EXPECT_EQ(roster().getCustomerWithTopping("special", {8, 2, 6}), 2);
    EXPECT_TRUE(roster().customersHaveTopping(std::vector<int>{8, 2}, "special"));
    EXPECT_TRUE(roster().customersHaveTopping(2, "special"));
    EXPECT_FALSE(roster().customersHaveTopping(std::vector<int>{}, "special"));
    EXPECT_EQ(roster().getCustomerWithTopping("special", {}), -1);
    // The search looks at the order as placed, not at the stored favourites: once the item is
    // locked, customer 2 no longer counts.
    lock({"special"});
    EXPECT_EQ(roster().getCustomerWithTopping("special", {8, 2, 6}), -1);
    EXPECT_FALSE(roster().customersHaveTopping(2, "special"));
}

}  // namespace
}  // namespace tacoGame::testing
