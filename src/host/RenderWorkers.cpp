/*
 * Runs closures on worker threads, or on the thread that waits for them. A started task is queued,
 * and whichever of a worker or a waiting caller first sets its taken flag under mutex_ executes
 * it, with the lock released meanwhile. Dropping claims a task the same way but discards its
 * closure.
 */
#include "host/RenderWorkers.h"

#include <algorithm>

namespace host {

RenderWorkers::RenderWorkers(int threads) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

RenderWorkers::~RenderWorkers() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

std::shared_ptr<RenderWorkers::Task> RenderWorkers::start(std::function<void()> work) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    if (threads_.empty()) {
        return task;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(task);
    }
    queued_.notify_one();
    return task;
}

void RenderWorkers::wait(const std::shared_ptr<Task>& task) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!task->taken) {
        // Not begun: quicker here than handing it over and waiting.
        const auto it = std::find(queue_.begin(), queue_.end(), task);
        // Not found when there are no workers, since start then leaves the task out of the queue.
        if (it != queue_.end()) {
            queue_.erase(it);
        }
        runTask(task, lock);
        return;
    }
    finished_.wait(lock, [&task] { return task->done; });
}

void RenderWorkers::drop(const std::shared_ptr<Task>& task) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!task->taken) {
        const auto it = std::find(queue_.begin(), queue_.end(), task);
        if (it != queue_.end()) {
            queue_.erase(it);
        }
        task->taken = true;
        task->done = true;
        task->work = nullptr;
    }
}

void RenderWorkers::runTask(const std::shared_ptr<Task>& task, std::unique_lock<std::mutex>& lock) {
    // Set before unlocking, so that a concurrent wait blocks on finished_ and drop leaves the task
    // alone.
    task->taken = true;
    lock.unlock();
    task->work();
    lock.lock();
    task->done = true;
    // The closure may own the object that holds this task, as the renderer's jobs do; clearing it
    // breaks that cycle.
    task->work = nullptr;
    finished_.notify_all();
}

void RenderWorkers::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Empty here means stopping_ is set, so tasks still queued at destruction run before the
        // workers exit.
        if (queue_.empty()) {
            return;
        }
        const std::shared_ptr<Task> task = std::move(queue_.front());
        queue_.pop_front();
        runTask(task, lock);
    }
}

}  // namespace host
