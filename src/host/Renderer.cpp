#include "host/Renderer.h"

#include <pango/pangocairo.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/CairoHandles.h"
#include "host/DisplayObjectContainer.h"
#include "host/FilterEffects.h"
#include "host/Graphics.h"
#include "host/RenderWorkers.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/TextLayout.h"

namespace host {

namespace {

constexpr double kPi = std::numbers::pi;

bool invertible(const Matrix& m) {
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::fabs(det) > 1e-12 && std::isfinite(m.tx) &&
           std::isfinite(m.ty);
}

void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, std::clamp(alpha, 0.0, 1.0));
}

// ---------------------------------------------------------------------------------------------
// Vector drawings. The command list is read the way the runtime the art was made for reads it:
// each beginFill starts a figure whose contours are filled together (even-odd) and closed;
// lines are stroked with the style that was current when they were drawn, on top of their
// figure's fill.

struct PathOp {
    enum Kind { Move, Line, Cubic, Close } kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};
using Path = std::vector<PathOp>;

struct StrokeRun {
    gfx::LineStyle style;
    Path path;
};

struct Figure {
    std::optional<gfx::BeginFill> fill;
    Path fillPath;
    std::vector<StrokeRun> strokes;
};

class FigureBuilder {
  public:
    std::vector<Figure> build(const std::vector<gfx::Command>& commands) {
        figures_.clear();
        figures_.emplace_back();
        for (const auto& c : commands) {
            std::visit([this](const auto& cmd) { on(cmd); }, c);
        }
        closeFill();
        return std::move(figures_);
    }

  private:
    Figure& fig() { return figures_.back(); }
    bool stroking() const { return line_.has_value() && line_->width.has_value(); }

    void closeFill() {
        if (fig().fill && (penX_ != fillStartX_ || penY_ != fillStartY_)) {
            fig().fillPath.push_back({PathOp::Close});
        }
    }
    void newRun() {
        if (!stroking()) {
            return;
        }
        fig().strokes.push_back({*line_, {}});
        fig().strokes.back().path.push_back({PathOp::Move, penX_, penY_});
    }
    void on(const gfx::Clear&) {
        figures_.clear();
        figures_.emplace_back();
        line_.reset();
        penX_ = penY_ = fillStartX_ = fillStartY_ = 0;
    }
    void on(const gfx::LineStyle& s) {
        line_ = s;
        newRun();
    }
    void on(const gfx::BeginFill& f) {
        closeFill();
        figures_.emplace_back();
        fig().fill = f;
        fillStartX_ = penX_;
        fillStartY_ = penY_;
        fig().fillPath.push_back({PathOp::Move, penX_, penY_});
        newRun();
    }
    void on(const gfx::EndFill&) {
        closeFill();
        figures_.emplace_back();
        newRun();
    }
    void on(const gfx::MoveTo& m) {
        penX_ = m.x;
        penY_ = m.y;
        if (fig().fill) {
            fig().fillPath.push_back({PathOp::Move, m.x, m.y});
            fillStartX_ = m.x;
            fillStartY_ = m.y;
        }
        if (stroking()) {
            if (fig().strokes.empty()) {
                newRun();
            }
            fig().strokes.back().path.push_back({PathOp::Move, m.x, m.y});
        }
    }
    void add(const PathOp& op) {
        if (fig().fill) {
            fig().fillPath.push_back(op);
        }
        if (stroking()) {
            if (fig().strokes.empty()) {
                newRun();
            }
            fig().strokes.back().path.push_back(op);
        }
    }
    void on(const gfx::LineTo& l) {
        add({PathOp::Line, l.x, l.y});
        penX_ = l.x;
        penY_ = l.y;
    }
    void on(const gfx::CurveTo& q) {
        // Quadratic to cubic.
        const double c1x = penX_ + 2.0 / 3.0 * (q.cx - penX_);
        const double c1y = penY_ + 2.0 / 3.0 * (q.cy - penY_);
        const double c2x = q.x + 2.0 / 3.0 * (q.cx - q.x);
        const double c2y = q.y + 2.0 / 3.0 * (q.cy - q.y);
        add({PathOp::Cubic, c1x, c1y, c2x, c2y, q.x, q.y});
        penX_ = q.x;
        penY_ = q.y;
    }
    // A closed contour of its own (the shape calls), in both fill and outline.
    void shape(const Path& p) {
        for (const auto& op : p) {
            add(op);
        }
        add({PathOp::Close});
        if (!p.empty()) {
            penX_ = p.front().x1;
            penY_ = p.front().y1;
        }
    }
    void on(const gfx::DrawRect& r) {
        shape({{PathOp::Move, r.x, r.y},
               {PathOp::Line, r.x + r.width, r.y},
               {PathOp::Line, r.x + r.width, r.y + r.height},
               {PathOp::Line, r.x, r.y + r.height}});
    }
    static void arc(Path& p, double cx, double cy, double rx, double ry, double a0, double a1) {
        // Cubic segments of at most a quarter turn.
        const int n =
            std::max(1, static_cast<int>(std::ceil(std::fabs(a1 - a0) / (kPi / 2) - 1e-9)));
        const double step = (a1 - a0) / n;
        const double k = 4.0 / 3.0 * std::tan(step / 4);
        for (int i = 0; i < n; ++i) {
            const double t0 = a0 + i * step, t1 = t0 + step;
            const double x0 = std::cos(t0), y0 = std::sin(t0), x1 = std::cos(t1), y1 = std::sin(t1);
            p.push_back({PathOp::Cubic, cx + rx * (x0 - k * y0), cy + ry * (y0 + k * x0),
                         cx + rx * (x1 + k * y1), cy + ry * (y1 - k * x1), cx + rx * x1,
                         cy + ry * y1});
        }
    }
    void on(const gfx::DrawEllipse& e) {
        const double rx = e.width / 2, ry = e.height / 2, cx = e.x + rx, cy = e.y + ry;
        Path p{{PathOp::Move, cx + rx, cy}};
        arc(p, cx, cy, rx, ry, 0, 2 * kPi);
        shape(p);
    }
    void on(const gfx::DrawRoundRect& r) {
        const double rx = std::min(std::fabs(r.ellipseWidth) / 2, std::fabs(r.width) / 2);
        const double ry = std::min(std::fabs(r.ellipseHeight) / 2, std::fabs(r.height) / 2);
        if (rx <= 0 || ry <= 0) {
            on(gfx::DrawRect{r.x, r.y, r.width, r.height});
            return;
        }
        const double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        Path p{{PathOp::Move, x0 + rx, y0}};
        p.push_back({PathOp::Line, x1 - rx, y0});
        arc(p, x1 - rx, y0 + ry, rx, ry, -kPi / 2, 0);
        p.push_back({PathOp::Line, x1, y1 - ry});
        arc(p, x1 - rx, y1 - ry, rx, ry, 0, kPi / 2);
        p.push_back({PathOp::Line, x0 + rx, y1});
        arc(p, x0 + rx, y1 - ry, rx, ry, kPi / 2, kPi);
        p.push_back({PathOp::Line, x0, y0 + ry});
        arc(p, x0 + rx, y0 + ry, rx, ry, kPi, 3 * kPi / 2);
        shape(p);
    }
    void on(const gfx::DrawWedge& w) {
        // Degrees clockwise on screen (y down), 0 pointing right.
        const double a0 = w.startDeg * kPi / 180, a1 = (w.startDeg + w.sweepDeg) * kPi / 180;
        Path p{{PathOp::Move, w.cx, w.cy},
               {PathOp::Line, w.cx + w.radius * std::cos(a0), w.cy + w.radius * std::sin(a0)}};
        if (w.sweepDeg != 0) {
            arc(p, w.cx, w.cy, w.radius, w.radius, a0, a1);
        }
        shape(p);
    }

    std::vector<Figure> figures_;
    std::optional<gfx::LineStyle> line_;
    double penX_ = 0, penY_ = 0, fillStartX_ = 0, fillStartY_ = 0;
};

void appendPath(cairo_t* cr, const Path& p) {
    for (const auto& op : p) {
        switch (op.kind) {
            case PathOp::Move:
                cairo_move_to(cr, op.x1, op.y1);
                break;
            case PathOp::Line:
                cairo_line_to(cr, op.x1, op.y1);
                break;
            case PathOp::Cubic:
                cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
                break;
            case PathOp::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct DeviceRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x0 < x1 && y0 < y1); }
    void unite(const DeviceRect& o) {
        if (o.empty()) {
            return;
        }
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
    // Finite and within what cairo's fixed point can place (about 8 million pixels); beyond
    // that a drawing is no sensible size and is skipped.
    bool sensible() const {
        constexpr double kMax = 4'000'000;
        return std::fabs(x0) <= kMax && std::fabs(y0) <= kMax && std::fabs(x1) <= kMax &&
               std::fabs(y1) <= kMax;
    }
    DeviceRect intersect(const DeviceRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    static DeviceRect of(const Matrix& m, const Rect& r) {
        const Rect t = m.transformRect(r);
        return {t.x, t.y, t.x + t.width, t.y + t.height};
    }
};

// r grown by x and y on each side.
DeviceRect grown(const DeviceRect& r, double x, double y) {
    return {r.x0 - x, r.y0 - y, r.x1 + x, r.y1 + y};
}
// r out to whole pixels.
DeviceRect wholePixels(const DeviceRect& r) {
    return {std::floor(r.x0), std::floor(r.y0), std::ceil(r.x1), std::ceil(r.y1)};
}
bool contains(const DeviceRect& outer, const DeviceRect& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 &&
           inner.y1 <= outer.y1;
}
double areaOf(const DeviceRect& r) {
    return r.empty() ? 0 : (r.x1 - r.x0) * (r.y1 - r.y0);
}
// What of a lies outside b, as up to four bands.
void addOutside(const DeviceRect& a, const DeviceRect& b, std::vector<DeviceRect>& out) {
    const DeviceRect in = a.intersect(b);
    if (in.empty()) {
        out.push_back(a);
        return;
    }
    for (const DeviceRect& band :
         {DeviceRect{a.x0, a.y0, a.x1, in.y0}, DeviceRect{a.x0, in.y1, a.x1, a.y1},
          DeviceRect{a.x0, in.y0, in.x0, in.y1}, DeviceRect{in.x1, in.y0, a.x1, in.y1}}) {
        if (!band.empty()) {
            out.push_back(band);
        }
    }
}

}  // namespace

// Where a cached image has pixels, tile by tile: a clear tile needs no composing, and an
// opaque tile of one colour is filled instead of read. Composing a kept image again (a
// backdrop, a board, a text box with room around its words) then reads only the tiles with
// edges in them, with the very pixels composing the whole image gives.
class TileMap {
  public:
    static constexpr int kTile = 16;

    // The tile rows of `image` whose pixels are all made by row `rowsMade` (all of them when
    // that is the image's height); rows read before are not read again.
    void scan(cairo_surface_t* image, int rowsMade) {
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);
        if (kinds_.empty()) {
            cols_ = (w + kTile - 1) / kTile;
            rows_ = (h + kTile - 1) / kTile;
            kinds_.assign(static_cast<std::size_t>(cols_) * rows_, Kind::Mixed);
            colours_.assign(kinds_.size(), 0);
        }
        const int upTo = rowsMade >= h ? rows_ : rowsMade / kTile;
        cairo_surface_flush(image);
        const auto* data =
            reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image));
        const int stride = cairo_image_surface_get_stride(image) / 4;
        for (; scanned_ < upTo; ++scanned_) {
            for (int tx = 0; tx < cols_; ++tx) {
                const int x0 = tx * kTile, x1 = std::min(w, x0 + kTile);
                const int y0 = scanned_ * kTile, y1 = std::min(h, y0 + kTile);
                const std::uint32_t first = data[static_cast<std::ptrdiff_t>(y0) * stride + x0];
                bool same = true;
                for (int y = y0; y < y1 && same; ++y) {
                    const std::uint32_t* row = data + static_cast<std::ptrdiff_t>(y) * stride;
                    for (int x = x0; x < x1; ++x) {
                        same = same && row[x] == first;
                    }
                }
                const std::size_t i = static_cast<std::size_t>(scanned_) * cols_ + tx;
                kinds_[i] = !same                   ? Kind::Mixed
                            : first == 0            ? Kind::Clear
                            : (first >> 24) == 0xFF ? Kind::Solid
                                                    : Kind::Mixed;
                colours_[i] = first;
            }
        }
    }

    // Composes `image` (w x h) at device x, y (whole pixels) onto cr, as a fill of its
    // rectangle with it as the source would, under alpha; only within the clip.
    void compose(cairo_t* cr, cairo_surface_t* image, int x, int y, int w, int h,
                 double alpha) const {
        cairo_identity_matrix(cr);
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        const int tx0 = std::max(0, static_cast<int>(std::floor((cx0 - x) / kTile)));
        const int ty0 = std::max(0, static_cast<int>(std::floor((cy0 - y) / kTile)));
        const int tx1 = std::min(cols_, static_cast<int>(std::ceil((cx1 - x) / kTile)));
        const int ty1 = std::min(rows_, static_cast<int>(std::ceil((cy1 - y) / kTile)));
        // Under alpha no colour is filled: the image's pixels scaled by it are composed.
        const bool fills = alpha >= 1;
        const std::vector<Run> runs = runsIn(tx0, ty0, tx1, ty1, fills);
        auto add = [&](const Run& r) {
            const int rx0 = x + r.tx0 * kTile, ry0 = y + r.ty0 * kTile;
            cairo_rectangle(cr, rx0, ry0, std::min(x + w, x + r.tx1 * kTile) - rx0,
                            std::min(y + h, y + r.ty1 * kTile) - ry0);
        };
        cairo_new_path(cr);
        std::size_t i = 0;
        for (; i < runs.size() && runs[i].kind == Kind::Mixed; ++i) {
            add(runs[i]);
        }
        if (i > 0) {
            cairo_set_source_surface(cr, image, x, y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            if (fills) {
                cairo_fill(cr);
            } else {
                const cairo::SavedState saved(cr);
                cairo_clip(cr);
                cairo_paint_with_alpha(cr, alpha);
            }
        }
        // Then each opaque colour in one fill.
        while (i < runs.size()) {
            cairo_new_path(cr);
            const std::uint32_t c = runs[i].colour;
            for (; i < runs.size() && runs[i].colour == c; ++i) {
                add(runs[i]);
            }
            cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                 (c & 0xFF) / 255.0);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);  // let go of the image
    }

  private:
    enum class Kind : std::uint8_t { Mixed, Clear, Solid };
    // A block of like tiles, [tx0, tx1) x [ty0, ty1).
    struct Run {
        Kind kind = Kind::Mixed;
        std::uint32_t colour = 0;
        int tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
    };
    // The tiles to read and those to fill within [tx0, tx1) x [ty0, ty1), as runs along the
    // rows joined down the column where they line up: those to read first, then the fills by
    // colour.
    std::vector<Run> runsIn(int tx0, int ty0, int tx1, int ty1, bool fills) const {
        std::vector<Run> done, open, row;
        for (int ty = ty0; ty < ty1; ++ty) {
            row.clear();
            for (int tx = tx0; tx < tx1; ++tx) {
                const std::size_t at = static_cast<std::size_t>(ty) * cols_ + tx;
                const Kind k = kinds_[at] == Kind::Solid && !fills ? Kind::Mixed : kinds_[at];
                const std::uint32_t c = k == Kind::Solid ? colours_[at] : 0;
                if (k == Kind::Clear) {
                    continue;
                }
                if (!row.empty() && row.back().tx1 == tx && row.back().kind == k &&
                    row.back().colour == c) {
                    ++row.back().tx1;
                } else {
                    row.push_back({k, c, tx, tx + 1, ty, ty + 1});
                }
            }
            // A run right under an open one of the same columns and look extends it.
            for (Run& r : row) {
                const auto above = std::find_if(open.begin(), open.end(), [&r](const Run& o) {
                    return o.tx0 == r.tx0 && o.tx1 == r.tx1 && o.kind == r.kind &&
                           o.colour == r.colour;
                });
                if (above != open.end()) {
                    r.ty0 = above->ty0;
                    open.erase(above);
                }
            }
            done.insert(done.end(), open.begin(), open.end());
            open.swap(row);
        }
        done.insert(done.end(), open.begin(), open.end());
        std::stable_sort(done.begin(), done.end(), [](const Run& a, const Run& b) {
            return a.kind != b.kind ? a.kind == Kind::Mixed : a.colour < b.colour;
        });
        return done;
    }

    int cols_ = 0, rows_ = 0, scanned_ = 0;
    std::vector<Kind> kinds_;
    std::vector<std::uint32_t> colours_;  // the one pixel of a clear or solid tile
};

struct Renderer::Impl {
    // A drawing that paints every whole pixel of `opaque` (device pixels) in a flat opaque
    // colour, whatever lies beneath.
    struct Cover {
        const DisplayObject* object = nullptr;
        DeviceRect opaque;
    };
    struct Ctx {
        cairo_t* cr = nullptr;
        double sx = 1, sy = 1;                          // view scale, for filter sizes
        bool intoBitmap = false;                        // no antialiasing, nearest sampling
        bool maskMode = false;                          // shapes only, opaque
        Matrix docToDevice;                             // for masks, which sit anywhere in the tree
        DeviceRect view{-1e300, -1e300, 1e300, 1e300};  // device pixels the target can show
        // The whole target: what decides how a drawing is cached, so that a redraw of a part
        // of the view (`view`) composes the very images a whole frame does.
        DeviceRect fullView{-1e300, -1e300, 1e300, 1e300};
        const Stage* stage = nullptr;
        std::unordered_set<const DisplayObject*> masks;
        // This frame's reach of what was listed, when the frame is drawn right after listing.
        const std::unordered_map<const DisplayObject*, DeviceRect>* reach = nullptr;
        // The opaque drawings listed this frame, when the frame is drawn right after listing.
        const std::vector<Cover>* covers = nullptr;
        // While an area is drawn under one of them: the drawing not reached yet, and its
        // ancestors; what lies beneath it is passed over.
        const DisplayObject* cover = nullptr;
        std::vector<const DisplayObject*> coverAncestors;
    };

    TextLayoutCache text;

    static void collectMasks(const DisplayObject& o, Ctx& ctx) {
        if (o.mask()) {
            ctx.masks.insert(o.mask().get());
        }
        if (const auto* c = o.asContainer()) {
            for (const auto& child : c->children()) {
                collectMasks(*child, ctx);
            }
        }
    }

    // Device extent of what drawing `o` through m (own space to device) can touch.
    DeviceRect extent(const DisplayObject& o, const Matrix& m, const Ctx& ctx, bool root) {
        DeviceRect r;
        if (!root && (!o.visible() || ctx.masks.count(&o) != 0)) {
            return r;
        }
        if (!invertible(m)) {
            return r;
        }
        if (const Graphics* g = o.graphicsIfAny()) {
            if (auto b = g->bounds()) {
                DeviceRect d = DeviceRect::of(m, *b);
                // Hairlines are one device pixel wide whatever the scale.
                d.x0 -= 1;
                d.y0 -= 1;
                d.x1 += 1;
                d.y1 += 1;
                r.unite(d);
            }
        }
        if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
            r.unite(DeviceRect::of(m, {0, 0, tf->boxWidth(), tf->boxHeight()}));
        } else if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            if (const auto& data = bm->bitmapData()) {
                const BitmapData::Area a = data->usedArea();
                if (!a.empty()) {
                    r.unite(DeviceRect::of(
                        m, {static_cast<double>(a.x0), static_cast<double>(a.y0),
                            static_cast<double>(a.x1 - a.x0), static_cast<double>(a.y1 - a.y0)}));
                }
            }
        }
        if (const auto* c = o.asContainer()) {
            for (const auto& child : c->children()) {
                r.unite(extent(*child, child->matrix() * m, ctx, false));
            }
        }
        if (!ctx.maskMode && !r.empty()) {
            for (const auto& f : o.filters()) {
                const effects::Spread s = effects::spread(f, ctx.sx, ctx.sy);
                r.x0 -= s.left;
                r.y0 -= s.top;
                r.x1 += s.right;
                r.y1 += s.bottom;
            }
        }
        return r;
    }

    // Whether anything of local rectangle r drawn through m can reach the target (with the
    // margin that cached images and hairlines get).
    static bool inView(const Ctx& ctx, const Matrix& m, const Rect& r) {
        return inView(ctx, DeviceRect::of(m, r));
    }
    static bool inView(const Ctx& ctx, const DeviceRect& d) {
        return d.x1 + 2 > ctx.view.x0 && d.x0 - 2 < ctx.view.x1 && d.y1 + 2 > ctx.view.y0 &&
               d.y0 - 2 < ctx.view.y1;
    }

    // Where a path through m can paint, `out` (its own units) and antialiasing around it.
    static DeviceRect pathReach(const Path& path, const Matrix& m, double out) {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        auto at = [&](double x, double y) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        };
        for (const PathOp& op : path) {
            if (op.kind != PathOp::Close) {
                at(op.x1, op.y1);
            }
            if (op.kind == PathOp::Cubic) {  // inside its control points
                at(op.x2, op.y2);
                at(op.x3, op.y3);
            }
        }
        if (x0 > x1) {
            return {};
        }
        return grown(DeviceRect::of(m, {x0 - out, y0 - out, x1 - x0 + 2 * out, y1 - y0 + 2 * out}),
                     2, 2);
    }

    // How far an outline reaches out of its path: square caps w / sqrt 2, miters (limit 3)
    // 1.5 w.
    static double strokeReach(const gfx::LineStyle& s) {
        return std::max(s.width.value_or(0), 1.0) * (s.joints == JointStyle::Miter ? 1.5 : 0.75);
    }

    // Strokes path (through m, which cr holds) with the source cr holds, in style's caps,
    // joints and width.
    static void strokePath(cairo_t* cr, const Path& path, const gfx::LineStyle& style,
                           const Matrix& m) {
        cairo_new_path(cr);
        appendPath(cr, path);
        switch (style.caps) {
            case CapsStyle::Round:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                break;
            case CapsStyle::None:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                break;
            case CapsStyle::Square:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
                break;
        }
        switch (style.joints) {
            case JointStyle::Round:
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                break;
            case JointStyle::Bevel:
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
                break;
            case JointStyle::Miter:
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_set_miter_limit(cr, 3);
                break;
        }
        const double w = style.width.value_or(0);
        if (w <= 0) {
            cairo_identity_matrix(cr);  // a hairline: one device pixel
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            setMatrix(cr, m);
        } else {
            cairo_set_line_width(cr, w);
            cairo_stroke(cr);
        }
    }

    // Outlines drawn again as they were (a pour of sauce redrawn every frame, its colours
    // cycling) are rasterised once into a mask of their coverage and then composed from it:
    // cairo's stroke costs its scan conversion every time. Composed with the arithmetic cairo
    // blends a stroke's coverage with, so the pixels are those of stroking again. An outline
    // is masked from the second frame in a row it is drawn in; one that changes every frame
    // is stroked as before. Only onto plain images, under the normal operator and a clip of
    // whole-pixel rectangles, which is where the game's drawings are rasterised.
    class StrokeMasks {
      public:
        // Strokes path through m (the matrix cr holds) with cr's source, whose alpha is alpha
        // and colour style's.
        void stroke(cairo_t* cr, const Path& path, const gfx::LineStyle& style, const Matrix& m,
                    double alpha) {
            const double ix = std::floor(m.tx), iy = std::floor(m.ty);
            const Matrix local(m.a, m.b, m.c, m.d, m.tx - ix, m.ty - iy);
            std::vector<std::uint64_t> key;
            const std::uint64_t h = keyOf(path, style, m, key);
            const auto it = masks_.find(h);
            const bool made = it != masks_.end() && it->second.key == key;
            const bool seen = it == masks_.end() && masks_.size() < kMostMasks &&
                              (seenBefore_.count(h) != 0 || seenNow_.count(h) != 0);
            if (!made && !seen) {
                // New, or changed since last frame (a turning limb): stroked.
                seenNow_.insert(h);
                strokePath(cr, path, style, m);
                return;
            }
            std::vector<ClipBox> clip;
            const bool plain = plainTarget(cr, clip);
            setMatrix(cr, m);
            Mask* mask = !plain ? nullptr
                         : made ? &it->second
                                : make(h, std::move(key), path, style, local);
            if (mask == nullptr) {
                strokePath(cr, path, style, m);
                return;
            }
            mask->lastUsed = frame_;
            compose(cr, *mask, static_cast<int>(ix), static_cast<int>(iy), style.color, alpha,
                    clip);
            setMatrix(cr, m);
        }
        // The outlines of figures drawn through m, to be drawn elsewhere in the same pixels
        // (without stroke()); none when one of them could be composed from a mask now (it
        // is masked, or was stroked so last frame).
        std::optional<std::vector<std::uint64_t>> unmasked(const std::vector<Figure>& figures,
                                                           const Matrix& m) const {
            std::vector<std::uint64_t> outlines, key;
            for (const Figure& f : figures) {
                for (const StrokeRun& s : f.strokes) {
                    if (s.path.size() < 2 || !s.style.width) {
                        continue;
                    }
                    const std::uint64_t h = keyOf(s.path, s.style, m, key);
                    if (masks_.count(h) != 0 || seenBefore_.count(h) != 0 ||
                        seenNow_.count(h) != 0) {
                        return std::nullopt;
                    }
                    outlines.push_back(h);
                }
            }
            return outlines;
        }
        // Those outlines were drawn this frame, so that the next frame masks them as stroke()
        // would have.
        void drawnElsewhere(const std::vector<std::uint64_t>& outlines) {
            seenNow_.insert(outlines.begin(), outlines.end());
        }
        void nextFrame() {
            ++frame_;
            std::erase_if(masks_, [this](const auto& e) { return e.second.lastUsed + 1 < frame_; });
            seenBefore_.swap(seenNow_);
            seenNow_.clear();
        }

      private:
        struct Mask {
            std::vector<std::uint64_t> key;
            cairo::Surface image;              // A8 coverage
            int x0 = 0, y0 = 0, w = 0, h = 0;  // from the stroke's whole-pixel origin
            std::uint64_t lastUsed = 0;
        };
        struct ClipBox {
            int x0, y0, x1, y1;
        };
        static constexpr std::size_t kMostMasks = 4096;

        // What tells an outline through m apart: its style, its path and m less whole pixels;
        // and its hash.
        static std::uint64_t keyOf(const Path& path, const gfx::LineStyle& style, const Matrix& m,
                                   std::vector<std::uint64_t>& key) {
            const Matrix local(m.a, m.b, m.c, m.d, m.tx - std::floor(m.tx),
                               m.ty - std::floor(m.ty));
            key.assign(
                {bitsOf(style.width.value_or(0)), static_cast<std::uint64_t>(style.caps) * 8 +
                                                      static_cast<std::uint64_t>(style.joints)});
            key.reserve(8 + path.size() * 7);
            for (double v : {local.a, local.b, local.c, local.d, local.tx, local.ty}) {
                key.push_back(bitsOf(v));
            }
            for (const PathOp& op : path) {
                key.push_back(op.kind);
                for (double v : {op.x1, op.y1, op.x2, op.y2, op.x3, op.y3}) {
                    key.push_back(bitsOf(v));
                }
            }
            std::uint64_t h = 0x57A0;
            for (std::uint64_t v : key) {
                h = mix(h, v);
            }
            return h;
        }

        // Whether cr draws onto an ARGB image as a stroke's coverage is blended (normal
        // operator, antialiased), within whole-pixel rectangles (then in clip, device pixels).
        static bool plainTarget(cairo_t* cr, std::vector<ClipBox>& clip) {
            cairo_surface_t* target = cairo_get_target(cr);
            if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
                cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 ||
                cairo_get_operator(cr) != CAIRO_OPERATOR_OVER ||
                cairo_get_antialias(cr) != CAIRO_ANTIALIAS_DEFAULT) {
                return false;
            }
            double ox = 0, oy = 0;
            cairo_surface_get_device_offset(target, &ox, &oy);
            if (ox != 0 || oy != 0) {
                return false;
            }
            cairo_identity_matrix(cr);
            cairo_rectangle_list_t* rects = cairo_copy_clip_rectangle_list(cr);
            bool whole = rects->status == CAIRO_STATUS_SUCCESS;
            const int w = cairo_image_surface_get_width(target);
            const int h = cairo_image_surface_get_height(target);
            for (int i = 0; whole && i < rects->num_rectangles; ++i) {
                const cairo_rectangle_t& r = rects->rectangles[i];
                whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) &&
                        r.width == std::floor(r.width) && r.height == std::floor(r.height);
                const int x0 = std::max(0, static_cast<int>(std::max(r.x, -1e9)));
                const int y0 = std::max(0, static_cast<int>(std::max(r.y, -1e9)));
                const int x1 = std::min(w, static_cast<int>(std::min(r.x + r.width, 1e9)));
                const int y1 = std::min(h, static_cast<int>(std::min(r.y + r.height, 1e9)));
                if (whole && x1 > x0 && y1 > y0) {
                    clip.push_back({x0, y0, x1, y1});
                }
            }
            cairo_rectangle_list_destroy(rects);
            return whole;
        }

        Mask* make(std::uint64_t h, std::vector<std::uint64_t> key, const Path& path,
                   const gfx::LineStyle& style, const Matrix& local) {
            // The device box of the points, grown by what the outline reaches beyond them.
            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
            auto add = [&](double x, double y) {
                const double dx = local.a * x + local.c * y + local.tx;
                const double dy = local.b * x + local.d * y + local.ty;
                x0 = std::min(x0, dx);
                y0 = std::min(y0, dy);
                x1 = std::max(x1, dx);
                y1 = std::max(y1, dy);
            };
            for (const PathOp& op : path) {
                if (op.kind != PathOp::Close) {
                    add(op.x1, op.y1);
                }
                if (op.kind == PathOp::Cubic) {
                    add(op.x2, op.y2);
                    add(op.x3, op.y3);
                }
            }
            const double w = style.width.value_or(0);
            const double norm = std::sqrt(local.a * local.a + local.b * local.b +
                                          local.c * local.c + local.d * local.d);
            const double half = w <= 0 ? 0.5 : w / 2 * norm;
            const double reach = half * (style.joints == JointStyle::Miter ? 3 : 1.5) + 2;
            if (!(x1 - x0 + 2 * reach < 4096 && y1 - y0 + 2 * reach < 4096)) {
                return nullptr;
            }
            Mask mask;
            mask.key = std::move(key);
            mask.x0 = static_cast<int>(std::floor(x0 - reach));
            mask.y0 = static_cast<int>(std::floor(y0 - reach));
            mask.w = static_cast<int>(std::ceil(x1 + reach)) - mask.x0;
            mask.h = static_cast<int>(std::ceil(y1 + reach)) - mask.y0;
            mask.image = cairo::imageSurface(CAIRO_FORMAT_A8, mask.w, mask.h);
            {
                const cairo::Context mcr = cairo::contextFor(mask.image.get());
                const Matrix toMask = local * Matrix(1, 0, 0, 1, -mask.x0, -mask.y0);
                setMatrix(mcr.get(), toMask);
                cairo_set_source_rgba(mcr.get(), 1, 1, 1, 1);
                strokePath(mcr.get(), path, style, toMask);
            }
            cairo_surface_flush(mask.image.get());
            mask.lastUsed = frame_;
            return &masks_.insert_or_assign(h, std::move(mask)).first->second;
        }

        // Blends rgb under alpha through the mask placed at whole device pixel (ix, iy).
        static void compose(cairo_t* cr, const Mask& mask, int ix, int iy, std::uint32_t rgb,
                            double alpha, const std::vector<ClipBox>& clip) {
            cairo_identity_matrix(cr);
            if (!(alpha >= 1)) {
                // cairo blends a translucent stroke through a mask of its coverage anyway.
                cairo_mask_surface(cr, mask.image.get(), ix + mask.x0, iy + mask.y0);
                return;
            }
            // An opaque one it interpolates from the pixel to the colour by the coverage.
            cairo_surface_t* target = cairo_get_target(cr);
            cairo_surface_flush(target);
            unsigned char* data = cairo_image_surface_get_data(target);
            const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(target));
            const unsigned char* cover = cairo_image_surface_get_data(mask.image.get());
            const auto coverStride =
                static_cast<std::size_t>(cairo_image_surface_get_stride(mask.image.get()));
            const std::uint32_t pixel = 0xFF000000u | (rgb & 0xFFFFFFu);
            const int mx = ix + mask.x0, my = iy + mask.y0;
            for (const ClipBox& c : clip) {
                const int x0 = std::max(c.x0, mx), x1 = std::min(c.x1, mx + mask.w);
                const int y0 = std::max(c.y0, my), y1 = std::min(c.y1, my + mask.h);
                for (int y = y0; y < y1; ++y) {
                    auto* row = reinterpret_cast<std::uint32_t*>(
                        data + static_cast<std::size_t>(y) * stride);
                    const unsigned char* cov =
                        cover + static_cast<std::size_t>(y - my) * coverStride - mx;
                    for (int x = x0; x < x1;) {
                        // Eight at a time where they are all clear or all covered (most are).
                        if (x + 8 <= x1) {
                            std::uint64_t eight;
                            std::memcpy(&eight, cov + x, sizeof eight);
                            if (eight == 0 || eight == ~std::uint64_t{0}) {
                                if (eight != 0) {
                                    std::fill(row + x, row + x + 8, pixel);
                                }
                                x += 8;
                                continue;
                            }
                        }
                        const std::uint8_t a = cov[x];
                        if (a == 0xFF) {
                            row[x] = pixel;
                        } else if (a != 0) {
                            row[x] = lerp(pixel, a, row[x]);
                        }
                        ++x;
                    }
                }
                if (x1 > x0 && y1 > y0) {
                    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
                }
            }
        }
        // Two channels at once (bits 0-7 and 16-23) times a / 255, rounded as cairo does.
        static std::uint32_t mul2(std::uint32_t v, std::uint32_t a) {
            const std::uint32_t t = (v & 0xFF00FFu) * a + 0x7F007Fu;
            return ((t + ((t >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        }
        static std::uint32_t add2(std::uint32_t a, std::uint32_t b) {
            std::uint32_t t = a + b;
            t |= 0x1000100u - ((t >> 8) & 0xFF00FFu);
            return t & 0xFF00FFu;
        }
        static std::uint32_t lerp(std::uint32_t src, std::uint32_t a, std::uint32_t dst) {
            const std::uint32_t na = 255 - a;
            return add2(mul2(src, a), mul2(dst, na)) |
                   (add2(mul2(src >> 8, a), mul2(dst >> 8, na)) << 8);
        }

        std::unordered_map<std::uint64_t, Mask> masks_;
        std::unordered_set<std::uint64_t> seenNow_, seenBefore_;
        std::uint64_t frame_ = 0;
    };
    StrokeMasks strokeMasks;

    // Draws the figures of a drawing straight onto cr through m. With `only`, fills and
    // outlines that cannot reach it are left out (the rest is drawn whole, so the pixels
    // there stay the same).
    static void paintFigures(cairo_t* cr, const std::vector<Figure>& figures, const Matrix& m,
                             double alpha, bool maskMode, const DeviceRect* only = nullptr,
                             StrokeMasks* masks = nullptr) {
        setMatrix(cr, m);
        auto misses = [&](const Path& path, double out) {
            return only != nullptr && pathReach(path, m, out).intersect(*only).empty();
        };
        for (const auto& f : figures) {
            if (f.fill && f.fillPath.size() > 1 && !misses(f.fillPath, 0)) {
                cairo_new_path(cr);
                appendPath(cr, f.fillPath);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                if (maskMode) {
                    cairo_set_source_rgba(cr, 1, 1, 1, 1);
                } else {
                    setColor(cr, f.fill->color, f.fill->alpha * alpha);
                }
                cairo_fill(cr);
            }
            for (const auto& s : f.strokes) {
                if (s.path.size() < 2 || !s.style.width || misses(s.path, strokeReach(s.style))) {
                    continue;
                }
                if (maskMode) {
                    cairo_set_source_rgba(cr, 1, 1, 1, 1);
                } else {
                    setColor(cr, s.style.color, s.style.alpha * alpha);
                }
                if (masks != nullptr && !maskMode) {
                    masks->stroke(cr, s.path, s.style, m, s.style.alpha * alpha);
                } else {
                    strokePath(cr, s.path, s.style, m);
                }
            }
        }
        cairo_new_path(cr);
    }

    // Drawings on screen go through a cache of rasterised images, keyed by the drawing's
    // content and the linear part of its device transform. Cached images are pixel-snapped,
    // drawn at the nearest whole device pixel, so a drawing that only moves is rasterised once
    // (as the display list's cache-as-bitmap does). A drawing that changes shape every frame
    // (it missed last frame too, under another transform) is rasterised into one reusable
    // scratch image instead of a new cache entry; a drawing larger than the view is drawn
    // straight onto the target and never cached. Scratch and cache images are made and
    // composited alike, so a frame's pixels never depend on what was drawn before. Plain
    // rectangles on an unrotated transform are cheap to fill and are drawn directly.
    struct ShapeKey {
        std::uint64_t content;
        double a, b, c, d, fx, fy;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash {
        std::size_t operator()(const ShapeKey& k) const {
            std::uint64_t h = k.content;
            for (double v : {k.a, k.b, k.c, k.d, k.fx, k.fy}) {
                h = mix(h, bitsOf(v));
            }
            return static_cast<std::size_t>(h);
        }
    };
    struct CachedImage {
        cairo::Surface image;
        int x0 = 0, y0 = 0;  // device offset of the image at the key's whole-pixel origin
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        // Kept drawings and texts only: where the image has pixels.
        std::optional<TileMap> tiles;
        std::size_t bytes() const {
            return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        }
    };
    // Images kept between frames, least recently used at the back: a use moves an entry to
    // the front, so trimming only ever looks at the back and never walks the whole cache.
    class ImageCache {
      public:
        // budget: bytes at least; viewsKept: at least that many images the size of the view.
        ImageCache(std::size_t budget, std::size_t viewsKept)
            : budget_(budget), viewsKept_(viewsKept) {}
        CachedImage* find(const ShapeKey& key, std::uint64_t frame) {
            const auto it = index_.find(key);
            if (it == index_.end()) {
                return nullptr;
            }
            order_.splice(order_.begin(), order_, it->second);
            it->second->second.lastUsed = frame;
            return &it->second->second;
        }
        bool contains(const ShapeKey& key) const { return index_.count(key) != 0; }
        CachedImage& insert(const ShapeKey& key, CachedImage entry, std::uint64_t frame) {
            entry.lastUsed = frame;
            bytes_ += entry.bytes();
            order_.emplace_front(key, std::move(entry));
            index_[key] = order_.begin();
            return order_.front().second;
        }
        // While over budget, drops the least recently used images this frame did not use.
        // Images are kept however long unused until then: a screen shown again after a
        // while (a station, the pause menu) finds its drawings made.
        void trim(std::uint64_t frame, std::size_t viewBytes) {
            const std::size_t budget = std::max(budget_, viewsKept_ * viewBytes);
            while (!order_.empty()) {
                const auto& [key, e] = order_.back();
                if (bytes_ <= budget || e.lastUsed == frame) {
                    break;
                }
                bytes_ -= e.bytes();
                index_.erase(key);
                order_.pop_back();
            }
        }

      private:
        using Order = std::list<std::pair<ShapeKey, CachedImage>>;
        Order order_;
        std::unordered_map<ShapeKey, Order::iterator, ShapeKeyHash> index_;
        std::size_t bytes_ = 0;
        std::size_t budget_, viewsKept_;
    };
    // Enough for the drawings of the few screens a session moves between, at any size.
    ImageCache shapeCache{24u << 20, 16};
    std::uint64_t frame = 0;

    // What each object last missed the cache with, this frame and the one before; and when
    // each look recently missed.
    std::unordered_map<const void*, ShapeKey> missesNow, missesBefore;
    static constexpr std::uint64_t kRecurFrames = 120;
    std::unordered_map<ShapeKey, std::uint64_t, ShapeKeyHash> recentMisses;
    // What changes every frame and reaches more than one of the frame's areas: made once, in
    // an image of its own, for every area it shows in (instead of once per area in the
    // scratch image). What reaches one area keeps to the scratch image.
    std::vector<DeviceRect> frameAreas;  // when there are several
    std::unordered_map<ShapeKey, CachedImage, ShapeKeyHash> madeThisFrame, layersThisFrame;
    // Their pixels, kept from frame to frame (no allocation, no page faults each frame).
    std::vector<std::vector<std::uint32_t>> framePixels;
    std::size_t framePixelsUsed = 0;
    cairo::Surface frameImage(int w, int h) {
        if (framePixelsUsed == framePixels.size()) {
            framePixels.emplace_back();
        }
        return imageOver(framePixels[framePixelsUsed++], w, h);
    }
    // A clear w x h image over `pixels` (grown to fit): drawn into exactly as a new image.
    static cairo::Surface imageOver(std::vector<std::uint32_t>& pixels, int w, int h) {
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
        const std::size_t words =
            static_cast<std::size_t>(stride / 4) * static_cast<std::size_t>(h);
        if (pixels.size() < words) {
            pixels.resize(words);
        }
        std::fill_n(pixels.begin(), words, 0u);
        return cairo::Surface(cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, w, h, stride));
    }
    bool reachesSeveralAreas(const DeviceRect& d) const {
        int n = 0;
        for (const DeviceRect& a : frameAreas) {
            if (!d.intersect(a).empty() && ++n > 1) {
                return true;
            }
        }
        return false;
    }
    static const CachedImage* findIn(
        const std::unordered_map<ShapeKey, CachedImage, ShapeKeyHash>& m, const ShapeKey& key) {
        const auto it = m.find(key);
        return it == m.end() ? nullptr : &it->second;
    }
    void nextFrame() {
        ++frame;
        strokeMasks.nextFrame();
        dropWorkersJobs();
        remadeBefore.swap(remadeNow);
        remadeNow.clear();
        // A layer kept for remaking in part that was not remade last frame is cached whole.
        std::erase_if(retainedLayers,
                      [this](const auto& e) { return e.second.lastUsed + 1 < frame; });
        madeThisFrame.clear();
        layersThisFrame.clear();
        framePixelsUsed = 0;
        missesBefore.swap(missesNow);
        missesNow.clear();
        if (frame % kRecurFrames == 0) {
            std::erase_if(recentMisses,
                          [this](const auto& e) { return e.second + kRecurFrames < frame; });
        }
    }
    // An object that missed last frame with another look changes every frame: caching it
    // would only fill the cache with images used once. Unless the look comes back (an
    // animation's cycle): what missed before within a few seconds is kept after all.
    bool changesEveryFrame(const void* owner, const ShapeKey& key) {
        const auto it = missesBefore.find(owner);
        const bool changed = it != missesBefore.end() && !(it->second == key);
        missesNow.insert_or_assign(owner, key);
        const auto [seen, first] = recentMisses.try_emplace(key, frame);
        const bool recurs = !first && seen->second + kRecurFrames >= frame;
        seen->second = frame;
        return changed && !recurs;
    }

    struct Scratch {
        cairo::Surface surface;
        cairo::Context cr;
        int w = 0, h = 0;
    } scratch;
    // The scratch image's top-left w x h, cleared and clipped, ready to draw into as into a
    // new image of that size.
    cairo_t* scratchFor(int w, int h) {
        if (w > scratch.w || h > scratch.h) {
            scratch.w = std::max(w, scratch.w);
            scratch.h = std::max(h, scratch.h);
            scratch.cr.reset();
            scratch.surface = cairo::imageSurface(CAIRO_FORMAT_ARGB32, scratch.w, scratch.h);
            scratch.cr = cairo::contextFor(scratch.surface.get());
        }
        clearPart(scratch.surface.get(), {0, 0, static_cast<double>(w), static_cast<double>(h)});
        cairo_t* cr = scratch.cr.get();
        cairo_reset_clip(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        return cr;
    }

    // A new, clear image that cairo draws into exactly as into a reused, cleared one: cairo
    // takes shortcuts on an image it knows is clear, rounding edges a level apart.
    static cairo::Surface newImage(int w, int h) {
        cairo::Surface image = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_mark_dirty(image.get());
        return image;
    }

    static void composite(cairo_t* cr, cairo_surface_t* image, double x, double y, int w, int h,
                          double alpha) {
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, image, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_new_path(cr);
        cairo_rectangle(cr, x, y, w, h);
        if (alpha >= 1) {
            cairo_fill(cr);
        } else {
            const cairo::SavedState saved(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);  // let go of the image
    }

    static std::uint64_t bitsOf(double v) {
        if (v == 0) {
            v = 0;  // -0 and 0 alike
        }
        std::uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    }
    static std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h * 0xFF51AFD7ED558CCDull;
    }
    static std::uint64_t hashDrawing(const std::vector<gfx::Command>& commands) {
        std::uint64_t h = 0xCBF29CE484222325ull;
        auto add = [&h](double v) { h = mix(h, bitsOf(v)); };
        for (const auto& c : commands) {
            h = mix(h, c.index());
            std::visit(
                [&](const auto& cmd) {
                    using T = std::decay_t<decltype(cmd)>;
                    if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                        add(cmd.width ? *cmd.width : -1.0);
                        add(cmd.color);
                        add(cmd.alpha);
                        add(static_cast<double>(cmd.caps));
                        add(static_cast<double>(cmd.joints));
                    } else if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                        add(cmd.color);
                        add(cmd.alpha);
                    } else if constexpr (std::is_same_v<T, gfx::MoveTo> ||
                                         std::is_same_v<T, gfx::LineTo>) {
                        add(cmd.x);
                        add(cmd.y);
                    } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                        add(cmd.cx);
                        add(cmd.cy);
                        add(cmd.x);
                        add(cmd.y);
                    } else if constexpr (std::is_same_v<T, gfx::DrawRect> ||
                                         std::is_same_v<T, gfx::DrawEllipse>) {
                        add(cmd.x);
                        add(cmd.y);
                        add(cmd.width);
                        add(cmd.height);
                    } else if constexpr (std::is_same_v<T, gfx::DrawRoundRect>) {
                        add(cmd.x);
                        add(cmd.y);
                        add(cmd.width);
                        add(cmd.height);
                        add(cmd.ellipseWidth);
                        add(cmd.ellipseHeight);
                    } else if constexpr (std::is_same_v<T, gfx::DrawWedge>) {
                        add(cmd.cx);
                        add(cmd.cy);
                        add(cmd.radius);
                        add(cmd.startDeg);
                        add(cmd.sweepDeg);
                    }
                },
                c);
        }
        return h;
    }
    static bool onlyRects(const std::vector<gfx::Command>& commands) {
        for (const auto& c : commands) {
            const bool ok =
                std::holds_alternative<gfx::BeginFill>(c) ||
                std::holds_alternative<gfx::EndFill>(c) ||
                std::holds_alternative<gfx::DrawRect>(c) || std::holds_alternative<gfx::Clear>(c) ||
                (std::holds_alternative<gfx::LineStyle>(c) && !std::get<gfx::LineStyle>(c).width);
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // object: the drawing's own (a drawing remade every frame may be made on a worker next).
    void drawGraphics(const Graphics& g, const Matrix& m, double alpha, Ctx& ctx,
                      const DisplayObject& object) {
        if (g.empty()) {
            return;
        }
        const auto b = g.bounds();
        if (!b) {
            return;
        }
        // Beyond any sensible size (NaN, infinities, a stroke billions wide): not drawn.
        const DeviceRect d = DeviceRect::of(m, *b);
        if (!d.sensible()) {
            return;
        }
        // What lies wholly outside the target is neither rasterised nor cached.
        if (!inView(ctx, d)) {
            return;
        }
        const auto& commands = g.commands();
        if (ctx.intoBitmap || ctx.maskMode || (m.b == 0 && m.c == 0 && onlyRects(commands))) {
            paintFigures(ctx.cr, FigureBuilder().build(commands), m, alpha, ctx.maskMode);
            return;
        }
        const bool cached = drawThroughCache(
            g.contentHash(hashDrawing), &g, m, *b, alpha, ctx,
            [this, &commands](cairo_t* cr, const Matrix& toImage, const DeviceRect* only,
                              bool changing) {
                // Outlines recur only in a drawing made anew every frame.
                paintFigures(cr, FigureBuilder().build(commands), toImage, 1.0, false, only,
                             changing ? &strokeMasks : nullptr);
            },
            &object);
        if (!cached) {
            drawLarge(commands, m, alpha, d, ctx);
        }
    }

    // Where a drawing's image sits: the key it is cached under, its device pixels at the
    // key's whole-pixel origin (ix, iy), and the transform that draws it into the image.
    struct CachePlace {
        ShapeKey key;
        int x0 = 0, y0 = 0, w = 0, h = 0;
        double ix = 0, iy = 0;
        Matrix toImage;
    };
    enum class Fit { Cached, Nothing, TooLarge };

    // How much larger than the view a drawing may be and still be cached for its visible part.
    static constexpr double kCroppedAtMost = 1.25;

    // The place in the cache of local `bounds` through m, pixel-snapped: Nothing when nothing
    // of it can show, TooLarge when the image would be much larger than the view.
    static Fit placeInCache(std::uint64_t content, const Matrix& m, const Rect& bounds,
                            const Ctx& ctx, CachePlace& place) {
        const double ix = std::floor(m.tx + 0.5), iy = std::floor(m.ty + 0.5);
        const Matrix local(m.a, m.b, m.c, m.d, 0, 0);
        const DeviceRect ld = DeviceRect::of(local, bounds);
        if (!ld.sensible()) {
            return Fit::Nothing;
        }
        int x0 = static_cast<int>(std::floor(ld.x0)) - 2;
        int y0 = static_cast<int>(std::floor(ld.y0)) - 2;
        int w = static_cast<int>(std::ceil(ld.x1)) + 2 - x0;
        int h = static_cast<int>(std::ceil(ld.y1)) + 2 - y0;
        // (The image's margin aside: a backdrop the size of the view is cached whole.)
        constexpr int kMargin = 6;
        const double viewW = ctx.fullView.x1 - ctx.fullView.x0;
        const double viewH = ctx.fullView.y1 - ctx.fullView.y0;
        // A strip longer than the view but no larger in all (clouds drifting across) is
        // cached whole: moving it then only composes the one image.
        constexpr double kStripAtMost = 4;
        const bool strip = static_cast<double>(w) * h <= viewW * viewH &&
                           w <= viewW * kStripAtMost && h <= viewH * kStripAtMost;
        if (!strip && (w > viewW + kMargin || h > viewH + kMargin)) {
            // Much larger (an iris closing over the screen): drawn straight, never cached.
            if (w > viewW * kCroppedAtMost + kMargin || h > viewH * kCroppedAtMost + kMargin) {
                return Fit::TooLarge;
            }
            // A little larger, at any scale (a backdrop a stage pixel wider than the stage):
            // only the part the view shows is made, an image of its own per part.
            const int cx0 = std::max(x0, static_cast<int>(std::floor(ctx.fullView.x0 - ix)) - 2);
            const int cy0 = std::max(y0, static_cast<int>(std::floor(ctx.fullView.y0 - iy)) - 2);
            const int cx1 = std::min(x0 + w, static_cast<int>(std::ceil(ctx.fullView.x1 - ix)) + 2);
            const int cy1 = std::min(y0 + h, static_cast<int>(std::ceil(ctx.fullView.y1 - iy)) + 2);
            if (cx1 <= cx0 || cy1 <= cy0) {
                return Fit::Nothing;
            }
            for (const int v : {cx0, cy0, cx1, cy1}) {
                content = mix(content, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
            }
            x0 = cx0;
            y0 = cy0;
            w = cx1 - cx0;
            h = cy1 - cy0;
        }
        place = {ShapeKey{content, m.a, m.b, m.c, m.d, 0, 0}, x0, y0, w, h, ix, iy,
                 local * Matrix(1, 0, 0, 1, -x0, -y0)};
        return Fit::Cached;
    }

    // ---- Drawings remade every frame, on worker threads --------------------------------------
    // A drawing that changes every frame (a limb swinging) is rasterised into an image of its
    // own on a worker thread, begun before the frame is drawn for where the drawing stands
    // now, while the frame draws what lies before it. Asked for are the drawings made last
    // frame that are not cached as they are now; one no worker has begun when the frame
    // reaches it is made there. The image is made as a cached one is, so which thread made it
    // never shows. Outlines that may be composed from a mask (see StrokeMasks) stay with the
    // frame.
    struct MadeOnWorker {
        CachePlace place;
        std::vector<Figure> figures;
        std::vector<std::uint64_t> outlines;  // their stroke masks' keys
        cairo::Surface image;
        std::shared_ptr<RenderWorkers::Task> task;
    };
    // One fewer than the cores this process may run on, at most 3.
    static int defaultWorkerThreads() {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int cores = sched_getaffinity(0, sizeof set, &set) == 0
                              ? CPU_COUNT(&set)
                              : static_cast<int>(std::thread::hardware_concurrency());
        return std::clamp(cores - 1, 0, 3);
    }
    int workerThreads = defaultWorkerThreads();
    std::unique_ptr<RenderWorkers> workers;  // started when first needed
    std::vector<std::weak_ptr<const DisplayObject>> remadeNow, remadeBefore;
    std::unordered_map<const void*, std::shared_ptr<MadeOnWorker>> onWorkers;
    std::size_t madeOnWorkers = 0;  // the images used

    void dropWorkersJobs() {
        for (const auto& [owner, job] : onWorkers) {
            workers->drop(job->task);
        }
        onWorkers.clear();
    }
    void setWorkerThreads(int threads) {
        dropWorkersJobs();
        workers.reset();
        workerThreads = std::max(0, threads);
    }

    // Hands the workers last frame's made drawings that the cache does not hold as they
    // stand now.
    void startOnWorkers(const Stage& stage, const Ctx& ctx) {
        if (workerThreads == 0) {
            return;
        }
        for (const auto& remade : remadeBefore) {
            const std::shared_ptr<const DisplayObject> o = remade.lock();
            const Graphics* g = o ? o->graphicsIfAny() : nullptr;
            if (g == nullptr || o->stage() != &stage || onWorkers.count(g) != 0) {
                continue;
            }
            const auto b = g->bounds();
            CachePlace p;
            // (A large one stays with the scratch image: a new image each frame would fault
            // its pages in.)
            const double viewArea =
                (ctx.fullView.x1 - ctx.fullView.x0) * (ctx.fullView.y1 - ctx.fullView.y0);
            if (g->empty() || !b ||
                placeInCache(g->contentHash(hashDrawing), o->concatenatedMatrix() * ctx.docToDevice,
                             *b, ctx, p) != Fit::Cached ||
                static_cast<double>(p.w) * p.h > viewArea / 8 || shapeCache.contains(p.key)) {
                continue;
            }
            auto job = std::make_shared<MadeOnWorker>();
            job->place = p;
            job->figures = FigureBuilder().build(g->commands());
            auto outlines = strokeMasks.unmasked(job->figures, p.toImage);
            if (!outlines) {
                continue;
            }
            job->outlines = std::move(*outlines);
            if (!workers) {
                workers = std::make_unique<RenderWorkers>(workerThreads);
            }
            job->task = workers->start([job] {
                job->image = newImage(job->place.w, job->place.h);
                paintFigures(cairo::contextFor(job->image.get()).get(), job->figures,
                             job->place.toImage, 1.0, false);
                cairo_surface_flush(job->image.get());
            });
            onWorkers.emplace(g, std::move(job));
        }
    }
    // The image the workers were asked to make of owner's drawing at p, once made (here, if
    // no worker has begun it); none when they were asked for none, or another.
    std::shared_ptr<MadeOnWorker> madeOnWorker(const void* owner, const CachePlace& p) {
        const auto it = onWorkers.find(owner);
        if (it == onWorkers.end()) {
            return nullptr;
        }
        std::shared_ptr<MadeOnWorker> job = std::move(it->second);
        onWorkers.erase(it);
        const CachePlace& q = job->place;
        if (!(q.key == p.key) || q.x0 != p.x0 || q.y0 != p.y0 || q.w != p.w || q.h != p.h) {
            workers->drop(job->task);
            return nullptr;
        }
        workers->wait(job->task);
        strokeMasks.drawnElsewhere(job->outlines);
        ++madeOnWorkers;
        return job;
    }

    // Draws what `paint` paints through the cache (or the scratch image): local `bounds`
    // through m, pixel-snapped. False, with nothing drawn, when the image would be larger
    // than the view. paint(cr, toImage, only, changing): changing when the image is made for
    // this frame only (the look changes every frame).
    template <class Paint>
    bool drawThroughCache(std::uint64_t content, const void* owner, const Matrix& m,
                          const Rect& bounds, double alpha, Ctx& ctx, const Paint& paint,
                          const DisplayObject* remade = nullptr) {
        CachePlace p;
        const Fit fit = placeInCache(content, m, bounds, ctx, p);
        if (fit != Fit::Cached) {
            return fit == Fit::Nothing;
        }
        const CachedImage* made = shapeCache.find(p.key, frame);
        if (made == nullptr) {
            made = findIn(madeThisFrame, p.key);
        }
        if (made == nullptr) {
            made = finishAhead(p.key, paint);
        }
        if (made != nullptr) {
            compose(ctx.cr, *made, p.ix, p.iy, alpha);
            return true;
        }
        const bool changing = changesEveryFrame(owner, p.key);
        if (remade != nullptr) {
            remadeNow.push_back(remade->weak_from_this());
        }
        const DeviceRect at{p.ix + p.x0, p.iy + p.y0, p.ix + p.x0 + p.w, p.iy + p.y0 + p.h};
        if (changing && !reachesSeveralAreas(at)) {
            // Only what the view shows is read from the scratch image.
            const DeviceRect shown = ctx.view.intersect(at);
            if (shown.empty()) {
                return true;
            }
            if (const auto job = madeOnWorker(owner, p)) {
                composite(ctx.cr, job->image.get(), p.ix + p.x0, p.iy + p.y0, p.w, p.h, alpha);
                return true;
            }
            const DeviceRect only{shown.x0 - at.x0, shown.y0 - at.y0, shown.x1 - at.x0,
                                  shown.y1 - at.y0};
            paint(scratchFor(p.w, p.h), p.toImage, contains(ctx.view, at) ? nullptr : &only, true);
            cairo_surface_flush(scratch.surface.get());
            composite(ctx.cr, scratch.surface.get(), p.ix + p.x0, p.iy + p.y0, p.w, p.h, alpha);
            return true;
        }
        const std::shared_ptr<MadeOnWorker> job = changing ? madeOnWorker(owner, p) : nullptr;
        CachedImage entry = newEntry(p, job        ? std::move(job->image)
                                        : changing ? frameImage(p.w, p.h)
                                                   : newImage(p.w, p.h));
        if (!job) {
            paint(cairo::contextFor(entry.image.get()).get(), p.toImage, nullptr, changing);
            cairo_surface_flush(entry.image.get());
        }
        if (!changing) {
            entry.tiles.emplace().scan(entry.image.get(), p.h);
        }
        const CachedImage& e =
            changing ? madeThisFrame.insert_or_assign(p.key, std::move(entry)).first->second
                     : shapeCache.insert(p.key, std::move(entry), frame);
        compose(ctx.cr, e, p.ix, p.iy, alpha);
        return true;
    }

    // An image of the cache at its place for the whole-pixel origin (ix, iy).
    static void compose(cairo_t* cr, const CachedImage& e, double ix, double iy, double alpha) {
        if (e.tiles) {
            e.tiles->compose(cr, e.image.get(), static_cast<int>(ix) + e.x0,
                             static_cast<int>(iy) + e.y0, e.w, e.h, alpha);
        } else {
            composite(cr, e.image.get(), ix + e.x0, iy + e.y0, e.w, e.h, alpha);
        }
    }

    static CachedImage newEntry(const CachePlace& p, cairo::Surface image) {
        CachedImage entry;
        entry.image = std::move(image);
        entry.x0 = p.x0;
        entry.y0 = p.y0;
        entry.w = p.w;
        entry.h = p.h;
        return entry;
    }

    // ---- Drawing ahead ----------------------------------------------------------------------
    // The images of drawings and texts asked for ahead are made as a frame would make them
    // (the same place, key and pixels), a band of rows at a time, so that no frame spends
    // long on one: a backdrop the size of the view is made over several frames. A band holds
    // about as many pixels as 64 rows of 640 (whole tile rows), so that one costs as much at
    // any window size.
    static constexpr int kAheadBandPixels = 64 * 640;
    static int aheadRows(int width) {
        const int rows = kAheadBandPixels / std::max(width, 1) / TileMap::kTile * TileMap::kTile;
        return std::max(rows, TileMap::kTile);
    }
    struct Ahead {
        CachePlace place;
        CachedImage entry;
        int rowsDone = 0;
    };
    std::optional<Ahead> ahead;  // the image being made, for the front of the queue

    // Where the image of d (shown through docToDevice) goes, when it needs one: none for
    // nothing that shows, a drawing not cached, or one the cache holds already.
    std::optional<CachePlace> placeAhead(const DrawingAhead& d, const Ctx& ctx) {
        const Matrix m = d.toDocument * ctx.docToDevice;
        const DisplayObject& o = *d.object;
        std::uint64_t content = 0;
        Rect bounds;
        if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
            if (tf->text().empty() && !tf->background() && !tf->border()) {
                return std::nullopt;
            }
            bounds = {0, 0, tf->boxWidth(), tf->boxHeight()};
            content = 0x7E47;
            signature(*tf, true, content, ctx);
        } else if (const Graphics* g = o.graphicsIfAny()) {
            const auto b = g->bounds();
            if (g->empty() || !b || (m.b == 0 && m.c == 0 && onlyRects(g->commands()))) {
                return std::nullopt;
            }
            bounds = *b;
            content = g->contentHash(hashDrawing);
        } else {
            return std::nullopt;
        }
        const DeviceRect shown = DeviceRect::of(m, bounds);
        CachePlace p;
        if (!shown.sensible() || !inView(ctx, shown) ||
            placeInCache(content, m, bounds, ctx, p) != Fit::Cached ||
            shapeCache.find(p.key, frame) != nullptr) {
            return std::nullopt;
        }
        return p;
    }

    // Paints the next band of the image being made; true when it is whole (and cached).
    bool paintAheadBand(const DisplayObject& o) {
        Ahead& a = *ahead;
        const int rows = std::min(aheadRows(a.place.w), a.place.h - a.rowsDone);
        {
            const cairo::Context cr = cairo::contextFor(a.entry.image.get());
            cairo_rectangle(cr.get(), 0, a.rowsDone, a.place.w, rows);
            cairo_clip(cr.get());
            if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
                paintText(cr.get(), *tf, a.place.toImage, 1.0, false, false);
            } else {
                paintFigures(cr.get(), FigureBuilder().build(o.graphicsIfAny()->commands()),
                             a.place.toImage, 1.0, false);
            }
        }
        a.rowsDone += rows;
        if (!a.entry.tiles) {
            a.entry.tiles.emplace();
        }
        a.entry.tiles->scan(a.entry.image.get(), a.rowsDone);
        if (a.rowsDone < a.place.h) {
            return false;
        }
        cairo_surface_flush(a.entry.image.get());
        shapeCache.insert(a.place.key, std::move(a.entry), frame);
        ahead.reset();
        return true;
    }

    // A frame that needs the image being made ahead paints its remaining rows, as its bands
    // would, rather than start it over; then it is cached.
    template <class Paint>
    const CachedImage* finishAhead(const ShapeKey& key, const Paint& paint) {
        if (!ahead || !(ahead->place.key == key)) {
            return nullptr;
        }
        Ahead& a = *ahead;
        {
            const cairo::Context cr = cairo::contextFor(a.entry.image.get());
            cairo_rectangle(cr.get(), 0, a.rowsDone, a.place.w, a.place.h - a.rowsDone);
            cairo_clip(cr.get());
            paint(cr.get(), a.place.toImage, nullptr, false);
        }
        cairo_surface_flush(a.entry.image.get());
        const CachedImage& e = shapeCache.insert(a.place.key, std::move(a.entry), frame);
        ahead.reset();
        return &e;
    }

    bool drawAhead(std::deque<DrawingAhead>& queue, const Ctx& ctx,
                   const std::function<bool()>& more) {
        while (!queue.empty()) {
            // Looked at again before every band: what changed since the last band (or was
            // drawn by a frame meanwhile) starts over, or needs nothing more.
            const std::optional<CachePlace> place = placeAhead(queue.front(), ctx);
            if (ahead && (!place || !(ahead->place.key == place->key))) {
                ahead.reset();
            }
            if (!place) {
                queue.pop_front();
                continue;
            }
            if (!more()) {
                return false;
            }
            if (!ahead) {
                ahead = Ahead{*place, newEntry(*place, newImage(place->w, place->h)), 0};
            }
            if (paintAheadBand(*queue.front().object)) {
                queue.pop_front();
            }
        }
        return true;
    }

    // A drawing larger than the view (an iris closing over the screen): straight onto the
    // target, where the clip keeps the work to what shows. Under alpha it goes through a
    // group the size of what shows, so its parts do not show through each other.
    void drawLarge(const std::vector<gfx::Command>& commands, const Matrix& m, double alpha,
                   const DeviceRect& d, Ctx& ctx) {
        cairo_t* cr = ctx.cr;
        const auto figures = FigureBuilder().build(commands);
        if (alpha >= 1) {
            paintFigures(cr, figures, m, 1.0, false);
            return;
        }
        const DeviceRect shown = d.intersect(ctx.view);
        if (shown.empty()) {
            return;
        }
        const cairo::SavedState saved(cr);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, std::floor(shown.x0) - 1, std::floor(shown.y0) - 1,
                        std::ceil(shown.x1) - std::floor(shown.x0) + 2,
                        std::ceil(shown.y1) - std::floor(shown.y0) + 2);
        cairo_clip(cr);
        cairo_push_group(cr);
        paintFigures(cr, figures, m, 1.0, false);
        cairo_pop_group_to_source(cr);
        cairo_identity_matrix(cr);
        cairo_paint_with_alpha(cr, alpha);
    }

    // After a frame drawn at width x height: drop what this frame did not use, least recently
    // used first, while a cache is over its budget.
    void trimCache(int width, int height) {
        const std::size_t viewBytes = static_cast<std::size_t>(std::max(width, 0)) *
                                      static_cast<std::size_t>(std::max(height, 0)) * 4;
        layerCache.trim(frame, viewBytes);
        shapeCache.trim(frame, viewBytes);
    }
    Impl() = default;
    ~Impl() { dropWorkersJobs(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void drawBitmap(const Bitmap& b, const Matrix& m, double alpha, Ctx& ctx) {
        const auto& data = b.bitmapData();
        if (!data || data->disposed()) {
            return;
        }
        const BitmapData::Area a = data->usedArea();
        if (a.empty()) {
            return;
        }
        const DeviceRect d =
            DeviceRect::of(m, {static_cast<double>(a.x0), static_cast<double>(a.y0),
                               static_cast<double>(a.x1 - a.x0), static_cast<double>(a.y1 - a.y0)});
        if (!d.sensible() || !inView(ctx, d)) {
            return;
        }
        cairo_t* cr = ctx.cr;
        setMatrix(cr, m);
        cairo_surface_flush(data->surface());
        cairo_set_source_surface(cr, data->surface(), 0, 0);
        const bool integerTranslate = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 &&
                                      m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 (ctx.intoBitmap || integerTranslate || !b.smoothing())
                                     ? CAIRO_FILTER_NEAREST
                                     : CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
        if (alpha >= 1 || ctx.maskMode) {
            cairo_fill(cr);
        } else {
            const cairo::SavedState saved(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    }

    // Text goes through the drawing cache like a drawing (laying out and rasterising glyphs
    // every frame is the costly part of a screen of labels), except into masks and bitmaps.
    void drawText(const TextField& tf, const Matrix& m, double alpha, Ctx& ctx) {
        const Rect box{0, 0, tf.boxWidth(), tf.boxHeight()};
        const DeviceRect d = DeviceRect::of(m, box);
        if (!d.sensible() || !inView(ctx, d)) {
            return;
        }
        const bool focused =
            ctx.stage != nullptr && tf.type() == TextFieldType::Input && ctx.stage->focus() == &tf;
        if (tf.text().empty() && !focused && !tf.background() && !tf.border()) {
            return;
        }
        const bool caret = focused && (ctx.stage->tickCount() / 15) % 2 == 0;
        if (ctx.intoBitmap || ctx.maskMode) {
            paintText(ctx.cr, tf, m, alpha, ctx.maskMode, caret);
            return;
        }
        std::uint64_t content = 0x7E47;
        signature(tf, true, content, ctx);
        const bool cached =
            drawThroughCache(content, &tf, m, box, alpha, ctx,
                             [&](cairo_t* cr, const Matrix& toImage, const DeviceRect*, bool) {
                                 paintText(cr, tf, toImage, 1.0, false, caret);
                             });
        if (!cached) {
            paintText(ctx.cr, tf, m, alpha, false, caret);
        }
    }

    void paintText(cairo_t* cr, const TextField& tf, const Matrix& m, double alpha, bool maskMode,
                   bool caret) {
        setMatrix(cr, m);
        const double bx = 0, bw = tf.boxWidth(), bh = tf.boxHeight();
        if (tf.background() && !maskMode) {
            setColor(cr, tf.backgroundColor(), alpha);
            cairo_rectangle(cr, bx, 0, bw, bh);
            cairo_fill(cr);
        }
        if (tf.border() && !maskMode) {
            setColor(cr, 0x000000, alpha);
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, bx + 0.5, 0.5, bw - 1, bh - 1);
            cairo_stroke(cr);
        }
        if (tf.text().empty() && !caret) {
            return;
        }
        const TextLayoutCache::Entry& e = text.layout(tf);
        const cairo::SavedState saved(cr);
        cairo_rectangle(cr, bx, 0, bw, bh);
        cairo_clip(cr);
        if (maskMode) {
            cairo_set_source_rgba(cr, 1, 1, 1, 1);
        } else {
            setColor(cr, tf.getTextFormat().color, alpha);
        }
        cairo_move_to(cr, e.originX, e.originY);
        pango_cairo_show_layout(cr, e.layout.get());
        if (caret && !maskMode) {
            // The caret after the last character.
            cairo_rectangle(cr, e.caretX, e.caretY, 1, e.caretHeight);
            cairo_fill(cr);
        }
    }

    static cairo_operator_t operatorOf(BlendMode b) {
        switch (b) {
            case BlendMode::Multiply:
                return CAIRO_OPERATOR_MULTIPLY;
            case BlendMode::Screen:
                return CAIRO_OPERATOR_SCREEN;
            case BlendMode::Add:
                return CAIRO_OPERATOR_ADD;
            case BlendMode::Overlay:
                return CAIRO_OPERATOR_OVERLAY;
            case BlendMode::Erase:
                return CAIRO_OPERATOR_DEST_OUT;
            case BlendMode::Alpha:
                return CAIRO_OPERATOR_DEST_IN;
            case BlendMode::Darken:
                return CAIRO_OPERATOR_DARKEN;
            case BlendMode::Lighten:
                return CAIRO_OPERATOR_LIGHTEN;
            case BlendMode::Difference:
            case BlendMode::Subtract:  // no exact cairo operator; the nearest look
            case BlendMode::Invert:
                return CAIRO_OPERATOR_DIFFERENCE;
            case BlendMode::HardLight:
                return CAIRO_OPERATOR_HARD_LIGHT;
            case BlendMode::Normal:
            case BlendMode::Layer:
                break;
        }
        return CAIRO_OPERATOR_OVER;
    }

    void drawContent(const DisplayObject& o, const Matrix& m, double alpha, Ctx& ctx) {
        if (&o == ctx.cover) {
            ctx.cover = nullptr;  // it and all above it are drawn
        } else if (ctx.cover != nullptr) {
            drawChildren(o, m, alpha, ctx);  // an ancestor's own content lies beneath it
            return;
        }
        if (const Graphics* g = o.graphicsIfAny()) {
            drawGraphics(*g, m, alpha, ctx, o);
        }
        if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
            drawText(*tf, m, alpha, ctx);
        } else if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            drawBitmap(*bm, m, alpha, ctx);
        }
        drawChildren(o, m, alpha, ctx);
    }
    void drawChildren(const DisplayObject& o, const Matrix& m, double alpha, Ctx& ctx) {
        if (const auto* c = o.asContainer()) {
            // Walked in place: drawing never changes the tree.
            for (const auto& child : c->children()) {
                if (ctx.reach != nullptr && !reaches(*child, ctx)) {
                    continue;
                }
                drawObject(*child, child->matrix() * m, alpha, ctx, false);
            }
        }
    }

    // Whether what was listed of o this frame can reach the area drawn (padded as the areas
    // are); true when it was not listed on its own.
    static bool reaches(const DisplayObject& o, const Ctx& ctx) {
        const auto it = ctx.reach->find(&o);
        return it == ctx.reach->end() || !grown(it->second, 3, 3).intersect(ctx.view).empty();
    }

    // Whether o is drawn at all (shown, not a mask, some alpha, a transform that does not
    // flatten it); `alpha` becomes what reaches its drawings. The root's own visibility and
    // alpha do not count.
    static bool shows(const DisplayObject& o, const Matrix& m, double& alpha, const Ctx& ctx,
                      bool root) {
        if (!root) {
            if (!o.visible() || ctx.masks.count(&o) != 0) {
                return false;
            }
            alpha *= o.alpha();
        }
        return alpha > 0 && invertible(m);
    }

    // m: o's own space to device. root: the object a bitmap draw starts from, whose own
    // visibility, alpha and blend mode do not apply.
    void drawObject(const DisplayObject& o, const Matrix& m, double alpha, Ctx& ctx, bool root) {
        if (ctx.cover != nullptr && &o != ctx.cover &&
            std::find(ctx.coverAncestors.begin(), ctx.coverAncestors.end(), &o) ==
                ctx.coverAncestors.end()) {
            return;  // wholly beneath the cover
        }
        if (!shows(o, m, alpha, ctx, root)) {
            return;
        }
        const bool filtered = !ctx.maskMode && !o.filters().empty();
        const bool masked = !ctx.maskMode && o.mask() != nullptr;
        const BlendMode blend = (root || ctx.maskMode) ? BlendMode::Normal : o.blendMode();
        if (!filtered && !masked && blend == BlendMode::Normal) {
            drawContent(o, m, alpha, ctx);
            return;
        }
        drawLayer(o, m, alpha, ctx, blend, filtered, masked);
    }

    // A layer's look depends only on its subtree and its device transform: the signature
    // hashes both (false: the subtree holds something a signature cannot follow, a mask).
    // all: every object counts, masks included, for a fingerprint of the whole stage.
    bool signature(const DisplayObject& o, bool root, std::uint64_t& h, const Ctx& ctx,
                   bool all = false) const {
        if (!root) {
            if (!o.visible() || (!all && ctx.masks.count(&o) != 0)) {
                return true;
            }
            const Matrix& m = o.matrix();
            for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, o.alpha()}) {
                h = mix(h, bitsOf(v));
            }
            h = mix(h, static_cast<std::uint64_t>(o.blendMode()));
            for (const auto& f : o.filters()) {
                h = mix(h, hashFilter(f));
            }
        }
        if (const auto& mask = o.mask()) {
            if (!all) {
                return false;
            }
            const Matrix mm = mask->concatenatedMatrix();
            for (double v : {mm.a, mm.b, mm.c, mm.d, mm.tx, mm.ty}) {
                h = mix(h, bitsOf(v));
            }
            signature(*mask, true, h, ctx, true);
        }
        if (const Graphics* g = o.graphicsIfAny()) {
            h = mix(h, g->contentHash(hashDrawing));
        }
        if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
            h = mix(h, std::hash<std::string>()(tf->text()));
            const TextFormat& f = tf->getTextFormat();
            h = mix(h, std::hash<std::string>()(f.font));
            for (double v : {f.size, f.letterSpacing, f.leading, tf->boxWidth(), tf->boxHeight()}) {
                h = mix(h, bitsOf(v));
            }
            h = mix(h, (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u) | (f.kerning ? 4u : 0u) |
                           (tf->wordWrap() ? 8u : 0u) | (tf->background() ? 16u : 0u) |
                           (tf->border() ? 32u : 0u) | (static_cast<std::uint64_t>(f.align) << 8) |
                           (static_cast<std::uint64_t>(f.color) << 16) |
                           (static_cast<std::uint64_t>(tf->backgroundColor()) << 40));
            if (ctx.stage != nullptr && tf->type() == TextFieldType::Input &&
                ctx.stage->focus() == tf) {
                h = mix(h, 0xCA7E7ull + (ctx.stage->tickCount() / 15) % 2);
            }
        } else if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            const auto& data = bm->bitmapData();
            h = mix(h, reinterpret_cast<std::uintptr_t>(data.get()));
            h = mix(h, data ? data->version() : 0);
            h = mix(h, bm->smoothing() ? 1 : 0);
        }
        if (const auto* c = o.asContainer()) {
            h = mix(h, c->children().size());
            for (const auto& child : c->children()) {
                if (!signature(*child, false, h, ctx, all)) {
                    return false;
                }
            }
        }
        return true;
    }

    static std::uint64_t hashFilter(const Filter& filter) {
        std::uint64_t h = mix(0x5EED, filter.index());
        std::visit(
            [&h](const auto& f) {
                using T = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<T, ColorMatrixFilter>) {
                    for (double v : f.matrix) {
                        h = mix(h, bitsOf(v));
                    }
                } else if constexpr (std::is_same_v<T, BlurFilter>) {
                    for (double v : {f.blurX, f.blurY}) {
                        h = mix(h, bitsOf(v));
                    }
                    h = mix(h, static_cast<std::uint64_t>(f.quality));
                } else if constexpr (std::is_same_v<T, GlowFilter>) {
                    for (double v : {f.alpha, f.blurX, f.blurY, f.strength}) {
                        h = mix(h, bitsOf(v));
                    }
                    h = mix(h, f.color | (static_cast<std::uint64_t>(f.quality) << 24) |
                                   (f.inner ? 1ull << 40 : 0) | (f.knockout ? 1ull << 41 : 0));
                } else {
                    for (double v : {f.distance, f.angle, f.alpha, f.blurX, f.blurY, f.strength}) {
                        h = mix(h, bitsOf(v));
                    }
                    h = mix(h, f.color | (static_cast<std::uint64_t>(f.quality) << 24) |
                                   (f.inner ? 1ull << 40 : 0) | (f.knockout ? 1ull << 41 : 0) |
                                   (f.hideObject ? 1ull << 42 : 0));
                }
            },
            filter);
        return h;
    }

    // Filtered layers that lie wholly inside the clip are kept between frames, keyed like
    // the drawing cache (content signature, device transform less whole pixels, view scale):
    // the shadow of a figure that only moves is made once.
    ImageCache layerCache{24u << 20, 8};

    // Renders o (through m) into a new image covering `area` (device pixels, whole), then
    // applies its filters.
    // A layer that changes every frame (a figure swinging its limbs) is made in one reusable
    // image instead: cleared, it is a new image of that size, without the allocation and the
    // page faults. Not while a layer further out is using it.
    std::vector<std::uint32_t> layerScratchPixels;
    bool layerScratchBusy = false;
    struct ScratchInUse {
        bool& busy;
        explicit ScratchInUse(bool& b) : busy(b) { busy = true; }
        ~ScratchInUse() { busy = false; }
        ScratchInUse(const ScratchInUse&) = delete;
        ScratchInUse& operator=(const ScratchInUse&) = delete;
    };
    cairo::Surface layerScratchImage(int w, int h) { return imageOver(layerScratchPixels, w, h); }

    enum class LayerImage { New, Scratch, ForTheFrame };
    cairo::Surface renderLayerImage(const DisplayObject& o, const Matrix& m, const DeviceRect& area,
                                    Ctx& ctx, LayerImage kind = LayerImage::New) {
        const int w = static_cast<int>(area.x1 - area.x0);
        const int h = static_cast<int>(area.y1 - area.y0);
        cairo::Surface image = kind == LayerImage::Scratch       ? layerScratchImage(w, h)
                               : kind == LayerImage::ForTheFrame ? frameImage(w, h)
                                                                 : newImage(w, h);
        const DeviceRect all{0, 0, static_cast<double>(w), static_cast<double>(h)};
        drawLayerContent(o, m, image.get(), area.x0, area.y0, all, all, ctx);
        for (const auto& f : o.filters()) {
            effects::apply(image.get(), f, ctx.sx, ctx.sy);
        }
        return image;
    }

    // Draws o's own content (through m, device pixels) into `image`, whose pixel (0, 0) is
    // device pixel (x0, y0), within `clip` (image pixels), as into an image of just `whole`.
    void drawLayerContent(const DisplayObject& o, const Matrix& m, cairo_surface_t* image,
                          double x0, double y0, const DeviceRect& whole, const DeviceRect& clip,
                          Ctx& ctx) {
        {
            const cairo::Context icr = cairo::contextFor(image);
            if (ctx.intoBitmap) {
                cairo_set_antialias(icr.get(), CAIRO_ANTIALIAS_NONE);
            }
            if (clip.x0 > 0 || clip.y0 > 0 || clip.x1 < cairo_image_surface_get_width(image) ||
                clip.y1 < cairo_image_surface_get_height(image)) {
                cairo_rectangle(icr.get(), clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
                cairo_clip(icr.get());
            }
            const Matrix shift(1, 0, 0, 1, -x0, -y0);
            cairo_t* outer = ctx.cr;
            const Matrix outerDoc = ctx.docToDevice;
            const DeviceRect outerView = ctx.view;
            const DeviceRect outerFullView = ctx.fullView;
            ctx.cr = icr.get();
            ctx.docToDevice = outerDoc * shift;
            ctx.view = clip;
            ctx.fullView = whole;
            drawContent(o, m * shift, 1.0, ctx);
            ctx.cr = outer;
            ctx.docToDevice = outerDoc;
            ctx.view = outerView;
            ctx.fullView = outerFullView;
        }
        cairo_surface_flush(image);
    }

    void paintLayer(cairo_t* cr, cairo_surface_t* image, double x, double y, BlendMode blend,
                    double alpha) {
        const cairo::SavedState saved(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, operatorOf(blend));
        cairo_set_source_surface(cr, image, x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, std::min(1.0, alpha));
    }

    // ---- Layers remade every frame, in part ---------------------------------------------------
    // A filtered layer that changes every frame (a pour of sauce growing under its glow and
    // inner shadow, a figure swinging its limbs) is kept from frame to frame with what it
    // showed, item by item. The next frame remakes it only around what changed: its content
    // there, and its filters over that part grown by their reach, which gives there the very
    // pixels of the layer made whole.
    enum class LeafKind : std::uint8_t { Drawing, Text, Bitmap, Layer };
    // One fill or outline of a drawing, as painted: what it paints and where (its own space).
    struct PaintStep {
        std::uint64_t hash = 0;
        Rect bounds;
    };
    using PaintSteps = std::vector<PaintStep>;
    struct LayerLeaf {
        const DisplayObject* object = nullptr;
        LeafKind kind = LeafKind::Drawing;
        std::uint64_t placement = 0;  // transform and alpha
        std::uint64_t content = 0;    // a drawing's or a text's look; a bitmap's version
        std::uint64_t before = 0;     // the leaf drawn just before
        Matrix placed;                // layer-local device pixels
        DeviceRect area;
        const Graphics* drawing = nullptr;  // this frame's only
        std::shared_ptr<const PaintSteps> steps;
        // A bitmap's pixels, followed by the bitmap itself: another one at the same address
        // (the last one gone) is another bitmap.
        std::weak_ptr<const BitmapData> bitmap;
        std::uint64_t id() const {
            return mix(reinterpret_cast<std::uintptr_t>(object), static_cast<std::uint64_t>(kind));
        }
    };
    struct RetainedLayer {
        ShapeKey key{};
        std::uint64_t setup = 0;      // filters and view scale
        DeviceRect area, canvasArea;  // layer-local device pixels
        cairo::Surface canvas, work;
        std::vector<LayerLeaf> leaves;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<const DisplayObject*, RetainedLayer> retainedLayers;
    // Remade in part while it covers at most this share of the layer; else whole.
    static constexpr double kPartAtMost = 0.6;
    // Room a canvas keeps around its layer (at least; a quarter of its size), so that a layer
    // that grows stays on it a while.
    static constexpr double kCanvasRoom = 32;

    static PaintSteps paintSteps(const Graphics& g) {
        auto hashOf = [](std::uint64_t h, const Path& path) {
            for (const PathOp& op : path) {
                h = mix(h, op.kind);
                for (double v : {op.x1, op.y1, op.x2, op.y2, op.x3, op.y3}) {
                    h = mix(h, bitsOf(v));
                }
            }
            return h;
        };
        auto rectOf = [](const DeviceRect& r) {
            return Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        };
        PaintSteps steps;
        for (const Figure& f : FigureBuilder().build(g.commands())) {
            if (f.fill && f.fillPath.size() > 1) {
                const std::uint64_t h = mix(mix(0xF111, f.fill->color), bitsOf(f.fill->alpha));
                steps.push_back({hashOf(h, f.fillPath), rectOf(pathReach(f.fillPath, {}, 0))});
            }
            for (const StrokeRun& run : f.strokes) {
                if (run.path.size() < 2 || !run.style.width) {
                    continue;
                }
                const gfx::LineStyle& st = run.style;
                std::uint64_t h = mix(mix(0x57E0, st.color), bitsOf(st.alpha));
                h = mix(mix(h, bitsOf(*st.width)), static_cast<std::uint64_t>(st.caps) * 8 +
                                                       static_cast<std::uint64_t>(st.joints));
                steps.push_back(
                    {hashOf(h, run.path), rectOf(pathReach(run.path, {}, strokeReach(st)))});
            }
        }
        return steps;
    }

    // The leaves of what drawContent draws of o (through m): drawings, texts, bitmaps and
    // layers within, in drawing order.
    void collectLeaves(const DisplayObject& o, const Matrix& m, double alpha, Ctx& ctx, bool root,
                       std::vector<LayerLeaf>& out) {
        // Antialiasing, pixel snapping and hairlines reach this far past a leaf's bounds.
        constexpr double kPad = 3;
        auto add = [&](LeafKind kind, std::uint64_t content, const DeviceRect& area) {
            LayerLeaf leaf;
            leaf.object = &o;
            leaf.kind = kind;
            leaf.placement = bitsOf(alpha);
            for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
                leaf.placement = mix(leaf.placement, bitsOf(v));
            }
            leaf.content = content;
            leaf.before = out.empty() ? 0 : out.back().id();
            leaf.placed = m;
            leaf.area = grown(area, kPad, kPad);
            out.push_back(leaf);
            return &out.back();
        };
        if (!root) {
            if (!shows(o, m, alpha, ctx, false)) {
                return;
            }
            if (!o.filters().empty() || o.mask() != nullptr || o.blendMode() != BlendMode::Normal) {
                std::uint64_t h = 0x1A7E4;
                signature(o, true, h, ctx, true);
                for (const auto& f : o.filters()) {
                    h = mix(h, hashFilter(f));
                }
                add(LeafKind::Layer, mix(h, static_cast<std::uint64_t>(o.blendMode())),
                    extent(o, m, ctx, true));
                return;
            }
        }
        if (const Graphics* g = o.graphicsIfAny(); g != nullptr && !g->empty()) {
            if (const auto b = g->bounds()) {
                add(LeafKind::Drawing, g->contentHash(hashDrawing), DeviceRect::of(m, *b))
                    ->drawing = g;
            }
        }
        if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
            std::uint64_t h = 0x7E47;
            signature(*tf, true, h, ctx);
            add(LeafKind::Text, h, DeviceRect::of(m, {0, 0, tf->boxWidth(), tf->boxHeight()}));
        } else if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            const auto& data = bm->bitmapData();
            if (data && !data->disposed() && !data->usedArea().empty()) {
                const BitmapData::Area a = data->usedArea();
                LayerLeaf* leaf =
                    add(LeafKind::Bitmap, data->version(),
                        DeviceRect::of(m, {static_cast<double>(a.x0), static_cast<double>(a.y0),
                                           static_cast<double>(a.x1 - a.x0),
                                           static_cast<double>(a.y1 - a.y0)}));
                leaf->placement = mix(leaf->placement, bm->smoothing() ? 1 : 0);
                leaf->bitmap = data;
            }
        }
        if (const auto* c = o.asContainer()) {
            for (const auto& child : c->children()) {
                collectLeaves(*child, child->matrix() * m, alpha, ctx, false, out);
            }
        }
    }

    // Where `now` differs from `was` (layer-local device pixels, unmerged); each drawing of now
    // gets its paint steps, kept from was where its look stayed.
    static std::vector<DeviceRect> changedLeaves(const std::vector<LayerLeaf>& was,
                                                 std::vector<LayerLeaf>& now) {
        std::vector<DeviceRect> changed;
        std::unordered_map<std::uint64_t, const LayerLeaf*> before;
        for (const LayerLeaf& l : was) {
            before.emplace(l.id(), &l);
        }
        auto steps = [](LayerLeaf& l, const LayerLeaf* old) {
            if (l.drawing != nullptr && l.steps == nullptr) {
                l.steps = old != nullptr && old->content == l.content
                              ? old->steps
                              : std::make_shared<const PaintSteps>(paintSteps(*l.drawing));
            }
        };
        for (LayerLeaf& n : now) {
            const auto it = before.find(n.id());
            const LayerLeaf* o = it == before.end() ? nullptr : it->second;
            steps(n, o);
            if (o == nullptr) {
                changed.push_back(n.area);
                continue;
            }
            before.erase(it);
            const std::shared_ptr<const BitmapData> bitmap = n.bitmap.lock();
            const bool sameBitmap = bitmap != nullptr && bitmap == o->bitmap.lock();
            if (o->before == n.before && o->placement == n.placement && o->content == n.content &&
                (n.kind != LeafKind::Bitmap || sameBitmap)) {
                continue;
            }
            if (o->before == n.before && o->placement == n.placement && o->steps && n.steps) {
                // A drawing redrawn: what it paints from its first change on.
                const PaintSteps &a = *o->steps, &b = *n.steps;
                std::size_t k = 0;
                while (k < a.size() && k < b.size() && a[k].hash == b[k].hash) {
                    ++k;
                }
                for (const PaintSteps* list : {&a, &b}) {
                    for (std::size_t i = k; i < list->size(); ++i) {
                        changed.push_back(grown(DeviceRect::of(n.placed, (*list)[i].bounds), 3, 3));
                    }
                }
                continue;
            }
            if (o->before == n.before && o->placement == n.placement && sameBitmap) {
                // Pixels of a bitmap changed: those, a pixel further for smoothing.
                if (const auto a = bitmap->changedSince(o->content)) {
                    if (!a->empty()) {
                        changed.push_back(grown(
                            DeviceRect::of(n.placed,
                                           {static_cast<double>(a->x0), static_cast<double>(a->y0),
                                            static_cast<double>(a->x1 - a->x0),
                                            static_cast<double>(a->y1 - a->y0)}),
                            2, 2));
                    }
                    continue;
                }
            }
            changed.push_back(o->area);
            changed.push_back(n.area);
        }
        for (const auto& [id, o] : before) {
            changed.push_back(o->area);
        }
        return changed;
    }

    // The changed areas grown by the filters' reach, whole pixels within `area`, those that
    // touch joined.
    static std::vector<DeviceRect> partsToRemake(const std::vector<DeviceRect>& changed,
                                                 const DeviceRect& area, double rx, double ry) {
        std::vector<DeviceRect> parts;
        for (const DeviceRect& c : changed) {
            const DeviceRect p = wholePixels(grown(c, rx, ry)).intersect(area);
            if (!p.empty()) {
                parts.push_back(p);
            }
        }
        for (bool again = true; again;) {
            again = false;
            for (std::size_t i = 0; i < parts.size() && !again; ++i) {
                for (std::size_t j = i + 1; j < parts.size() && !again; ++j) {
                    if (!grown(parts[i], rx, ry).intersect(parts[j]).empty()) {
                        parts[i].unite(parts[j]);
                        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                        again = true;
                    }
                }
            }
        }
        return parts;
    }

    // Paints o's layer (made in layer-local pixels through `local`, covering `area`, placed at
    // whole device pixel ix, iy) from its retained image, remade where it changed. False when
    // the layer cannot be kept so (then nothing is drawn).
    bool paintRetainedLayer(const DisplayObject& o, const ShapeKey& key, const Matrix& local,
                            const DeviceRect& area, double ix, double iy, double alpha, Ctx& ctx) {
        std::uint64_t setup = mix(bitsOf(ctx.sx), bitsOf(ctx.sy));
        double rx = 0, ry = 0;
        for (const auto& f : o.filters()) {
            if (!effects::keepsClearClear(f)) {
                return false;
            }
            setup = mix(setup, hashFilter(f));
            const effects::Spread r = effects::reach(f, ctx.sx, ctx.sy);
            rx += std::max(r.left, r.right);
            ry += std::max(r.top, r.bottom);
        }
        RetainedLayer& kept = retainedLayers[&o];
        std::vector<LayerLeaf> leaves;
        collectLeaves(o, local, 1.0, ctx, true, leaves);
        // On the canvas it has (a layer that moves by a fraction is made whole again there),
        // and placed and filtered as before.
        const bool onCanvas =
            kept.canvas && contains(kept.canvasArea, area) &&
            areaOf(kept.canvasArea) <= 9 * areaOf(grown(area, kCanvasRoom, kCanvasRoom));
        const bool fits = onCanvas && kept.setup == setup && kept.key.a == key.a &&
                          kept.key.b == key.b && kept.key.c == key.c && kept.key.d == key.d &&
                          kept.key.fx == key.fx && kept.key.fy == key.fy;
        std::vector<DeviceRect> parts;
        double partsArea = 0;
        if (fits) {
            std::vector<DeviceRect> changed = changedLeaves(kept.leaves, leaves);
            // What the layer's edge newly takes in or leaves out.
            addOutside(area, kept.area, changed);
            addOutside(kept.area, area, changed);
            parts = partsToRemake(changed, area, rx, ry);
            for (const DeviceRect& p : parts) {
                partsArea += areaOf(grown(p, rx, ry).intersect(area));
            }
        } else {
            changedLeaves({}, leaves);
        }
        const bool whole = !fits || partsArea > kPartAtMost * areaOf(area);
        if (!onCanvas) {
            kept.canvasArea = grown(area, std::max(kCanvasRoom, std::ceil((area.x1 - area.x0) / 4)),
                                    std::max(kCanvasRoom, std::ceil((area.y1 - area.y0) / 4)));
            const int w = static_cast<int>(kept.canvasArea.x1 - kept.canvasArea.x0);
            const int h = static_cast<int>(kept.canvasArea.y1 - kept.canvasArea.y0);
            kept.canvas = newImage(w, h);
            kept.work = newImage(w, h);
        }
        const DeviceRect c = kept.canvasArea;
        auto inCanvas = [&c](const DeviceRect& r) {
            return DeviceRect{r.x0 - c.x0, r.y0 - c.y0, r.x1 - c.x0, r.y1 - c.y0};
        };
        auto part = [](const DeviceRect& r) {
            return effects::Part{static_cast<int>(r.x0), static_cast<int>(r.y0),
                                 static_cast<int>(r.x1 - r.x0), static_cast<int>(r.y1 - r.y0)};
        };
        const DeviceRect layer = inCanvas(area);
        if (whole) {
            // Only the layer's part is ever read.
            clearPart(kept.canvas.get(), layer);
            drawLayerContent(o, local, kept.canvas.get(), c.x0, c.y0, layer, layer, ctx);
            for (const auto& f : o.filters()) {
                effects::apply(kept.canvas.get(), f, ctx.sx, ctx.sy, part(layer));
            }
        } else {
            for (const DeviceRect& p : parts) {
                // The content around the part, filtered, is right within the part.
                const DeviceRect around = inCanvas(grown(p, rx, ry).intersect(area));
                clearPart(kept.work.get(), around);
                drawLayerContent(o, local, kept.work.get(), c.x0, c.y0, layer, around, ctx);
                for (const auto& f : o.filters()) {
                    effects::apply(kept.work.get(), f, ctx.sx, ctx.sy, part(around));
                }
                copyPart(kept.work.get(), kept.canvas.get(), inCanvas(p));
            }
        }
        kept.key = key;
        kept.setup = setup;
        kept.area = area;
        kept.leaves = std::move(leaves);
        for (LayerLeaf& l : kept.leaves) {
            l.drawing = nullptr;
        }
        kept.lastUsed = frame;
        paintRetained(ctx.cr, kept, alpha, ix, iy, area);
        return true;
    }

    // Paints o's retained layer when this frame made it already (for another of its areas).
    bool paintRetainedLayerMade(const DisplayObject& o, const ShapeKey& key, double alpha,
                                double ix, double iy, const DeviceRect& area, cairo_t* cr) {
        const auto it = retainedLayers.find(&o);
        if (it == retainedLayers.end() || it->second.lastUsed != frame ||
            !(it->second.key == key)) {
            return false;
        }
        paintRetained(cr, it->second, alpha, ix, iy, area);
        return true;
    }
    // Its layer's area of a retained canvas, at whole device pixel ix, iy.
    void paintRetained(cairo_t* cr, const RetainedLayer& kept, double alpha, double ix, double iy,
                       const DeviceRect& area) {
        const cairo::SavedState saved(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, ix + area.x0, iy + area.y0, area.x1 - area.x0, area.y1 - area.y0);
        cairo_clip(cr);
        paintLayer(cr, kept.canvas.get(), ix + kept.canvasArea.x0, iy + kept.canvasArea.y0,
                   BlendMode::Normal, alpha);
    }

    // Clears r (image pixels, clipped to the image).
    static void clearPart(cairo_surface_t* image, DeviceRect r) {
        cairo_surface_flush(image);
        const int w = cairo_image_surface_get_width(image);
        const int h = cairo_image_surface_get_height(image);
        r = r.intersect({0, 0, static_cast<double>(w), static_cast<double>(h)});
        if (r.empty()) {
            return;
        }
        unsigned char* data = cairo_image_surface_get_data(image);
        const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(image));
        for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y) {
            std::memset(
                data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.x0) * 4, 0,
                static_cast<std::size_t>(r.x1 - r.x0) * 4);
        }
        cairo_surface_mark_dirty(image);
    }
    // Copies r (image pixels) from one image to another of the same size.
    static void copyPart(cairo_surface_t* from, cairo_surface_t* to, const DeviceRect& r) {
        cairo_surface_flush(from);
        cairo_surface_flush(to);
        const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(to));
        const unsigned char* src = cairo_image_surface_get_data(from);
        unsigned char* dst = cairo_image_surface_get_data(to);
        for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y) {
            const std::size_t at =
                static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.x0) * 4;
            std::memcpy(dst + at, src + at, static_cast<std::size_t>(r.x1 - r.x0) * 4);
        }
        cairo_surface_mark_dirty(to);
    }

    void drawLayer(const DisplayObject& o, const Matrix& placed, double alpha, Ctx& ctx,
                   BlendMode blend, bool filtered, bool masked) {
        // Pixel-snapped like a cached drawing, except into a bitmap (placed exactly) and under
        // a mask (which keeps its own place, and must match).
        Matrix m = placed;
        if (!ctx.intoBitmap && !masked) {
            m.tx = std::floor(m.tx + 0.5);
            m.ty = std::floor(m.ty + 0.5);
        }
        cairo_t* cr = ctx.cr;
        DeviceRect full = extent(o, m, ctx, true);
        if (masked) {
            // Nothing of a masked layer shows beyond its mask (a strip of thumbnails wider
            // than the view, seen through a window).
            const DisplayObject& maskObj = *o.mask();
            full = full.intersect(
                extent(maskObj, maskObj.concatenatedMatrix() * ctx.docToDevice, ctx, true));
        }
        if (full.empty()) {
            return;
        }
        double cx0, cy0, cx1, cy1;
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        DeviceRect clipArea{cx0, cy0, cx1, cy1};
        // The whole target's decides whether the layer is made whole (and kept), so that a
        // redraw of a part of the view composes the same layer images as a whole frame.
        DeviceRect fullArea = ctx.fullView;
        if (filtered) {
            growByFilters(clipArea, o, ctx, FilterGrowth::Reach);
            growByFilters(fullArea, o, ctx, FilterGrowth::Spread);
        }
        const bool whole = full.x0 >= fullArea.x0 && full.y0 >= fullArea.y0 &&
                           full.x1 <= fullArea.x1 && full.y1 <= fullArea.y1;
        DeviceRect area = full.intersect(whole ? fullArea : clipArea);
        if (area.empty() || !area.sensible()) {
            return;
        }
        area = wholePixelsAround(area);

        std::uint64_t sig = 0x1A7E4;
        if (!masked && whole && !ctx.maskMode && signature(o, true, sig, ctx)) {
            // Always through an image made in layer-local pixels, cached or not, so the
            // result never depends on the cache.
            const double ix = std::floor(m.tx), iy = std::floor(m.ty);
            const Matrix local(m.a, m.b, m.c, m.d, m.tx - ix, m.ty - iy);
            const ShapeKey key = layerKey(o, m, sig, ctx);
            const bool keep = !ctx.intoBitmap;
            const CachedImage* found = keep ? findLayer(key) : nullptr;
            const DeviceRect localArea{area.x0 - ix, area.y0 - iy, area.x1 - ix, area.y1 - iy};
            if (found == nullptr && keep && blend == BlendMode::Normal &&
                paintRetainedLayerMade(o, key, alpha, ix, iy, localArea, cr)) {
                return;
            }
            if (found == nullptr) {
                CachedImage entry;
                const Matrix doc = ctx.docToDevice;
                ctx.docToDevice = doc * Matrix(1, 0, 0, 1, -ix, -iy);
                const bool changing = keep && changesEveryFrame(&o, key);
                if (changing && blend == BlendMode::Normal &&
                    paintRetainedLayer(o, key, local, localArea, ix, iy, alpha, ctx)) {
                    ctx.docToDevice = doc;
                    return;
                }
                if (changing && !layerScratchBusy && !reachesSeveralAreas(area)) {
                    const ScratchInUse inUse(layerScratchBusy);
                    const cairo::Surface image =
                        renderLayerImage(o, local, localArea, ctx, LayerImage::Scratch);
                    ctx.docToDevice = doc;
                    paintLayer(cr, image.get(), ix + localArea.x0, iy + localArea.y0, blend, alpha);
                    return;
                }
                entry.image = renderLayerImage(
                    o, local, localArea, ctx, changing ? LayerImage::ForTheFrame : LayerImage::New);
                ctx.docToDevice = doc;
                entry.x0 = static_cast<int>(localArea.x0);
                entry.y0 = static_cast<int>(localArea.y0);
                entry.w = static_cast<int>(localArea.x1 - localArea.x0);
                entry.h = static_cast<int>(localArea.y1 - localArea.y0);
                if (!keep) {
                    paintLayer(cr, entry.image.get(), ix + entry.x0, iy + entry.y0, blend, alpha);
                    return;
                }
                found = &keepLayer(key, std::move(entry), changing);
            }
            paintLayer(cr, found->image.get(), ix + found->x0, iy + found->y0, blend, alpha);
            return;
        }

        // A masked layer made whole is kept like any other, by its subtree, its mask and where
        // the mask lies on it; it keeps its exact place, so the key holds the fraction.
        const double ix = std::floor(m.tx), iy = std::floor(m.ty);
        std::optional<ShapeKey> maskedKey;
        if (masked && whole && !ctx.intoBitmap) {
            maskedKey = maskedLayerKey(o, m, ix, iy, ctx);
            if (const CachedImage* found = findLayer(*maskedKey)) {
                paintLayer(cr, found->image.get(), ix + found->x0, iy + found->y0, blend, alpha);
                return;
            }
        }
        cairo::Surface image =
            masked ? maskedLayerImage(o, m, area, ctx) : renderLayerImage(o, m, area, ctx);
        if (maskedKey) {
            // (A strip sliding under its window looks different every frame.)
            const CachedImage& e =
                keepLayer(*maskedKey, maskedLayerEntry(std::move(image), area, ix, iy),
                          changesEveryFrame(&o, *maskedKey));
            paintLayer(cr, e.image.get(), ix + e.x0, iy + e.y0, blend, alpha);
            return;
        }
        paintLayer(cr, image.get(), area.x0, area.y0, blend, alpha);
    }

    // A masked layer's image over the device `area` (whole pixels): o drawn through m, its
    // filters run, then cut by its mask's drawing, opaque wherever that has fills.
    cairo::Surface maskedLayerImage(const DisplayObject& o, const Matrix& m, const DeviceRect& area,
                                    Ctx& ctx) {
        const cairo::Surface image = renderLayerImage(o, m, area, ctx);
        const int w = static_cast<int>(area.x1 - area.x0);
        const int h = static_cast<int>(area.y1 - area.y0);
        const cairo::Surface maskImage = cairo::imageSurface(CAIRO_FORMAT_A8, w, h);
        {
            const cairo::Context mcr = cairo::contextFor(maskImage.get());
            if (ctx.intoBitmap) {
                cairo_set_antialias(mcr.get(), CAIRO_ANTIALIAS_NONE);
            }
            const Matrix shift(1, 0, 0, 1, -area.x0, -area.y0);
            const DisplayObject& maskObj = *o.mask();
            Ctx mctx;
            mctx.cr = mcr.get();
            mctx.sx = ctx.sx;
            mctx.sy = ctx.sy;
            mctx.intoBitmap = ctx.intoBitmap;
            mctx.maskMode = true;
            mctx.stage = ctx.stage;
            mctx.docToDevice = ctx.docToDevice * shift;
            mctx.view = {0, 0, static_cast<double>(w), static_cast<double>(h)};
            mctx.fullView = mctx.view;
            drawObject(maskObj, maskObj.concatenatedMatrix() * mctx.docToDevice, 1.0, mctx, true);
        }
        cairo::Surface maskedImage = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
        {
            const cairo::Context kcr = cairo::contextFor(maskedImage.get());
            cairo_set_source_surface(kcr.get(), image.get(), 0, 0);
            cairo_mask_surface(kcr.get(), maskImage.get(), 0, 0);
        }
        return maskedImage;
    }

    // A masked layer's image kept as it lies: relative to the whole pixel (ix, iy).
    static CachedImage maskedLayerEntry(cairo::Surface image, const DeviceRect& area, double ix,
                                        double iy) {
        CachedImage entry;
        entry.w = cairo_image_surface_get_width(image.get());
        entry.h = cairo_image_surface_get_height(image.get());
        entry.image = std::move(image);
        entry.x0 = static_cast<int>(area.x0 - ix);
        entry.y0 = static_cast<int>(area.y0 - iy);
        return entry;
    }

    // What lies beyond the current clip still feeds blurs that reach into it (within
    // reason: the far tail of a huge blur adds nothing visible).
    static constexpr double kMaxReach = 512;

    // Grows a device area by how far o's filters spread beyond its pixels (Spread), or by how
    // far the pixels they read lie (Reach: an inner glow reads past the edge of a part too).
    enum class FilterGrowth { Spread, Reach };
    static void growByFilters(DeviceRect& a, const DisplayObject& o, const Ctx& ctx,
                              FilterGrowth by) {
        effects::Spread reach;
        for (const auto& f : o.filters()) {
            const effects::Spread s = by == FilterGrowth::Spread
                                          ? effects::spread(f, ctx.sx, ctx.sy)
                                          : effects::reach(f, ctx.sx, ctx.sy);
            reach.left += s.left;
            reach.top += s.top;
            reach.right += s.right;
            reach.bottom += s.bottom;
        }
        a.x0 -= std::min(reach.right, kMaxReach);
        a.y0 -= std::min(reach.bottom, kMaxReach);
        a.x1 += std::min(reach.left, kMaxReach);
        a.y1 += std::min(reach.top, kMaxReach);
    }

    static DeviceRect wholePixelsAround(const DeviceRect& a) {
        return {std::floor(a.x0) - 1, std::floor(a.y0) - 1, std::ceil(a.x1) + 1,
                std::ceil(a.y1) + 1};
    }

    // The key a filtered layer drawn through m (pixel-snapped) is kept under, from the
    // signature of its subtree (`sig`).
    static ShapeKey layerKey(const DisplayObject& o, const Matrix& m, std::uint64_t sig,
                             const Ctx& ctx) {
        const double ix = std::floor(m.tx), iy = std::floor(m.ty);
        sig = mix(mix(sig, bitsOf(ctx.sx)), bitsOf(ctx.sy));
        sig = mix(sig, ctx.intoBitmap ? 1 : 0);
        // The signature leaves out the root's own filters: the image is made with them.
        for (const auto& f : o.filters()) {
            sig = mix(sig, hashFilter(f));
        }
        return ShapeKey{sig, m.a, m.b, m.c, m.d, m.tx - ix, m.ty - iy};
    }

    // A small filtered layer asked for ahead (a badge greyed out on a page not shown yet) is
    // made whole and kept as the first frame that shows it where it stands would make it:
    // the same key, place and pixels. Larger ones are left to that frame, as the image is
    // made in one go.
    static constexpr double kLayerAheadAtMost = 1.0 / 16;  // of the view's pixels

    // The whole pixels of a layer made ahead, whose device extent is `full`: none unless it
    // lies within the view (grown by its filters' reach), as a frame makes it whole only
    // then, and takes no more than `atMost` of the view's pixels.
    static std::optional<DeviceRect> areaAhead(const DisplayObject& o, const DeviceRect& full,
                                               double atMost, const Ctx& ctx) {
        DeviceRect fullArea = ctx.fullView;
        growByFilters(fullArea, o, ctx, FilterGrowth::Spread);
        if (full.empty() || full.x0 < fullArea.x0 || full.y0 < fullArea.y0 ||
            full.x1 > fullArea.x1 || full.y1 > fullArea.y1) {
            return std::nullopt;
        }
        const DeviceRect area = wholePixelsAround(full);
        const double viewPixels =
            (ctx.fullView.x1 - ctx.fullView.x0) * (ctx.fullView.y1 - ctx.fullView.y0);
        if (!area.sensible() || (area.x1 - area.x0) * (area.y1 - area.y0) > viewPixels * atMost) {
            return std::nullopt;
        }
        return area;
    }

    bool makeLayerAhead(const DisplayObject& o, Ctx& ctx) {
        if (!o.visible()) {
            return false;
        }
        if (o.mask() != nullptr) {
            return makeMaskedLayerAhead(o, ctx);
        }
        Matrix m = o.concatenatedMatrix() * ctx.docToDevice;
        m.tx = std::floor(m.tx + 0.5);
        m.ty = std::floor(m.ty + 0.5);
        const std::optional<DeviceRect> shown =
            areaAhead(o, extent(o, m, ctx, true), kLayerAheadAtMost, ctx);
        std::uint64_t sig = 0x1A7E4;
        if (!shown || !signature(o, true, sig, ctx)) {
            return false;
        }
        const DeviceRect area = *shown;
        const ShapeKey key = layerKey(o, m, sig, ctx);
        if (findLayer(key) != nullptr) {
            return false;
        }
        const double ix = std::floor(m.tx), iy = std::floor(m.ty);
        const Matrix local(m.a, m.b, m.c, m.d, m.tx - ix, m.ty - iy);
        const DeviceRect localArea{area.x0 - ix, area.y0 - iy, area.x1 - ix, area.y1 - iy};
        CachedImage entry;
        const Matrix doc = ctx.docToDevice;
        ctx.docToDevice = doc * Matrix(1, 0, 0, 1, -ix, -iy);
        entry.image = renderLayerImage(o, local, localArea, ctx, LayerImage::New);
        ctx.docToDevice = doc;
        entry.x0 = static_cast<int>(localArea.x0);
        entry.y0 = static_cast<int>(localArea.y0);
        entry.w = static_cast<int>(localArea.x1 - localArea.x0);
        entry.h = static_cast<int>(localArea.y1 - localArea.y0);
        layerCache.insert(key, std::move(entry), frame);
        return true;
    }

    // A masked layer (a gallery's strip seen through its window) likewise, as the frame that
    // shows it would make it whole: within its mask, kept by its subtree, its mask and its
    // exact place. One without filters costs a drawing and a composite, so a larger one is
    // made ahead.
    static constexpr double kMaskedLayerAheadAtMost = 1.0 / 6;  // of the view's pixels
    bool makeMaskedLayerAhead(const DisplayObject& o, Ctx& ctx) {
        const Matrix m = o.concatenatedMatrix() * ctx.docToDevice;
        const DisplayObject& maskObj = *o.mask();
        const DeviceRect full =
            extent(o, m, ctx, true)
                .intersect(
                    extent(maskObj, maskObj.concatenatedMatrix() * ctx.docToDevice, ctx, true));
        const std::optional<DeviceRect> shown = areaAhead(
            o, full, o.filters().empty() ? kMaskedLayerAheadAtMost : kLayerAheadAtMost, ctx);
        if (!shown) {
            return false;
        }
        const DeviceRect area = *shown;
        const double ix = std::floor(m.tx), iy = std::floor(m.ty);
        const ShapeKey key = maskedLayerKey(o, m, ix, iy, ctx);
        if (findLayer(key) != nullptr) {
            return false;
        }
        layerCache.insert(key, maskedLayerEntry(maskedLayerImage(o, m, area, ctx), area, ix, iy),
                          frame);
        return true;
    }

    bool drawLayersAhead(std::deque<std::weak_ptr<const DisplayObject>>& queue, Ctx& ctx,
                         const std::function<bool()>& more) {
        bool masksKnown = false;
        while (!queue.empty()) {
            const std::shared_ptr<const DisplayObject> o = queue.front().lock();
            if (o && o->stage() == ctx.stage) {
                if (!more()) {
                    return false;
                }
                if (!masksKnown) {
                    collectMasks(*ctx.stage, ctx);
                    masksKnown = true;
                }
                makeLayerAhead(*o, ctx);
            }
            queue.pop_front();
        }
        return true;
    }

    // A layer's image made before: kept, or made this frame for another area.
    const CachedImage* findLayer(const ShapeKey& key) {
        const CachedImage* found = layerCache.find(key, frame);
        return found != nullptr ? found : findIn(layersThisFrame, key);
    }

    // Keeps a layer's image; one that looks different every frame only for this frame's other
    // areas.
    const CachedImage& keepLayer(const ShapeKey& key, CachedImage entry, bool changing) {
        return changing ? layersThisFrame.insert_or_assign(key, std::move(entry)).first->second
                        : layerCache.insert(key, std::move(entry), frame);
    }

    // The key of a masked layer's image: its subtree and its mask (every object counts, as in
    // a fingerprint), its own filters, the scale, and the mask's place relative to the image.
    ShapeKey maskedLayerKey(const DisplayObject& o, const Matrix& m, double ix, double iy,
                            const Ctx& ctx) const {
        std::uint64_t sig = 0x3A5C;
        signature(o, true, sig, ctx, true);
        for (const auto& f : o.filters()) {
            sig = mix(sig, hashFilter(f));
        }
        const Matrix mm = o.mask()->concatenatedMatrix() * ctx.docToDevice;
        for (double v : {mm.a, mm.b, mm.c, mm.d, mm.tx - ix, mm.ty - iy, ctx.sx, ctx.sy}) {
            sig = mix(sig, bitsOf(v));
        }
        return ShapeKey{sig, m.a, m.b, m.c, m.d, m.tx - ix, m.ty - iy};
    }

    static Ctx stageContext(const Stage& stage, cairo_t* cr, int width, int height) {
        Ctx ctx;
        ctx.cr = cr;
        ctx.sx = width / stage.stageWidth();
        ctx.sy = height / stage.stageHeight();
        ctx.stage = &stage;
        ctx.docToDevice = Matrix(ctx.sx, 0, 0, ctx.sy, 0, 0);
        ctx.view = {0, 0, static_cast<double>(width), static_cast<double>(height)};
        ctx.fullView = ctx.view;
        collectMasks(stage, ctx);
        return ctx;
    }

    // The background, the stage and the focus highlight, within the context's clip.
    // One area of a frame, clipped to it, with the pixels the whole frame has there.
    void drawArea(const Stage& stage, std::uint32_t background, Ctx& ctx, const DeviceRect& a) {
        const cairo::SavedState saved(ctx.cr);
        cairo_new_path(ctx.cr);
        cairo_rectangle(ctx.cr, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
        cairo_clip(ctx.cr);
        ctx.view = a;
        coverArea(ctx, a);
        drawFrame(stage, background, ctx);
        ctx.cover = nullptr;
    }

    // The topmost listed opaque drawing that covers all of area a, if any, for drawing a.
    static void coverArea(Ctx& ctx, const DeviceRect& a) {
        ctx.cover = nullptr;
        ctx.coverAncestors.clear();
        if (ctx.covers == nullptr) {
            return;
        }
        const auto top = std::find_if(ctx.covers->rbegin(), ctx.covers->rend(),
                                      [&a](const Cover& c) { return contains(c.opaque, a); });
        if (top == ctx.covers->rend()) {
            return;
        }
        ctx.cover = top->object;
        for (const DisplayObject* p = ctx.cover->parent(); p != nullptr; p = p->parent()) {
            ctx.coverAncestors.push_back(p);
        }
    }

    void drawFrame(const Stage& stage, std::uint32_t background, Ctx& ctx) {
        cairo_t* cr = ctx.cr;
        cairo_identity_matrix(cr);
        if (ctx.cover == nullptr) {
            setColor(cr, background, 1);
            cairo_paint(cr);
        }
        drawObject(stage, ctx.docToDevice, 1.0, ctx, true);
        if (const auto ring = focusRing(stage)) {
            cairo_identity_matrix(cr);
            cairo_scale(cr, ctx.sx, ctx.sy);
            setColor(cr, 0xFFFF00, 1);
            cairo_set_line_width(cr, 2);
            cairo_new_path(cr);
            cairo_rectangle(cr, ring->x, ring->y, ring->width, ring->height);
            cairo_stroke(cr);
        }
    }
    // The focus highlight's rectangle in stage space (stroked 2 wide), when it shows.
    static std::optional<Rect> focusRing(const Stage& stage) {
        if (!stage.showsFocusHighlight()) {
            return std::nullopt;
        }
        const InteractiveObject* f = stage.focus();
        if (f == nullptr) {
            return std::nullopt;
        }
        const Rect b = f->getBounds(&stage);
        return Rect{b.x - 1, b.y - 1, b.width + 2, b.height + 2};
    }

    // What a frame shows, item by item (each drawing, text, bitmap and layer with its device
    // transform and alpha, and its place in the drawing order), so that the next frame redraws
    // only the device areas of items that appeared, went, changed or moved in the order
    // against the others. The same items in the same order with the same looks give the same
    // pixels.
    enum class ItemKind : std::uint8_t { Drawing, Text, Bitmap, Layer, Focus };
    struct ItemKey {
        const void* object = nullptr;
        ItemKind kind = ItemKind::Drawing;
        bool operator==(const ItemKey&) const = default;
    };
    struct ItemKeyHash {
        std::size_t operator()(const ItemKey& k) const {
            return static_cast<std::size_t>(mix(reinterpret_cast<std::uintptr_t>(k.object),
                                                static_cast<std::uint64_t>(k.kind)));
        }
    };
    struct ShownItem {
        std::uint64_t look = 0;
        DeviceRect area;
        // A drawing's content and placement: one that only moves, fades or changes places in
        // the order changes only where its figures are (drifting clouds in one drawing).
        std::uint64_t content = 0;
        Matrix placed;
        const Graphics* drawing = nullptr;  // this frame's only
        std::size_t rank = 0;               // its place in the drawing order
    };
    using Items = std::unordered_map<ItemKey, ShownItem, ItemKeyHash>;
    // What the target of renderStageChanges holds.
    struct Target {
        bool drawn = false;
        int w = 0, h = 0;
        std::uint32_t background = 0;
    } shownTarget;
    Items shownItems, listing;
    std::vector<ItemKey> listingOrder;

    ShownItem& listItem(ItemKey key, std::uint64_t look, const Matrix& m, const DeviceRect& area) {
        for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
            look = mix(look, bitsOf(v));
        }
        listingOrder.push_back(key);
        return listing
            .insert_or_assign(key, ShownItem{look, area, 0, m, nullptr, listingOrder.size()})
            .first->second;
    }

    // Each figure's bounds of a drawing (its own space), per content; none past a few dozen.
    static constexpr std::size_t kMaxFigures = 48;
    std::unordered_map<std::uint64_t, std::vector<Rect>> figureBounds;
    const std::vector<Rect>& figuresOf(std::uint64_t content, const Graphics& g) {
        if (figureBounds.size() > 4096) {
            figureBounds.clear();
        }
        const auto [it, fresh] = figureBounds.try_emplace(content);
        if (!fresh || g.paths().size() > kMaxFigures) {
            return it->second;
        }
        for (const auto& path : g.paths()) {
            const double half = path.line && path.line->width ? std::max(*path.line->width, 1.0) / 2
                                : path.line                   ? 0.5
                                                              : 0;
            double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
            for (const auto& contour : path.contours) {
                for (const Point& p : contour) {
                    x0 = std::min(x0, p.x);
                    y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x);
                    y1 = std::max(y1, p.y);
                }
            }
            if (x0 <= x1 && y0 <= y1) {
                it->second.push_back(
                    {x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half});
            }
        }
        return it->second;
    }

    // ---- What opaque drawings cover --------------------------------------------------------
    // Flat rectangles on an unturned transform are filled straight onto the target (see
    // drawGraphics), so every whole pixel inside an opaque one takes its colour whatever lies
    // beneath: an area drawn within one (a cover shut over the screen) passes over what lies
    // beneath it. Only drawings of a sixteenth of the view or more count.
    std::vector<Cover> covers;  // this frame's, in drawing order
    std::unordered_map<std::uint64_t, std::optional<Rect>> opaqueRects;
    void noteCover(const DisplayObject& o, const Graphics& g, std::uint64_t content,
                   const Matrix& m, double alpha, const DeviceRect& area, const Ctx& ctx) {
        const DeviceRect& view = ctx.fullView;
        if (alpha < 1 || m.b != 0 || m.c != 0 || !area.sensible() ||
            16 * areaOf(area.intersect(view)) < areaOf(view)) {
            return;
        }
        if (opaqueRects.size() > 4096) {
            opaqueRects.clear();
        }
        const auto [it, fresh] = opaqueRects.try_emplace(content);
        if (fresh) {
            it->second = opaqueRectOf(g.commands());
        }
        if (!it->second) {
            return;
        }
        const DeviceRect d = DeviceRect::of(m, *it->second);
        const DeviceRect inner{std::ceil(d.x0), std::ceil(d.y0), std::floor(d.x1),
                               std::floor(d.y1)};
        if (!inner.empty()) {
            covers.push_back({&o, inner});
        }
    }
    // The largest rectangle a drawing of only rectangles fills opaque: one alone in its fill
    // (the fill is even-odd, so rectangles filled together may cancel out).
    static std::optional<Rect> opaqueRectOf(const std::vector<gfx::Command>& commands) {
        if (!onlyRects(commands)) {
            return std::nullopt;
        }
        std::optional<Rect> best;
        double fillAlpha = 0;  // none while no fill is open
        gfx::DrawRect only{};
        int rects = 0;
        auto endFill = [&] {
            if (fillAlpha >= 1 && rects == 1) {
                const Rect r{std::min(only.x, only.x + only.width),
                             std::min(only.y, only.y + only.height), std::fabs(only.width),
                             std::fabs(only.height)};
                if (!best || r.width * r.height > best->width * best->height) {
                    best = r;
                }
            }
            fillAlpha = 0;
            rects = 0;
        };
        for (const auto& c : commands) {
            if (const auto* f = std::get_if<gfx::BeginFill>(&c)) {
                endFill();
                fillAlpha = f->alpha;
            } else if (const auto* r = std::get_if<gfx::DrawRect>(&c)) {
                only = *r;
                ++rects;
            } else if (std::holds_alternative<gfx::EndFill>(c)) {
                endFill();
            } else if (std::holds_alternative<gfx::Clear>(c)) {
                fillAlpha = 0;
                rects = 0;
                best.reset();
            }
        }
        endFill();
        return best;
    }

    // Lists what drawObject draws, as it decides it (visibility, masks, alpha, layers), and
    // returns where that can reach; each container's and layer's reach is kept for the frame.
    DeviceRect listItems(const DisplayObject& o, const Matrix& m, double alpha, Ctx& ctx,
                         bool root) {
        if (!shows(o, m, alpha, ctx, root)) {
            return {};
        }
        const BlendMode blend = root ? BlendMode::Normal : o.blendMode();
        if (!o.filters().empty() || o.mask() != nullptr || blend != BlendMode::Normal) {
            // A layer is one item: its whole subtree, masks included, and its filters.
            std::uint64_t h = mix(0x1A7E4, bitsOf(alpha));
            signature(o, true, h, ctx, true);
            for (const auto& f : o.filters()) {
                h = mix(h, hashFilter(f));
            }
            h = mix(h, static_cast<std::uint64_t>(blend));
            const DeviceRect area =
                listItem({&o, ItemKind::Layer}, h, m, extent(o, m, ctx, true)).area;
            subtreeReach.insert_or_assign(&o, area);
            return area;
        }
        DeviceRect reach;
        if (const Graphics* g = o.graphicsIfAny(); g != nullptr && !g->empty()) {
            if (const auto b = g->bounds()) {
                const std::uint64_t content = g->contentHash(hashDrawing);
                ShownItem& item = listItem({&o, ItemKind::Drawing}, mix(content, bitsOf(alpha)), m,
                                           DeviceRect::of(m, *b));
                item.content = content;
                item.drawing = g;
                reach.unite(item.area);
                noteCover(o, *g, content, m, alpha, item.area, ctx);
            }
        }
        if (const auto* tf = dynamic_cast<const TextField*>(&o)) {
            std::uint64_t h = mix(0x7E47, bitsOf(alpha));
            signature(*tf, true, h, ctx);
            reach.unite(listItem({&o, ItemKind::Text}, h, m,
                                 DeviceRect::of(m, {0, 0, tf->boxWidth(), tf->boxHeight()}))
                            .area);
        } else if (const auto* bm = dynamic_cast<const Bitmap*>(&o)) {
            std::uint64_t h = mix(0xB17, bitsOf(alpha));
            signature(*bm, true, h, ctx);
            const auto& data = bm->bitmapData();
            if (data && !data->disposed() && !data->usedArea().empty()) {
                const BitmapData::Area a = data->usedArea();
                reach.unite(listItem({&o, ItemKind::Bitmap}, h, m,
                                     DeviceRect::of(
                                         m, {static_cast<double>(a.x0), static_cast<double>(a.y0),
                                             static_cast<double>(a.x1 - a.x0),
                                             static_cast<double>(a.y1 - a.y0)}))
                                .area);
            }
        }
        if (const auto* c = o.asContainer(); c != nullptr && !c->children().empty()) {
            for (const auto& child : c->children()) {
                reach.unite(listItems(*child, child->matrix() * m, alpha, ctx, false));
            }
            subtreeReach.insert_or_assign(&o, reach);
        }
        return reach;
    }
    // Where each listed container's and layer's drawing can reach this frame: one that cannot
    // reach the area being drawn is passed over whole.
    std::unordered_map<const DisplayObject*, DeviceRect> subtreeReach;

    // The items of this frame that were shown before and whose place in the drawing order
    // changed against the others: all but the most that kept their order (the longest run of
    // them in increasing old places). Only where these are can the order have changed pixels.
    std::vector<bool> reordered;
    std::vector<std::size_t> oldPlaces, placedAt, runEnds, runBefore;  // kept from frame to frame
    void findReordered() {
        oldPlaces.clear();  // old places, in this frame's order
        placedAt.clear();   // their index in listingOrder
        for (std::size_t i = 0; i < listingOrder.size(); ++i) {
            if (const auto it = shownItems.find(listingOrder[i]); it != shownItems.end()) {
                oldPlaces.push_back(it->second.rank);
                placedAt.push_back(i);
            }
        }
        // Patience sorting: runEnds[k] ends the best increasing run of length k + 1 found so far.
        runEnds.clear();
        runBefore.assign(oldPlaces.size(), SIZE_MAX);
        for (std::size_t i = 0; i < oldPlaces.size(); ++i) {
            const auto pos =
                std::lower_bound(runEnds.begin(), runEnds.end(), oldPlaces[i],
                                 [this](std::size_t e, std::size_t v) { return oldPlaces[e] < v; });
            runBefore[i] = pos == runEnds.begin() ? SIZE_MAX : *(pos - 1);
            if (pos == runEnds.end()) {
                runEnds.push_back(i);
            } else {
                *pos = i;
            }
        }
        reordered.assign(listingOrder.size(), false);
        for (const std::size_t i : placedAt) {
            reordered[i] = true;
        }
        for (std::size_t i = runEnds.empty() ? SIZE_MAX : runEnds.back(); i != SIZE_MAX;
             i = runBefore[i]) {
            reordered[placedAt[i]] = false;
        }
    }

    // The device areas that differ from what the target shows (unmerged), and the frame's
    // items become what it shows.
    std::vector<DeviceRect> changedAreas(const Stage& stage, Ctx& ctx) {
        listing.clear();
        listingOrder.clear();
        subtreeReach.clear();
        covers.clear();
        listItems(stage, ctx.docToDevice, 1.0, ctx, true);
        if (const auto ring = focusRing(stage)) {
            const Rect around{ring->x - 1, ring->y - 1, ring->width + 2, ring->height + 2};
            std::uint64_t h = 0xF0C5;
            for (double v : {ring->x, ring->y, ring->width, ring->height}) {
                h = mix(h, bitsOf(v));
            }
            listItem({&stage, ItemKind::Focus}, h, ctx.docToDevice,
                     DeviceRect::of(ctx.docToDevice, around));
        }
        findReordered();
        std::vector<DeviceRect> areas;
        for (std::size_t i = 0; i < listingOrder.size(); ++i) {
            const ShownItem& now = listing.at(listingOrder[i]);
            const auto it = shownItems.find(listingOrder[i]);
            if (it == shownItems.end()) {
                areas.push_back(now.area);
            } else if (it->second.look != now.look || reordered[i]) {
                const ShownItem& was = it->second;
                const std::vector<Rect>* figures =
                    now.drawing != nullptr && now.content == was.content
                        ? &figuresOf(now.content, *now.drawing)
                        : nullptr;
                if (figures != nullptr && !figures->empty()) {
                    for (const Rect& f : *figures) {
                        areas.push_back(DeviceRect::of(was.placed, f));
                        areas.push_back(DeviceRect::of(now.placed, f));
                    }
                } else {
                    areas.push_back(now.area);
                    areas.push_back(was.area);
                }
            }
        }
        for (const auto& [key, was] : shownItems) {
            if (listing.count(key) == 0) {
                areas.push_back(was.area);
            }
        }
        shownItems.swap(listing);
        return areas;
    }

    // Whole-pixel areas within the view, padded for antialiasing, pixel snapping and
    // hairlines; overlapping or close ones joined, at most a few.
    static std::vector<DeviceRect> mergeAreas(std::vector<DeviceRect> raw, const DeviceRect& view) {
        constexpr double kPad = 3;
        constexpr std::size_t kMaxAreas = 8;
        constexpr std::size_t kMaxRaw = 160;
        constexpr double kJoinSlack = 64 * 64;  // pixels a join may add and still be worth it
        std::vector<DeviceRect> areas;
        DeviceRect all;
        for (const DeviceRect& r : raw) {
            const DeviceRect padded = DeviceRect{std::floor(r.x0 - kPad), std::floor(r.y0 - kPad),
                                                 std::ceil(r.x1 + kPad), std::ceil(r.y1 + kPad)}
                                          .intersect(view);
            // Not finite (a drawing of no sensible size): the whole view, to be sure.
            if (!std::isfinite(r.x0 + r.y0 + r.x1 + r.y1)) {
                return {view};
            }
            if (!padded.empty()) {
                areas.push_back(padded);
                all.unite(padded);
            }
        }
        if (areas.size() > kMaxRaw) {
            return {all};
        }
        auto size = [](const DeviceRect& r) { return (r.x1 - r.x0) * (r.y1 - r.y0); };
        auto joined = [](DeviceRect a, const DeviceRect& b) {
            a.unite(b);
            return a;
        };
        for (bool again = true; again;) {
            again = false;
            for (std::size_t i = 0; i < areas.size() && !again; ++i) {
                for (std::size_t j = i + 1; j < areas.size() && !again; ++j) {
                    const DeviceRect u = joined(areas[i], areas[j]);
                    if (size(u) <= size(areas[i]) + size(areas[j]) + kJoinSlack) {
                        areas[i] = u;
                        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                        again = true;
                    }
                }
            }
        }
        while (areas.size() > kMaxAreas) {
            std::size_t bi = 0, bj = 1;
            double best = 1e300;
            for (std::size_t i = 0; i < areas.size(); ++i) {
                for (std::size_t j = i + 1; j < areas.size(); ++j) {
                    const double grow =
                        size(joined(areas[i], areas[j])) - size(areas[i]) - size(areas[j]);
                    if (grow < best) {
                        best = grow;
                        bi = i;
                        bj = j;
                    }
                }
            }
            areas[bi] = joined(areas[bi], areas[bj]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
        }
        return areas;
    }

    // ---- Areas shown again ------------------------------------------------------------------
    // An area whose items (all that reach it, in their order, with their looks) are the ones it
    // had when it was drawn before has the pixels it had then: a looping animation (flames
    // around the burners) redraws the same few areas over and over. An area whose items came
    // back within a few seconds is kept, and shown again by copying it.
    struct KeptArea {
        std::uint64_t key = 0;
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels;
    };
    std::list<KeptArea> keptAreas;  // most recently used first
    std::unordered_map<std::uint64_t, std::list<KeptArea>::iterator> keptIndex;
    std::size_t keptBytes = 0;
    std::unordered_map<std::uint64_t, std::uint64_t> areasSeen;  // when each was last drawn
    std::uint64_t areasForgotten = 0;  // when those not seen for a while last went

    // What each area's pixels follow from: its place, the target's size and background, and
    // this frame's items that can reach it (as far as the areas are padded), in order.
    std::vector<std::uint64_t> areaKeys(const std::vector<DeviceRect>& areas, int width, int height,
                                        std::uint32_t background) const {
        constexpr double kReach = 3;
        std::vector<std::uint64_t> keys;
        for (const DeviceRect& a : areas) {
            std::uint64_t k = mix(0xA4EA, static_cast<std::uint64_t>(width));
            for (double v : {a.x0, a.y0, a.x1, a.y1, static_cast<double>(height)}) {
                k = mix(k, bitsOf(v));
            }
            keys.push_back(mix(k, background));
        }
        for (const ItemKey& key : listingOrder) {
            const ShownItem& item = shownItems.at(key);
            const DeviceRect reach = grown(item.area, kReach, kReach);
            for (std::size_t i = 0; i < areas.size(); ++i) {
                if (!reach.intersect(areas[i]).empty()) {
                    keys[i] = mix(mix(keys[i], item.look), static_cast<std::uint64_t>(key.kind));
                }
            }
        }
        return keys;
    }

    // Rows of a's pixels between the target (32 bits a pixel) and a kept area's own.
    static void copyRows(cairo_surface_t* target, const DeviceRect& a, std::uint32_t* kept,
                         bool intoTarget) {
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target));
        const std::ptrdiff_t stride = cairo_image_surface_get_stride(target) / 4;
        const int x0 = static_cast<int>(a.x0), y0 = static_cast<int>(a.y0);
        const int w = static_cast<int>(a.x1) - x0, h = static_cast<int>(a.y1) - y0;
        for (int y = 0; y < h; ++y) {
            std::uint32_t* row = data + (y0 + y) * stride + x0;
            std::uint32_t* own = kept + static_cast<std::ptrdiff_t>(y) * w;
            std::copy_n(intoTarget ? own : row, w, intoTarget ? row : own);
        }
    }

    // Shows the area kept under `key`, if any.
    bool showKept(std::uint64_t key, cairo_surface_t* target, const DeviceRect& a) {
        const auto it = keptIndex.find(key);
        if (it == keptIndex.end()) {
            return false;
        }
        keptAreas.splice(keptAreas.begin(), keptAreas, it->second);
        cairo_surface_flush(target);
        copyRows(target, a, it->second->pixels.data(), true);
        cairo_surface_mark_dirty_rectangle(target, static_cast<int>(a.x0), static_cast<int>(a.y0),
                                           static_cast<int>(a.x1 - a.x0),
                                           static_cast<int>(a.y1 - a.y0));
        return true;
    }

    // After drawing area a under `key`: kept when the same was drawn a little while ago.
    void keepIfSeen(std::uint64_t key, cairo_surface_t* target, const DeviceRect& a,
                    std::size_t viewBytes) {
        const auto [seen, first] = areasSeen.try_emplace(key, frame);
        const bool recurs = !first && seen->second + kRecurFrames >= frame;
        seen->second = frame;
        if (frame >= areasForgotten + kRecurFrames) {
            areasForgotten = frame;
            std::erase_if(areasSeen,
                          [this](const auto& e) { return e.second + kRecurFrames < frame; });
        }
        // (Not what is over half the view: that is no small loop.)
        const double bytes = (a.x1 - a.x0) * (a.y1 - a.y0) * 4;
        if (!recurs || 2 * bytes > static_cast<double>(viewBytes)) {
            return;
        }
        KeptArea kept{key, static_cast<int>(a.x1 - a.x0), static_cast<int>(a.y1 - a.y0), {}};
        kept.pixels.resize(static_cast<std::size_t>(kept.w) * static_cast<std::size_t>(kept.h));
        cairo_surface_flush(target);
        copyRows(target, a, kept.pixels.data(), false);
        keptBytes += kept.pixels.size() * 4;
        keptAreas.push_front(std::move(kept));
        keptIndex[key] = keptAreas.begin();
        // A couple of views' worth, the least recently shown going first.
        const std::size_t budget = std::max<std::size_t>(8u << 20, 2 * viewBytes);
        while (keptBytes > budget && keptAreas.size() > 1) {
            keptBytes -= keptAreas.back().pixels.size() * 4;
            keptIndex.erase(keptAreas.back().key);
            keptAreas.pop_back();
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::setWorkerThreads(int threads) {
    impl_->setWorkerThreads(threads);
}

std::size_t Renderer::drawingsMadeOnWorkers() const {
    return impl_->madeOnWorkers;
}

void Renderer::renderStage(const Stage& stage, cairo_surface_t* target, int width, int height,
                           std::uint32_t background) {
    const cairo::Context context = cairo::contextFor(target);
    Impl::Ctx ctx = Impl::stageContext(stage, context.get(), width, height);
    impl_->nextFrame();
    impl_->startOnWorkers(stage, ctx);
    impl_->drawFrame(stage, background, ctx);
    impl_->trimCache(width, height);
    cairo_surface_flush(target);
}

std::vector<Renderer::DrawResult> Renderer::renderStageChanges(const Stage& stage,
                                                               cairo_surface_t* target, int width,
                                                               int height, bool whole,
                                                               std::uint32_t background) {
    const cairo::Context context = cairo::contextFor(target);
    cairo_t* cr = context.get();
    Impl::Ctx ctx = Impl::stageContext(stage, cr, width, height);
    const DeviceRect full = ctx.view;
    std::vector<DeviceRect> areas = impl_->changedAreas(stage, ctx);
    ctx.reach = &impl_->subtreeReach;
    ctx.covers = &impl_->covers;
    Impl::Target& shown = impl_->shownTarget;
    const bool repaint = whole || !shown.drawn || shown.w != width || shown.h != height ||
                         shown.background != background;
    if (repaint) {
        areas = {full};
    } else {
        areas = Impl::mergeAreas(std::move(areas), full);
    }
    shown = {true, width, height, background};
    if (areas.empty()) {
        return {};
    }
    impl_->nextFrame();
    impl_->startOnWorkers(stage, ctx);
    if (areas.size() > 1) {
        impl_->frameAreas = areas;
    }
    // Areas drawn before with the same items are copied, on targets of 32 bits a pixel.
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const std::vector<std::uint64_t> keys =
        !repaint && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)
            ? impl_->areaKeys(areas, width, height, background)
            : std::vector<std::uint64_t>{};
    const std::size_t viewBytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<DrawResult> drawn;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const DeviceRect& a = areas[i];
        if (keys.empty() || !impl_->showKept(keys[i], target, a)) {
            impl_->drawArea(stage, background, ctx, a);
            if (!keys.empty()) {
                impl_->keepIfSeen(keys[i], target, a, viewBytes);
            }
        }
        drawn.push_back({static_cast<int>(a.x0), static_cast<int>(a.y0), static_cast<int>(a.x1),
                         static_cast<int>(a.y1)});
    }
    impl_->frameAreas.clear();
    impl_->trimCache(width, height);
    cairo_surface_flush(target);
    return drawn;
}

void Renderer::renderStageArea(const Stage& stage, cairo_surface_t* target, int width, int height,
                               const DrawResult& area, std::uint32_t background) {
    const cairo::Context context = cairo::contextFor(target);
    Impl::Ctx ctx = Impl::stageContext(stage, context.get(), width, height);
    const DeviceRect a = DeviceRect{static_cast<double>(area.x0), static_cast<double>(area.y0),
                                    static_cast<double>(area.x1), static_cast<double>(area.y1)}
                             .intersect(ctx.view);
    if (a.empty()) {
        return;
    }
    impl_->nextFrame();
    impl_->drawArea(stage, background, ctx, a);
    impl_->trimCache(width, height);
    cairo_surface_flush(target);
}

void Renderer::renderObject(const DisplayObject& object, cairo_t* cr, const Matrix& parentToDevice,
                            double viewScaleX, double viewScaleY) {
    Impl::Ctx ctx;
    ctx.cr = cr;
    ctx.sx = viewScaleX;
    ctx.sy = viewScaleY;
    ctx.stage = object.stage();
    const Matrix parentConcat =
        object.parent() != nullptr ? object.parent()->concatenatedMatrix() : Matrix();
    ctx.docToDevice = parentConcat.inverted() * parentToDevice;
    {
        double x0, y0, x1, y1;
        const cairo::SavedState saved(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        ctx.view = {x0, y0, x1, y1};
        ctx.fullView = ctx.view;
    }
    const DisplayObject* top = &object;
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    Impl::collectMasks(*top, ctx);
    const cairo::SavedState saved(cr);
    impl_->drawObject(object, object.matrix() * parentToDevice, 1.0, ctx, false);
}

bool Renderer::drawAhead(std::deque<DrawingAhead>& queue, const Stage& stage, int width, int height,
                         const std::function<bool()>& more) {
    Impl::Ctx ctx = Impl::stageContext(stage, nullptr, width, height);
    return impl_->drawAhead(queue, ctx, more);
}

bool Renderer::drawLayersAhead(std::deque<std::weak_ptr<const DisplayObject>>& queue,
                               const Stage& stage, int width, int height,
                               const std::function<bool()>& more) {
    Impl::Ctx ctx = Impl::stageContext(stage, nullptr, width, height);
    return impl_->drawLayersAhead(queue, ctx, more);
}

std::uint64_t Renderer::fingerprint(const Stage& stage) const {
    Impl::Ctx ctx;
    ctx.stage = &stage;
    std::uint64_t h = 0xF1A6;
    impl_->signature(stage, true, h, ctx, true);
    h = Impl::mix(h, reinterpret_cast<std::uintptr_t>(stage.focus()));
    h = Impl::mix(h, stage.showsFocusHighlight() ? 1 : 0);
    if (stage.showsFocusHighlight()) {
        if (const InteractiveObject* f = stage.focus()) {
            const Rect b = f->getBounds(&stage);
            for (double v : {b.x, b.y, b.width, b.height}) {
                h = Impl::mix(h, Impl::bitsOf(v));
            }
        }
    }
    return h;
}

std::uint64_t Renderer::fingerprint(const DisplayObject& object) const {
    Impl::Ctx ctx;
    ctx.stage = object.stage();
    std::uint64_t h = 0xF1A7;
    const Matrix m = object.concatenatedMatrix();
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, object.alpha()}) {
        h = Impl::mix(h, Impl::bitsOf(v));
    }
    impl_->signature(object, true, h, ctx, true);
    return h;
}

Renderer::DrawResult Renderer::drawIntoBitmap(const DisplayObject& object, const Matrix& matrix,
                                              cairo_surface_t* target) {
    thread_local Renderer renderer;
    const cairo::Context context = cairo::contextFor(target);
    cairo_t* cr = context.get();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    Impl::Ctx ctx;
    ctx.cr = cr;
    ctx.intoBitmap = true;
    ctx.stage = object.stage();
    ctx.docToDevice = object.concatenatedMatrix().inverted() * matrix;
    ctx.view = {0, 0, static_cast<double>(cairo_image_surface_get_width(target)),
                static_cast<double>(cairo_image_surface_get_height(target))};
    ctx.fullView = ctx.view;
    Impl::collectMasks(object, ctx);
    // What can have been touched lies inside the target (give or take the margin).
    const DeviceRect e =
        renderer.impl_->extent(object, matrix, ctx, true)
            .intersect({ctx.view.x0 - 1, ctx.view.y0 - 1, ctx.view.x1 + 1, ctx.view.y1 + 1});
    renderer.impl_->drawObject(object, matrix, 1.0, ctx, true);
    cairo_surface_flush(target);
    if (e.empty()) {
        return {};
    }
    return {static_cast<int>(std::floor(e.x0)) - 1, static_cast<int>(std::floor(e.y0)) - 1,
            static_cast<int>(std::ceil(e.x1)) + 1, static_cast<int>(std::ceil(e.y1)) + 1};
}

}  // namespace host
