#pragma once
// A game module on a headless stage with the real art: booted past the logo chain on demand,
// with a new save slot in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/support/ScratchDir.h"
#include "host/DisplayObjectContainer.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame::testing {

using tacoGame::GameModule;

class StageFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        saves = tacoGame::testing::scratchDir() /
                (std::string("game_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(saves);
        host::RuntimeConfig config;
        config.saveDirectory = saves;
        config.seed = 7;
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        config.debug = host::DebugOutput([](std::string_view) {});
        runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadBuiltInArt(runtime->dataFolder());
        stage = std::make_unique<host::Stage>(640, 480, 30);
        game = std::make_shared<GameModule>(*runtime);
        stage->addChild(game);
    }

    void TearDown() override {
        if (game) {
            game->removeGame();
            stage->removeChildren();
            game.reset();
        }
        runtime->storage().finishWrites();  // a save in flight would write into the removed folder
        std::filesystem::remove_all(saves);
    }

    // Start-up without the logo chain, a new slot, and the day built (not started).
    void boot() {
        stage->tick();  // initGame runs on the frame after placing
        game->removeLoadingScreen();
        game->initializeModule();
        game->removeLicenseLogoScreen();
    }

    void buildDay(int day = 1) {
        boot();
        game->userData->createNewSlot(1, "Tester");
        game->userData->currentDay = day;
        game->setupGame();
    }

    // As the start-of-day animation ends the day's start.
    void startDay() {
        game->startGame();
        game->removeStartDayScreen();
        game->apiHelper->api->removeScreen("StartDayPanel");
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage->tick();
        }
    }

    void click(const char* button) {
        host::DisplayObject* obj = game->hud->clip->getChildByName(button);
        ASSERT_NE(obj, nullptr) << button;
        host::MouseEvent e(host::ev::click);
        obj->dispatchEvent(e);
    }

    host::DisplayObject* hudChild(const char* name) const {
        return game->hud->clip->getChildByName(name);
    }
    double coverAlpha() const { return hudChild("transition")->alpha(); }
    bool onGameStage(const host::DisplayObject& clip) const {
        return clip.parent() == game->gameStage.get();
    }

    std::filesystem::path saves;
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<GameModule> game;
};

}  // namespace tacoGame::testing
