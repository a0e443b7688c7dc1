/*
 * Writes the event as one line of text for logs, with the phase as a number from 0 to 3.
 */
#include "quendral/api/events/MenuButtonEvent.h"

namespace quendral {

std::string MenuButtonEvent::toString() const {
    int phaseNumber = 0;
    // The numbers are spelled out case by case, so the text doesn't depend on how the host orders
    // or numbers its enum.
    switch (phase()) {
        case host::EventPhase::None:
            phaseNumber = 0;
            break;
        case host::EventPhase::Capturing:
            phaseNumber = 1;
            break;
        case host::EventPhase::AtTarget:
            phaseNumber = 2;
            break;
        case host::EventPhase::Bubbling:
            phaseNumber = 3;
            break;
    }
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return "[MenuButtonEvent type=\"" + type() + "\" bubbles=" + flag(bubbles()) +
           " cancelable=" + flag(cancelable()) + " eventPhase=" + std::to_string(phaseNumber) + "]";
}

}  // namespace quendral
