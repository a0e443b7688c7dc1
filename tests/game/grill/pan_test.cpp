// Pans: cooking and doneness, the schedule with its bubbles, ready flags and log, the actions'
// lengths with plain and gold tools, the drop rules and the pour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/grill/GrillFixture.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/models/Taco.h"

namespace {

using tacoGame::CookAction;
using tacoGame::MeatAction;
using tacoGame::Pan;
using tacoGame::StationId;
using tacoGame::testing::GrillFixture;

// The suites below share one fixture that opens the grill on a chosen day with chosen meats and
// bonuses. The second unnamed namespace further down is the same one within this source, so its
// tests can use this class too.
class PanCooking : public GrillFixture {};

// The frame is one plus the whole levels cooked, held at 7. With 600 ticks a level for beef, 1799
// gives 2 full levels and frame 3, 1800 gives frame 4, and 9000 stays on 7. Chicken and pork take
// 800 ticks a level, steak 900, so the cases sit on both sides of those steps.
TEST_F(PanCooking, DonenessFrameFollowsTheMeatsTicksPerLevel) {
    struct Case {
        const char* meat;
        int ticks;
        int frame;
    };
    const std::vector<Case> cases = {
        {"beef", 1, 1},      {"beef", 599, 1},    {"beef", 600, 2},     {"beef", 1799, 3},
        {"beef", 1800, 4},   {"beef", 3599, 6},   {"beef", 3600, 7},    {"beef", 9000, 7},
        {"chicken", 799, 1}, {"chicken", 800, 2}, {"chicken", 2400, 4}, {"pork", 2399, 3},
        {"steak", 899, 1},   {"steak", 2700, 4},  {"steak", 5400, 7},
    };
    openGrill(2, {"chicken", "pork", "steak"}, {"topburner", "bottomburner"});
    const std::vector<std::pair<int, int>> burners = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::vector<std::shared_ptr<Pan>> onBurners;
    const char* meats[] = {"beef", "chicken", "pork", "steak"};
    for (std::size_t i = 0; i < 4; ++i) {
        onBurners.push_back(panOnBurner(meats[i], burners[i].first, burners[i].second));
        ASSERT_TRUE(onBurners.back());
    }
    for (const Case& c : cases) {
        for (const auto& pan : onBurners) {
            if (pan->whichTopping != c.meat) {
                continue;
            }
            // One cook step adds one tick on day 2; schedule bubbles do not matter here.
            pan->totalGrillTime = c.ticks - 1;
            // Calling the pan directly moves this one alone by a single step, so the other three
            // burners do not matter to the case.
            pan->updatePan();
            EXPECT_EQ(pan->totalGrillTime, c.ticks);
            EXPECT_EQ(pan->meatClip->currentFrame(), c.frame) << c.meat << " at " << c.ticks;
        }
    }
}

// Ten frames at two ticks each must add 20; the same ten frames with the pan in hand must add
// nothing.
TEST_F(PanCooking, DayOneCooksTwoTicksAFrameAndAHeldPanNone) {
    openGrill(1);
    game->training = false;  // the training limits are tested on their own
    auto pan = panOnBurner("beef", 1, 1);
    ASSERT_TRUE(pan);
    const int before = pan->totalGrillTime;
    ticks(10);
    EXPECT_EQ(pan->totalGrillTime, before + 20);
    // Held: no cooking, and the burner is free for others meanwhile.
    pointer(pan->clip->x() + 30, pan->clip->y() + 30);
    stage->mouseDown();
    ASSERT_TRUE(pan->isDragging());
    // The burner is given up when the pan is picked up, not when it lands elsewhere, so code that
    // looks for a free burner must expect this while a pan is held.
    EXPECT_TRUE(grill().isBurnerFree(1, 1));
    ticks(10);
    EXPECT_EQ(pan->totalGrillTime, before + 20);
    stage->mouseUp();
}

// Plays a whole cook: each due action is made as soon as its bubble shows, then the pour.
struct ScheduleCase {
    const char* meat;
    // The entries the record must hold after the pour, in order. The removal comes last, and its
    // tick doubles as the record's total cooking time.
    std::vector<MeatAction> log;
    int flips;
    int cuts;
};

class PanSchedule : public GrillFixture, public ::testing::WithParamInterface<ScheduleCase> {};

// The loop stops on the frame in which the removal comes due, which is why the total can be
// compared with the target exactly. Each action is started without delay, so its logged tick
// equals the scheduled one.
TEST_P(PanSchedule, EachDueActionShowsItsBubbleOnceAndIsLoggedAtItsTick) {
    const ScheduleCase& c = GetParam();
    openGrill(2, {"chicken", "pork", "steak"});
    auto pan = panOnBurner(c.meat, 1, 1);
    ASSERT_TRUE(pan);
    const std::string meat = c.meat;
    // The limit of 4000 frames is well above steak's 2700 ticks at one tick a frame, so a schedule
    // that gets stuck fails the assertion after the loop and does not hang.
    for (int frame = 0; frame < 4000 && !pan->readyToRemove; ++frame) {
        ticks(1);
        // Being due is not enough: the pan must also be able to take a tool, or the release would
        // have no effect on it.
        if (pan->readyToFlip && pan->canUseUtensil()) {
            EXPECT_TRUE(pan->clip->getChildByName("flipbubble")->visible());
            flip(*pan);
            // No tick runs between the flip and this check, so the bubble has to go when the
            // action starts, not when its animation ends.
            EXPECT_FALSE(pan->clip->getChildByName("flipbubble")->visible());
        } else if (pan->readyToCut && pan->canUseUtensil()) {
            EXPECT_TRUE(pan->clip->getChildByName("cutbubble")->visible());
            cut(*pan);
        }
    }
    ASSERT_TRUE(pan->readyToRemove);
    EXPECT_TRUE(pan->clip->getChildByName("donebubble")->visible());
    EXPECT_EQ(pan->totalGrillTime, game->meatManager->getTargetCookTime(meat));
    // Every action marker of the dial is marked done.
    for (std::size_t i = 2; i < pan->timerSymbols.size(); ++i) {
        EXPECT_EQ(pan->timerSymbols[i]->currentFrame(), 2) << "marker " << i;
    }
    // Taken before the pour, so the checks below do not depend on the pan still holding its
    // record.
    const auto record = pan->meatData;
    // The removal is logged when the pour starts. A held pan does not cook, so carrying it to the
    // shell adds no ticks and the entry keeps the target tick.
    dropPanCentreAt(*pan, 150, 395);
    ASSERT_TRUE(pan->isPouring());
    EXPECT_EQ(record->actionLog, c.log);
    EXPECT_EQ(record->getFlips(), c.flips);
    EXPECT_EQ(record->getCuts(), c.cuts);
    EXPECT_EQ(record->totalGrillTime, c.log.back().tick);
}

// The last argument names each case after its meat. GoogleTest needs these names to be unique and
// made of letters, digits or underscores, so a second case for the same meat would need another
// naming rule.
INSTANTIATE_TEST_SUITE_P(
    EveryMeat, PanSchedule,
    ::testing::Values(
        ScheduleCase{"beef", {{900, CookAction::Flip}, {1800, CookAction::Remove}}, 1, 0},
        ScheduleCase{"chicken",
                     {{800, CookAction::Cut}, {1600, CookAction::Flip}, {2400, CookAction::Remove}},
                     1,
                     1},
        ScheduleCase{"pork",
                     {{800, CookAction::Flip}, {1600, CookAction::Cut}, {2400, CookAction::Remove}},
                     1,
                     1},
        ScheduleCase{"steak",
                     {{900, CookAction::Cut}, {1800, CookAction::Cut}, {2700, CookAction::Remove}},
                     0,
                     2}),
    [](const auto& p) { return std::string(p.param.meat); });

TEST_F(PanCooking, AnActionDueAndNotDoneHoldsTheSchedule) {
    openGrill(2, {"chicken"});
    auto chicken = panOnBurner("chicken", 0, 1);
    ASSERT_TRUE(chicken);
    // This is past all three of chicken's entries at 800, 1600 and 2400, and past the 4800 ticks
    // at which the last doneness frame is reached. Only the waiting cut can hold the later entries
    // back.
    chicken->totalGrillTime = 5000;
    ticks(3);
    // The cut came due; the flip and the removal never do while it waits, and the meat still
    // browns to its last frame.
    EXPECT_TRUE(chicken->readyToCut);
    EXPECT_FALSE(chicken->readyToFlip);
    EXPECT_FALSE(chicken->readyToRemove);
    EXPECT_EQ(chicken->meatClip->currentFrame(), 7);
    // A flip while the cut is due counts, is not logged and leaves the cut waiting.
    flip(*chicken);
    // A plain flip lasts 22 updates, so 40 is enough for it to end. The same bound is used after
    // the flips in the next test.
    for (int i = 0; i < 40 && chicken->meatClipAnimation != tacoGame::MeatAnimation::cook; ++i) {
        ticks(1);
    }
    EXPECT_EQ(chicken->meatData->getFlips(), 1);
    EXPECT_TRUE(chicken->meatData->actionLog.empty());
    EXPECT_TRUE(chicken->readyToCut);
    // The schedule index still points at the cut: only an action that matches the current entry
    // moves it on.
    EXPECT_EQ(chicken->whichAction, 0u);
    EXPECT_TRUE(chicken->clip->getChildByName("cutbubble")->visible());
}

// An action need not wait for its bubble: if it matches the current entry it is logged at the tick
// it was made, here 500 and not 900, and the schedule moves on. The second flip then meets the
// removal entry, which it does not match, so it raises the count alone.
TEST_F(PanCooking, AnEarlyFlipCountsForItsEntryAndASecondOneIsOnlyCounted) {
    openGrill(2);
    auto beef = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(beef);
    beef->totalGrillTime = 499;
    ticks(1);
    flip(*beef);  // at tick 500, before it is due
    for (int i = 0; i < 40 && beef->meatClipAnimation != tacoGame::MeatAnimation::cook; ++i) {
        ticks(1);
    }
    EXPECT_EQ(beef->whichAction, 1u);  // on to the removal
    // The marker turns to done with the early flip, long before the dial reaches its place.
    EXPECT_EQ(beef->timerSymbols.at(2)->currentFrame(), 2);
    flip(*beef);
    for (int i = 0; i < 40 && beef->meatClipAnimation != tacoGame::MeatAnimation::cook; ++i) {
        ticks(1);
    }
    EXPECT_EQ(beef->meatData->getFlips(), 2);
    EXPECT_EQ(beef->meatData->actionLog, (std::vector<MeatAction>{{500, CookAction::Flip}}));
    EXPECT_FALSE(beef->readyToFlip);  // its bubble never came
    EXPECT_EQ(beef->whichAction, 1u);
}

TEST_F(PanCooking, CutsMoveTheCutArtOnUpToTheMeatsHighest) {
    openGrill(2, {"steak"});
    auto steak = panOnBurner("steak", 1, 0);
    ASSERT_TRUE(steak);
    // The third cut repeats the second symbol because steak has no further cut art, while the
    // count below still goes up to 3.
    for (const char* expected : {"meat_steak_cook1", "meat_steak_cook2", "meat_steak_cook2"}) {
        cut(*steak);
        // A press does not catch the knife far out on its glide back, so it has to be home before
        // the next cut can pick it up.
        toolsHome();
        EXPECT_EQ(steak->meatClip->symbolName(), expected);
    }
    EXPECT_EQ(steak->meatData->getCuts(), 3);
}

TEST_F(PanCooking, ActionLengthsWithPlainAndGoldTools) {
    struct Case {
        bool flip;
        bool gold;
        int updates;  // updates from the action's start until the tool is sent back
    };
    const std::vector<Case> cases = {
        {true, false, 22}, {true, true, 12}, {false, false, 15}, {false, true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flip ? "flip" : "cut") + (c.gold ? " gold" : " plain"));
        // Each case needs a fresh game inside one test. The framework has already run SetUp once,
        // so it is undone first; the framework's own final TearDown then matches the last SetUp
        // made here.
        TearDown();
        SetUp();
        std::vector<std::string> bonuses;
        // The bonus must be owned before the grill opens, because a tool looks for its gold
        // version on arrival at the station.
        if (c.gold) {
            bonuses = {c.flip ? "goldspatula" : "goldknife"};
        }
        openGrill(2, {}, bonuses);
        auto pan = panOnBurner("beef", 0, 0);
        ASSERT_TRUE(pan);
        auto& tool = c.flip ? static_cast<tacoGame::GrillTool&>(*grill().spatula)
                            : static_cast<tacoGame::GrillTool&>(*grill().knife);
        EXPECT_EQ(tool.isGold, c.gold);
        c.flip ? flip(*pan) : cut(*pan);
        ASSERT_TRUE(tool.isActing);
        // While it acts, the dragged tool is hidden and a copy inside the meat clip plays in its
        // place. That copy has to show the gold art on frame 2 by itself, which the next check
        // covers.
        EXPECT_FALSE(tool.clip->visible());
        EXPECT_EQ(
            pan->meatClip
                ->findAs<host::MovieClip>(std::string(c.flip ? "spatula" : "knife") + "/inside")
                ->currentFrame(),
            c.gold ? 2 : 1);
        int updates = 0;
        while (tool.isActing && updates < 100) {
            ticks(1);
            ++updates;
        }
        // Gold cuts a flip from 22 updates to 12 and a cut from 15 to 8. The same update that ends
        // the action returns the meat to cooking, shows the tool again and starts its glide.
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(pan->meatClipAnimation, tacoGame::MeatAnimation::cook);
        EXPECT_TRUE(tool.clip->visible());
        EXPECT_TRUE(tool.isReturning);
    }
}

TEST_F(PanCooking, APausedGameHoldsCookingAndTheActionButNotTheToolsGlide) {
    openGrill(2);
    auto pan = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(pan);
    flip(*pan);
    // Three frames put the flip under way but far from its 22nd update, so the pause falls in the
    // middle of the action.
    ticks(3);
    const int ticksBefore = pan->totalGrillTime;
    auto* inside = pan->meatClip->child<host::MovieClip>("inside");
    const int frameBefore = inside->currentFrame();
    game->isPaused = true;
    ticks(20);
    EXPECT_EQ(pan->totalGrillTime, ticksBefore);
    EXPECT_EQ(inside->currentFrame(), frameBefore);
    EXPECT_TRUE(grill().spatula->isActing);
    game->isPaused = false;
    // The action can end only while the game runs. The pause is then set again so that the whole
    // glide home happens under it.
    while (grill().spatula->isActing) {
        ticks(1);
    }
    game->isPaused = true;
    ticks(60);
    EXPECT_FALSE(grill().spatula->isReturning);
    EXPECT_EQ(grill().spatula->clip->x(), tacoGame::toolRow(tacoGame::ToolKind::spatula).waitX);
    // The end of the glide also puts the clip back under its resting parent, so position and
    // parent are both restored during a pause.
    EXPECT_EQ(grill().spatula->clip->parent(), grill().backpansMC.get());
    game->isPaused = false;
}

TEST_F(PanCooking, AlarmRingsWhileAnEntryWaitsAndTheHudCountsItAway) {
    openGrill(2, {"steak"}, {"steakalarm"});
    auto steak = panOnBurner("steak", 0, 0);
    ASSERT_TRUE(steak);
    EXPECT_TRUE(steak->hasAlarm);
    EXPECT_TRUE(steak->clip->getChildByName("alarm")->visible());
    game->hud->startTransition(StationId::order);
    ticks(20);
    // Set only after the station change, whose 20 frames would otherwise cook the steak past this
    // point. One more tick reaches 900, steak's first cut.
    steak->totalGrillTime = 899;
    ticks(1);
    EXPECT_TRUE(steak->readyToCut);
    EXPECT_TRUE(steak->alarmSound);
    EXPECT_EQ(steak->clip->findAs<host::MovieClip>("alarm/bells")->currentLabel(), "on");
    EXPECT_EQ(game->hud->timersGoingOff, 1);
    ticks(100);
    EXPECT_EQ(game->hud->timersGoingOff, 1);  // nothing else comes due meanwhile
    // Back at the grill the cut silences it.
    game->hud->startTransition(StationId::grill);
    ticks(20);
    // The arrival clears the HUD's count although the cut is still waiting; making the cut is what
    // must leave the pan's own alarm silent.
    EXPECT_EQ(game->hud->timersGoingOff, 0);
    cut(*steak);
    EXPECT_FALSE(steak->alarmSound);
    EXPECT_EQ(steak->clip->findAs<host::MovieClip>("alarm/bells")->currentLabel(), "off");
}

// A full turn of the dial stands for 3600 ticks, or ten ticks a degree: beef's target of 1800 lies
// at 180 degrees and its flip at 900 lies at 90.
TEST_F(PanCooking, TheDialShowsTheTargetAndTheEndMarkTurnsOnceItIsPassed) {
    openGrill(2);
    auto beef = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(beef);
    ASSERT_EQ(beef->timerSymbols.size(), 3u);  // start, end, the flip marker
    EXPECT_TRUE(beef->clip->getChildByName("timer")->visible());
    EXPECT_DOUBLE_EQ(beef->timerSymbols[1]->rotation(), 180);
    EXPECT_DOUBLE_EQ(beef->timerSymbols[2]->rotation(), 90);
    auto* end = beef->timerSymbols[1]->child<host::MovieClip>("inside");
    beef->totalGrillTime = 1799;
    beef->updatePan();
    // At exactly 1800 ticks the end mark is still on frame 2. It changes on the first tick beyond
    // the target, not on reaching it.
    EXPECT_EQ(end->currentFrame(), 2);
    beef->updatePan();  // 1801 ticks
    EXPECT_EQ(end->currentFrame(), 1);
    // The elapsed wedge is a full disc from 3600 ticks on.
    beef->totalGrillTime = 4000;
    beef->updatePan();
    const host::Rect wedge =
        beef->clip->findAs<host::Sprite>("timer/inside")->graphics().bounds().value();
    EXPECT_NEAR(wedge.width, 2 * Pan::dialRadius, 1.5);
    EXPECT_NEAR(wedge.height, 2 * Pan::dialRadius, 1.5);
}

}  // namespace

namespace {

TEST_F(PanCooking, AChickensCutTipShowsAtTheGrillOrWaitsForTheNextArrival) {
    openGrill(2, {"chicken"});
    game->hud->removeContextTraining();  // the arrival's own chicken tip
    // The first chicken put to use takes the "chicken" tip away.
    game->hud->showContextTraining("chicken");
    auto shown = panOnBurner("chicken", 0, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(game->hud->whichContextTraining, "none");
    // Due while the grill is shown: the tip, once per slot.
    shown->totalGrillTime = 799;
    // This tick brings the total to 800, when chicken's cut comes due.
    ticks(1);
    EXPECT_EQ(game->hud->whichContextTraining, "cut");
    EXPECT_TRUE(game->userData->hasTrainedCut);
    cut(*shown);
    EXPECT_EQ(game->hud->whichContextTraining, "none");
    // A tip shown at once leaves nothing for the station to remember, so the flag seen further
    // down can come only from the second chicken.
    EXPECT_FALSE(grill().readyToTrainCutting);
    // Due while the grill is hidden: the station remembers it for the HUD.
    auto hidden = panOnBurner("chicken", 1, 0);
    ASSERT_TRUE(hidden);
    game->hud->startTransition(StationId::order);
    ticks(20);
    hidden->totalGrillTime = 799;
    ticks(1);
    EXPECT_TRUE(hidden->readyToCut);
    // The flag goes up even though this slot has already been marked as trained above, so the mark
    // does not stop the station from remembering a cut.
    EXPECT_TRUE(grill().readyToTrainCutting);
}

TEST_F(PanCooking, AShelfPanCanBeTakenWhileItStillDropsIn) {
    openGrill(2);
    auto first = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(first);
    auto fresh = shelfPan("beef");
    ASSERT_TRUE(fresh);
    ticks(2);
    ASSERT_TRUE(fresh->isDropping());
    dropPanCentreAt(*fresh, 130 + 117 + 70, 192 + 51);
    // Picking the pan up ends its drop, so the move to the burner replaces that motion and does
    // not run beside it.
    EXPECT_FALSE(fresh->isDropping());
    EXPECT_TRUE(fresh->isMovingToGrill());
    EXPECT_EQ(fresh->grillSpotX, 1);
}

}  // namespace
