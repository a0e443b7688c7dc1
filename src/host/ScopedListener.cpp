/*
 * Ties a listener's registration to the life of a handle. The constructor registers with the
 * dispatcher and keeps a weak reference to the record made there; reset() goes back through that
 * record to remove it. Moves hand record and id over together, so one handle at a time answers for
 * a listener.
 */
#include "host/ScopedListener.h"

#include <utility>

#include "host/HostInternal.h"

namespace host {

ScopedListener::ScopedListener(EventDispatcher& target, std::string type, Listener fn,
                               bool useCapture, int priority)
    : id_(target.addEventListener(std::move(type), std::move(fn), useCapture, priority)) {
    // Fetched in the body because record_ is declared before id_: as an initializer it would run
    // before the listener is registered.
    record_ = target.record(id_);
}

ScopedListener::~ScopedListener() {
    reset();
}

ScopedListener::ScopedListener(ScopedListener&& other) noexcept
    : record_(std::move(other.record_)), id_(std::exchange(other.id_, 0)) {
    other.record_.reset();
}

ScopedListener& ScopedListener::operator=(ScopedListener&& other) noexcept {
    if (this != &other) {
        reset();
        record_ = std::move(other.record_);
        other.record_.reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void ScopedListener::reset() noexcept {
    // The locked pointer keeps the record alive through its own removal. One already marked
    // removed is skipped, so its owner is not followed.
    if (const auto rec = record_.lock(); rec && !rec->removed) {
        rec->owner->removeEventListener(rec->id);
    }
    record_.reset();
    id_ = 0;
}

bool ScopedListener::active() const noexcept {
    const auto rec = record_.lock();
    return rec && !rec->removed;
}

ListenerGroup& ListenerGroup::operator=(ListenerGroup&& other) noexcept {
    if (this != &other) {
        clear();
        listeners_ = std::move(other.listeners_);
        other.listeners_.clear();
    }
    return *this;
}

ListenerId ListenerGroup::add(EventDispatcher& target, std::string type, Listener fn,
                              bool useCapture, int priority) {
    listeners_.emplace_back(target, std::move(type), std::move(fn), useCapture, priority);
    return listeners_.back().id();
}

void ListenerGroup::add(ScopedListener listener) {
    listeners_.push_back(std::move(listener));
}

void ListenerGroup::clear() noexcept {
    // Moved out first: a removal never reenters this group, but a listener's owner might.
    auto list = std::move(listeners_);
    listeners_.clear();
    while (!list.empty()) {
        list.back().reset();
        list.pop_back();
    }
}

}  // namespace host
