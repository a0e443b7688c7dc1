// The order-taking station on a running day: the recital's frames by seal, the ticket it
// writes, the one restart of a stalled recital, and the customer sent off when it is left.
#include <gtest/gtest.h>

#include <vector>

#include "game/support/StageFixture.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/TakeOrderScreen.h"

namespace {

using tacoGame::Customer;
using tacoGame::StationId;
using tacoGame::TakeOrderScreen;

class TakingOrders : public tacoGame::testing::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        buildDay(2);
        startDay();
        for (int i = 0; i < 400 && game->customerManager->orderline.empty(); ++i) {
            ticks(1);
        }
        ASSERT_FALSE(game->customerManager->orderline.empty());
        customer = game->customerManager->orderline.front();
        ticks(200);  // at the front of the line
    }

    TakeOrderScreen& station() { return *game->takeOrderScreen; }
    host::MovieClip& bubble() {
        return host::requirePart<host::MovieClip>(*station().clip, "bubble");
    }

    // Opens the station and counts frames from its activation frame (frame 1): the frames on
    // which an item was told, the bubble closed and the change back was asked for.
    struct Recital {
        std::vector<int> items;
        int closes = 0;
        int leaves = 0;
    };
    Recital recite() {
        Recital r;
        game->hud->startTransition(StationId::takeOrder);
        while (!station().isActive()) {
            ticks(1);
        }
        int frame = 1;
        int told = station().whichStep;
        bool shown = false;
        while (frame < 600) {
            if (station().whichStep != told) {
                told = station().whichStep;
                if (told < static_cast<int>(customer->order.size())) {
                    r.items.push_back(frame);
                }
            }
            const bool nowShown = bubble().visible();
            if (shown && !nowShown && r.closes == 0) {
                r.closes = frame;
            }
            shown = nowShown;
            if (!station().isPlacingOrder && r.leaves == 0) {
                r.leaves = frame;
                break;
            }
            ticks(1);
            ++frame;
        }
        return r;
    }

    void checkPace(int spacing) {
        const auto n = static_cast<int>(customer->order.size());
        const Recital r = recite();
        std::vector<int> expected;
        for (int k = 0; k < n; ++k) {
            expected.push_back(15 + k * spacing);
        }
        EXPECT_EQ(r.items, expected);
        EXPECT_EQ(r.closes, 15 + n * spacing);
        EXPECT_EQ(r.leaves, 30 + n * spacing);
        ticks(20);
        EXPECT_EQ(game->hud->currentStation, StationId::order);
    }

    std::shared_ptr<Customer> customer;
};

TEST_F(TakingOrders, TheRecitalKeepsItsFramesBySeal) {
    // Without a seal: the first item after 15 frames, then one every 40.
    checkPace(40);
}

TEST_F(TakingOrders, AGoldSealRecitesEveryTenFrames) {
    game->userData->earnCustomerSeal(customer->customerType, 3);
    checkPace(10);
}

TEST_F(TakingOrders, AStoredSealBeyondGoldRecitesAsGold) {
    game->userData->earnCustomerSeal(customer->customerType, 7);
    checkPace(10);
}

TEST_F(TakingOrders, TheTicketIsWrittenItemByItemAndFreedWhenTheStationIsLeft) {
    const Recital r = recite();
    ASSERT_FALSE(r.items.empty());
    auto ticket = game->ticketManager->hangerTicket;
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->customerType, customer->customerType);
    EXPECT_TRUE(ticket->isDrawingOrder);
    for (std::size_t i = 0; i < customer->order.size(); ++i) {
        auto& slot =
            host::requirePart<host::MovieClip>(*ticket->clip, "topping" + std::to_string(i));
        EXPECT_TRUE(slot.visible());
        EXPECT_EQ(slot.currentLabel(), customer->order[i].front());
    }
    ticks(20);
    EXPECT_FALSE(ticket->isDrawingOrder);
    EXPECT_EQ(customer->currentLine, tacoGame::CustomerLine::leaveline);
    EXPECT_EQ(host::requirePart<host::TextField>(*station().clip, "customername_txt").text(),
              customer->customerName);
}

TEST_F(TakingOrders, ThePausedRecitalStandsStill) {
    game->hud->startTransition(StationId::takeOrder);
    while (!station().isActive()) {
        ticks(1);
    }
    ticks(5);
    const int timer = station().stepTimer;
    game->isPaused = true;
    ticks(100);
    EXPECT_EQ(station().stepTimer, timer);
    EXPECT_EQ(station().whichStep, -1);
    game->isPaused = false;
}

TEST_F(TakingOrders, AStalledRecitalRestartsOnceAfter150Frames) {
    game->hud->startTransition(StationId::takeOrder);
    while (!station().isActive()) {
        ticks(1);
    }
    // Stalled before its first item.
    station().isPlacingOrder = false;
    ticks(148);
    EXPECT_FALSE(station().isPlacingOrder);
    ticks(2);
    EXPECT_TRUE(station().isPlacingOrder);
    EXPECT_TRUE(station().triedToRestart);
    station().isPlacingOrder = false;
    ticks(200);
    EXPECT_FALSE(station().isPlacingOrder);  // the second stall is left alone
}

TEST_F(TakingOrders, TheRecitalRunsOnlyWhileTheStationIsShown) {
    // A recital flag left set while the station is hidden takes no step: the steps need the
    // customer at the counter.
    station().isPlacingOrder = true;
    station().stepTimer = 100;
    ticks(30);
    EXPECT_EQ(station().whichStep, -1);
    EXPECT_EQ(station().stepTimer, 100);
}

}  // namespace

namespace {

TEST_F(TakingOrders, StoredStarsAndSealsOutOfRangeAreShownClamped) {
    // A corrupt record: nine stars and seal 7 show four stars and the gold seal; the record
    // itself is left as it is.
    game->userData->earnCustomerStar(customer->customerType, 9);
    game->userData->earnCustomerSeal(customer->customerType, 7);
    game->hud->startTransition(StationId::takeOrder);
    while (!station().isActive()) {
        ticks(1);
    }
    auto& stars = host::requirePart<host::DisplayObjectContainer>(*station().clip, "stars");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(
            host::requirePart<host::MovieClip>(stars, "star" + std::to_string(i)).currentFrame(),
            i <= 4 ? 2 : 1)
            << i;
    }
    auto& seal = host::requirePart<host::MovieClip>(stars, "currentseal");
    EXPECT_TRUE(seal.visible());
    EXPECT_EQ(seal.currentFrame(), 3);
    EXPECT_EQ(game->userData->getCustomerStars(customer->customerType), 9);
    EXPECT_EQ(game->userData->getCustomerSeal(customer->customerType), 7);
}

}  // namespace
