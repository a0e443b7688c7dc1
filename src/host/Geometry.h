#pragma once
// Points, rectangles and 2-D affine matrices (x' = a*x + c*y + tx, y' = b*x + d*y + ty).
#include <algorithm>

namespace host {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Edges: the left and top edges are inside, the right and bottom are not.
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    bool contains(Point p) const { return contains(p.x, p.y); }
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() &&
               y < o.bottom();
    }
    // The smallest rectangle holding both; an empty operand is ignored.
    Rect unite(const Rect& o) const;
    Rect intersection(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

class Matrix {
  public:
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    // this then m (m applied after this), like appending a transform.
    void concat(const Matrix& m);
    // false (and unchanged) when not invertible.
    bool invert();
    Matrix inverted() const;
    void rotate(double radians);
    void scale(double sx, double sy);
    void translate(double dx, double dy);
    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned bounds of a transformed rectangle.
    Rect transformRect(const Rect& r) const;
    bool operator==(const Matrix&) const = default;

    static Matrix identity() { return {}; }
    // scale, then rotate (degrees), then translate.
    static Matrix compose(double x, double y, double scaleX, double scaleY, double rotationDeg);
};

// this * then: the matrix that applies `first`, then `second`.
inline Matrix operator*(const Matrix& first, const Matrix& second) {
    Matrix m = first;
    m.concat(second);
    return m;
}

}  // namespace host
