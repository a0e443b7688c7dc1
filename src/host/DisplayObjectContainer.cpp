/*
 * Keeps a container's ordered child list in step with each child's parent and stage links, and
 * answers lookups, bounds and hit tests over the tree. Additions of new children end in attach and
 * removals in detach, while reordering edits the list directly. Attach links the child before it
 * sends events, whereas detach sends them before unlinking, so in both cases listeners are called
 * with the child in place. Listeners may change the tree in the middle of a call, so code after a
 * dispatch looks at links and positions again.
 */
#include "host/DisplayObjectContainer.h"

#include <algorithm>
#include <string>

#include "host/Graphics.h"
#include "host/HostInternal.h"
#include "host/Release.h"
#include "host/Stage.h"

namespace host {

namespace {
// Parents go in before their children. An object that no shared pointer owns is left out, but its
// children are still gathered.
void collect(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (auto self = o.weak_from_this().lock()) {
        out.push_back(std::move(self));
    }
    if (auto* c = o.asContainer()) {
        for (const auto& ch : c->children()) {
            collect(*ch, out);
        }
    }
}

// addedToStage / removedFromStage reach every object of the subtree, top first.
void sendToSubtree(DisplayObject& top, const char* type) {
    // The list is complete before the first dispatch and holds owners, so a listener can rearrange
    // or drop parts of the subtree without upsetting the loop or ending an object still to be
    // told.
    std::vector<std::shared_ptr<DisplayObject>> objs;
    collect(top, objs);
    for (const auto& o : objs) {
        // A new event for each object keeps a stopped propagation from carrying over to the next
        // one.
        Event e(type);
        o->dispatchEvent(e);
    }
}

std::string indexMessage(const char* what, int index, std::size_t size) {
    return std::string(what) + ": index " + std::to_string(index) + " outside 0.." +
           std::to_string(size);
}
}  // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

// Children may outlive the container through other owners, so their back pointers are cleared
// here. No removal events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& ch : children_) {
        ch->parent_ = nullptr;
        if (ch->stage_ != nullptr) {
            setStageTree(*ch, nullptr);
        }
    }
}

// The hook runs only where the stage really changes, but the walk goes down regardless. It loops
// over the live child lists, so an onStageChanged override must not add or remove siblings.
void DisplayObjectContainer::setStageTree(DisplayObject& o, Stage* s) {
    if (o.stage_ != s) {
        o.stage_ = s;
        o.onStageChanged(s);
    }
    if (auto* c = o.asContainer()) {
        for (const auto& ch : c->children_) {
            setStageTree(*ch, s);
        }
    }
}

// Callers must pass an index no greater than the child count and a child that has no parent.
void DisplayObjectContainer::attach(std::shared_ptr<DisplayObject> child, std::size_t index) {
    DisplayObject& ch = *child;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    ch.parent_ = this;
    invalidateBounds();
    if (stage_ != nullptr) {
        setStageTree(ch, stage_);
    }
    auto& counts = detail::treeEventCounts();
    if (counts.added > 0) {
        Event e(ev::added, true);
        ch.dispatchEvent(e);
    }
    // The stage is read again because an "added" listener may have taken the child off it.
    if (counts.addedToStage > 0 && ch.stage_ != nullptr) {
        sendToSubtree(ch, ev::addedToStage);
    }
}

// The local shared pointer keeps the child alive once the list drops it, and becomes the result.
std::shared_ptr<DisplayObject> DisplayObjectContainer::detach(std::size_t index) {
    auto& counts = detail::treeEventCounts();
    std::shared_ptr<DisplayObject> child = children_[index];
    if (counts.removed > 0 || (counts.removedFromStage > 0 && child->stage_ != nullptr)) {
        if (counts.removed > 0) {
            Event e(ev::removed, true);
            child->dispatchEvent(e);
        }
        if (counts.removedFromStage > 0 && child->stage_ != nullptr) {
            sendToSubtree(*child, ev::removedFromStage);
        }
        // A listener may have moved it already.
        if (child->parent_ != this) {
            return child;
        }
        // Listeners may also have shifted the siblings. If the child was at 2 and a listener
        // removed the one at 0, it is now at 1, and erasing at 2 would hit the wrong place.
        index = static_cast<std::size_t>(getChildIndex(*child));
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    invalidateBounds();
    if (child->stage_ != nullptr) {
        setStageTree(*child, nullptr);
    }
    return child;
}

DisplayObject& DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    if (!child) {
        throw DisplayListError("addChild: no child");
    }
    // A child already here leaves its slot first, so its top index is one lower: with three
    // children, a new one goes to 3 and a present one to 2.
    const std::size_t n = children_.size() - (child->parent_ == this ? 1 : 0);
    return addChildAt(std::move(child), static_cast<int>(n));
}

DisplayObject& DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child) {
        throw DisplayListError("addChildAt: no child");
    }
    DisplayObject& ch = *child;
    if (&ch == this) {
        throw DisplayListError("addChild: an object cannot contain itself");
    }
    // A cycle would make the recursive walks and the climb through parents endless.
    if (auto* c = ch.asContainer(); c != nullptr && c->contains(*this)) {
        throw DisplayListError("addChild: an object cannot contain its own ancestor");
    }
    // A present child is only reordered, without events, and its index must be below the child
    // count.
    if (ch.parent_ == this) {
        setChildIndex(ch, index);
        return ch;
    }
    // Checked before the child leaves its old parent, so a bad index changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) > children_.size()) {
        throw DisplayListError(indexMessage("addChildAt", index, children_.size()));
    }
    detail::DispatchScope scope;
    if (ch.parent_ != nullptr) {
        ch.parent_->removeChild(ch);
    }
    // Listeners on the removal may have shortened this list: index 3 with two children left
    // becomes 2.
    const std::size_t at = std::min(static_cast<std::size_t>(index), children_.size());
    attach(std::move(child), at);
    return ch;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject& child) {
    const int i = getChildIndex(child);
    if (i < 0) {
        throw DisplayListError("removeChild: not a child of this container");
    }
    detail::DispatchScope scope;
    return detach(static_cast<std::size_t>(i));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
        throw DisplayListError(indexMessage("removeChildAt", index, children_.size()));
    }
    detail::DispatchScope scope;
    return detach(static_cast<std::size_t>(index));
}

void DisplayObjectContainer::removeChildren() {
    detail::DispatchScope scope;
    // Taking the last child avoids shifting the others, and testing the list each time also
    // removes children that listeners add meanwhile.
    while (!children_.empty()) {
        detach(children_.size() - 1);
    }
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    return childPtrAt(index).get();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::childPtrAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
        throw DisplayListError(indexMessage("getChildAt", index, children_.size()));
    }
    return children_[static_cast<std::size_t>(index)];
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& ch : children_) {
        if (ch->name() == name) {
            return ch.get();
        }
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index is the final position. Moving A to 2 in A B C D first leaves B C D, then gives B C A
// D. Cached bounds stay valid, since their union does not depend on order.
void DisplayObjectContainer::setChildIndex(DisplayObject& child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) {
        throw DisplayListError("setChildIndex: not a child of this container");
    }
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) {
        throw DisplayListError(indexMessage("setChildIndex", index, children_.size() - 1));
    }
    auto ptr = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(ptr));
}

void DisplayObjectContainer::swapChildren(DisplayObject& a, DisplayObject& b) {
    const int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) {
        throw DisplayListError("swapChildren: not a child of this container");
    }
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    const auto n = children_.size();
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= n || static_cast<std::size_t>(b) >= n) {
        throw DisplayListError("swapChildrenAt: index outside the children");
    }
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
}

// Climbs from the object through its parents, so the cost follows depth, not the size of the
// subtree.
bool DisplayObjectContainer::contains(const DisplayObject& obj) const {
    for (const DisplayObject* o = &obj; o != nullptr; o = o->parent_) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

DisplayObject* DisplayObjectContainer::find(std::string_view path) const {
    const DisplayObjectContainer* c = this;
    DisplayObject* found = nullptr;
    while (true) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        if (c == nullptr) {
            return nullptr;
        }
        found = c->getChildByName(part);
        if (found == nullptr) {
            return nullptr;
        }
        if (slash == std::string_view::npos) {
            return found;
        }
        path.remove_prefix(slash + 1);
        // Null when the object found is not a container, which makes the next pass fail the lookup
        // if names remain.
        c = found->asContainer();
    }
}

// The result is kept until invalidateBounds clears the flag. The flag is separate from the
// optional, so "no content" is cached too.
std::optional<Rect> DisplayObjectContainer::contentBounds() const {
    if (boundsValid_) {
        return boundsCache_;
    }
    std::optional<Rect> r;
    if (const auto* g = graphicsIfAny()) {
        r = g->bounds();
    }
    for (const auto& ch : children_) {
        const auto cb = ch->contentBounds();
        if (!cb) {
            continue;
        }
        const Rect t = ch->matrix().transformRect(*cb);
        if (!r) {
            r = t;
        } else {
            // The union of x 0..10, y 0..10 with x 5..15, y -5..5 starts at (0, -5) and is 15 wide
            // and 15 high.
            const double l = std::min(r->x, t.x), tp = std::min(r->y, t.y);
            const double rr = std::max(r->right(), t.right());
            const double bb = std::max(r->bottom(), t.bottom());
            *r = {l, tp, rr - l, bb - tp};
        }
    }
    boundsCache_ = r;
    boundsValid_ = true;
    return r;
}

bool DisplayObjectContainer::hitTestLocal(Point p, bool visibleOnly) const {
    const auto cb = contentBounds();
    // A cheap rejection before the shapes are tested, with the edges counted as inside. The bounds
    // include hidden children, so it suits both values of visibleOnly.
    if (!cb || p.x < cb->x || p.y < cb->y || p.x > cb->right() || p.y > cb->bottom()) {
        return false;
    }
    if (const auto* g = graphicsIfAny(); g != nullptr && g->hitTest(p.x, p.y)) {
        return true;
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const DisplayObject& ch = **it;
        if (visibleOnly && !ch.visible()) {
            continue;
        }
        Matrix inv = ch.matrix();
        // A matrix without an inverse, such as one with zero scale, cannot map the point back, so
        // that child is passed over.
        if (!inv.invert()) {
            continue;
        }
        if (ch.hitTestLocal(inv.transformPoint(p), visibleOnly)) {
            return true;
        }
    }
    return false;
}

}  // namespace host
