/*
 * Records drawing calls as a command list and answers questions about the shape from it. Each call
 * goes through push, which first gives this object a drawing of its own if copies share the
 * current one, then drops the stored results and notifies the owner. paths() replays the commands
 * through a Builder into flattened figures, bounds() measures those figures, and hitTest() uses
 * the bounds to reject early and the figures to decide. The results are worked out on demand and
 * kept in the shared drawing, so a change to the commands must go through push or clear to keep
 * them true.
 */
#include "host/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/DisplayObject.h"

namespace host {

namespace {
constexpr double pi = std::numbers::pi;

void addArc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double startRad,
            double sweepRad, int segments) {
    // Both ends are included, so segments + 1 points are added; callers that close a full turn
    // have to drop the repeated one.
    for (int i = 0; i <= segments; ++i) {
        const double t = startRad + sweepRad * i / segments;
        out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
}

int arcSegments(double radius, double sweepRad) {
    // Converting a non-finite double to int is undefined, so such input gets the smallest count
    // before the cast below.
    if (!std::isfinite(radius) || !std::isfinite(sweepRad)) {
        return 4;
    }
    // A full turn gets 48 segments and a quarter turn 12; very short sweeps still get 4.
    const int n = static_cast<int>(std::ceil(std::abs(sweepRad) / (2 * pi) * 48));
    return std::clamp(n, 4, radius > 200 ? 180 : 96);
}

double segmentDistance2(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // t is the projection of p onto the line, clamped to the segment's ends. For a = (0, 0), b =
    // (10, 0) and p = (13, 4), t goes from 1.3 to 1 and the result is 9 + 16 = 25. A segment of no
    // length is measured as the point a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
    return qx * qx + qy * qy;
}

// The state of one replay: finished figures in out, the styles now in force, the figure being
// gathered and the pen. contours and closed in current must grow together, as they are matched by
// index.
struct Builder {
    std::vector<GraphicsPath> out;
    std::optional<gfx::BeginFill> fill;
    std::optional<gfx::LineStyle> line;
    GraphicsPath current;
    Point pen;

    // Ends the current figure with the styles in force. It has to run before a style changes, or
    // contours already gathered would take the new style. A figure with neither fill nor line is
    // dropped; the pen and the styles carry on to the next one.
    void flush() {
        if (!current.contours.empty()) {
            current.fill = fill;
            current.line = line;
            if (current.fill || current.line) {
                out.push_back(std::move(current));
            }
        }
        current = {};
    }
    // Gives the contour that a line or curve extends. After a flush or a closed shape there is
    // none to extend, so a new one starts at the pen. The reference holds only until another
    // contour is added.
    std::vector<Point>& open() {
        if (current.contours.empty() || current.closed.back()) {
            current.contours.push_back({pen});
            current.closed.push_back(false);
        }
        return current.contours.back();
    }
    void closedContour(std::vector<Point> pts) {
        current.contours.push_back(std::move(pts));
        current.closed.push_back(true);
    }
};
}  // namespace

Graphics& Graphics::operator=(const Graphics& other) {
    // owner_ is left alone, and that owner is told, since its picture has changed.
    if (this != &other) {
        drawing_ = other.drawing_;
        changed();
    }
    return *this;
}

const std::vector<gfx::Command>& Graphics::commands() const {
    static const std::vector<gfx::Command> none;
    return drawing_ ? drawing_->commands : none;
}

void Graphics::push(gfx::Command c) {
    // A new Drawing starts without stored results, so only the commands are copied; the other
    // holders keep the old drawing with its results intact.
    if (!drawing_ || drawing_.use_count() > 1) {
        // Shared with copies: this one goes on with a drawing of its own.
        auto own = std::make_shared<Drawing>();
        if (drawing_) {
            own->commands = drawing_->commands;
        }
        drawing_ = std::move(own);
    } else {
        // As the only holder, this object can edit in place, but what was derived from the old
        // commands no longer applies. References handed out earlier by paths() end here.
        drawing_->paths.reset();
        drawing_->bounds.reset();
        drawing_->contentHash.reset();
    }
    drawing_->commands.push_back(std::move(c));
    changed();
}

void Graphics::changed() {
    if (owner_ != nullptr) {
        owner_->invalidateBounds();
    }
}

void Graphics::clear() {
    // Only this object's hold is released; copies that share the drawing keep it.
    drawing_.reset();
    changed();
}
void Graphics::lineStyle(std::optional<double> width, std::uint32_t color, double alpha,
                         CapsStyle caps, JointStyle joints) {
    push(gfx::LineStyle{width, color, alpha, caps, joints});
}
void Graphics::beginFill(std::uint32_t color, double alpha) {
    push(gfx::BeginFill{color, alpha});
}
void Graphics::endFill() {
    push(gfx::EndFill{});
}
void Graphics::moveTo(double x, double y) {
    push(gfx::MoveTo{x, y});
}
void Graphics::lineTo(double x, double y) {
    push(gfx::LineTo{x, y});
}
void Graphics::curveTo(double cx, double cy, double x, double y) {
    push(gfx::CurveTo{cx, cy, x, y});
}
void Graphics::drawRect(double x, double y, double w, double h) {
    push(gfx::DrawRect{x, y, w, h});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    push(gfx::DrawRoundRect{x, y, w, h, ew, eh});
}
void Graphics::drawCircle(double cx, double cy, double r) {
    // A circle is stored as the ellipse in its box: centre 10, 10 and radius 4 give a box at 6, 6
    // of size 8 by 8.
    push(gfx::DrawEllipse{cx - r, cy - r, 2 * r, 2 * r});
}
void Graphics::drawEllipse(double x, double y, double w, double h) {
    push(gfx::DrawEllipse{x, y, w, h});
}
void Graphics::drawWedge(double cx, double cy, double r, double startDeg, double sweepDeg) {
    push(gfx::DrawWedge{cx, cy, r, startDeg, sweepDeg});
}

// Replays the commands once per drawing and keeps the result for all sharers. The returned
// reference points into that drawing, so it must not be held across a change.
const std::vector<GraphicsPath>& Graphics::paths() const {
    static const std::vector<GraphicsPath> none;
    if (!drawing_) {
        return none;
    }
    if (drawing_->paths) {
        return *drawing_->paths;
    }
    Builder b;
    for (const auto& cmd : drawing_->commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, gfx::Clear>) {
                    // Throws away finished figures too, along with the styles and the pen.
                    b = Builder{};
                } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                    b.flush();
                    // Only a line with a width is kept, which is why bounds() and hitTest() can
                    // read *path.line->width unchecked.
                    if (c.width) {
                        b.line = c;
                    } else {
                        b.line.reset();
                    }
                } else if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                    b.flush();
                    b.fill = c;
                } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                    b.flush();
                    b.fill.reset();
                } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                    b.pen = {c.x, c.y};
                    auto& cs = b.current.contours;
                    // Repeated moves shift a lone starting point instead of leaving a trail of
                    // one-point contours.
                    if (!cs.empty() && cs.back().size() == 1 && !b.current.closed.back()) {
                        cs.back().front() = b.pen;
                    } else {
                        cs.push_back({b.pen});
                        b.current.closed.push_back(false);
                    }
                } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                    b.open().push_back({c.x, c.y});
                    b.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                    auto& pts = b.open();
                    // Copied first because the pen is the curve's start and must stay fixed for
                    // all the samples. That point is already in the contour, so sampling begins at
                    // i = 1. From (0, 0) by control (10, 20) to (20, 0), i = 6 gives t = 0.5 and
                    // the point (10, 10).
                    const Point p0 = b.pen;
                    constexpr int n = 12;
                    for (int i = 1; i <= n; ++i) {
                        const double t = static_cast<double>(i) / n, u = 1 - t;
                        pts.push_back({u * u * p0.x + 2 * u * t * c.cx + t * t * c.x,
                                       u * u * p0.y + 2 * u * t * c.cy + t * t * c.y});
                    }
                    b.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                    b.closedContour({{c.x, c.y},
                                     {c.x + c.width, c.y},
                                     {c.x + c.width, c.y + c.height},
                                     {c.x, c.y + c.height}});
                    // Shapes move the pen as well: a lineTo straight after this one starts from
                    // the rectangle's x, y.
                    b.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::DrawRoundRect>) {
                    // The given sizes are full ellipse sizes, hence the halving. Capping at half
                    // the side keeps corners from overlapping: width 20 with ellipseWidth 30 gives
                    // a radius of 10, not 15.
                    const double rx = std::min(std::abs(c.ellipseWidth) / 2, std::abs(c.width) / 2);
                    const double ry =
                        std::min(std::abs(c.ellipseHeight) / 2, std::abs(c.height) / 2);
                    std::vector<Point> pts;
                    const double l = c.x, t = c.y, r = c.x + c.width, btm = c.y + c.height;
                    // The corners run top right, bottom right, bottom left, top left, clockwise
                    // with y down. The straight sides come from joining the end of one arc to the
                    // start of the next, so this order matters.
                    addArc(pts, r - rx, t + ry, rx, ry, -pi / 2, pi / 2, 8);
                    addArc(pts, r - rx, btm - ry, rx, ry, 0, pi / 2, 8);
                    addArc(pts, l + rx, btm - ry, rx, ry, pi / 2, pi / 2, 8);
                    addArc(pts, l + rx, t + ry, rx, ry, pi, pi / 2, 8);
                    b.closedContour(std::move(pts));
                    b.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::DrawEllipse>) {
                    std::vector<Point> pts;
                    const double rx = c.width / 2, ry = c.height / 2;
                    addArc(pts, c.x + rx, c.y + ry, rx, ry, 0, 2 * pi,
                           arcSegments(std::max(std::abs(rx), std::abs(ry)), 2 * pi));
                    // The point at 2 pi repeats the one at 0, and the closed contour already
                    // returns there.
                    pts.pop_back();
                    b.closedContour(std::move(pts));
                    b.pen = {c.x, c.y};
                } else if constexpr (std::is_same_v<T, gfx::DrawWedge>) {
                    std::vector<Point> pts{{c.cx, c.cy}};
                    // More than a full turn would cover the pie twice, and even-odd filling would
                    // cancel the overlap; 450 degrees becomes 360.
                    const double sweep = std::clamp(c.sweepDeg, -360.0, 360.0) * pi / 180;
                    addArc(pts, c.cx, c.cy, c.radius, c.radius, c.startDeg * pi / 180, sweep,
                           arcSegments(c.radius, sweep));
                    b.closedContour(std::move(pts));
                    b.pen = {c.cx, c.cy};
                }
            },
            cmd);
    }
    // No style change follows the last figure, so it is finished here.
    b.flush();
    drawing_->paths = std::move(b.out);
    return *drawing_->paths;
}

std::optional<Rect> Graphics::bounds() const {
    if (!drawing_) {
        return std::nullopt;
    }
    if (drawing_->bounds) {
        return *drawing_->bounds;
    }
    std::optional<Rect> result;
    for (const auto& path : paths()) {
        // Lines thinner than 1 count as 1 wide, so a hairline reaches 0.5 out; hitTest() uses the
        // same rule, and the two must agree or its early rejection would cut off hits.
        const double half = path.line ? std::max(*path.line->width, 1.0) / 2 : 0;
        for (const auto& contour : path.contours) {
            // A lone point without a fill draws no segment, so a stray moveTo doesn't stretch the
            // bounds.
            if (!path.fill && contour.size() < 2) {
                continue;
            }
            for (const auto& p : contour) {
                const Rect r{p.x - half, p.y - half, 2 * half, 2 * half};
                // Merged by hand because Rect::unite ignores empty boxes, and without a line each
                // point's box has no size.
                if (!result) {
                    result = r;
                } else {
                    const double l = std::min(result->x, r.x), t = std::min(result->y, r.y);
                    const double rr = std::max(result->right(), r.right());
                    const double bb = std::max(result->bottom(), r.bottom());
                    *result = {l, t, rr - l, bb - t};
                }
            }
        }
    }
    // The outer optional says the bounds are known, the inner one whether there are any, so a
    // drawing with nothing to measure isn't worked out again.
    drawing_->bounds = result;
    return result;
}

bool Graphics::hitTest(double x, double y) const {
    const auto bb = bounds();
    // All four edges count as inside here, unlike Rect::contains, so a point exactly on the rim of
    // an outline still reaches the exact test.
    if (!bb || x < bb->x || y < bb->y || x > bb->right() || y > bb->bottom()) {
        return false;
    }
    const Point p{x, y};
    for (const auto& path : paths()) {
        if (path.fill) {
            // Even-odd over every contour of the fill, each closed.
            bool inside = false;
            for (const auto& contour : path.contours) {
                const std::size_t n = contour.size();
                // j trails i and starts at the last point, so the closing edge is tested too.
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const Point& a = contour[i];
                    const Point& bp = contour[j];
                    // An edge counts if it spans y and crosses to the right of the point. Taking
                    // only one end as above y counts a shared corner once and skips level edges,
                    // which would divide by zero. In a square from 0 to 10, the point 5, 5 crosses
                    // only the side at x = 10, so it is inside.
                    if ((a.y > y) != (bp.y > y) &&
                        x < (bp.x - a.x) * (y - a.y) / (bp.y - a.y) + a.x) {
                        inside = !inside;
                    }
                }
            }
            // Decided per figure: contours of one fill can cut holes in each other, but separate
            // figures that overlap don't cancel out.
            if (inside) {
                return true;
            }
        }
        if (path.line) {
            const double half = std::max(*path.line->width, 1.0) / 2;
            for (std::size_t k = 0; k < path.contours.size(); ++k) {
                const auto& contour = path.contours[k];
                for (std::size_t i = 1; i < contour.size(); ++i) {
                    if (segmentDistance2(p, contour[i - 1], contour[i]) <= half * half) {
                        return true;
                    }
                }
                // The loop above covers only the listed neighbours, so a closed outline needs its
                // last side tested here. With two points that side is the segment already tested.
                if (path.closed[k] && contour.size() > 2 &&
                    segmentDistance2(p, contour.back(), contour.front()) <= half * half) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace host
