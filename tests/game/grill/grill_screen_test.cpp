// The grill station: set-up by owned items, the drop rules by position, ticks, training and
// owned burners and shells, the pour into a shell and what follows it, and the sizzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "GrillFixture.h"
#include "tacoGame/models/Taco.h"

namespace {

using gametest::GrillFixture;
using tacoGame::CookAction;
using tacoGame::MeatAction;
using tacoGame::Pan;
using tacoGame::StationId;

class GrillStation : public GrillFixture {};

TEST_F(GrillStation, SetUpMakesOnePanPerOwnedMeatAndHidesWhatIsNotOwned) {
    openGrill(2, {"chicken", "soft"});
    ASSERT_EQ(grill().pans.size(), 2u);
    EXPECT_EQ(grill().pans[0]->whichTopping, "beef");
    EXPECT_EQ(grill().pans[1]->whichTopping, "chicken");
    EXPECT_DOUBLE_EQ(grill().pans[0]->clip->x(), 137);
    EXPECT_DOUBLE_EQ(grill().pans[1]->clip->x(), 254);
    EXPECT_DOUBLE_EQ(grill().pans[0]->clip->y(), 108);
    EXPECT_TRUE(grill().shellSlot("hard")->visible());
    EXPECT_TRUE(grill().shellSlot("soft")->visible());
    EXPECT_FALSE(grill().shellSlot("pita")->visible());
    EXPECT_TRUE(grill().clip->getChildByName("fast_cover")->visible());
    EXPECT_FALSE(grill().isBurnerFree(2, 0));
    EXPECT_FALSE(grill().isBurnerFree(2, 1));
    EXPECT_TRUE(grill().isBurnerFree(1, 1));
    EXPECT_TRUE(grill().knife->clip->visible());
    // The flames started at frames 1, 2, 3, 1, 1, 2 and keep those phases as they loop.
    const int starts[] = {1, 2, 3, 1, 1, 2};
    auto* first = grill().clip->child<host::MovieClip>("flame1");
    ASSERT_NE(first, nullptr);
    for (int i = 1; i <= 6; ++i) {
        auto* flame = grill().clip->child<host::MovieClip>("flame" + std::to_string(i));
        ASSERT_NE(flame, nullptr);
        EXPECT_TRUE(flame->isPlaying());
        const int n = flame->totalFrames();
        EXPECT_EQ(((flame->currentFrame() - first->currentFrame()) % n + n) % n,
                  (starts[i - 1] - 1) % n)
            << "flame" << i;
    }
}

// Where a dropped pan ends up.
enum class Outcome { burner, shelf, trash, shell, ownBurner, offscreen };

struct DropCase {
    const char* what;
    bool cooking;  // a pan with ticks, lifted from burner (0, 0); else one from the shelf
    double x, y;   // the held clip's position at the release, before clamping
    Outcome outcome;
    int c = -1, r = -1;  // the burner taken
    const char* shell = "";
    int trainingStep = 0;      // training runs at this step when above 0
    bool blockBurner = false;  // another pan grills on the burner under the drop
};

class DropRules : public GrillFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropRules, TheFirstRuleThatAppliesDecides) {
    const DropCase& d = GetParam();
    openGrill(2, {"chicken", "pork", "soft"});
    std::shared_ptr<Pan> pan;
    if (d.cooking) {
        pan = panOnBurner("beef", 0, 0);
        ASSERT_TRUE(pan);
        ticks(5);
    } else {
        pan = shelfPan("beef");
    }
    ASSERT_TRUE(pan);
    if (d.blockBurner) {
        // The burner under the drop, as the rules will compute it, taken by a chicken.
        const double cx = d.x + 70;
        const double cy = std::min(d.y, 350.0) + 51;
        const int c = std::clamp(static_cast<int>(std::floor((cx - 130) / 117)), 0, 2);
        const int r = std::clamp(static_cast<int>(std::floor((cy - 192) / 90)), 0, 1);
        ASSERT_TRUE(panOnBurner("chicken", c, r));
    }
    if (d.trainingStep > 0) {
        game->training = true;
        game->trainingStep = d.trainingStep;
    }
    const std::size_t pansBefore = grill().pans.size();
    dropPanAt(*pan, d.x, d.y);
    EXPECT_FALSE(pan->isDragging);
    EXPECT_LE(pan->clip->y(), Pan::dragBottom);
    // A fresh pan comes exactly when a pan from the shelf is taken into use.
    const bool takenIntoUse =
        !d.cooking && (d.outcome == Outcome::burner || d.outcome == Outcome::trash ||
                       d.outcome == Outcome::shell);
    EXPECT_EQ(grill().pans.size(), pansBefore + (takenIntoUse ? 1 : 0));
    switch (d.outcome) {
        case Outcome::burner:
        case Outcome::ownBurner:
            EXPECT_TRUE(pan->isMovingToGrill);
            EXPECT_TRUE(pan->isGrilling);
            EXPECT_EQ(pan->grillSpotX, d.outcome == Outcome::ownBurner ? 0 : d.c);
            EXPECT_EQ(pan->grillSpotY, d.outcome == Outcome::ownBurner ? 0 : d.r);
            settle(*pan);
            EXPECT_EQ(pan->clip->parent(), pan->grillSpotY == 0 ? grill().backburnersMC.get()
                                                                : grill().frontburnersMC.get());
            break;
        case Outcome::shelf:
            EXPECT_TRUE(pan->isReturning);
            settle(*pan);
            EXPECT_EQ(pan->clip->parent(), grill().backpansMC.get());
            EXPECT_DOUBLE_EQ(pan->clip->x(), 137);
            break;
        case Outcome::trash:
            EXPECT_TRUE(pan->isPouring);
            EXPECT_FALSE(pan->pouringToBin);
            EXPECT_DOUBLE_EQ(pan->targetX, 500);
            EXPECT_TRUE(game->buildScreen->tacoQueue.empty());
            break;
        case Outcome::shell:
            EXPECT_TRUE(pan->isPouring);
            EXPECT_TRUE(pan->pouringToBin);
            EXPECT_EQ(grill().shellSlot(d.shell)->currentLabel(), "gone");
            ASSERT_EQ(game->buildScreen->tacoQueue.size(), 1u);
            EXPECT_EQ(game->buildScreen->tacoQueue.front()->shellType, d.shell);
            EXPECT_EQ(game->buildScreen->tacoQueue.front()->meatData->totalGrillTime,
                      pan->totalGrillTime);
            break;
        case Outcome::offscreen:
            EXPECT_TRUE(pan->isRemoving);
            break;
    }
}

// Pan clip positions (x, y) at the release; the centre is (x + 70, y + 51).
INSTANTIATE_TEST_SUITE_P(
    ByPosition, DropRules,
    ::testing::Values(
        DropCase{"shelf pan on burner (0, 0)", false, 140, 200, Outcome::burner, 0, 0},
        DropCase{"centre left of the grill counts as column 0", false, 0, 290, Outcome::burner, 0,
                 1},
        DropCase{"centre at 247 is column 1", false, 177, 290, Outcome::burner, 1, 1},
        DropCase{"centre at 246 is still column 0", false, 176, 290, Outcome::burner, 0, 1},
        DropCase{"column 2 without the extra burner: back to the shelf", false, 294, 200,
                 Outcome::shelf},
        DropCase{"column 2 without the extra burner: a cooking pan goes back", true, 294, 290,
                 Outcome::ownBurner},
        DropCase{"shelf pan above the grill line goes back", false, 200, 100, Outcome::shelf},
        DropCase{"cooking pan above the grill line takes the back row", true, 200, 100,
                 Outcome::burner, 1, 0},
        DropCase{"trash: clip x 481 is not in it", false, 411 + 70, 300, Outcome::shelf},
        DropCase{"trash: clip x 482 is", false, 482, 300, Outcome::trash},
        DropCase{"trash: clip y 282 is not in it", true, 500, 282, Outcome::ownBurner},
        DropCase{"trash wins over the shell zone, cooking pan", true, 520, 340, Outcome::trash},
        DropCase{"shell slot hard", false, 80, 345, Outcome::shell, -1, -1, "hard"},
        DropCase{"clamped below: still the hard slot", true, 80, 420, Outcome::shell, -1, -1,
                 "hard"},
        DropCase{"shell slot soft", true, 360, 345, Outcome::shell, -1, -1, "soft"},
        DropCase{"pita not owned: a cooking pan goes back to its burner", true, 240, 345,
                 Outcome::ownBurner},
        DropCase{"pita not owned: a shelf pan goes back", false, 240, 345, Outcome::shelf},
        DropCase{"between slots: back to its burner", true, 158, 345, Outcome::ownBurner},
        DropCase{"taken burner: a shelf pan goes back", false, 140, 200, Outcome::shelf, -1, -1, "",
                 0, true},
        DropCase{"taken burner: a cooking pan goes back to its own", true, 257, 290,
                 Outcome::ownBurner, -1, -1, "", 0, true},
        DropCase{"its own burner counts as free", true, 130, 192, Outcome::burner, 0, 0},
        DropCase{"training: every drop takes (1, 1)", false, 10, 200, Outcome::burner, 1, 1, "",
                 10},
        DropCase{"training before step 14: the shell zone is a burner drop", false, 80, 345,
                 Outcome::burner, 1, 1, "", 10},
        DropCase{"training: no trash", false, 520, 320, Outcome::burner, 1, 1, "", 10},
        DropCase{"training step 14: the shell zone pours", true, 80, 345, Outcome::shell, -1, -1,
                 "hard", 14}),
    [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(GrillStation, ExtraBurnersTakePansOnlyWhenOwned) {
    openGrill(2, {}, {"topburner", "bottomburner"});
    EXPECT_FALSE(grill().clip->getChildByName("fast_cover")->visible());
    EXPECT_FALSE(grill().clip->getChildByName("slow_cover")->visible());
    EXPECT_TRUE(panOnBurner("beef", 2, 0));
    EXPECT_TRUE(panOnBurner("beef", 2, 1));
}

TEST_F(GrillStation, ACookingPanWithNoBurnerLeftSlidesOff) {
    openGrill(2);
    auto pan = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(pan);
    pan->grillSpotX = -1;  // as after a return the game never makes; the rule still holds
    pan->grillSpotY = -1;
    dropPanAt(*pan, 294, 200);  // column 2 is refused
    EXPECT_TRUE(pan->isRemoving);
    EXPECT_DOUBLE_EQ(pan->targetX, Pan::offScreenLeft);
    ticks(80);
    EXPECT_FALSE(pan->clip);
    EXPECT_EQ(std::count(grill().pans.begin(), grill().pans.end(), pan), 0);
}

TEST_F(GrillStation, ATrashedShelfPanIsReplacedAndSlidesOffToTheRight) {
    openGrill(2);
    auto pan = shelfPan("beef");
    dropPanAt(*pan, 520, 320);
    ASSERT_TRUE(pan->isPouring);
    auto fresh = shelfPan("beef");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, pan);
    EXPECT_TRUE(fresh->isDropping);
    for (int i = 0; i < 60 && pan->isPouring; ++i) {
        ticks(1);
    }
    EXPECT_FALSE(pan->meatClip);
    EXPECT_TRUE(pan->isRemoving);
    EXPECT_DOUBLE_EQ(pan->targetX, Pan::offScreenRight);
    ticks(60);
    EXPECT_FALSE(pan->clip);
    EXPECT_TRUE(game->buildScreen->tacoQueue.empty());
}

TEST_F(GrillStation, RawMeatPouredIntoAShellMakesATacoWithAZeroRecord) {
    openGrill(2);
    auto pan = shelfPan("beef");
    dropPanAt(*pan, 80, 345);
    ASSERT_EQ(game->buildScreen->tacoQueue.size(), 1u);
    const auto& taco = game->buildScreen->tacoQueue.front();
    EXPECT_EQ(taco->meatData->totalGrillTime, 0);
    EXPECT_EQ(taco->meatData->actionLog, (std::vector<MeatAction>{{0, CookAction::Remove}}));
    // The taco sits over the slot at the grill's scale, in the tacos' layer.
    host::MovieClip* slot = grill().shellSlot("hard");
    EXPECT_EQ(taco->holderClip->parent(), grill().tacoholderMC.get());
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), slot->x() - 244 + 172);
    EXPECT_DOUBLE_EQ(taco->holderClip->y(), slot->y() + slot->height() / 2 - 279 + 100);
    EXPECT_DOUBLE_EQ(pan->targetX, slot->x() + 30);
    EXPECT_DOUBLE_EQ(pan->targetY, slot->y() + slot->height() / 2 - 80);
    // The tabs hide while the pour runs; the record outlives the pan.
    EXPECT_FALSE(game->hud->clip->getChildByName("grill_btn")->visible());
    ticks(120);
    EXPECT_FALSE(pan->clip);
    EXPECT_EQ(taco->meatData->meatType, "beef");
    EXPECT_EQ(shelfPan("beef")->totalGrillTime, 0);
}

TEST_F(GrillStation, ADropOverAnEmptiedSlotStillPours) {
    openGrill(2);
    dropPanAt(*shelfPan("beef"), 80, 345);
    ticks(12);  // the replacement has dropped in; the first pour still runs
    ASSERT_EQ(grill().shellSlot("hard")->currentLabel(), "gone");
    dropPanAt(*shelfPan("beef"), 80, 345);
    EXPECT_EQ(game->buildScreen->tacoQueue.size(), 2u);
}

// The end of a pour into a shell: on to the build station, or stay.
TEST_F(GrillStation, TheFirstPourOfAVisitMovesOnUnlessAnotherPanWaits) {
    struct Case {
        const char* what;
        bool otherWaits;
        bool secondPour;  // a pour after one that stayed, with nothing waiting any more
        bool switches;
    };
    const std::vector<Case> cases = {
        {"nothing waits", false, false, true},
        {"a pan on a burner waits for its flip", true, false, false},
        {"a later pour in the same visit stays too", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        openGrill(2);
        std::shared_ptr<Pan> waiting;
        if (c.otherWaits) {
            waiting = panOnBurner("beef", 0, 0);
            waiting->totalGrillTime = 899;
            ticks(1);
            ASSERT_TRUE(waiting->readyToFlip);
        }
        auto pour = [&] {
            auto pan = shelfPan("beef");
            dropPanAt(*pan, 80, 345);
            for (int i = 0; i < 60 && pan->isPouring; ++i) {
                ticks(1);
            }
            EXPECT_FALSE(pan->isPouring);
        };
        pour();
        if (c.secondPour) {
            flip(*waiting);
            ticks(30);
            ASSERT_FALSE(waiting->readyToFlip);
            pour();
        }
        EXPECT_EQ(game->hud->duringTransition, c.switches);
        if (!c.switches) {
            EXPECT_TRUE(game->hud->clip->getChildByName("grill_btn")->visible());
            EXPECT_EQ(grill().shellSlot("hard")->currentLabel(), "refill");
        }
        ticks(20);
        EXPECT_EQ(game->hud->currentStation, c.switches ? StationId::build : StationId::grill);
        // Arriving again sets the flag anew and refills every slot.
        if (c.switches) {
            game->hud->startTransition(StationId::grill);
            ticks(20);
            EXPECT_TRUE(grill().switchAfterTaco);
            EXPECT_EQ(grill().shellSlot("hard")->currentLabel(), "normal");
        }
    }
}

TEST_F(GrillStation, APourEndingAtTheBuildStationOrDuringAChangeLeavesTheTabsAlone) {
    openGrill(2);
    auto pan = shelfPan("beef");
    dropPanAt(*pan, 80, 345);
    while (pan->clip->currentFrame() < Pan::pouringFinishFrame - 2) {
        ticks(1);
    }
    // A change that runs when the pour ends: nothing follows the pour.
    game->hud->startTransition(StationId::order);
    for (int i = 0; i < 60 && pan->isPouring; ++i) {
        ticks(1);
    }
    ticks(20);
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    EXPECT_TRUE(grill().switchAfterTaco);
    // At the build station already: nothing changes either.
    game->hud->startTransition(StationId::build);
    ticks(20);
    game->hud->startTransition(StationId::grill);
    ticks(20);
    pan = shelfPan("beef");
    dropPanAt(*pan, 80, 345);
    game->hud->startTransition(StationId::build);
    for (int i = 0; i < 60 && pan->isPouring; ++i) {
        ticks(1);
    }
    EXPECT_EQ(game->hud->currentStation, StationId::build);
    EXPECT_FALSE(game->hud->duringTransition);
}

// A pour that ends after the player has gone on to the counter: the counter stays, and so do
// its tabs (the same holds for a serve or a recital under way).
TEST_F(GrillStation, APourEndingAwayFromTheGrillLeavesTheStationShown) {
    openGrill(2);
    auto pan = shelfPan("beef");
    dropPanAt(*pan, 80, 345);
    game->hud->startTransition(StationId::order);
    for (int i = 0; i < 60 && game->hud->duringTransition; ++i) {
        ticks(1);
    }
    ASSERT_TRUE(pan->isPouring);
    ASSERT_EQ(game->hud->currentStation, StationId::order);
    const bool tabsShown = game->hud->clip->getChildByName("grill_btn")->visible();
    for (int i = 0; i < 60 && pan->isPouring; ++i) {
        ticks(1);
    }
    ASSERT_FALSE(pan->isPouring);
    EXPECT_FALSE(game->hud->duringTransition);
    ticks(20);
    EXPECT_EQ(game->hud->currentStation, StationId::order);
    EXPECT_EQ(game->hud->clip->getChildByName("grill_btn")->visible(), tabsShown);
}

// The pour ends when its clip reads frame 25, and also when the clip stopped or wrapped round
// before an update could see frame 25 (so art that overshoots cannot leave a pan pouring).
TEST_F(GrillStation, APourWhoseClipMissedFrame25StillEnds) {
    for (int wrongFrame : {20, 1}) {
        SCOPED_TRACE(wrongFrame);
        TearDown();
        SetUp();
        openGrill(2);
        auto pan = shelfPan("beef");
        dropPanAt(*pan, 80, 345);
        ticks(8);  // the meat has left the pan
        ASSERT_FALSE(pan->meatClip);
        pan->clip->gotoAndStop(wrongFrame);
        ticks(1);
        EXPECT_FALSE(pan->isPouring);
        EXPECT_TRUE(pan->isRemoving);
        EXPECT_TRUE(game->hud->duringTransition);  // on to the build station
    }
}

TEST_F(GrillStation, PanUpdatesRunOnceEachWhenOneLeavesTheListMidPass) {
    openGrill(2, {"chicken"});
    auto first = panOnBurner("beef", 0, 0);
    auto second = panOnBurner("chicken", 1, 0);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(grill().pans.front(), first);
    // The first pan's slide ends in the next update and it leaves the list.
    first->sendPanOffscreen(-1);
    first->clip->setX(Pan::offScreenLeft + 1);
    const int before = second->totalGrillTime;
    grill().updateScreen();
    EXPECT_FALSE(first->clip);
    EXPECT_EQ(second->totalGrillTime, before + 1);
}

TEST_F(GrillStation, SizzleStepsByAHundredthTowardItsTarget) {
    openGrill(2);
    ASSERT_TRUE(grill().grillSound);
    grill().grillVolume = 0;
    auto pan = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(pan);
    grill().grillVolume = 0;
    std::vector<double> levels;
    for (int i = 0; i < 20; ++i) {
        ticks(1);
        levels.push_back(grill().grillVolume);
    }
    // One pan of six: up by 0.01 a frame to 0.17, then across the target and back.
    EXPECT_NEAR(levels[0], 0.01, 1e-9);
    EXPECT_NEAR(levels[16], 0.17, 1e-9);
    EXPECT_NEAR(levels[17], 0.16, 1e-9);
    EXPECT_NEAR(levels[18], 0.17, 1e-9);
    EXPECT_NEAR(grill().grillSound->volume(), levels[19], 1e-9);
    // Hidden: 0.04 while a pan grills, the level kept for the return.
    const double kept = grill().grillVolume;
    game->hud->startTransition(StationId::order);
    ticks(20);
    EXPECT_DOUBLE_EQ(grill().grillSound->volume(), 0.04);
    EXPECT_DOUBLE_EQ(grill().grillVolume, kept);
    // The pause silences it at once.
    game->hud->startTransition(StationId::grill);
    ticks(20);
    grill().quietSoundWhenPaused();
    EXPECT_DOUBLE_EQ(grill().grillSound->volume(), 0);
    EXPECT_NEAR(grill().grillVolume, kept, 0.011 * 20);
}

TEST_F(GrillStation, TheDaysEndLeavesNothingOfTheGrillBehind) {
    openGrill(2);
    auto pan = panOnBurner("beef", 0, 0);
    dropPanAt(*shelfPan("beef"), 80, 345);
    auto sizzle = grill().grillSound;
    auto taco = game->buildScreen->tacoQueue.front();
    game->removeGame();
    EXPECT_FALSE(pan->clip);
    EXPECT_FALSE(sizzle->playing());
    // The taco belongs to its queue's owner, not to the grill.
    EXPECT_TRUE(taco->holderClip);
    ticks(5);
}

}  // namespace
