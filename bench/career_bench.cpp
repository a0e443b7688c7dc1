// The screens between two days: the set-up of the day results (with the day's save to disk
// measured on its own) and of the upgrade shop, and the busiest frame of each screen's
// animation at 640 x 480 and 1280 x 960 (`busiest_ms`: the frame whose median time over many
// runs of the animation is highest).
// BM_CareerDays: whole careful careers played by the test-side career player from the title,
// 100 days each (CAREER_BENCH_DAYS changes the count), with the time per day, the rank reached,
// the stuck runs and whether every run wrote the same slot.
// Run in Release: build/<dir>/career_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "CareerPlayer.h"
#include "host/ArtLibrary.h"
#include "host/Renderer.h"
#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/BadgeBanner.h"
#include "tacoGame/screens/PayDayScreen.h"
#include "tacoGame/screens/UpgradeScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

using Clock = std::chrono::steady_clock;

// A booted game with a new slot in a scratch folder of its own.
class Game : public bench::BenchGame {
  public:
    Game() : BenchGame("career_bench", 7) {}
    quendral::QuendralAPI& api() { return *game->apiHelper->api; }
    // A finished day's sums: ten serves.
    void finishDay() {
        for (int i = 0; i < 10; ++i) {
            user().addToDailyScore(90, 85, 80, 70, 250);
        }
        user().todayCustomers = 10;
        user().currentDay = 6;
    }
    // The day built, its panel gone: the state the chain screens start from.
    void buildDay(std::int64_t day) {
        user().currentDay = day;
        game->setupGame();
        api().removeScreen("StartDayPanel");
        stage->tick();
    }
};

struct Target {
    Target(int width, int height)
        : w(width), h(height), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Target() { cairo_surface_destroy(surface); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    int w, h;
    cairo_surface_t* surface;
};

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// ---- Set-up --------------------------------------------------------------------------------

void BM_OpenResults(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        state.PauseTiming();
        g.finishDay();
        state.ResumeTiming();
        g.api().showScreen("EndOfDay");
        state.PauseTiming();
        g.api().removeScreen("EndOfDay");
        g.stage->tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenResults)->Unit(benchmark::kMillisecond);

// The part of the results' set-up that is the slot's write to disk.
void BM_SaveSlot(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        g.user().saveData();
    }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_OpenShop(benchmark::State& state) {
    Game g;
    g.user().totalTips = 10000000;
    g.buildDay(5);
    for (auto _ : state) {
        g.game->showUpgradeScreen();
        state.PauseTiming();
        g.game->removeUpgradeScreen();
        g.stage->tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMillisecond);

// ---- Busiest frames ------------------------------------------------------------------------

// Ticks and draws frames while `running` holds, restarting with `start`. Each frame of the
// animation is timed on every run; `busiest_ms` is the highest of the frames' medians (the
// first frame of a run, with its fresh art, included).
void busiestFrame(benchmark::State& state, Game& g, const std::function<void()>& start,
                  const std::function<bool()>& running) {
    host::Renderer renderer;
    const int w = static_cast<int>(state.range(0));
    Target target(w, w * 3 / 4);
    std::vector<std::vector<double>> byFrame;
    std::size_t frame = 0;
    start();
    for (auto _ : state) {
        if (!running()) {
            state.PauseTiming();
            start();
            frame = 0;
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        g.stage->tick();
        renderer.renderStage(*g.stage, target.surface, target.w, target.h);
        const double ms = msSince(t0);
        if (byFrame.size() <= frame) {
            byFrame.resize(frame + 1);
        }
        byFrame[frame++].push_back(ms);
        benchmark::ClobberMemory();
    }
    double busiest = 0;
    for (auto& times : byFrame) {
        std::nth_element(times.begin(),
                         times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                         times.end());
        busiest = std::max(busiest, times[times.size() / 2]);
    }
    state.counters["busiest_ms"] = busiest;
}

void BM_ResultsFrames(benchmark::State& state) {
    Game g;
    busiestFrame(
        state, g,
        [&] {
            g.api().removeScreen("EndOfDay");
            g.finishDay();
            g.api().showScreen("EndOfDay");
        },
        // Through the reveal to its last step.
        [&, frames = 0]() mutable { return ++frames % 260 != 0; });
}
BENCHMARK(BM_ResultsFrames)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void BM_ShopPageTurns(benchmark::State& state) {
    Game g;
    g.user().totalTips = 10000000;
    g.buildDay(5);
    g.game->showUpgradeScreen();
    auto* shop =
        dynamic_cast<tacoGame::UpgradeScreen*>(g.api().getScreen("UpgradeScreen")->content());
    busiestFrame(
        state, g,
        [&] {
            if (shop->whichSet > 1) {
                shop->clickPrevious();
            } else {
                shop->clickNext();
            }
        },
        [&, frames = 0]() mutable { return ++frames % 24 != 0; });
}
BENCHMARK(BM_ShopPageTurns)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void BM_PreDayPanelFrames(benchmark::State& state) {
    Game g;
    g.buildDay(5);
    busiestFrame(
        state, g,
        [&] {
            g.api().removeScreen("StartDayPanel");
            g.game->showStartDayPanel();
        },
        [&, frames = 0]() mutable { return ++frames % 12 != 0; });
}
BENCHMARK(BM_PreDayPanelFrames)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void BM_PayDayFrames(benchmark::State& state) {
    Game g;
    g.buildDay(7);
    busiestFrame(
        state, g,
        [&] {
            g.game->removePayDayScreen();
            g.game->removeStartDayScreen();
            g.game->showPayDayScreen();
        },
        [&] { return g.game->paydayScreen != nullptr; });
}
BENCHMARK(BM_PayDayFrames)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

void BM_BannerFrames(benchmark::State& state) {
    Game g;
    g.buildDay(5);
    g.game->showUpgradeScreen();
    busiestFrame(
        state, g,
        [&] {
            g.user().medalsEarned.assign(60, 0);
            g.game->challengeManager->recordRank(5);
        },
        [&] { return g.game->badgeBanner->badgeDropdown != nullptr; });
}
BENCHMARK(BM_BannerFrames)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

// ---- Whole careers ---------------------------------------------------------------------------

void BM_CareerDays(benchmark::State& state) {
    const char* asked = std::getenv("CAREER_BENCH_DAYS");
    const int days = asked != nullptr ? std::max(1, std::atoi(asked)) : 100;
    const auto saves = std::filesystem::temp_directory_path() /
                       ("taqueria_career_bench_" + std::to_string(::getpid()));
    std::string firstSlot;
    bool sameSlot = true;
    int stuck = 0;
    int rank = 0;
    double playedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(saves);
        std::filesystem::create_directories(saves);
        career::CareerPlayer::Options options;
        options.skill = career::Skill::careful;
        options.seed = 5;
        options.saveDir = saves;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        career::CareerPlayer player(options);
        if (!player.play(days)) {
            state.SkipWithError(player.failure().c_str());
        }
        playedMs += msSince(t0);
        state.PauseTiming();
        const career::Summary summary = player.summary();
        stuck += summary.stuck;
        rank = summary.rank;
        // The day's last save may still be on its way to the disk.
        player.runtime().storage().finishWrites();
        std::ifstream in(saves / "zanbostaqueria_1.json", std::ios::binary);
        std::ostringstream slot;
        slot << in.rdbuf();
        if (firstSlot.empty()) {
            firstSlot = slot.str();
        } else if (slot.str() != firstSlot) {
            sameSlot = false;
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(saves);
    state.counters["ms_per_day"] = playedMs / (static_cast<double>(state.iterations()) * days);
    state.counters["days"] = days;
    state.counters["rank"] = rank;
    state.counters["stuck"] = stuck;
    state.counters["same_slot"] = sameSlot ? 1 : 0;
}
BENCHMARK(BM_CareerDays)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
