#include "host/Event.h"

#include <utility>

namespace host {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}

Event::~Event() = default;

MouseEvent::MouseEvent(std::string type, bool bubbles) : Event(std::move(type), bubbles) {}

KeyboardEvent::KeyboardEvent(std::string type, unsigned code, char32_t ch)
    : Event(std::move(type), true), keyCode(code), charCode(ch) {}

TextEvent::TextEvent(std::string type, std::string t)
    : Event(std::move(type), true, true), text(std::move(t)) {}

}  // namespace host
