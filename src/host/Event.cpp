/*
 * Builds the event kinds with their fixed bubbling and cancelling choices, and looks up the
 * instance names of an event's targets.
 */
#include "host/Event.h"

#include <utility>

#include "host/DisplayObject.h"

namespace host {

namespace {
// A null dispatcher fails the cast and gives the empty name. That string is static so the returned
// reference stays valid.
const std::string& nameOf(EventDispatcher* d) {
    static const std::string none;
    const auto* o = dynamic_cast<const DisplayObject*>(d);
    return o != nullptr ? o->name() : none;
}
}  // namespace

const std::string& Event::targetName() const {
    return nameOf(target_);
}

const std::string& Event::currentTargetName() const {
    return nameOf(currentTarget_);
}

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

MouseEvent::MouseEvent(std::string type, bool bubbles) : Event(std::move(type), bubbles) {}

KeyboardEvent::KeyboardEvent(std::string type, unsigned code, char32_t ch)
    : Event(std::move(type), true), keyCode(code), charCode(ch) {}

// Cancelable, unlike the keyboard event above, so preventDefault takes effect here.
TextEvent::TextEvent(std::string type, std::string t)
    : Event(std::move(type), true, true), text(std::move(t)) {}

}  // namespace host
