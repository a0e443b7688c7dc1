#pragma once
// The hard black outline of the count a spoon or a sauce bottle shows during training.
#include "host/Filter.h"

namespace tacoGame {

inline host::GlowFilter trainingCountOutline() {
    return {.color = 0x000000,
            .alpha = 1,
            .blurX = 3,
            .blurY = 3,
            .strength = 1000,
            .quality = 1,
            .inner = false,
            .knockout = false};
}

}  // namespace tacoGame
