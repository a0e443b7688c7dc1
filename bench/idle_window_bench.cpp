// The idle window: the share of a core the game takes while it shows the title, the counter or
// the grill in a real window and nobody plays, at 640 by 480 and 1280 by 960. Each case runs
// the window loop as the game does (paced frames, one tick each) for TAQUERIA_IDLE_SECONDS
// (default 20) and reports `cpu_percent`, the process's CPU time over the wall time.
// Run under xvfb-run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
// TAQUERIA_IDLE_SHOTS=DIR writes each case's screen there as a PNG, to see what was measured.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "host/Png.h"
#include "host/Window.h"
#include "tacoGame/screens/GameHUD.h"

namespace {

double cpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double idleSeconds() {
    const char* v = std::getenv("TAQUERIA_IDLE_SECONDS");
    return v != nullptr ? std::atof(v) : 20.0;
}

enum class Screen { Title, Counter, Grill };

// The game on the screen asked for: the title after the logos; the counter once the day has
// started; the grill after the move there.
std::unique_ptr<bench::BenchGame> gameOn(Screen screen) {
    using Boot = bench::BenchGame::Boot;
    auto game = std::make_unique<bench::BenchGame>(
        "idle_window_bench", 4, screen == Screen::Title ? Boot::ToTitle : Boot::PastLogos);
    if (screen == Screen::Title) {
        return game;
    }
    game->startDay();
    game->ticks(30);
    if (screen == Screen::Grill) {
        game->game->hud->startTransition(tacoGame::StationId::grill);
    }
    game->ticks(90);
    return game;
}

void BM_IdleWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const auto screen = static_cast<Screen>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    auto game = gameOn(screen);
    if (const char* shots = std::getenv("TAQUERIA_IDLE_SHOTS")) {
        host::writeStagePng(
            *game->stage, std::string(shots) + "/idle_" + std::to_string(state.range(0)) + ".png");
    }
    std::unique_ptr<host::Window> window;
    try {
        window = std::make_unique<host::Window>(
            *game->stage, host::Window::Options{width, width * 3 / 4, "bench"});
    } catch (const host::NoDisplayError& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The first frames draw everything: the idle share counts from the second second.
    using Clock = std::chrono::steady_clock;
    const auto settle = Clock::now() + std::chrono::seconds(1);
    window->run([&] { game->stage->tick(); }, [&] { return Clock::now() < settle; });
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(idleSeconds()));
        const double cpu0 = cpuSeconds();
        window->run([&] { game->stage->tick(); }, [&] { return Clock::now() < end; });
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_percent"] = 100 * (cpuSeconds() - cpu0) / wall;
    }
}
BENCHMARK(BM_IdleWindow)
    ->ArgsProduct({{static_cast<int>(Screen::Title), static_cast<int>(Screen::Counter),
                    static_cast<int>(Screen::Grill)},
                   {640, 1280}})
    ->ArgNames({"screen", "width"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
