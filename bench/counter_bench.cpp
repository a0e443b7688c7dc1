// The counter in a running day: eight customers walking across the lobby and animating their
// figures, with every lobby decoration bought. BM_CounterTick is one stage tick (the day's cycle,
// the walks, every timeline); BM_CounterFrame draws the counter at 640 x 480 and 1280 x 960. When
// the customers have all reached their places they are sent in again (outside the timing), so every
// measured frame has eight walking.
// Run in Release: build/<dir>/bench/counter_bench --benchmark_repetitions=15
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "host/Renderer.h"
#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

class CounterDay : public bench::BenchGame {
  public:
    CounterDay() : BenchGame("counter_bench", 5) {
        tacoGame::UserData& user = this->user();
        user.currentDay = 20;
        user.myRank = 10;  // eight customers a day
        for (int n = 8; n <= 54; ++n) {
            user.customersUnlocked[static_cast<std::size_t>(n)] = 1;
            user.customerFirstVisit[static_cast<std::size_t>(n)] = 1;
        }
        std::fill(user.bonusUpgrades.begin(), user.bonusUpgrades.end(), 1);
        startDay();
        ticks(10);
        sendInEight();
    }

    // Empties the lines, sends the whole lineup in again and has them walk off across the lobby
    // one after the other, as after their orders; they walk on into the wait line.
    void sendInEight() {
        tacoGame::CustomerManager& m = *game->customerManager;
        m.destroy();
        m.totalCustomers = 0;
        for (int i = 0; i < 8; ++i) {
            m.spawnCustomer();
        }
        while (!m.orderline.empty()) {
            m.orderline.front()->moveToLeaveLine();
            for (int i = 0; i < 12; ++i) {
                stage->tick();
            }
        }
    }
    bool allWalking() const {
        const tacoGame::CustomerManager& m = *game->customerManager;
        int walking = 0;
        for (const auto* line : {&m.leaveline, &m.waitline}) {
            walking += static_cast<int>(std::count_if(line->begin(), line->end(),
                                                      [](const auto& c) { return c->isWalking; }));
        }
        return walking == 8;
    }
};

void BM_CounterTick(benchmark::State& state) {
    CounterDay day;
    for (auto _ : state) {
        if (!day.allWalking()) {
            state.PauseTiming();
            day.sendInEight();
            state.ResumeTiming();
        }
        day.stage->tick();
    }
}
BENCHMARK(BM_CounterTick)->Unit(benchmark::kMicrosecond);

void BM_CounterFrame(benchmark::State& state) {
    CounterDay day;
    const int w = static_cast<int>(state.range(0));
    const int h = w * 3 / 4;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    host::Renderer renderer;
    for (auto _ : state) {
        state.PauseTiming();
        if (!day.allWalking()) {
            day.sendInEight();
        }
        day.stage->tick();
        state.ResumeTiming();
        renderer.renderStage(*day.stage, surface, w, h);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CounterFrame)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
