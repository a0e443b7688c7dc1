/*
 * Checks the numbers of a career: scores, ranks, wages, tips, badges, purchases and the close of a
 * day. A serve adds its points and tips to today's sums, and saveScores then moves them into the
 * career totals, raises the rank if the threshold is met, unlocks customers and items, advances
 * the day and writes the slot. The tests mostly set the live fields directly, call one step, and
 * compare the fields, the captured log lines and the stored record. Spendable tips and total money
 * earned are separate sums, and several tests make sure that only the right one moves.
 */
#include <gtest/gtest.h>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

class ScoresTest : public GameFixture {
  protected:
    // Each test starts from a fresh career in slot 1, so the calls that save have a slot to write
    // and stored(1) has a record to show.
    ScoresTest() { user().createNewSlot(1, "Tess"); }
};

// The next threshold is the last limit plus 150 times the next rank: from rank 1 it is 0 + 150 * 2
// = 300, from rank 2 it is 300 + 150 * 3 = 750. A total of 800 passes both, yet the second row
// rises only to rank 2, and the third row shows the next close taking the step to 3.
TEST_F(ScoresTest, RankRiseAtMostOncePerClose) {
    struct Case {
        int rank;
        std::int64_t limit, total, today;
        int rankAfter;
        std::int64_t limitAfter;
    };
    const Case cases[] = {
        {1, 0, 290, 20, 2, 300}, {1, 0, 0, 800, 2, 300}, {2, 300, 800, 0, 3, 750},
        {1, 0, 0, 299, 1, 0},    {1, 0, 0, 300, 2, 300}, {5, 2100, 2500, 0, 5, 2100},
    };
    for (const auto& c : cases) {
        user().myRank = c.rank;
        user().lastRankLimit = c.limit;
        user().totalScore = c.total;
        user().todayScore = c.today;
        // The close moves the day on, so the day is set again for each row; day 5 also keeps the
        // special unlocks of day 1 out of this test.
        user().currentDay = 5;
        EXPECT_EQ(user().saveScores(), c.rankAfter) << c.total << "+" << c.today;
        EXPECT_EQ(user().lastRankLimit, c.limitAfter);
        EXPECT_EQ(user().todayScore, 0);
    }
    user().myRank = 2;
    user().lastRankLimit = 300;
    user().totalScore = 800;
    // The result turns negative once the threshold is passed: 750 - 800 = -50. With today's 25
    // points included it is 750 - 825 = -75.
    EXPECT_EQ(user().getPointsUntilNextRank(), -50);
    user().todayScore = 25;
    EXPECT_EQ(user().getPointsUntilNextRank(true), -75);
    EXPECT_EQ(user().getTotalPoints(true), 825);
}

TEST_F(ScoresTest, MoneyTexts) {
    struct Case {
        std::int64_t cents;
        const char* text;
    };
    // Amounts are whole cents, with a comma between groups of three digits and two digits after
    // the point. A minus sign comes after the dollar sign.
    for (const Case c :
         {Case{123456, "$1,234.56"}, Case{5, "$0.05"}, Case{10000, "$100.00"}, Case{0, "$0.00"},
          Case{100000099, "$1,000,000.99"}, Case{-250, "$-2.50"}}) {
        EXPECT_EQ(UserData::moneyText(c.cents), c.text);
    }
    user().myRank = 1;
    EXPECT_EQ(user().getWeeklyWageText(), "$100.00");
    user().myRank = 44;
    // The wages checked here grow by 500 cents a rank from 10000 at rank 1: 10000 + 43 * 500 =
    // 31500.
    EXPECT_EQ(user().getWeeklyWage(), 31500);
    EXPECT_EQ(user().getWeeklyWageText(), "$315.00");
    user().totalTips = 1050;
    user().todayTips = 75;
    EXPECT_EQ(user().getTipsTotalText(), "$10.50");
    // The flag adds today's tips to the career's: 1050 + 75 = 1125 cents.
    EXPECT_EQ(user().getTipsTotalText(true), "$11.25");
    EXPECT_EQ(user().getTipsTodayText(), "$0.75");
}

TEST_F(ScoresTest, PaydayNotice) {
    struct Case {
        std::int64_t day;
        bool amount;
        const char* text;
        bool payday;
    };
    // Payday falls on days 7 and 14. Day 12 counts down 14 - 12 = 2 days, and a single day left is
    // written without the plural. The amount flag changes the text on the payday itself, but not
    // on day 12.
    for (const Case c :
         {Case{1, false, "Payday in 6 Days!", false}, Case{6, false, "Payday in 1 Day!", false},
          Case{7, false, "Payday Today!", true}, Case{7, true, "Payday! $100.00", true},
          Case{12, true, "Payday in 2 Days!", false}, Case{14, false, "Payday Today!", true}}) {
        user().currentDay = c.day;
        EXPECT_EQ(user().getPaydayMessage(c.amount), c.text) << c.day;
        EXPECT_EQ(user().isPayday(), c.payday) << c.day;
    }
}

TEST_F(ScoresTest, RibbonCountsFourDays) {
    user().currentDay = 10;
    EXPECT_FALSE(user().hasRibbon());
    user().earnBlueRibbon();
    EXPECT_EQ(badges().badges[41].tally, 1);
    // A ribbon earned on day 10 counts that day too, so it lasts through 10, 11, 12 and 13 and is
    // gone on 14.
    for (std::int64_t day = 10; day <= 14; ++day) {
        user().currentDay = day;
        EXPECT_EQ(user().hasRibbon(), day <= 13) << day;
    }
}

TEST_F(ScoresTest, DayAverages) {
    struct Case {
        std::vector<std::array<double, 3>> serves;  // waiting, grilling, building
        int waiting, grilling, building, total;
    };
    // Averages are cut, not rounded: in the third row waiting is (100 + 51) / 2 = 75.5 and gives
    // 75. The total is taken from the uncut averages, (75.5 + 50 + 75.5) / 3 = 67; with the cut
    // ones it would be 200 / 3, which cuts to 66.
    const Case cases[] = {
        {{{95, 88, 90}}, 95, 88, 90, 91},
        {{{100, 99, 99}}, 100, 99, 99, 99},
        {{{100, 50, 75}, {51, 50, 76}}, 75, 50, 75, 67},
        {{}, 0, 0, 0, 0},  // no customer: no division by zero
    };
    for (const auto& c : cases) {
        // Today's sums keep growing until they are cleared, so without this a row would include
        // the serves of the rows before it.
        user().clearScoresForToday();
        for (const auto& s : c.serves) {
            user().addToCustomersToday(9);
            user().addToDailyScore(s[0], s[1], s[2], 10, 150);
        }
        EXPECT_EQ(user().getTodayWaitingAverage(), c.waiting);
        EXPECT_EQ(user().getTodayGrillAverage(), c.grilling);
        EXPECT_EQ(user().getTodayBuildAverage(), c.building);
        EXPECT_EQ(user().getTodayTotalAverage(), c.total);
        EXPECT_EQ(user().getTodayTotalScore(), 10 * static_cast<std::int64_t>(c.serves.size()));
        EXPECT_EQ(user().getTipsToday(), 150 * static_cast<std::int64_t>(c.serves.size()));
    }
}

TEST_F(ScoresTest, Purchases) {
    user().totalTips = 3000;
    user().totalMoneyEarned = 3000;
    EXPECT_TRUE(user().purchaseBonus(1));  // the doorbell costs exactly 3000
    EXPECT_EQ(user().totalTips, 0);
    // Spending lowers the tips but not the money earned over the career.
    EXPECT_EQ(user().totalMoneyEarned, 3000);
    EXPECT_TRUE(user().hasBonus("doorbell"));
    EXPECT_EQ(badges().badges[3].tally, 1);
    EXPECT_EQ(stored(1)["bonuses"][1], 1);  // saved at once
    EXPECT_EQ(stored(1)["tips"], 0);

    user().totalTips = 999;
    EXPECT_FALSE(user().purchaseBonus(2));  // the cactus costs 1000
    EXPECT_EQ(user().totalTips, 999);
    EXPECT_FALSE(user().hasBonus("cactus"));
    EXPECT_EQ(badges().badges[3].tally, 1);

    user().totalTips = 1'000'000;
    // Number 0 is refused even with plenty of money, and 37 lies just past the last of the 37
    // bonus entries, 0 to 36.
    EXPECT_FALSE(user().purchaseBonus(0));
    EXPECT_FALSE(user().purchaseBonus(37));
    EXPECT_EQ(user().totalTips, 1'000'000);
}

TEST_F(ScoresTest, CustomerRecords) {
    user().earnCustomerStar(9, 3);
    user().earnCustomerSeal(9, 1);
    user().recordCustomerVisit(9);
    user().recordCustomerVisit(9);
    EXPECT_EQ(user().getCustomerStars(9), 3);
    EXPECT_EQ(user().getCustomerSeal(9), 1);
    EXPECT_EQ(user().getCustomerTotalOrders(9), 2);
    EXPECT_EQ(badges().badges[7].tally, 1);
    EXPECT_EQ(badges().badges[9].tally, 0);
    // Numbers outside 0 to 54 are ignored on writing and read as 0. The size checks below make
    // sure that such a call does not grow the arrays either.
    for (int n : {-1, 55, 1000}) {
        user().earnCustomerStar(n, 2);
        user().recordCustomerVisit(n);
        EXPECT_EQ(user().getCustomerStars(n), 0);
        EXPECT_EQ(user().getCustomerSeal(n), 0);
        EXPECT_EQ(user().getCustomerTotalOrders(n), 0);
        EXPECT_EQ(user().getCustomerFirstDay(n), 0);
    }
    EXPECT_EQ(user().customerStars.size(), 55u);
    EXPECT_EQ(user().customerVisits.size(), 55u);
}

// The rewards add up to 1000 + 10000 = 11000 in tips while the money earned stays 0. earnBadge
// changes only the live career, so a later save has to write it.
TEST_F(ScoresTest, BadgeMoneyGoesToSpendableTipsOnly) {
    user().earnBadge(3, "Spending Spree", 1000);
    user().earnBadge(40, "", 10000);
    EXPECT_EQ(user().totalTips, 11000);
    EXPECT_EQ(user().totalMoneyEarned, 0);
    EXPECT_TRUE(user().hasBadge(40));
    EXPECT_FALSE(user().hasBadge(39));
    EXPECT_FALSE(user().hasBadge(-1));
    EXPECT_EQ(user().getTotalBadgesEarned(), 2);
    EXPECT_EQ(stored(1)["medalsEarned"], host::Value::array());  // nothing saved yet
}

// The close of the first day: the serves' sums join the career, customer 19 and chicken open,
// the day advances and the slot is written.
TEST_F(ScoresTest, CloseOfDayOneUnlocksACustomerAndAnItem) {
    for (int customer : {9, 12}) {
        user().addToCustomersToday(customer);
        user().recordCustomerVisit(customer);
        user().addToDailyScore(90, 80, 70, 60, 225);
    }
    // Drops what was logged so far, so that the comparison below sees the close alone.
    lines.clear();
    EXPECT_EQ(user().saveScores(), 1);
    EXPECT_EQ(lines, std::vector<std::string>{">> Unlock Customer 19 and Chicken!"});
    // Two serves of 60 points and 225 cents give 120 and 450. 120 is below the first threshold of
    // 300, so the rank stays 1.
    EXPECT_EQ(user().totalScore, 120);
    EXPECT_EQ(user().totalTips, 450);
    EXPECT_EQ(user().totalMoneyEarned, 450);
    EXPECT_EQ(user().currentDay, 2);
    EXPECT_EQ(user().todayCustomers, 0);
    EXPECT_EQ(user().getToppingToReveal(), "chicken");
    EXPECT_EQ(user().getNewestCustomer(), 19);

    const host::Value& record = stored(1);
    EXPECT_EQ(record["day"], 2);
    EXPECT_EQ(record["score"], 120);
    EXPECT_EQ(record["tips"], 450);
    EXPECT_EQ(record["unlocked"][19], 1);
    EXPECT_EQ(record["toppings"][10], 1);
    // Chicken is item 10, now unlocked but not yet revealed. getToppingToReveal looks for that
    // difference, and rememberRevealedTopping ends it.
    EXPECT_EQ(record["toppingsrevealed"][10], 0);
    EXPECT_EQ(record["visits"][12], 1);
    EXPECT_EQ(record["version"], "2.0");

    // The next day's orders already ask for chicken where the favourite holds it.
    EXPECT_EQ(roster().getCustomerOrder(10)[1][0], "chicken");
    user().rememberRevealedTopping("chicken");
    EXPECT_EQ(user().getToppingToReveal(), "none");
    // "none" is what getToppingToReveal answers when nothing waits, so handing it back has to be
    // harmless.
    user().rememberRevealedTopping("none");
}

// 320 points pass the threshold of 300, so the day-1 unlock and the one for rank 2 come in the
// same close, in that order. Two items then wait to be revealed, and they are shown one at a time,
// chicken before whiterice.
TEST_F(ScoresTest, CloseOfDayOneWithARankUp) {
    user().addToCustomersToday(9);
    user().addToDailyScore(100, 100, 100, 320, 500);
    lines.clear();
    EXPECT_EQ(user().saveScores(), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{">> Unlock Customer 19 and Chicken!",
                                               ">> Unlock Customer 20!", ">> Unlock Topping 11!"}));
    EXPECT_EQ(user().getToppingToReveal(), "chicken");
    user().rememberRevealedTopping("chicken");
    EXPECT_EQ(user().getToppingToReveal(), "whiterice");
    EXPECT_EQ(user().getWeeklyWage(), 10500);
}

TEST_F(ScoresTest, RankBadgeAtTheCloseComesBeforeTheUnlocks) {
    user().myRank = 4;
    user().lastRankLimit = 1350;
    user().totalScore = 2000;
    user().todayScore = 100;  // threshold 2100
    user().currentDay = 20;
    // Customer 14 is a filler who could come at a close without a rank rise. The log below has no
    // line for him, since this close does raise the rank.
    user().customersUnlocked[14] = 0;
    lines.clear();
    EXPECT_EQ(user().saveScores(), 5);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"EARN BADGE #0. ADD TO QUEUE!", ">> Unlock Topping 14!"}));
    // No tips were served, so the 3000 is the reward of badge 0. It is also in the stored record,
    // which means the badge is given before the slot is written.
    EXPECT_EQ(user().totalTips, 3000);
    EXPECT_TRUE(user().hasBadge(0));
    EXPECT_EQ(stored(1)["medalsEarned"][0], 1);
    EXPECT_EQ(stored(1)["tips"], 3000);
    EXPECT_EQ(badges().badgeQueue, std::deque<int>{0});
}

}  // namespace
}  // namespace tacoGame::testing
