#pragma once
// A repeating timer on the virtual millisecond clock: "timer" every delay, "timerComplete"
// after the last repeat. Stage::tick moves the clock and fires due timers in due order.
#include <cstdint>
#include <memory>

#include "host/EventDispatcher.h"

namespace host {

class Timer : public EventDispatcher {
  public:
    // repeatCount 0: forever. Delays below 1 ms count as 1 ms.
    explicit Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();  // from now (no effect when running)
    void stop();   // keeps the count
    void reset();  // stops and sets the count to 0
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    void setDelay(double ms);  // restarts the current interval when running
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }

    // Host-internal: the clock reached this timer's due time.
    void fire();
    double dueMs() const { return static_cast<double>(due_) / 1000.0; }
    std::int64_t dueUs() const { return due_; }
    std::uint64_t order() const { return order_; }

  private:
    void schedule(std::int64_t fromUs);
    double delay_;
    int repeatCount_;
    int count_ = 0;
    bool running_ = false;
    std::int64_t due_ = 0;     // microseconds
    std::uint64_t order_ = 0;  // breaks ties between equal due times: earlier scheduled first
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // tells fire() we survived
};

// The virtual millisecond clock (getTimer): advanced by Stage::tick.
double clockMs();

}  // namespace host
