#pragma once
// The one Pango set-up that both measures and draws text, so a label is drawn exactly as wide
// as it was measured.
#include <pango/pango.h>

namespace host::detail {

// 72 dpi (a font size in px is a size in stage pixels) and unhinted metrics, so a layout is as
// wide at every drawing scale as it was measured. One per thread (Pango's font maps are not
// shared across threads), kept for the thread's life: loading fonts is the slow part.
PangoContext* textContext();

}  // namespace host::detail
