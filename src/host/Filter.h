#pragma once
// Filters and blend modes: stored on display objects, drawn by the renderer.
#include <array>
#include <cstdint>
#include <variant>

namespace host {

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;
};

struct DropShadowFilter {
    double distance = 4, angle = 45;  // degrees
    std::uint32_t color = 0x000000;
    double alpha = 1, blurX = 4, blurY = 4, strength = 1;
    int quality = 1;
    bool inner = false, knockout = false, hideObject = false;
};

// A 4x5 matrix over (r, g, b, a, 1), row-major; offsets in 0..255.
struct ColorMatrixFilter {
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
};

struct BlurFilter {
    double blurX = 4, blurY = 4;
    int quality = 1;
};

using Filter = std::variant<GlowFilter, DropShadowFilter, ColorMatrixFilter, BlurFilter>;

enum class BlendMode {
    Normal,
    Multiply,
    Screen,
    Add,
    Overlay,
    Layer,
    Erase,
    Alpha,
    Darken,
    Lighten,
    Difference,
    Subtract,
    Invert,
    HardLight
};

}  // namespace host
