// The spatula and the knife: which pan a release acts on, when a press grabs, the glide back,
// gold, and the per-tool rules of day 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/grill/GrillFixture.h"

namespace {

using tacoGame::GrillTool;
using tacoGame::MeatAnimation;
using tacoGame::Pan;
using tacoGame::PanMotion;
using tacoGame::testing::GrillFixture;

class GrillTools : public GrillFixture {
  protected:
    void waitForCooking(const Pan& pan) {
        for (int i = 0; i < 60 && pan.meatClipAnimation != MeatAnimation::cook; ++i) {
            ticks(1);
        }
    }
};

TEST_F(GrillTools, AReleaseActsOnTheFirstPanWhoseMeatBoxHoldsThePointer) {
    openGrill(2, {"chicken"});
    auto beef = panOnBurner("beef", 0, 0);
    auto chicken = panOnBurner("chicken", 1, 0);
    ASSERT_TRUE(beef && chicken);
    // The chicken moved over the beef so that both meat boxes hold the pointer: the beef is
    // earlier in the list and takes the flip; only it is highlighted while the tool is held.
    chicken->clip->setX(beef->clip->x() + 20);
    auto [x, y] = meatPoint(*beef);
    x += 12;
    auto& spatula = *grill().spatula;
    pointer(spatula.clip->x(), spatula.clip->y() - 10);
    stage->mouseDown();
    pointer(x, y);
    ticks(1);
    EXPECT_TRUE(beef->clip->getChildByName("hilite")->visible());
    EXPECT_FALSE(chicken->clip->getChildByName("hilite")->visible());
    stage->mouseUp();
    EXPECT_EQ(beef->meatClipAnimation, MeatAnimation::flip);
    EXPECT_EQ(chicken->meatClipAnimation, MeatAnimation::cook);
    EXPECT_DOUBLE_EQ(spatula.clip->x(), beef->clip->x() - 60);
    EXPECT_DOUBLE_EQ(spatula.clip->y(), beef->clip->y());
}

TEST_F(GrillTools, TheMeatsBoundingBoxCountsNotItsShape) {
    openGrill(2);
    auto beef = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(beef);
    const host::Rect box = beef->meatClip->getBounds(game.get());
    // Just inside the box's corner, well off the round meat.
    useTool(*grill().knife, box.x + 1, box.y + 1);
    EXPECT_EQ(beef->meatClipAnimation, MeatAnimation::cut);
}

TEST_F(GrillTools, PansThatAreBusyOrNotOnABurnerTakeNoAction) {
    struct Case {
        const char* what;
        void (*prepare)(Pan&);
    };
    const std::vector<Case> cases = {
        {"moving onto its burner", [](Pan& p) { p.setMotion(PanMotion::movingToGrill); }},
        {"already in an action", [](Pan& p) { p.meatClipAnimation = MeatAnimation::cut; }},
        {"pouring", [](Pan& p) { p.setMotion(PanMotion::pouring); }},
        {"sliding off", [](Pan& p) { p.setMotion(PanMotion::slidingOff); }},
        {"not grilling", [](Pan& p) { p.isGrilling = false; }},
    };
    openGrill(2);
    auto beef = panOnBurner("beef", 0, 0);
    ASSERT_TRUE(beef);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool wasGrilling = beef->isGrilling;
        c.prepare(*beef);
        const int flips = beef->meatData->getFlips();
        auto [x, y] = meatPoint(*beef);
        useTool(*grill().spatula, x, y);
        EXPECT_EQ(beef->meatData->getFlips(), flips);
        EXPECT_TRUE(grill().spatula->isReturning);
        EXPECT_FALSE(grill().spatula->isActing);
        beef->setMotion(PanMotion::none);
        beef->meatClipAnimation = MeatAnimation::cook;
        beef->isGrilling = wasGrilling;
        toolsHome();
    }
}

TEST_F(GrillTools, TheSpatulaIsCaughtInItsGlideTheKnifeOnlyNearItsPlace) {
    openGrill(2);
    auto& spatula = *grill().spatula;
    auto& knife = *grill().knife;
    // Let go over nothing: both glide back.
    useTool(spatula, 400, 120);
    useTool(knife, 400, 120);
    ticks(2);
    ASSERT_TRUE(spatula.isReturning);
    ASSERT_TRUE(knife.isReturning);
    ASSERT_GT(knife.clip->x(), knife.waitX + 5);
    // The spatula is caught mid-glide; the knife is not until x <= 29.
    pointer(spatula.clip->x(), spatula.clip->y() - 10);
    stage->mouseDown();
    EXPECT_TRUE(spatula.isDragging);
    EXPECT_FALSE(spatula.isReturning);
    stage->mouseUp();
    pointer(knife.clip->x(), knife.clip->y() - 10);
    stage->mouseDown();
    EXPECT_FALSE(knife.isDragging);
    stage->mouseUp();
    // A knife let go left of its place may be caught at once.
    toolsHome();
    useTool(knife, 5, 300);
    ASSERT_TRUE(knife.isReturning);
    pointer(knife.clip->x(), knife.clip->y() - 10);
    stage->mouseDown();
    EXPECT_TRUE(knife.isDragging);
    stage->mouseUp();
    toolsHome();
    EXPECT_DOUBLE_EQ(knife.clip->x(), knife.waitX);
    EXPECT_DOUBLE_EQ(knife.clip->y(), knife.waitY);
    EXPECT_EQ(knife.clip->parent(), grill().backpansMC.get());
}

TEST_F(GrillTools, TheSpatulasInvisibleHitclipStillTakesPresses) {
    openGrill(2);
    auto& spatula = *grill().spatula;
    auto* hit = spatula.clip->findAs<host::DisplayObject>("inside/hitclip");
    ASSERT_NE(hit, nullptr);
    EXPECT_DOUBLE_EQ(hit->alpha(), 0);
    const host::Rect box = hit->getBounds(game.get());
    // The lower end of the hit area, beside the handle.
    pointer(box.x + 2, box.bottom() - 2);
    stage->mouseDown();
    EXPECT_TRUE(spatula.isDragging);
    stage->mouseUp();
}

TEST_F(GrillTools, BothToolsActAtOnceOnTwoPans) {
    openGrill(2, {"chicken"});
    auto beef = panOnBurner("beef", 0, 0);
    auto chicken = panOnBurner("chicken", 1, 1);
    ASSERT_TRUE(beef && chicken);
    flip(*beef);
    cut(*chicken);
    EXPECT_TRUE(grill().spatula->isActing);
    EXPECT_TRUE(grill().knife->isActing);
    waitForCooking(*beef);
    waitForCooking(*chicken);
    EXPECT_EQ(beef->meatData->getFlips(), 1);
    EXPECT_EQ(chicken->meatData->getCuts(), 1);
    // A cut on beef still counts.
    toolsHome();
    cut(*beef);
    waitForCooking(*beef);
    EXPECT_EQ(beef->meatData->getCuts(), 1);
    ASSERT_EQ(beef->meatData->actionLog.size(), 1u);  // only its flip: beef has no cut entry
    EXPECT_EQ(beef->meatData->actionLog[0].action, tacoGame::CookAction::Flip);
}

TEST_F(GrillTools, GoldShowsFromTheDayAfterItIsBought) {
    openGrill(2);
    EXPECT_FALSE(grill().spatula->isGold);
    own("goldspatula");
    // Bought between days: the next arrival at the grill checks again.
    game->hud->startTransition(tacoGame::StationId::order);
    ticks(20);
    game->hud->startTransition(tacoGame::StationId::grill);
    ticks(20);
    EXPECT_TRUE(grill().spatula->isGold);
    EXPECT_EQ(grill().spatula->clip->child<host::MovieClip>("inside")->currentFrame(), 2);
    EXPECT_FALSE(grill().knife->isGold);
}

}  // namespace
