// The frame that saves: the day's-end save of a career slot, with the disk's sync taking as
// long as the argument says (0 ms, or 100 ms as on a busy disk, through the save fault hook).
// `frame_ms` is the save as the frame sees it; the write itself runs on the storage's writer
// thread and is waited for outside the timing.
// Run in Release: build/<dir>/save_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "BenchGame.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_SaveFrame(benchmark::State& state) {
    bench::BenchGame game("savebench", 7);
    const auto syncDelay = std::chrono::milliseconds(state.range(0));
    game.runtime->storage().setSaveFault([syncDelay](host::SaveStep step) {
        if (step == host::SaveStep::Sync) {
            std::this_thread::sleep_for(syncDelay);
        }
        return false;
    });
    double total = 0;
    double slowest = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.user().totalScore += 10;
        game.user().saveData();
        game.runtime->storage().deliver();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        total += ms;
        slowest = std::max(slowest, ms);
        state.PauseTiming();
        game.runtime->storage().finishWrites();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = total / static_cast<double>(state.iterations());
    state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_SaveFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
