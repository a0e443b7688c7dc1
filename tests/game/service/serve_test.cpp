// Whole serves on a running day: the ticket dropped on a finished taco's tray rides to the
// serving station, which serves the customer named on it, grades the taco and records the serve.
#include <gtest/gtest.h>

#include "../support/KitchenFixture.h"
#include "host/ArtParts.h"
#include "host/TextField.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/GiveOrderScreen.h"

namespace {

using tacoGame::StationId;
using tacoGame::Ticket;

class Serving : public gametest::KitchenFixture {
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
};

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

}  // namespace
