#pragma once
// A player's run through the headless runner: the game on a headless stage with the real art,
// over the save folder the test has filled, driven by scripts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "game/support/ScratchDir.h"
#include "host/HeadlessRunner.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/Stage.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"

namespace tacoGame::testing {

class PlayerRunFixture : public ::testing::Test {
  protected:
    // An empty save folder of that name below the scratch folder, and the runs' seed.
    PlayerRunFixture(const std::string& savesName, std::uint64_t seed)
        : saves(scratchDir() / savesName), seed_(seed) {}

    void SetUp() override { std::filesystem::remove_all(saves); }

    void TearDown() override {
        closeRun();
        std::filesystem::remove_all(saves);
    }

    host::RuntimeConfig config() const {
        host::RuntimeConfig c;
        c.saveDirectory = saves;
        c.seed = seed_;
        c.dataFolder = TAQUERIA_GENERATED_DIR;
        c.debug = host::DebugOutput([](std::string_view) {});
        return c;
    }

    // The game placed on the stage (not yet started) with a runner over it, once the saves are
    // in place.
    void launch() {
        runtime = std::make_unique<host::Runtime>(config());
        runtime->art().loadBuiltInArt(runtime->dataFolder());
        stage = std::make_unique<host::Stage>(640, 480, 30);
        game = std::make_shared<tacoGame::GameModule>(*runtime);
        stage->addChild(game);
        runner = std::make_unique<host::HeadlessRunner>(*stage, out);
    }

    // Ends a run: the runner, the stage's children and the game go before their runtime, so a
    // test may launch another.
    void closeRun() {
        runner.reset();
        if (stage) {
            stage->removeChildren();
        }
        game.reset();
        stage.reset();
        runtime.reset();
    }

    // A career stored in slot 1 on `day`, written by the game's own save, before a launch.
    void storeSlotOnDay(int day, const std::string& name = "Tess") const {
        host::Runtime setup(config());
        auto module = std::make_shared<tacoGame::GameModule>(setup);
        module->createDataObjects();
        module->userData->createNewSlot(1, name);
        module->userData->currentDay = day;
        module->userData->saveData();
    }

    bool run(const std::string& text) { return runner->run(host::Script::parse(text)); }

    std::filesystem::path saves;
    std::ostringstream out;
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<tacoGame::GameModule> game;
    std::unique_ptr<host::HeadlessRunner> runner;

  private:
    std::uint64_t seed_;
};

}  // namespace tacoGame::testing
