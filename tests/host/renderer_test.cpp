// The renderer: each filter and blend mode against a small reference image (generated once with
// TAQUERIA_UPDATE_REFERENCES=1 and inspected by eye), plus properties that must hold whatever
// the images look like: text drawn as wide as measured, caches that never change a frame.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/CairoHandles.h"
#include "host/FilterEffects.h"
#include "host/Png.h"
#include "host/Renderer.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/TextLayout.h"
#include "host/Window.h"

namespace host {
namespace {

constexpr int kW = 64, kH = 48;

const std::filesystem::path& referenceDir() {
    static const std::filesystem::path dir =
        std::filesystem::path(TAQUERIA_ASSETS_DIR).parent_path() / "tests/host/reference";
    return dir;
}

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // premultiplied ARGB
    std::uint32_t at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
};

Image imageOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    Image img{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), {}};
    const int stride = cairo_image_surface_get_stride(s) / 4;
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            img.px.push_back(data[y * stride + x] | 0xFF000000u);
        }
    }
    return img;
}

// "" when two images are equal, else how many pixels differ and the first of them.
std::string differences(const Image& a, const Image& b) {
    if (a.w != b.w || a.h != b.h) {
        return "sizes differ";
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            if (a.at(x, y) != b.at(x, y) && count++ == 0) {
                std::ostringstream os;
                os << " (first at " << x << "," << y << ": " << std::hex << a.at(x, y) << " vs "
                   << b.at(x, y) << ")";
                first = os.str();
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ" + first;
}

// Two tan and brown stripes under everything, so blends and glows have something to act on.
std::shared_ptr<Shape> stripes() {
    auto s = std::make_shared<Shape>();
    for (int i = 0; i < 4; ++i) {
        s->graphics().beginFill(i % 2 ? 0xF4D7A1 : 0x8A5A2B);
        s->graphics().drawRect(i * 16, 0, 16, kH);
        s->graphics().endFill();
    }
    return s;
}

Image render(const std::shared_ptr<DisplayObject>& scene) {
    auto root = std::make_shared<Sprite>();
    root->addChild(stripes());
    root->addChild(scene);
    const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_RGB24, kW, kH);
    {
        const cairo::Context context = cairo::contextFor(s.get());
        cairo_t* cr = context.get();
        Renderer renderer;
        renderer.renderObject(*root, cr, Matrix());
    }
    Image img = imageOf(s.get());
    return img;
}

int channelDiff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        worst = std::max(worst, std::abs(d));
    }
    return worst;
}

// Compares with the committed reference (a difference of 2 per channel is rounding).
void expectMatchesReference(const Image& img, const std::string& name) {
    const auto file = referenceDir() / (name + ".png");
    if (std::getenv("TAQUERIA_UPDATE_REFERENCES") != nullptr) {
        std::filesystem::create_directories(referenceDir());
        const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_RGB24, img.w, img.h);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s.get()));
        const int stride = cairo_image_surface_get_stride(s.get()) / 4;
        for (int y = 0; y < img.h; ++y) {
            for (int x = 0; x < img.w; ++x) {
                data[y * stride + x] = img.at(x, y);
            }
        }
        cairo_surface_mark_dirty(s.get());
        writeSurfacePng(s.get(), file);
        return;
    }
    const auto ref = readPng(file);
    ASSERT_EQ(ref->width(), img.w) << file;
    ASSERT_EQ(ref->height(), img.h) << file;
    int bad = 0;
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            const std::uint32_t want = ref->getPixel32(x, y) | 0xFF000000u;
            if (channelDiff(want, img.at(x, y)) > 2) {
                if (++bad <= 3) {
                    ADD_FAILURE() << name << " differs at " << x << "," << y << ": " << std::hex
                                  << img.at(x, y) << " want " << want;
                }
            }
        }
    }
    EXPECT_EQ(bad, 0) << name;
}

std::shared_ptr<Shape> box(double x, double y, double w, double h, std::uint32_t color) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

std::shared_ptr<Shape> disc(double cx, double cy, double r, std::uint32_t color) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color);
    s->graphics().drawCircle(cx, cy, r);
    s->graphics().endFill();
    return s;
}

// A strip of `count` thumbnails 41 apart (a gallery's), at x, y.
std::shared_ptr<Sprite> thumbnailStrip(int count, double x, double y) {
    auto strip = std::make_shared<Sprite>();
    for (int i = 0; i < count; ++i) {
        strip->addChild(
            disc(i * 41.0, 0, 18, 0x3050A0u + static_cast<std::uint32_t>(i) * 0x0A0B03u));
    }
    strip->setPosition(x, y);
    return strip;
}

struct FilterCase {
    std::string name;
    std::function<std::shared_ptr<DisplayObject>()> object;
    std::vector<Filter> filters;
};

std::shared_ptr<DisplayObject> sauceStroke() {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(10, 0xC0301A, 1, CapsStyle::Round, JointStyle::Round);
    s->graphics().moveTo(10, 30);
    s->graphics().curveTo(32, 6, 54, 30);
    return s;
}

const std::vector<FilterCase>& filterCases() {
    ColorMatrixFilter grey;
    grey.matrix = {0.212671, 0.71516, 0.072169, 0, 0, 0.212671, 0.71516, 0.072169, 0, 0,
                   0.212671, 0.71516, 0.072169, 0, 0, 0,        0,       0,        1, 0};
    static const std::vector<FilterCase> cases = {
        {"glow_outer",
         [] { return box(20, 16, 24, 16, 0xD02020); },
         {GlowFilter{0x2040FF, 1, 8, 8, 2, 1, false, false}}},
        {"glow_outline",
         [] { return disc(32, 24, 12, 0xF5C400); },
         {GlowFilter{0x000000, 1, 1.2, 1.2, 1000, 1, false, false}}},
        {"glow_inner",
         [] { return box(16, 10, 32, 28, 0xD02020); },
         {GlowFilter{0xFFFFFF, 1, 8, 8, 2, 1, true, false}}},
        {"glow_knockout",
         [] { return box(16, 10, 32, 28, 0xD02020); },
         {GlowFilter{0x20FF40, 1, 6, 6, 3, 1, false, true}}},
        {"glow_button_label",
         [] { return box(18, 18, 28, 12, 0x6E3B0A); },
         {GlowFilter{0xFFF6A2, 1, 2, 2, 255, 1, false, false}}},
        {"shadow_inner_sauce",
         sauceStroke,
         {GlowFilter{0x801000, 1, 1.2, 1.2, 1000, 1, false, false},
          DropShadowFilter{5, 282, 0x000000, 1, 12, 12, 0.26, 1, true, false, false}}},
        {"shadow_outer",
         [] { return box(14, 10, 28, 20, 0x30A0E0); },
         {DropShadowFilter{4, 45, 0x000000, 1, 4, 4, 1, 1, false, false, false}}},
        {"color_matrix_grey",
         [] {
             auto s = std::make_shared<Sprite>();
             s->addChild(box(8, 8, 16, 32, 0xFF2020));
             s->addChild(box(24, 8, 16, 32, 0x20FF20));
             s->addChild(box(40, 8, 16, 32, 0x2020FF));
             return s;
         },
         {grey}},
        {"blur", [] { return box(22, 14, 20, 20, 0x1030A0); }, {BlurFilter{8, 8, 1}}},
    };
    return cases;
}

class FilterReference : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FilterReference, MatchesTheReferenceImage) {
    const FilterCase& c = filterCases()[GetParam()];
    auto obj = c.object();
    obj->setFilters(c.filters);
    expectMatchesReference(render(obj), c.name);
}

INSTANTIATE_TEST_SUITE_P(Filters, FilterReference,
                         ::testing::Range<std::size_t>(0, filterCases().size()),
                         [](const auto& p) { return filterCases()[p.param].name; });

TEST(Filters, OuterEffectsLeaveTheObjectAndInnerOnesTheSurroundings) {
    auto plain = render(box(16, 10, 32, 28, 0xD02020));
    auto outer = box(16, 10, 32, 28, 0xD02020);
    outer->setFilters({GlowFilter{0x2040FF, 1, 8, 8, 2, 1, false, false}});
    auto inner = box(16, 10, 32, 28, 0xD02020);
    inner->setFilters({GlowFilter{0xFFFFFF, 1, 8, 8, 2, 1, true, false}});
    auto knock = box(16, 10, 32, 28, 0xD02020);
    knock->setFilters({GlowFilter{0x2040FF, 1, 8, 8, 2, 1, false, true}});
    const Image o = render(outer), i = render(inner), k = render(knock);
    const Image bg = render(std::make_shared<Sprite>());
    EXPECT_EQ(o.at(32, 24), plain.at(32, 24));  // inside: the object as it was
    EXPECT_NE(o.at(12, 24), plain.at(12, 24));  // beside it: the glow
    EXPECT_EQ(i.at(8, 24), plain.at(8, 24));    // outside: nothing of an inner glow
    EXPECT_NE(i.at(17, 24), plain.at(17, 24));  // along the inside of the edge
    EXPECT_EQ(k.at(32, 24), bg.at(32, 24));     // knockout: the object is cut away
    EXPECT_NE(k.at(12, 24), bg.at(12, 24));
}

TEST(Filters, ThePileOutlineIsOnePixelWideAndHard) {
    auto piece = box(20, 20, 10, 10, 0xF5C400);
    piece->setFilters({GlowFilter{0x000000, 1, 1.2, 1.2, 1000, 1, false, false}});
    const Image img = render(piece);
    const Image bg = render(std::make_shared<Sprite>());
    EXPECT_EQ(img.at(19, 25), 0xFF000000u);  // the ring next to the edge is black
    EXPECT_EQ(img.at(30, 25), 0xFF000000u);
    EXPECT_EQ(img.at(19, 19), 0xFF000000u);    // corners too
    EXPECT_EQ(img.at(18, 25), bg.at(18, 25));  // and nothing beyond
    EXPECT_EQ(img.at(25, 25), 0xFFF5C400u);
}

// The filters work through planes in tiles and vector lanes, with odd rows and columns left
// over at the edges: an object filtered in a layer of any size (with room for the filter's
// reach) gives the very pixels it gets in a larger layer around it, wherever the edges of the
// tiles fall.
TEST(Filters, GiveTheSamePixelsInALayerOfAnySize) {
    const std::vector<Filter> filters = {
        DropShadowFilter{6, 45, 0x000000, 0.35, 8, 8, 1, 2, false, false, false},
        DropShadowFilter{5, 200, 0x30F080, 0.7, 3.3, 7.1, 2.5, 2, false, false, true},
        GlowFilter{0x2040FF, 1, 3, 5, 2, 3, false, false},
        GlowFilter{0xFFFFFF, 1, 4, 4, 2, 1, true, false},
        GlowFilter{0x20FF40, 1, 3, 3, 3, 1, false, true},
        BlurFilter{3.5, 1.5, 2},
    };
    // The object's own sizes, odd and even.
    const std::vector<std::pair<int, int>> objects = {{1, 2}, {4, 9}, {7, 5}, {12, 3}, {30, 17}};
    constexpr int moreX = 23, moreY = 19;  // the larger layer's extra room on each side
    auto draw = [](cairo_surface_t* s, double x, double y, int w, int h) {
        {
            const cairo::Context context = cairo::contextFor(s);
            cairo_t* cr = context.get();
            cairo_set_source_rgba(cr, 0.8, 0.3, 0.1, 0.9);
            cairo_save(cr);
            cairo_translate(cr, x + w / 2.0, y + h / 2.0);
            cairo_scale(cr, w / 2.0, h / 2.0);
            cairo_arc(cr, 0, 0, 1, 0, 6.3);
            cairo_restore(cr);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.1, 0.2, 0.7);
            cairo_rectangle(cr, x, y + h / 3.0, w, 1);
            cairo_fill(cr);
        }
    };
    for (const auto& [ow, oh] : objects) {
        for (std::size_t f = 0; f < filters.size(); ++f) {
            const effects::Spread r = effects::spread(filters[f], 1, 1);
            const int left = static_cast<int>(std::ceil(r.left)) + 1;
            const int top = static_cast<int>(std::ceil(r.top)) + 1;
            const int w = left + ow + static_cast<int>(std::ceil(r.right)) + 1;
            const int h = top + oh + static_cast<int>(std::ceil(r.bottom)) + 1;
            const cairo::Surface small = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
            const cairo::Surface big =
                cairo::imageSurface(CAIRO_FORMAT_ARGB32, w + 2 * moreX, h + 2 * moreY);
            draw(small.get(), left, top, ow, oh);
            draw(big.get(), left + moreX, top + moreY, ow, oh);
            effects::apply(small.get(), filters[f], 1, 1);
            effects::apply(big.get(), filters[f], 1, 1);
            cairo_surface_flush(small.get());
            cairo_surface_flush(big.get());
            const auto* sp =
                reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(small.get()));
            const auto* bp =
                reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(big.get()));
            const int ss = cairo_image_surface_get_stride(small.get()) / 4;
            const int bs = cairo_image_surface_get_stride(big.get()) / 4;
            int bad = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t a = sp[y * ss + x];
                    const std::uint32_t b = bp[(y + moreY) * bs + x + moreX];
                    if (a != b && ++bad <= 3) {
                        ADD_FAILURE() << "filter " << f << " in " << w << "x" << h << " at " << x
                                      << "," << y << ": " << std::hex << a << " vs " << b;
                    }
                }
            }
        }
    }
}

// A figure whose arm swings through the same few poses again and again, under a shadow: once
// its looks come back they are kept, and every frame still shows what a fresh renderer shows.
TEST(Rendering, ALoopingAnimationShowsTheFramesAFreshRendererShows) {
    Stage stage;
    auto figure = std::make_shared<Sprite>();
    stage.addChild(figure);
    auto body = std::make_shared<Shape>();
    body->graphics().beginFill(0x3050A0);
    body->graphics().drawRoundRect(-10, -20, 20, 40, 6, 6);
    body->graphics().endFill();
    figure->addChild(body);
    auto arm = std::make_shared<Shape>();
    arm->graphics().lineStyle(2, 0x201000, 1);
    arm->graphics().beginFill(0xE8B88A);
    arm->graphics().drawRoundRect(-3, 0, 6, 24, 4, 4);
    arm->graphics().endFill();
    arm->setPosition(12, -16);
    figure->addChild(arm);
    figure->setPosition(100.3, 80.6);
    figure->setFilters({DropShadowFilter{4, 45, 0x000000, 0.4, 6, 6, 1, 2, false, false, false}});
    auto frame = [&stage](Renderer& r) {
        const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_RGB24, 640, 480);
        r.renderStage(stage, s.get(), 640, 480);
        Image img = imageOf(s.get());
        return img;
    };
    const double poses[] = {-20, -5, 10, 25, 10, -5};
    Renderer warm;
    for (int t = 0; t < 18; ++t) {
        arm->setRotation(poses[t % 6]);
        figure->setX(100.3 + 0.4 * t);
        const Image shown = frame(warm);
        Renderer fresh;
        ASSERT_EQ(shown.px, frame(fresh).px) << "frame " << t;
    }
}

TEST(BlendModes, MatchTheReferenceImagesAndTheirIdentities) {
    struct Case {
        BlendMode mode;
        const char* name;
    };
    for (const Case c :
         {Case{BlendMode::Normal, "blend_normal"}, Case{BlendMode::Multiply, "blend_multiply"},
          Case{BlendMode::Screen, "blend_screen"}, Case{BlendMode::Add, "blend_add"},
          Case{BlendMode::Overlay, "blend_overlay"}}) {
        auto holder = std::make_shared<Sprite>();
        holder->addChild(disc(22, 24, 16, 0x3070C0));
        auto half = disc(42, 24, 16, 0xE04080);
        half->setAlpha(0.5);
        holder->addChild(half);
        holder->setBlendMode(c.mode);
        expectMatchesReference(render(holder), c.name);
    }
    // Identities: multiplying by white and screening or adding black change nothing.
    const Image bg = render(std::make_shared<Sprite>());
    for (auto [mode, color] :
         {std::pair{BlendMode::Multiply, 0xFFFFFFu}, std::pair{BlendMode::Screen, 0x000000u},
          std::pair{BlendMode::Add, 0x000000u}}) {
        auto d = box(0, 0, kW, kH, color);
        d->setBlendMode(mode);
        const Image img = render(d);
        for (int x = 0; x < kW; x += 7) {
            EXPECT_LE(channelDiff(img.at(x, 20), bg.at(x, 20)), 1);
        }
    }
}

TEST(Rendering, MasksAlphaAndTransformsMatchTheReference) {
    auto scene = std::make_shared<Sprite>();
    // The pan's dial: a wedge masked by a disc.
    auto wedge = std::make_shared<Shape>();
    wedge->graphics().beginFill(0xFFFFFF);
    wedge->graphics().drawWedge(16, 16, 16, -90, 250);
    wedge->graphics().endFill();
    auto masker = disc(16, 16, 12, 0x00FF00);
    wedge->setMask(masker);
    scene->addChild(wedge);
    scene->addChild(masker);
    // A half-transparent rotated group whose children overlap.
    auto group = std::make_shared<Sprite>();
    group->addChild(box(0, 0, 18, 12, 0xAA0000));
    group->addChild(box(8, 6, 18, 12, 0x00AA00));
    group->setAlpha(0.5);
    group->setRotation(25);
    group->setPosition(34, 14);
    scene->addChild(group);
    // A hidden child and a bitmap.
    auto hidden = box(0, 40, 64, 8, 0x000000);
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto data = std::make_shared<BitmapData>(4, 4, true, 0);
    data->fillRect({0, 0, 2, 2}, 0xFF0000FF);
    data->fillRect({2, 2, 2, 2}, 0x8000FF00);
    auto bm = std::make_shared<Bitmap>(data);
    bm->setPosition(4, 36);
    bm->setScale(2);
    scene->addChild(bm);
    expectMatchesReference(render(scene), "mask_alpha_transform");
}

TEST(Rendering, AFrameDoesNotDependOnWhatTheRendererDrewBefore) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    for (int i = 0; i < 20; ++i) {
        auto d = disc(0, 0, 5 + i, 0x102030u * static_cast<std::uint32_t>(i + 1));
        d->setPosition(20.0 + i * 29.5, 40.25 + i * 17);
        d->setRotation(i * 11);
        if (i % 5 == 0) {
            d->setFilters({GlowFilter{0, 1, 1.2, 1.2, 1000, 1, false, false}});
        }
        doc->addChild(d);
    }
    auto frame = [&stage](Renderer& r) {
        const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_RGB24, 640, 480);
        r.renderStage(stage, s.get(), 640, 480);
        Image img = imageOf(s.get());
        return img;
    };
    Renderer warm;
    frame(warm);
    // Move some by whole pixels, others by fractions, between frames.
    doc->getChildAt(3)->setX(doc->getChildAt(3)->x() + 2);
    doc->getChildAt(4)->setX(doc->getChildAt(4)->x() + 0.3);
    const Image cached = frame(warm);
    Renderer fresh;
    const Image cold = frame(fresh);
    EXPECT_EQ(cached.px, cold.px);
}

// How `window` differs from the stage drawn whole, at its size, by a fresh renderer.
std::string differencesFromAWholeFrame(const Stage& stage, cairo_surface_t* window) {
    const int w = cairo_image_surface_get_width(window), h = cairo_image_surface_get_height(window);
    const cairo::Surface whole = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
    Renderer fresh;
    fresh.renderStage(stage, whole.get(), w, h);
    std::string d = differences(imageOf(window), imageOf(whole.get()));
    return d;
}

// Runs `frames` frames of `step(t)` on the stage, each redrawn where it changed into one window
// of the game's size times `scale`, and checks each against a fresh whole frame.
void expectChangesGiveWholeFrames(const Stage& stage, int scale, int frames,
                                  const std::function<void(int)>& step) {
    const int w = 640 * scale, h = 480 * scale;
    const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
    Renderer changes;
    for (int t = 0; t < frames; ++t) {
        step(t);
        changes.renderStageChanges(stage, window.get(), w, h, t == 0);
        ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
    }
}

// Outlined, half-transparent rounded boxes in three rows, every fourth with a shadow.
std::vector<std::shared_ptr<Shape>> roundedShapes(Sprite& doc, int count, double lineWidth,
                                                  JointStyle joints, double dx, double dy) {
    std::vector<std::shared_ptr<Shape>> shapes;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<Shape>();
        s->graphics().lineStyle(lineWidth + i % 3, 0x201000, 1, CapsStyle::Round, joints);
        s->graphics().beginFill(0x30A050u + static_cast<std::uint32_t>(i) * 0x0B1327u, 0.8);
        s->graphics().drawRoundRect(-15, -10, 30 + i, 20, 8, 8);
        s->graphics().endFill();
        s->setPosition(40.0 + i * dx, 60.7 + (i % 3) * dy);
        if (i % 4 == 0) {
            s->setFilters(
                {DropShadowFilter{4, 45, 0x000000, 0.5, 6, 6, 1, 1, false, false, false}});
        }
        doc.addChild(s);
        shapes.push_back(s);
    }
    return shapes;
}

// An empty text field of 200 by 30.
std::shared_ptr<TextField> labelAt(Sprite& doc, double x, double y) {
    auto label = std::make_shared<TextField>();
    label->setWidth(200);
    label->setHeight(30);
    label->setPosition(x, y);
    doc.addChild(label);
    return label;
}

// Frame after frame, whatever each object does (moves by fractions, turns, is redrawn, grows
// past the view, changes its text), a renderer that drew the frames before shows the very
// pixels a fresh one shows: the cache, the scratch image and the direct path never differ.
TEST(Rendering, CachingNeverChangesAFrameWhateverMoves) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    const auto shapes = roundedShapes(*doc, 12, 2, JointStyle::Miter, 48.3, 120);
    const auto label = labelAt(*doc, 20.4, 420.6);
    auto ring = std::make_shared<Shape>();  // redrawn every frame, like a timer's wedge
    ring->setPosition(560.5, 400.25);
    doc->addChild(ring);
    auto iris = std::make_shared<Shape>();  // larger than the view, half transparent
    iris->setAlpha(0.7);
    doc->addChild(iris);
    // A strip of thumbnails wider than the view, seen through a window that stays put.
    auto strip = thumbnailStrip(24, 155, 300);
    auto window = box(150.5, 278, 338, 44, 0x00FF00);
    strip->setMask(window);
    doc->addChild(strip);
    doc->addChild(window);

    auto frame = [&stage](Renderer& r) {
        const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_RGB24, 640, 480);
        r.renderStage(stage, s.get(), 640, 480);
        Image img = imageOf(s.get());
        return img;
    };
    Renderer warm;
    for (int t = 0; t < 8; ++t) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            auto& s = *shapes[i];
            if (i % 3 == 0) {
                s.setX(s.x() + 0.37);  // only moves
            }
            if (i % 3 == 1 && t < 5) {
                s.setRotation(s.rotation() + 7);  // turns, then stops
            }
            if (i % 6 == 2) {
                s.setScale(1 + 0.05 * t);  // grows
            }
        }
        label->setText("Order " + std::to_string(t % 3));
        // The strip slides by whole pixels, then by a fraction, rests, and one thumbnail
        // changes its look while it rests.
        const double slide[] = {-41, -41, -0.5, 0, 0, 0, 41, 0};
        strip->setX(strip->x() + slide[t]);
        strip->getChildAt(5)->setAlpha(t == 5 ? 0.5 : 1);
        ring->graphics().clear();
        ring->graphics().beginFill(0xE03020);
        ring->graphics().drawWedge(0, 0, 30, -90, 40.0 * (t + 1));
        ring->graphics().endFill();
        iris->graphics().clear();
        iris->graphics().lineStyle(900 - 60 * t, 0x000000, 1);
        iris->graphics().drawCircle(320, 240, 870 - 60 * t);
        const Image cached = frame(warm);
        Renderer fresh;
        const Image cold = frame(fresh);
        ASSERT_EQ(cached.px, cold.px) << "frame " << t;
    }
}

// A board of flat colours with a hole, a half-clear band, round corners and words, kept from frame
// to frame, shows the pixels of the same board made anew each frame and composed whole: under
// alpha or not, and where only part of it is redrawn (a ball rolling across it cuts the frame's
// areas through it). At the game's size and at twice it.
TEST(Rendering, AKeptDrawingShowsAsOneMadeAnewEachFrame) {
    // The board; `frame` adds an empty fill inside it, so that its drawing changes every frame
    // and is made anew each time.
    auto drawBoard = [](Graphics& g, int frame) {
        g.clear();
        g.beginFill(0x6B3A1E);
        g.drawRoundRect(0, 0, 300, 200, 40, 40);
        g.drawRect(40, 40, 60, 50);  // a hole (even-odd)
        g.endFill();
        g.beginFill(0xF2C14E);
        g.drawRect(120, 30, 150, 70);
        g.endFill();
        g.beginFill(0xFFFFFF, 0.5);  // out past the board's sides too
        g.drawRect(-40, 110, 380, 40);
        g.endFill();
        g.beginFill(0x3070C0);
        g.drawEllipse(150, 160, 120, 30);
        g.endFill();
        if (frame >= 0) {
            g.beginFill(0x000000, 0);
            g.drawRect(10 + frame % 7, 10, 5, 5);
            g.endFill();
        }
    };
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        struct Scene {
            Stage stage;
            std::shared_ptr<Sprite> holder = std::make_shared<Sprite>();
            std::shared_ptr<Shape> board = std::make_shared<Shape>();
            std::shared_ptr<TextField> words = labelAt(*holder, 60.3, 100.6);
            std::shared_ptr<Shape> ball = disc(0, 0, 9, 0xC02020);
        } kept, anew;
        for (Scene* s : {&kept, &anew}) {
            s->stage.addChild(s->holder);
            s->holder->addChildAt(s->board, 0);
            s->holder->addChild(s->ball);
            s->board->setPosition(20.4, 30.7);
            s->words->setText("TAQUERIA");
        }
        drawBoard(kept.board->graphics(), -1);
        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        const cairo::Surface whole = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer changes, each;
        for (int t = 0; t < 12; ++t) {
            drawBoard(anew.board->graphics(), t);
            for (Scene* s : {&kept, &anew}) {
                s->ball->setPosition(30 + 27.3 * t, 40 + 15.1 * t);
                s->holder->setAlpha(t % 4 == 3 ? 0.6 : 1);
            }
            changes.renderStageChanges(kept.stage, window.get(), w, h, t == 0);
            each.renderStage(anew.stage, whole.get(), w, h);
            ASSERT_EQ(differences(imageOf(window.get()), imageOf(whole.get())), "")
                << "frame " << t;
        }
    }
}

// A drawing redrawn every frame with the same outlines and one that changes (a pour of sauce
// whose colours cycle) shows, frame after frame, the pixels a fresh renderer strokes: outlines
// composed again from their coverage are those stroked anew, in every cap, joint, width (a
// hairline too) and alpha, on their own and in a filtered layer, moved by fractions and by
// whole pixels, turned, at the game's size and at twice it.
TEST(Rendering, OutlinesDrawnAgainShowAsStrokedAnew) {
    struct Style {
        double width;
        CapsStyle caps;
        JointStyle joints;
        double alpha;
    };
    const std::vector<Style> styles = {
        {0, CapsStyle::Round, JointStyle::Round, 1},
        {1, CapsStyle::Round, JointStyle::Round, 0.3},
        {3.5, CapsStyle::None, JointStyle::Bevel, 1},
        {9, CapsStyle::Round, JointStyle::Round, 1},
        {6, CapsStyle::Square, JointStyle::Miter, 0.6},
        {2.2, CapsStyle::None, JointStyle::Miter, 1},
        {12, CapsStyle::Square, JointStyle::Round, 1},
        {0, CapsStyle::None, JointStyle::Bevel, 0.5},
    };
    auto draw = [&styles](Graphics& g, int t) {
        g.clear();
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const Style& st = styles[i];
            const double y = 10.3 + static_cast<double>(i) * 13.7;
            // The colour of every other outline cycles; the rest stay as they were.
            const std::uint32_t color =
                i % 2 == 0 ? 0xC03010u + static_cast<std::uint32_t>(t % 3) * 0x102000u : 0x2040A0u;
            g.lineStyle(st.width, color, st.alpha, st.caps, st.joints);
            g.moveTo(5.2, y);
            g.lineTo(30.6, y + 6.1);
            g.lineTo(41.3, y - 2.4);
            g.curveTo(60, y + 12, 75.5, y + 1.5);
            // Overlapping the one before, in another colour.
            g.lineStyle(st.width / 2, 0xF0E020, 1, st.caps, st.joints);
            g.moveTo(25, y + 3);
            g.lineTo(48.7, y + 4.9);
        }
        // Growing, as a pour does: an outline more each frame.
        g.lineStyle(4, 0x803000, 1);
        g.moveTo(80, 20);
        for (int k = 0; k <= t; ++k) {
            g.lineTo(84.5 + k * 3.3, 24 + (k % 2) * 5.2);
        }
    };
    Stage stage;
    auto plain = std::make_shared<Shape>();
    auto layered = std::make_shared<Shape>();
    auto holder = std::make_shared<Sprite>();
    holder->addChild(layered);
    holder->setFilters({GlowFilter{0x000000, 1, 1.2, 1.2, 1000, 1, false, false}});
    stage.addChild(plain);
    stage.addChild(holder);
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        expectChangesGiveWholeFrames(stage, scale, 10, [&](int t) {
            draw(plain->graphics(), t);
            draw(layered->graphics(), t);
            // Still, then by whole pixels, then by fractions; turned at the end.
            plain->setPosition(20 + (t >= 4 ? t : 0) + (t >= 7 ? 0.35 * t : 0), 30);
            holder->setPosition(200 + (t >= 4 ? 2 * t : 0), 80.5);
            layered->setRotation(t >= 8 ? 7 : 0);
        });
    }
}

// Drawings that turn every frame are made on worker threads, and show as the frame makes them:
// limbs swinging in a shadowed figure and on their own, one half outside the view, one that
// stops, one whose drawing changes, one taken away, one whose outline recurs (composed from a
// mask by the frame). Frame after frame, a renderer with workers shows the pixels of one
// without and of a fresh whole frame, at the game's size and at twice it; and the workers did
// make drawings.
TEST(Rendering, DrawingsMadeOnWorkersShowAsTheFrameMakesThem) {
    auto limb = [](double w, double h, std::uint32_t color) {
        auto s = std::make_shared<Shape>();
        s->graphics().lineStyle(2, 0x3A2010, 1);
        s->graphics().beginFill(color);
        s->graphics().drawRoundRect(-w / 2, 0, w, h, 10, 10);
        s->graphics().endFill();
        return s;
    };
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto figure = std::make_shared<Sprite>();
        figure->setFilters(
            {DropShadowFilter{6, 45, 0x000000, 0.35, 8, 8, 1, 2, false, false, false}});
        figure->setPosition(200.3, 150);
        figure->addChild(limb(50, 66, 0x20A040));
        std::vector<std::shared_ptr<Shape>> limbs;
        for (int i = 0; i < 4; ++i) {
            limbs.push_back(limb(12 + i, 50, 0x304070u + static_cast<std::uint32_t>(i) * 0x1010u));
            limbs.back()->setPosition(-25 + i * 16.5, 10);
            figure->addChild(limbs.back());
        }
        stage.addChild(figure);
        auto edge = limb(20, 80, 0xC08030);  // half outside the view
        edge->setPosition(635.5, 300);
        stage.addChild(edge);
        auto pour = std::make_shared<Shape>();  // an outline that stays, one that grows
        pour->setPosition(400.5, 60.25);
        stage.addChild(pour);
        limbs.push_back(edge);

        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface withWorkers = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        const cairo::Surface without = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer threaded, alone;
        threaded.setWorkerThreads(3);
        alone.setWorkerThreads(0);
        for (int t = 0; t < 12; ++t) {
            for (std::size_t i = 0; i < limbs.size(); ++i) {
                if (i != 1 || t < 6) {  // the second stops
                    limbs[i]->setRotation(25 * std::sin(t * 0.3 + static_cast<double>(i)));
                }
            }
            if (t == 4) {  // the third's drawing changes
                limbs[2]->graphics().lineStyle(3, 0x102030, 0.7);
                limbs[2]->graphics().drawCircle(0, 20, 8);
            }
            if (t == 8) {
                figure->removeChild(*limbs[3]);
            }
            figure->setX(figure->x() + 0.4);
            pour->graphics().clear();
            pour->graphics().lineStyle(4, 0x803000, 1);
            pour->graphics().moveTo(0, 0);
            for (int k = 0; k <= t; ++k) {
                pour->graphics().lineTo(4.5 + k * 3.3, 4 + (k % 2) * 5.2);
            }
            threaded.renderStageChanges(stage, withWorkers.get(), w, h, t == 0);
            alone.renderStageChanges(stage, without.get(), w, h, t == 0);
            ASSERT_EQ(differences(imageOf(withWorkers.get()), imageOf(without.get())), "")
                << "frame " << t;
            ASSERT_EQ(differencesFromAWholeFrame(stage, withWorkers.get()), "") << "frame " << t;
        }
        EXPECT_GT(threaded.drawingsMadeOnWorkers(), 30u);
        EXPECT_EQ(alone.drawingsMadeOnWorkers(), 0u);
    }
}

// Frame after frame, a renderer that redraws only what changed into the window it drew before
// shows the very pixels a whole fresh frame shows, whatever its objects do: move by fractions,
// hide and come back, fade, change places in the drawing order, leave and rejoin the list,
// change their text, drawing or bitmap, move their mask, cast a moving shadow, take turns
// (flame tongues, one drawing shown, the other hidden); a backdrop a little larger than the
// view stays put; a strip longer than the view drifts. At the game's size and at twice it.
TEST(Rendering, RedrawingOnlyWhatChangedGivesTheWholeFrame) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        auto backdrop = std::make_shared<Shape>();  // a stage pixel wider than the view
        backdrop->graphics().beginFill(0xE8D8B0);
        backdrop->graphics().drawRoundRect(-0.5, -0.5, 641.3, 481, 6, 6);
        backdrop->graphics().endFill();
        doc->addChild(backdrop);
        const auto shapes = roundedShapes(*doc, 10, 1, JointStyle::Round, 58.3, 110);
        const auto label = labelAt(*doc, 20.4, 420.6);
        auto wedge = std::make_shared<Shape>();  // the pan's dial, masked by a moving disc
        wedge->graphics().beginFill(0xFFFFFF);
        wedge->graphics().drawWedge(500, 300, 40, -90, 250);
        wedge->graphics().endFill();
        auto masker = disc(500, 300, 30, 0x00FF00);
        wedge->setMask(masker);
        doc->addChild(wedge);
        doc->addChild(masker);
        auto clouds = std::make_shared<Shape>();  // drifting clouds, all in one drawing
        for (int i = 0; i < 4; ++i) {
            clouds->graphics().beginFill(0xFFFFFF, 0.9);
            clouds->graphics().drawEllipse(i * 170.0, 20 + (i % 2) * 25, 90, 36);
            clouds->graphics().endFill();
        }
        doc->addChild(clouds);
        auto strip = std::make_shared<Shape>();  // 1280 wide, made once and only composed
        for (int i = 0; i < 8; ++i) {
            strip->graphics().beginFill(0xFFFFFF, 0.9);
            strip->graphics().drawEllipse(i * 160.0, 380 + (i % 2) * 12, 90, 30);
            strip->graphics().endFill();
        }
        doc->addChild(strip);
        std::shared_ptr<Shape> tongues[2];
        for (int k = 0; k < 2; ++k) {
            tongues[k] = std::make_shared<Shape>();
            for (int i = 0; i < 10; ++i) {
                const double at = (i * 36 + k * 18) * std::numbers::pi / 180;
                const double x = 200 + 60 * std::cos(at), y = 240 + 60 * std::sin(at);
                tongues[k]->graphics().beginFill(i % 2 == 0 ? 0xFFC23A : 0xFF7A1A);
                tongues[k]->graphics().moveTo(x - 4, y - 4);
                tongues[k]->graphics().lineTo(x + 5, y);
                tongues[k]->graphics().lineTo(x - 4, y + 4);
                tongues[k]->graphics().endFill();
            }
            doc->addChild(tongues[k]);
        }
        auto pixels = std::make_shared<BitmapData>(8, 8, true, 0);
        auto bitmap = std::make_shared<Bitmap>(pixels);
        bitmap->setPosition(300.5, 400);
        bitmap->setScale(3);
        doc->addChild(bitmap);

        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer changes;
        for (int t = 0; t < 10; ++t) {
            shapes[0]->setX(shapes[0]->x() + 0.37);              // moves, with its shadow
            shapes[1]->setVisible(t % 3 != 1);                   // hides and comes back
            shapes[2]->setAlpha(t % 2 == 0 ? 0.8 : 0.4);         // fades
            shapes[3]->setRotation(shapes[3]->rotation() + 7);   // turns
            doc->setChildIndex(*shapes[5], t % 2 == 0 ? 5 : 8);  // above or below others
            shapes[6]->setPosition(shapes[5]->x() + 10 * (t % 4), shapes[5]->y() + 3);
            if (t % 4 == 2) {
                doc->removeChild(*shapes[7]);  // leaves the list
            } else if (t % 4 == 3) {
                doc->addChildAt(shapes[7], 3);  // and comes back elsewhere
            }
            shapes[9]->graphics().clear();  // redrawn
            shapes[9]->graphics().beginFill(0xE03020);
            shapes[9]->graphics().drawWedge(0, 0, 30, -90, 36.0 * (t + 1));
            shapes[9]->graphics().endFill();
            label->setText(t % 3 == 0 ? "" : "Order " + std::to_string(t));
            masker->setX(8.0 * (t % 3));
            clouds->setX(clouds->x() - 0.7);
            strip->setX(-3.7 * t);
            tongues[0]->setVisible(t % 2 == 0);
            tongues[1]->setVisible(t % 2 == 1);
            pixels->fillRect({static_cast<double>(t % 8), 0, 1, 8}, 0xFF000000u | (0x1F3Fu * t));
            changes.renderStageChanges(stage, window.get(), w, h, t == 0);
            ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
        }
    }
}

// A cover shut over a screen (or over part of it), with the screen beneath it changing while
// it is shut: frame after frame the window shows what a fresh whole frame shows, whatever the
// cover is like (only an opaque one of flat rectangles lets the areas it covers pass over what
// lies beneath), also once it opens on what was made fresh beneath it.
TEST(Rendering, WhatACoverHidesShowsAsInAWholeFrameOnceItOpens) {
    struct CoverCase {
        std::string name;
        std::function<void(Sprite& cover)> make;  // the cover, in front of the screen
        std::vector<int> scales = {1};            // twice where fractions of a pixel fall
    };
    const auto rect = [](Sprite& s, double x, double y, double w, double h, double alpha) {
        s.graphics().beginFill(0x101418, alpha);
        s.graphics().drawRect(x, y, w, h);
        s.graphics().endFill();
    };
    const auto nestedCover = [&rect](Sprite& c, double alpha) {
        c.graphics().beginFill(0xA0C0E0);  // beneath the cover, as its parent draws first
        c.graphics().drawEllipse(100, 100, 300, 200);
        c.graphics().endFill();
        auto inner = std::make_shared<Sprite>();
        rect(*inner, 0, 0, 640, 480, 1);
        inner->addChild(box(500, 20, 100, 30, 0x806040));
        c.addChild(inner);
        labelAt(c, 260.5, 230)->setText("Serving");
        c.setAlpha(alpha);
    };
    const std::vector<CoverCase> cases = {
        {"opaque over the view", [&](Sprite& c) { rect(c, 0, 0, 640, 480, 1); }, {1, 2}},
        {"opaque over part of it", [&](Sprite& c) { rect(c, 0, 0, 330.5, 480, 1); }, {1, 2}},
        {"opaque, off by a fraction", [&](Sprite& c) { rect(c, 0.4, 0.4, 640, 480, 1); }, {1, 2}},
        {"translucent", [&](Sprite& c) { rect(c, 0, 0, 640, 480, 0.9); }},
        {"under alpha",
         [&](Sprite& c) {
             rect(c, 0, 0, 640, 480, 1);
             c.setAlpha(0.8);
         }},
        {"with a filter",
         [&](Sprite& c) {
             rect(c, 0, 0, 640, 480, 1);
             c.setFilters(
                 {DropShadowFilter{4, 45, 0x000000, 0.5, 6, 6, 1, 1, false, false, false}});
         }},
        {"with an inner glow",
         [&](Sprite& c) {
             rect(c, 0, 0, 640, 480, 1);
             c.setFilters({GlowFilter{0xFFFFFF, 1, 8, 8, 2, 1, true, false}});
         }},
        {"blended",
         [&](Sprite& c) {
             rect(c, 0, 0, 640, 480, 1);
             c.setBlendMode(BlendMode::Multiply);
         }},
        {"turned",
         [&](Sprite& c) {
             rect(c, -500, -500, 1000, 1000, 1);
             c.setPosition(320, 240);
             c.setRotation(30);
         }},
        {"with a hole (rectangles filled together)",
         [&](Sprite& c) {
             c.graphics().beginFill(0x101418);
             c.graphics().drawRect(0, 0, 640, 480);
             c.graphics().drawRect(90, 130, 150, 110);
             c.graphics().endFill();
         }},
        {"nested, over a drawing of its parent, with a label and a button on it",
         [&](Sprite& c) { nestedCover(c, 1); }},
        {"nested under a half-clear parent", [&](Sprite& c) { nestedCover(c, 0.5); }},
    };
    for (const CoverCase& cc : cases) {
        for (const int scale : cc.scales) {
            SCOPED_TRACE(cc.name + ", scale " + std::to_string(scale));
            Stage stage;
            auto doc = std::make_shared<Sprite>();
            stage.addChild(doc);
            // The screen beneath: a backdrop, shapes (one with a shadow), a label, a bitmap.
            doc->addChild(box(0, 0, 640, 480, 0xE8D8B0));
            const auto shapes = roundedShapes(*doc, 6, 1, JointStyle::Round, 90.3, 120);
            const auto label = labelAt(*doc, 20.4, 420.6);
            auto pixels = std::make_shared<BitmapData>(8, 8, true, 0xFF30C0C0);
            auto bitmap = std::make_shared<Bitmap>(pixels);
            bitmap->setPosition(300.5, 380);
            bitmap->setScale(3);
            doc->addChild(bitmap);
            auto cover = std::make_shared<Sprite>();
            cc.make(*cover);
            cover->setVisible(false);
            doc->addChild(cover);
            auto above = disc(600, 440, 20, 0xE03020);  // in front of the cover
            doc->addChild(above);
            expectChangesGiveWholeFrames(stage, scale, 6, [&](int t) {
                cover->setVisible(t >= 1 && t != 4);
                if (t == 2 || t == 5) {  // made fresh while shut
                    shapes[1]->graphics().clear();
                    shapes[1]->graphics().beginFill(0x2050E0u + static_cast<std::uint32_t>(t));
                    shapes[1]->graphics().drawWedge(0, 0, 30, -90, 50.0 * t);
                    shapes[1]->graphics().endFill();
                    shapes[0]->setX(shapes[0]->x() + 11.3);
                    label->setText("Order " + std::to_string(t));
                    pixels->fillRect({static_cast<double>(t), 0, 1, 8}, 0xFF102030u * t);
                }
                if (t == 3) {  // only small changes, wholly under the cover
                    shapes[2]->setAlpha(0.5);
                    above->setX(580);
                }
            });
        }
    }
}

// Flames looping through four drawings around a burner, over a grate and under a lid, redraw
// the same few areas again and again: frame after frame the window shows what a fresh whole
// frame shows, also once the grate under the flames changes colour and stays so, once the lid
// goes under the flames and once the backdrop moves. At the game's size and at twice it.
TEST(Rendering, AnAreaShownAgainHasThePixelsOfItsItemsNow) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        auto backdrop = box(0, 0, 640, 480, 0x808890);
        doc->addChild(backdrop);
        auto grate = box(150, 150, 100, 100, 0x303030);
        doc->addChild(grate);
        std::vector<std::shared_ptr<Shape>> flames;
        for (int k = 0; k < 4; ++k) {
            auto ring = std::make_shared<Shape>();
            for (int i = 0; i < 10; ++i) {
                const double at = (i * 36 + k * 9) * std::numbers::pi / 180;
                const double x = 200 + 55 * std::cos(at), y = 200 + 55 * std::sin(at);
                ring->graphics().beginFill(i % 2 == 0 ? 0xFFC23A : 0xFF7A1A);
                ring->graphics().moveTo(x - 5, y - 5);
                ring->graphics().lineTo(x + 6 + k, y);
                ring->graphics().lineTo(x - 5, y + 5);
                ring->graphics().endFill();
            }
            doc->addChild(ring);
            flames.push_back(ring);
        }
        auto lid = box(170, 230, 60, 40, 0xA0A0A0);
        lid->setAlpha(0.7);
        doc->addChild(lid);
        expectChangesGiveWholeFrames(stage, scale, 40, [&](int t) {
            for (int k = 0; k < 4; ++k) {
                flames[static_cast<std::size_t>(k)]->setVisible(t % 4 == k);
            }
            if (t == 13) {
                grate->graphics().clear();
                grate->graphics().beginFill(0x502020);
                grate->graphics().drawRect(150, 150, 100, 100);
                grate->graphics().endFill();
            }
            if (t == 22) {
                doc->setChildIndex(*lid, 1);
            }
            if (t == 31) {
                backdrop->setX(1);
            }
        });
    }
}

// A ball rolling past groups that reach its areas only in part: two far apart shapes in one
// group, a group under a glow that reaches out beyond its shapes, a label whose box reaches
// out beyond its words, a group in a group in a group, a small picture. Frame after frame the
// window shows what a fresh whole frame shows. At the game's size and at twice it.
TEST(Rendering, GroupsReachingARedrawnAreaInPartAreDrawnThere) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        auto apart = std::make_shared<Sprite>();
        apart->addChild(box(20, 100, 40, 40, 0x2040A0));
        apart->addChild(box(560, 100, 40, 40, 0x20A040));
        doc->addChild(apart);
        auto glowing = std::make_shared<Sprite>();
        glowing->addChild(box(300, 40, 30, 20, 0xA02040));
        glowing->setFilters({GlowFilter{0xFFE000, 1, 24, 24, 1000, 1, false, false}});
        doc->addChild(glowing);
        auto labelled = std::make_shared<Sprite>();
        labelAt(*labelled, 380.5, 150.5)->setText("Order");
        doc->addChild(labelled);
        auto outer = std::make_shared<Sprite>();
        auto middle = std::make_shared<Sprite>();
        auto inner = std::make_shared<Sprite>();
        inner->addChild(disc(0, 0, 14, 0x806020));
        inner->setPosition(40, 20);
        middle->addChild(inner);
        middle->setPosition(100, 30);
        outer->addChild(middle);
        outer->setPosition(60, 110);
        doc->addChild(outer);
        auto pixels = std::make_shared<BitmapData>(6, 6, true, 0xFF30C0C0);
        auto picture = std::make_shared<Bitmap>(pixels);
        picture->setPosition(470.5, 95);
        picture->setScale(4);
        doc->addChild(picture);
        auto ball = disc(0, 0, 8, 0xE03020);
        doc->addChild(ball);
        expectChangesGiveWholeFrames(stage, scale, 24, [&](int t) {
            ball->setPosition(10 + 26.3 * t, 70 + 40 * std::sin(t * 0.7));
        });
    }
}

// What changes every frame and lies where two redrawn areas overlap (a pour of sauce growing
// under its glow while a bottle moves across it) is made once per frame for both areas: the
// frames still equal whole frames of a fresh renderer, also when it stops changing or hides.
TEST(Rendering, WhatChangesInSeveralAreasOfAFrameShowsAsInAWholeFrame) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    auto pour = std::make_shared<Sprite>();  // wide and short, redrawn longer every frame
    auto stream = std::make_shared<Shape>();
    pour->addChild(stream);
    pour->setFilters({GlowFilter{0x2040FF, 1, 6, 6, 2, 1, false, false}});
    doc->addChild(pour);
    auto ribbon = std::make_shared<Shape>();  // wide and short, no filter, redrawn every frame
    doc->addChild(ribbon);
    auto bottle = std::make_shared<Shape>();  // tall and thin, moving across both
    bottle->graphics().beginFill(0x30A040);
    bottle->graphics().drawRect(0, 0, 16, 300);
    bottle->graphics().endFill();
    bottle->setY(60);
    doc->addChild(bottle);

    constexpr int w = 640, h = 480;
    const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
    Renderer changes;
    for (int t = 0; t < 12; ++t) {
        if (t < 9) {  // then it stays as it is, and at last hides
            Graphics& g = stream->graphics();
            g.clear();
            for (int i = 0; i <= t; ++i) {
                g.lineStyle(6 + i % 3, 0xC03020 + 0x1000 * static_cast<std::uint32_t>(i), 1);
                g.moveTo(100 + 22.3 * i, 110 + 3 * (i % 2));
                g.lineTo(122.3 + 22.3 * i, 113 - 3 * (i % 2));
            }
            ribbon->graphics().clear();
            ribbon->graphics().beginFill(0x8050C0, 0.7);
            ribbon->graphics().drawRoundRect(90, 180, 120 + 9.7 * t, 30, 12, 12);
            ribbon->graphics().endFill();
        }
        pour->setVisible(t != 11);
        bottle->setX(140 + 13.1 * t);
        const auto areas = changes.renderStageChanges(stage, window.get(), w, h, t == 0);
        if (t > 0 && t < 9) {
            ASSERT_GT(areas.size(), 1u) << "frame " << t;  // the case this is about
        }
        ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
    }
}

// A layer remade every frame in part (a pile under the sauce's glow and inner shadow while a
// pour lands on it: its line redrawn longer every frame, its pixels changed in places, pieces
// falling, one hiding, the pile growing past the layer's edge, then still, then a new pile)
// shows, frame after frame, the pixels of that layer made whole by a fresh renderer: drawn
// whole, and redrawn only where the frame changed. At the game's size and at twice it.
TEST(Rendering, ALayerRemadeInPartIsTheLayerMadeWhole) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        auto layer = std::make_shared<Sprite>();
        layer->setFilters(
            {GlowFilter{0x602010, 1, 1.2, 1.2, 1000, 1, false, false},
             DropShadowFilter{5, 282, 0x000000, 1, 12, 12, 0.26, 1, true, false, false}});
        layer->setPosition(20.5, 30);
        doc->addChild(layer);
        auto pixels = std::make_shared<BitmapData>(600, 300, true, 0);
        pixels->fillRect({40, 200, 520, 60}, 0xFFD0A040);
        auto shown = std::make_shared<Bitmap>(pixels, false);
        layer->addChild(shown);
        auto line = std::make_shared<Shape>();
        layer->addChild(line);
        std::vector<std::shared_ptr<Shape>> pieces;
        for (int i = 0; i < 3; ++i) {
            pieces.push_back(disc(0, 0, 6, 0x40A020u + 0x202000u * static_cast<std::uint32_t>(i)));
            pieces.back()->setPosition(100 + 150 * i, 20);
            layer->addChild(pieces.back());
        }
        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer whole, changes;
        for (int t = 0; t < 14; ++t) {
            if (t < 11) {
                // The landed part of the line stays; the falling end moves on.
                Graphics& g = line->graphics();
                g.clear();
                for (int i = 0; i <= t; ++i) {
                    const bool landed = i < t - 2;
                    const double x = 60 + 37.3 * i,
                                 y = landed ? 195 - (i % 3) : 60 + 40.5 * (t - i);
                    g.lineStyle(landed ? 9 : 5, 0xC03020 + 0x0800 * static_cast<std::uint32_t>(i),
                                1);
                    g.moveTo(x, y);
                    g.lineTo(x + 37.3, landed ? 195 - ((i + 1) % 3) : y + 40.5);
                    g.lineStyle(1, 0xFFFFFF, 0.3);
                    g.moveTo(x, y - 2);
                    g.lineTo(x + 37.3, y - 2);
                }
                pieces[static_cast<std::size_t>(t % 3)]->setY(20 + 13.7 * t);
                pixels->fillRect({static_cast<double>(60 + 41 * t), 190, 9, 10}, 0xFF80C040);
            }
            pieces[1]->setVisible(t % 4 != 2);
            if (t == 6) {
                pixels->fillRect({560, 180, 40, 80}, 0xFFA0A0A0);  // grows to the bitmap's edge
            }
            if (t == 8) {
                pixels->fillRect({100, 240, 100, 20}, 0);  // a part cleared
            }
            if (t == 12) {
                // A new pile, likely where the last one was in memory.
                shown->setBitmapData(nullptr);
                pixels.reset();
                pixels = std::make_shared<BitmapData>(600, 300, true, 0);
                pixels->fillRect({200, 230, 300, 30}, 0xFF3060A0);
                shown->setBitmapData(pixels);
            }
            const cairo::Surface frame = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
            whole.renderStage(stage, frame.get(), w, h);
            ASSERT_EQ(differencesFromAWholeFrame(stage, frame.get()), "") << "frame.get() " << t;
            changes.renderStageChanges(stage, window.get(), w, h, t == 0);
            ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
        }
    }
}

// A layer whose filters change while its content stays (a rim lit on roll-over) shows the
// new filters, not the image kept for the old ones.
TEST(Rendering, ALayerKeptForItsContentShowsItsFiltersOfNow) {
    Stage stage;
    auto button = disc(100, 100, 30, 0x4060C0);
    stage.addChild(button);
    Renderer warm;
    const cairo::Surface frame = cairo::imageSurface(CAIRO_FORMAT_RGB24, 640, 480);
    for (const std::uint32_t rim : {0xFFFF00u, 0x00FF00u, 0xFFFF00u}) {
        button->setFilters({GlowFilter{rim, 1, 6, 6, 2, 1, false, false}});
        warm.renderStage(stage, frame.get(), 640, 480);
        ASSERT_EQ(differencesFromAWholeFrame(stage, frame.get()), "") << std::hex << rim;
    }
}

// A screen of every kind of drawing the cache holds: a backdrop wider than the view, outlined
// boxes (some with shadows, one turned), a container's own drawing, a text, a masked wedge and
// a hidden box.
struct AheadScreen {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Shape> backdrop = std::make_shared<Shape>();
    std::vector<std::shared_ptr<Shape>> boxes;
    std::shared_ptr<Sprite> dial = std::make_shared<Sprite>();
    std::shared_ptr<TextField> label;
    AheadScreen() {
        backdrop->graphics().beginFill(0xE8D8B0);
        backdrop->graphics().drawRoundRect(-0.5, -0.5, 641.3, 481, 40, 40);
        backdrop->graphics().endFill();
        root->addChild(backdrop);
        boxes = roundedShapes(*root, 8, 1.5, JointStyle::Round, 70.3, 100);
        boxes[2]->setRotation(17);
        boxes[5]->setVisible(false);
        dial->graphics().beginFill(0x4060C0);
        dial->graphics().drawWedge(0, 0, 40, -90, 250);
        dial->graphics().endFill();
        dial->setPosition(500.5, 380.25);
        auto masked = disc(0, 0, 30, 0xC04020);
        auto masker = disc(10, 0, 25, 0x00FF00);
        masked->setMask(masker);
        dial->addChild(masked);
        dial->addChild(masker);
        root->addChild(dial);
        label = labelAt(*root, 20.4, 420.6);
        label->setText("Order 12");
    }
};

// Drawings asked for ahead (made from the next screen's art during a loading screen, the art
// dropped at once) are made a band at a time between frames; once the screen shows, and as
// its parts move, change and hide, every frame is what a cold renderer draws. Also when the
// art changes between bands, and when the screen shows before all is made.
TEST(Rendering, DrawingsMadeAheadGiveTheFramesAColdRendererGives) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto loading = disc(320, 240, 20, 0x808080);
        stage.addChild(loading);
        auto art = std::make_unique<AheadScreen>();
        stage.drawAhead(*art->root);
        std::deque<DrawingAhead> queue;
        for (DrawingAhead& d : stage.takeDrawingsAhead()) {
            queue.push_back(std::move(d));
        }
        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer view;
        int bands = 0;
        auto frame = [&](int t, int bandsAhead) {
            view.renderStageChanges(stage, window.get(), w, h, t == 0);
            int left = bandsAhead;
            view.drawAhead(queue, stage, w, h, [&] { return left-- > 0 && ++bands > 0; });
        };
        for (int t = 0; t < 3; ++t) {
            loading->setX(320 + 7.3 * t);
            frame(t, 5);
            if (t == 0) {  // the art changes under the band being made, then goes
                art->backdrop->graphics().beginFill(0x102030);
                art->backdrop->graphics().drawCircle(300, 200, 80);
                art->backdrop->graphics().endFill();
                art.reset();
            }
        }
        EXPECT_EQ(bands, 15);         // made ahead indeed, five bands a frame
        EXPECT_FALSE(queue.empty());  // and the screen comes before all is made
        stage.removeChild(*loading);
        AheadScreen screen;
        stage.addChild(screen.root);
        for (int t = 3; t < 12; ++t) {
            screen.boxes[0]->setX(screen.boxes[0]->x() + 0.37);  // moves, with its shadow
            screen.boxes[1]->setVisible(t % 3 != 1);             // hides and comes back
            screen.boxes[3]->setRotation(7.0 * t);               // turns
            screen.dial->setAlpha(t % 2 == 0 ? 1 : 0.6);
            screen.label->setText("Order " + std::to_string(t));
            frame(t, 40);
            ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
        }
        EXPECT_TRUE(queue.empty());
    }
}

// A screen that shows while the image of one of its drawings is half made ahead (a station
// coming in under a short fade): the frame finishes that image, and shows what a cold
// renderer shows, seams between bands included; nothing of it is made again.
TEST(Rendering, AnImageHalfMadeAheadIsFinishedByTheFrameThatShowsIt) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        stage.addChild(box(0, 0, 640, 480, 0x203040));
        auto screen = std::make_shared<Sprite>();
        auto round = disc(321.3, 243.7, 201.5, 0xC08030);
        round->setRotation(11);
        screen->addChild(round);
        stage.drawAheadInPlace(*screen);
        std::deque<DrawingAhead> queue;
        for (DrawingAhead& d : stage.takeDrawingsAhead()) {
            queue.push_back(std::move(d));
        }
        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer view;
        view.renderStageChanges(stage, window.get(), w, h, true);
        int left = 2;
        EXPECT_FALSE(view.drawAhead(queue, stage, w, h, [&] { return left-- > 0; }));
        stage.addChild(screen);
        view.renderStageChanges(stage, window.get(), w, h, false);
        EXPECT_EQ(differencesFromAWholeFrame(stage, window.get()), "");
        int asked = 0;
        EXPECT_TRUE(view.drawAhead(queue, stage, w, h, [&] { return ++asked > 0; }));
        EXPECT_EQ(asked, 0);
    }
}

// What is asked for ahead: the shown drawings and texts, not hidden ones nor masks; kept for
// the view until the next frame is over.
TEST(Rendering, DrawingsAheadAreTheShownOnesAndWaitOneFrame) {
    Stage stage;
    AheadScreen art;
    stage.drawAhead(*art.root);
    // The backdrop, 7 shown boxes, the dial's own drawing, the masked disc, the label.
    EXPECT_EQ(stage.takeDrawingsAhead().size(), 11u);
    EXPECT_TRUE(stage.takeDrawingsAhead().empty());
    stage.drawAhead(*art.root);
    stage.tick();
    stage.tick();
    EXPECT_TRUE(stage.takeDrawingsAhead().empty());  // nobody drew: dropped
}

// A built part that is hidden (a menu's other page) is taken where it stands, under a moved and
// scaled parent, its hidden children left out; made ahead, the frames that show it are what
// a cold renderer draws.
TEST(Rendering, AHiddenPartDrawnAheadInPlaceGivesTheFramesAColdRendererGives) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        doc->addChild(box(0, 0, 640, 480, 0xE8D8B0));
        auto menu = std::make_shared<Sprite>();
        menu->setPosition(12.25, -7.5);
        menu->setScaleX(1.25);
        doc->addChild(menu);
        auto page = std::make_shared<Sprite>();
        page->setPosition(30.5, 40.3);
        menu->addChild(page);
        const auto boxes = roundedShapes(*page, 6, 1.5, JointStyle::Round, 70.3, 100);
        boxes[4]->setVisible(false);
        labelAt(*page, 20.4, 300.6)->setText("Badges");
        page->setVisible(false);
        stage.drawAheadInPlace(*page);
        std::deque<DrawingAhead> queue;
        for (DrawingAhead& d : stage.takeDrawingsAhead()) {
            queue.push_back(std::move(d));
        }
        EXPECT_EQ(queue.size(), 6u);  // five shown boxes and the label
        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer view;
        view.renderStageChanges(stage, window.get(), w, h, true);
        EXPECT_TRUE(view.drawAhead(queue, stage, w, h, [] { return true; }));
        for (int t = 0; t < 3; ++t) {
            page->setVisible(true);
            boxes[0]->setX(boxes[0]->x() + 0.37 * t);
            view.renderStageChanges(stage, window.get(), w, h, false);
            ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
        }
    }
}

// The small filtered and masked layers of a hidden part asked for in place (a badge page's
// greyed-out badges, a gallery's strip seen through its window) are made ahead, whole, once asked
// for apart from its drawings; a large one, one gone from the stage and one changed after it was
// made are left to the frames. The frames that show the part are what a cold renderer draws.
TEST(Rendering, SmallLayersOfAHiddenPartMadeAheadGiveTheFramesAColdRendererGives) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Stage stage;
        auto doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        doc->addChild(box(0, 0, 640, 480, 0xE8D8B0));
        auto page = std::make_shared<Sprite>();
        page->setPosition(30.5, 40.3);
        doc->addChild(page);
        const ColorMatrixFilter grey{{0.212671, 0.71516, 0.072169, 0, 0,  //
                                      0.212671, 0.71516, 0.072169, 0, 0,  //
                                      0.212671, 0.71516, 0.072169, 0, 0,  //
                                      0,        0,       0,        1, 0}};
        std::vector<std::shared_ptr<Sprite>> badges;
        for (int i = 0; i < 4; ++i) {
            auto badge = std::make_shared<Sprite>();
            badge->addChild(disc(0, 0, 18, 0xC04020 + 0x101010u * static_cast<unsigned>(i)));
            badge->setPosition(60.0 + 90 * i, 80.6);
            badge->setFilters({grey});
            page->addChild(badge);
            badges.push_back(badge);
        }
        auto large = box(0, 200, 400, 200, 0x3060C0);
        large->setFilters({grey});
        page->addChild(large);
        const auto boxes = roundedShapes(*page, 5, 1.5, JointStyle::Round, 70.3, 30);
        // A strip wider than the view at a fraction of a pixel, through a hidden window.
        auto strip = thumbnailStrip(20, 125.25, 380.5);
        auto stripWindow = box(120.5, 358, 338, 44, 0x00FF00);
        stripWindow->setVisible(false);
        strip->setMask(stripWindow);
        page->addChild(strip);
        page->addChild(stripWindow);
        page->setVisible(false);
        stage.drawAheadInPlace(*page);
        EXPECT_TRUE(stage.takeLayersAhead().empty());  // only when asked for
        stage.drawLayersAheadInPlace(*page);
        std::vector<std::weak_ptr<const DisplayObject>> asked = stage.takeLayersAhead();
        // The four badges, the large box, the two shadowed boxes and the strip.
        ASSERT_EQ(asked.size(), 8u);
        std::deque<std::weak_ptr<const DisplayObject>> queue(asked.begin(), asked.end());
        std::deque<DrawingAhead> drawings;
        for (DrawingAhead& d : stage.takeDrawingsAhead()) {
            drawings.push_back(std::move(d));
        }
        page->removeChild(*badges[3]);
        const int w = 640 * scale, h = 480 * scale;
        const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        Renderer view;
        view.renderStageChanges(stage, window.get(), w, h, true);
        int left = 2;
        EXPECT_FALSE(view.drawLayersAhead(queue, stage, w, h, [&] { return left-- > 0; }));
        EXPECT_EQ(queue.size(), 6u);  // two made, then no more time
        int asks = 0;
        EXPECT_TRUE(view.drawLayersAhead(queue, stage, w, h, [&] { return ++asks > 0; }));
        EXPECT_EQ(asks, 5);  // the one gone from the stage asks for nothing
        EXPECT_TRUE(view.drawAhead(drawings, stage, w, h, [] { return true; }));
        static_cast<Shape&>(*badges[1]->getChildAt(0)).graphics().drawCircle(5, 5, 9);
        for (int t = 0; t < 3; ++t) {
            page->setVisible(true);
            badges[0]->setX(badges[0]->x() + 3 * t);
            boxes[0]->setAlpha(t == 1 ? 0.5 : 1);
            strip->setX(strip->x() - 20.5 * t);
            view.renderStageChanges(stage, window.get(), w, h, false);
            ASSERT_EQ(differencesFromAWholeFrame(stage, window.get()), "") << "frame " << t;
        }
    }
}

// An area drawn alone holds the pixels a whole frame holds there, and nothing around it moves.
TEST(Rendering, AnAreaDrawnAloneIsThatPartOfTheWholeFrame) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    doc->addChild(box(0, 0, 640, 480, 0xE8D8B0));
    roundedShapes(*doc, 10, 1, JointStyle::Round, 58.3, 110);
    labelAt(*doc, 20.4, 420.6)->setText("Order 12");
    const int w = 640, h = 480;
    const cairo::Surface whole = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
    Renderer().renderStage(stage, whole.get(), w, h);
    const cairo::Surface parts = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
    const std::uint32_t untouched = 0xFF00FF;
    {
        const cairo::Context context = cairo::contextFor(parts.get());
        cairo_t* cr = context.get();
        cairo_set_source_rgb(cr, 1, 0, 1);
        cairo_paint(cr);
    }
    const Renderer::DrawResult areas[] = {
        {10, 400, 130, 450}, {50, 90, 260, 200}, {600, 0, 700, 40}};
    Renderer r;
    for (const auto& a : areas) {
        r.renderStageArea(stage, parts.get(), w, h, a);
    }
    cairo_surface_flush(whole.get());
    cairo_surface_flush(parts.get());
    const auto pixel = [](cairo_surface_t* s, int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
        return row[x] & 0xFFFFFFu;
    };
    int wrong = 0, moved = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool inside = std::any_of(std::begin(areas), std::end(areas), [&](const auto& a) {
                return x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
            });
            if (inside) {
                wrong += pixel(parts.get(), x, y) != pixel(whole.get(), x, y);
            } else {
                moved += pixel(parts.get(), x, y) != untouched;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(moved, 0);
}

// The areas redrawn: the whole view first, then around what moved (where it was and where it
// is), none when nothing changed, all again when asked.
TEST(Rendering, RedrawsOnlyAroundWhatChanged) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    doc->addChild(box(0, 0, 640, 480, 0x87CEEB));
    auto cloud = disc(0, 0, 20, 0xFFFFFF);
    cloud->setPosition(100, 80);
    doc->addChild(cloud);
    auto clouds = std::make_shared<Shape>();  // far apart, in one drawing
    const Rect puffs[] = {{20, 200, 60, 30}, {520, 200, 60, 30}, {20, 300, 60, 30}};
    for (const Rect& p : puffs) {
        clouds->graphics().beginFill(0xFFFFFF);
        clouds->graphics().drawEllipse(p.x, p.y, p.width, p.height);
        clouds->graphics().endFill();
    }
    doc->addChild(clouds);
    doc->addChild(disc(500, 400, 30, 0x806040));
    const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, 640, 480);
    Renderer r;
    using Areas = std::vector<Renderer::DrawResult>;
    auto covers = [](const Areas& areas, const Rect& b) {
        for (const auto& a : areas) {
            if (a.x0 <= b.x && a.y0 <= b.y && a.x1 >= b.right() && a.y1 >= b.bottom()) {
                return true;
            }
        }
        return false;
    };
    auto pixelsOf = [](const Areas& areas) {
        long n = 0;
        for (const auto& a : areas) {
            n += static_cast<long>(a.x1 - a.x0) * (a.y1 - a.y0);
        }
        return n;
    };
    const Areas first = r.renderStageChanges(stage, window.get(), 640, 480, false);
    EXPECT_EQ(pixelsOf(first), 640L * 480);
    EXPECT_TRUE(r.renderStageChanges(stage, window.get(), 640, 480, false).empty());
    const Rect before = cloud->getBounds(&stage);
    cloud->setX(cloud->x() + 1.5);
    const Areas moved = r.renderStageChanges(stage, window.get(), 640, 480, false);
    EXPECT_TRUE(covers(moved, before));
    EXPECT_TRUE(covers(moved, cloud->getBounds(&stage)));
    EXPECT_LT(pixelsOf(moved), 640L * 480 / 50);
    // A drawing that only moves is redrawn where its figures were and are, not between them.
    clouds->setX(3.5);
    const Areas drifted = r.renderStageChanges(stage, window.get(), 640, 480, false);
    for (const Rect& p : puffs) {
        EXPECT_TRUE(covers(drifted, p)) << p.x << "," << p.y;
        EXPECT_TRUE(covers(drifted, {p.x + 3.5, p.y, p.width, p.height})) << p.x << "," << p.y;
    }
    EXPECT_FALSE(covers(drifted, {300, 210, 1, 1}));
    EXPECT_LT(pixelsOf(drifted), 640L * 480 / 10);
    EXPECT_EQ(pixelsOf(r.renderStageChanges(stage, window.get(), 640, 480, true)), 640L * 480);
}

// Children whose order changes as a block (A B C D becomes C D A B) keep their own places
// before and after the ones that moved: where B and D overlap, away from A and C, the frame
// still shows what a whole frame shows.
TEST(Rendering, AReorderedBlockOfChildrenShowsAsInAWholeFrame) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    doc->addChild(box(0, 0, 640, 480, 0xE8D8B0));
    auto a = box(20, 20, 30, 30, 0xC03020);
    auto b = box(300, 200, 80, 80, 0x2040C0);
    auto c = box(560, 400, 30, 30, 0x30A040);
    auto d = box(340, 240, 80, 80, 0xE0C020);
    for (const auto& s : {a, b, c, d}) {
        doc->addChild(s);
    }
    const cairo::Surface window = cairo::imageSurface(CAIRO_FORMAT_RGB24, 640, 480);
    Renderer changes;
    changes.renderStageChanges(stage, window.get(), 640, 480, true);
    doc->setChildIndex(*c, 1);
    doc->setChildIndex(*d, 2);  // C D A B: B now lies over D
    changes.renderStageChanges(stage, window.get(), 640, 480, false);
    EXPECT_EQ(differencesFromAWholeFrame(stage, window.get()), "");
}

// A fingerprint changes exactly when what it covers would draw differently: an object's own
// follows its subtree and its place on the stage, not its siblings.
TEST(Rendering, FingerprintsFollowWhatTheyCover) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    auto panel = std::make_shared<Sprite>();
    doc->addChild(panel);
    auto inside = disc(10, 10, 5, 0x336699);
    panel->addChild(inside);
    auto sibling = disc(200, 200, 5, 0x996633);
    doc->addChild(sibling);
    const Renderer r;
    const auto stageBefore = r.fingerprint(stage);
    const auto panelBefore = r.fingerprint(*panel);
    EXPECT_EQ(r.fingerprint(stage), stageBefore);

    sibling->setX(3);
    EXPECT_NE(r.fingerprint(stage), stageBefore);
    EXPECT_EQ(r.fingerprint(*panel), panelBefore);

    // Each on top of the ones before (the last hides the object).
    const std::function<void()> changes[] = {
        [&] { inside->setAlpha(0.5); },
        [&] {
            inside->graphics().beginFill(0x00FF00);
            inside->graphics().drawRect(0, 0, 2, 2);
            inside->graphics().endFill();
        },
        [&] { doc->setY(1); },  // the panel moves with its parent
        [&] { inside->setVisible(false); },
    };
    for (const auto& change : changes) {
        const auto before = r.fingerprint(*panel);
        change();
        EXPECT_NE(r.fingerprint(*panel), before) << "change " << &change - changes;
    }
}

// No size in an art file is undefined behaviour or leaves the renderer unable to draw: shapes
// beyond any sensible size are skipped and what comes after them is drawn as ever.
TEST(Rendering, DrawingsOfAbsurdSizesAreSkippedAndTheRestDrawn) {
    static constexpr double inf = std::numeric_limits<double>::infinity();
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Shape&)> make;
    };
    const std::vector<Case> cases = {
        {"stroke 5e9",
         [](Shape& s) {
             s.graphics().lineStyle(5e9, 0x000000, 1);
             s.graphics().moveTo(0, 0);
             s.graphics().lineTo(10, 10);
         }},
        {"stroke inf",
         [](Shape& s) {
             s.graphics().lineStyle(inf, 0x000000, 1);
             s.graphics().drawCircle(20, 20, 5);
         }},
        {"stroke NaN",
         [](Shape& s) {
             s.graphics().lineStyle(nan, 0x000000, 1);
             s.graphics().drawCircle(20, 20, 5);
         }},
        {"rect 1e300 wide",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawRect(0, 0, 1e300, 10);
         }},
        {"rect at -1e20, rotated",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawRect(-1e20, 0, 30, 30);
             s.setRotation(30);
         }},
        {"ellipse NaN",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawEllipse(nan, 0, 20, 20);
         }},
        {"scale 1e200",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawCircle(1, 1, 1);
             s.setScale(1e200);
         }},
        {"position -inf",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawCircle(1, 1, 1);
             s.setX(-inf);
         }},
        {"curve to 4e15",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().moveTo(0, 0);
             s.graphics().curveTo(4e15, 4e15, 10, 10);
         }},
        {"glow blur 1e9, strength inf",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawRect(5, 5, 10, 10);
             s.setFilters({GlowFilter{0xFF0000, 1, 1e9, 1e9, inf, 3, false, false}});
         }},
        {"shadow NaN",
         [](Shape& s) {
             s.graphics().beginFill(0x000000);
             s.graphics().drawRect(5, 5, 10, 10);
             s.setFilters(
                 {DropShadowFilter{nan, nan, 0, nan, nan, -inf, nan, 3, false, false, false}});
         }},
        {"blur inf on a huge child",
         [](Shape& s) {
             s.graphics().lineStyle(1e12, 0x000000, 1);
             s.graphics().drawRect(0, 0, 1e12, 1e12);
             s.setFilters({BlurFilter{inf, nan, 2}});
         }},
    };
    for (const auto& c : cases) {
        auto scene = std::make_shared<Sprite>();
        auto bad = std::make_shared<Shape>();
        c.make(*bad);
        scene->addChild(bad);
        scene->addChild(box(40, 30, 10, 10, 0x0000FF));  // drawn after the bad one
        const Image img = render(scene);
        EXPECT_EQ(img.at(45, 35), 0xFF0000FFu) << c.name;
        // Into a bitmap too, where the touched area comes back in whole pixels.
        const cairo::Surface target = cairo::imageSurface(CAIRO_FORMAT_ARGB32, kW, kH);
        const auto r = Renderer::drawIntoBitmap(*scene, Matrix(), target.get());
        cairo_surface_flush(target.get());
        const auto* px =
            reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target.get()));
        EXPECT_EQ(px[35 * (cairo_image_surface_get_stride(target.get()) / 4) + 45], 0xFF0000FFu)
            << c.name;
        EXPECT_LE(r.x1 - r.x0, kW + 4) << c.name;
    }
}

// Whatever lies outside the target is skipped, so check what reaches in from just outside:
// the same scene drawn into a larger image, shifted by whole pixels, must show the same pixels.
TEST(Rendering, ObjectsJustOutsideTheTargetStillDrawWhatReachesIn) {
    auto scene = std::make_shared<Sprite>();
    auto left = disc(0, 0, 11, 0x2040FF);
    left->setPosition(-10.4, 20.3);  // reaches about one pixel in
    scene->addChild(left);
    auto corner = box(0, 0, 30, 6, 0xD02020);
    corner->graphics().clear();
    corner->graphics().lineStyle(4, 0x000000, 1, CapsStyle::Square, JointStyle::Miter);
    corner->graphics().beginFill(0xD02020);
    corner->graphics().drawRect(0, 0, 30, 6);
    corner->graphics().endFill();
    corner->setPosition(kW + 1.5, -9.2);
    corner->setRotation(80);
    scene->addChild(corner);
    auto hair = std::make_shared<Shape>();
    hair->graphics().lineStyle(0, 0x000000, 1);
    hair->graphics().moveTo(-0.6, 0);
    hair->graphics().lineTo(-0.6, kH);
    scene->addChild(hair);
    auto data = std::make_shared<BitmapData>(8, 8, true, 0xFF30A030);
    auto bm = std::make_shared<Bitmap>(data);
    bm->setPosition(20, kH - 2);
    scene->addChild(bm);
    auto glowing = box(0, 0, 10, 10, 0xF5C400);
    glowing->setPosition(20, -11);  // only its glow reaches in
    glowing->setFilters({GlowFilter{0x000000, 1, 4, 4, 3, 1, false, false}});
    scene->addChild(glowing);
    auto label = std::make_shared<TextField>();
    label->setText("MMMM");
    label->setPosition(-20.5, 28);
    scene->addChild(label);

    auto draw = [&scene](int w, int h, double shiftX, double shiftY) {
        const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        {
            const cairo::Context context = cairo::contextFor(s.get());
            cairo_t* cr = context.get();
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            Renderer renderer;
            renderer.renderObject(*scene, cr, Matrix(1, 0, 0, 1, shiftX, shiftY));
        }
        Image img = imageOf(s.get());
        return img;
    };
    const Image small = draw(kW, kH, 0, 0);
    const Image large = draw(kW + 64, kH + 64, 32, 32);
    int painted = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(small.at(x, y), large.at(x + 32, y + 32)) << x << "," << y;
            painted += small.at(x, y) != 0xFFFFFFFFu ? 1 : 0;
        }
    }
    EXPECT_NE(small.at(0, 20), 0xFFFFFFFFu);       // the disc's edge
    EXPECT_NE(small.at(kW - 1, 0), 0xFFFFFFFFu);   // the stroked corner
    EXPECT_NE(small.at(24, kH - 1), 0xFFFFFFFFu);  // the bitmap
    EXPECT_NE(small.at(25, 0), 0xFFFFFFFFu);       // the glow
    EXPECT_GT(painted, 100);
}

TEST(Text, IsLaidOutExactlyAsWideAsMeasured) {
    struct Case {
        const char* text;
        const char* font;
        double size, letterSpacing;
        bool kerning, wrap;
    };
    const Case cases[] = {
        {"START GAME", "Arial Black", 24, -0.5, true, false},
        {"Sorry, Leaderboards are not available for this game.", "Arial", 12, 0, false, true},
        {"$1,234.56", "Arial", 14, 0, false, false},
        {"AVATAR Wy", "Arial", 18, 1.5, true, false},
        {"two\nlines", "Arial Black", 12, 0, false, false},
    };
    TextLayoutCache cache;
    for (const auto& c : cases) {
        TextField tf;
        TextFormat f;
        f.font = c.font;
        f.size = c.size;
        f.letterSpacing = c.letterSpacing;
        f.kerning = c.kerning;
        tf.setDefaultTextFormat(f);
        tf.setWidth(150);
        tf.setWordWrap(c.wrap);
        tf.setMultiline(true);
        tf.setText(c.text);
        const auto& e = cache.layout(tf);
        EXPECT_DOUBLE_EQ(e.width, tf.textWidth()) << c.text;
        EXPECT_DOUBLE_EQ(e.height, tf.textHeight()) << c.text;
    }
}

// A label is laid out once for its content and style: the drawing takes the layout its
// measuring made, and any change of text, face, size, alignment or wrapping is a layout of its
// own, kept in turn.
TEST(Text, MeasuringAndDrawingShareOneLayoutPerContentAndStyle) {
    TextFormat f;
    f.font = "Arial Black";
    f.size = 18;
    TextField tf;
    tf.setDefaultTextFormat(f);
    tf.setWidth(200);
    tf.setText("Taco Time");
    const PangoLayout* measured = detail::laidOutText("Taco Time", f, std::nullopt).layout.get();
    TextLayoutCache cache;
    EXPECT_EQ(cache.layout(tf).layout.get(), measured);
    struct Variant {
        const char* what;
        std::string text;
        std::function<void(TextFormat&)> change;
        std::optional<double> wrap;
    };
    const Variant variants[] = {
        {"text", "Taco Tim", [](TextFormat&) {}, std::nullopt},
        {"size", "Taco Time", [](TextFormat& v) { v.size = 19; }, std::nullopt},
        {"face", "Taco Time", [](TextFormat& v) { v.font = "Arial"; }, std::nullopt},
        {"italic", "Taco Time", [](TextFormat& v) { v.italic = true; }, std::nullopt},
        {"alignment", "Taco Time", [](TextFormat& v) { v.align = TextAlign::Center; },
         std::nullopt},
        {"spacing", "Taco Time", [](TextFormat& v) { v.letterSpacing = 1; }, std::nullopt},
        {"wrapping", "Taco Time", [](TextFormat&) {}, 196.0},
    };
    for (const auto& v : variants) {
        TextFormat g = f;
        v.change(g);
        const PangoLayout* other = detail::laidOutText(v.text, g, v.wrap).layout.get();
        EXPECT_NE(other, measured) << v.what;
        EXPECT_EQ(detail::laidOutText(v.text, g, v.wrap).layout.get(), other) << v.what;
    }
}

// The ink of a drawn label, left to right, at a given drawing scale.
std::pair<int, int> inkSpan(const TextField& tf, double scale) {
    const int w = static_cast<int>(220 * scale), h = static_cast<int>(40 * scale);
    const cairo::Surface s = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
    {
        const cairo::Context context = cairo::contextFor(s.get());
        cairo_t* cr = context.get();
        Renderer r;
        r.renderObject(tf, cr, Matrix(scale, 0, 0, scale, 0, 0), scale, scale);
    }
    cairo_surface_flush(s.get());
    const int stride = cairo_image_surface_get_stride(s.get()) / 4;
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s.get()));
    int lo = w, hi = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((px[y * stride + x] >> 24) > 96) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    return {lo, hi};
}

TEST(Text, KeepsItsWidthAtEveryWindowScaleAndAlignsInTheBox) {
    TextField tf;
    TextFormat f;
    f.font = "Arial Black";
    f.size = 20;
    f.align = TextAlign::Center;
    tf.setDefaultTextFormat(f);
    tf.setWidth(220);
    tf.setHeight(40);
    tf.setText("TACO TIME");
    const auto [lo1, hi1] = inkSpan(tf, 1);
    const auto [lo2, hi2] = inkSpan(tf, 2);
    ASSERT_LT(lo1, hi1);
    EXPECT_NEAR(hi2 - lo2, 2 * (hi1 - lo1), 3);  // unhinted: no drift from scaling
    EXPECT_LE(hi1 - lo1 + 1, tf.textWidth() + 1);
    EXPECT_GE(hi1 - lo1 + 1, tf.textWidth() - 6);
    EXPECT_NEAR((lo1 + hi1) / 2.0, 110, 2);  // centred in the box
}

TEST(Window, PointerMapsBackThroughTheExactFitStretch) {
    struct Case {
        Point window;
        double ww, wh;
        Point stage;
    };
    const Case cases[] = {
        {{0, 0}, 640, 480, {0, 0}},
        {{320, 240}, 640, 480, {320, 240}},
        {{640, 480}, 1280, 960, {320, 240}},
        {{400, 240}, 800, 480, {320, 240}},    // wider window: only x is squeezed
        {{100, 300}, 640, 600, {100, 240}},    // taller window: only y
        {{-50, 1000}, 1280, 960, {-25, 500}},  // outside while a button is held
        {{7, 7}, 0, 0, {0, 0}},                // a minimised window maps nowhere odd
    };
    for (const auto& c : cases) {
        const Point p = windowToStage(c.window, c.ww, c.wh, 640, 480);
        EXPECT_DOUBLE_EQ(p.x, c.stage.x) << c.window.x << "," << c.window.y;
        EXPECT_DOUBLE_EQ(p.y, c.stage.y) << c.window.x << "," << c.window.y;
    }
}

TEST(Window, PacingKeepsAFixedStepAndNeverCatchesUp) {
    using namespace std::chrono;
    using Clock = FramePacer::Clock;
    const Clock::time_point t0{};
    const auto period = duration_cast<Clock::duration>(duration<double>(1.0 / 30));
    FramePacer pacer(t0);
    // On time: frames are due one period apart, whatever the frame took.
    EXPECT_EQ(pacer.next(t0 + milliseconds(5), period), t0 + period);
    EXPECT_EQ(pacer.next(t0 + period + milliseconds(30), period), t0 + 2 * period);
    // A frame that took 200 ms: the next is due at once, then one period apart again; the six
    // frames missed meanwhile are never run.
    const auto late = t0 + 2 * period + milliseconds(200);
    EXPECT_EQ(pacer.next(late, period), late);
    EXPECT_EQ(pacer.next(late + milliseconds(1), period), late + period);
    EXPECT_EQ(pacer.next(late + period + milliseconds(1), period), late + 2 * period);
}

TEST(Window, KeysMapToTheRuntimeKeyCodes) {
    EXPECT_EQ(keyCodeForSdlKey('a'), 65u);
    EXPECT_EQ(keyCodeForSdlKey('z'), 90u);
    EXPECT_EQ(keyCodeForSdlKey('7'), 55u);
    EXPECT_EQ(keyCodeForSdlKey('\r'), 13u);
    EXPECT_EQ(keyCodeForSdlKey('\b'), 8u);
    EXPECT_EQ(keyCodeForSdlKey(27), 27u);
    EXPECT_EQ(keyCodeForSdlKey(' '), 32u);
}

}  // namespace
}  // namespace host
