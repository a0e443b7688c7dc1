#pragma once
// Easing a value toward a target: each step covers a fixed part of the gap that is left, and the
// motion has arrived once the gap, measured before the step, is close enough. Every glide of
// the game (pans, tools, spoons, bottles, tickets, tacos, panels, banners) is one of these.
namespace host {
class DisplayObject;
}

namespace tacoGame {

struct Ease {
    // Each step moves the value by the gap over this.
    double divisor;
    // The gap before the step at which the motion has arrived.
    double within;
    // Arrived only while the gap is under `within`, not at it.
    bool strictly = false;
    // On arrival the value is put onto the target; otherwise it goes on easing.
    bool lands = true;

    constexpr bool arrives(double gap) const {
        const double g = gap < 0 ? -gap : gap;
        return strictly ? g < within : g <= within;
    }
};

// One step of `value` toward `target`; true when it has arrived.
bool easeToward(double& value, double target, const Ease& ease);

// One step of a clip's position toward (x, y) on both axes; true when both have arrived, which
// lands the clip on both at once.
bool easeClipToward(host::DisplayObject& clip, double x, double y, const Ease& ease);

}  // namespace tacoGame
