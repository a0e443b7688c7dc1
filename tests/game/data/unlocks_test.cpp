/*
 * Checks who and what a career unlocks, and which customers a day then draws on. Unlocks depend on
 * the day, the rank after the close and whether the rank has just risen. The results land in flag
 * arrays indexed by customer or item number, and the lineup helpers read those flags together with
 * seals, visits and first-visit days. Most tests set these arrays by hand and call a single
 * helper, so a rule can be seen without playing the days that lead to it.
 */
#include <gtest/gtest.h>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

class UnlocksTest : public GameFixture {
  protected:
    UnlocksTest() { user().createNewSlot(1, "Tess"); }

    std::vector<int> unlockedCustomers() const {
        std::vector<int> out;
        // Starts at 1 because index 0 belongs to the placeholder, not to a customer.
        for (std::size_t n = 1; n < game->userData->customersUnlocked.size(); ++n) {
            if (game->userData->customersUnlocked[n] == 1) {
                out.push_back(static_cast<int>(n));
            }
        }
        return out;
    }
    std::vector<int> unlockedItems() const {
        std::vector<int> out;
        // There are 24 items, numbered 0 to 23.
        for (int i = 0; i < 24; ++i) {
            if (game->userData->hasToppingNumber(i)) {
                out.push_back(i);
            }
        }
        return out;
    }
    static std::vector<int> range(int first, int last) {
        std::vector<int> out;
        for (int n = first; n <= last; ++n) {
            out.push_back(n);
        }
        return out;
    }
};

// Day 1 gives customer 19 and item 10 with or without a rise. A rise gives the item numbered rank
// + 9, so rank 12 gives 21 and rank 14 gives 23, the last one; rank 15 brings a customer only.
// Some ranks, such as 3 and 14, bring no customer. Without a rise, a filler comes at rank 3 but
// not at rank 1.
TEST_F(UnlocksTest, ScheduleByDayAndRank) {
    struct Case {
        const char* what;
        std::int64_t day;
        int rank;  // the rank after the close
        bool rose;
        std::vector<int> newCustomers;
        std::vector<int> newItems;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"day 1", 1, 1, false, {19}, {10}, {">> Unlock Customer 19 and Chicken!"}},
        {"day 1 with rank 2",
         1,
         2,
         true,
         {19, 20},
         {10, 11},
         {">> Unlock Customer 19 and Chicken!", ">> Unlock Customer 20!", ">> Unlock Topping 11!"}},
        {"rank 3 unlocks only an item", 5, 3, true, {}, {12}, {">> Unlock Topping 12!"}},
        {"rank 4", 5, 4, true, {21}, {13}, {">> Unlock Customer 21!", ">> Unlock Topping 13!"}},
        {"rank 12", 5, 12, true, {24}, {21}, {">> Unlock Customer 24!", ">> Unlock Topping 21!"}},
        {"rank 14", 5, 14, true, {}, {23}, {">> Unlock Topping 23!"}},
        {"rank 15", 5, 15, true, {25}, {}, {">> Unlock Customer 25!"}},
        {"rank 43", 5, 43, true, {53}, {}, {">> Unlock Customer 53!"}},
        {"rank 44",
         5,
         44,
         true,
         {},
         {},
         {">> Ran out of customers, there is no Customer 54 to unlock here."}},
        {"filler at rank 3",
         5,
         3,
         false,
         {14},
         {},
         {">> Filler Customer 1 -- Unlock Customer 14!"}},
        {"no filler at rank 1", 5, 1, false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new career clears the flags the previous row set; otherwise its unlocks would already
        // be in the lists taken before the call.
        user().createNewSlot(1, "Tess");
        user().currentDay = c.day;
        user().myRank = c.rank;
        const auto customersBefore = unlockedCustomers();
        const auto itemsBefore = unlockedItems();
        lines.clear();
        user().unlockCustomerAndTopping(c.rose);
        // The expected list is everything held before plus the row's additions, so an unlock too
        // many fails as surely as one missing. Sorting is needed because the helpers report in
        // number order.
        auto customers = customersBefore;
        customers.insert(customers.end(), c.newCustomers.begin(), c.newCustomers.end());
        std::sort(customers.begin(), customers.end());
        auto items = itemsBefore;
        items.insert(items.end(), c.newItems.begin(), c.newItems.end());
        std::sort(items.begin(), items.end());
        EXPECT_EQ(unlockedCustomers(), customers);
        EXPECT_EQ(unlockedItems(), items);
        EXPECT_EQ(lines, c.log);
    }
}

TEST_F(UnlocksTest, FillersOneAtATime) {
    user().myRank = 3;
    user().currentDay = 4;
    // Customers 14 to 18 are the five fillers, and each close without a rise brings the lowest one
    // still locked. The log counts them from 1, so filler 1 is customer 14.
    for (int filler = 14; filler <= 18; ++filler) {
        lines.clear();
        user().unlockCustomerAndTopping(false);
        EXPECT_EQ(lines,
                  std::vector<std::string>{">> Filler Customer " + std::to_string(filler - 13) +
                                           " -- Unlock Customer " + std::to_string(filler) + "!"});
        EXPECT_EQ(user().customersUnlocked[static_cast<std::size_t>(filler)], 1);
        if (filler < 18) {
            EXPECT_EQ(user().customersUnlocked[static_cast<std::size_t>(filler + 1)], 0);
        }
    }
    lines.clear();
    user().unlockCustomerAndTopping(false);
    EXPECT_TRUE(lines.empty());
    // Customer 19 is absent because the day-1 unlock never ran here: the day was set to 4.
    EXPECT_EQ(unlockedCustomers(), range(1, 18));
}

TEST_F(UnlocksTest, FinalCustomerWaitsForEveryGoldSeal) {
    user().customersUnlocked[53] = 1;
    user().customerFirstVisit[53] = 30;
    // The gold check starts at 8, as the closers 1 to 7 are given no seals here and still do not
    // hold it back.
    for (int n = 8; n <= 53; ++n) {
        user().customerSeals[static_cast<std::size_t>(n)] = 3;
    }
    // One seal of 2 among the 3s is enough to keep customer 54 locked, even though
    // readyToShowZanbo already says yes.
    user().customerSeals[20] = 2;
    user().currentDay = 40;
    user().myRank = 1;
    EXPECT_TRUE(user().readyToShowZanbo());
    EXPECT_FALSE(user().isEveryoneGold());
    user().unlockCustomerAndTopping(false);
    EXPECT_EQ(user().customersUnlocked[54], 0);

    user().customerSeals[20] = 3;
    user().unlockCustomerAndTopping(false);
    EXPECT_EQ(user().customersUnlocked[54], 1);
    EXPECT_TRUE(logged(">> Unlock Zanbo Ferrick!"));
}

TEST_F(UnlocksTest, LineupHelpersOnDayTwo) {
    user().currentDay = 1;
    user().saveScores();  // close of day 1 at rank 1
    EXPECT_EQ(user().currentDay, 2);
    // Three customers are asked for and seven come back: the number is a minimum to fill up to,
    // not a limit. Closers are left out.
    EXPECT_EQ(user().getCustomerPool(3), (std::vector<int>{8, 9, 10, 11, 12, 13, 19}));
    EXPECT_EQ(user().getNewestCustomer(), 19);
    // Customer 19 is unlocked but new, so not yet counted as earned. A number outside the roster
    // is answered with false.
    EXPECT_FALSE(user().alreadyEarnedCustomer(19));
    EXPECT_TRUE(user().alreadyEarnedCustomer(9));
    EXPECT_FALSE(user().alreadyEarnedCustomer(99));
}

TEST_F(UnlocksTest, PoolFillsUpWithGoldCustomersAtRandom) {
    user().customersUnlocked[19] = 1;
    // Leaves 8 and 9 as the only regulars without gold, two where five are wanted, so three must
    // be drawn from the five gold ones.
    for (int n : {10, 11, 12, 13, 19}) {
        user().customerSeals[static_cast<std::size_t>(n)] = 3;
    }
    lines.clear();
    const auto pool = user().getCustomerPool(5);
    EXPECT_EQ(lines,
              std::vector<std::string>{"Not Enough Non-Gold Customers! Grab from the full pool."});
    ASSERT_EQ(pool.size(), 5u);
    // The draw is random but the pool is sorted, and 8 and 9 are the lowest numbers, so they stand
    // first whatever the draw gives.
    EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end()));
    EXPECT_EQ(pool[0], 8);
    EXPECT_EQ(pool[1], 9);
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(user().getCustomerSeal(pool[i]), 3);
    }
    // More wanted than there are regulars: the draw stops when the candidates run out.
    EXPECT_EQ(user().getCustomerPool(40), (std::vector<int>{8, 9, 10, 11, 12, 13, 19}));
}

// An unlocked customer never seen counts as newer than any who has come. Otherwise the latest
// first visit wins, and the lower number wins a tie: 11 over 12, and 25 over 30.
TEST_F(UnlocksTest, NewestCustomer) {
    for (int n = 8; n <= 13; ++n) {
        user().customerVisits[static_cast<std::size_t>(n)] = 1;
    }
    EXPECT_EQ(user().getNewestCustomer(), 8);  // all first seen on day 1: the lowest
    user().customerFirstVisit[11] = 4;
    user().customerFirstVisit[12] = 4;
    EXPECT_EQ(user().getNewestCustomer(), 11);
    user().customersUnlocked[30] = 1;  // unlocked at a close, never seen
    user().customersUnlocked[25] = 1;
    EXPECT_EQ(user().getNewestCustomer(), 25);
    user().customersUnlocked.assign(55, 0);
    // With nobody unlocked the answer is 0, the placeholder's number.
    EXPECT_EQ(user().getNewestCustomer(), 0);
}

TEST_F(UnlocksTest, ClosersAndArrivals) {
    struct Case {
        std::int64_t day;
        int closer;
    };
    // The closers take turns over seven days: (day - 1) % 7 + 1 gives 7 on day 14 and 1 on day 15.
    for (const Case c :
         {Case{1, 1}, Case{6, 6}, Case{7, 7}, Case{8, 1}, Case{14, 7}, Case{15, 1}}) {
        user().currentDay = c.day;
        EXPECT_EQ(user().getCloserCustomer(), c.closer) << c.day;
    }

    user().currentDay = 3;
    user().addToCustomersToday(9);
    // A new career gives customer 9 a first day of 1. Coming in on day 3 replaces it, because no
    // order of his has been recorded yet.
    EXPECT_EQ(user().getCustomerFirstDay(9), 3);
    EXPECT_EQ(user().todayCustomers, 1);
    user().recordCustomerVisit(9);
    user().currentDay = 5;
    user().addToCustomersToday(9);
    EXPECT_EQ(user().getCustomerFirstDay(9), 3);  // kept once an order was served
    user().addToCustomersToday(30);
    // A customer who turns up while locked is unlocked by coming in.
    EXPECT_EQ(user().customersUnlocked[30], 1);
    EXPECT_EQ(user().getCustomerFirstDay(30), 5);
    EXPECT_EQ(user().todayCustomers, 3);
    user().addToCustomersToday(-1);  // a bad number counts but touches no array
    EXPECT_EQ(user().todayCustomers, 4);
    EXPECT_EQ(user().customersUnlocked.size(), 55u);
}

}  // namespace
}  // namespace tacoGame::testing
