// A player's taco through the headless runner on day 2: beef grilled, flipped and poured into
// the hard shell, then built with real presses and drags from full scoops of pinto beans and
// lettuce and a squeeze of mild sauce, and finished. Its layers hold each full scoop's exact
// tally, the bins add up to each tally, and the bins are those of the checked-in file
// tests/game/fixtures/build_run_bins.txt on this run and on a second one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>

#include "game/support/PlayerRunFixture.h"
#include "host/HeadlessRunner.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/Stage.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/BuildScreen.h"

namespace {

// One line per layer: its id, its tally and its six bins.
std::string layersText(const tacoGame::Taco& taco) {
    std::ostringstream out;
    for (std::size_t i = 0; i < taco.layerTypes.size(); ++i) {
        out << taco.layerTypes[i] << ' ' << taco.layerNodeTallies[i];
        for (int b : taco.layerNodeDistributions[i]) {
            out << ' ' << b;
        }
        out << '\n';
    }
    return out.str();
}

// The pointer sweeps over the taco as a player spreads a scoop.
std::string sweep(int frames, int y) {
    std::string s;
    for (int t = 0; t < frames; t += 5) {
        s += "move " +
             std::to_string(static_cast<int>(std::lround(244 + 80 * std::sin(t * 0.05)))) + " " +
             std::to_string(y) + "\nwait 5\n";
    }
    return s;
}

class BuildPlayerRun : public tacoGame::testing::PlayerRunFixture {
  protected:
    BuildPlayerRun() : PlayerRunFixture("build_player_run_saves", 11) {}

    void SetUp() override {
        PlayerRunFixture::SetUp();
        storeSlotOnDay(2);
    }

    // One whole run in a fresh runtime; the layers of the finished taco.
    std::string playOnce() {
        launch();
        const std::string script = R"(
wait 300
click 320 360
wait 30
click gameOverlay/**/slot1MC/select_btn
wait 90
click 320 445
wait 132
click gameOverlay/@hudMC/grill_btn
wait 30
drag gameStage/**/backpansMC/@pan_beef 180 320
wait 890
drag gameStage/**/@spatulaMC 214 333
wait 930
expect gameStage/**/frontburnersMC/@pan_beef/donebubble visible
drag gameStage/**/frontburnersMC/@pan_beef 150 395
wait 60
expect gameStage/@buildScreenMC exists
wait 20
expect gameStage/@buildScreenMC/tacoholder/**/@taco_hard label open
press gameStage/@buildScreenMC/bin_pintobeans
move 230 120
wait 8
release
)" + sweep(160, 110) + R"(
expect gameStage/@buildScreenMC/topholder/@spoonMC missing
press gameStage/@buildScreenMC/bin_lettuce
move 230 100
wait 8
release
)" + sweep(160, 90) + R"(
expect gameStage/@buildScreenMC/topholder/@spoonMC missing
press gameStage/@buildScreenMC/bottleholder/@sauce_mild
move 230 80
wait 8
release
)" + sweep(170, 80) + R"(
expect gameStage/@buildScreenMC/bottleholder/@sauce_mild exists
click gameStage/@buildScreenMC/finish_btn
wait 40
expect gameStage/@buildScreenMC/tacoholder/**/@foodtrayMC x 90
)";
        EXPECT_TRUE(run(script)) << out.str();
        std::string layers;
        const auto& taco = game->buildScreen ? game->buildScreen->currentTaco : nullptr;
        EXPECT_TRUE(taco);
        if (taco) {
            EXPECT_TRUE(taco->isClosed);
            layers = layersText(*taco);
            EXPECT_EQ(taco->layerTypes,
                      (std::vector<std::string>{"beef", "pintobeans", "lettuce", "mild"}));
            EXPECT_EQ(taco->layerNodeTallies, (std::vector<int>{0, 50, 50, 100}));
            for (std::size_t i = 0; i < taco->layerTypes.size(); ++i) {
                const auto& bins = taco->layerNodeDistributions[i];
                EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0), taco->layerNodeTallies[i])
                    << taco->layerTypes[i];
            }
        }
        game->removeGame();
        closeRun();
        return layers;
    }
};

TEST_F(BuildPlayerRun, FullScoopsAndASqueezeLandInTheRecordedBins) {
    const std::string first = playOnce();
    std::ifstream file(std::string(TAQUERIA_ASSETS_DIR) +
                       "/../tests/game/fixtures/build_run_bins.txt");
    ASSERT_TRUE(file) << "no recorded bins; this run gave:\n" << first;
    const std::string recorded((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(first, recorded);
    EXPECT_EQ(playOnce(), first);
}

}  // namespace
