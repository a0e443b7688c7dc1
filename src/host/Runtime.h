#pragma once
// The host runtime: the long-lived services the game reaches through its document object (art,
// random, sound, start parameters, storage, debug output). The game holds a Runtime& only.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/ArtLibrary.h"
#include "host/DebugOutput.h"
#include "host/Random.h"
#include "host/Sound.h"
#include "host/StartParams.h"
#include "host/Storage.h"

namespace host {

struct RuntimeConfig {
    // The application's default comes from Storage::defaultDirectory; empty: the current folder.
    std::filesystem::path saveDirectory;
    std::optional<std::uint64_t> seed;  // none: a random seed
    StartParams params;
    DebugOutput debug;  // stderr by default
    // The data folder: its sounds/ is the sound library's folder, its art/ the art that
    // ArtLibrary::loadBuiltInArt loads. Empty: no sounds.
    std::filesystem::path dataFolder;
};

class Runtime {
  public:
    explicit Runtime(RuntimeConfig config = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    DebugOutput& debug() { return debug_; }
    Random& random() { return random_; }
    Storage& storage() { return storage_; }
    const StartParams& params() const { return params_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    ArtLibrary& art() { return art_; }
    SoundSystem& sound() { return sound_; }

    // The app loop's step after every stage tick of `frameMs` game time: sound time moves on
    // and its "soundComplete" events go out, then what the save writer finished is delivered.
    void afterFrame(double frameMs);

  private:
    DebugOutput debug_;
    Random random_;
    StartParams params_;
    std::filesystem::path dataFolder_;
    Storage storage_;
    ArtLibrary art_;
    SoundSystem sound_;
};

}  // namespace host
