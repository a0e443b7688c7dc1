/*
 * Holds an object's place in the display tree: its position, scale and rotation, the matrix made
 * from them, and the questions about bounds and hits that depend on it. Setters store the number
 * and mark the matrix stale, and matrix() rebuilds it on the next read. A change also marks the
 * cached bounds of the parents as stale. Bounds and hits go through the matrices of the whole
 * parent chain, starting from contentBounds and hitTestLocal, which report nothing in this class.
 */
#include "host/DisplayObject.h"

#include <cmath>

#include "host/DisplayObjectContainer.h"
#include "host/HostInternal.h"
#include "host/Stage.h"

namespace host {

namespace {
// Folds an angle into (-180, 180]: 270 becomes -90, and both -180 and 540 become 180. NaN and
// infinities become 0, which keeps them out of the matrix.
double normaliseRotation(double deg) {
    if (!std::isfinite(deg)) {
        return 0;
    }
    double r = std::fmod(deg, 360.0);  // (-360, 360)
    if (r > 180) {
        r -= 360;
    } else if (r <= -180) {
        r += 360;
    }
    return r;
}
}  // namespace

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() {
    // maskUsers_ counts the objects that use this one as their mask, so a dying user has to give
    // its count back.
    if (mask_) {
        --mask_->maskUsers_;
    }
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    // The old mask is counted down while mask_ still holds it, since the assignment below may free
    // it. Setting the same mask again leaves its count unchanged.
    if (mask_) {
        --mask_->maskUsers_;
    }
    mask_ = std::move(m);
    if (mask_) {
        ++mask_->maskUsers_;
    }
}

void DisplayObject::shiftXKeepingTimeline(double v) {
    if (v == x_) {
        return;
    }
    x_ = v;
    transformChanged();  // no code mark: only the setters make one
}

void DisplayObject::setX(double v) {
    // The mark comes before the comparison, so setting the value it already has still counts as
    // set by code. The other setters keep the same order.
    noteCodeSet(kTransformByCode);
    if (v == x_) {
        return;
    }
    x_ = v;
    transformChanged();
}
void DisplayObject::setY(double v) {
    noteCodeSet(kTransformByCode);
    if (v == y_) {
        return;
    }
    y_ = v;
    transformChanged();
}
void DisplayObject::setPosition(double px, double py) {
    noteCodeSet(kTransformByCode);
    if (px == x_ && py == y_) {
        return;
    }
    x_ = px;
    y_ = py;
    transformChanged();
}
void DisplayObject::setScaleX(double v) {
    noteCodeSet(kTransformByCode);
    if (v == scaleX_) {
        return;
    }
    scaleX_ = v;
    transformChanged();
}
void DisplayObject::setScaleY(double v) {
    noteCodeSet(kTransformByCode);
    if (v == scaleY_) {
        return;
    }
    scaleY_ = v;
    transformChanged();
}
void DisplayObject::setRotation(double degrees) {
    noteCodeSet(kTransformByCode);
    // Compared after folding, so setting 360 on an unrotated object changes nothing.
    const double r = normaliseRotation(degrees);
    if (r == rotation_) {
        return;
    }
    rotation_ = r;
    transformChanged();
}

void DisplayObject::transformChanged() {
    matrixDirty_ = true;
    // The object's own bounds cache stays valid, because moving it does not alter its content in
    // its own coordinates; only the bounds from the parent upwards change.
    if (parent_ != nullptr) {
        parent_->invalidateBounds();
    }
}

void DisplayObject::invalidateBounds() {
    // A valid cache implies valid caches below it, so the walk stops at the first stale one.
    boundsValid_ = false;
    for (DisplayObject* o = parent_; o != nullptr && o->boundsValid_; o = o->parent_) {
        o->boundsValid_ = false;
    }
}

const Matrix& DisplayObject::matrix() const {
    if (matrixDirty_) {
        matrix_ = Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_);
        matrixDirty_ = false;
    }
    return matrix_;
}

void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
    scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means a mirrored matrix, and the flip is always put on the y scale.
    // With a = -1 and d = 1 the result is scaleX 1, scaleY -1 and rotation 180.
    if (m.a * m.d - m.b * m.c < 0) {
        scaleY_ = -scaleY_;
    }
    rotation_ = normaliseRotation(std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846);
    // The matrix is kept as given, skew included. The five numbers cannot hold skew, so the next
    // setter that changes one of them rebuilds the matrix without it.
    matrix_ = m;
    matrixDirty_ = false;
    noteCodeSet(kTransformByCode);
    if (parent_ != nullptr) {
        parent_->invalidateBounds();
    }
}

Matrix DisplayObject::concatenatedMatrix() const {
    // Goes from the object outwards, so its own matrix applies first and the topmost parent's
    // last.
    Matrix m = matrix();
    for (const DisplayObject* p = parent_; p != nullptr; p = p->parent_) {
        m.concat(p->matrix());
    }
    return m;
}

Point DisplayObject::localToGlobal(Point p) const {
    return concatenatedMatrix().transformPoint(p);
}

Point DisplayObject::globalToLocal(Point p) const {
    return concatenatedMatrix().inverted().transformPoint(p);
}

std::optional<Rect> DisplayObject::contentBounds() const {
    return std::nullopt;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix m;
    // For the object's own space the matrix stays the identity; a null space means global
    // coordinates.
    if (space != this) {
        m = concatenatedMatrix();
        if (space != nullptr) {
            // Goes through global coordinates and back down, so neither object needs to be a
            // parent of the other.
            m.concat(space->concatenatedMatrix().inverted());
        }
    }
    const auto cb = contentBounds();
    if (!cb) {
        // Without content the result is a rectangle of size 0 at the object's origin, not an empty
        // optional.
        const Point o = m.transformPoint({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return m.transformRect(*cb);
}

double DisplayObject::width() const {
    const auto cb = contentBounds();
    // Measured in the parent's coordinates, after scale and rotation: content of 100 by 50 turned
    // by 90 degrees has width 50.
    return cb ? matrix().transformRect(*cb).width : 0;
}

double DisplayObject::height() const {
    const auto cb = contentBounds();
    return cb ? matrix().transformRect(*cb).height : 0;
}

void DisplayObject::setWidth(double w) {
    const auto cb = contentBounds();
    if (!cb || cb->width == 0) {
        return;
    }
    // Keeps a mirrored object mirrored: for content 50 wide, a width of 100 gives scale 2, or -2
    // if the scale was negative. Rotation is not taken into account.
    setScaleX((scaleX_ < 0 ? -w : w) / cb->width);
}

void DisplayObject::setHeight(double h) {
    const auto cb = contentBounds();
    if (!cb || cb->height == 0) {
        return;
    }
    setScaleY((scaleY_ < 0 ? -h : h) / cb->height);
}

bool DisplayObject::hitTestPoint(double px, double py, bool shapeFlag) const {
    if (shapeFlag) {
        return hitTestLocal(globalToLocal({px, py}), false);
    }
    const auto cb = contentBounds();
    if (!cb) {
        return false;
    }
    // Without shapeFlag the test uses the upright box around the transformed content, with all
    // four edges counted as inside.
    const Rect r = concatenatedMatrix().transformRect(*cb);
    return px >= r.x && px <= r.right() && py >= r.y && py <= r.bottom();
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    const auto a = contentBounds();
    const auto b = other.contentBounds();
    if (!a || !b) {
        return false;
    }
    const Rect ra = concatenatedMatrix().transformRect(*a);
    const Rect rb = other.concatenatedMatrix().transformRect(*b);
    // Compares the upright boxes in global coordinates, not the shapes; boxes that merely touch
    // count as a hit.
    return ra.x <= rb.right() && rb.x <= ra.right() && ra.y <= rb.bottom() && rb.y <= ra.bottom();
}

bool DisplayObject::hitTestLocal(Point, bool) const {
    return false;
}

Stage* DisplayObject::stage() const {
    return stage_;
}

void DisplayObject::removeFromParent() {
    if (parent_ != nullptr) {
        parent_->removeChild(*this);
    }
}

DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    // Stops below the stage, so an object placed directly on the stage is its own root, as is one
    // without a parent.
    while (o->parent_ != nullptr && o->parent_->asContainer() != nullptr &&
           dynamic_cast<const Stage*>(o->parent_) == nullptr) {
        o = o->parent_;
    }
    return const_cast<DisplayObject*>(o);
}

double DisplayObject::mouseX() const {
    return globalToLocal(detail::lastPointer()).x;
}
double DisplayObject::mouseY() const {
    return globalToLocal(detail::lastPointer()).y;
}

EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

std::shared_ptr<const void> DisplayObject::keepAlive() const {
    // Gives null when no shared_ptr owns the object, where shared_from_this would throw.
    return weak_from_this().lock();
}

}  // namespace host
