/*
 * Builds the game in the constructor, so a test body starts with a module whose data objects exist
 * but which has been put on no stage. The runtime, the save folder and the captured lines are the
 * state a test shares with the game, reached through short accessors. The destructor drops the
 * module before the runtime it was built on, then deletes the folder.
 */
#pragma once
// A game module with its data objects over a runtime that saves into a fresh temporary
// directory and captures the debug output.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/Runtime.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/MeatManager.h"

namespace tacoGame::testing {

// The process id keeps test processes running at once apart, and the counter separates calls
// within one process. Slashes in parameterised test names become underscores, since "Cases/Suite"
// would otherwise make nested folders.
inline std::filesystem::path freshSaveDirectory() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "test";
    std::replace(name.begin(), name.end(), '/', '_');
    auto dir =
        std::filesystem::temp_directory_path() /
        ("taco_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + name);
    // Process ids come round again, so a folder of this name may be left from a run that ended
    // early.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class GameFixture : public ::testing::Test {
  protected:
    GameFixture() : saveDir(freshSaveDirectory()) {
        runtime = std::make_unique<host::Runtime>(host::RuntimeConfig{
            .saveDirectory = saveDir,
            .seed = 7,
            .params = {},
            .debug = host::DebugOutput::capturing(lines),
            .dataFolder = TAQUERIA_GENERATED_DIR,
        });
        game = std::make_shared<GameModule>(*runtime);
        game->createDataObjects();
        quendral::Tracer::setLevel(quendral::Tracer::ALL);
    }
    ~GameFixture() override {
        game.reset();
        runtime.reset();
        // The overload with an error code keeps a failed delete from throwing out of the
        // destructor, which would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(saveDir, ignored);
    }

    UserData& user() { return *game->userData; }
    CustomerData& roster() { return *game->customerData; }
    GameData& shop() { return *game->gameData; }
    ChallengeManager& badges() { return *game->challengeManager; }

    // The stored record of a slot, as the storage holds it now.
    host::Value& stored(int slot) {
        return runtime->storage().getLocal("zanbostaqueria_" + std::to_string(slot), "/")->data();
    }

    bool logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Replaces the whole list with 24 ones, whatever it held before.
    void unlockAllItems() { user().toppingsUnlocked.assign(24, 1); }

    std::filesystem::path saveDir;
    std::vector<std::string> lines;
    std::unique_ptr<host::Runtime> runtime;
    std::shared_ptr<GameModule> game;
};

}  // namespace tacoGame::testing
