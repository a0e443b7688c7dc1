#pragma once
// The game module on a headless stage with the real art, booted past the logo chain, with a new
// save slot in a folder of its own; the benchmark sets the slot up, then starts the day.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/utils/APIHelper.h"

namespace bench {

class BenchGame {
  public:
    // How far the game is taken: past the logo chain with a new slot, or through its own boot
    // to the title, as a player sees it.
    enum class Boot { PastLogos, ToTitle };

    BenchGame(const std::string& name, std::uint64_t seed, Boot boot = Boot::PastLogos)
        : saves_(std::filesystem::temp_directory_path() /
                 ("taqueria_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(saves_);
        host::RuntimeConfig config;
        config.saveDirectory = saves_;
        config.seed = seed;
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        config.debug = host::DebugOutput([](std::string_view) {});
        runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadBuiltInArt(runtime->dataFolder());
        stage = std::make_unique<host::Stage>(640, 480, 30);
        game = std::make_shared<tacoGame::GameModule>(*runtime);
        stage->addChild(game);
        if (boot == Boot::ToTitle) {
            ticks(kFramesToTitle);
            return;
        }
        stage->tick();
        game->removeLoadingScreen();
        game->initializeModule();
        game->removeLicenseLogoScreen();
        game->userData->createNewSlot(1, "Bench");
    }
    ~BenchGame() {
        game->removeGame();
        stage->removeChildren();
        game.reset();
        runtime->storage().finishWrites();  // a save in flight would write into the removed folder
        std::filesystem::remove_all(saves_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    tacoGame::UserData& user() { return *game->userData; }

    // The day built and started, as the start-of-day animation ends it.
    void startDay() {
        game->setupGame();
        game->startGame();
        game->removeStartDayScreen();
        game->apiHelper->api->removeScreen("StartDayPanel");
    }

    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage->tick();
        }
    }

    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<tacoGame::GameModule> game;

  private:
    // The loading screen and the logos, up to the title's first still frame.
    static constexpr int kFramesToTitle = 250;
    std::filesystem::path saves_;
};

}  // namespace bench
