// Order tickets on a headless stage with the real art: numbering, the glide to the hanger, the
// drag's scale, where a drop sends the ticket, training locks and the pause.
#include <gtest/gtest.h>

#include "game/support/StageFixture.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Ticket.h"

namespace {

using tacoGame::Ticket;
using tacoGame::ticketNumberText;

class Tickets : public tacoGame::testing::StageFixture {
  protected:
    void SetUp() override {
        StageFixture::SetUp();
        buildDay(2);
        startDay();
        ticks(10);
    }

    tacoGame::TicketManager& manager() { return *game->ticketManager; }

    // A ticket written and hanging, ready to be picked up.
    std::shared_ptr<Ticket> hungTicket(int customer = 3) {
        auto t = manager().addTicket(customer);
        ticks(20);
        t->finishDrawingTicket();
        return t;
    }

    void press(double x, double y) {
        stage->mouseMove(x, y);
        stage->mouseDown();
    }
    // Moves a pressed ticket in a few steps and lets go.
    void dragTo(double x, double y) {
        stage->mouseMove(x, y);
        ticks(1);
        stage->mouseUp();
        ticks(30);
    }
};

TEST(TicketNumbers, OneDigitGetsALeadingZero) {
    EXPECT_EQ(ticketNumberText(1), "01");
    EXPECT_EQ(ticketNumberText(9), "09");
    EXPECT_EQ(ticketNumberText(10), "10");
    EXPECT_EQ(ticketNumberText(100), "100");
}

TEST_F(Tickets, ANewTicketGlidesOntoTheHangerAndSendsTheOldOneToTheRailEnd) {
    auto first = manager().addTicket(3);
    EXPECT_EQ(first->ticketNumber, 1);
    EXPECT_EQ(first->clip->getChildByName("number_txt") != nullptr, true);
    EXPECT_EQ(static_cast<host::TextField*>(first->clip->getChildByName("number_txt"))->text(),
              "01");
    EXPECT_DOUBLE_EQ(first->y(), Ticket::startingY);
    ticks(20);
    EXPECT_DOUBLE_EQ(first->x(), Ticket::hangerX);
    EXPECT_DOUBLE_EQ(first->y(), Ticket::hangerY);
    EXPECT_FALSE(first->isMoving);

    auto second = manager().addTicket(4);
    EXPECT_EQ(second->ticketNumber, 2);
    EXPECT_EQ(manager().hangerTicket, second);
    ticks(20);
    EXPECT_GE(first->x(), 404);
    EXPECT_LE(first->x(), 433);
    EXPECT_DOUBLE_EQ(first->y(), Ticket::lineY);
    EXPECT_DOUBLE_EQ(first->scale(), Ticket::lineScale);
}

TEST_F(Tickets, ATicketBeingWrittenCannotBePickedUp) {
    auto t = manager().addTicket(3);
    ticks(20);
    press(558, 120);
    EXPECT_FALSE(t->isDragging);
    stage->mouseUp();
    t->finishDrawingTicket();
    press(558, 120);
    EXPECT_TRUE(t->isDragging);
    EXPECT_EQ(manager().hangerTicket, nullptr);
    stage->mouseUp();
}

TEST_F(Tickets, TheDraggedTicketScalesWithItsPlace) {
    auto t = hungTicket();
    press(558, 120);
    struct Case {
        double x, y, scale;
    };
    // Near the top it shrinks to the rail's size; toward the hanger's x or down the screen it
    // grows to full size.
    const Case cases[] = {{100, 15, 0.25}, {100, 180, 1},    {100, 97.5, 0.625},
                          {558, 15, 1},    {508, 15, 0.625}, {300, 400, 1}};
    for (const auto& c : cases) {
        stage->mouseMove(c.x, c.y);
        ticks(1);
        EXPECT_NEAR(t->scale(), c.scale, 1e-9) << c.x << "," << c.y;
    }
    stage->mouseUp();
}

TEST_F(Tickets, WhereADropSendsTheTicket) {
    auto t = hungTicket();
    press(558, 120);
    dragTo(300, 30);  // near the top: the rail at the drop x
    EXPECT_DOUBLE_EQ(t->x(), 300);
    EXPECT_DOUBLE_EQ(t->y(), Ticket::lineY);

    press(300, 40);
    dragTo(500, 300);  // below the hanger zone, outside the tray zone: the rail's end
    EXPECT_DOUBLE_EQ(t->x(), 433);

    // The tray zone while the HUD shows the counter: the rail at the drop x.
    press(433, 40);
    dragTo(80, 260);
    EXPECT_DOUBLE_EQ(t->x(), 80);
    EXPECT_FALSE(t->isOnTray);
}

TEST_F(Tickets, TheHangerTakesADropOnlyWhenItsTicketIsComplete) {
    auto old = hungTicket(3);
    auto writing = manager().addTicket(4);  // being written, on the hanger
    ticks(20);
    press(old->x(), old->y() + 10);
    ASSERT_TRUE(old->isDragging);
    dragTo(560, 100);
    EXPECT_GE(old->x(), 404);
    EXPECT_LE(old->x(), 433);
    EXPECT_EQ(manager().hangerTicket, writing);

    writing->finishDrawingTicket();
    press(old->x(), old->y() + 10);
    ASSERT_TRUE(old->isDragging);
    dragTo(560, 100);
    EXPECT_EQ(manager().hangerTicket, old);
    EXPECT_DOUBLE_EQ(old->x(), Ticket::hangerX);
    EXPECT_GE(writing->x(), 404);
    EXPECT_DOUBLE_EQ(writing->y(), Ticket::lineY);
}

TEST_F(Tickets, LeavingTheGameAreaDropsTheTicketWhereItIs) {
    auto t = hungTicket();
    press(558, 120);
    stage->mouseMove(300, 60);
    ticks(1);
    stage->mouseMove(300, -40);  // the drag bounds keep it at y 15
    ticks(1);
    EXPECT_FALSE(t->isDragging);
    ticks(30);
    EXPECT_DOUBLE_EQ(t->x(), 300);
    EXPECT_DOUBLE_EQ(t->y(), Ticket::lineY);
    stage->mouseUp();
}

TEST_F(Tickets, TrainingLetsATicketBePickedUpOnlyOnItsSteps) {
    auto t = hungTicket();
    game->training = true;
    for (int step : {5, 6, 8, 22, 24}) {
        game->trainingStep = step;
        EXPECT_FALSE(t->canClickInTraining()) << step;
        press(558, 120);
        EXPECT_FALSE(t->isDragging) << step;
        stage->mouseUp();
    }
    game->trainingStep = 7;
    press(558, 120);
    ASSERT_TRUE(t->isDragging);
    dragTo(300, 30);
    EXPECT_EQ(game->trainingStep, 8);  // sent to the rail on step 7

    game->trainingStep = 9;
    press(300, 40);
    ASSERT_TRUE(t->isDragging);
    dragTo(560, 100);
    EXPECT_EQ(game->trainingStep, 10);  // back on the hanger on step 9
    game->training = false;
}

TEST_F(Tickets, APausedGameRefusesPressesButAMovingTicketArrives) {
    auto t = hungTicket();
    manager().addTicket(4);  // sends t toward the rail
    ASSERT_TRUE(t->isMoving);
    game->isPaused = true;
    ticks(30);
    EXPECT_FALSE(t->isMoving);
    EXPECT_DOUBLE_EQ(t->y(), Ticket::lineY);
    press(t->x(), t->y() + 5);
    EXPECT_FALSE(t->isDragging);
    stage->mouseUp();
    game->isPaused = false;
}

TEST_F(Tickets, RemovingDestroysTheTicketAndFreesTheHanger) {
    auto t = hungTicket();
    host::DisplayObjectContainer* holder = t->container;
    ASSERT_NE(holder, nullptr);
    manager().removeTicket(*t);
    EXPECT_EQ(manager().hangerTicket, nullptr);
    EXPECT_TRUE(manager().tickets.empty());
    EXPECT_EQ(t->clip, nullptr);
    EXPECT_EQ(holder->numChildren(), 0);
    manager().removeTicket(*t);  // unknown now: left alone
}

}  // namespace
