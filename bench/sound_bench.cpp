// What sound costs the frames it lands in: the game's boot, whose logo frames start the five
// music loops, and the first play of every sound of the kit with nothing loaded yet.
//
// BM_BootFrames: one iteration boots the game (a fresh runtime, so no sound is loaded) and runs
// its first 60 frames, each a stage tick plus the sound system's step, as the app loop does.
// `slowest_ms` is the slowest of those frames, `slowest_frame` its number (1-based).
// BM_FirstPlay: one iteration finds, starts and mixes one frame of every sound of the kit in a
// fresh sound system; `music_ms` and `effect_ms` are the slowest such first play of each kind.
// Run in Release: build/<dir>/sound_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/Runtime.h"
#include "host/Sound.h"
#include "host/Stage.h"
#include "tacoGame/core/GameModule.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_BootFrames(benchmark::State& state) {
    const auto saves = std::filesystem::temp_directory_path() /
                       ("taqueria_soundbench_" + std::to_string(::getpid()));
    constexpr int kFrames = 60;
    double slowest = 0;
    int slowestFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(saves);
        host::RuntimeConfig config;
        config.saveDirectory = saves;
        config.seed = 1;
        config.debug = host::DebugOutput([](std::string_view) {});
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        auto runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadBuiltInArt(runtime->dataFolder());
        auto stage = std::make_unique<host::Stage>(640, 480, 30);
        auto game = std::make_shared<tacoGame::GameModule>(*runtime);
        stage->addChild(game);
        state.ResumeTiming();
        double worst = 0;
        int worstFrame = 0;
        for (int f = 1; f <= kFrames; ++f) {
            const auto t0 = Clock::now();
            stage->tick();
            runtime->sound().advance(1000.0 / stage->frameRate());
            if (const double ms = msSince(t0); ms > worst) {
                worst = ms;
                worstFrame = f;
            }
        }
        state.PauseTiming();
        slowest += worst;
        slowestFrame = worstFrame;
        stage->removeChildren();
        game.reset();
        stage.reset();
        runtime.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(saves);
    state.counters["slowest_ms"] = slowest / static_cast<double>(state.iterations());
    state.counters["slowest_frame"] = slowestFrame;
}
BENCHMARK(BM_BootFrames)->Unit(benchmark::kMillisecond);

void BM_FirstPlay(benchmark::State& state) {
    const std::vector<std::filesystem::path> folders = {
        std::filesystem::path(TAQUERIA_GENERATED_DIR) / "sounds"};
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folders.back(), ec)) {
        if (!entry.path().filename().string().starts_with(".")) {
            names.push_back(entry.path().stem().string());
        }
    }
    if (names.empty()) {
        state.SkipWithError("no sound kit in the build folder");
        return;
    }
    double music = 0;
    double effect = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::DebugOutput quiet([](std::string_view) {});
        auto sounds = std::make_unique<host::SoundSystem>(folders, quiet);
        state.ResumeTiming();
        double worstMusic = 0;
        double worstEffect = 0;
        for (const auto& name : names) {
            const auto t0 = Clock::now();
            if (auto sound = sounds->find(name)) {
                sounds->play(*sound, 0, 0, 0.5, 0);
            }
            sounds->advance(1000.0 / 30);
            const double ms = msSince(t0);
            double& worst = name.ends_with("_music") ? worstMusic : worstEffect;
            worst = std::max(worst, ms);
        }
        state.PauseTiming();
        music += worstMusic;
        effect += worstEffect;
        sounds.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["music_ms"] = music / n;
    state.counters["effect_ms"] = effect / n;
}
BENCHMARK(BM_FirstPlay)->Unit(benchmark::kMillisecond);

}  // namespace
