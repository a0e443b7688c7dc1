/*
 * Moves a number or a clip one step nearer its target per call, keeping no state between calls.
 */
#include "tacoGame/utils/Ease.h"

#include "host/DisplayObject.h"

namespace tacoGame {

bool easeToward(double& value, double target, const Ease& ease) {
    const double gap = target - value;
    const bool arrived = ease.arrives(gap);
    if (arrived && ease.lands) {
        value = target;
    } else {
        // With divisor 4, a gap of 8 moves the value by 2 and leaves 6 for the next call.
        value += gap / ease.divisor;
    }
    return arrived;
}

bool easeClipToward(host::DisplayObject& clip, double x, double y, const Ease& ease) {
    const double dx = x - clip.x();
    const double dy = y - clip.y();
    // One axis being close is not enough; both keep easing until then.
    const bool arrived = ease.arrives(dx) && ease.arrives(dy);
    if (arrived && ease.lands) {
        clip.setPosition(x, y);
    } else {
        clip.setPosition(clip.x() + dx / ease.divisor, clip.y() + dy / ease.divisor);
    }
    return arrived;
}

}  // namespace tacoGame
