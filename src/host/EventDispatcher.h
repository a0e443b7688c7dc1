#pragma once
// The dispatcher base: listeners by event type, usable by objects that are not displayed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Event.h"

namespace host {

using ListenerId = std::uint64_t;  // 0 is never a valid id
using Listener = std::function<void(Event&)>;

namespace detail {
struct ListenerRecord;
}

class EventDispatcher {
  public:
    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Higher priority runs first; equal priority in the order added. "enterFrame" listeners
    // are called every tick in the order added, whatever their priority or capture flag.
    ListenerId addEventListener(std::string type, Listener fn, bool useCapture = false,
                                int priority = 0);
    // False when the id is unknown or already removed. Never throws.
    bool removeEventListener(ListenerId id);
    // Removes every listener in `ids` (those already gone are skipped) and empties the list.
    void removeEventListeners(std::vector<ListenerId>& ids);
    void removeAllEventListeners();
    bool hasEventListener(std::string_view type) const;
    std::size_t listenerCount() const;

    // On display objects the event travels the tree: capture (root down to the parent),
    // target, then bubble (parent up to the root) when the event bubbles. Returns false when
    // a listener prevented the default.
    bool dispatchEvent(Event& e);

  protected:
    // The next object up the propagation path (the parent on the display tree).
    virtual EventDispatcher* eventParent() const { return nullptr; }
    // A reference that keeps this object alive while a dispatch runs (null when unowned).
    virtual std::shared_ptr<const void> keepAlive() const { return nullptr; }

  private:
    friend class Stage;
    friend class ScopedListener;
    // The record of a listener, for handles that must not outlive it (empty when unknown).
    std::weak_ptr<detail::ListenerRecord> record(ListenerId id) const;
    void invoke(Event& e, bool capturePhase);
    std::vector<std::shared_ptr<detail::ListenerRecord>> listeners_;
};

}  // namespace host
