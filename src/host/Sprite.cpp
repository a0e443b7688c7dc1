/*
 * Links a sprite to its drawing, to an optional hit area and to the stage that drags it. A hit
 * area counts the sprites that use it, so replacing the area or destroying the sprite takes one
 * off again; dragging does nothing off stage.
 */
#include "host/Sprite.h"

#include "host/Stage.h"

namespace host {

Sprite::Sprite() {
    graphics_.owner_ = this;
}

Sprite::~Sprite() {
    if (auto area = hitArea_.lock()) {
        --area->hitAreaUsers_;
    }
}

DisplayObject* Sprite::hitArea() const {
    return hitArea_.lock().get();
}

void Sprite::setHitArea(const std::shared_ptr<DisplayObject>& area) {
    // Setting the same area again is harmless: its count drops by one, then rises by one.
    if (auto old = hitArea_.lock()) {
        --old->hitAreaUsers_;
    }
    hitArea_ = area;
    if (area) {
        ++area->hitAreaUsers_;
    }
}

void Sprite::startDrag(bool lockCenter, std::optional<Rect> bounds) {
    if (Stage* s = stage()) {
        s->beginDrag(*this, lockCenter, bounds);
    }
}

void Sprite::stopDrag() {
    if (Stage* s = stage()) {
        s->endDrag(*this);
    }
}

DisplayObject* Sprite::dropTarget() const {
    return dropTarget_.lock().get();
}

std::optional<Rect> Sprite::contentBounds() const {
    return DisplayObjectContainer::contentBounds();
}

bool Sprite::hitTestLocal(Point p, bool visibleOnly) const {
    return DisplayObjectContainer::hitTestLocal(p, visibleOnly);
}

}  // namespace host
