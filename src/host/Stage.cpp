/*
 * Runs the frame tick and turns pointer, key and text input into events on the display tree. A
 * tick moves the clock, advances playing clips, sends "enterFrame", runs queued frame scripts and
 * then checks the hover again. Pointer input asks `hitTarget` what lies under the pointer, and the
 * answer drives hover, press, click and focus. Hover, press, focus and drag are remembered as weak
 * references, and listeners may remove objects or move the focus, so state is checked again
 * between events.
 */
#include "host/Stage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "host/Graphics.h"
#include "host/HostInternal.h"
#include "host/MovieClip.h"
#include "host/Release.h"
#include "host/Shape.h"
#include "host/SimpleButton.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "host/Timer.h"

namespace host {

namespace {

enum class HitKind { Miss, Content, Target };
struct Hit {
    HitKind kind = HitKind::Miss;
    InteractiveObject* target = nullptr;
};

// Points on the edges count as inside.
bool outside(const Rect& r, Point p) {
    return p.x < r.x || p.y < r.y || p.x > r.right() || p.y > r.bottom();
}

// The mask is tested in its own space from the global point, so it need not share a parent with
// what it masks.
bool maskAllows(const DisplayObject& o, Point global) {
    const auto& m = o.mask();
    return !m || m->hitTestLocal(m->globalToLocal(global), false);
}

// The mouse target among `o` and its subtree. Non-interactive content (shapes) reports
// Content and belongs to the nearest container; a container that is not mouse-enabled is
// transparent for its own content.
Hit pick(DisplayObject& o, Point parentLocal, Point global) {
    // Masks are never drawn and take no hits; they only limit hits on what they mask.
    if (!o.visible() || o.isHitArea() || o.isMask()) {
        return {};
    }
    // A matrix that flattens the object, such as an x scale of 0, has no inverse, so neither the
    // object nor its subtree can be hit.
    Matrix inv = o.matrix();
    if (!inv.invert()) {
        return {};
    }
    const Point p = inv.transformPoint(parentLocal);
    if (o.mask() && !maskAllows(o, global)) {
        return {};
    }
    DisplayObjectContainer* c = o.asContainer();
    if (c == nullptr) {
        if (!o.hitTestLocal(p, true)) {
            return {};
        }
        // A leaf with the mouse turned off is a miss, not Content, so the search goes on to
        // whatever lies below it instead of choosing its container.
        if (InteractiveObject* io = o.asInteractive()) {
            return io->mouseEnabled() ? Hit{HitKind::Target, io} : Hit{};
        }
        return {HitKind::Content, nullptr};
    }
    const auto& kids = c->children();
    // The hit area replaces the bounds check and the sprite's own drawing. Children still come
    // first, but only as targets in their own right: a shape that reports Content changes nothing,
    // as the sprite is the answer anyway.
    if (Sprite* s = c->asSprite(); s != nullptr && s->hitArea() != nullptr) {
        DisplayObject* area = s->hitArea();
        if (!area->hitTestLocal(area->globalToLocal(global), false)) {
            return {};
        }
        if (c->mouseChildren()) {
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (Hit h = pick(**it, p, global); h.kind == HitKind::Target) {
                    return h;
                }
            }
        }
        return c->mouseEnabled() ? Hit{HitKind::Target, c} : Hit{};
    }
    // Rejects the whole subtree before any child is visited; a container without bounds has
    // nothing to hit.
    const auto cb = c->contentBounds();
    if (!cb || outside(*cb, p)) {
        return {};
    }
    // With mouseChildren off the children are never targets: a hit anywhere in the content names
    // the container.
    if (!c->mouseChildren()) {
        if (!c->mouseEnabled() || !c->hitTestLocal(p, true)) {
            return {};
        }
        return {HitKind::Target, c};
    }
    // Last child first, because later children are drawn on top.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const Hit h = pick(**it, p, global);
        if (h.kind == HitKind::Target) {
            return h;
        }
        // Content under a container with the mouse turned off is dropped and the loop goes on, so
        // a lower sibling can still be the target.
        if (h.kind == HitKind::Content && c->mouseEnabled()) {
            return {HitKind::Target, c};
        }
    }
    // The container's own drawing lies below its children, so it is tried last.
    if (const Graphics* g = c->graphicsIfAny();
        g != nullptr && c->mouseEnabled() && g->hitTest(p.x, p.y)) {
        return {HitKind::Target, c};
    }
    return {};
}

// Finds the topmost drawn object and, unlike `pick`, reads no mouse flags, so a plain shape can be
// the answer. The test for `exclude` comes before the descent, which skips its whole subtree too.
DisplayObject* under(DisplayObject& o, Point parentLocal, const DisplayObject* exclude) {
    if (&o == exclude || !o.visible() || o.isMask()) {
        return nullptr;
    }
    Matrix inv = o.matrix();
    if (!inv.invert()) {
        return nullptr;
    }
    const Point p = inv.transformPoint(parentLocal);
    if (DisplayObjectContainer* c = o.asContainer()) {
        const auto cb = c->contentBounds();
        if (!cb || outside(*cb, p)) {
            return nullptr;
        }
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (DisplayObject* r = under(**it, p, exclude)) {
                return r;
            }
        }
        const Graphics* g = c->graphicsIfAny();
        // The children have had their turn, so a container answers only for its own drawing.
        return g != nullptr && g->hitTest(p.x, p.y) ? &o : nullptr;
    }
    return o.hitTestLocal(p, true) ? &o : nullptr;
}

// Keeps a nesting counter right when a listener throws through the tick.
struct Nesting {
    int& n;
    explicit Nesting(int& counter) : n(counter) { ++n; }
    ~Nesting() { --n; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// Gives a strong reference that keeps an object alive while listeners run. The result is null for
// null and for an object that no shared_ptr owns.
template <class T>
std::shared_ptr<T> lockOf(T* o) {
    return o != nullptr ? std::static_pointer_cast<T>(o->weak_from_this().lock()) : nullptr;
}

}  // namespace

Stage::Stage(double width, double height, double frameRate)
    : width_(width), height_(height), frameRate_(std::clamp(frameRate, 0.01, 1000.0)) {
    stage_ = this;
}

Stage::~Stage() = default;

namespace {

// The shown drawings and texts of a tree, each with its place in the root's parent space.
// Drawings of containers are copied into shapes of their own: holding a container would keep
// its clips alive, and running.
void collectDrawings(const DisplayObject& o, const Matrix& toDocument,
                     std::vector<DrawingAhead>& out, bool evenHidden = false) {
    // `evenHidden` is not passed down, so it excuses the root alone; hidden descendants are still
    // left out.
    if ((!o.visible() && !evenHidden) || o.isMask()) {
        return;
    }
    const Matrix m = o.matrix() * toDocument;
    if (dynamic_cast<const TextField*>(&o) != nullptr) {
        out.push_back({o.shared_from_this(), m});
        return;
    }
    // A container's own drawing is added before those of its children, which keeps the list in
    // drawing order, bottom first.
    if (const Graphics* g = o.graphicsIfAny(); g != nullptr && !g->empty()) {
        if (o.asContainer() == nullptr) {
            out.push_back({o.shared_from_this(), m});
        } else {
            auto copy = std::make_shared<Shape>();
            copy->graphics() = *g;
            out.push_back({copy, m});
        }
    }
    if (const auto* c = o.asContainer()) {
        for (const auto& child : c->children()) {
            collectDrawings(*child, m, out);
        }
    }
}

// The shown filtered or masked objects of a tree (the root even hidden), masks left out.
void collectLayers(const DisplayObject& o, std::vector<std::weak_ptr<const DisplayObject>>& out,
                   bool evenHidden = false) {
    if ((!o.visible() && !evenHidden) || o.isMask()) {
        return;
    }
    if (!o.filters().empty() || o.mask() != nullptr) {
        out.push_back(o.weak_from_this());
    }
    if (const auto* c = o.asContainer()) {
        for (const auto& child : c->children()) {
            collectLayers(*child, out);
        }
    }
}

}  // namespace

// Starts from the identity, so places are relative to the parent of `art`; hidden art adds
// nothing.
void Stage::drawAhead(const DisplayObject& art) {
    collectDrawings(art, Matrix(), drawingsAhead_);
}

// Uses the place the part has in its tree now, and takes the part even when it is hidden.
void Stage::drawAheadInPlace(const DisplayObject& part) {
    const DisplayObjectContainer* parent = part.parent();
    collectDrawings(part, parent != nullptr ? parent->concatenatedMatrix() : Matrix(),
                    drawingsAhead_, true);
}

void Stage::drawLayersAheadInPlace(const DisplayObject& part) {
    collectLayers(part, layersAhead_, true);
}

std::vector<std::weak_ptr<const DisplayObject>> Stage::takeLayersAhead() {
    // `tick` erases this many entries from the front of the list. The count must go to 0 together
    // with the list, or the next tick would erase past its end.
    layersUntaken_ = 0;
    return std::exchange(layersAhead_, {});
}

std::vector<DrawingAhead> Stage::takeDrawingsAhead() {
    // Reset with the list for the same reason as in `takeLayersAhead`.
    aheadUntaken_ = 0;
    return std::exchange(drawingsAhead_, {});
}

void Stage::setFrameRate(double fps) {
    // std::clamp would let NaN through. An infinite rate is ignored as well, not clamped, so the
    // old rate stays.
    if (std::isfinite(fps)) {
        frameRate_ = std::clamp(fps, 0.01, 1000.0);
    }
}

void Stage::setStageSize(double w, double h) {
    width_ = w;
    height_ = h;
}

double Stage::clockMs() const {
    return host::clockMs();
}

// ---- the frame tick ----

void Stage::tick() {
    detail::DispatchScope scope;
    // A listener or script may start another tick inside this one; the depth lets only the
    // outermost do the final cleanup.
    const Nesting depth(tickDepth_);
    const auto started = std::chrono::steady_clock::now();
    // Drawings asked for ahead that no view took in a whole frame: nobody draws this stage.
    drawingsAhead_.erase(drawingsAhead_.begin(),
                         drawingsAhead_.begin() + static_cast<std::ptrdiff_t>(aheadUntaken_));
    // Entries present now are erased by the next tick unless taken first. With 3 here and 2 added
    // afterwards, the next tick drops the 3 and counts the remaining 2.
    aheadUntaken_ = drawingsAhead_.size();
    layersAhead_.erase(layersAhead_.begin(),
                       layersAhead_.begin() + static_cast<std::ptrdiff_t>(layersUntaken_));
    layersUntaken_ = layersAhead_.size();
    // The first tick leaves the clock where it is.
    if (ticks_ > 0) {
        // The clock is the n-th frame time since the rate was last set (or since something else
        // moved it), so 100 ms is exactly every third frame at 30 fps.
        if (frameRate_ != clockRate_ || detail::clockUs() != clockLast_) {
            clockRate_ = frameRate_;
            clockBase_ = detail::clockUs();
            clockFrames_ = 0;
        }
        // The time is worked out from the base and the frame count, so rounding does not pile up:
        // at 30 fps frame 3 gives 3 * 1000 / 30 = 100 ms, where three steps of 33333 microseconds
        // would give 99.999 ms.
        ++clockFrames_;
        clockLast_ =
            clockBase_ + detail::toMicros(static_cast<double>(clockFrames_) * 1000.0 / frameRate_);
        detail::advanceClockTo(clockLast_);
    }
    ++ticks_;
    auto& reg = detail::clips();

    // 1: every live playing clip advances (new clips spend their first tick on frame 1).
    for (std::size_t i = 0, n = reg.playing.size(); i < n; ++i) {
        // The loop's end was fixed before it began, so clips appended during this pass wait for a
        // later tick. Slots may be null.
        MovieClip* c = reg.playing[i];
        if (c == nullptr || !c->playing_ || c->born_) {
            continue;
        }
        const auto keep = c->weak_from_this().lock();
        // Only queued here: scripts run in step 3, after all clips have advanced and "enterFrame"
        // has been sent.
        if (c->advance() && !c->scripts_.empty()) {
            reg.queueScript(*c);
            c->scriptPending_ = true;
            c->pendingSerial_ = c->frameSerial_;
        }
    }

    // 2: "enterFrame" to every listener, in the order added.
    auto& fl = detail::frameListeners();
    {
        const Nesting running(fl.running);
        Event e(ev::enterFrame);
        for (std::size_t i = 0, n = fl.list.size(); i < n; ++i) {
            const auto rec = fl.list[i];
            // An earlier listener in this pass may have removed this one, which then must not be
            // called. Listeners appended during the pass lie beyond `n` and wait for the next.
            if (rec->removed) {
                continue;
            }
            const auto keep = rec->owner->keepAlive();
            // One event object serves the whole list, so its target, phase and stop flags are set
            // afresh for each listener; otherwise one that stops the event would affect those
            // after it.
            e.target_ = e.currentTarget_ = rec->owner;
            e.phase_ = EventPhase::AtTarget;
            e.stopped_ = e.stoppedNow_ = e.prevented_ = false;
            rec->fn(e);
        }
    }

    // 3: frame scripts of clips that entered a new frame (and of new clips' frame 1).
    {
        {
            const Nesting running(reg.runningScripts);
            // Clips made by these scripts join the queue and run their frame 1 here too, so they
            // advance from the next tick like clips made anywhere else in the tick.
            for (std::size_t i = 0; i < reg.scripts.size(); ++i) {
                MovieClip* c = reg.scripts[i];
                if (c == nullptr) {
                    continue;
                }
                // The slot is given up before the script runs, so the clip no longer points into
                // the queue while its script may change it. `deadScripts` counts the emptied
                // slots.
                reg.scripts[i] = nullptr;
                c->scriptIndex_ = static_cast<std::size_t>(-1);
                ++reg.deadScripts;
                const auto keep = c->weak_from_this().lock();
                c->runPendingScript();
            }
        }
        // The loop's own count has been released by now. It is still above 0 when this tick was
        // started from a script of an outer tick, whose loop walks the same list by index;
        // compacting would shift entries under it.
        if (reg.runningScripts == 0) {
            reg.compactScripts();
        }
    }

    // Objects may have moved under a still pointer.
    if (pointerKnown_) {
        // No "mouseMove" is sent, as the pointer itself has not moved.
        updateHover(false);
    }

    // Nested ticks skip this because the outer one may still be walking these lists. The time
    // measured therefore includes any ticks nested inside.
    if (tickDepth_ == 1) {
        reg.compact();
        fl.prune();
        tickTook_ = std::chrono::steady_clock::now() - started;
    }
}

// ---- hit testing ----

InteractiveObject* Stage::hitTarget(double px, double py) {
    // The stage is the root, so the same point serves as the parent's space and as the global one.
    const Point g{px, py};
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const Hit h = pick(**it, g, g);
        if (h.kind == HitKind::Target) {
            return h.target;
        }
        // A bare shape directly on the stage has no nearer container, so the stage is the target.
        // With nothing hit the result is null, and callers choose their own fallback.
        if (h.kind == HitKind::Content) {
            return this;
        }
    }
    return nullptr;
}

DisplayObject* Stage::objectUnder(double px, double py, const DisplayObject* exclude) {
    const Point g{px, py};
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (DisplayObject* r = under(**it, g, exclude)) {
            return r;
        }
    }
    return nullptr;
}

// The bottom child of the stage, or null when there is none or it is not interactive.
InteractiveObject* Stage::document() const {
    const auto& kids = children();
    if (kids.empty()) {
        return nullptr;
    }
    return kids.front()->asInteractive();
}

InteractiveObject* Stage::pointerTarget() const {
    if (!hover_.empty()) {
        // The front of `hover_` is the target itself; its ancestors follow. A target that has died
        // or left since the last update falls back to the stage.
        if (auto t = hover_.front().lock(); t && t->stage() == this) {
            if (InteractiveObject* io = t->asInteractive()) {
                return io;
            }
        }
    }
    return const_cast<Stage*>(this);
}

bool Stage::handCursor() const {
    if (hover_.empty()) {
        return false;
    }
    auto t = hover_.front().lock();
    if (!t || t->stage() != this) {
        return false;
    }
    // A button needs only its own flags, while a sprite must also be in button mode. Only the
    // front target is asked, so a plain child hides the hand of a button-mode parent.
    if (const auto* b = dynamic_cast<const SimpleButton*>(t.get())) {
        return b->enabled() && b->useHandCursor();
    }
    const Sprite* s = t->asSprite();
    return s != nullptr && s->buttonMode() && s->useHandCursor();
}

// ---- mouse ----

void Stage::dispatchMouse(InteractiveObject& target, const char* type, DisplayObject* related,
                          bool bubbles) {
    MouseEvent e(type, bubbles);
    e.stageX = pointer_.x;
    e.stageY = pointer_.y;
    const Point local = target.globalToLocal(pointer_);
    e.localX = local.x;
    e.localY = local.y;
    e.buttonDown = buttonDown_;
    e.relatedObject = related;
    target.dispatchEvent(e);
}

InteractiveObject& Stage::fallbackTarget() {
    if (InteractiveObject* d = document()) {
        return *d;
    }
    return *this;
}

void Stage::updateHover(bool sendMove) {
    detail::DispatchScope scope;
    InteractiveObject* t = hitTarget(pointer_.x, pointer_.y);
    // The stage takes no part in hover, so hitting it counts as hovering over nothing.
    if (t == this) {
        t = nullptr;
    }
    // The chain under the pointer: the target, then its ancestors below the stage.
    std::vector<std::shared_ptr<DisplayObject>> now;
    // Strong references keep the chain alive while the listeners below run.
    for (DisplayObject* o = t; o != nullptr && o != this; o = o->parent()) {
        if (auto s = o->weak_from_this().lock()) {
            now.push_back(std::move(s));
        }
    }
    // Objects that died or left the stage drop out here and get no out events.
    std::vector<std::shared_ptr<DisplayObject>> before;
    for (const auto& w : hover_) {
        if (auto s = w.lock(); s && s->stage() == this) {
            before.push_back(std::move(s));
        }
    }
    // The old target counts only if it is still the first entry. If `hover_` was icon, panel and
    // the icon is gone, `before` starts with the panel, which must not be sent "mouseOut" as if it
    // had been the target.
    DisplayObject* const oldTarget =
        !hover_.empty() && !before.empty() && hover_.front().lock() == before.front()
            ? before.front().get()
            : nullptr;
    DisplayObject* const newTarget = now.empty() ? nullptr : now.front().get();

    // The whole chain counts: a target moved into another container under a still pointer
    // leaves its old ancestors and enters its new ones.
    bool same = oldTarget == newTarget && hover_.size() == now.size();
    for (std::size_t i = 0; same && i < now.size(); ++i) {
        same = hover_[i].lock() == now[i];
    }
    if (!same) {
        // Stored before any event goes out, so a listener that causes another update compares with
        // the new chain and does not repeat these events.
        hover_.clear();
        for (const auto& s : now) {
            hover_.push_back(s);
        }
        auto has = [](const auto& list, const DisplayObject* o) {
            return std::any_of(list.begin(), list.end(),
                               [o](const auto& s) { return s.get() == o; });
        };
        // The order is out, roll out from the inside, roll over from the outside, then over.
        // Moving from A to B inside the same panel sends "rollOut" to A and "rollOver" to B, but
        // neither to the panel, which is in both chains.
        if (oldTarget != nullptr && oldTarget != newTarget) {
            if (InteractiveObject* io = oldTarget->asInteractive()) {
                dispatchMouse(*io, ev::mouseOut, newTarget, true);
            }
        }
        for (const auto& o : before) {
            if (!has(now, o.get())) {
                if (InteractiveObject* io = o->asInteractive()) {
                    dispatchMouse(*io, ev::rollOut, newTarget, false);
                }
            }
        }
        for (auto it = now.rbegin(); it != now.rend(); ++it) {
            if (!has(before, it->get())) {
                if (InteractiveObject* io = (*it)->asInteractive()) {
                    dispatchMouse(*io, ev::rollOver, oldTarget, false);
                }
            }
        }
        if (newTarget != nullptr && oldTarget != newTarget) {
            if (InteractiveObject* io = newTarget->asInteractive()) {
                dispatchMouse(*io, ev::mouseOver, oldTarget, true);
            }
        }
    }
    if (sendMove) {
        // The listeners above may have taken the new target off the stage, so this is checked
        // again.
        if (newTarget != nullptr && newTarget->stage() == this) {
            dispatchMouse(*newTarget->asInteractive(), ev::mouseMove, nullptr, true);
        } else {
            dispatchMouse(fallbackTarget(), ev::mouseMove, nullptr, true);
        }
    }
}

void Stage::mouseMove(double px, double py) {
    detail::DispatchScope scope;
    pointer_ = {px, py};
    detail::lastPointer() = pointer_;
    pointerKnown_ = true;
    // The drag comes first, so the hover is worked out with the dragged sprite at its new place.
    updateDrag();
    updateHover(true);
}

void Stage::mouseDown() {
    detail::DispatchScope scope;
    buttonDown_ = true;
    InteractiveObject* t = hitTarget(pointer_.x, pointer_.y);
    if (t == nullptr) {
        t = &fallbackTarget();
    }
    // Focus listeners run before "mouseDown" is sent and may drop the last other reference to the
    // target.
    const auto keep = lockOf<DisplayObject>(t);
    pressedStage_ = t == this;
    pressed_ = keep;
    // Pressing the stage itself clears the focus. Focus gained by a press shows no highlight.
    changeFocus(t == this ? nullptr : t, false);
    dispatchMouse(*t, ev::mouseDown, nullptr, true);
}

void Stage::mouseUp() {
    detail::DispatchScope scope;
    buttonDown_ = false;
    InteractiveObject* t = hitTarget(pointer_.x, pointer_.y);
    if (t == nullptr) {
        t = &fallbackTarget();
    }
    const auto keep = lockOf<DisplayObject>(t);
    // A click needs press and release on the same object: pressing A and releasing over B sends
    // "mouseUp" to B and no "click".
    const bool same = t == this ? pressedStage_ : (keep && pressed_.lock() == keep);
    pressed_.reset();
    pressedStage_ = false;
    dispatchMouse(*t, ev::mouseUp, nullptr, true);
    // The "mouseUp" listener may have removed the target, and then no click follows.
    if (same && (t == this || t->stage() == this)) {
        dispatchMouse(*t, ev::click, nullptr, true);
    }
}

void Stage::beginDrag(Sprite& s, bool lockCenter, std::optional<Rect> bounds) {
    dragged_ = std::static_pointer_cast<Sprite>(s.weak_from_this().lock());
    dragLock_ = lockCenter;
    dragBounds_ = bounds;
    // The pointer is taken into the parent's space, because that is the space of the sprite's x
    // and y.
    const Point p = s.parent() != nullptr ? s.parent()->globalToLocal(pointer_) : pointer_;
    // With the sprite at x 50 and the pointer at 42 the offset is 8, so moving the pointer to 60
    // puts the sprite at 68.
    dragOffset_ = {s.x() - p.x, s.y() - p.y};
    // Applies the bounds and the centre lock at once, without waiting for the pointer to move.
    updateDrag();
}

void Stage::endDrag(Sprite& s) {
    auto d = dragged_.lock();
    // A sprite that is not the one being dragged cannot end the drag.
    if (d.get() != &s) {
        return;
    }
    dragged_.reset();
    DisplayObject* drop = objectUnder(pointer_.x, pointer_.y, &s);
    // Finding nothing clears the result of an earlier drag.
    s.dropTarget_ = drop != nullptr ? drop->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

void Stage::updateDrag() {
    auto s = dragged_.lock();
    if (!s) {
        return;
    }
    const Point p = s->parent() != nullptr ? s->parent()->globalToLocal(pointer_) : pointer_;
    double nx = dragLock_ ? p.x : p.x + dragOffset_.x;
    double ny = dragLock_ ? p.y : p.y + dragOffset_.y;
    if (dragBounds_) {
        const Rect& b = *dragBounds_;
        // std::clamp needs its low limit first. A rectangle from 10 with right() at -20 still
        // gives the valid range -20 to 10.
        nx = std::clamp(nx, std::min(b.x, b.right()), std::max(b.x, b.right()));
        ny = std::clamp(ny, std::min(b.y, b.bottom()), std::max(b.y, b.bottom()));
    }
    s->setPosition(nx, ny);
}

// ---- keyboard and focus ----

InteractiveObject* Stage::focus() const {
    auto f = focus_.lock();
    // An object off the stage reads as no focus, but the reference is kept, so putting it back
    // restores its focus.
    if (!f || f->stage() != this) {
        return nullptr;
    }
    return f->asInteractive();
}

void Stage::setFocus(InteractiveObject* obj) {
    changeFocus(obj == this ? nullptr : obj, true);
}

void Stage::changeFocus(InteractiveObject* obj, bool highlight) {
    InteractiveObject* old = focus();
    // Set before the early return, so clicking an object that already has the focus still removes
    // its highlight.
    focusFromKeyboard_ = highlight && obj != nullptr;
    if (old == obj) {
        return;
    }
    // Stored before the events, so `focus()` gives the new object to "focusOut" listeners.
    focus_ = obj != nullptr ? obj->weak_from_this() : std::weak_ptr<DisplayObject>{};
    detail::DispatchScope scope;
    const auto keepOld = lockOf<DisplayObject>(old);
    const auto keepNew = lockOf<DisplayObject>(obj);
    if (old != nullptr) {
        Event e(ev::focusOut, true);
        old->dispatchEvent(e);
    }
    // A "focusOut" listener may have moved the focus on or removed the object; "focusIn" would
    // then be wrong.
    if (obj != nullptr && focus() == obj) {
        Event e(ev::focusIn, true);
        obj->dispatchEvent(e);
    }
}

bool Stage::showsFocusHighlight() const {
    const InteractiveObject* f = focus();
    if (!stageFocusRect_ || !focusFromKeyboard_ || f == nullptr) {
        return false;
    }
    if (dynamic_cast<const TextField*>(f) != nullptr) {
        return false;
    }
    // An object with no setting of its own shows the highlight.
    return f->focusRect().value_or(true);
}

EventDispatcher& Stage::keyTarget() {
    if (InteractiveObject* f = focus()) {
        return *f;
    }
    return *this;
}

void Stage::keyDown(unsigned keyCode, char32_t charCode) {
    detail::DispatchScope scope;
    EventDispatcher& target = keyTarget();
    auto* field = dynamic_cast<TextField*>(&target);
    const auto keep = lockOf<DisplayObject>(field);
    KeyboardEvent e(ev::keyDown, keyCode, charCode);
    const bool go = target.dispatchEvent(e);
    // The event goes out before the edit, so a listener can cancel the key, move the focus or
    // change the field's type, and each of these prevents the edit.
    if (!go || field == nullptr || field->type() != TextFieldType::Input || focus() != field) {
        return;
    }
    if (keyCode == key::Backspace) {
        field->deleteBackward();
    } else if (keyCode == key::Enter && field->multiline()) {
        field->insertTyped("\r");
    }
}

void Stage::keyUp(unsigned keyCode, char32_t charCode) {
    detail::DispatchScope scope;
    KeyboardEvent e(ev::keyUp, keyCode, charCode);
    keyTarget().dispatchEvent(e);
}

void Stage::textInput(std::string_view utf8) {
    detail::DispatchScope scope;
    // Text is dropped unless an input field has the focus.
    auto* field = dynamic_cast<TextField*>(focus());
    if (field == nullptr || field->type() != TextFieldType::Input) {
        return;
    }
    const auto keep = lockOf<DisplayObject>(field);
    TextEvent e(ev::textInput, std::string(utf8));
    // As with keys, the text goes in only if no listener cancelled it or moved the focus.
    if (field->dispatchEvent(e) && focus() == field) {
        field->insertTyped(utf8);
    }
}

}  // namespace host
