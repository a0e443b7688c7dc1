// The build station's costs on a real day: one station frame while a full scoop pours with 60
// pieces falling, one landing with its composite update, and the busiest build frame drawn (a
// taco of six layers with 300 landed pieces and a 100-node squeeze falling, its strokes redrawn
// under the sauce's glow and inner shadow) at two window sizes.
// Run with --benchmark_repetitions=15 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Renderer.h"
#include "host/Runtime.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

using tacoGame::Taco;

// A started day 2 with every item owned, shown at the build station.
class Day : public bench::BenchGame {
  public:
    Day() : BenchGame("build_bench", 3) {
        user().currentDay = 2;
        user().toppingsUnlocked.assign(24, 1);
        startDay();
        ticks(12);
        game->hud->startTransition(tacoGame::StationId::build);
        ticks(12);
    }
    tacoGame::BuildScreen& station() { return *game->buildScreen; }

    // A fresh current taco, slid in and open.
    Taco& freshTaco() {
        if (station().currentTaco) {
            station().restoreAfterServing();
        }
        auto record = std::make_shared<tacoGame::MeatData>("beef");
        record->setTotalGrillTime(1800);
        station().tacoQueue.push_back(
            std::make_shared<Taco>(*game, "hard", record, *game->grillScreen->clip, 0, 0));
        station().checkForReadyTaco();
        for (int i = 0; i < 12; ++i) {
            station().currentTaco->screenUpdate();
        }
        return *station().currentTaco;
    }
    void select(Taco& taco, const std::string& id) {
        station().setNewTopping(id);
        taco.currentTopping = id;
        taco.getToppingData(true);
    }
    // Lands `count` pieces of `id` spread over the taco.
    void landPieces(Taco& taco, const std::string& id, int count, int seed) {
        select(taco, id);
        for (int i = 0; i < count; ++i) {
            taco.addBlob(140 + std::fmod((i + seed) * 37.0, 210), 60, 0);
            if (!taco.coords.empty()) {
                taco.coords.back().end = true;  // no fillers: exactly `count` pieces
            }
            if (i % 5 == 4) {
                for (int f = 0; f < 30 && !taco.coords.empty(); ++f) {
                    taco.screenUpdate();
                }
            }
        }
        while (!taco.coords.empty()) {
            taco.screenUpdate();
        }
    }
};

Day& day() {
    static Day d;
    return d;
}

void BM_BuildUpdateDuringFullScoop(benchmark::State& state) {
    Day& d = day();
    for (auto _ : state) {
        state.PauseTiming();
        Taco& taco = d.freshTaco();
        d.select(taco, "cheese");
        d.station().shouldStartPouring = true;
        taco.checkForStartPouring();
        for (int i = 0; i < 60; ++i) {
            taco.addBlob(130 + i * 3.7, 20 + (i % 6) * 10, 0);
        }
        d.station().toppingRemaining = 60;  // a full scoop still in hand
        state.ResumeTiming();
        d.station().updateScreen();
        benchmark::DoNotOptimize(taco.coords.size());
    }
}
BENCHMARK(BM_BuildUpdateDuringFullScoop)->Unit(benchmark::kMillisecond);

void BM_OneLandingWithComposite(benchmark::State& state) {
    Day& d = day();
    Taco& taco = d.freshTaco();
    const char* ids[] = {"cheese", "lettuce", "tomatoes", "onions", "guacamole"};
    int seed = 0;
    for (const char* id : ids) {
        d.landPieces(taco, id, 30, seed += 7);
    }
    d.select(taco, "guacamole");
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A piece on the floor lands in its next step.
        auto clip = d.runtime->art().createClip("topping_guacamole_chunk");
        taco.fallingBlobs->addChild(clip);
        taco.coords.push_back(tacoGame::Piece{
            .x = 150 + std::fmod(i++ * 41.0, 190), .y = 279, .speed = 0, .clip = clip});
        state.ResumeTiming();
        taco.screenUpdate();
        benchmark::DoNotOptimize(taco.layerNodeTallies.back());
    }
}
BENCHMARK(BM_OneLandingWithComposite)->Unit(benchmark::kMillisecond);

void BM_BusiestBuildFrame(benchmark::State& state) {
    Day& d = day();
    Taco& taco = d.freshTaco();
    const char* ids[] = {"cheese", "lettuce", "tomatoes", "onions"};
    int seed = 0;
    for (const char* id : ids) {
        d.landPieces(taco, id, 75, seed += 11);
    }
    // A squeeze of 100 nodes, fallen far enough that its first nodes have opened its layer.
    const auto squeeze = [&] {
        taco.coords.clear();
        d.select(taco, "mild");
        for (int i = 0; i < 100; ++i) {
            taco.addBlob(140 + i * 2.1, 40 + 30 * std::sin(i * 0.2), 0);
        }
    };
    squeeze();
    while (taco.layerTypes.size() < 6) {
        taco.screenUpdate();
    }
    const int w = static_cast<int>(state.range(0));
    const int h = w * 3 / 4;
    host::Renderer renderer;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    for (auto _ : state) {
        state.PauseTiming();
        const bool allLanded = std::all_of(taco.coords.begin(), taco.coords.end(),
                                           [](const tacoGame::Piece& p) { return p.done; });
        if (taco.coords.empty() || allLanded) {
            squeeze();
        }
        taco.screenUpdate();  // the strokes drawn afresh, as every frame
        state.ResumeTiming();
        renderer.renderStage(*d.stage, target, w, h);
    }
    state.counters["layers"] = static_cast<double>(taco.layerTypes.size());
    cairo_surface_destroy(target);
}
BENCHMARK(BM_BusiestBuildFrame)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
