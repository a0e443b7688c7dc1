// A player's run through the headless runner on a slot saved at day 2: the pre-day panel, the
// day's start, pause and resume through the HUD, and QUIT from the pause menu to the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "game/support/PlayerRunFixture.h"
#include "host/Runtime.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/screens/GameHUD.h"

namespace {

class PlayerRun : public tacoGame::testing::PlayerRunFixture {
  protected:
    PlayerRun() : PlayerRunFixture("player_run_saves", 11) {}

    void SetUp() override {
        PlayerRunFixture::SetUp();
        storeSlotOnDay(2);  // a career that has finished its first day
        launch();
    }
};

TEST_F(PlayerRun, PauseResumeAndQuitToTheTitle) {
    // Title, CONTINUE on the saved slot, Continue on the pre-day panel: the day starts.
    ASSERT_TRUE(run(R"(
wait 300
click 320 360
wait 30
click gameOverlay/**/slot1MC/select_btn
wait 90
expect gameStage/@orderScreenMC missing
click 320 445
wait 132
expect gameStage/@orderScreenMC exists
expect gameOverlay/@hudMC/transition hidden
)")) << out.str();
    ASSERT_TRUE(game->controls);
    EXPECT_FALSE(game->isPaused);

    // Pause: the clock stops, and the menu's backdrop keeps the build tab under it out of reach.
    ASSERT_TRUE(run(R"(
click gameOverlay/@hudMC/pause_btn
wait 40
click 470 462
wait 10
)")) << out.str();
    EXPECT_TRUE(game->isPaused) << out.str();
    const int clock = game->controls->gameplayTimer;
    EXPECT_FALSE(game->hud->duringTransition);

    // Back to Game: the day runs on at the counter.
    ASSERT_TRUE(run(R"(
click 320 436
wait 30
expect gameStage/@orderScreenMC exists
)")) << out.str();
    EXPECT_FALSE(game->isPaused);
    EXPECT_GT(game->controls->gameplayTimer, clock);

    // Pause again, QUIT and YES: the day is dropped and the title opens.
    ASSERT_TRUE(run(R"(
click gameOverlay/@hudMC/menu_btn
wait 40
click 45 19
wait 2
expect gameOverlay/MainMenu/**/confirmquit visible
click gameOverlay/MainMenu/**/confirmquit/**/YES
wait 60
expect gameOverlay/**/@splashScreenMC visible
expect gameOverlay/@hudMC missing
expect gameStage/@orderScreenMC missing
)")) << out.str();
    EXPECT_FALSE(game->hud);
    EXPECT_FALSE(game->controls);
    EXPECT_FALSE(game->isPaused);
}

}  // namespace
