/*
 * Runs timers on a virtual clock kept in whole microseconds. Running timers sit in one shared
 * queue as plain pointers, so stopping or destroying a timer takes it out. advanceClockTo moves
 * the clock from due time to due time and fires each timer on the way.
 */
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

std::int64_t& clockUs() {
    static std::int64_t us = 0;
    return us;
}

void advanceClockTo(std::int64_t until) {
    until = std::max(until, clockUs());
    auto& q = timers();
    while (true) {
        // Searched afresh on each pass, because a handler may start, stop or destroy timers.
        Timer* next = nullptr;
        for (Timer* t : q.active) {
            if (t->dueUs() <= until &&
                (next == nullptr || t->dueUs() < next->dueUs() ||
                 (t->dueUs() == next->dueUs() && t->order() < next->order()))) {
                next = t;
            }
        }
        if (next == nullptr) {
            break;
        }
        // Handlers see the clock at their own due time, not at the end of the step.
        clockUs() = std::max(clockUs(), next->dueUs());
        next->fire();
    }
    clockUs() = until;
}

Point& lastPointer() {
    static Point p;
    return p;
}
}  // namespace detail

double clockMs() {
    return static_cast<double>(detail::clockUs()) / 1000.0;
}

Timer::Timer(double delayMs, int repeatCount)
    : delay_(std::max(1.0, std::isfinite(delayMs) ? delayMs : 1.0)), repeatCount_(repeatCount) {}

Timer::~Timer() {
    detail::timers().remove(this);
}

void Timer::schedule(std::int64_t from) {
    // At least 1 ms ahead, so a repeating timer cannot keep advanceClockTo at one instant.
    due_ = from + std::max<std::int64_t>(1000, detail::toMicros(delay_));
    order_ = detail::timers().nextOrder++;
}

void Timer::start() {
    if (running_) {
        return;
    }
    // Starting again after the last repeat begins a new round.
    if (repeatCount_ > 0 && count_ >= repeatCount_) {
        count_ = 0;
    }
    running_ = true;
    schedule(detail::clockUs());
    detail::timers().active.push_back(this);
}

void Timer::stop() {
    if (!running_) {
        return;
    }
    running_ = false;
    detail::timers().remove(this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = std::max(1.0, std::isfinite(ms) ? ms : 1.0);
    if (running_) {
        schedule(detail::clockUs());
    }
}

void Timer::fire() {
    detail::DispatchScope scope;
    ++count_;
    const bool done = repeatCount_ > 0 && count_ >= repeatCount_;
    if (done) {
        stop();
    } else {
        // Counted from the due time, so no drift builds up: a 40 ms timer due at 40 is next due at
        // 80, even within one step to 100.
        schedule(due_);
    }
    // A handler may destroy this timer; the local copy can still be asked afterwards.
    const std::weak_ptr<int> alive = alive_;
    Event e(ev::timer);
    dispatchEvent(e);
    if (done && !alive.expired()) {
        Event c(ev::timerComplete);
        dispatchEvent(c);
    }
}

}  // namespace host
