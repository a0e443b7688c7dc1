#pragma once
// Listeners owned by the code that added them: a handle removes its listener when it is
// destroyed, reset or assigned over, and a group removes all of its handles at once. The
// handle never keeps the dispatcher alive and never touches a dispatcher that is gone.
#include <memory>
#include <string>
#include <vector>

#include "host/EventDispatcher.h"

namespace host {

namespace detail {
struct ListenerRecord;
}

class ScopedListener {
  public:
    ScopedListener() = default;
    // Adds `fn` to `target` (as addEventListener does) and owns it.
    ScopedListener(EventDispatcher& target, std::string type, Listener fn, bool useCapture = false,
                   int priority = 0);
    ~ScopedListener();
    ScopedListener(ScopedListener&& other) noexcept;
    // Removes the listener held so far, then takes over `other`'s.
    ScopedListener& operator=(ScopedListener&& other) noexcept;
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    // Removes the listener when it is still registered; the handle is empty afterwards.
    void reset() noexcept;
    // Still registered: false when empty, reset, removed by id, or its dispatcher is gone.
    bool active() const noexcept;
    // The id addEventListener gave (0 when empty).
    ListenerId id() const noexcept { return id_; }

  private:
    // The record dies with the last reference to it and is marked removed when its
    // dispatcher drops it, so it answers for the dispatcher's life without holding it.
    std::weak_ptr<detail::ListenerRecord> record_;
    ListenerId id_ = 0;
};

// The listeners of one screen or game object: removed together by clear() or the destructor.
class ListenerGroup {
  public:
    ListenerGroup() = default;
    ~ListenerGroup() { clear(); }
    ListenerGroup(ListenerGroup&&) noexcept = default;
    ListenerGroup& operator=(ListenerGroup&& other) noexcept;
    ListenerGroup(const ListenerGroup&) = delete;
    ListenerGroup& operator=(const ListenerGroup&) = delete;

    // Adds and keeps a listener; the id is for the rare caller that removes it alone.
    ListenerId add(EventDispatcher& target, std::string type, Listener fn, bool useCapture = false,
                   int priority = 0);
    void add(ScopedListener listener);
    // Removes every listener of the group, newest first.
    void clear() noexcept;
    bool empty() const noexcept { return listeners_.empty(); }
    std::size_t size() const noexcept { return listeners_.size(); }

  private:
    std::vector<ScopedListener> listeners_;
};

}  // namespace host
