// A player's road between two days, by clicks: day 6 of a stored slot just finished (today's
// sums set as a played day leaves them), its results with a rank-up, the panel of day 7, a
// purchase in the shop, the slot's first pay day, a new customer, the waiting item and the start
// of day 7, with the stored slot checked after each step.
#include <gtest/gtest.h>

#include <functional>

#include "game/career/CareerFixture.h"
#include "quendral/api/assets/SmartButton.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/BadgeBanner.h"
#include "tacoGame/screens/StartDayScreen.h"

namespace {

class CareerRun : public tacoGame::testing::CareerFixture {
  protected:
    bool tickUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) {
            stage->tick();
        }
        return done();
    }
};

TEST_F(CareerRun, FromTheEndOfDaySixIntoDaySeven) {
    // The stored slot: day 6, 50 points short of rank 2, chicken unlocked and not announced.
    user().currentDay = 6;
    user().totalScore = 250;
    user().totalTips = 4000;
    user().toppingsUnlocked.at(10) = 1;
    user().toppingsRevealed.at(10) = 0;
    user().saveData();
    user().loadData(1);
    finishDay(3, 90, 80, 85, 40, 300);  // 120 points, $9.00 of tips

    // The day's end: results of day 6, saved at once with the rank-up.
    game->startEndOfDay();
    EXPECT_EQ(stored()["day"], 7);
    EXPECT_EQ(stored()["rank"], 2);
    EXPECT_EQ(stored()["score"], 370);
    EXPECT_EQ(stored()["tips"], 4900);
    steps(
        "wait 1\nexpect gameOverlay/EndOfDay/topPanel/titleField text \"DAY 6 COMPLETE!\"\n"
        "expect gameOverlay/**/@endOfDayMC/scoreclip/tips/payday_txt text \"Payday in 1 Day!\"");
    ASSERT_TRUE(tickUntil([&] { return api().getScreen("EndOfDay")->largeButton()->isEnabled(); }));
    steps(
        "expect gameOverlay/**/@endOfDayMC/scoreclip/points/rank_txt text \"2\"\n"
        "click gameOverlay/EndOfDay/bottomPanel/Continue");
    ASSERT_TRUE(tickUntil([&] { return api().hasScreen("StartDayPanel"); }, 60));

    // The panel of day 7. The lineup's new customer (the counter decides it) is set here.
    game->customerManager->showNewCustomer = true;
    game->customerManager->showNewCustomerNum = 20;
    steps(
        "wait 12\n"
        "expect gameOverlay/**/@startDayPanelMC/board/payday_txt text \"Payday Today!\"\n"
        "expect gameOverlay/**/@startDayPanelMC/board/tips_txt text \"$49.00\"\n"
        "click \"gameOverlay/StartDayPanel/bottomPanel/buttonStrip/Upgrade Shop\"");
    ASSERT_TRUE(tickUntil([&] { return api().hasScreen("UpgradeScreen"); }, 60));

    // A purchase is saved at once, with the day's state.
    steps("wait 10\nclick gameOverlay/**/@upgradeShopMC/panels/panel1/purchase_btn");
    EXPECT_EQ(stored()["bonuses"][1], 1);
    EXPECT_EQ(stored()["tips"], 4900 - 3000);
    EXPECT_EQ(stored()["visitedshop"], true);

    // Pay day: the wage of rank 2 and the first paycheck's badge, in memory until the next save.
    steps("click \"gameOverlay/UpgradeScreen/bottomPanel/Back to Game\"");
    ASSERT_NE(game->paydayScreen, nullptr);
    EXPECT_EQ(user().totalTips, 1900 + 10500 + 1000);
    EXPECT_TRUE(user().hasBadge(50));
    EXPECT_EQ(stored()["tips"], 1900);
    const host::Value& earned = stored()["medalsEarned"];
    EXPECT_FALSE(earned.is_array() && earned.size() > 50 && earned.at(50) == 1);

    ASSERT_TRUE(tickUntil([&] { return game->newCustomerScreen != nullptr; }));
    steps("wait 1\nexpect gameOverlay/@newcustomer_screen/circleMC/customername text \"" +
          game->customerData->getCustomerName(20) + "\"");
    ASSERT_TRUE(tickUntil([&] { return game->newToppingScreen != nullptr; }));
    steps("wait 1\nexpect gameOverlay/@newtopping_screen/circleMC/customername text \"Chicken\"");
    EXPECT_EQ(stored()["toppingsrevealed"][10], 0);
    ASSERT_TRUE(tickUntil([&] { return game->startDayScreen != nullptr; }));
    ASSERT_TRUE(tickUntil([&] { return game->startDayScreen == nullptr; }));
    // Day 7 runs; the slot still holds the last save (the purchase).
    EXPECT_EQ(user().currentDay, 7);
    EXPECT_EQ(stored()["tips"], 1900);
    EXPECT_FALSE(game->isPaused);
}

}  // namespace
