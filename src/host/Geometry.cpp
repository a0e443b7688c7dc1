/*
 * Does the arithmetic for boxes and 2-D affine transforms in plain doubles. Rotation and scaling
 * are built as small matrices and go through concat, which applies them after what the matrix
 * already holds, so the order of calls changes the result. A box is transformed by mapping its
 * corners and taking their bounds.
 */
#include "host/Geometry.h"

#include <cmath>
#include <numbers>

namespace host {

Rect Rect::unite(const Rect& o) const {
    if (o.isEmpty()) {
        return *this;
    }
    if (isEmpty()) {
        return o;
    }
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    const double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Rect Rect::intersection(const Rect& o) const {
    const double l = std::max(x, o.x), t = std::max(y, o.y);
    const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Boxes that only touch share no area: x 0 to 10 and x 10 to 20 give l = r = 10, so the
    // all-zero box comes back.
    if (r <= l || b <= t) {
        return {};
    }
    return {l, t, r - l, b - t};
}

void Matrix::concat(const Matrix& m) {
    // All six results are worked out before any is stored, since the products need the old fields.
    const double na = a * m.a + b * m.c;
    const double nb = a * m.b + b * m.d;
    const double nc = c * m.a + d * m.c;
    const double nd = c * m.b + d * m.d;
    const double ntx = tx * m.a + ty * m.c + m.tx;
    const double nty = tx * m.b + ty * m.d + m.ty;
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

bool Matrix::invert() {
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        return false;
    }
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The inverse shift is the old one sent through the inverted linear part and negated: with
    // scale 2 and tx 10, ia is 0.5 and itx is -5.
    const double itx = -(ia * tx + ic * ty);
    const double ity = -(ib * tx + id * ty);
    a = ia;
    b = ib;
    c = ic;
    d = id;
    tx = itx;
    ty = ity;
    return true;
}

Matrix Matrix::inverted() const {
    Matrix m = *this;
    // The returned flag is dropped, so a matrix without an inverse comes back as an unchanged
    // copy; call invert to learn of that case.
    m.invert();
    return m;
}

void Matrix::rotate(double radians) {
    const double cs = std::cos(radians), sn = std::sin(radians);
    concat({cs, sn, -sn, cs, 0, 0});
}

void Matrix::scale(double sx, double sy) {
    concat({sx, 0, 0, sy, 0, 0});
}

void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

// Under rotation any corner can become an extreme, so all four are mapped: a 10 by 10 box at 0, 0
// turned by 90 degrees spans x -10 to 0.
Rect Matrix::transformRect(const Rect& r) const {
    const Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}),
                        transformPoint({r.x, r.bottom()}), transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bt = p[0].y;
    for (const auto& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bt = std::max(bt, q.y);
    }
    return {l, t, rr - l, bt - t};
}

Matrix Matrix::compose(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    double cs = 1, sn = 0;
    if (rotationDeg != 0) {
        // Exact values for the quarter turns keep axis-aligned art pixel-exact.
        if (rotationDeg == 90) {
            // std::cos of pi / 2 is about 6e-17, not 0, and would leave a slight skew. Equal
            // angles written otherwise, such as 270, take the general branch.
            cs = 0;
            sn = 1;
        } else if (rotationDeg == 180) {
            cs = -1;
            sn = 0;
        } else if (rotationDeg == -90) {
            cs = 0;
            sn = -1;
        } else {
            const double r = rotationDeg * std::numbers::pi / 180.0;
            cs = std::cos(r);
            sn = std::sin(r);
        }
    }
    return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

}  // namespace host
