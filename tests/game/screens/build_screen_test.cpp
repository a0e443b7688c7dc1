// The build station with real presses and releases: what is in hand, when a pour starts, halts
// and ends, where things go home, Finish, throw-away, the queue panel, training and the pause.
#include <gtest/gtest.h>

#include "host/ArtParts.h"

#include <cmath>

#include "game/support/KitchenFixture.h"
#include "host/MovieClip.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "tacoGame/models/SauceBottle.h"
#include "tacoGame/models/Spoon.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame::testing {
namespace {

using tacoGame::SauceBottle;
using tacoGame::Spoon;
using tacoGame::Taco;
using tacoGame::Ticket;

// Drives the station through the pointer as a player would, and uses direct calls such as
// clickThrowAway() where the press itself is not the point. The helpers here only act or read; the
// checks on what was picked up stay in the tests.
class BuildStation : public KitchenFixture {
  protected:
    // Presses a bottle on its shelf.
    void pressBottle(const std::string& sauce) {
        SauceBottle* b = station().getSauceBottle(sauce);
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests check
        // for themselves that the bottle is in hand.
        ASSERT_NE(b, nullptr);
        pressAt(b->spotX, SauceBottle::spotY + 40);
    }
    // Picks a topping, releases it over the taco and lets it pour for `frames` while the
    // pointer sweeps 60 pixels either side of x, as a player spreads a scoop.
    void pour(const std::string& id, double x, double y, int frames) {
        pressBin(id);
        pointer(x, y);
        // The spoon trails the pointer, so it gets a few frames to arrive before the release lets
        // it pour.
        ticks(4);
        release();
        for (int f = 0; f < frames; ++f) {
            // One full sweep takes about 42 frames (2 pi / 0.15). The pointer moves before the
            // tick, so each frame pours at its new place.
            pointer(x + 60 * std::sin(f * 0.15), y);
            ticks(1);
        }
    }
    std::string label(const char* slot) {
        return station()
            .queuePanel()
            ->findAs<host::TextField>(std::string(slot) + "/label_txt")
            ->text();
    }
    bool shown(const std::string& path) { return station().queuePanel()->find(path)->visible(); }
};

// The line is tested from both sides: a release at 340 asks for a pour, one at 341 sends the spoon
// back. Exactly one of the two flags may be set, since the next frame acts on them.
TEST_F(BuildStation, ASpoonReleasedAtTheBinLineDecidesByOnePixel) {
    startKitchenDay();
    tacoAtStation();
    for (const auto& [y, pours] : {std::pair{340.0, true}, std::pair{341.0, false}}) {
        SCOPED_TRACE(y);
        pressBin("cheese");
        EXPECT_TRUE(station().isSelectingBin);
        EXPECT_EQ(station().selectedTopping, "cheese");
        EXPECT_EQ(station().toppingCapacity, 60);
        pointer(200, y);
        release();
        EXPECT_FALSE(station().isSelectingBin);
        EXPECT_EQ(station().shouldStartPouring, pours);
        EXPECT_EQ(station().shouldDeselect, !pours);
        // Drops the request and the spoon by hand so that the second round starts with nothing in
        // hand.
        station().deselectToppings();
        station().shouldDeselect = false;
        ticks(20);  // the spoon goes home
    }
}

TEST_F(BuildStation, ABottleReleasedInsideItsShelfZoneGoesBackAndPoursElsewhere) {
    startKitchenDay();
    tacoAtStation();
    struct Case {
        const char* sauce;
        double x, y;
        bool pours;
    };
    // The zone's edges are inclusive. Hot goes back at 107, 174 but pours one pixel further right
    // or down; nacho, on the other side, goes back from 378 rightwards and pours at 377. Special
    // pours at x 50, where verde at 20 goes back, because its own zone lies on the right.
    const Case cases[] = {
        {"hot", 107, 174, false},     {"hot", 108, 174, true},   {"hot", 107, 175, true},
        {"hot", 108, 85, true},       {"verde", 20, 100, false}, {"nacho", 378, 174, false},
        {"nacho", 377, 174, true},    {"nacho", 377, 85, true},  {"special", 50, 100, true},
        {"special", 600, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sauce) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        pressBottle(c.sauce);
        ASSERT_TRUE(station().isSelectingBottle);
        ASSERT_EQ(station().selectedTopping, c.sauce);
        EXPECT_EQ(station().toppingCapacity, 100);
        pointer(c.x, c.y);
        ticks(1);
        release();
        EXPECT_EQ(station().shouldStartPouring, c.pours);
        EXPECT_EQ(station().shouldDeselect, !c.pours);
        // Overrides whatever the release decided, so that pouring cases also end with the bottle
        // on its shelf, ready for the next press.
        station().shouldStartPouring = false;
        station().shouldDeselect = true;  // home in the next frame
        ticks(30);
        ASSERT_EQ(station().selectedTopping, "none");
        ASSERT_EQ(station().getSauceBottle(c.sauce)->clip->parent(), &station().bottleholder());
    }
}

// Walks one station through three states: no taco, an open taco, a finished one. Bins and bottles
// answer only in the middle state, and binsAreHidden follows it.
TEST_F(BuildStation, BinsAndBottlesRefuseWithoutATacoAndAfterFinish) {
    startKitchenDay();
    goToBuild();
    EXPECT_TRUE(station().binsAreHidden);
    pressBin("cheese");
    release();
    EXPECT_EQ(station().selectedTopping, "none");
    EXPECT_TRUE(station().spoons.empty());
    pressBottle("mild");
    release();
    EXPECT_EQ(station().selectedTopping, "none");

    auto taco = pourTaco();
    goToBuild();  // a visit takes it
    EXPECT_FALSE(station().binsAreHidden);
    EXPECT_EQ(station().currentTaco, taco);
    // The slide in takes eleven steps, so the taco is open and at rest before anything is poured
    // on it.
    ticks(12);
    // Long enough for the scoop to run out and the last piece to land, which is what brings up the
    // Finish button.
    pour("cheese", 240, 150, 200);
    ASSERT_TRUE(station().finishButton()->visible());
    const host::MovieClip& finish = *station().finishButton();
    pointer(finish.x() + 51, finish.y() + 20);  // the button's middle
    press();
    release();
    EXPECT_TRUE(taco->isClosed);
    EXPECT_TRUE(station().binsAreHidden);
    EXPECT_FALSE(station().finishButton()->visible());
    pressBin("onions");
    release();
    EXPECT_TRUE(station().spoons.empty());
    pressBottle("mild");
    release();
    EXPECT_EQ(station().selectedTopping, "none");
}

// A halt is not an end: the spoon stays in hand with the rest of its scoop, and the next release
// above the bins carries on from there.
TEST_F(BuildStation, APressAnywhereHaltsThePourAndTheScoopKeepsWhatIsLeft) {
    startKitchenDay();
    auto taco = tacoAtStation();
    pour("lettuce", 240, 120, 10);
    ASSERT_TRUE(taco->isPouring);
    const double left = station().toppingRemaining;
    EXPECT_LT(left, 50);
    pressAt(240, 120);
    EXPECT_FALSE(taco->isPouring);
    EXPECT_TRUE(station().isSelectingBin);
    // coords holds the pieces still in the air. A halted pour marks its last one as the end; the
    // list may also be empty if everything has already landed.
    EXPECT_TRUE(taco->coords.empty() || taco->coords.back().end);
    ticks(5);
    // Nothing may drain while the pour is halted, so the amount must be exactly equal, not just
    // close.
    EXPECT_EQ(station().toppingRemaining, left);
    release();  // above the bins: the same topping resumes at once
    ticks(1);
    EXPECT_TRUE(taco->isPouring);
    EXPECT_LT(station().toppingRemaining, left);
}

TEST_F(BuildStation, APressOnABottleWhileASpoonPoursHaltsThePourOnly) {
    startKitchenDay();
    auto taco = tacoAtStation();
    pour("tomatoes", 240, 120, 6);
    ASSERT_TRUE(taco->isPouring);
    // This one press lands on a bottle and also counts as a press anywhere. The halt wins: the
    // tomato spoon is taken back in hand and the bottle stays on its shelf.
    pressBottle("mild");
    EXPECT_FALSE(taco->isPouring);
    EXPECT_EQ(station().selectedTopping, "tomatoes");
    EXPECT_TRUE(station().isSelectingBin);
    EXPECT_FALSE(station().isSelectingBottle);
    EXPECT_EQ(station().getSauceBottle("mild")->clip->parent(), &station().bottleholder());
}

// Two toppings must not fall at the same time. The release over the taco only sets
// shouldStartPouring, and the request stays pending until the first topping's coords list is
// empty.
TEST_F(BuildStation, ASecondBinSendsTheFirstSpoonHomeAndItsPourWaitsForTheLanding) {
    startKitchenDay();
    auto taco = tacoAtStation();
    pour("tomatoes", 240, 100, 8);
    // With no tomato in the air the onions could start at once, and the waiting below would not be
    // tested.
    ASSERT_FALSE(taco->coords.empty());
    Spoon* first = station().getSpoon("tomatoes");
    ASSERT_NE(first, nullptr);
    pressBin("onions");
    EXPECT_TRUE(first->isReturning);
    EXPECT_FALSE(taco->isPouring);
    EXPECT_NE(station().getSpoon("onions"), nullptr);
    EXPECT_EQ(station().bin("onions")->currentLabel(), "clicked");
    pointer(240, 100);
    release();
    ticks(1);
    EXPECT_FALSE(taco->isPouring);
    EXPECT_TRUE(station().shouldStartPouring);
    int frames = 0;
    // The limit keeps a piece that never lands from hanging the test.
    while (!taco->coords.empty() && frames < 200) {
        EXPECT_FALSE(taco->isPouring);
        ticks(1);
        ++frames;
    }
    // Started in the frame after the last tomato landed.
    EXPECT_FALSE(taco->isPouring);
    ticks(1);
    EXPECT_TRUE(taco->isPouring);
    EXPECT_EQ(taco->currentTopping, "onions");
    EXPECT_EQ(station().getSpoon("tomatoes"), nullptr);  // home and gone
    EXPECT_EQ(station().bin("tomatoes")->currentLabel(), "rollout");
}

TEST_F(BuildStation, ABinWhoseSpoonGlidesHomeGetsANewSpoonAtOnceWithoutRollout) {
    startKitchenDay();
    tacoAtStation();
    pressBin("cheese");
    pointer(240, 120);
    ticks(10);
    release();
    pressBin("onions");  // the cheese spoon heads home
    release();
    pointer(400, 300);
    Spoon* old = station().getSpoon("cheese");
    ASSERT_TRUE(old && old->isReturning);
    // Puts the bin on the clicked label by hand. A rollout, which a bin shows when its spoon has
    // come home, would then be seen as a changed label after the press.
    station().bin("cheese")->gotoAndStop("clicked");
    pressBin("cheese");
    Spoon* fresh = station().getSpoon("cheese");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->isReturning);
    EXPECT_EQ(station().bin("cheese")->currentLabel(), "clicked");
    // The old cheese spoon must be gone, replaced and not joined by the new one; keeping it would
    // make three.
    EXPECT_EQ(station().spoons.size(), 2u);  // cheese in hand, onions gliding home
}

TEST_F(BuildStation, TheScoopRunningOutSendsTheSpoonHomeAndOffersFinishOnce) {
    startKitchenDay();
    auto taco = tacoAtStation();
    pour("peppers", 240, 150, 1);
    int frames = 0;
    // Counting goes on into the next loop, so both share one budget: up to 300 frames for the pour
    // and 600 with the landing.
    while (taco->isPouring && frames < 300) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(station().toppingRemaining, 0);
    ticks(1);
    EXPECT_EQ(station().selectedTopping, "none");
    // Either answer is right, because a spoon close to its bin may already be home and removed by
    // this frame.
    EXPECT_TRUE(station().getSpoon("peppers") == nullptr ||
                station().getSpoon("peppers")->isReturning);
    while (!taco->coords.empty() && frames < 600) {
        // An empty scoop is not enough for Finish; it has to wait until the last pepper has
        // landed.
        EXPECT_FALSE(station().finishButton()->visible());
        ticks(1);
        ++frames;
    }
    EXPECT_TRUE(station().finishButton()->visible());
    EXPECT_TRUE(taco->allowedFinish);
    // Index 0 is the meat, so the peppers are layer 1. The tally equals their capacity of 30: each
    // piece of the scoop was counted, none lost or counted twice.
    EXPECT_EQ(taco->layerNodeTallies.at(1), 30);
}

// The pause splits the input: a bin can still be picked and the spoon still follows, but the
// release that would start a pour and the press that would halt one do nothing.
TEST_F(BuildStation, WhilePausedReleasesAndThePressAnywhereAreIgnoredButBinsAct) {
    startKitchenDay();
    auto taco = tacoAtStation();
    game->isPaused = true;
    pressBin("cheese");
    EXPECT_TRUE(station().isSelectingBin);
    pointer(240, 120);
    ticks(5);
    release();
    EXPECT_TRUE(station().isSelectingBin);  // stays held until the first release after the pause
    EXPECT_FALSE(station().shouldStartPouring);
    // The spoon keeps following the pointer during the pause.
    EXPECT_DOUBLE_EQ(station().getSpoon("cheese")->clip->x(), 240);
    game->isPaused = false;
    // The release made during the pause was dropped, so the spoon is still in hand and needs a
    // fresh one to start its pour.
    press();
    release();
    EXPECT_TRUE(station().shouldStartPouring);
    ticks(2);
    EXPECT_TRUE(taco->isPouring);
    game->isPaused = true;
    // Counts the pieces in the air. An unchanged count together with an unchanged height shows
    // that none was added and none fell.
    const auto landed = taco->coords.size();
    const double y = taco->coords.front().y;
    pressAt(240, 120);
    EXPECT_TRUE(taco->isPouring);  // no halt while paused
    ticks(5);
    EXPECT_EQ(taco->coords.size(), landed);  // the pile stands still
    EXPECT_DOUBLE_EQ(taco->coords.front().y, y);
}

TEST_F(BuildStation, ThrowAwaySlidesTheTacoOutAndTakesTheNext) {
    startKitchenDay();
    auto first = tacoAtStation();
    // Poured while the first taco is at the station, so it waits in the queue, and it is taken by
    // the very click that throws the first away.
    auto second = pourTaco("soft", "pork");
    pour("cheese", 240, 150, 20);
    // The trash can's clip stands at its middle.
    const auto& trash = host::requirePart<host::MovieClip>(*station().clip, "throwaway_btn");
    pointer(trash.x(), trash.y());
    press();
    release();
    EXPECT_EQ(station().currentTaco, second);
    EXPECT_TRUE(first->isThrowingAway);
    EXPECT_EQ(station().selectedTopping, "none");
    // The only waiting taco has just moved to the station, so the queue is empty and its panel
    // hides.
    EXPECT_FALSE(station().queuePanel()->visible());
    std::weak_ptr<Taco> thrown = first;
    // Gives up the test's own share, so the weak pointer can expire only when the station has let
    // go as well.
    first.reset();
    ticks(60);
    EXPECT_TRUE(thrown.expired());  // destroyed at the end of its slide, then let go
    EXPECT_TRUE(station().thrownTacos.empty());
    EXPECT_DOUBLE_EQ(second->holderClip->x(), 0);

    pointer(trash.x(), trash.y());
    press();
    release();
    // Nothing was waiting this time, so the station is left without a taco and the bins close.
    EXPECT_FALSE(station().currentTaco);
    EXPECT_TRUE(station().binsAreHidden);
}

// A throw-away during the slide in does not turn the taco round. It finishes its way to 0, opens
// there and then goes on to the right.
TEST_F(BuildStation, ATacoThrownWhileSlidingInOpensBeforeItLeaves) {
    startKitchenDay();
    auto first = pourTaco();
    goToBuild();
    ASSERT_LT(first->holderClip->x(), 0);
    station().clickThrowAway();
    double x = first->holderClip->x();
    bool opened = false;
    for (int i = 0; i < 40 && !first->destroyed(); ++i) {
        ticks(1);
        if (!first->destroyed()) {
            // Compares with the frame before: x may grow or stand still but not fall back, with
            // exactly 0 allowed as the stop in the middle.
            EXPECT_TRUE(first->holderClip->x() >= x || first->holderClip->x() == 0);
            x = first->holderClip->x();
            // Remembered once seen, because the check comes after the loop, when the taco has
            // already been destroyed.
            opened = opened || first->clip->currentLabel() == "open";
        }
    }
    EXPECT_TRUE(opened);
    EXPECT_TRUE(first->destroyed());
}

// Mended: once a ticket has been taken onto the tray, the taco belongs to its customer.
TEST_F(BuildStation, ThrowAwayIsRefusedOnceATicketIsAcceptedOrAttached) {
    startKitchenDay();
    auto taco = tacoAtStation();
    pour("cheese", 240, 150, 200);
    station().clickFinish();
    // After three frames the tray is still on its way in, so the refusal is tested at its
    // earliest, before the ticket has been attached.
    ticks(3);
    auto ticket = newTicket();
    taco->acceptTicket(ticket);
    station().clickThrowAway();
    EXPECT_EQ(station().currentTaco, taco);
    EXPECT_FALSE(taco->isThrowingAway);
    taco->attachTicket(ticket);
    station().clickThrowAway();
    EXPECT_EQ(station().currentTaco, taco);
    EXPECT_FALSE(taco->isThrowingAway);
}

// Mended: the day's tear-down ends every taco it holds: current (pouring), queued and thrown.
TEST_F(BuildStation, TheDaysTearDownLeavesNoTacoSoundOrBitmapBehind) {
    startKitchenDay();
    auto thrown = tacoAtStation();
    auto current = pourTaco();
    auto queued = pourTaco("soft");
    station().clickThrowAway();
    // Fourteen frames are enough for the next taco to slide in but not for the thrown one to
    // leave. The two assertions below confirm that overlap, so the tear-down meets a taco in each
    // of the three states.
    ticks(14);
    ASSERT_EQ(station().currentTaco, current);
    ASSERT_FALSE(thrown->destroyed());
    pour("cheese", 240, 100, 3);
    ASSERT_TRUE(current->isPouring);
    // Holds the channel on its own, so it can still be asked whether it plays after the taco has
    // been destroyed.
    const std::shared_ptr<host::SoundChannel> sound = current->pouringSound;
    ASSERT_TRUE(sound && sound->playing());

    game->removeGame();
    // The test's pointers keep the three tacos alive past the tear-down; otherwise their clips and
    // bitmaps could not be looked at here.
    for (const auto& t : {thrown, current, queued}) {
        EXPECT_TRUE(t->destroyed());
        EXPECT_EQ(t->holderClip->parent(), nullptr);
        EXPECT_FALSE(t->bakedBMP);
        EXPECT_EQ(t->holderClip->listenerCount(), 0u);
    }
    EXPECT_FALSE(sound->playing());
}

// The taco at the station is not counted, only those behind it. Closed, the panel shows one slot:
// the meat's first letter for a single taco, "+n" for more. Open, it shows one slot per taco, up
// to six.
TEST_F(BuildStation, TheQueuePanelCountsTheWaitingTacos) {
    startKitchenDay();
    tacoAtStation();
    auto* panel = station().queuePanel();
    // The width of one slot. The panel's x is -(6 - slots shown) * 50: -250 closed with one slot,
    // -200 open with two, and 0 with all six.
    const double s = 50;
    EXPECT_FALSE(panel->visible());

    pourTaco("soft", "beef");
    station().refreshQueuePanel();
    EXPECT_TRUE(panel->visible());
    EXPECT_EQ(label("taco_1"), "B");
    EXPECT_EQ(station().queuePanel()->child<host::MovieClip>("taco_1")->currentLabel(), "soft");
    EXPECT_FALSE(shown("btn"));
    EXPECT_DOUBLE_EQ(panel->x(), -5 * s);

    pourTaco("pita", "chicken");
    station().refreshQueuePanel();
    EXPECT_EQ(label("taco_1"), "+2");
    EXPECT_TRUE(shown("btn"));
    EXPECT_EQ(panel->child<host::MovieClip>("icon")->currentLabel(), "view");
    station().clickQueueButton();
    ticks(20);
    EXPECT_DOUBLE_EQ(panel->x(), -4 * s);
    EXPECT_EQ(label("taco_2"), "C");
    EXPECT_EQ(panel->child<host::MovieClip>("taco_2")->currentLabel(), "pita");
    EXPECT_TRUE(shown("titleMC"));
    station().clickQueueButton();
    ticks(20);
    EXPECT_DOUBLE_EQ(panel->x(), -5 * s);
    EXPECT_EQ(label("taco_1"), "+2");

    // Five more on top of the two waiting make the +7 below.
    const char* meats[] = {"pork", "steak", "beef", "beef", "chicken"};
    for (const char* m : meats) {
        pourTaco("hard", m);
    }
    station().refreshQueuePanel();
    EXPECT_EQ(label("taco_1"), "+7");
    station().clickQueueButton();
    ticks(30);
    EXPECT_DOUBLE_EQ(panel->x(), 0);
    // In the order they were poured: beef and chicken from above, then the first four of the five.
    // The seventh taco, a chicken, has no slot.
    const char* letters[] = {"B", "C", "P", "S", "B", "B"};
    for (int i = 0; i < 6; ++i) {
        const std::string slot = "taco_" + std::to_string(i + 1);
        EXPECT_TRUE(shown(slot)) << slot;
        EXPECT_EQ(label(slot.c_str()), letters[i]) << slot;
    }
    // Leaving and coming back closes it again.
    game->hud->startTransition(tacoGame::StationId::order);
    ticks(12);
    goToBuild();
    EXPECT_FALSE(station().queueIsOpen);
    EXPECT_DOUBLE_EQ(panel->x(), -5 * s);
    EXPECT_EQ(label("taco_1"), "+7");
    EXPECT_FALSE(shown("taco_2"));
}

TEST_F(BuildStation, TrainingLocksWhatTheStepDoesNotCallFor) {
    startKitchenDay(1);
    tacoAtStation();
    // The step is set by hand to skip the lessons before it; letting go of the cheese over the
    // taco is what moves it on to 17.
    game->trainingStep = 16;
    pressBin("cheese");
    pointer(240, 100);
    ticks(10);  // the spoon is over the taco
    release();
    EXPECT_EQ(game->trainingStep, 17);
    ticks(3);
    ASSERT_TRUE(station().currentTaco->isPouring);
    // Step 17: bins and the press anywhere wait for the cheese to run out; no throw-away.
    pressBin("onions");
    release();
    EXPECT_EQ(station().selectedTopping, "cheese");
    pressAt(240, 150);
    release();
    // The press at 150 moved the pointer, and the spoon would start to follow it on the next tick.
    pointer(240, 100);  // back before the spoon has moved
    EXPECT_TRUE(station().currentTaco->isPouring);
    station().clickThrowAway();
    EXPECT_FALSE(station().currentTaco->isThrowingAway);
    station().clickFinish();
    EXPECT_FALSE(station().currentTaco->isClosed);
    // Cheese every other frame in training: 60 pieces on pour frames 0 to 118.
    int frames = 0;
    while (game->trainingStep == 17 && frames < 200) {
        pointer(240 + 80 * std::sin(frames * 0.1), 100);
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(game->trainingStep, 18);
    // With a piece on each even frame, number 60 falls on frame 2 * 59 = 118, and the timer stands
    // one past it at 119.
    EXPECT_EQ(station().currentTaco->rateTimer, 119);
    // Three frames were ticked before the loop, so 119 - 3 = 116 remain.
    EXPECT_EQ(frames, 116);
}

TEST_F(BuildStation, TheBottleTurnsOverInHandAndBackOnItsWayHome) {
    startKitchenDay();
    tacoAtStation();
    pressBottle("mild");
    SauceBottle* b = station().getSauceBottle("mild");
    EXPECT_EQ(b->clip->parent(), &station().topholder());
    // Each frame covers three quarters of the turn that is left: 180 - 45 = 135, then 180 - 11.25
    // = 168.75, and so on. The fifth frame would leave about 0.18 degrees and snaps to 180
    // instead.
    const double inHand[] = {135, 168.75, 177.19, 179.30, 180};
    for (double r : inHand) {
        ticks(1);
        EXPECT_NEAR(b->clip->rotation(), r, 0.01);
    }
    pointer(600, 100);
    release();  // in its zone: put away in the next frame, which also takes its first turn
    // The same easing back to 0: 180 / 4 = 45, 45 / 4 = 11.25, with the snap again in the fifth
    // frame.
    const double home[] = {45, 11.25, 2.81, 0.70, 0};
    for (double r : home) {
        ticks(1);
        EXPECT_NEAR(b->clip->rotation(), r, 0.01);
    }
    // Paused during the glide: it stands and still turns; then the glide goes on.
    pressBottle("verde");
    pointer(300, 250);
    ticks(8);
    // Sent home without a release. One frame runs before the pause, so the bottle is caught in the
    // middle of its glide, partly turned.
    station().deselectToppings();
    SauceBottle* v = station().getSauceBottle("verde");
    ticks(1);
    game->isPaused = true;
    const double x = v->clip->x();
    // The turn needs four more frames after its first, so six paused ones finish it while x must
    // not change at all.
    ticks(6);
    EXPECT_DOUBLE_EQ(v->clip->x(), x);
    EXPECT_DOUBLE_EQ(v->clip->rotation(), 0);
    game->isPaused = false;
    ticks(20);
    EXPECT_DOUBLE_EQ(v->clip->x(), 24);
    EXPECT_EQ(v->clip->parent(), &station().bottleholder());
}

TEST_F(BuildStation, TheSpoonTrailsThePointerAndVanishesNearItsBin) {
    startKitchenDay();
    tacoAtStation();
    pressBin("cheese");
    Spoon* spoon = station().getSpoon("cheese");
    host::MovieClip* bin = station().bin("cheese");
    EXPECT_DOUBLE_EQ(spoon->clip->x(), bin->x() + 34);
    EXPECT_DOUBLE_EQ(spoon->clip->y(), bin->y() + 14);
    pointer(spoon->clip->x() - 100, spoon->clip->y() - 200);
    // Taken before the tick, as the start from which both distances below are measured.
    const double x0 = spoon->clip->x();
    ticks(1);
    // Dividing by 1.33333 covers about three quarters of the way in a frame: 75 of the 100 pixels.
    // Then 25, 6.25 and 1.56 are left, and the last is within the 2 pixels that snap.
    EXPECT_NEAR(spoon->clip->x(), x0 - 100 / 1.33333, 1e-9);
    ticks(8);
    EXPECT_DOUBLE_EQ(spoon->clip->x(), x0 - 100);  // within 2 pixels it sits on the pointer
    release();
    station().deselectToppings();
    ASSERT_TRUE(spoon->isReturning);
    std::vector<double> xs;
    // The lookup comes before each read because the spoon is removed on reaching its bin, after
    // which the pointer must not be used. The size limit ends the loop if it never gets there.
    while (station().getSpoon("cheese") != nullptr && xs.size() < 40) {
        xs.push_back(spoon->clip->x());
        ticks(1);
    }
    ASSERT_FALSE(xs.empty());
    EXPECT_NE(xs.back(), bin->x() + 34);  // never exactly home
    // xs.back() is where the spoon stood before the frame that removed it, so it may be up to 5 *
    // 4 / 3 + 1, about 7.7 pixels, from the bin's spot.
    EXPECT_LE(std::abs(xs.back() - (bin->x() + 34)), 5 * 4 / 3.0 + 1);
    EXPECT_EQ(bin->currentLabel(), "rollout");
}

TEST_F(BuildStation, TheSpoonShowsWhatIsLeft) {
    startKitchenDay(1);  // the training count shows
    tacoAtStation();
    pressBin("cheese");
    Spoon* spoon = station().getSpoon("cheese");
    auto* inside = spoon->clip->findAs<host::MovieClip>("holder/inside");
    EXPECT_EQ(inside->currentLabel(), "cheese");
    spoon->stopPouring(0.4);
    EXPECT_DOUBLE_EQ(inside->y(), 15);
    EXPECT_EQ(spoon->clip->currentLabel(), "release");

    spoon->setIcon("none");
    EXPECT_EQ(spoon->clip->currentLabel(), "pour");
    // Lets the pour animation move on, so that a restart by the second setIcon would show as a
    // different frame.
    ticks(3);
    const int frame = spoon->clip->currentFrame();
    spoon->setIcon("none");
    EXPECT_EQ(spoon->clip->currentFrame(), frame);  // keeps running, not restarted

    auto* count = spoon->clip->child<host::TextField>("timer_txt");
    spoon->startPouring();
    // The clock counts down from 5 over the cheese's 60 pieces, 12 to a number, rounded up: 24.5 /
    // 12 is 2.04 and shows 3, and a single piece still shows 1. Only an empty scoop shows 0.
    const std::pair<double, const char*> counts[] = {
        {60, "5"}, {36, "3"}, {24.5, "3"}, {1, "1"}, {0, "0"}};
    for (const auto& [left, text] : counts) {
        // The amount is written straight into the station, where the spoon reads it, so no pour
        // has to run.
        station().toppingRemaining = left;
        spoon->updateTimerClock();
        EXPECT_EQ(count->text(), text) << left;
    }
    // The whole scoop used: the wedge closes into a full disc through its 21 arc points.
    const auto& paths = spoon->clip->findAs<host::MovieClip>("timer/inside")->graphics().paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_TRUE(paths.front().fill.has_value());
}

}  // namespace
}  // namespace tacoGame::testing
