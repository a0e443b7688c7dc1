// The working day as the game module, the cycle and the HUD run it: set-up, the first switch,
// station changes counted in whole fade steps, pause, training gating, tips and the day's end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/support/StageFixture.h"
#include "host/DisplayObjectContainer.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/SimpleButton.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

using tacoGame::GameModule;
using tacoGame::StationId;

// Drives a whole day through single stage ticks and button clicks, then reads the state of the
// game, its HUD and its controls. A test that needs a running day calls buildDay, then startDay,
// then ticks six times, which uses up the first switch and leaves the cover clear. From there a
// station change takes five frames to cover, switching on the fifth, and five more to clear, so
// ten ticks carry one through. The exact counts hold only while each tick is one fade step and,
// unless paused, one clock step.
class GameDay : public tacoGame::testing::StageFixture {};

TEST_F(GameDay, InitGameWaitsOneFrameAfterPlacing) {
    EXPECT_FALSE(game->gameStage);
    stage->tick();
    ASSERT_TRUE(game->gameStage);
    ASSERT_TRUE(game->userData);
    ASSERT_TRUE(game->apiHelper);
    EXPECT_EQ(game->getChildIndex(*game->gameStage), 0);
    EXPECT_EQ(game->getChildIndex(*game->gameOverlay), 1);
    EXPECT_EQ(game->getChildAt(2)->symbolName(), "border_overlay");
    EXPECT_EQ(stage->align(), host::StageAlign::TopLeft);
    EXPECT_EQ(stage->scaleMode(), host::StageScaleMode::ExactFit);
    // Keeps the first layers to compare by pointer, so a set-up that ran again on the second frame
    // would show.
    const auto layers = game->gameStage;
    stage->tick();
    EXPECT_EQ(game->gameStage, layers);  // once only
}

TEST_F(GameDay, SetupBuildsTheDayIdleUnderTheStartAnimation) {
    buildDay();
    EXPECT_TRUE(game->training);
    EXPECT_EQ(game->trainingStep, 1);
    // An assert rather than an expect, because the lines below dereference several of these
    // objects.
    ASSERT_TRUE(game->controls && game->meatManager && game->customerManager &&
                game->ticketManager && game->hud && game->orderScreen && game->grillScreen &&
                game->buildScreen && game->takeOrderScreen && game->giveOrderScreen);
    ASSERT_TRUE(game->startDayScreen);
    EXPECT_EQ(game->hud->currentStation, StationId::none);
    // The screens exist by now, but none is on the game stage until the first switch puts its clip
    // there.
    EXPECT_EQ(game->gameStage->numChildren(), 0);
    ticks(5);
    EXPECT_EQ(game->controls->gameplayTimer, 0);  // the cycle waits for startGame
    EXPECT_NE(game->hud->trainingClip, nullptr);
    // A second show while one is shown changes nothing.
    auto* shown = game->startDayScreen.get();
    game->showStartDayScreen();
    EXPECT_EQ(game->startDayScreen.get(), shown);
}

TEST_F(GameDay, FirstSwitchIsInstantAndClearsInFiveFrames) {
    buildDay();
    startDay();
    // The first change starts with the cover already full, so there is no fade-in and the very
    // next tick can switch.
    EXPECT_TRUE(game->hud->duringTransition);
    EXPECT_EQ(coverAlpha(), 1.0);
    stage->tick();
    EXPECT_EQ(game->controls->gameplayTimer, 1);
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    EXPECT_TRUE(game->orderScreen->isActive());
    EXPECT_TRUE(onGameStage(*game->orderScreen->clip));
    EXPECT_EQ(coverAlpha(), 1.0);
    // The switch frame kept the cover full; these four ticks take it through 0.8, 0.6, 0.4 and
    // 0.2.
    for (int step = 4; step >= 1; --step) {
        stage->tick();
        EXPECT_EQ(game->hud->coverSteps(), step);
        // Exact equality needs the alpha worked out from the whole step count. Taking 0.2 off a
        // running double would drift: 1.0 - 0.2 - 0.2 is not equal to 3 / 5.0.
        EXPECT_EQ(coverAlpha(), step / 5.0);
        EXPECT_TRUE(hudChild("transition")->visible());
    }
    stage->tick();
    EXPECT_EQ(coverAlpha(), 0.0);
    EXPECT_FALSE(hudChild("transition")->visible());
    EXPECT_FALSE(game->hud->duringTransition);
    // One switch tick, four fading ticks and the last clearing tick make 6: the clock counts
    // during the fade too.
    EXPECT_EQ(game->controls->gameplayTimer, 6);
}

TEST_F(GameDay, ChangeFromClearSwitchesOnItsFifthFrameAndDropsOtherRequests) {
    buildDay(3);
    startDay();
    ticks(6);
    ASSERT_FALSE(game->hud->duringTransition);
    game->hud->startTransition(StationId::grill);
    // The cover climbs from 0.2 to 0.8 while the old station stays current; the switch waits for
    // full cover on the fifth tick.
    for (int frame = 1; frame <= 4; ++frame) {
        stage->tick();
        EXPECT_EQ(game->hud->currentStation, StationId::order) << frame;
        EXPECT_EQ(coverAlpha(), frame / 5.0);
        if (frame == 2) {
            // Had this replaced the target, the fifth tick would land on build; had it been
            // queued, a new change would be running at the end of the test.
            game->hud->startTransition(StationId::build);  // dropped, not queued
        }
    }
    stage->tick();
    EXPECT_EQ(game->hud->currentStation, StationId::grill);
    EXPECT_TRUE(game->grillScreen->isActive());
    EXPECT_FALSE(game->orderScreen->isActive());
    EXPECT_TRUE(onGameStage(*game->grillScreen->clip));
    EXPECT_FALSE(onGameStage(*game->orderScreen->clip));
    EXPECT_TRUE(hudChild("grill_ring")->visible());
    EXPECT_FALSE(hudChild("order_ring")->visible());
    ticks(5);
    EXPECT_FALSE(game->hud->duringTransition);
    EXPECT_EQ(game->hud->currentStation, StationId::grill);
}

TEST_F(GameDay, PauseFreezesTheClockAndTheFade) {
    buildDay(3);
    startDay();
    ticks(6);
    game->hud->startTransition(StationId::build);
    // Leaves the cover at 2 of 5 steps, so the pause falls in the middle of a fade.
    ticks(2);
    const int clock = game->controls->gameplayTimer;
    game->isPaused = true;
    ticks(20);
    EXPECT_EQ(game->controls->gameplayTimer, clock);
    EXPECT_EQ(game->hud->coverSteps(), 2);
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    game->isPaused = false;
    // Steps 3 and 4 of the resumed fade; the single tick after them is the fifth and switches.
    ticks(2);
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    stage->tick();
    EXPECT_EQ(game->hud->currentStation, StationId::build);
    // Only the 2 + 1 ticks after the pause count; the 20 paused ones add nothing.
    EXPECT_EQ(game->controls->gameplayTimer, clock + 3);
}

TEST_F(GameDay, TrainingTabsFollowTheSteps) {
    buildDay();
    startDay();
    ticks(6);
    // Ten ticks finish the change, so the next click is judged by the training step and not
    // dropped because a fade still runs.
    auto arrive = [&] { ticks(10); };
    // Step 1: only the grill tab; the pause and menu buttons never work in training.
    for (const char* refused : {"build_btn", "pause_btn", "menu_btn", "order_btn"}) {
        click(refused);
        // No tick is needed before this check, since an accepted tab sets duringTransition within
        // the click itself.
        EXPECT_FALSE(game->hud->duringTransition) << refused;
        EXPECT_FALSE(game->isPaused) << refused;
    }
    click("grill_btn");
    arrive();
    EXPECT_EQ(game->hud->currentStation, StationId::grill);
    // Reaching the expected station is what moves the step on, and the training clip's frame keeps
    // the same number.
    EXPECT_EQ(game->trainingStep, 2);
    EXPECT_EQ(game->hud->trainingClip->currentFrame(), 2);
    click("order_btn");
    EXPECT_FALSE(game->hud->duringTransition);
    click("build_btn");
    arrive();
    EXPECT_EQ(game->trainingStep, 3);
    click("grill_btn");
    EXPECT_FALSE(game->hud->duringTransition);
    click("order_btn");
    arrive();
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    EXPECT_EQ(game->trainingStep, 4);
    EXPECT_EQ(game->hud->trainingClip->currentFrame(), 4);
    // Step 4 waits for the first customer: no tab works.
    for (const char* refused : {"grill_btn", "build_btn", "pause_btn"}) {
        click(refused);
        EXPECT_FALSE(game->hud->duringTransition) << refused;
    }
}

TEST_F(GameDay, TheLastStepEndsTrainingOnTheOrderTab) {
    buildDay();
    startDay();
    ticks(6);
    // Called directly because the build tab is refused at step 1. It takes the player off the
    // order station, so that the order tab has a change to make.
    game->hud->startTransition(StationId::build);
    ticks(10);
    // The step number and the clip's frame are separate state, so a jump has to set both.
    game->trainingStep = 25;
    game->hud->trainingClip->gotoAndStop(25);
    click("order_btn");
    ticks(10);
    EXPECT_EQ(game->trainingStep, 26);
    EXPECT_FALSE(game->training);
    EXPECT_EQ(game->hud->trainingClip->currentFrame(), 26);
    // After training the tabs and the pause button work freely.
    click("grill_btn");
    EXPECT_TRUE(game->hud->duringTransition);
}

TEST_F(GameDay, NextTrainingStepHidesTheWarning) {
    buildDay();
    game->hud->showTrainingWarning("waitmove");
    auto* warning = game->hud->trainingClip->child<host::MovieClip>("warningMC");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->currentLabel(), "waitmove");
    game->hud->showTrainingWarning("no such label");  // ignored
    // One call both raises the step and sends the warning clip back to its hidden label.
    game->nextTrainingStep();
    EXPECT_EQ(warning->currentLabel(), "hidden");
    EXPECT_EQ(game->trainingStep, 2);
}

TEST_F(GameDay, TimerAlertsAddUpAwayFromTheGrillAndClearThere) {
    buildDay(3);
    startDay();
    ticks(6);
    for (int i = 0; i < 4; ++i) {
        game->hud->showTimerAlert(i);
    }
    EXPECT_EQ(game->hud->timersGoingOff, 4);
    for (const char* alert : {"blue_timer", "yellow_timer", "red_timer"}) {
        EXPECT_TRUE(hudChild(alert)->visible()) << alert;
    }
    game->hud->startTransition(StationId::grill);
    // The current station is still order here, so the alert has to be judged by where the running
    // change is heading.
    game->hud->showTimerAlert(0);  // a change to the grill runs: not counted
    EXPECT_EQ(game->hud->timersGoingOff, 4);
    // The fifth tick is the switch itself: the alerts clear on arrival, while the cover is still
    // full.
    ticks(5);
    EXPECT_EQ(game->hud->timersGoingOff, 0);
    for (const char* alert : {"blue_timer", "yellow_timer", "red_timer"}) {
        EXPECT_FALSE(hudChild(alert)->visible()) << alert;
    }
}

TEST_F(GameDay, ChickenTipOnDayTwoGoesWithTheNextChange) {
    buildDay(2);
    startDay();
    ticks(6);
    EXPECT_EQ(game->hud->trainingClip, nullptr);
    game->hud->startTransition(StationId::grill);
    // Stops on the switch frame, as the tip appears with the new station and not when the fade
    // ends.
    ticks(5);
    EXPECT_EQ(game->hud->whichContextTraining, "chicken");
    EXPECT_TRUE(game->userData->hasTrainedChicken);
    ASSERT_NE(game->hud->trainingClip, nullptr);
    EXPECT_EQ(game->hud->trainingClip->currentLabel(), "chicken");
    // Lets the cover clear first, or the next request would be dropped.
    ticks(5);
    game->hud->startTransition(StationId::order);
    // Checked without a tick: the tip goes when the change is requested, not when it switches.
    EXPECT_EQ(game->hud->whichContextTraining, "none");
    EXPECT_EQ(game->hud->trainingClip, nullptr);
    ticks(10);
    // Shown once per slot; a cut that came due while away shows its own tip instead.
    game->grillScreen->readyToTrainCutting = true;
    game->hud->startTransition(StationId::grill);
    ticks(5);
    EXPECT_EQ(game->hud->whichContextTraining, "cut");
    EXPECT_TRUE(game->userData->hasTrainedCut);
}

TEST_F(GameDay, EndingTearsTheDayDownFromInsideTheCycle) {
    buildDay(3);
    startDay();
    ticks(6);
    game->dayIsOver = true;
    game->hud->startTransition(StationId::ending);
    ticks(4);
    ASSERT_TRUE(game->hud);
    const int clock = game->controls->gameplayTimer;
    // Six ticks of the first switch plus four of this fade.
    EXPECT_EQ(clock, 10);  // the clock runs on while the day is over
    // The fifth step switches to the ending, which destroys the HUD and controls while the frame
    // that drives them is still running. Code that runs after the switch in that frame must not
    // touch them.
    stage->tick();
    EXPECT_FALSE(game->hud);
    EXPECT_FALSE(game->controls);
    EXPECT_FALSE(game->customerManager);
    EXPECT_FALSE(game->giveOrderScreen);
    // The layer itself outlives the day; only its contents go.
    EXPECT_EQ(game->gameStage->numChildren(), 0);
    ticks(3);            // nothing of the day runs any more
    game->removeGame();  // a second tear-down does nothing
    EXPECT_TRUE(game->dayIsOver);
}

TEST_F(GameDay, PauseMenuRemembersAndRestoresThePauseState) {
    buildDay(3);
    startDay();
    ticks(6);
    click("pause_btn");
    EXPECT_TRUE(game->isPaused);
    // Puts back the state from before the menu opened, which was unpaused.
    game->removeMenuScreen();
    EXPECT_FALSE(game->isPaused);
    game->removeMenuScreen();  // none open: stays unpaused
    EXPECT_FALSE(game->isPaused);
    click("menu_btn");
    EXPECT_TRUE(game->isPaused);
    // Leaves with the menu's pause still set and without removeMenuScreen, so the way back to the
    // title has to clear it.
    game->removeGame();
    game->showSplashScreen();
    EXPECT_FALSE(game->isPaused);
}

TEST_F(GameDay, PauseMenuBackdropCoversEveryHudButton) {
    buildDay(3);
    startDay();
    ticks(6);
    click("pause_btn");
    ticks(30);  // let the menu slide in
    for (const char* name :
         {"order_btn", "grill_btn", "build_btn", "pause_btn", "menu_btn", "mute_btn"}) {
        host::DisplayObject* button = hudChild(name);
        // Bounds are taken in stage coordinates because hitTarget is given a stage point; the
        // button's centre stands for the whole button.
        const host::Rect r = button->getBounds(stage.get());
        const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        host::InteractiveObject* target = stage->hitTarget(cx, cy);
        ASSERT_NE(target, nullptr) << name;
        // Tests against the whole HUD clip, so a hit on a different HUD child under the point
        // fails as well.
        EXPECT_FALSE(game->hud->clip->contains(*target)) << name << " is reachable";
    }
}

TEST_F(GameDay, MuteTravelsBothWays) {
    buildDay(3);
    startDay();
    ticks(6);
    EXPECT_TRUE(hudChild("mute_btn")->visible());
    EXPECT_FALSE(hudChild("unmute_btn")->visible());
    click("mute_btn");
    EXPECT_TRUE(game->soundManager->isMute);
    // One click has to reach both the sound manager and the API, which hold the mute state
    // separately.
    EXPECT_TRUE(game->apiHelper->api->isMuted);  // menu screens opened later show unmute
    EXPECT_FALSE(hudChild("mute_btn")->visible());
    EXPECT_TRUE(hudChild("unmute_btn")->visible());
    // The other direction: a change made at the API has to come back to the sound manager and swap
    // the HUD's two buttons.
    game->apiHelper->api->setSoundUnmute();  // a menu screen's button
    EXPECT_FALSE(game->soundManager->isMute);
    EXPECT_TRUE(hudChild("mute_btn")->visible());
    EXPECT_FALSE(hudChild("unmute_btn")->visible());
}

TEST_F(GameDay, HudButtonsWaitForTheDayToStart) {
    buildDay(3);
    // The pre-day panel is still sliding in: a press can reach the HUD under it.
    click("grill_btn");
    click("pause_btn");
    EXPECT_FALSE(game->hud->duringTransition);
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(game->apiHelper->api->hasScreen("MainMenu"));
    startDay();
    stage->tick();
    // The refused grill press leaves nothing behind: the first switch still goes to order.
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    EXPECT_TRUE(game->orderScreen->isActive());
}

TEST_F(GameDay, QuitBeforeTheDayStartsDropsItsObjects) {
    buildDay(5);
    // startDay was never called, so the tear-down has to cope with a day that is built but has not
    // made its first switch.
    game->quitToTitle();
    EXPECT_FALSE(game->hud);
    EXPECT_FALSE(game->controls);
    EXPECT_FALSE(game->isPaused);
}

}  // namespace
