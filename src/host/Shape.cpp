/*
 * Answers for a display object's bounds and hits with the drawing it owns.
 */
#include "host/Shape.h"

namespace host {

Shape::Shape() {
    graphics_.owner_ = this;
}

std::optional<Rect> Shape::contentBounds() const {
    return graphics_.bounds();
}

bool Shape::hitTestLocal(Point p, bool) const {
    return graphics_.hitTest(p.x, p.y);
}

}  // namespace host
