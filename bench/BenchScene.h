#pragma once
// Pieces the drawing benchmarks build their scenes from.
#include <cstdint>
#include <memory>

#include "host/Shape.h"

namespace bench {

// Deterministic pseudo-random numbers for the scene layout.
struct Lcg {
    std::uint32_t s = 12345;
    double next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / 16777216.0;
    }
};

// Shape `i` of a busy scene: a rectangle, circle, rounded rectangle or curved outline by
// i % 4, some outlined or half see-through, sized, placed and turned at random.
inline std::shared_ptr<host::Shape> randomShape(int i, Lcg& r) {
    auto s = std::make_shared<host::Shape>();
    host::Graphics& g = s->graphics();
    const auto color = static_cast<std::uint32_t>(r.next() * 0xFFFFFF);
    if (i % 4 == 0) {
        g.lineStyle(2, 0x000000, 1);
    }
    g.beginFill(color, i % 5 == 0 ? 0.6 : 1.0);
    const double w = 10 + r.next() * 50, h = 10 + r.next() * 50;
    switch (i % 4) {
        case 0:
            g.drawRect(0, 0, w, h);
            break;
        case 1:
            g.drawCircle(0, 0, w / 2);
            break;
        case 2:
            g.drawRoundRect(0, 0, w, h, 10, 10);
            break;
        default:
            g.moveTo(0, 0);
            g.lineTo(w, h / 3);
            g.curveTo(w, h, 0, h);
            break;
    }
    g.endFill();
    s->setPosition(r.next() * 600, r.next() * 440);
    s->setRotation(r.next() * 360 - 180);
    return s;
}

}  // namespace bench
