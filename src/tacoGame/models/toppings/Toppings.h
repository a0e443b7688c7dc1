#pragma once
// The classes Topping_<id>, one per row of ToppingTable.h.
#include <algorithm>
#include <span>

#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/models/toppings/ToppingTable.h"

namespace tacoGame {

#define TACO_DECLARE_TOPPING(id, piece, rotMin, rotMax, padX, padY, speed, nudge, rate, cap, rad, \
                             sauce, meat, glow, ramp, done, fall)                                 \
    class Topping_##id final : public Topping {                                                   \
      public:                                                                                     \
        Topping_##id() { Topping_##id::setupVars(); }                                             \
        void setupVars() override {                                                               \
            using namespace toppingTable;                                                         \
            type = #id;                                                                           \
            pieceName = piece;                                                                    \
            rotationMin = rotMin;                                                                 \
            rotationMax = rotMax;                                                                 \
            collisionPaddingX = padX;                                                             \
            collisionPaddingY = padY;                                                             \
            maxSpeed = speed;                                                                     \
            nudgeAmount = nudge;                                                                  \
            dropRate = rate;                                                                      \
            capacity = cap;                                                                       \
            radius = rad;                                                                         \
            isSauce = sauce;                                                                      \
            isMeat = meat;                                                                        \
            sauceGlowColor = glow;                                                                \
            const std::span<const std::uint32_t> colors = ramp;                                   \
            sauceColors.assign(colors.begin(), colors.end());                                     \
            sauceThicknessDone.assign(done.begin(), done.end());                                  \
            sauceThicknessFall.assign(fall.begin(), fall.end());                                  \
        }                                                                                         \
    };
TACO_TOPPING_TABLE(TACO_DECLARE_TOPPING)
#undef TACO_DECLARE_TOPPING

}  // namespace tacoGame
