// The day's lineup, the arrival rules and spacing, and the three lines the customers move
// through.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/counter/CounterFixture.h"
#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/models/Customer.h"
#include "top/customerMC.h"

namespace {

using tacoGame::Customer;
using tacoGame::CustomerLine;
using tacoGame::CustomerManager;

class Lineup : public tacoGame::testing::CounterFixture {};

TEST_F(Lineup, TrainingDayIsNineAndTwelveWhateverTheRank) {
    boot();
    game->userData->createNewSlot(1, "Tester");
    game->userData->myRank = 12;
    game->setupGame();
    EXPECT_EQ(manager().customerLineup, (std::vector<int>{9, 12}));
    EXPECT_FALSE(manager().showNewCustomer);
    EXPECT_FALSE(manager().showNoZanbo);
}

TEST_F(Lineup, SizeByRankAndTheCloserLast) {
    struct Row {
        int day, rank;
        std::size_t size;
        int closer;
    };
    const Row rows[] = {{2, 1, 4, 2},   {3, 2, 4, 3},  {7, 3, 5, 7},  {8, 5, 5, 1},
                        {9, 6, 6, 2},   {14, 7, 6, 7}, {15, 8, 7, 1}, {16, 9, 7, 2},
                        {17, 10, 8, 3}, {18, 30, 8, 4}};
    for (const Row& r : rows) {
        buildLaterDay(r.day, r.rank);
        const auto& lineup = manager().customerLineup;
        EXPECT_EQ(lineup.size(), r.size) << "rank " << r.rank;
        EXPECT_EQ(lineup.back(), r.closer) << "day " << r.day;
        EXPECT_TRUE(std::all_of(lineup.begin(), lineup.end() - 1, [](int n) { return n >= 8; }));
        std::vector<int> sorted = lineup;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "twice";
        game->removeGame();
    }
}

TEST_F(Lineup, TheNewestCustomerComesFirstAndIsAnnounced) {
    boot();
    game->userData->createNewSlot(1, "Tester");
    game->userData->currentDay = 2;
    game->userData->customersUnlocked[19] = 1;  // unlocked after training, never seen
    game->setupGame();
    ASSERT_EQ(manager().customerLineup.size(), 4u);
    EXPECT_EQ(manager().customerLineup.front(), 19);
    EXPECT_TRUE(manager().showNewCustomer);
    EXPECT_EQ(manager().showNewCustomerNum, 19);
}

// Fails without the mend: with no regular to draw, the draws ran past the empty pool.
TEST_F(Lineup, DrawingStopsWhenThePoolIsEmpty) {
    boot();
    game->userData->createNewSlot(1, "Tester");
    game->userData->currentDay = 3;
    for (int n = 8; n <= 54; ++n) {
        game->userData->customersUnlocked[static_cast<std::size_t>(n)] = 0;
    }
    game->setupGame();
    EXPECT_EQ(manager().customerLineup, (std::vector<int>{3}));  // the closer alone
}

// Fails without the mend: a lineup of one divided the day by zero gaps.
TEST_F(Lineup, SpacingByLineupLength) {
    struct Row {
        std::vector<int> lineup;
        int spacing;
    };
    const std::vector<Row> rows = {{{}, 1500},
                                   {{2}, 1500},
                                   {{8, 2}, 1500},
                                   {{8, 9, 10, 11, 12, 13, 2}, 1500},
                                   {{8, 9, 10, 11, 12, 13, 14, 2}, 1285}};
    buildLaterDay(2);
    for (const Row& r : rows) {
        manager().customerLineup = r.lineup;
        manager().startSpawningCustomers();
        EXPECT_EQ(manager().spawnTiming, r.spacing) << r.lineup.size();
        EXPECT_EQ(manager().minSpawnTiming, std::min(1200, r.spacing));
        EXPECT_EQ(manager().totalTime, 9000);
        manager().destroy();
        manager().totalCustomers = 0;
    }
}

TEST_F(Lineup, LaterDayArrivalRules) {
    buildLaterDay(2);
    startDay();
    ASSERT_EQ(manager().totalCustomers, 1);  // frame 0 of the day
    EXPECT_EQ(manager().lastSpawnTime, 0);
    auto& line = manager().orderline;
    ASSERT_EQ(line.size(), 1u);

    // The first customer is in the order line: nobody comes before the regular spacing.
    at(749);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 1);
    // Once the order line is empty, the second comes 750 frames after the first.
    auto first = line.front();
    first->moveToLeaveLine();
    at(749);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 1);
    at(750);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 2);
    EXPECT_EQ(manager().lastSpawnTime, 750);

    // From then on: 1200 frames with an empty order line, else the regular 1500.
    line.front()->moveToLeaveLine();
    at(750 + 1199);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 2);
    at(750 + 1200);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 3);
    at(1950 + 1499);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 3);
    at(1950 + 1500);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 4);
    // The whole lineup has come: nothing more, whatever the clock.
    at(20000);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 4);
}

TEST_F(Lineup, AllLinesEmptySendsTheNextAtOnce) {
    buildLaterDay(2);
    startDay();
    manager().destroy();  // nobody in any line
    at(1);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 2);
}

// Fails without the mend: the rules followed the training flag instead of the day.
TEST_F(Lineup, DayOneRulesAreKeyedOnTheDay) {
    // A later day with the flag up still follows the later days' rules.
    buildLaterDay(2);
    startDay();
    game->training = true;
    game->trainingStep = 3;
    manager().destroy();  // every line empty: the next comes at once
    at(1);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 2);

    // Day 1 waits for its training step, then sends the rest at once.
    game->removeGame();
    game->userData->currentDay = 1;
    game->setupGame();
    startDay();
    EXPECT_EQ(manager().totalCustomers, 0);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 0);
    game->trainingStep = 4;
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 1);
    manager().updateManager();
    EXPECT_EQ(manager().totalCustomers, 1);  // one at a time while training runs
    game->training = false;
    manager().updateManager();  // the later days' rules would wait 750 frames here
    EXPECT_EQ(manager().totalCustomers, 2);
}

TEST_F(Lineup, TheLastArrivalLightsTheSign) {
    buildLaterDay(2);
    startDay();
    auto* sign = counter().clip->findAs<host::MovieClip>("opensign/sign");
    ASSERT_NE(sign, nullptr);
    manager().spawnCustomer();
    manager().spawnCustomer();
    EXPECT_EQ(sign->currentFrame(), 1);
    counter().clicksToStation = 1;
    manager().spawnCustomer();
    EXPECT_EQ(sign->currentFrame(), 2);
    EXPECT_TRUE(sign->isPlaying());
    EXPECT_EQ(counter().clicksToStation, 0);
    manager().spawnCustomer();  // nobody is left
    EXPECT_EQ(manager().totalCustomers, 4);
    EXPECT_EQ(game->userData->todayCustomers, 4);
}

class Lines : public tacoGame::testing::CounterFixture {
  protected:
    void SetUp() override {
        CounterFixture::SetUp();
        buildLaterDay(2);
        startDay();
        ticks(6);  // the first switch to the counter
    }
    std::shared_ptr<Customer> front() { return manager().orderline.front(); }
};

// The walk's frame counts pace the day: pinned here.
TEST_F(Lines, WalkFrameCounts) {
    for (int i = 0; i < 3; ++i) {
        manager().spawnCustomer();
    }
    ASSERT_EQ(manager().orderline.size(), 4u);
    auto fourth = manager().orderline[3];
    EXPECT_EQ(fourth->targetX, 380);
    EXPECT_EQ(fourth->clip->x(), 675);
    EXPECT_EQ(walkFrames(*fourth), 74);  // 73 steps of 4, then the snap onto 380
    EXPECT_EQ(fourth->clip->x(), 380);
    EXPECT_EQ(fourth->clip->currentLabel(), "stand");

    // The first reached the counter (550 pixels: 138 frames) and raised the bubble.
    auto first = front();
    walkFrames(*first);
    EXPECT_EQ(first->clip->x(), 125);
    EXPECT_TRUE(counter().clip->getChildByName("takeorder_bubble")->visible());

    // Two customers leaving one after the other reach the right end 131 frames after each
    // left, and enter the wait line in that order.
    first->moveToLeaveLine();
    EXPECT_EQ(first->clip->scaleX(), -0.6);
    // The shirt's logo reads the right way round while the figure walks mirrored.
    auto* logo = first->clip->findAs<host::MovieClip>("body/clip/logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->currentFrame(), 2);
    const double w = first->clip->width();
    EXPECT_EQ(first->targetX, 675 + w);
    stage->tick();
    auto second = front();
    EXPECT_EQ(second->clip->x(), 125);  // a standing customer jumps to its new place
    second->moveToLeaveLine();
    EXPECT_EQ(walkFrames(*first, 130 - 1), 129);
    EXPECT_EQ(first->currentLine, CustomerLine::leaveline);
    stage->tick();
    EXPECT_EQ(first->currentLine, CustomerLine::waitline);
    stage->tick();
    EXPECT_EQ(second->currentLine, CustomerLine::waitline);
    ASSERT_EQ(manager().waitline.size(), 2u);
    EXPECT_EQ(manager().waitline[0], first);
    EXPECT_EQ(first->targetX, 171);
    EXPECT_EQ(second->targetX, 256);
    EXPECT_EQ(first->clip->scaleX(), 0.5);
    EXPECT_EQ(logo->currentFrame(), 1);
}

TEST_F(Lines, GetWaitingCustomerTakesOneStillWalkingOff) {
    manager().spawnCustomer();
    auto a = manager().orderline[0];
    auto b = manager().orderline[1];
    a->moveToLeaveLine();
    b->moveToLeaveLine();
    auto found = manager().getWaitingCustomer(b->customerType);
    EXPECT_EQ(found, b);
    EXPECT_EQ(b->currentLine, CustomerLine::waitline);
    EXPECT_EQ(manager().leaveline, (std::vector<std::shared_ptr<Customer>>{a}));
    // The one still walking off enters behind it.
    walkFrames(*a);
    EXPECT_EQ(manager().waitline, (std::vector<std::shared_ptr<Customer>>{b, a}));
    EXPECT_EQ(manager().getWaitingCustomer(99), nullptr);
}

TEST_F(Lines, DeletingTheFrontWaiterMovesTheOthersForward) {
    for (int i = 0; i < 3; ++i) {
        manager().spawnCustomer();
    }
    std::vector<std::shared_ptr<Customer>> all = manager().orderline;
    for (const auto& c : all) {
        c->moveToLeaveLine();
        c->moveToWaitLine();
        walkFrames(*c);
    }
    ASSERT_EQ(manager().waitline.size(), 4u);
    EXPECT_FALSE(manager().outOfCustomers());
    manager().deleteCustomer(*all[0]);
    EXPECT_EQ(all[0]->clip, nullptr);
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->clip->x(), 171 + 85 * static_cast<double>(i - 1)) << i;
    }
    manager().deleteCustomer(*all[1]);
    manager().deleteCustomer(*all[2]);
    EXPECT_TRUE(manager().outOfCustomers());  // only the one being served is left
}

TEST_F(Lines, OutOfCustomersWaitsForEveryLine) {
    EXPECT_FALSE(manager().outOfCustomers());  // three have not come yet
    for (int i = 0; i < 3; ++i) {
        manager().spawnCustomer();
    }
    EXPECT_FALSE(manager().outOfCustomers());  // all standing in the order line
    std::vector<std::shared_ptr<Customer>> all = manager().orderline;
    for (std::size_t i = 0; i < 3; ++i) {
        all[i]->moveToLeaveLine();
        all[i]->moveToWaitLine();
        manager().deleteCustomer(*all[i]);
    }
    all[3]->moveToLeaveLine();
    EXPECT_FALSE(manager().outOfCustomers());  // walking off
    all[3]->moveToWaitLine();
    EXPECT_TRUE(manager().outOfCustomers());
}

TEST_F(Lines, WaitingRoomAnimationsByPlace) {
    own("arcade");
    own("tv");
    for (int i = 0; i < 3; ++i) {
        manager().spawnCustomer();
    }
    std::vector<std::shared_ptr<Customer>> all = manager().orderline;
    for (const auto& c : all) {
        c->moveToLeaveLine();
        c->moveToWaitLine();
        walkFrames(*c);
    }
    all[0]->clip->gotoAndPlay("walk");  // outside the standing loop
    all[3]->clip->gotoAndPlay(200);     // inside it
    manager().updateCustomersForBonuses();
    EXPECT_EQ(all[0]->clip->currentLabel(), "stand");    // no newspaper
    EXPECT_EQ(all[1]->clip->currentLabel(), "watchtv");  // the TV
    EXPECT_EQ(all[2]->clip->currentLabel(), "playgame");
    EXPECT_EQ(all[3]->clip->currentFrame(), 200);  // left alone
}

TEST_F(Lines, APausedGameHoldsEveryWalkButNotTheFigures) {
    auto c = front();
    stage->tick();
    const double x = c->clip->x();
    const int frame = c->clip->currentFrame();
    game->isPaused = true;
    ticks(10);
    EXPECT_EQ(c->clip->x(), x);
    EXPECT_NE(c->clip->currentFrame(), frame);  // the rig keeps playing
    game->isPaused = false;
    stage->tick();
    EXPECT_EQ(c->clip->x(), x - 4);
}

// Customers walk and their figures play while the counter is not shown.
TEST_F(Lines, CustomersWalkOffStage) {
    game->hud->startTransition(tacoGame::StationId::grill);
    ticks(12);
    ASSERT_EQ(counter().clip->parent(), nullptr);
    auto c = front();
    walkFrames(*c);
    EXPECT_EQ(c->clip->x(), 125);
    const int frame = c->clip->currentFrame();
    ticks(10);
    EXPECT_EQ(c->clip->currentFrame(), frame + 10);  // the figure plays on, unseen
    EXPECT_TRUE(counter().clip->getChildByName("takeorder_bubble")->visible());
    // Shown again, the counter raises the bubble over the standing front customer.
    counter().hideTakeOrderBubble();
    game->hud->startTransition(tacoGame::StationId::order);
    ticks(12);
    EXPECT_TRUE(counter().clip->getChildByName("takeorder_bubble")->visible());
}

TEST_F(Lines, LongestCookingTime) {
    auto c = front();
    c->order = {{"soft"}, {"steak"}, {"cheese"}};
    EXPECT_EQ(c->getLongestCookingTime(), 2700);
    c->order = {{"soft"}, {"cheese"}};
    EXPECT_EQ(c->getLongestCookingTime(), 0);
}

TEST_F(Lines, RecordAndTearDown) {
    auto c = front();
    EXPECT_EQ(c->timeEntered, 0);
    EXPECT_EQ(c->customerName, game->customerData->getCustomerName(c->customerType));
    EXPECT_GE(c->order.size(), 3u);
    EXPECT_EQ(c->clip->parent(), counter().clip->getChildByName("orderline_holder"));
    auto rig = c->clip;
    manager().destroy();
    EXPECT_EQ(rig->parent(), nullptr);
    EXPECT_FALSE(rig->isPlaying());
    EXPECT_EQ(rig->child<host::DisplayObjectContainer>("body")->numChildren(), 0);
    EXPECT_TRUE(manager().orderline.empty());
}

}  // namespace
