// Day 1's grill steps, 10 to 15, through real presses and drags: the counter steps before them
// (the ticket's steps 7 and 9) belong to the counter, so the counter is set to step 10 at the
// grill, where the player stands after step 9.
#include <gtest/gtest.h>

#include <string>

#include "game/grill/GrillFixture.h"
#include "tacoGame/models/Taco.h"

namespace {

using tacoGame::Pan;
using tacoGame::StationId;
using tacoGame::testing::GrillFixture;

class GrillTraining : public GrillFixture {
  protected:
    void atStep(int step) {
        game->trainingStep = step;
        game->hud->trainingClip->gotoAndStop(step);
    }
    int step() const { return game->trainingStep; }
    std::string warning() const {
        return game->hud->trainingClip->child<host::MovieClip>("warningMC")->currentLabel();
    }
    // A press on the pan that must not pick it up.
    void pressRefused(Pan& pan) {
        pointer(pan.clip->x() + 30, pan.clip->y() + 30);
        stage->mouseDown();
        EXPECT_FALSE(pan.isDragging());
        stage->mouseUp();
    }
};

TEST_F(GrillTraining, StepsTenToFifteenAtTheGrill) {
    openGrill(1);
    ASSERT_TRUE(game->training);
    EXPECT_FALSE(grill().knife->clip->visible());  // no knife all of day 1
    atStep(10);

    // Step 10: the spatula waits; a pan dropped anywhere goes onto the middle front burner.
    pointer(grill().spatula->clip->x(), grill().spatula->clip->y() - 10);
    stage->mouseDown();
    EXPECT_FALSE(grill().spatula->isDragging);
    EXPECT_EQ(warning(), "waitflip");
    stage->mouseUp();
    auto pan = shelfPan("beef");
    dropPanAt(*pan, 10, 200);
    EXPECT_EQ(pan->grillSpotX, 1);
    EXPECT_EQ(pan->grillSpotY, 1);
    EXPECT_EQ(step(), 11);  // the fresh pan is in its place
    EXPECT_EQ(game->hud->trainingClip->currentFrame(), 11);

    // Step 11: pans stay where they are; the flip comes due after 450 frames (two ticks each).
    settle(*pan);
    pressRefused(*shelfPan("beef"));
    EXPECT_EQ(warning(), "waitmove");
    int frames = 0;
    while (step() == 11 && frames < 1000) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(step(), 12);
    EXPECT_TRUE(pan->readyToFlip);
    EXPECT_EQ(pan->totalGrillTime, 900);

    // Step 12: the flip.
    flip(*pan);
    EXPECT_EQ(step(), 13);
    pressRefused(*pan);

    // Step 13: the meat is done at 1800 ticks.
    while (step() == 13 && frames < 3000) {
        ticks(1);
        ++frames;
    }
    EXPECT_EQ(step(), 14);
    EXPECT_TRUE(pan->readyToRemove);

    // Step 14: onto the shell; the pour's start ends the step, its end moves on to the build
    // station, whose arrival ends step 15.
    dropPanAt(*pan, 80, 345);
    EXPECT_TRUE(pan->isPouring());
    EXPECT_EQ(step(), 15);
    ASSERT_EQ(game->buildScreen->tacoQueue.size(), 1u);
    for (int i = 0; i < 80 && game->hud->currentStation != StationId::build; ++i) {
        ticks(1);
    }
    EXPECT_EQ(game->hud->currentStation, StationId::build);
    EXPECT_EQ(step(), 16);
    // The arrival took the taco from the queue.
    ASSERT_TRUE(game->buildScreen->currentTaco);
    EXPECT_EQ(game->buildScreen->currentTaco->meatData->getFlips(), 1);
}

}  // namespace
