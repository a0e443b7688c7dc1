#pragma once
// Whether two bitmaps of one size hold the same pixels, for tests of drawn composites.
#include "host/BitmapData.h"

namespace tacoGame::testing {

inline bool samePixels(const host::BitmapData& a, const host::BitmapData& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tacoGame::testing
