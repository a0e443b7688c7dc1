/*
 * Judges whether the text on a stage can be read, by drawing small areas of the frame with and
 * without chosen objects and comparing the pixels. For each checkScreen call an Impl flattens the
 * shown display tree into `drawn`, in drawing order, then picks the texts to judge and tests each
 * for place, contrast and cover. The helpers name an object by its index in `drawn`, and its
 * subtree is the range from that index up to `end`. Frames are cached by the same index, so the
 * display tree must not change during a run. checkClear draws nothing and compares bounds only;
 * both kinds of check add to the checker's list of faults.
 */
#include "Legibility.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "host/DisplayObject.h"
#include "host/DisplayObjectContainer.h"
#include "host/Graphics.h"
#include "host/HeadlessRunner.h"
#include "host/Renderer.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace legibility {
namespace {

using host::DisplayObject;
using host::Rect;

double channelLinear(unsigned c8) {
    const double c = c8 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::string hex(unsigned rgb) {
    // Room for '#', six digits and the terminator; the mask keeps the number to six digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFFu);
    return buf;
}

std::string percent(double share) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f%%", share * 100);
    return buf;
}

// Part of a frame as the stage draws it: opaque 0xRRGGBB pixels, row by row, of the stage
// pixels from (x0, y0); read by stage pixel.
struct Frame {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<unsigned> pixels;
    unsigned at(int x, int y) const {
        // x and y must lie inside the frame, as nothing checks them. With x0 = 10, y0 = 5 and
        // width 20, pixel (12, 6) is at 1 * 20 + 2 = 22.
        return pixels[static_cast<std::size_t>(y - y0) * width + (x - x0)];
    }
};

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Whole pixels a stage rectangle touches, clipped to the frame.
struct PixelBox {
    // x1 and y1 are one past the last pixel. A rectangle wholly off the frame ends up with an end
    // at or before its start, which empty() catches.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rounds outwards so that partly touched pixels count: 2.3 to 5.1 becomes 2 to 6, columns 2
// through 5.
PixelBox pixelBox(const Rect& r, int width, int height) {
    return {std::max(0, static_cast<int>(std::floor(r.left()))),
            std::max(0, static_cast<int>(std::floor(r.top()))),
            std::min(width, static_cast<int>(std::ceil(r.right()))),
            std::min(height, static_cast<int>(std::ceil(r.bottom())))};
}

Rect grown(const Rect& r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Looks at the object's own flags only. Callers go down from the top and stop at the first object
// not shown, which covers hidden parents.
bool shown(const DisplayObject& obj) {
    return obj.visible() && !obj.isMask() && !obj.isHitArea();
}

bool hasVisibleText(const host::TextField& field) {
    return field.text().find_first_not_of(" \t\r\n") != std::string::npos;
}

// One drawn object in drawing order, with its screen and where its subtree ends.
struct Drawn {
    DisplayObject* obj = nullptr;
    const DisplayObject* screen = nullptr;
    // Its own alpha times that of its ancestors.
    double alpha = 1;
    std::size_t end = 0;       // one past the last of its subtree
    bool holdsScreen = false;  // its subtree holds another screen's root
};

}  // namespace

// 0 for black and 1 for white, as the three weights add up to 1.
double relativeLuminance(unsigned rgb) {
    return 0.2126 * channelLinear((rgb >> 16) & 0xFF) + 0.7152 * channelLinear((rgb >> 8) & 0xFF) +
           0.0722 * channelLinear(rgb & 0xFF);
}

// The order of the colours does not matter. Equal colours give 1, black and white (1 + 0.05) /
// 0.05 = 21.
double contrastRatio(unsigned rgbA, unsigned rgbB) {
    const double a = relativeLuminance(rgbA);
    const double b = relativeLuminance(rgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

namespace {

// A container adds its own drawing and then its shown children one by one; asking for its bounds
// as a whole would not apply the shown() test to each child. Anything else adds its bounds
// directly.
void uniteShown(const DisplayObject& obj, const host::Stage& stage, std::optional<Rect>& into) {
    auto add = [&into](const Rect& r) {
        // An empty rectangle still has a position and would stretch the union towards it.
        if (!r.isEmpty()) {
            into = into ? into->unite(r) : r;
        }
    };
    if (const auto* container = obj.asContainer()) {
        if (const auto* g = obj.graphicsIfAny(); g && !g->empty()) {
            if (const auto b = g->bounds()) {
                // Graphics bounds are in the object's own space, so they are brought to the stage
                // before they are joined.
                add(obj.concatenatedMatrix().transformRect(*b));
            }
        }
        for (const auto& child : container->children()) {
            if (shown(*child)) {
                uniteShown(*child, stage, into);
            }
        }
        return;
    }
    add(obj.getBounds(&stage));
}

}  // namespace

// Gives nothing for an object off the stage or with nothing shown. The object's own visibility is
// not tested, only that of its descendants.
std::optional<Rect> shownBounds(const DisplayObject& obj) {
    std::optional<Rect> out;
    if (const auto* stage = obj.stage()) {
        uniteShown(obj, *stage, out);
    }
    return out;
}

// Keeps references to the checker and the screen's name, so it must not outlive the call that made
// it.
struct Checker::Impl {
    Checker& self;
    const std::string& screen;
    host::Renderer renderer;
    std::vector<Drawn> drawn;
    // Declared before `canvas`, because members are initialised in that order and the surface is
    // created with these sizes.
    int width, height;
    Surface canvas;                      // a whole frame's target, drawn into area by area
    std::map<std::size_t, Frame> bases;  // each text's surroundings as the stage draws them

    Impl(Checker& c, const std::string& s)
        : self(c),
          screen(s),
          width(static_cast<int>(c.stage_.stageWidth())),
          height(static_cast<int>(c.stage_.stageHeight())),
          canvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {}

    // Paths in the reports are described relative to the stage's first child.
    const DisplayObject* document() const { return self.stage_.getChildAt(0); }

    std::string pathOf(const DisplayObject& obj) const {
        return host::describePath(obj, document());
    }

    void fault(const DisplayObject& obj, std::string what) {
        self.faults_.push_back({screen, pathOf(obj), std::move(what)});
    }

    // The caller has already checked that `obj` is shown. A screen root starts a new screen for
    // its whole subtree, until another root is found inside it.
    void collect(DisplayObject& obj, const DisplayObject* screenRoot, double alpha) {
        const DisplayObject* root = self.isScreenRoot_(obj) ? &obj : screenRoot;
        // An index and not a reference, because the recursion grows the vector and may move its
        // elements.
        const std::size_t index = drawn.size();
        drawn.push_back({&obj, root, alpha * obj.alpha(), 0, false});
        if (auto* container = obj.asContainer()) {
            for (const auto& child : container->children()) {
                if (shown(*child)) {
                    collect(*child, root, drawn[index].alpha);
                }
            }
        }
        // Everything added since is a descendant: an object at 3 with two children at 4 and 5 gets
        // end 6.
        drawn[index].end = drawn.size();
        for (std::size_t i = index + 1; i < drawn.size(); ++i) {
            if (drawn[i].screen != root) {
                drawn[index].holdsScreen = true;
                break;
            }
        }
    }

    // The pixels of `area` as the stage draws them now: only that area is drawn.
    Frame render(const PixelBox& area) {
        // Outside the area the canvas may still hold earlier drawing, so only `area` is read back.
        renderer.renderStageArea(self.stage_, canvas.get(), width, height,
                                 {area.x0, area.y0, area.x1, area.y1});
        return read(canvas.get(), area, 0, 0, false);
    }

    // `area` of a surface whose pixel (0, 0) is stage pixel (ox, oy).
    static Frame read(cairo_surface_t* s, const PixelBox& area, int ox, int oy, bool alphaOnly) {
        // Cairo may hold back drawing, so it is flushed before the pixels are read directly.
        cairo_surface_flush(s);
        Frame f{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0, {}};
        // A negative size cast to size_t would be huge; clamped to 0 it gives no pixels, and the
        // loops below do not run.
        f.pixels.resize(static_cast<std::size_t>(std::max(0, f.width)) * std::max(0, f.height));
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = area.y0; y < area.y1; ++y) {
            // The stride is in bytes and may include padding, so the row is found on the byte
            // pointer before the cast to pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + (y - oy) * stride);
            for (int x = area.x0; x < area.x1; ++x) {
                // The top byte holds alpha in ARGB32 and means nothing in RGB24, so colours are
                // masked and alpha is shifted down.
                const std::uint32_t p = row[x - ox];
                f.pixels[static_cast<std::size_t>(y - area.y0) * f.width + (x - area.x0)] =
                    alphaOnly ? p >> 24 : p & 0xFFFFFFu;
            }
        }
        return f;
    }

    // The alpha (0..255) the text alone puts on each stage pixel of `area`.
    Frame glyphs(const host::TextField& text, const PixelBox& area) {
        // Only as large as the area, and transparent at first, so whatever alpha is found comes
        // from the text.
        Surface s(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.x1 - area.x0, area.y1 - area.y0));
        cairo_t* cr = cairo_create(s.get());
        const host::Matrix toStage =
            text.parent() ? text.parent()->concatenatedMatrix() : host::Matrix{};
        // Shifted so that stage pixel (x0, y0) falls on the surface's (0, 0), the offset that
        // read() is then given.
        renderer.renderObject(text, cr, toStage * host::Matrix(1, 0, 0, 1, -area.x0, -area.y0));
        cairo_destroy(cr);
        return read(s.get(), area, area.x0, area.y0, true);
    }

    // What a text is checked over: its box and a margin, clipped to the stage.
    PixelBox areaOf(std::size_t index) const {
        // The object at `index` must be a text field, as the cast is unchecked. The 4 px margin
        // means that a frame of this area holds every pixel of the box that checkContrast looks
        // up.
        return pixelBox(
            grown(boxOnStage(static_cast<const host::TextField&>(*drawn[index].obj)), 4), width,
            height);
    }

    // The text's surroundings as the stage draws them, everything shown.
    const Frame& base(std::size_t index) {
        // Must be called while nothing is hidden for drawing, since the picture is kept and used
        // again. The map's references stay valid as more frames are added, so a caller can hold on
        // to one.
        auto it = bases.find(index);
        if (it == bases.end()) {
            it = bases.emplace(index, render(areaOf(index))).first;
        }
        return it->second;
    }

    // The text's lines inside its box, in its own space.
    static Rect textExtent(const host::TextField& t) {
        const double g = host::TextField::gutter;
        const double w = t.boxWidth();
        const double tw = t.textWidth();
        // With a gutter of 2, a box of 104 and text of 40, centred text starts at 2 + (100 - 40) /
        // 2 = 32 and right-aligned text at 62. Text too wide for the box can start below 0:
        // centred text of 120 starts at -8, which checkPlace reports.
        double x0 = g;
        switch (t.getTextFormat().align) {
            case host::TextAlign::Left:
                break;
            case host::TextAlign::Center:
                x0 = g + (w - 2 * g - tw) / 2;
                break;
            case host::TextAlign::Right:
                x0 = w - g - tw;
                break;
        }
        return {x0, g, tw, t.textHeight()};
    }

    void checkPlace(const host::TextField& t) {
        const Rect extent = textExtent(t);
        // Half a pixel of tolerance, so that rounding in the layout is not reported.
        constexpr double slack = 0.5;
        // The top is not tested because the extent starts at the gutter.
        if (extent.left() < -slack || extent.right() > t.boxWidth() + slack ||
            extent.bottom() > t.boxHeight() + slack) {
            fault(t, "cut by its box: text " + std::to_string(std::lround(extent.width)) + " x " +
                         std::to_string(std::lround(extent.height)) + " in a box " +
                         std::to_string(std::lround(t.boxWidth())) + " x " +
                         std::to_string(std::lround(t.boxHeight())));
        }
        // Tested on its own, so one text can be reported for both its box and the stage.
        const Rect onStage = t.concatenatedMatrix().transformRect(extent);
        if (onStage.left() < -slack || onStage.top() < -slack || onStage.right() > width + slack ||
            onStage.bottom() > height + slack) {
            fault(t, "outside the stage: its text spans x " +
                         std::to_string(std::lround(onStage.left())) + ".." +
                         std::to_string(std::lround(onStage.right())) + ", y " +
                         std::to_string(std::lround(onStage.top())) + ".." +
                         std::to_string(std::lround(onStage.bottom())));
        }
    }

    Rect boxOnStage(const host::TextField& t) const {
        return t.concatenatedMatrix().transformRect({0, 0, t.boxWidth(), t.boxHeight()});
    }

    // `background` must be drawn without this text, or its own glyphs would be among the pixels
    // measured.
    void checkContrast(const Drawn& d, const Frame& background) {
        const auto& t = static_cast<const host::TextField&>(*d.obj);
        const PixelBox box = pixelBox(boxOnStage(t), width, height);
        // A box wholly off the stage has no pixels, and size() - 1 below would wrap around.
        if (box.empty()) {
            return;
        }
        std::vector<std::pair<double, unsigned>> under;
        for (int y = box.y0; y < box.y1; ++y) {
            for (int x = box.x0; x < box.x1; ++x) {
                const unsigned p = background.at(x, y);
                under.emplace_back(relativeLuminance(p), p);
            }
        }
        // Takes a colour from the dark end of the background: of 1000 pixels the 100th darkest, so
        // a few darker specks do not decide it. nth_element puts just that one in place without a
        // full sort, and the colour breaks ties in luminance.
        const auto nth = under.begin() + static_cast<std::ptrdiff_t>((under.size() - 1) / 10);
        std::nth_element(under.begin(), nth, under.end());
        const unsigned bg = nth->second;
        // A text drawn through alpha shows its colour mixed with what lies below.
        const unsigned fg = t.getTextFormat().color;
        const double a = std::clamp(d.alpha, 0.0, 1.0);
        unsigned mixed = 0;
        for (int shift : {16, 8, 0}) {
            // White at alpha 0.5 over black gives 127.5 a channel, rounded to 128, so 0x808080 is
            // what gets compared.
            const double c = a * ((fg >> shift) & 0xFF) + (1 - a) * ((bg >> shift) & 0xFF);
            mixed |= static_cast<unsigned>(std::lround(c)) << shift;
        }
        const double ratio = contrastRatio(mixed, bg);
        if (ratio < self.limits_.minContrast) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", ratio);
            fault(t, std::string("contrast ") + buf + ": " + hex(mixed) + " on " + hex(bg));
        }
    }

    // What is drawn above the text near its box: of its own screen, or of the screens over it.
    std::vector<DisplayObject*> drawnAbove(std::size_t index, bool ownScreen) const {
        // Drawing order puts the text's ancestors before it, so they cannot be in the list, and
        // hiding the list never hides the text through a parent.
        const Drawn& d = drawn[index];
        const Rect box = grown(boxOnStage(static_cast<const host::TextField&>(*d.obj)), 4);
        std::vector<DisplayObject*> above;
        for (std::size_t j = index + 1; j < drawn.size();) {
            const Drawn& o = drawn[j];
            if ((o.screen == d.screen) != ownScreen) {
                // Another screen's part may hold this text's screen no more than the reverse.
                j = ownScreen ? o.end : j + 1;
                continue;
            }
            // Taking this container whole would also take the other screen inside it, so its
            // children are looked at one by one.
            if (ownScreen && o.holdsScreen) {
                ++j;
                continue;
            }
            if (o.obj->getBounds(&self.stage_).intersects(box)) {
                above.push_back(o.obj);
            }
            // A container stands for its whole subtree, whether it was taken or found too far
            // away.
            j = o.end;
        }
        return above;
    }

    struct Glyphs {
        int count = 0;
        std::vector<std::pair<int, int>> changed;  // glyph pixels that differ without `above`
        double changedShare() const {
            // No solid glyph pixel counts as nothing covered, and the division by zero is avoided.
            return count == 0 ? 0 : static_cast<double>(changed.size()) / count;
        }
    };

    Glyphs glyphsChangedWithout(std::size_t index, const std::vector<DisplayObject*>& above) {
        Glyphs out;
        const PixelBox pb = areaOf(index);
        if (above.empty() || pb.empty()) {
            return out;
        }
        const auto& t = static_cast<const host::TextField&>(*drawn[index].obj);
        const Frame glyph = glyphs(t, pb);
        // Fetched before the hides below, because a first call draws the picture that goes into
        // the cache.
        const Frame& shown = base(index);
        Frame uncovered;
        {
            // The inner block limits the hides to this one render.
            std::vector<host::DrawingHide> hides;
            for (auto* o : above) {
                hides.emplace_back(*o);
            }
            uncovered = render(pb);
        }
        for (int y = pb.y0; y < pb.y1; ++y) {
            for (int x = pb.x0; x < pb.x1; ++x) {
                // Only pixels that the text fills by half or more count; soft glyph edges would
                // blur the share.
                if (glyph.at(x, y) < 128) {
                    continue;
                }
                ++out.count;
                // Any difference counts, so a faint overlay covers as much as a solid one. With
                // 200 glyph pixels and 30 that differ the share is 0.15.
                if (shown.at(x, y) != uncovered.at(x, y)) {
                    out.changed.emplace_back(x, y);
                }
            }
        }
        return out;
    }

    // A text under another screen (the HUD under a menu) is that screen's background.
    bool behindAnotherScreen(std::size_t index) {
        return glyphsChangedWithout(index, drawnAbove(index, false)).changedShare() >
               self.limits_.maxCoveredShare;
    }

    void checkCovered(std::size_t index) {
        const auto& t = static_cast<const host::TextField&>(*drawn[index].obj);
        const auto above = drawnAbove(index, true);
        const Glyphs g = glyphsChangedWithout(index, above);
        const auto& changed = g.changed;
        // With nothing above, the share is 0 and a limit of 0 or more returns here, so front()
        // below has an element to give.
        if (g.changedShare() <= self.limits_.maxCoveredShare) {
            return;
        }
        // Name what covers the most of it.
        const DisplayObject* worst = above.front();
        std::size_t worstCount = 0;
        for (auto* o : above) {
            const Rect b = o->getBounds(&self.stage_);
            // Counts the changed pixels whose centre lies within the object's bounds. This is an
            // estimate from rectangles, and a tie stays with the object drawn lower.
            const auto n = static_cast<std::size_t>(std::count_if(
                changed.begin(), changed.end(),
                [&b](const auto& p) { return b.contains(p.first + 0.5, p.second + 0.5); }));
            if (n > worstCount) {
                worst = o;
                worstCount = n;
            }
        }
        fault(t, "covered: " + percent(g.changedShare()) + " of its glyphs change without " +
                     pathOf(*worst));
    }

    // Text `lower` is a copy of `upper` drawn under it in the same screen: its shadow or outline.
    bool copies(std::size_t lower, std::size_t upper) const {
        // Colour and offset play no part: the same words in overlapping boxes are enough.
        const auto& a = static_cast<const host::TextField&>(*drawn[lower].obj);
        const auto& b = static_cast<const host::TextField&>(*drawn[upper].obj);
        return drawn[lower].screen == drawn[upper].screen && a.text() == b.text() &&
               boxOnStage(a).intersects(boxOnStage(b));
    }

    // Looks only at later objects, so of several copies the topmost is not a shadow and remains to
    // be judged.
    bool shadowed(std::size_t index) const {
        for (std::size_t j = index + 1; j < drawn.size(); ++j) {
            if (dynamic_cast<const host::TextField*>(drawn[j].obj) && copies(index, j)) {
                return true;
            }
        }
        return false;
    }

    void run() {
        for (const auto& child : self.stage_.children()) {
            if (shown(*child)) {
                // Each child of the stage is a screen of its own until a screen root is found
                // inside it.
                collect(*child, child.get(), 1);
            }
        }
        // Every text drawn, and of them the ones to read (not shadows, not parked off the stage).
        std::vector<std::size_t> all, texts;
        const Rect stageRect{0, 0, static_cast<double>(width), static_cast<double>(height)};
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const auto* t = dynamic_cast<const host::TextField*>(drawn[i].obj);
            if (!t || !hasVisibleText(*t) || drawn[i].alpha <= 0.01) {
                continue;
            }
            // Shadows and texts off the stage stay in this list, because the contrast check may
            // have to hide them.
            all.push_back(i);
            if (t->concatenatedMatrix().transformRect(textExtent(*t)).intersects(stageRect) &&
                !shadowed(i)) {
                texts.push_back(i);
            }
        }
        // Done before the count, so texts_ counts only the texts that are judged.
        std::erase_if(texts, [&](std::size_t i) { return behindAnotherScreen(i); });
        self.texts_ += static_cast<int>(texts.size());
        for (auto i : texts) {
            const auto& t = static_cast<const host::TextField&>(*drawn[i].obj);
            checkPlace(t);
            // The text goes with its shadows; a text whose box meets no other is looked at
            // with every text gone.
            std::vector<std::size_t> own{i};
            for (auto j : all) {
                // Only earlier entries are tried, because a shadow is drawn before the text it
                // belongs to.
                if (j < i && copies(j, i)) {
                    own.push_back(j);
                }
            }
            const Rect box = grown(boxOnStage(t), 3);
            const bool meetsAnother = std::any_of(all.begin(), all.end(), [&](auto j) {
                return std::find(own.begin(), own.end(), j) == own.end() &&
                       boxOnStage(static_cast<const host::TextField&>(*drawn[j].obj))
                           .intersects(box);
            });
            {
                std::vector<host::DrawingHide> hides;
                // With another text nearby only this one and its shadows go, so the neighbour
                // stays part of the background it is measured against.
                for (auto j : meetsAnother ? own : all) {
                    hides.emplace_back(*drawn[j].obj);
                }
                // Drawn afresh and not through base(), whose cache must hold the picture with
                // everything shown. The block then ends the hides before checkCovered draws.
                checkContrast(drawn[i], render(areaOf(i)));
            }
            checkCovered(i);
        }
    }
};

Checker::Checker(host::Stage& stage, IsScreenRoot isScreenRoot, Limits limits)
    : stage_(stage), isScreenRoot_(std::move(isScreenRoot)), limits_(limits) {}

void Checker::checkScreen(const std::string& screen) {
    ++screens_;
    // A new Impl for each call, so no cached picture is carried over from one screen to the next.
    Impl(*this, screen).run();
}

void Checker::checkClear(const std::string& screen, const DisplayObject& target,
                         const DisplayObject& card) {
    // A hidden target is judged by where it shows once it is shown.
    const std::optional<Rect> place = target.visible() || !target.stage()
                                          ? shownBounds(target)
                                          : std::optional<Rect>(target.getBounds(target.stage()));
    const auto* doc = stage_.getChildAt(0);
    // Stops here, since an empty place would meet no card and pass as clear.
    if (!place || place->isEmpty()) {
        faults_.push_back({screen, host::describePath(target, doc), "draws nothing to aim at"});
        return;
    }
    checkClear(screen, host::describePath(target, doc), *place, card);
}

void Checker::checkClear(const std::string& screen, const std::string& what, const Rect& area,
                         const DisplayObject& card) {
    const auto cardPlace = shownBounds(card);
    // A card that draws nothing covers nothing. Otherwise the overlap is reported: an area from x
    // 100 to 200 and a card starting at 150 and reaching past it share 50 px of width.
    if (cardPlace && cardPlace->intersects(area)) {
        const Rect both = cardPlace->intersection(area);
        faults_.push_back({screen, what,
                           "under the training card: " + std::to_string(std::lround(both.width)) +
                               " x " + std::to_string(std::lround(both.height)) + " px of it at " +
                               std::to_string(std::lround(both.x)) + "," +
                               std::to_string(std::lround(both.y))});
    }
}

std::string describe(const Fault& fault) {
    return fault.screen + ": " + fault.path + ": " + fault.what;
}

}  // namespace legibility
