// The counter station: decorations, the open sign and its marker, the bubble, the idle and the
// forced arrivals, the hat dressing and the hypno-clock; and the art contracts it relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/counter/CounterFixture.h"
#include "host/DisplayObjectContainer.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"
#include "host/Stage.h"
#include "host/testing/ArtContract.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/Upgrade.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/TakeOrderScreen.h"
#include "top/hypnoclockMC.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;
using tacoGame::StationId;

// Each tag is used in two ways: as the name of a child of the counter's clip and as the shop tag
// given to own(). The order matters too, because the art contract test compares this list with the
// lobby items of the catalogue element by element.
const char* const decorationTags[] = {
    "cactus",      "guacposter",   "beansposter",   "hardsign",       "softsign",
    "pitasign",    "pepperlights", "mysteryposter", "sandorioposter", "vantucciposter",
    "onionposter", "ceilingfan",   "bigplant",      "smallplant",     "leafyplant",
    "tv",          "newspaper",    "arcade",        "gumball",        "jukebox",
    "coffee",      "hypnoclock"};

// Short cuts to the counter's art and to the HUD. Tests change data or the clock by hand, then let
// the screen react, either through ticks or by calling updateScreen() directly when an exact
// number of updates matters.
class Counter : public tacoGame::testing::CounterFixture {
  protected:
    // Callers use the result without a check, so a path has to exist in the counter's art; the
    // ArtContract test lists the paths used in this file.
    host::DisplayObject* child(const char* path) { return counter().clip->find(path); }
    bool bubbleShown() { return child("takeorder_bubble")->visible(); }
    void showCounter() {
        game->hud->startTransition(StationId::order);
        // startTransition() only begins the change, which runs over several frames. Twelve ticks
        // let it finish, so the next step sees a settled station.
        ticks(12);
    }
    void leaveCounter() {
        game->hud->startTransition(StationId::grill);
        ticks(12);
    }
    void clickBubble() {
        // The event goes straight to the normal button, so no mouse position is needed. Use it
        // while the normal face is up; the closer face has its own button.
        host::MouseEvent e(host::ev::click);
        child("takeorder_bubble/clip/takeorder_btn")->dispatchEvent(e);
    }
};

TEST_F(Counter, ArtContract) {
    boot();
    ArtContract c;
    for (const char* name :
         {"orderline_holder", "leaveline_holder", "waitline_holder", "takeorder_bubble",
          "takeorder_bubble/clip", "opensign", "opensign/sign", "opensign/sign/opensign", "ribbon",
          "pelton", "nolla", "pelton/hat_front", "pelton/hat_back", "nolla/hat_front",
          "nolla/hat_back"}) {
        c.children.push_back({name, ArtKindOf::Clip});
    }
    // Any kind will do for the clock's parts, since what the clock test reads from them is their
    // rotation.
    for (const char* hand : {"clock_hand_small", "clock_hand_big", "swirl"}) {
        c.children.push_back({std::string("hypnoclock/") + hand, ArtKindOf::Any});
    }
    for (const char* d : decorationTags) {
        c.children.push_back({d, ArtKindOf::Clip});
    }
    c.children.push_back({"takeorder_bubble/clip/takeorder_btn", ArtKindOf::Button});
    c.children.push_back({"takeorder_bubble/clip/takeorder_closer_btn", ArtKindOf::Button});
    c.children.push_back({"opensign/sign/opensign/bar", ArtKindOf::Any});
    c.children.push_back({"opensign/sign/opensign/marker", ArtKindOf::Any});
    EXPECT_ART_CONTRACT(runtime->art(), "orderScreenMC", c);

    ArtContract bubble;
    bubble.labels = {{"normal", 0}, {"closer", 0}};
    // The last number is the frame on which the child is looked for, so both buttons must be there
    // on frame 2 of the bubble's face.
    bubble.children = {{"takeorder_btn", ArtKindOf::Button, 2},
                       {"takeorder_closer_btn", ArtKindOf::Button, 2}};
    EXPECT_ART_CONTRACT(runtime->art(), "takeorder_face", bubble);

    // The open sign rests closed, opens from frame 2 and stops; so does its inner sign.
    auto sign = runtime->art().createClip("opensignMC");
    EXPECT_FALSE(sign->isPlaying());
    EXPECT_GT(sign->totalFrames(), 2);
    // Without a stop on the last frame the sign would run round to its closed frame again.
    EXPECT_TRUE(sign->timeline()->isStopFrame(sign->totalFrames()));
    auto inner = runtime->art().createClip("opensign_sign");
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_TRUE(inner->timeline()->isStopFrame(inner->totalFrames()));

    // The bar is scaled from its left end, where the marker's track starts.
    auto* bar = sign->find("sign/opensign/bar");
    // The bounds are taken in the parent's space so that they compare directly with the bar's own
    // x. A left edge equal to x means that scaling grows the bar to the right only, and the width
    // of 80 is the full track on which the marker test counts its pixels.
    const auto bounds = bar->getBounds(bar->parent());
    EXPECT_EQ(bounds.x, bar->x());
    EXPECT_EQ(bounds.width, 80);

    // The lobby's catalogue decorations are exactly the 22 named children.
    std::vector<std::string> lobby;
    for (const tacoGame::Upgrade& u : game->gameData->shopItems) {
        if (u.inLobby) {
            lobby.push_back(u.tag);
        }
    }
    // Comparing vectors checks the order and the number as well as the tags, so a lobby item added
    // to the shop needs its art and an entry in decorationTags, at the same place.
    EXPECT_EQ(lobby,
              std::vector<std::string>(std::begin(decorationTags), std::end(decorationTags)));
}

TEST_F(Counter, WorkersAndHatsArt) {
    for (const char* worker : {"worker_pelton", "worker_nolla"}) {
        ArtContract w;
        w.labels = {{"leanin", 0}, {"walkstartday", 0}};
        w.children = {{"hat_front", ArtKindOf::Clip}, {"hat_back", ArtKindOf::Clip}};
        EXPECT_ART_CONTRACT(runtime->art(), worker, w);
    }
    // Six hats with two sides make twelve symbols, named like "hat_visor_front". Front and back
    // here are the halves of the hat before and behind the head's art, while the labels of the
    // same names are views of the worker.
    for (const char* hat : {"visor", "tacohat", "sombrero", "chefhat", "viking", "crown"}) {
        for (const char* side : {"front", "back"}) {
            const std::string name = std::string("hat_") + hat + "_" + side;
            ArtContract h;
            h.labels = {{"front", 0}, {"back", 0}, {"turnaround", 0}};
            EXPECT_ART_CONTRACT(runtime->art(), name, h);
            // Each view holds still, also when asked for from where it already is.
            auto clip = runtime->art().createClip(name);
            host::Stage s(640, 480, 30);
            s.addChild(clip);
            // Asking for each view twice covers both ways in: from another frame and from the
            // frame where the clip already stands. The second tick matters because a new clip
            // spends its first one in place, so a view that runs on would not show it yet.
            for (const char* view : {"front", "front", "back", "back"}) {
                clip->gotoAndPlay(view);
                s.tick();
                s.tick();
                EXPECT_EQ(clip->currentLabel(), view) << name;
                EXPECT_FALSE(clip->isPlaying()) << name;
            }
        }
    }
}

TEST_F(Counter, DecorationsRibbonAndTheOpenSign) {
    buildLaterDay(2);
    startDay();
    ticks(6);
    for (const char* d : decorationTags) {
        // A new slot owns no decoration, so all of them start hidden.
        EXPECT_FALSE(child(d)->visible()) << d;
    }
    EXPECT_FALSE(child("ribbon")->visible());
    auto* sign = counter().clip->child<host::MovieClip>("opensign");
    EXPECT_GT(sign->currentFrame(), 1);  // opened on the day's first showing
    leaveCounter();
    // Ownership and ribbon change while another station is up; the next showing of the counter has
    // to pick them up.
    own("tv");
    game->userData->lastRibbon = 2;
    // Parking the sign on its last frame makes a replay visible: had the second showing opened it
    // again, the frame would no longer equal the total.
    sign->gotoAndStop(sign->totalFrames());
    showCounter();
    EXPECT_TRUE(child("tv")->visible());
    EXPECT_FALSE(child("arcade")->visible());
    EXPECT_TRUE(child("ribbon")->visible());
    EXPECT_EQ(sign->currentFrame(), sign->totalFrames());  // opens once a day only
}

TEST_F(Counter, MarkerAtTheLastCustomersExpectedArrival) {
    struct Row {
        int day;
        int rank;
        double marker;  // pixels along the bar
    };
    // The track is 80 pixels for 9000 frames. On day 2 at rank 1 the marker is at 40, which is
    // frame 4500; at rank 10 frame 8995 gives about 79.96; on the training day frame 3000 gives
    // about 26.67.
    for (const Row& r :
         {Row{2, 1, 40}, Row{2, 10, 8995.0 / 9000 * 80}, Row{1, 1, 3000.0 / 9000 * 80}}) {
        if (r.day == 1) {
            buildDay(1);
        } else {
            buildLaterDay(r.day, r.rank);
        }
        startDay();
        ticks(6);
        // One more update after the ticks brings the bar in line with the timer value that is read
        // below.
        counter().updateScreen();
        auto* bar = child("opensign/sign/opensign/bar");
        auto* marker = child("opensign/sign/opensign/marker");
        EXPECT_NEAR(marker->x() - bar->x(), r.marker, 1e-9) << r.day << " " << r.rank;
        EXPECT_NEAR(bar->scaleX(), game->controls->gameplayTimer / 9000.0, 1e-12);
        // Each row builds its own day, so the one just checked is taken down first.
        game->removeGame();
    }
}

TEST_F(Counter, IdleArrivalAfter300FramesOnLaterDaysOnly) {
    buildLaterDay(2);
    startDay();
    ticks(6);
    // The idle arrival needs an empty order line, so the day's first customer is moved out of it.
    manager().orderline.front()->moveToLeaveLine();
    const int entered = counter().timeEnteredStation;
    // The limit is exclusive: 300 frames after entering the station nobody comes, at 301 the
    // second customer does. Setting the clock by hand hits both sides exactly.
    at(entered + 300);
    counter().updateScreen();
    EXPECT_EQ(manager().totalCustomers, 1);
    at(entered + 301);
    counter().updateScreen();
    EXPECT_EQ(manager().totalCustomers, 2);
    counter().updateScreen();
    EXPECT_EQ(manager().totalCustomers, 2);  // the order line is filled again

    game->removeGame();
    buildDay(1);
    startDay();
    // With the training flag cleared, day 1 itself has to hold the arrival back, even 1000 frames
    // after entering.
    game->training = false;
    ticks(6);
    manager().destroy();
    at(counter().timeEnteredStation + 1000);
    // The count is read after destroy(), so the check does not depend on what destroy() does to
    // it.
    const int before = manager().totalCustomers;
    counter().updateScreen();
    EXPECT_EQ(manager().totalCustomers, before);
}

TEST_F(Counter, TwoTabVisitsArmAForcedArrival) {
    buildLaterDay(2);
    startDay();
    ticks(6);
    manager().orderline.front()->moveToLeaveLine();
    leaveCounter();
    counter().registerClickForForcing();
    EXPECT_EQ(counter().clicksToStation, 1);
    // The second click arms the arrival and sets the count back to 0, ready for the next pair.
    counter().registerClickForForcing();
    EXPECT_TRUE(counter().willForceCustomer);
    EXPECT_EQ(counter().clicksToStation, 0);
    counter().registerClickForForcing();  // not counted while armed
    EXPECT_EQ(counter().clicksToStation, 0);
    // The delay counts calls of updateScreen(): 89 pass without an arrival and the 90th brings the
    // second customer and ends the arming. Too few frames have passed since the station was
    // entered for the idle arrival to interfere.
    for (int i = 0; i < 89; ++i) {
        counter().updateScreen();
    }
    EXPECT_EQ(manager().totalCustomers, 1);
    counter().updateScreen();
    EXPECT_EQ(manager().totalCustomers, 2);
    EXPECT_FALSE(counter().willForceCustomer);

    // Armed, but somebody came meanwhile: the arming just ends.
    manager().orderline.front()->moveToLeaveLine();
    counter().registerClickForForcing();
    counter().registerClickForForcing();
    // This customer is the third and fills the order line during the delay. After 90 updates the
    // total must still be 3, where a forced arrival would have made it 4.
    manager().spawnCustomer();
    for (int i = 0; i < 90; ++i) {
        counter().updateScreen();
    }
    EXPECT_EQ(manager().totalCustomers, 3);
    EXPECT_FALSE(counter().willForceCustomer);
}

TEST_F(Counter, NoForcingOnTheTrainingDay) {
    buildDay(1);
    startDay();
    // The same two clicks that arm an arrival on day 2 must leave the flag off here.
    counter().registerClickForForcing();
    counter().registerClickForForcing();
    EXPECT_FALSE(counter().willForceCustomer);
}

TEST_F(Counter, BubbleForACloserAndItsClick) {
    buildLaterDay(2);
    startDay();
    ticks(6);
    counter().showTakeOrderBubble(true);
    EXPECT_TRUE(bubbleShown());
    EXPECT_FALSE(child("takeorder_bubble/clip/takeorder_btn")->visible());
    EXPECT_TRUE(child("takeorder_bubble/clip/takeorder_closer_btn")->visible());
    EXPECT_EQ(counter().clip->findAs<host::MovieClip>("takeorder_bubble/clip")->currentLabel(),
              "closer");
    // Without the argument the bubble goes back to its normal face, so nothing of the closer's
    // face may remain from the call before.
    counter().showTakeOrderBubble();
    EXPECT_TRUE(child("takeorder_bubble/clip/takeorder_btn")->visible());
    // A count of 1 is set beforehand so that the reset by the click can be seen.
    counter().clicksToStation = 1;
    clickBubble();
    EXPECT_FALSE(bubbleShown());
    EXPECT_EQ(counter().clicksToStation, 0);
    // The bubble goes at once, but the HUD still needs these ticks to reach the order-taking
    // station.
    ticks(12);
    EXPECT_EQ(game->hud->currentStation, StationId::takeOrder);
}

// Fails without the mend: the click hid the bubble while the HUD refused the change.
TEST_F(Counter, BubbleClickWaitsWhileAChangeRuns) {
    buildLaterDay(2);
    startDay();
    ticks(6);
    counter().showTakeOrderBubble();
    game->hud->startTransition(StationId::grill);
    stage->tick();
    // If the change were not running yet, the click would be an ordinary one and the test would
    // prove nothing.
    ASSERT_TRUE(game->hud->duringTransition);
    clickBubble();
    // The bubble has to stay, because it is the player's way to take the order once the change is
    // over.
    EXPECT_TRUE(bubbleShown());
}

TEST_F(Counter, TrainingStepsFourAndFive) {
    buildDay(1);
    startDay();
    ticks(6);
    // The step is set by hand to skip the earlier training. Showing the bubble moves it from 4 to
    // 5, and the click from 5 to 6.
    game->trainingStep = 4;
    counter().showTakeOrderBubble();
    EXPECT_EQ(game->trainingStep, 5);
    clickBubble();
    EXPECT_EQ(game->trainingStep, 6);
}

TEST_F(Counter, AnotherHatReplacesTheWorkersHatAtOnce) {
    buildLaterDay(2);
    auto* front = counter().clip->findAs<host::DisplayObjectContainer>("pelton/hat_front");
    ASSERT_EQ(front->numChildren(), 1);
    EXPECT_EQ(front->getChildAt(0)->symbolName(), "hat_visor_front");
    game->userData->wearingHat = "viking";
    counter().setupHat();
    // Still one child: setupHat() must take the old hat off before it puts the new one on, or the
    // holder would have two. No tick runs in between, so the swap is immediate.
    ASSERT_EQ(front->numChildren(), 1);
    EXPECT_EQ(front->getChildAt(0)->symbolName(), "hat_viking_front");
    EXPECT_EQ(counter()
                  .clip->findAs<host::DisplayObjectContainer>("pelton/hat_back")
                  ->getChildAt(0)
                  ->symbolName(),
              "hat_viking_back");
    EXPECT_EQ(
        counter().clip->findAs<host::DisplayObjectContainer>("nolla/hat_front")->numChildren(),
        0);  // only the chosen worker is dressed
}

TEST_F(Counter, WorkerLeansInOnEveryShowing) {
    buildLaterDay(2);
    // The worker is chosen before the day starts, so the first showing already has to pick the
    // right figure.
    game->userData->whichCharacter = "nolla";
    startDay();
    ticks(6);
    EXPECT_FALSE(child("pelton")->visible());
    EXPECT_TRUE(child("nolla")->visible());
    EXPECT_EQ(counter().clip->child<host::MovieClip>("nolla")->currentLabel(), "leanin");
}

// The clock turns off stage and while paused, for as long as it lives.
TEST_F(Counter, HypnoClockRunsBackwards) {
    buildLaterDay(2);
    auto* clock = counter().clip->child<host::MovieClip>("hypnoclock");
    ASSERT_NE(dynamic_cast<hypnoclockMC*>(clock), nullptr);
    // The counter's clip has no parent yet, so the clock is off stage when the ticks below run.
    ASSERT_EQ(counter().clip->parent(), nullptr);
    game->isPaused = true;
    ticks(5);
    // Five ticks turn the small hand by -1 degree, the big one by -4 and the swirl by 8, that is
    // -0.2, -0.8 and 1.6 a tick. The hands go backwards and the swirl goes the other way.
    EXPECT_NEAR(clock->getChildByName("clock_hand_small")->rotation(), -1.0, 1e-9);
    EXPECT_NEAR(clock->getChildByName("clock_hand_big")->rotation(), -4.0, 1e-9);
    EXPECT_NEAR(clock->getChildByName("swirl")->rotation(), 8.0, 1e-9);
}

}  // namespace
