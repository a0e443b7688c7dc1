#pragma once
// A few threads that run pixel work handed over by the renderer (a drawing rasterised into an
// image of its own) while the frame goes on drawing. A task touches only what it was given;
// nothing of the display list runs on these threads.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

class RenderWorkers {
  public:
    // threads: how many (0: every task runs when it is waited for, on the waiting thread).
    explicit RenderWorkers(int threads);
    ~RenderWorkers();
    RenderWorkers(const RenderWorkers&) = delete;
    RenderWorkers& operator=(const RenderWorkers&) = delete;

    class Task;
    // Queues work; the handle waits for it.
    std::shared_ptr<Task> start(std::function<void()> work);
    // Returns once the task has run: on this thread, when no worker has taken it yet.
    void wait(const std::shared_ptr<Task>& task);
    // The task is no longer wanted: it never runs unless a worker has taken it already (waiting
    // for a dropped task returns at once).
    void drop(const std::shared_ptr<Task>& task);
    int threads() const { return static_cast<int>(threads_.size()); }

  private:
    void run();
    // Runs a task taken from the queue (the lock released meanwhile).
    void runTask(const std::shared_ptr<Task>& task, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable queued_, finished_;
    std::deque<std::shared_ptr<Task>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

class RenderWorkers::Task {
    friend class RenderWorkers;
    std::function<void()> work;
    bool taken = false, done = false;
};

}  // namespace host
