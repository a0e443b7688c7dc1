#pragma once
// What drawing ahead takes, as lines that compare: for tests that a screen's first frame finds
// its drawings made ahead.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/Graphics.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace tacoGame::testing {

// One line per drawing or text, with what its cached image is made from (the drawing or the
// text, its box and colour, and the linear part of its place), not where it stands.
inline std::multiset<std::string> drawingsOf(const std::vector<host::DrawingAhead>& drawings) {
    std::multiset<std::string> out;
    for (const host::DrawingAhead& d : drawings) {
        const host::Matrix& m = d.toDocument;
        std::ostringstream line;
        line << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ';
        if (const auto* tf = dynamic_cast<const host::TextField*>(d.object.get())) {
            line << "text \"" << tf->text() << "\" " << tf->boxWidth() << 'x' << tf->boxHeight()
                 << ' ' << tf->getTextFormat().font << ' ' << tf->getTextFormat().size << " #"
                 << std::hex << tf->getTextFormat().color << std::dec;
        } else if (const host::Graphics* g = d.object->graphicsIfAny()) {
            const auto b = g->bounds();
            line << "drawing of " << g->commands().size() << " at " << b->x << ',' << b->y << ' '
                 << b->width << 'x' << b->height;
        }
        out.insert(line.str());
    }
    return out;
}

}  // namespace tacoGame::testing
