/*
 * Shows one of three state objects as the button's only child and swaps it as mouse events arrive.
 * The listeners set up in the constructor pick a state, and show() puts its object in place.
 * pressedHere_ carries a press from one event to the next, so a pointer dragged off and back finds
 * the button down again. The hit object is never a child: it only answers hit tests and widens the
 * bounds.
 */
#include "host/SimpleButton.h"

#include "host/Event.h"
#include "host/Stage.h"

namespace host {

SimpleButton::SimpleButton(std::shared_ptr<DisplayObject> up, std::shared_ptr<DisplayObject> over,
                           std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {
    // The states are the button's face, never targets of their own.
    setMouseChildren(false);
    // Listeners on the button itself die with it, so capturing `this` is safe.
    addEventListener(ev::rollOver, [this](Event&) { onRollOver(); });
    addEventListener(ev::rollOut, [this](Event&) { onRollOut(); });
    addEventListener(ev::mouseDown, [this](Event&) { onMouseDown(); });
    addEventListener(ev::mouseUp, [this](Event&) { onMouseUp(); });
    show(State::Up);
}

SimpleButton::~SimpleButton() = default;

DisplayObject* SimpleButton::shownState() const {
    return numChildren() > 0 ? getChildAt(0) : nullptr;
}

void SimpleButton::show(State s) {
    state_ = s;
    const std::shared_ptr<DisplayObject>& want = s == State::Up     ? up_
                                                 : s == State::Over ? over_
                                                                    : down_;
    // An object that serves two states stays in place instead of being removed and added again. A
    // null state leaves the button without a child.
    if (numChildren() == 1 && getChildAt(0) == want.get()) {
        return;
    }
    removeChildren();
    if (want) {
        addChild(want);
    }
}

// Shows the current state again, so the new object appears at once if it is the one in use.
void SimpleButton::setUpState(std::shared_ptr<DisplayObject> s) {
    up_ = std::move(s);
    show(state_);
}

void SimpleButton::setOverState(std::shared_ptr<DisplayObject> s) {
    over_ = std::move(s);
    show(state_);
}

void SimpleButton::setDownState(std::shared_ptr<DisplayObject> s) {
    down_ = std::move(s);
    show(state_);
}

void SimpleButton::setHitTestState(std::shared_ptr<DisplayObject> s) {
    hit_ = std::move(s);
    // The hit object counts in contentBounds() but is not a child, so no child change marks the
    // bounds as stale.
    invalidateBounds();
}

void SimpleButton::setEnabled(bool v) {
    enabled_ = v;
    if (!v) {
        // Without this, enabling the button again with the mouse still held could bring back the
        // down state.
        pressedHere_ = false;
        show(State::Up);
    }
}

void SimpleButton::onRollOver() {
    if (!enabled_) {
        return;
    }
    const Stage* st = stage();
    // A release outside the button can leave pressedHere_ set, so the stage must confirm that the
    // mouse is still held.
    if (pressedHere_ && st != nullptr && st->buttonDown()) {
        show(State::Down);
    } else {
        pressedHere_ = false;
        show(State::Over);
    }
}

void SimpleButton::onRollOut() {
    if (!enabled_) {
        return;
    }
    // pressedHere_ stays set, so dragging back in shows the down state.
    show(State::Up);
}

void SimpleButton::onMouseDown() {
    if (!enabled_) {
        return;
    }
    pressedHere_ = true;
    show(State::Down);
}

void SimpleButton::onMouseUp() {
    if (!enabled_) {
        return;
    }
    pressedHere_ = false;
    show(State::Over);
}

bool SimpleButton::hitTestLocal(Point p, bool /*visibleOnly*/) const {
    if (!hit_) {
        return false;
    }
    // The hit state is never shown, so it answers whatever its visibility.
    const Point inHit = hit_->matrix().inverted().transformPoint(p);
    return hit_->hitTestLocal(inHit, false);
}

}  // namespace host

namespace host {

std::optional<Rect> SimpleButton::contentBounds() const {
    std::optional<Rect> shown = DisplayObjectContainer::contentBounds();
    if (!hit_) {
        return shown;
    }
    const std::optional<Rect> hit = hit_->contentBounds();
    if (!hit) {
        return shown;
    }
    // A hit rectangle from 0 to 10 placed at x = 20 covers 20 to 30 here; with a face from 0 to 15
    // the result runs from 0 to 30.
    const Rect inButton = hit_->matrix().transformRect(*hit);
    return shown ? shown->unite(inButton) : inButton;
}

}  // namespace host
