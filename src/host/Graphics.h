#pragma once
// Vector drawing as a command list: the renderer replays it, hit tests and bounds read it.
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "host/Geometry.h"

namespace host {

class DisplayObject;

enum class CapsStyle { Round, None, Square };
enum class JointStyle { Round, Bevel, Miter };

namespace gfx {
struct Clear {};
struct LineStyle {  // width 0 draws a hairline; std::nullopt width ends the outline
    std::optional<double> width;
    std::uint32_t color = 0;
    double alpha = 1;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
};
struct BeginFill {
    std::uint32_t color = 0;
    double alpha = 1;
};
struct EndFill {};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {  // quadratic Bezier
    double cx, cy, x, y;
};
struct DrawRect {
    double x, y, width, height;
};
struct DrawRoundRect {  // ellipseWidth/Height: the corner ellipse's full size
    double x, y, width, height, ellipseWidth, ellipseHeight;
};
struct DrawEllipse {  // the ellipse inside the box
    double x, y, width, height;
};
struct DrawWedge {  // filled pie from startDeg, sweeping sweepDeg (clockwise, y down)
    double cx, cy, radius, startDeg, sweepDeg;
};
using Command = std::variant<Clear, LineStyle, BeginFill, EndFill, MoveTo, LineTo, CurveTo,
                             DrawRect, DrawRoundRect, DrawEllipse, DrawWedge>;
}  // namespace gfx

// One flattened figure: a fill (even-odd over its contours) and/or an outline.
struct GraphicsPath {
    std::vector<std::vector<Point>> contours;  // fills close every contour
    std::vector<bool> closed;                  // per contour: the outline returns to its start
    std::optional<gfx::BeginFill> fill;
    std::optional<gfx::LineStyle> line;
};

class Graphics {
  public:
    Graphics() = default;
    // A copy shares the drawing (and what is worked out from it) until either changes.
    Graphics(const Graphics& other) : drawing_(other.drawing_) {}
    // Copies the drawing but stays with its own display object.
    Graphics& operator=(const Graphics& other);

    void clear();
    void lineStyle(std::optional<double> width = std::nullopt, std::uint32_t color = 0,
                   double alpha = 1, CapsStyle caps = CapsStyle::Round,
                   JointStyle joints = JointStyle::Round);
    void beginFill(std::uint32_t color, double alpha = 1);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       double ellipseHeight);
    void drawCircle(double cx, double cy, double radius);
    void drawEllipse(double x, double y, double width, double height);
    void drawWedge(double cx, double cy, double radius, double startDeg, double sweepDeg);

    const std::vector<gfx::Command>& commands() const;
    bool empty() const { return !drawing_ || drawing_->commands.empty(); }
    // A hash of the commands, worked out by `hash` the first time it is asked for and kept
    // until the drawing changes (the renderer asks every frame).
    template <class Hash>
    std::uint64_t contentHash(const Hash& hash) const {
        if (!drawing_) {
            return hash(commands());
        }
        if (!drawing_->contentHash) {
            drawing_->contentHash = hash(drawing_->commands);
        }
        return *drawing_->contentHash;
    }

    // Bounds of everything drawn, outlines included (half the line width out); none if empty.
    std::optional<Rect> bounds() const;
    // Inside a fill (even-odd, whatever its alpha, 0 included) or on an outline.
    bool hitTest(double x, double y) const;
    // The figures with curves and shapes flattened into polygons (for hit tests and tests).
    const std::vector<GraphicsPath>& paths() const;

  private:
    friend class DisplayObject;
    friend class Shape;
    friend class Sprite;
    // The commands and what is worked out from them, kept once for all the copies that share
    // them (every instance of a symbol shares its symbol's), so each is worked out once.
    struct Drawing {
        std::vector<gfx::Command> commands;
        mutable std::optional<std::vector<GraphicsPath>> paths;
        mutable std::optional<std::optional<Rect>> bounds;
        mutable std::optional<std::uint64_t> contentHash;
    };
    void push(gfx::Command c);
    void changed();
    std::shared_ptr<Drawing> drawing_;  // null: nothing drawn
    DisplayObject* owner_ = nullptr;    // told when the drawing changes
};

}  // namespace host
