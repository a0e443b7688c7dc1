// The screens between two days, driven as a player does: the day results with their reveal and
// the day's save, the pre-day panel, pay day, the new-item card and the upgrade shop, with the
// badges that these screens count earned through them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "game/career/CareerFixture.h"
#include "game/support/GameFixture.h"
#include "host/SimpleButton.h"
#include "quendral/api/assets/SmartButton.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/BadgeBanner.h"
#include "tacoGame/screens/EndOfDayScreen.h"
#include "tacoGame/screens/NewCustomerScreen.h"
#include "tacoGame/screens/NewToppingScreen.h"
#include "tacoGame/screens/PayDayScreen.h"
#include "tacoGame/screens/StartDayPanel.h"
#include "tacoGame/screens/UpgradeScreen.h"

namespace {

using tacoGame::EndOfDayScreen;
using tacoGame::StartDayPanel;
using tacoGame::UpgradeScreen;
using tacoGame::UserData;

// ---- Texts -------------------------------------------------------------------------------

class CareerTexts : public tacoGame::testing::GameFixture {};

// Pay day falls on each seventh day, and on other days the text counts the days up to the next
// one. The argument true adds the wage, which shows on a pay day and changes nothing on the days
// between.
TEST_F(CareerTexts, PaydayLinesOfTheResultsAndThePanel) {
    struct Case {
        std::int64_t day;
        const char* results;  // with the wage, as the day results show it
        const char* panel;
    };
    // The days left are 7 minus the remainder of day / 7: day 8 leaves 1, so 6 days; day 16 leaves
    // 2, so 5 days. Days 13 and 14 show that the count starts again after the first pay day.
    for (const Case& c : {Case{6, "Payday in 1 Day!", "Payday in 1 Day!"},
                          Case{7, "Payday! $100.00", "Payday Today!"},
                          Case{8, "Payday in 6 Days!", "Payday in 6 Days!"},
                          Case{13, "Payday in 1 Day!", "Payday in 1 Day!"},
                          Case{14, "Payday! $100.00", "Payday Today!"},
                          Case{16, "Payday in 5 Days!", "Payday in 5 Days!"}}) {
        user().currentDay = c.day;
        EXPECT_EQ(user().getPaydayMessage(true), c.results) << c.day;
        EXPECT_EQ(user().getPaydayMessage(), c.panel) << c.day;
    }
}

TEST_F(CareerTexts, MoneyAndPriceTexts) {
    struct Case {
        std::int64_t cents;
        const char* money;  // tips: thousands separated
        const char* price;  // shop prices: no separators
    };
    // The 5 cents check the padding to two digits, 100000 the first separator and 123456789 a
    // second one. Below a thousand dollars both functions give the same text.
    for (const Case& c :
         {Case{0, "$0.00", "$0.00"}, Case{5, "$0.05", "$0.05"}, Case{500, "$5.00", "$5.00"},
          Case{1250, "$12.50", "$12.50"}, Case{100000, "$1,000.00", "$1000.00"},
          Case{123456789, "$1,234,567.89", "$1234567.89"}}) {
        EXPECT_EQ(UserData::moneyText(c.cents), c.money);
        EXPECT_EQ(UpgradeScreen::priceText(c.cents), c.price);
    }
}

TEST_F(CareerTexts, WorkerMoodByPointsPerCustomer) {
    struct Case {
        std::int64_t points;
        int customers;
        const char* mood;
    };
    // The mood goes by points / customers, and both limits are exclusive: 810 / 10 = 81 is happy
    // but 80 is only ok, 61 is ok but 60 is sad. With no customers there is nothing to divide by,
    // and the mood has to be sad.
    for (const Case& c :
         {Case{810, 10, "score happy"}, Case{800, 10, "score ok"}, Case{610, 10, "score ok"},
          Case{600, 10, "score sad"}, Case{0, 0, "score sad"}}) {
        // Both sides are C strings, so STREQ is needed to compare their characters; EXPECT_EQ
        // would compare the two pointers.
        EXPECT_STREQ(EndOfDayScreen::moodFor(c.points, c.customers), c.mood)
            << c.points << "/" << c.customers;
    }
}

// ---- Day results -------------------------------------------------------------------------

class DayResults : public tacoGame::testing::CareerFixture {
  protected:
    // The screen is looked up anew on each call, because it leaves the stage during some of the
    // tests.
    EndOfDayScreen* results() { return content<EndOfDayScreen>("EndOfDay"); }
    // Needs the results screen to be up, so it is called after endDay, which asserts that.
    host::MovieClip& clip() { return *results()->clip; }
    quendral::SmartButton& continueButton() { return *api().getScreen("EndOfDay")->largeButton(); }
    // Ticks until `done` holds; false after `limit` frames.
    bool tickUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            // The condition is checked before the tick, so one that already holds costs no frame,
            // and the clip stays on the very frame where it first became true. Tests rely on this
            // when they read revealTimer or a frame number right afterwards.
            if (done()) {
                return true;
            }
            stage->tick();
        }
        // One more check after the last tick; without it a condition met by tick number 400 would
        // count as missed.
        return done();
    }
    // finishDay has to come first, since the screen takes the day's sums from what it leaves in
    // the game. The assertion guards the pointer that clip() and continueButton() depend on.
    void endDay() {
        game->startEndOfDay();
        ASSERT_NE(results(), nullptr);
    }
};

TEST_F(DayResults, ShowTheFinishedDayThenRevealItStepByStep) {
    user().currentDay = 6;
    user().totalTips = 123456;
    // The arguments are customers, the waiting, grilling and building averages, then points and
    // tips per customer. Four customers at 50 points and 150 cents make 200 points and $6.00.
    finishDay(4, 80, 70, 90, 50, 150);
    endDay();

    const auto& c = clip();
    EXPECT_EQ(textAt(c, "taco/customers/customers_txt"), "Customers: 4");
    EXPECT_EQ(textAt(c, "taco/waiting/waiting_txt"), "Waiting: 80%");
    EXPECT_EQ(textAt(c, "taco/grilling/grilling_txt"), "Grilling: 70%");
    EXPECT_EQ(textAt(c, "taco/building/building_txt"), "Building: 90%");
    // The total is the mean of the three averages: (80 + 70 + 90) / 3 = 80.
    EXPECT_EQ(textAt(c, "taco/percent/percent_txt"), "80%");
    EXPECT_EQ(textAt(c, "scoreclip/tips/today_txt"), "$6.00");
    // Today's tips are already in the total: 123456 + 600 = 124056 cents.
    EXPECT_EQ(textAt(c, "scoreclip/tips/total_txt"), "$1,240.56");
    EXPECT_EQ(textAt(c, "scoreclip/tips/wage_txt"), "$100.00");
    EXPECT_EQ(textAt(c, "scoreclip/tips/payday_txt"), "Payday in 1 Day!");
    EXPECT_EQ(textAt(c, "scoreclip/points/today_txt"), "200");
    // Rank 2 is reached at 300 points, so 200 leave 100 to go.
    EXPECT_EQ(textAt(c, "scoreclip/points/nextrank/nextrank_txt"), "100");
    // Saved at once: the slot is on day 7 with the day's points and tips.
    EXPECT_EQ(stored()["day"], 7);
    EXPECT_EQ(stored()["score"], 200);
    EXPECT_EQ(stored()["tips"], 123456 + 600);
    EXPECT_TRUE(user().playedALevel);

    steps("wait 1\nexpect gameOverlay/EndOfDay/topPanel/titleField text \"DAY 6 COMPLETE!\"");
    for (const char* hidden :
         {"today_label", "today_txt", "total_label", "total_txt", "nextrank"}) {
        // The texts were filled above while these parts were still hidden; the reveal only
        // switches their visibility.
        EXPECT_FALSE(visibleAt(c, std::string("scoreclip/points/") + hidden)) << hidden;
    }
    EXPECT_FALSE(continueButton().isEnabled());
    ASSERT_TRUE(tickUntil([&] { return visibleAt(c, "scoreclip/points/today_txt"); }));
    // tickUntil stopped on the first frame that shows today's points, so the timer stands exactly
    // on that step.
    EXPECT_EQ(results()->revealTimer, EndOfDayScreen::revealTodayPoints);
    // 200 points from 4 customers are 50 each, which is under the limit for "score ok".
    EXPECT_EQ(dynamic_cast<const host::MovieClip*>(c.find("pelton"))->currentLabel(), "score sad");
    ASSERT_TRUE(tickUntil([&] { return continueButton().isEnabled(); }));
    // No rank-up: the next-rank box comes with the buttons.
    EXPECT_EQ(results()->revealTimer, EndOfDayScreen::revealRank);
    EXPECT_TRUE(visibleAt(c, "scoreclip/points/nextrank"));
    EXPECT_TRUE(visibleAt(c, "scoreclip/points/total_txt"));

    // Continue raises the score clip; its last frame builds day 7 under its pre-day panel.
    steps("click gameOverlay/EndOfDay/bottomPanel/Continue");
    ASSERT_TRUE(tickUntil([&] { return api().hasScreen("StartDayPanel"); }, 60));
    EXPECT_FALSE(api().hasScreen("EndOfDay"));
    EXPECT_NE(game->hud, nullptr);
}

// 250 points plus 2 times 100 make 450, past the 300 of rank 2. Compared with the plain reveal,
// the rank step changes the texts and starts the celebration, and the buttons wait for a later
// step.
TEST_F(DayResults, RankUpCelebratesAndHoldsTheButtonsBack) {
    user().currentDay = 3;
    user().totalScore = 250;
    finishDay(2, 90, 90, 90, 100, 200);
    endDay();
    const auto& c = clip();
    // The screen still shows the old rank, although the user data and the slot already hold the
    // new one. The total next to it has today's points in it from the start.
    EXPECT_EQ(textAt(c, "scoreclip/points/rank_txt"), "1");
    EXPECT_EQ(textAt(c, "scoreclip/points/total_txt"), "450");
    EXPECT_TRUE(results()->showRankUpgrade);
    EXPECT_EQ(stored()["rank"], 2);

    // Waits for the step itself rather than for a text, so that what follows is read on the frame
    // where rank, title and wage change together.
    ASSERT_TRUE(tickUntil([&] { return results()->revealTimer == EndOfDayScreen::revealRank; }));
    EXPECT_EQ(textAt(c, "scoreclip/points/rank_txt"), "2");
    EXPECT_EQ(textAt(c, "scoreclip/points/rank_title"), "Taco Trainee");
    // The wage grows by $5.00 with the rank, from $100.00 at rank 1.
    EXPECT_EQ(textAt(c, "scoreclip/tips/wage_txt"), "$105.00");
    EXPECT_TRUE(
        dynamic_cast<const host::MovieClip*>(c.find("scoreclip/points/fireworks"))->isPlaying());
    EXPECT_EQ(dynamic_cast<const host::MovieClip*>(c.find("pelton"))->currentLabel(), "levelup");
    // Without a rank-up the buttons come on at this same step; here they stay off until revealMax,
    // and the next-rank box waits with them.
    EXPECT_FALSE(continueButton().isEnabled());
    EXPECT_FALSE(visibleAt(c, "scoreclip/points/nextrank"));
    ASSERT_TRUE(tickUntil([&] { return continueButton().isEnabled(); }));
    EXPECT_EQ(results()->revealTimer, EndOfDayScreen::revealMax);
    EXPECT_TRUE(visibleAt(c, "scoreclip/points/nextrank"));
}

// A badge of the service quality is paid before the money texts, so its reward is in the shown
// total; a rank badge earned inside the save is saved but not shown.
TEST_F(DayResults, ServiceQualityRewardIsShownRankRewardOnlySaved) {
    // Badge numbers are positions: the same number indexes the badge list, medalsEarned and
    // medalProgress.
    constexpr int quality90 = 43;
    constexpr int rank5 = 0;
    // The badge takes five good days, so with a tally of 4 this day completes it, and 5 is what
    // the slot holds afterwards.
    badges().badges[quality90].setTally(4);  // one good day short
    user().myRank = 4;
    user().lastRankLimit = 1350;
    user().totalScore = 2000;  // rank 5 at 2100
    user().currentDay = 9;
    // (95 + 90 + 91) / 3 = 92, which counts as a good day for the 90 badge. The points are 2000 +
    // 2 * 100 = 2200, past the 2100 of rank 5, so both badges fall due on the same day.
    finishDay(2, 95, 90, 91, 100, 300);  // total average 92
    endDay();

    EXPECT_TRUE(user().hasBadge(quality90));
    EXPECT_TRUE(user().hasBadge(rank5));
    // 6.00 of tips + 50.00 of the quality badge; not the 30.00 of the rank badge.
    EXPECT_EQ(textAt(clip(), "scoreclip/tips/total_txt"), "$56.00");
    // The slot has both rewards: 600 + 5000 + 3000 = 8600 cents, while the text above shows 5600.
    EXPECT_EQ(stored()["tips"], 600 + 5000 + 3000);
    EXPECT_EQ(stored()["medalsEarned"][quality90], 1);
    EXPECT_EQ(stored()["medalsEarned"][rank5], 1);
    EXPECT_EQ(stored()["medalProgress"][quality90], 5);
    // Their banners follow each other in award order.
    ASSERT_EQ(game->badgeBanner->badgeQueue.size(), 2u);
    EXPECT_EQ(game->badgeBanner->badgeQueue.front(), quality90);
    EXPECT_EQ(game->badgeBanner->badgeQueue.back(), rank5);
}

TEST_F(DayResults, QuitDuringTheOpeningOpensTheTitleWithTheDaySaved) {
    user().currentDay = 4;
    finishDay(1, 50, 50, 50, 40, 100);
    endDay();
    steps("wait 3\nclick gameOverlay/EndOfDay/topPanel/QUIT");
    // The click only records the choice. The results screen is still up at this point, and the
    // title opens after the clip has played its way out.
    EXPECT_EQ(results()->endAction, EndOfDayScreen::EndAction::quit);
    ASSERT_TRUE(tickUntil([&] { return api().hasScreen("SplashScreen"); }, 60));
    EXPECT_FALSE(api().hasScreen("EndOfDay"));
    // The day was saved when the results opened, so quitting loses nothing: day 4 is finished and
    // the slot is on 5.
    EXPECT_EQ(stored()["day"], 5);
}

// ---- Pre-day panel -----------------------------------------------------------------------

class PreDayPanel : public DayResults {
  protected:
    StartDayPanel* panel() { return content<StartDayPanel>("StartDayPanel"); }
    quendral::SmartButton* shopButton() {
        // Searched by label, not by position in the strip. The pointer is borrowed from the
        // screen's list, so it must not be kept past the panel; null means that there is no such
        // button.
        for (const auto& b : api().getScreen("StartDayPanel")->stripButtons()) {
            if (b->getLabel() == "Upgrade Shop") {
                return b.get();
            }
        }
        return nullptr;
    }
};

TEST_F(PreDayPanel, BoardTextsByDay) {
    struct Case {
        std::int64_t day;
        const char* payday;
    };
    for (const Case& c :
         {Case{7, "Payday Today!"}, Case{13, "Payday in 1 Day!"}, Case{8, "Payday in 6 Days!"}}) {
        user().currentDay = c.day;
        // Rank 10 with a score of 0 makes the points to the next rank the full 1,650, and a number
        // that also needs a separator.
        user().myRank = 10;
        user().totalScore = 0;
        user().totalTips = 123456;
        game->setupGame();
        ASSERT_NE(panel(), nullptr);
        const auto& board = *panel()->clip;
        EXPECT_EQ(textAt(board, "board/payday_txt"), c.payday) << c.day;
        EXPECT_EQ(textAt(board, "board/rank_txt"), "10");
        EXPECT_EQ(textAt(board, "board/ranktitle_txt"), "Hard Taco Pro");
        EXPECT_EQ(textAt(board, "board/nextrank_txt"), "1,650");
        EXPECT_EQ(textAt(board, "board/tips_txt"), "$1,234.56");
        // Drops the day and gives the stage one frame, so the next case builds its panel from the
        // title and not on top of this one.
        game->quitToTitle();
        stage->tick();
    }
}

TEST_F(PreDayPanel, ButtonsComeOnAsTheBoardLandsShopOnlyWithSomethingForSale) {
    for (bool allOwned : {false, true}) {
        user().currentDay = 5;
        // Item numbers run from 1 to 36 and are used as indexes, hence 37 entries with entry 0
        // standing for no item. With 1 in each of them nothing is left to sell.
        user().bonusUpgrades.assign(37, allOwned ? 1 : 0);
        game->setupGame();
        auto& bottom = *api().getScreen("StartDayPanel");
        EXPECT_FALSE(bottom.largeButton()->isEnabled());
        // The buttons come on one frame before the board stops, so the loop ends there and not on
        // the rest frame itself.
        while (panel()->clip->currentFrame() < StartDayPanel::stopFrame - 1) {
            stage->tick();
        }
        EXPECT_TRUE(bottom.largeButton()->isEnabled());
        ASSERT_NE(shopButton(), nullptr);
        // The shop button is in the strip in both cases; owning everything just disables it, and
        // Continue is not affected.
        EXPECT_EQ(shopButton()->isEnabled(), !allOwned);
        game->quitToTitle();
        stage->tick();
    }
}

TEST_F(PreDayPanel, ContinueSlidesOutThenRunsTheChain) {
    // Day 5 is no pay day, so the chain has no wage screen to show before the start of the day.
    user().currentDay = 5;
    game->setupGame();
    steps("wait 12\nclick gameOverlay/StartDayPanel/bottomPanel/Continue\nwait 1");
    EXPECT_TRUE(api().hasScreen("StartDayPanel"));  // the board slides out first
    // Continue is disabled while the board slides out, so a second click can't start the chain
    // twice.
    EXPECT_FALSE(api().getScreen("StartDayPanel")->largeButton()->isEnabled());
    EXPECT_EQ(game->startDayScreen, nullptr);
    ASSERT_TRUE(tickUntil([&] { return game->startDayScreen != nullptr; }, 40));
    stage->tick();
    EXPECT_FALSE(api().hasScreen("StartDayPanel"));
}

TEST_F(PreDayPanel, QuitDropsTheBuiltDayAndReloadShowsTheSamePanel) {
    user().currentDay = 5;
    // Saved first, so that the slot is known to hold day 5. The check at the end then shows that
    // neither building the day nor quitting has moved it on.
    user().saveData();
    game->setupGame();
    steps("wait 12\nclick gameOverlay/StartDayPanel/topPanel/QUIT");
    ASSERT_TRUE(tickUntil([&] { return api().hasScreen("SplashScreen"); }, 40));
    // A null hud is the sign that the day built under the panel is gone as well.
    EXPECT_EQ(game->hud, nullptr);
    EXPECT_EQ(stored()["day"], 5);
}

// ---- Pay day -------------------------------------------------------------------------------

class PayDay : public DayResults {
  protected:
    // Builds day 7 and enters the chain at the wage screen. The panel is taken away by hand,
    // because no button is clicked to leave it.
    void showPayDay(int rank) {
        user().myRank = rank;
        user().currentDay = 7;
        game->setupGame();
        api().removeScreen("StartDayPanel");
        // Cleared after setupGame, since building the day's lineup may set these flags. With both
        // false the chain does not stop at a new-customer card after the wage.
        game->customerManager->showNewCustomer = false;
        game->customerManager->showNoZanbo = false;
        game->showPayDayScreen();
        ASSERT_NE(game->paydayScreen, nullptr);
    }
};

TEST_F(PayDay, PaysTheWageOfTheRankAndShowsIt) {
    struct Case {
        int rank;
        const char* shown;
        std::int64_t cents;
    };
    // $5.00 for each rank above the first: rank 10 gives 100 + 9 * 5 = 145 dollars.
    for (const Case& c : {Case{1, "$100.00", 10000}, Case{10, "$145.00", 14500}}) {
        user().totalTips = 700;
        // With each badge already earned, the first paycheck's badge can't pay its reward again,
        // so the difference in tips is the wage alone.
        user().medalsEarned.assign(60, 1);  // no badge reward in the sum
        showPayDay(c.rank);
        EXPECT_EQ(textAt(*game->paydayScreen->clip, "starburst/burst/money"), c.shown);
        EXPECT_EQ(user().totalTips, 700 + c.cents);
        // The screen is removed before the day is dropped, so that the second case checks a screen
        // of its own.
        game->removePayDayScreen();
        game->quitToTitle();
        stage->tick();
    }
}

TEST_F(PayDay, StarburstOpensOnFrameFortyAndTheChainGoesOn) {
    showPayDay(1);
    // The reference holds only while the game keeps the screen. Once the chain has moved on, the
    // test asks game->paydayScreen again.
    auto& screen = *game->paydayScreen;
    auto* burst = dynamic_cast<host::MovieClip*>(screen.clip->find("starburst"));
    ASSERT_NE(burst, nullptr);
    // Frame 39 is the last one before the starburst opens. Stopping here and ticking once pins the
    // opening to frame 40, neither earlier nor later.
    ASSERT_TRUE(tickUntil([&] { return screen.clip->currentFrame() == 39; }));
    EXPECT_EQ(burst->currentFrame(), 1);
    stage->tick();
    EXPECT_GT(burst->currentFrame(), 1);
    ASSERT_TRUE(tickUntil([&] { return game->startDayScreen != nullptr; }));
    stage->tick();
    EXPECT_EQ(game->paydayScreen, nullptr);
}

TEST_F(PayDay, FirstPaycheckBadgeIsEarnedOnTheScreen) {
    constexpr int firstPaycheck = 50;
    user().totalTips = 0;
    showPayDay(1);
    EXPECT_TRUE(user().hasBadge(firstPaycheck));
    // The wage of rank 1 and the badge's reward of $10.00 are both in the sum as soon as the
    // screen is up.
    EXPECT_EQ(user().totalTips, 10000 + 1000);
    ASSERT_FALSE(game->badgeBanner->badgeQueue.empty());
    EXPECT_EQ(game->badgeBanner->badgeQueue.front(), firstPaycheck);
}

// ---- New item ------------------------------------------------------------------------------

class NewItem : public DayResults {
  protected:
    // Whatever is to be announced has to be unlocked before this call, because the screen chooses
    // its item when it is shown. Day 2 is no pay day.
    void showCard() {
        user().currentDay = 2;
        game->setupGame();
        api().removeScreen("StartDayPanel");
        game->showNewToppingScreen();
        ASSERT_NE(game->newToppingScreen, nullptr);
    }
};

TEST_F(NewItem, AnnouncesTheFirstWaitingItemByItsShownName) {
    user().toppingsUnlocked.at(10) = 1;  // chicken
    user().toppingsUnlocked.at(11) = 1;  // white rice waits for the day after
    // The slot gets the state from before the card. Only with this save can the check at the end
    // tell an announcement kept in memory from one that was written.
    user().saveData();
    showCard();
    const auto& clip = *game->newToppingScreen->clip;
    EXPECT_EQ(textAt(clip, "circleMC/customername"), "Chicken");
    const auto* inside = dynamic_cast<const host::MovieClip*>(clip.find("circleMC/topping/inside"));
    ASSERT_NE(inside, nullptr);
    // The picture goes by the item's id, "chicken", while the text above is its shown name,
    // "Chicken". The clip must also stand still, or it would run on into the next item's picture.
    EXPECT_EQ(inside->currentLabel(), "chicken");
    EXPECT_FALSE(inside->isPlaying());
    EXPECT_TRUE(visibleAt(clip, "circleMC/topping"));
    // Marked announced in memory only.
    EXPECT_EQ(user().getToppingToReveal(), "whiterice");
    EXPECT_EQ(stored()["toppingsrevealed"][10], 0);
    ASSERT_TRUE(tickUntil([&] { return game->startDayScreen != nullptr; }));
}

TEST_F(NewItem, TheLastShellUnlockedEarnsTheShellBadgeWhenAnnounced) {
    constexpr int allShells = 53;
    // Items 10 to 16 are unlocked and 10 to 15 already announced, which leaves 16, the pita, as
    // the one that waits.
    for (int n = 10; n <= 16; ++n) {
        user().toppingsUnlocked.at(static_cast<std::size_t>(n)) = 1;
        user().toppingsRevealed.at(static_cast<std::size_t>(n)) = n < 16 ? 1 : 0;
    }
    // Being unlocked is not enough for the badge; it is earned when the card announces the item.
    EXPECT_FALSE(user().hasBadge(allShells));
    showCard();
    EXPECT_EQ(game->newToppingScreen->item, "pita");
    EXPECT_TRUE(user().hasBadge(allShells));
    // Seven items are marked above, but the tally counts three of them.
    EXPECT_EQ(badges().badges[allShells].tally, 3);
}

// ---- New customer ------------------------------------------------------------------------

class NewCustomer : public DayResults {
  protected:
    void showCard(bool noZanbo, bool newCustomer, int number) {
        user().currentDay = 9;
        game->setupGame();
        api().removeScreen("StartDayPanel");
        // The flags are set after setupGame for the same reason as in showPayDay: the lineup built
        // there would overwrite them.
        game->customerManager->showNoZanbo = noZanbo;
        game->customerManager->showNewCustomer = newCustomer;
        game->customerManager->showNewCustomerNum = number;
        game->showNewCustomerScreen();
        ASSERT_NE(game->newCustomerScreen, nullptr);
    }
};

TEST_F(NewCustomer, TheNoticeWinsOverTheCardAndShowsTheGoldSeal) {
    // Both flags are set, so the game has to choose. If the card won, isNotice() would be false
    // and there would be no seal to find.
    showCard(true, true, 20);
    auto& screen = *game->newCustomerScreen;
    EXPECT_TRUE(screen.isNotice());
    EXPECT_EQ(screen.clip->symbolName(), "newcustomer_nozanbo");
    const auto* seal = dynamic_cast<const host::MovieClip*>(screen.clip->find("sealMC/seal"));
    ASSERT_NE(seal, nullptr);
    EXPECT_EQ(seal->currentFrame(), 3);
    // The art stops this clip on frame 1, so it plays only if the screen has started it.
    EXPECT_TRUE(dynamic_cast<const host::MovieClip*>(screen.clip->find("sealMC"))->isPlaying());
}

TEST_F(NewCustomer, TheCardNamesTheCustomerThenTheWaitingItemFollows) {
    // With an item waiting, the chain has to go from the customer's card to the item's card and
    // not straight to the start of the day.
    user().toppingsUnlocked.at(10) = 1;
    showCard(false, true, 20);
    auto& screen = *game->newCustomerScreen;
    EXPECT_FALSE(screen.isNotice());
    EXPECT_EQ(textAt(*screen.clip, "circleMC/customername"),
              game->customerData->getCustomerName(20));
    // The figure of that customer, overjoyed at 0.8 in the circle.
    auto rig = screen.customerClip;
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->parent(), screen.clip->find("circleMC"));
    EXPECT_EQ(rig->currentLabel(), "overjoyed");
    EXPECT_DOUBLE_EQ(rig->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(rig->scaleY(), 0.8);
    const auto* body = rig->child<host::DisplayObjectContainer>("body");
    ASSERT_NE(body, nullptr);
    // The figure's body is filled with one child while the card is up; the count goes back to 0
    // when the card is taken down.
    EXPECT_EQ(body->numChildren(), 1);
    // From here on the test looks through rig and body and no longer through screen, which the
    // game drops when the chain moves on.
    ASSERT_TRUE(tickUntil([&] { return game->newToppingScreen != nullptr; }));
    EXPECT_EQ(game->startDayScreen, nullptr);
    // Gone with its screen: the figure is emptied and taken out.
    EXPECT_EQ(rig->parent(), nullptr);
    EXPECT_EQ(body->numChildren(), 0);
}

TEST_F(NewCustomer, TheWorkerTwinsCardShowsTheOtherWorker) {
    // Number 37 goes through the same call as other customers: the name comes from customerData,
    // and a figure has to be there too.
    showCard(false, true, 37);
    auto& screen = *game->newCustomerScreen;
    EXPECT_EQ(textAt(*screen.clip, "circleMC/customername"),
              game->customerData->getCustomerName(37));
    EXPECT_NE(screen.customerClip, nullptr);
}

// ---- Upgrade shop --------------------------------------------------------------------------

class Shop : public DayResults {
  protected:
    // Opens the shop with `forSale` items not owned (the lowest numbers), `cents` to spend.
    void openShop(int forSale, std::int64_t cents) {
        user().currentDay = 5;
        // Starts with everything owned and then frees numbers 1 to forSale, so the list for sale
        // begins with item 1 and its order is known. Entry 0 stays set because no item has that
        // number; forSale may be 36 at most, as at() throws beyond that.
        user().bonusUpgrades.assign(37, 1);
        for (int n = 1; n <= forSale; ++n) {
            user().bonusUpgrades.at(static_cast<std::size_t>(n)) = 0;
        }
        // Set before the shop opens, since the buy buttons are shown or hidden by the money at
        // hand.
        user().totalTips = cents;
        game->setupGame();
        api().removeScreen("StartDayPanel");
        game->showUpgradeScreen();
        ASSERT_NE(shop(), nullptr);
    }
    UpgradeScreen* shop() { return content<UpgradeScreen>("UpgradeScreen"); }
    // Needs the shop to be open; a page turn moves this clip's timeline, so its current frame
    // tells where the turn stands.
    host::MovieClip& panels() {
        return *dynamic_cast<host::MovieClip*>(shop()->clip->find("panels"));
    }
    // panelPath(1, "cover") gives "panels/panel1/cover". Panels count from 1 on each page and are
    // not item numbers.
    std::string panelPath(int k, const char* part) {
        return "panels/panel" + std::to_string(k) + "/" + part;
    }
    // Purchases count only while the panels rest, so tests wait here before they buy. False means
    // that the panels were still moving after 60 frames.
    bool atRest() {
        return tickUntil([&] { return shop()->panelsAtRest(); }, 60);
    }
};

TEST_F(Shop, ThumbnailsHaveALabelForEveryTag) {
    openShop(36, 0);
    auto* thumb = dynamic_cast<host::MovieClip*>(shop()->clip->find(panelPath(1, "thumb")));
    ASSERT_NE(thumb, nullptr);
    // The tags come from the catalogue, so a new item without a thumbnail label is named here.
    for (const auto& item : game->gameData->shopItems) {
        EXPECT_TRUE(thumb->hasLabel(item.tag)) << item.tag;
    }
}

TEST_F(Shop, PagesOfSix) {
    struct Case {
        int forSale;
        bool next;
        int shownOnPage2;
    };
    // Six items fill one page exactly and must not offer a second. Seven leave one for page 2, and
    // thirteen fill page 2 with six and leave one for a third page.
    for (const Case& c : {Case{6, false, 0}, Case{7, true, 1}, Case{13, true, 6}}) {
        openShop(c.forSale, 0);
        const auto& clip = *shop()->clip;
        ASSERT_TRUE(atRest());
        EXPECT_EQ(visibleAt(clip, "next_btn"), c.next) << c.forSale;
        EXPECT_FALSE(visibleAt(clip, "prev_btn"));
        if (c.next) {
            steps("click gameOverlay/**/@upgradeShopMC/next_btn\nwait 1");
            // Both arrows are hidden during the turn, so another click can't start a second turn
            // on top of it.
            EXPECT_FALSE(visibleAt(clip, "next_btn"));
            EXPECT_FALSE(visibleAt(clip, "prev_btn"));
            ASSERT_TRUE(atRest());
            EXPECT_EQ(panels().currentFrame(), UpgradeScreen::firstRestFrame);
            int shown = 0;
            for (int k = 1; k <= 6; ++k) {
                // Panels without an item are hidden as a whole, so the visible ones count the
                // items on the page.
                shown += visibleAt(clip, "panels/panel" + std::to_string(k)) ? 1 : 0;
            }
            EXPECT_EQ(shown, c.shownOnPage2) << c.forSale;
            EXPECT_TRUE(visibleAt(clip, "prev_btn"));
            // Page 1 holds items 1 to 6, so the first panel of page 2 has to show item 7.
            EXPECT_EQ(textAt(clip, panelPath(1, "title_txt")),
                      game->gameData->getUpgradeFromBonusIndex(7)->title);
        }
        api().removeScreen("UpgradeScreen");
        game->quitToTitle();
        stage->tick();
    }
}

TEST_F(Shop, ExactMoneyBuysAndTheOtherButtonsFollowTheLowerMoney) {
    // Item 1 is the doorbell at $30.00.
    openShop(8, 3000);
    const auto& clip = *shop()->clip;
    ASSERT_TRUE(atRest());
    // The price equals the 3000 cents at hand, the edge case where the purchase must still be
    // allowed and leaves exactly 0.
    EXPECT_EQ(textAt(clip, panelPath(1, "price_txt")), "$30.00");
    EXPECT_TRUE(visibleAt(clip, panelPath(1, "purchase_btn")));
    EXPECT_FALSE(visibleAt(clip, panelPath(1, "cover")));
    steps("click gameOverlay/**/@upgradeShopMC/panels/panel1/purchase_btn");
    EXPECT_TRUE(user().hasBonus(1));
    EXPECT_EQ(user().totalTips, 0);
    EXPECT_EQ(textAt(clip, "tips_txt"), "$0.00");
    EXPECT_TRUE(visibleAt(clip, panelPath(1, "cover")));
    // Starts at 2 because the bought panel is marked by its cover. With $0.00 left the other five
    // can't be paid for, so their buttons have to go in the same step as the purchase.
    for (int k = 2; k <= 6; ++k) {
        EXPECT_FALSE(visibleAt(clip, panelPath(k, "purchase_btn"))) << k;
    }
    EXPECT_EQ(stored()["bonuses"][1], 1);
    EXPECT_EQ(stored()["tips"], 0);
    EXPECT_EQ(stored()["visitedshop"], true);
    // The cover takes the mouse over the bought panel's button.
    steps("click gameOverlay/**/@upgradeShopMC/panels/panel1/cover");
    EXPECT_EQ(user().totalTips, 0);
}

TEST_F(Shop, ClicksThatMustNotSell) {
    openShop(12, 1000000);
    ASSERT_TRUE(atRest());
    // A second click on a bought entry (before its cover is drawn) pays nothing again.
    shop()->clickPurchase(1);
    // The sum is read after the first purchase, so each check below compares with it and needs no
    // prices.
    const std::int64_t afterOne = user().totalTips;
    shop()->clickPurchase(1);
    EXPECT_EQ(user().totalTips, afterOne);
    // During a page turn the panels stand for the next page: no sale.
    shop()->clickNext();
    stage->tick();
    // Asserted because the next call would prove nothing if the panels had already come to rest.
    ASSERT_FALSE(shop()->panelsAtRest());
    shop()->clickPurchase(2);
    EXPECT_EQ(user().totalTips, afterOne);
    // Position 2 could mean item 2 on the page being left or item 8 on the page being entered, so
    // neither may be owned.
    EXPECT_FALSE(user().hasBonus(8));
    EXPECT_FALSE(user().hasBonus(2));
    // Past the end of the list (page 2 holds six of twelve; a seventh does not exist).
    ASSERT_TRUE(atRest());
    // Items 7 to 12 stand in positions 1 to 6, so position 7 would be item 13, which is not in the
    // list. The call has to return without a sale and without reading past the end.
    shop()->clickPurchase(7);
    EXPECT_EQ(user().totalTips, afterOne);
    // A bought item comes back covered after turning the pages.
    shop()->clickPrevious();
    // Frame 17 is one of the two stops of the page timeline.
    ASSERT_TRUE(tickUntil([&] { return panels().currentFrame() == 17; }, 60));
    // Item 1 was bought and keeps its place on page 1 under a cover. The pages are not closed up
    // during a visit, so item 2 is still second and uncovered.
    EXPECT_TRUE(visibleAt(*shop()->clip, panelPath(1, "cover")));
    EXPECT_FALSE(visibleAt(*shop()->clip, panelPath(2, "cover")));
}

TEST_F(Shop, TheTenthUpgradeEarnsItsBadgeBeforeTheSave) {
    constexpr int tenUpgrades = 3;
    // Nine purchases are already counted, so the next one earns the badge.
    badges().badges[tenUpgrades].setTally(9);
    openShop(5, 3000);
    ASSERT_TRUE(atRest());
    const auto reward = badges().getChallengeRewardAmount(tenUpgrades);
    steps("click gameOverlay/**/@upgradeShopMC/panels/panel1/purchase_btn");
    EXPECT_TRUE(user().hasBadge(tenUpgrades));
    // The money was spent down to 0, so the text shows the reward alone. It also proves that the
    // text is written after the badge is paid.
    EXPECT_EQ(textAt(*shop()->clip, "tips_txt"), UserData::moneyText(reward));
    EXPECT_EQ(stored()["medalsEarned"][tenUpgrades], 1);
    EXPECT_EQ(stored()["tips"], reward);
    // Its banner drops in above the shop.
    ASSERT_NE(game->badgeBanner->badgeDropdown, nullptr);
    // The highest child index is the top layer, so the banner is not hidden by the shop.
    EXPECT_EQ(game->getChildIndex(*game->badgeBanner->badgeDropdown), game->numChildren() - 1);
}

TEST_F(Shop, BackToGameEntersTheChainAtOnce) {
    openShop(5, 0);
    // The day was built as day 5 and is changed only now. The chain reads currentDay when the shop
    // is left, so it begins with the wage screen.
    user().currentDay = 7;
    steps("wait 5\nclick \"gameOverlay/UpgradeScreen/bottomPanel/Back to Game\"");
    // Checked without a tick: unlike the pre-day panel, the shop has no way out to play first. The
    // shop itself is gone one frame later.
    EXPECT_NE(game->paydayScreen, nullptr);
    stage->tick();
    EXPECT_FALSE(api().hasScreen("UpgradeScreen"));
}

}  // namespace

namespace {

// Art whose new-item card lacks one item's picture label.
class NewItemWithoutPicture : public tacoGame::testing::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The base class has built a game on the full art. It is taken off the stage and released
        // before its runtime is replaced, because a game is constructed on a reference to its
        // runtime.
        game->removeGame();
        stage->removeChildren();
        game.reset();
        host::RuntimeConfig config;
        config.saveDirectory = saves;
        // A fixed seed makes each run draw the same random numbers.
        config.seed = 7;
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        config.debug = host::DebugOutput([](std::string_view) {});
        runtime = std::make_unique<host::Runtime>(std::move(config));
        // A copy of the whole art folder (bitmaps included) with the label taken out.
        const std::filesystem::path art = saves / "art";
        // The copy below creates the art folder itself but needs its parent to exist.
        std::filesystem::create_directories(saves);
        std::filesystem::copy(std::string(TAQUERIA_ASSETS_DIR) + "/art", art,
                              std::filesystem::copy_options::recursive);
        std::string text;
        {
            // The inner block closes the input file before the same path is opened for writing.
            std::ifstream in(art / "career.json");
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The comma and the line break before the entry are part of the text to remove, so what
        // remains is still valid JSON.
        const std::string label = ",\n        \"special\": 24";
        const auto at = text.find(label);
        // If the art file is written differently one day, the setup fails here and the test body
        // does not run, where erase() with npos would throw.
        ASSERT_NE(at, std::string::npos);
        text.erase(at, label.size());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before loadDirectory reads the folder.
        std::ofstream(art / "career.json") << text;
        runtime->art().loadDirectory(art);
        // Created after the art is loaded, so that the game finds its symbols in the changed
        // folder.
        game = std::make_shared<tacoGame::GameModule>(*runtime);
        stage->addChild(game);
    }
};

TEST_F(NewItemWithoutPicture, ShowsTheNameAndHidesThePicture) {
    buildDay(3);
    game->apiHelper->api->removeScreen("StartDayPanel");
    auto& user = *game->userData;
    user.toppingsUnlocked.assign(24, 1);
    // Everything is unlocked and announced, then the last of the 24 entries is put back to
    // waiting, so the card has that one item to choose.
    user.toppingsRevealed.assign(24, 1);
    user.toppingsRevealed.at(23) = 0;
    game->showNewToppingScreen();
    ASSERT_NE(game->newToppingScreen, nullptr);
    const auto& clip = *game->newToppingScreen->clip;
    const auto* name = dynamic_cast<const host::TextField*>(clip.find("circleMC/customername"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Loco Sauce");
    // The whole topping clip is hidden, not just its inside, which would otherwise show another
    // item's picture next to this name.
    EXPECT_FALSE(clip.find("circleMC/topping")->visible());
    // The item counts as announced even without a picture; otherwise its card would come back each
    // day.
    EXPECT_EQ(user.getToppingToReveal(), "none");
}

}  // namespace
