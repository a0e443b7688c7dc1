/*
 * Stores listeners per object and delivers events to them along a path of parents. Each listener
 * lives in a shared record, held in its dispatcher's priority-sorted list and, for enterFrame,
 * also in one global list; a few tree event types are counted globally instead. Removal goes
 * through retire(), which flags the record so that running snapshots and the global list can tell
 * it is gone. dispatchEvent() fixes the path first, then calls invoke() on each object in turn.
 */
#include "host/EventDispatcher.h"

#include <algorithm>

#include "host/HostInternal.h"
#include "host/Release.h"

namespace host {

namespace {
ListenerId nextId = 1;
}

namespace detail {
FrameListeners& frameListeners() {
    static FrameListeners f;
    return f;
}

// While running is above zero nothing is erased, and dead keeps its count so that a later call can
// still do the work.
void FrameListeners::prune() {
    if (running > 0 || dead == 0) {
        return;
    }
    std::erase_if(list, [](const auto& r) { return r->removed; });
    dead = 0;
}

TreeEventCounts& treeEventCounts() {
    static TreeEventCounts c;
    return c;
}

// Null means the type is not counted; adding and retiring both look up the slot here, which keeps
// the counts balanced.
int* TreeEventCounts::slot(std::string_view type) {
    if (type == ev::added) {
        return &added;
    }
    if (type == ev::removed) {
        return &removed;
    }
    if (type == ev::addedToStage) {
        return &addedToStage;
    }
    if (type == ev::removedFromStage) {
        return &removedFromStage;
    }
    return nullptr;
}
}  // namespace detail

namespace {
void retire(detail::ListenerRecord& r) {
    // A second call must not count the same record twice.
    if (r.removed) {
        return;
    }
    r.removed = true;
    if (r.type == ev::enterFrame) {
        auto& f = detail::frameListeners();
        ++f.dead;
        // Sweeping only when over half the list is dead spreads the cost over many removals: 65
        // dead of 129 triggers it, 65 of 130 does not.
        if (f.dead > 64 && f.dead * 2 > f.list.size()) {
            f.prune();
        }
    } else if (int* n = detail::treeEventCounts().slot(r.type)) {
        --*n;
    }
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

ListenerId EventDispatcher::addEventListener(std::string type, Listener fn, bool useCapture,
                                             int priority) {
    auto rec = std::make_shared<detail::ListenerRecord>();
    rec->id = nextId++;
    rec->type = std::move(type);
    rec->fn = std::move(fn);
    rec->capture = useCapture;
    rec->priority = priority;
    rec->owner = this;
    if (rec->type == ev::enterFrame) {
        detail::frameListeners().list.push_back(rec);
    } else if (int* n = detail::treeEventCounts().slot(rec->type)) {
        ++*n;
    }
    // Keep the list sorted by priority (higher first), stable for equal priorities.
    auto pos = std::find_if(listeners_.begin(), listeners_.end(),
                            [&](const auto& r) { return r->priority < priority; });
    // Read before the move below, which leaves rec null.
    const ListenerId id = rec->id;
    listeners_.insert(pos, std::move(rec));
    return id;
}

void EventDispatcher::removeEventListeners(std::vector<ListenerId>& ids) {
    for (const ListenerId id : ids) {
        removeEventListener(id);
    }
    ids.clear();
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& r) { return r->id == id; });
    if (it == listeners_.end()) {
        return false;
    }
    // This copy keeps the record alive after the erase, as the list may hold its last reference.
    auto rec = *it;
    listeners_.erase(it);
    retire(*rec);
    return true;
}

std::weak_ptr<detail::ListenerRecord> EventDispatcher::record(ListenerId id) const {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& r) { return r->id == id; });
    if (it == listeners_.end()) {
        return {};
    }
    return *it;
}

void EventDispatcher::removeAllEventListeners() {
    // The member list is emptied before any record is retired or its callback destroyed, so code
    // reached from there finds no listeners.
    auto list = std::move(listeners_);
    listeners_.clear();
    for (auto& r : list) {
        retire(*r);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& r) { return r->type == type; });
}

std::size_t EventDispatcher::listenerCount() const {
    return listeners_.size();
}

void EventDispatcher::invoke(Event& e, bool capturePhase) {
    // Snapshot: listeners added now are not called; removed ones are skipped below.
    std::size_t matches = 0;
    // Counting first means an event nobody listens for costs no allocation.
    for (const auto& r : listeners_) {
        if (r->capture == capturePhase && r->type == e.type_) {
            ++matches;
        }
    }
    if (matches == 0) {
        return;
    }
    std::vector<std::shared_ptr<detail::ListenerRecord>> snapshot;
    snapshot.reserve(matches);
    for (const auto& r : listeners_) {
        if (r->capture == capturePhase && r->type == e.type_) {
            snapshot.push_back(r);
        }
    }
    // From here on `this` may be destroyed by a listener: only the snapshot is touched.
    EventDispatcher* const self = this;
    for (const auto& r : snapshot) {
        if (r->removed) {
            continue;
        }
        e.currentTarget_ = self;
        r->fn(e);
        if (e.stoppedNow_) {
            break;
        }
    }
}

bool EventDispatcher::dispatchEvent(Event& e) {
    detail::DispatchScope scope;
    e.target_ = this;
    // Clearing the flags lets the same event object be dispatched again.
    e.stopped_ = e.stoppedNow_ = e.prevented_ = false;

    // The path and everything on it stay alive until the dispatch returns.
    const auto selfRef = keepAlive();
    // The route is collected before any listener runs, so reparenting during the dispatch does not
    // change it.
    std::vector<EventDispatcher*> path;
    std::vector<std::shared_ptr<const void>> refs;
    for (EventDispatcher* p = eventParent(); p != nullptr; p = p->eventParent()) {
        path.push_back(p);
        refs.push_back(p->keepAlive());
    }

    e.phase_ = EventPhase::Capturing;
    // The path runs from parent to root, hence the reverse walk. stopped_ is tested only between
    // objects, so it does not cut short the current object's listeners.
    for (auto it = path.rbegin(); it != path.rend() && !e.stopped_; ++it) {
        (*it)->invoke(e, true);
    }
    if (!e.stopped_) {
        e.phase_ = EventPhase::AtTarget;
        // Passing false means capture listeners on the target itself are not called.
        invoke(e, false);
    }
    if (e.bubbles_) {
        e.phase_ = EventPhase::Bubbling;
        for (auto it = path.begin(); it != path.end() && !e.stopped_; ++it) {
            (*it)->invoke(e, false);
        }
    }
    e.phase_ = EventPhase::None;
    e.currentTarget_ = nullptr;
    return !e.prevented_;
}

}  // namespace host
