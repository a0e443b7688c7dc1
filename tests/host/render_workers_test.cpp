#include "host/RenderWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace host {
namespace {

// Every task runs once, and what it wrote is there once it has been waited for: with workers,
// and with none (each task then runs in the wait), waited for in order or the other way round.
TEST(RenderWorkers, EveryTaskRunsOnceAndIsDoneWhenWaitedFor) {
    for (const int threads : {0, 1, 3}) {
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + (backwards ? ", backwards" : ""));
            RenderWorkers workers(threads);
            EXPECT_EQ(workers.threads(), threads);
            constexpr int kTasks = 200;
            std::vector<int> results(kTasks, 0);
            std::vector<std::atomic<int>> runs(kTasks);
            std::vector<std::shared_ptr<RenderWorkers::Task>> tasks;
            for (int i = 0; i < kTasks; ++i) {
                tasks.push_back(workers.start([i, &results, &runs] {
                    results[static_cast<std::size_t>(i)] = i * i;
                    ++runs[static_cast<std::size_t>(i)];
                }));
            }
            for (int k = 0; k < kTasks; ++k) {
                const int i = backwards ? kTasks - 1 - k : k;
                workers.wait(tasks[static_cast<std::size_t>(i)]);
                ASSERT_EQ(results[static_cast<std::size_t>(i)], i * i) << "task " << i;
            }
            for (int i = 0; i < kTasks; ++i) {
                EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "task " << i;
            }
        }
    }
}

// Workers stop with tasks still queued that nobody waits for: each still runs, none after.
TEST(RenderWorkers, StopOnlyOnceTheirTasksHaveRun) {
    std::atomic<int> ran{0};
    {
        RenderWorkers workers(2);
        for (int i = 0; i < 50; ++i) {
            workers.start([&ran] { ++ran; });
        }
    }
    EXPECT_EQ(ran.load(), 50);
}

}  // namespace
}  // namespace host
