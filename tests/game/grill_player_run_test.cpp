// A player's run at the grill through the headless runner, on the day-2 career the game itself
// saved (tests/scripts/fixtures/saves_day2): a beef pan from the shelf onto a burner, flipped
// when its bubble shows, poured into the hard shell when done. The queued taco's meat record is
// what the cooking rules give for that input, which no script can read.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/support/PlayerRunFixture.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace {

using tacoGame::CookAction;
using tacoGame::MeatAction;

class GrillPlayerRun : public tacoGame::testing::PlayerRunFixture {
  protected:
    GrillPlayerRun() : PlayerRunFixture("grill_player_run_saves", 5) {}

    void SetUp() override {
        PlayerRunFixture::SetUp();
        std::filesystem::create_directories(saves);
        const auto fixture = std::filesystem::path(TAQUERIA_ASSETS_DIR).parent_path() /
                             "tests/scripts/fixtures/saves_day2";
        for (const auto& entry : std::filesystem::directory_iterator(fixture)) {
            if (entry.path().extension() == ".json") {
                std::filesystem::copy_file(entry.path(), saves / entry.path().filename());
            }
        }
        launch();
    }

    int clock() const { return game->controls->gameplayTimer; }

    std::shared_ptr<tacoGame::Pan> grillingPan() const {
        for (const auto& pan : game->grillScreen->pans) {
            if (pan->isGrilling) {
                return pan;
            }
        }
        return nullptr;
    }
};

TEST_F(GrillPlayerRun, ABeefTacoFromTheShelfToTheShellCarriesItsRecord) {
    // CONTINUE on the stored slot, the pre-day panel's Continue, the grill tab.
    ASSERT_TRUE(run(R"(
wait 300
click 320 360
wait 30
click gameOverlay/**/slot1MC/select_btn
wait 90
click 320 445
wait 132
click gameOverlay/@hudMC/grill_btn
wait 30
expect gameStage/@grillScreenMC exists
drag gameStage/**/backpansMC/@pan_beef 180 320
)")) << out.str();
    const auto pan = grillingPan();
    ASSERT_TRUE(pan);
    EXPECT_EQ(pan->totalGrillTime, 0);
    const int dropped = clock();
    const auto record = pan->meatData;

    // Waits for the flip bubble, then the spatula onto the meat.
    ASSERT_TRUE(run(R"(
wait 910
expect gameStage/**/frontburnersMC/@pan_beef/flipbubble visible
drag gameStage/**/@spatulaMC 214 333
)")) << out.str();
    const int flipped = clock() - dropped;
    ASSERT_EQ(record->getFlips(), 1);

    // Done: carried onto the hard shell; the pour ends at the build station.
    ASSERT_TRUE(run(R"(
wait 900
expect gameStage/**/frontburnersMC/@pan_beef/donebubble visible
drag gameStage/**/frontburnersMC/@pan_beef 150 395
)")) << out.str();
    // A held pan does not cook: the drag holds it for its 5 frames before the release.
    const int heldFrames = 5;
    const int poured = clock() - dropped - heldFrames;
    ASSERT_TRUE(run(R"(
wait 50
expect gameStage/@buildScreenMC exists
)")) << out.str();

    // One tick a frame on day 2 while on the burner: the flip was due at 900 and is logged at
    // the tick it started, the removal at the pour's tick.
    // Arriving at the build station took it from the queue.
    ASSERT_TRUE(game->buildScreen->tacoQueue.empty());
    ASSERT_TRUE(game->buildScreen->currentTaco);
    const auto& taco = *game->buildScreen->currentTaco;
    EXPECT_EQ(taco.shellType, "hard");
    ASSERT_EQ(taco.meatData, record);
    EXPECT_GE(flipped, 900);
    EXPECT_GE(poured, 1800);
    EXPECT_EQ(taco.meatData->meatType, "beef");
    EXPECT_EQ(taco.meatData->getFlips(), 1);
    EXPECT_EQ(taco.meatData->getCuts(), 0);
    EXPECT_EQ(taco.meatData->totalGrillTime, poured);
    EXPECT_EQ(taco.meatData->actionLog,
              (std::vector<MeatAction>{{flipped, CookAction::Flip}, {poured, CookAction::Remove}}));
    // The pan that poured has slid off and left the day; its record lives on in the taco.
    EXPECT_FALSE(pan->clip);
    EXPECT_EQ(game->hud->currentStation, tacoGame::StationId::build);
}

}  // namespace
