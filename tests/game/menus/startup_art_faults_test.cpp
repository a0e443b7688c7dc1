// Broken art for the start-up screens and the score panel: a missing part is an error when the
// screen is built, and nothing of it stays behind (no clip left on a layer, no handler pointing at
// a screen that was never made).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game/support/ScratchDir.h"
#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/Value.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/Scoreboard.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/IntroScreen.h"
#include "tacoGame/screens/LoadingScreen.h"
#include "tacoGame/screens/QuendralLogoScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

namespace fs = std::filesystem;
using Edit = std::function<void(host::Value& symbols)>;

host::Value readJson(const fs::path& file) {
    std::ifstream in(file);
    return host::Value::parse(in);
}

// Children without a name are passed over before the name is read. The function returns straight
// after erasing, because erasing makes the iterator unusable. It has to return void, since FAIL
// can only be used in such a function.
void dropChild(host::Value& symbol, const std::string& name) {
    auto& children = symbol["children"];
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->contains("name") && (*it)["name"] == name) {
            children.erase(it);
            return;
        }
    }
    FAIL() << "no child " << name;
}

// The game's art folder copied with one file edited.
fs::path brokenArt(const std::string& file, const Edit& edit) {
    // The folder is named after the running test, so tests do not overwrite each other's art.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir =
        tacoGame::testing::scratchDir() / (std::string("brokenart_") + info->name());
    // A copy may be left from an earlier run or from an earlier round of the same test, and it
    // would still have the previous part missing.
    fs::remove_all(dir);
    fs::copy(fs::path(TAQUERIA_ASSETS_DIR) / "art", dir, fs::copy_options::recursive);
    host::Value doc = readJson(dir / file);
    edit(doc["symbols"]);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is handed back to be loaded.
    std::ofstream(dir / file) << doc.dump(1);
    return dir;
}

class StartupArtFaults : public ::testing::Test {
  protected:
    // The art is loaded before the game is made. The game is not put on the stage here: a test
    // that needs running frames or a frame rate adds it itself.
    void boot(const fs::path& artDir) {
        host::RuntimeConfig config;
        config.saveDirectory = tacoGame::testing::scratchDir() / "brokenart_saves";
        // Slots left by another test would change what the game finds at the start.
        fs::remove_all(config.saveDirectory);
        config.seed = 3;
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        config.debug = host::DebugOutput([](std::string_view) {});
        runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadDirectory(artDir);
        stage = std::make_unique<host::Stage>();
        game = std::make_shared<tacoGame::GameModule>(*runtime);
    }

    // The game goes first, while the stage and the runtime it refers to still exist. The check for
    // a null game lets this run a second time with no effect, which happens when a test has
    // already called it by hand.
    void TearDown() override {
        if (game) {
            game->removeGame();
            stage->removeChildren();
            game.reset();
        }
        stage.reset();
        runtime.reset();
    }

    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<tacoGame::GameModule> game;
};

TEST_F(StartupArtFaults, LoadingClipWithoutItsBarIsAnErrorAndLeavesNothing) {
    boot(
        brokenArt("startup.json", [](host::Value& s) { dropChild(s["loadingMC"], "loader_bar"); }));
    // The child count before the attempt is the measure of "nothing left": a clip added ahead of
    // the failure and not taken off again would raise it.
    const int before = game->numChildren();
    EXPECT_THROW(tacoGame::LoadingScreen{*game}, host::MissingArt);
    EXPECT_EQ(game->numChildren(), before);
}

TEST_F(StartupArtFaults, MakerLogoWithoutItsButtonIsAnErrorAndLeavesNothing) {
    boot(brokenArt("startup.json", [](host::Value& s) { dropChild(s["quendralLogoMC"], "btn"); }));
    stage->addChild(game);
    const int before = game->numChildren();
    // The logo screen runs the stage at its own rate, so a failed build must leave the rate alone
    // as well as the layer; otherwise the rest of the game would play at the wrong speed.
    const double rate = stage->frameRate();
    EXPECT_THROW(tacoGame::QuendralLogoScreen{*game}, host::MissingArt);
    EXPECT_EQ(game->numChildren(), before);
    EXPECT_EQ(stage->frameRate(), rate);
}

TEST_F(StartupArtFaults, IntroWithoutSkipIsAnErrorAndLeavesNoFilmPlaying) {
    boot(brokenArt("intro.json", [](host::Value& s) { dropChild(s["introMC"], "skip_btn"); }));
    stage->addChild(game);
    stage->tick();  // initGame
    ASSERT_TRUE(game->gameStage);
    const int before = game->gameStage->numChildren();
    EXPECT_THROW(game->showIntroScreen(), host::MissingArt);
    // The exception comes before a finished screen can be handed to the game, so the member stays
    // null.
    EXPECT_EQ(game->introScreen, nullptr);
    EXPECT_EQ(game->gameStage->numChildren(), before);
    // Nothing calls back into the screen that was never made.
    stage->tick();
    stage->tick();
}

TEST_F(StartupArtFaults, ScorePanelWithoutItsBackgroundLabelIsAnErrorAndLeavesNothing) {
    // The background loses the label for the submitting size and keeps the one for viewing. The
    // same art can then show both a failed panel and a working one.
    boot(brokenArt("menus.json", [](host::Value& s) { s["hs_bgMC"]["labels"].erase("large"); }));
    stage->addChild(game);
    stage->tick();  // initGame
    quendral::QuendralAPI& api = *game->apiHelper->api;
    const int before = api.container.numChildren();
    EXPECT_THROW(api.showScoreboard("t", nullptr, true, true, true), host::MissingLabel);
    // The failed panel must not count as open, or the next call would try to close it first.
    EXPECT_FALSE(api.scoreboardIsOpen());
    EXPECT_EQ(api.container.numChildren(), before);
    // The small panel still opens.
    api.showScoreboard("t", nullptr);
    EXPECT_TRUE(api.scoreboardIsOpen());
}

TEST_F(StartupArtFaults, HudWithoutAPartItNeedsIsAnErrorAndLeavesNothing) {
    // A station's ring, checked through the station table, and one of the HUD's own parts.
    for (const char* part : {"build_ring", "fps_txt"}) {
        SCOPED_TRACE(part);
        // Each round builds a whole new game with a different part missing.
        boot(brokenArt("hud.json", [part](host::Value& s) { dropChild(s["hudMC"], part); }));
        stage->addChild(game);
        stage->tick();  // initGame
        // These calls walk the start-up chain by hand up to a career in slot 1, so that setupGame
        // has what it needs and the missing part is the one thing that can fail.
        game->removeLoadingScreen();
        game->initializeModule();
        game->removeLicenseLogoScreen();
        game->userData->createNewSlot(1, "Tester");
        const int before = game->gameOverlay->numChildren();
        // A try block is used in place of EXPECT_THROW because the error's own text is examined:
        // it names the clip and mentions the part that was dropped.
        try {
            game->setupGame();
            ADD_FAILURE() << "no error";
        } catch (const host::MissingArt& e) {
            EXPECT_EQ(e.name(), "hudMC");
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        EXPECT_EQ(game->gameOverlay->numChildren(), before);
        // This has to run before the next round, because boot replaces the runtime first, and the
        // old game must be gone by then as it refers to that runtime.
        TearDown();
    }
}

}  // namespace
