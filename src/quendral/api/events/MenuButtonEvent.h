#pragma once
// The event a clicked menu button of kind "button" sends; its type is the button's event label.
#include <memory>
#include <string>

#include "host/Event.h"

namespace quendral {

class MenuButtonEvent : public host::Event {
  public:
    explicit MenuButtonEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : host::Event(std::move(type), bubbles, cancelable) {}

    std::unique_ptr<MenuButtonEvent> clone() const {
        return std::make_unique<MenuButtonEvent>(type(), bubbles(), cancelable());
    }

    // [MenuButtonEvent type="clickStart" bubbles=true cancelable=false eventPhase=2]
    std::string toString() const;
};

}  // namespace quendral
