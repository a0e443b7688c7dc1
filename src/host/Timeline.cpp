/*
 * Looks up frame labels and stop frames by linear search; of labels sharing a name, the first in
 * the list wins.
 */
#include "host/Timeline.h"

#include <algorithm>

namespace host {

std::optional<int> TimelineDef::frameOfLabel(std::string_view label) const {
    for (const auto& l : labels) {
        if (l.name == label) {
            return l.frame;
        }
    }
    return std::nullopt;
}

bool TimelineDef::isStopFrame(int frame) const {
    return std::find(stopFrames.begin(), stopFrames.end(), frame) != stopFrames.end();
}

}  // namespace host
