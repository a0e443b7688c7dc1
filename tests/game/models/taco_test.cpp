// The taco's life: made at the grill, taken by the build station with its meat layer and lid,
// finished onto its tray, carrying its ticket out, destroyed with the ticket; and what the
// serving station reads of it.
#include <gtest/gtest.h>

#include <cstddef>

#include "game/support/KitchenFixture.h"
#include "game/support/SamePixels.h"
#include "host/ArtLibrary.h"
#include "host/BitmapData.h"
#include "host/MovieClip.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame::testing {
namespace {

using tacoGame::MeatData;
using tacoGame::StationId;
using tacoGame::Taco;
using tacoGame::Ticket;

using tacoGame::testing::samePixels;

// These tests call boot() and build each Taco by hand on a sprite of their own, without starting a
// kitchen day, so the frames they tick are the only thing that moves it.
class TacoAtTheGrill : public StageFixture {};

TEST_F(TacoAtTheGrill, IsMadeClosedAtTheGrillScaleAndKeepsTheMeatRecord) {
    boot();
    auto layer = std::make_shared<host::Sprite>();
    stage->addChild(layer);
    auto meat = std::make_shared<MeatData>("beef");
    // The weak pointer watches the record without keeping it alive. Once the test's own pointer is
    // reset below, the record can survive only because the taco shares ownership of it.
    std::weak_ptr<MeatData> weakMeat = meat;
    auto taco = std::make_unique<Taco>(*game, "soft", meat, *layer, 100, 50);
    meat.reset();  // the pan that poured it goes away

    ASSERT_FALSE(weakMeat.expired());
    EXPECT_EQ(taco->meatData->meatType, "beef");
    EXPECT_EQ(taco->holderClip->parent(), layer.get());
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), 100);
    EXPECT_DOUBLE_EQ(taco->holderClip->scaleX(), 0.61);
    // The shell is placed inside the holder, so these numbers stay apart from the holder's own
    // 100, 50 and 0.61. The station test draws its expected meat art at the same 244, 279.
    EXPECT_DOUBLE_EQ(taco->clip->x(), 244);
    EXPECT_DOUBLE_EQ(taco->clip->y(), 279);
    EXPECT_EQ(taco->clip->currentLabel(), "closedempty");
    EXPECT_FALSE(taco->holderClip->mouseEnabled());
    // Shell, then the layers, then the falling pieces above them.
    ASSERT_EQ(taco->holderClip->numChildren(), 3);
    // Later children are drawn over earlier ones, so index 1 puts these blobs above the shell at
    // index 0 and leaves index 2 to cover both.
    EXPECT_EQ(taco->holderClip->getChildAt(1), taco->bakedBlobs.get());
    EXPECT_EQ(taco->fallingBlobs->parent(), taco->fallingBlobsHolder.get());
    EXPECT_EQ(taco->fallingBlobs->filters().size(), 1u);
}

TEST_F(TacoAtTheGrill, SlidesOffToTheRightAndRestsThere) {
    boot();
    auto layer = std::make_shared<host::Sprite>();
    stage->addChild(layer);
    // Declared after the layer, so it is destroyed first, while the sprite it was built on still
    // exists.
    Taco taco(*game, "hard", std::make_shared<MeatData>("pork"), *layer, 0, 0);
    taco.sendOffGrill();
    taco.sendOffGrill();  // a second call adds no second handler
    EXPECT_EQ(taco.holderClip->listenerCount(), 1u);
    // A quarter of the way each frame (0, 160, 280, ...); within one pixel it snaps.
    ticks(1);
    EXPECT_DOUBLE_EQ(taco.holderClip->x(), 160);
    // After n frames 640 * 0.75^n pixels are left: about 1.14 after 22 and 0.86 after 23. Forty
    // more frames therefore reach the snap with plenty to spare, and the handler must have removed
    // itself by then.
    ticks(40);
    EXPECT_DOUBLE_EQ(taco.holderClip->x(), 640);
    EXPECT_FALSE(taco.isGrillSliding);
    EXPECT_EQ(taco.holderClip->listenerCount(), 0u);
}

class TacoAtTheStation : public KitchenFixture {};

TEST_F(TacoAtTheStation, MeatLayerShowsTheDonenessAndCutArtOfThePan) {
    startKitchenDay();
    struct Case {
        const char* meat;
        int ticks;
        int cuts;
        const char* art;
        int frame;
    };
    // The frame follows the cooking ticks: beef shows 1 at 0, 4 at 1800 and 7 at 4200, and 9000
    // still gives 7, its ceiling. The art number does not simply equal the cuts: one cut leaves
    // beef on intaco0 but takes chicken to intaco1, and three cuts take steak to intaco2.
    const Case cases[] = {
        {"beef", 1800, 0, "meat_beef_intaco0", 4},  {"beef", 0, 1, "meat_beef_intaco0", 1},
        {"beef", 4200, 0, "meat_beef_intaco0", 7},  {"beef", 9000, 0, "meat_beef_intaco0", 7},
        {"steak", 450, 3, "meat_steak_intaco2", 1}, {"chicken", 2000, 1, "meat_chicken_intaco1", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.meat) + " " + std::to_string(c.ticks));
        // The station has to be empty here, since a taco poured while another is current waits in
        // the queue instead of being taken.
        station().currentTaco.reset();
        auto taco = pourTaco("pita", c.meat, c.ticks, c.cuts);
        station().checkForReadyTaco();
        ASSERT_EQ(station().currentTaco, taco);

        // The expected picture starts fully transparent, and the art is drawn with its origin at
        // the shell's place. The meat is the only layer so far, so the layer's own bitmap and the
        // baked one must both equal it.
        host::BitmapData expected(640, 300, true, 0);
        auto art = runtime->art().createClip(c.art);
        art->gotoAndStop(c.frame);
        expected.draw(*art, host::Matrix::compose(244, 279, 1, 1, 0));
        EXPECT_TRUE(samePixels(*taco->layerBMPs.at(0), expected));
        EXPECT_TRUE(samePixels(*taco->bakedBMP, expected));
        EXPECT_EQ(taco->layerTypes, std::vector<std::string>{c.meat});
        // The meat layer counts no pieces, hence 0. Poured toppings get their tallies from index 1
        // on.
        EXPECT_EQ(taco->layerNodeTallies, std::vector<int>{0});
        // Into the station's taco holder, at scale 1, off to the left, lid closed on top.
        EXPECT_EQ(taco->holderClip->parent(), &station().tacoholder());
        EXPECT_DOUBLE_EQ(taco->holderClip->x(), -640);
        EXPECT_DOUBLE_EQ(taco->holderClip->scaleX(), 1);
        EXPECT_EQ(taco->topClip->symbolName(), std::string("taco_pita_close"));
        EXPECT_EQ(taco->topClip->currentLabel(), "closed");
        EXPECT_EQ(taco->holderClip->getChildAt(taco->holderClip->numChildren() - 1),
                  taco->topClip.get());
        EXPECT_FALSE(taco->isGrillSliding);
        // The loop reuses one station, so this round's taco is taken apart before the next is
        // poured.
        taco->destroy();
    }
}

// updateScreen is called directly, so one call is one step of the slide and the count can be
// pinned from both sides: ten steps must fall short of 0 and the eleventh must land exactly on it.
// Shell and lid open only on that landing.
TEST_F(TacoAtTheStation, SlidesInOnTheStationsFramesAndOpensOnTheEleventhStep) {
    startKitchenDay();
    auto taco = pourTaco();
    station().checkForReadyTaco();
    for (int step = 1; step <= 10; ++step) {
        station().updateScreen();
        EXPECT_LT(taco->holderClip->x(), 0) << step;
    }
    EXPECT_EQ(taco->clip->currentLabel(), "closedempty");
    station().updateScreen();
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), 0);
    EXPECT_FALSE(taco->isSliding);
    EXPECT_EQ(taco->clip->currentLabel(), "open");
    EXPECT_EQ(taco->topClip->currentLabel(), "open");
}

TEST_F(TacoAtTheStation, TheSlideInStandsStillWhilePaused) {
    startKitchenDay();
    auto taco = pourTaco();
    goToBuild();
    const double x = taco->holderClip->x();
    // Without this the test could pass emptily: a taco that had already arrived would also stand
    // still during the pause.
    ASSERT_LT(x, 0);
    game->isPaused = true;
    ticks(5);
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), x);
    game->isPaused = false;
    // One frame more than the eleven steps a whole slide takes, so whatever part remains is sure
    // to finish.
    ticks(12);
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), 0);
}

// No ticket is given here, so this follows the path of a tray that arrives and waits. The tray
// travels from 720 to 90 while the taco rises above its resting height and settles back.
TEST_F(TacoAtTheStation, FinishingBringsTheTrayUnderTheRisingTaco) {
    startKitchenDay();
    auto taco = tacoAtStation();
    taco->finishTaco();
    EXPECT_TRUE(taco->isClosed);
    EXPECT_EQ(taco->clip->currentLabel(), "close");
    EXPECT_EQ(taco->topClip->currentLabel(), "close");
    ASSERT_TRUE(taco->trayClip);
    EXPECT_EQ(taco->holderClip->getChildAt(0), taco->trayClip.get());
    EXPECT_EQ(taco->holderClip->getChildAt(taco->holderClip->numChildren() - 1),
              taco->trayTicketClip.get());
    EXPECT_DOUBLE_EQ(taco->trayClip->x(), 720);
    EXPECT_TRUE(taco->animatingTrayIn);

    double lowest = 0;
    // The cap of 40 ends the loop even if the tray never reports its arrival; the check after it
    // then fails instead of the test hanging.
    for (int i = 0; i < 40 && taco->animatingTrayIn; ++i) {
        ticks(1);
        lowest = std::min(lowest, taco->holderClip->y());
        // The tray keeps its height on the station; the ticket's clip rides with the tray.
        EXPECT_DOUBLE_EQ(taco->trayClip->y() + taco->holderClip->y(), 242);
        EXPECT_DOUBLE_EQ(taco->trayTicketClip->x(), taco->trayClip->x());
    }
    EXPECT_FALSE(taco->animatingTrayIn);
    // The smallest y seen is -50 although the taco ends at -30: it overshoots by 20 and sinks onto
    // the tray.
    EXPECT_DOUBLE_EQ(lowest, -50);
    EXPECT_DOUBLE_EQ(taco->holderClip->y(), -30);
    EXPECT_DOUBLE_EQ(taco->trayClip->x(), 90);
    EXPECT_TRUE(logged("FIX for early attachment of ticket."));
    EXPECT_EQ(taco->trayClip->listenerCount(), 0u);
    taco->finishTaco();  // a second tray never comes
    // Three children from the grill, the lid, the tray and the tray's ticket clip make six; a
    // second tray would raise the count.
    EXPECT_EQ(taco->holderClip->numChildren(), 6);
}

TEST_F(TacoAtTheStation, ATicketDroppedWhileTheTrayComesInDeliversRightAfterIt) {
    startKitchenDay();
    auto taco = tacoAtStation();
    taco->finishTaco();
    ticks(3);
    auto ticket = newTicket();
    // Accepting comes first and is enough for holdsTicket(). Attaching then stores the ticket, and
    // the delivery is asked for last, here while the tray is still moving.
    taco->acceptTicket(ticket);
    EXPECT_TRUE(taco->holdsTicket());
    taco->attachTicket(ticket);
    taco->startDeliveringTray();
    EXPECT_EQ(taco->attachedTicket, ticket);
    EXPECT_FALSE(hudChild("order_btn")->visible());
    while (taco->animatingTrayIn) {
        ticks(1);
        // The holder must not start to the right early, or the incoming tray, being its child,
        // would be carried along.
        EXPECT_DOUBLE_EQ(taco->holderClip->x(), 0);
    }
    EXPECT_FALSE(logged("FIX for early attachment of ticket."));
    EXPECT_DOUBLE_EQ(taco->trayClip->x(), 90);
    ticks(1);
    EXPECT_GT(taco->holderClip->x(), 0);  // the delivery follows on the next frame
    for (int i = 0; i < 30 && taco->animatingTrayOut; ++i) {
        ticks(1);
    }
    // The tray rests at 90 inside the holder, so 630 brings it to 630 + 90 = 720, the same x at
    // which it came in.
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), 630);
    EXPECT_EQ(taco->trayClip->x() + taco->holderClip->x(), 720);
    EXPECT_TRUE(game->hud->duringTransition);
    // Leaves the HUD's change of station time to end; currentStation is read only after that.
    ticks(12);
    EXPECT_EQ(game->hud->currentStation, StationId::giveOrder);
}

TEST_F(TacoAtTheStation, ATicketReachingAStillTrayDeliversOnTheNextFrame) {
    startKitchenDay();
    auto taco = tacoAtStation();
    taco->finishTaco();
    ticks(30);
    // Shows that the tray landed before any ticket came, which is what sets this case apart from
    // the one above.
    ASSERT_TRUE(logged("FIX for early attachment of ticket."));
    auto ticket = newTicket();
    taco->acceptTicket(ticket);
    taco->attachTicket(ticket);
    taco->startDeliveringTray();
    taco->startDeliveringTray();  // registering again adds nothing
    // The tray's clip had no listener left after its arrival, so this single one belongs to the
    // delivery.
    EXPECT_EQ(taco->trayClip->listenerCount(), 1u);
    ticks(1);
    EXPECT_GT(taco->holderClip->x(), 0);
}

TEST_F(TacoAtTheStation, TheDeliveryAsksForServingUntilARunningChangeHasEnded) {
    startKitchenDay();
    auto taco = tacoAtStation();
    taco->finishTaco();
    ticks(30);
    auto ticket = newTicket();
    taco->acceptTicket(ticket);
    taco->attachTicket(ticket);
    taco->startDeliveringTray();
    // A tab clicked during the slide out: the HUD is still changing when the tray leaves.
    ticks(6);
    // The HUD is busy with the grill when the tray leaves, so a single request for the serving
    // station would be lost. The taco has to go on asking, and stops, with its listener gone, once
    // the change to giveOrder is under way.
    game->hud->startTransition(tacoGame::StationId::grill);
    ticks(40);
    EXPECT_EQ(game->hud->currentStation, tacoGame::StationId::giveOrder);
    EXPECT_FALSE(taco->askingForServing);
    EXPECT_EQ(taco->trayClip->listenerCount(), 0u);
}

TEST_F(TacoAtTheStation, DestroyingHasTheTicketManagerRemoveOnlyItsOwnTicket) {
    startKitchenDay();
    auto served = newTicket();
    auto other = newTicket();
    auto withTicket = tacoAtStation();
    withTicket->attachTicket(served);
    auto without = pourTaco();
    // A copy of the list, not a reference, so it can be compared after destroy() has run.
    const auto before = game->ticketManager->tickets;
    without->destroy();
    EXPECT_EQ(game->ticketManager->tickets, before);
    withTicket->destroy();
    auto& left = game->ticketManager->tickets;
    EXPECT_EQ(std::count(left.begin(), left.end(), served), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), other), 1);
    EXPECT_FALSE(withTicket->attachedTicket);
    EXPECT_EQ(withTicket->holderClip->parent(), nullptr);
    EXPECT_TRUE(withTicket->layerBMPs.empty());
    // What the serving station graded stays readable.
    EXPECT_EQ(withTicket->layerTypes.size(), 1u);
    withTicket->destroy();  // twice is harmless
}

TEST_F(TacoAtTheStation, ValidItemsAreThoseTheOrderHolds) {
    startKitchenDay();
    auto taco = pourTaco("hard", "beef");
    // The layers are written by hand, so no pouring is needed. The result keeps the taco's order
    // and its repeats: both cheeses stay, hot drops out because the order lacks it, and mild is
    // absent because the taco lacks it.
    taco->layerTypes = {"beef", "cheese", "hot", "cheese"};
    const tacoGame::Order order = {{"hard"}, {"beef"}, {"cheese"}, {"mild"}};
    EXPECT_EQ(taco->getValidToppings(order),
              (std::vector<std::string>{"beef", "cheese", "cheese"}));
    EXPECT_EQ(taco->getValidShell(order), "hard");
    EXPECT_EQ(taco->getValidMeat(order), "beef");
    auto soft = pourTaco("soft", "pork");
    EXPECT_EQ(soft->getValidShell(order), "");
    EXPECT_EQ(soft->getValidMeat(order), "");
}

// The inner edges are 120, 182, 244, 306 and 368, 62 pixels apart, and an edge belongs to the bin
// on its right: 181.9 gives 1 and 182 gives 2. The outer bins are open-ended, so -5 still gives 0
// and 640 still gives 5.
TEST(TacoBins, ALandingXFallsInItsBin) {
    const std::pair<double, int> cases[] = {
        {-5, 0},  {0, 0},     {119.99, 0}, {120, 1},   {181.9, 1}, {182, 2},   {243.9, 2},
        {244, 3}, {305.5, 3}, {306, 4},    {367.9, 4}, {368, 5},   {368.1, 5}, {640, 5},
    };
    for (const auto& [x, bin] : cases) {
        EXPECT_EQ(Taco::binOf(x), bin) << x;
    }
}

}  // namespace
}  // namespace tacoGame::testing
