#pragma once
// The one Pango set-up that both measures and draws text, so a label is drawn exactly as wide
// as it was measured.
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace host::detail {

// 72 dpi (a font size in px is a size in stage pixels) and unhinted metrics, so a layout is as
// wide at every drawing scale as it was measured. One per thread (Pango's font maps are not
// shared across threads), kept for the thread's life: loading fonts is the slow part.
PangoContext* textContext();

// Pixels to whole Pango units. A spacing or width from an art file may lie beyond what an int
// holds: it is clamped before the conversion, and NaN counts as 0.
inline int pangoUnits(double px) {
    const double units = px * PANGO_SCALE;
    if (std::isnan(units)) {
        return 0;
    }
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(std::clamp(units, lo, hi)));
}

}  // namespace host::detail
