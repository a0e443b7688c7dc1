// Whole serves on a running day: the ticket dropped on a finished taco's tray rides to the
// serving station, which serves the customer named on it, grades the taco and records the serve.
#include <gtest/gtest.h>

#include "game/support/KitchenFixture.h"
#include "host/ArtParts.h"
#include "host/TextField.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/GiveOrderScreen.h"

namespace {

using tacoGame::StationId;
using tacoGame::Ticket;

class Serving : public tacoGame::testing::KitchenFixture {
  protected:
    void SetUp() override {
        KitchenFixture::SetUp();
        startKitchenDay(2);
    }

    // The first customer of the day, its order taken: walking off with its ticket on the hanger.
    std::shared_ptr<tacoGame::Customer> orderTaken() {
        for (int i = 0; i < 400 && game->customerManager->orderline.empty(); ++i) {
            ticks(1);
        }
        auto customer = game->customerManager->orderline.front();
        ticks(200);
        game->hud->startTransition(StationId::takeOrder);
        ticks(400);
        return customer;
    }

    // A finished taco on the station with its tray come in.
    std::shared_ptr<tacoGame::Taco> finishedTaco() {
        auto taco = tacoAtStation();
        taco->finishTaco();
        ticks(40);
        return taco;
    }

    // Drags the hanger ticket onto the tray zone.
    void dropOnTray(Ticket& ticket, double x = 80, double y = 260) {
        pressAt(ticket.x(), ticket.y() + 20);
        ASSERT_TRUE(ticket.isDragging);
        pointer(x, y);
        ticks(1);
        release();
    }

    // Serves the first customer of the day: order taken, a hard-shell taco finished, the
    // ticket dropped on its tray; returns once the serving station is shown.
    std::shared_ptr<tacoGame::Customer> serveFirstCustomer(bool plainBeefOrder = false) {
        auto customer = orderTaken();
        if (plainBeefOrder) {
            // Beef in a hard shell, what the finished taco will hold, so the serve earns a tip.
            customer->order = {{"hard"}, {"beef"}};
        }
        auto ticket = game->ticketManager->hangerTicket;
        auto taco = finishedTaco();
        if (plainBeefOrder) {
            // Beef flipped and taken off on time.
            taco->meatData->addFlip();
            taco->meatData->trackAction(tacoGame::CookAction::Flip, 900);
            taco->meatData->trackAction(tacoGame::CookAction::Remove, 1800);
        }
        dropOnTray(*ticket);
        for (int i = 0; i < 120 && game->hud->currentStation != StationId::giveOrder; ++i) {
            ticks(1);
        }
        return customer;
    }

    host::MovieClip& servingPart(const std::string& path) {
        return host::requirePart<host::MovieClip>(*game->giveOrderScreen->clip, path);
    }
};

// The badge banner as a list of the badges it was given, in order.
struct RecordingBanner : tacoGame::BadgeBannerQueue {
    void queueBadge(int badgeId) override { shown.push_back(badgeId); }
    std::vector<int> shown;
};

int badgeNamed(const tacoGame::ChallengeManager& badges, const std::string& title) {
    for (int id = 0; id < badges.getNumberOfBadges(); ++id) {
        if (badges.getChallengeTitle(id) == title) {
            return id;
        }
    }
    ADD_FAILURE() << "no badge " << title;
    return -1;
}

TEST_F(Serving, ATicketOnTheTrayServesItsCustomerAndRecordsTheSums) {
    auto customer = orderTaken();
    auto ticket = game->ticketManager->hangerTicket;
    ASSERT_NE(ticket, nullptr);
    auto taco = finishedTaco();
    dropOnTray(*ticket);
    EXPECT_TRUE(ticket->isOnTray);
    EXPECT_TRUE(taco->holdsTicket());
    ticks(60);
    EXPECT_EQ(taco->attachedTicket, ticket);
    for (int i = 0; i < 60 && game->hud->currentStation != StationId::giveOrder; ++i) {
        ticks(1);
    }
    ASSERT_EQ(game->hud->currentStation, StationId::giveOrder);
    auto& serving = *game->giveOrderScreen;
    EXPECT_EQ(serving.currentCustomer, customer);
    EXPECT_GT(game->userData->todayScore, 0);
    ticks(300);
    EXPECT_EQ(game->hud->currentStation, StationId::build);
    EXPECT_EQ(station().currentTaco, nullptr);
    EXPECT_TRUE(game->ticketManager->tickets.empty());
}

TEST_F(Serving, ASecondTicketDroppedWhileTheFirstGlidesGoesToTheRail) {
    orderTaken();
    auto first = game->ticketManager->hangerTicket;
    game->hud->startTransition(StationId::order);
    ticks(12);
    auto second = game->ticketManager->addTicket(7);
    second->finishDrawingTicket();
    ticks(20);
    second->moveToLine(200);
    ticks(20);
    auto taco = finishedTaco();
    dropOnTray(*first);
    ASSERT_TRUE(first->isOnTray);
    ticks(1);
    pressAt(second->x(), second->y() + 5);
    ASSERT_TRUE(second->isDragging);
    pointer(80, 260);
    ticks(1);
    release();
    EXPECT_FALSE(second->isOnTray);
    ticks(40);
    EXPECT_EQ(taco->attachedTicket, first);
    EXPECT_DOUBLE_EQ(second->y(), Ticket::lineY);
}

// The jar shows the day's tips when the station opens and again, with this serve's tip, at
// the tip step.
TEST_F(Serving, TheTipJarFillsWithTheServesTip) {
    game->userData->todayTips = 600;
    serveFirstCustomer(true);
    ASSERT_EQ(game->hud->currentStation, StationId::giveOrder);
    auto& coins = servingPart("tipjar/clip/coins");
    EXPECT_EQ(coins.currentFrame(), 2);
    auto& serving = *game->giveOrderScreen;
    for (int i = 0; i < 400 && serving.currentStep != tacoGame::ServeStep::tipTotal; ++i) {
        ticks(1);
    }
    ASSERT_EQ(serving.currentStep, tacoGame::ServeStep::tipTotal);
    const auto tips = game->userData->getTipsToday();
    EXPECT_GT(tips, 600);
    EXPECT_EQ(coins.currentFrame(), tacoGame::GiveOrderScreen::jarFrameFor(tips));
    EXPECT_EQ(coins.currentFrame(), 3);
    EXPECT_TRUE(servingPart("tipjar").isPlaying());
}

// One serve of the food critic that wins the fifth star: the customer award is recorded
// first, then the critic's ribbon, then the serve itself, so their banners come in that order.
TEST_F(Serving, OneServesBadgesAreRecordedAwardRibbonThenServe) {
    auto& badges = *game->challengeManager;
    RecordingBanner banner;
    badges.setBannerQueue(&banner);
    const int bronze = badgeNamed(badges, "Bronze Beginning");
    const int ribbon = badgeNamed(badges, "Critically Acclaimed");
    const int hardShells = badgeNamed(badges, "Getting Started");
    std::vector<std::int64_t> tallies(static_cast<std::size_t>(badges.getNumberOfBadges()), 0);
    tallies[static_cast<std::size_t>(bronze)] = 4;
    tallies[static_cast<std::size_t>(hardShells)] = 3;
    badges.populateMedalProgress(tallies);

    auto customer = serveFirstCustomer();
    ASSERT_EQ(game->hud->currentStation, StationId::giveOrder);
    auto& serving = *game->giveOrderScreen;
    ASSERT_EQ(serving.currentCustomer, customer);
    // Graded: now make this the critic's fifth star before the bubbles end.
    customer->customerType = 1;
    serving.earnStarNumber = 5;
    for (int i = 0; i < 400 && serving.currentStep == tacoGame::ServeStep::look; ++i) {
        ticks(1);
    }
    for (int i = 0; i < 400 && serving.currentStep == tacoGame::ServeStep::bubbles; ++i) {
        ticks(1);
    }
    EXPECT_EQ(banner.shown, (std::vector<int>{bronze, ribbon, hardShells}));
    EXPECT_EQ(game->userData->getCustomerSeal(1), 1);
    EXPECT_TRUE(game->userData->hasRibbon());
    badges.setBannerQueue(nullptr);
}

}  // namespace
