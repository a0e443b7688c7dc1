#include "host/Timer.h"

#include <algorithm>
#include <cmath>

#include "host/HostInternal.h"
#include "host/Release.h"

namespace host {

namespace detail {
TimerQueue& timers() {
    static TimerQueue q;
    return q;
}

void TimerQueue::remove(Timer* t) {
    std::erase(active, t);
}

double& clock() {
    static double ms = 0;
    return ms;
}

void advanceClock(double ms) {
    const double until = clock() + ms;
    auto& q = timers();
    while (true) {
        Timer* next = nullptr;
        for (Timer* t : q.active)
            if (t->dueMs() <= until &&
                (next == nullptr || t->dueMs() < next->dueMs() ||
                 (t->dueMs() == next->dueMs() && t->order() < next->order())))
                next = t;
        if (next == nullptr)
            break;
        clock() = std::max(clock(), next->dueMs());
        next->fire();
    }
    clock() = until;
}

Point& lastPointer() {
    static Point p;
    return p;
}
}  // namespace detail

double clockMs() {
    return detail::clock();
}

Timer::Timer(double delayMs, int repeatCount)
    : delay_(std::max(1.0, std::isfinite(delayMs) ? delayMs : 1.0)), repeatCount_(repeatCount) {}

Timer::~Timer() {
    detail::timers().remove(this);
}

void Timer::schedule(double from) {
    due_ = from + delay_;
    order_ = detail::timers().nextOrder++;
}

void Timer::start() {
    if (running_)
        return;
    if (repeatCount_ > 0 && count_ >= repeatCount_)
        count_ = 0;
    running_ = true;
    schedule(detail::clock());
    detail::timers().active.push_back(this);
}

void Timer::stop() {
    if (!running_)
        return;
    running_ = false;
    detail::timers().remove(this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = std::max(1.0, std::isfinite(ms) ? ms : 1.0);
    if (running_)
        schedule(detail::clock());
}

void Timer::fire() {
    detail::DispatchScope scope;
    ++count_;
    const bool done = repeatCount_ > 0 && count_ >= repeatCount_;
    if (done)
        stop();
    else
        schedule(due_);
    const std::weak_ptr<int> alive = alive_;
    Event e(ev::timer);
    dispatchEvent(e);
    if (done && !alive.expired()) {
        Event c(ev::timerComplete);
        dispatchEvent(c);
    }
}

}  // namespace host
