// Bitmap pixel operations: these decide where topping pieces land, so values are checked exactly.
#include <gtest/gtest.h>

#include <unistd.h>
#include <optional>
#include <vector>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>

#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/Png.h"
#include "host/Shape.h"
#include "host/Sprite.h"

namespace host {
namespace {

TEST(BitmapData, StoresColoursAndReadsThemBackUnpremultiplied) {
    struct Case {
        std::uint32_t written, read;
    };
    // Premultiplied storage: full and zero alpha are exact, others round their colour channels.
    const Case cases[] = {
        {0xFF123456, 0xFF123456}, {0x00123456, 0x00000000}, {0x80FF0000, 0x80FF0000},
        {0x40336699, 0x40346897}, {0x01FFFFFF, 0x01FFFFFF}, {0xFE010203, 0xFE010203},
    };
    for (const auto& c : cases) {
        BitmapData b(2, 2, true, 0);
        b.setPixel32(1, 0, c.written);
        EXPECT_EQ(b.getPixel32(1, 0), c.read) << std::hex << c.written;
        EXPECT_EQ(b.getPixel32(0, 0), 0u);
        EXPECT_EQ(b.getPixel(1, 0), c.read & 0xFFFFFFu);
    }
}

TEST(BitmapData, OpaqueBitmapsKeepFullAlpha) {
    BitmapData b(3, 3, false, 0x00112233);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFF112233u);
    b.setPixel32(0, 0, 0x10AABBCC);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFFAABBCCu);
}

TEST(BitmapData, OutsideReadsZeroAndWritesNothing) {
    BitmapData b(4, 3, true, 0xFFFFFFFF);
    b.setPixel32(-1, 0, 0);
    b.setPixel32(4, 0, 0);
    b.setPixel32(0, 3, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            ASSERT_EQ(b.getPixel32(x, y), 0xFFFFFFFFu);
        }
    }
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(4, 2), 0u);
    EXPECT_EQ(b.alphaAt(0, -1), 0);
}

TEST(BitmapData, FillRectClipsAndRoundsEdgesDown) {
    BitmapData b(6, 4, true, 0);
    b.fillRect({0.5, 0.9, 2, 2}, 0xFF00FF00);  // covers x 0..1, y 0..1 (edges floored: 0..2.5->2)
    b.fillRect({4, 2, 10, 10}, 0xFFFF0000);    // clipped at the right and bottom
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            std::uint32_t want = 0;
            if (x < 2 && y < 2) {
                want = 0xFF00FF00;
            }
            if (x >= 4 && y >= 2) {
                want = 0xFFFF0000;
            }
            EXPECT_EQ(b.getPixel32(x, y), want) << x << "," << y;
        }
    }
    // Filling with 0 clears, and a clear over everything leaves nothing marked as used.
    b.fill(0);
    EXPECT_TRUE(b.usedArea().empty());
    EXPECT_EQ(b.getPixel32(5, 3), 0u);
}

TEST(BitmapData, HitTestPicksThePixelByFloorAndNeverHitsOutside) {
    BitmapData b(4, 4, true, 0);
    b.setPixel32(2, 1, 0xFF000000);  // fully opaque
    b.setPixel32(3, 3, 0xFE000000);  // one short of opaque
    struct Case {
        double x, y;
        unsigned threshold;
        bool hit;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {2.0, 1.0, 255, true},    {2.999, 1.999, 255, true}, {3.0, 1.0, 255, false},
        {1.999, 1.5, 255, false}, {2.5, 0.999, 255, false},  {3.5, 3.5, 255, false},
        {3.5, 3.5, 254, true},    {0.5, 0.5, 0, true},       {0.5, 0.5, 1, false},
        {-0.001, 0.5, 0, false},  {4.0, 0.5, 0, false},      {0.5, 4.0, 0, false},
        {-1e300, 0.5, 0, false},  {1e300, 0.5, 0, false},    {nan, 1.0, 0, false},
        {2.5, nan, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.hitTestPoint(c.x, c.y, c.threshold), c.hit)
            << c.x << "," << c.y << " threshold " << c.threshold;
    }
    // The first point shifts the bitmap: (12, 6) - (10, 5) is pixel (2, 1).
    EXPECT_TRUE(b.hitTest({10, 5}, 255, {12.5, 6.5}));
    EXPECT_FALSE(b.hitTest({10, 5}, 255, {2.5, 1.5}));
}

TEST(BitmapData, CopyPixelsReplacesAndClips) {
    BitmapData src(3, 2, true, 0);
    src.setPixel32(0, 0, 0xFF0000FF);
    src.setPixel32(1, 0, 0x80FF0000);
    // (2, 0) and row 1 stay transparent.
    BitmapData dst(4, 4, true, 0xFFFFFFFF);
    dst.copyPixels(src, src.rect(), {2, 3});  // only the top row of src fits, and 2 columns
    EXPECT_EQ(dst.getPixel32(2, 3), 0xFF0000FFu);
    EXPECT_EQ(dst.getPixel32(3, 3), 0x80FF0000u);  // replaced, not merged
    EXPECT_EQ(dst.getPixel32(1, 3), 0xFFFFFFFFu);
    EXPECT_EQ(dst.getPixel32(2, 2), 0xFFFFFFFFu);

    // A source rectangle reaching past the source, copied partly off the left edge: source
    // (x, y) lands on (x - 2, y + 1).
    BitmapData dst2(4, 4, true, 0xFFFFFFFF);
    dst2.copyPixels(src, {1, 0, 10, 10}, {-1, 1});
    EXPECT_EQ(dst2.getPixel32(0, 1), 0u);           // source (2, 0), transparent, replaces
    EXPECT_EQ(dst2.getPixel32(0, 2), 0u);           // source (2, 1)
    EXPECT_EQ(dst2.getPixel32(1, 1), 0xFFFFFFFFu);  // source (3, 0) does not exist
    EXPECT_EQ(dst2.getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(dst2.getPixel32(0, 3), 0xFFFFFFFFu);
}

TEST(BitmapData, CopyPixelsWithMergeAlphaCompositesOverExactly) {
    struct Case {
        std::uint32_t src, dst, out;
    };
    const Case cases[] = {
        {0x00000000, 0xFF336699, 0xFF336699},  // transparent source leaves the pixel
        {0xFF102030, 0x80FFFFFF, 0xFF102030},  // opaque source replaces
        {0x80FF0000, 0xFF0000FF, 0xFF80007F},  // half red over blue
        {0x80FF0000, 0x00000000, 0x80FF0000},  // over nothing
        {0x80000000, 0x80000000, 0xC0000000},  // 128 + 128 * 127 / 255 = 191.75 -> 192
        {0xFE000000, 0xFE000000, 0xFF000000},  // two nearly opaque pixels make an opaque one
        {0x01000000, 0x01000000, 0x02000000},
    };
    for (const auto& c : cases) {
        BitmapData src(1, 1, true, c.src);
        BitmapData dst(1, 1, true, c.dst);
        dst.copyPixels(src, src.rect(), {0, 0}, true);
        EXPECT_EQ(dst.getPixel32(0, 0), c.out) << std::hex << c.src << " over " << c.dst;
    }
}

TEST(BitmapData, MergingSkipsOnlyWhatIsTransparent) {
    // A layer with content in a small area, composited into a composite with other content.
    BitmapData layer(64, 32, true, 0);
    layer.fillRect({10, 5, 4, 3}, 0xFF00FF00);
    layer.setPixel32(40, 20, 0x80000000);
    BitmapData composite(64, 32, true, 0);
    composite.fillRect({0, 0, 64, 1}, 0xFFFF0000);
    composite.copyPixels(layer, layer.rect(), {0, 0}, true);
    EXPECT_EQ(composite.getPixel32(5, 0), 0xFFFF0000u);
    EXPECT_EQ(composite.getPixel32(11, 6), 0xFF00FF00u);
    EXPECT_EQ(composite.getPixel32(40, 20), 0x80000000u);
    EXPECT_EQ(composite.getPixel32(41, 20), 0u);
    // Rebuilt from nothing, as the pile does after each landing.
    composite.fill(0);
    composite.copyPixels(layer, layer.rect(), {0, 0}, true);
    EXPECT_EQ(composite.getPixel32(5, 0), 0u);
    EXPECT_EQ(composite.getPixel32(13, 7), 0xFF00FF00u);
    EXPECT_EQ(composite.getPixel32(14, 7), 0u);
}

TEST(BitmapData, CopyWithinOneBitmapOverlapping) {
    BitmapData b(5, 1, true, 0);
    for (int x = 0; x < 5; ++x) {
        b.setPixel32(x, 0, 0xFF000000u | static_cast<std::uint32_t>(x));
    }
    b.copyPixels(b, {0, 0, 4, 1}, {1, 0});
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000000u);
    for (int x = 1; x < 5; ++x) {
        EXPECT_EQ(b.getPixel32(x, 0), 0xFF000000u | (x - 1u));
    }
}

TEST(BitmapData, DisposedBitmapsDoNothing) {
    BitmapData b(4, 4, true, 0xFFFFFFFF);
    b.dispose();
    EXPECT_EQ(b.width(), 0);
    EXPECT_FALSE(b.hitTestPoint(1, 1, 0));
    EXPECT_EQ(b.getPixel32(1, 1), 0u);
    b.fill(0xFF000000);
    BitmapData other(2, 2, true, 0xFFFFFFFF);
    other.copyPixels(b, {0, 0, 2, 2}, {0, 0});
    EXPECT_EQ(other.getPixel32(0, 0), 0xFFFFFFFFu);
}

// Every change since a version lies within changedSince(version): writes, fills, copies,
// clears; a change too long ago or a disposed bitmap answer unknown.
TEST(BitmapData, KnowsWhereItChangedSinceAVersion) {
    using Area = BitmapData::Area;
    auto same = [](const std::optional<Area>& a, Area b) {
        return a && a->x0 == b.x0 && a->y0 == b.y0 && a->x1 == b.x1 && a->y1 == b.y1;
    };
    BitmapData b(40, 30, true, 0);
    const std::uint64_t v0 = b.version();
    EXPECT_TRUE(same(b.changedSince(v0), {}));
    b.setPixel32(3, 4, 0xFF112233);
    EXPECT_TRUE(same(b.changedSince(v0), {3, 4, 4, 5}));
    const std::uint64_t v1 = b.version();
    b.fillRect({10.5, 2, 5, 6}, 0xFF00FF00);
    BitmapData src(8, 8, true, 0xFF0000FF);
    b.copyPixels(src, src.rect(), {30, 25}, true);  // clipped to the bitmap
    EXPECT_TRUE(same(b.changedSince(v1), {10, 2, 38, 30}));
    EXPECT_TRUE(same(b.changedSince(v0), {3, 2, 38, 30}));
    const std::uint64_t v2 = b.version();
    b.fillRect({0, 0, 12, 12}, 0);  // clears only what held anything
    EXPECT_TRUE(same(b.changedSince(v2), {3, 2, 12, 12}));
    EXPECT_EQ(b.changedSince(b.version() + 1), std::nullopt);
    const std::uint64_t v3 = b.version();
    for (int i = 0; i < 40; ++i) {
        b.setPixel32(i, 0, 0xFFFFFFFF);
    }
    EXPECT_EQ(b.changedSince(v3), std::nullopt);  // too many changes ago
    const std::uint64_t v4 = b.version();
    b.dispose();
    EXPECT_EQ(b.changedSince(v4), std::nullopt);
}

// A bitmap made where another was freed never passes for it: no two share a version.
TEST(BitmapData, NoTwoBitmapsShareAVersion) {
    std::vector<std::uint64_t> versions;
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_unique<BitmapData>(8, 8, true, 0);
        versions.push_back(b->version());
        b->setPixel32(i, 1, 0xFF102030);
        versions.push_back(b->version());
    }
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(std::adjacent_find(versions.begin(), versions.end()), versions.end());
}

// --- drawing into bitmaps ---------------------------------------------------------------------

std::shared_ptr<Shape> rectShape(double w, double h, std::uint32_t color = 0xFF0000,
                                 double alpha = 1) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

// Is (px, py) inside the rectangle [0,w]x[0,h] mapped through m?
bool insideMapped(const Matrix& m, double w, double h, double px, double py) {
    const Point local = m.inverted().transformPoint({px, py});
    return local.x > 0 && local.x < w && local.y > 0 && local.y < h;
}

// A shared copy shows the same pixels; whichever of the two is changed, by any operation, or
// disposed of, the other keeps what it had.
TEST(BitmapData, ASharedCopyIsItsOwnOnceEitherChanges) {
    const BitmapData stamp(2, 2, true, 0xFF00FF00);
    const auto shape = rectShape(3, 3);
    struct Case {
        const char* name;
        std::function<void(BitmapData&)> change;
    };
    const Case cases[] = {
        {"setPixel32", [](BitmapData& b) { b.setPixel32(1, 1, 0xFF0000FF); }},
        {"fillRect",
         [](BitmapData& b) {
             b.fillRect({0, 0, 2, 2}, 0xFF0000FF);
         }},
        {"clear", [](BitmapData& b) { b.fill(0); }},
        {"copyPixels",
         [&](BitmapData& b) {
             b.copyPixels(stamp, stamp.rect(), {1, 1});
         }},
        {"copy within",
         [](BitmapData& b) {
             b.copyPixels(b, {0, 0, 2, 2}, {1, 1});
         }},
        {"draw", [&](BitmapData& b) { b.draw(*shape); }},
        {"dispose", [](BitmapData& b) { b.dispose(); }},
    };
    for (const auto& c : cases) {
        for (const bool changeTheCopy : {true, false}) {
            auto original = std::make_shared<BitmapData>(4, 4, true, 0);
            original->fillRect({1, 0, 2, 4}, 0x80336699);
            auto copy = original->sharedCopy();
            EXPECT_NE(copy->version(), original->version());
            BitmapData& changed = changeTheCopy ? *copy : *original;
            BitmapData& kept = changeTheCopy ? *original : *copy;
            std::vector<std::uint32_t> before;
            for (int i = 0; i < 16; ++i) {
                before.push_back(kept.getPixel32(i % 4, i / 4));
            }
            const std::uint64_t keptVersion = kept.version();
            c.change(changed);
            EXPECT_EQ(kept.version(), keptVersion) << c.name;
            ASSERT_EQ(kept.width(), 4) << c.name;
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(kept.getPixel32(i % 4, i / 4), before[i])
                    << c.name << (changeTheCopy ? " in the copy" : " in the original") << " at "
                    << i;
            }
            EXPECT_TRUE(changed.disposed() || changed.getPixel32(1, 1) != before[5]) << c.name;
        }
    }
}

// A copy outlives its original, and copies of copies share as well.
TEST(BitmapData, ASharedCopyOutlivesItsOriginal) {
    auto original = std::make_shared<BitmapData>(3, 2, true, 0xFF445566);
    auto copy = original->sharedCopy();
    auto copyOfCopy = copy->sharedCopy();
    original.reset();
    EXPECT_EQ(copy->getPixel32(2, 1), 0xFF445566u);
    copy->setPixel32(2, 1, 0xFF000000);
    EXPECT_EQ(copyOfCopy->getPixel32(2, 1), 0xFF445566u);
    EXPECT_EQ(copy->getPixel32(2, 1), 0xFF000000u);
    EXPECT_EQ(copy->getPixel32(0, 0), 0xFF445566u);
}

TEST(BitmapDataDraw, APixelIsCoveredWhenItsCentreIsInside) {
    auto piece = rectShape(10, 4);
    piece->setPosition(100, 100);  // the object's own transform is ignored by draw
    piece->setAlpha(0.2);
    for (double degrees : {0.0, 90.0, 30.0, 45.0, -120.0, 200.0}) {
        BitmapData b(40, 40, true, 0);
        Matrix m;
        m.rotate(degrees * std::numbers::pi / 180);
        m.translate(20.3, 17.6);
        b.draw(*piece, m);
        int covered = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside = insideMapped(m, 10, 4, x + 0.5, y + 0.5);
                const std::uint32_t want = inside ? 0xFFFF0000u : 0u;
                ASSERT_EQ(b.getPixel32(x, y), want) << degrees << " deg at " << x << "," << y;
                covered += inside ? 1 : 0;
            }
        }
        EXPECT_NEAR(covered, 40, 6) << degrees;  // about the area: no antialiased fringe
    }
}

TEST(BitmapDataDraw, DrawsOverExistingPixelsAndTracksTheUsedArea) {
    BitmapData b(50, 50, true, 0);
    auto a = rectShape(5, 5, 0x0000FF);
    b.draw(*a, Matrix(1, 0, 0, 1, 2, 2));
    auto half = rectShape(5, 5, 0xFF0000, 0.5);
    b.draw(*half, Matrix(1, 0, 0, 1, 4, 4));
    EXPECT_EQ(b.getPixel32(2, 2), 0xFF0000FFu);
    const std::uint32_t mixed = b.getPixel32(5, 5);  // half red over blue
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 1);
    const std::uint32_t alone = b.getPixel32(8, 8);  // half red over nothing: never opaque
    EXPECT_LT(alone >> 24, 255u);
    EXPECT_GT(alone >> 24, 0u);
    const BitmapData::Area used = b.usedArea();
    EXPECT_LE(used.x0, 2);
    EXPECT_LE(used.y0, 2);
    EXPECT_GE(used.x1, 9);
    EXPECT_GE(used.y1, 9);
    EXPECT_LE(used.x1, 12);  // bounded near the drawings, not the whole bitmap
}

TEST(BitmapDataDraw, ChildrenKeepTheirTransformsAndTheSameDrawRepeatsExactly) {
    auto holder = std::make_shared<Sprite>();
    auto child = rectShape(6, 2, 0x00FF00);
    child->setRotation(30);
    child->setPosition(3, 1);
    holder->addChild(child);
    holder->setScale(3);  // ignored: the matrix replaces it
    BitmapData first(20, 20, true, 0), second(20, 20, true, 0);
    Matrix m;
    m.rotate(0.7);
    m.translate(9.25, 4.5);
    first.draw(*holder, m);
    second.draw(*holder, m);
    const Matrix childToBitmap = child->matrix() * m;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            ASSERT_EQ(first.getPixel32(x, y), second.getPixel32(x, y));
            const bool inside = insideMapped(childToBitmap, 6, 2, x + 0.5, y + 0.5);
            ASSERT_EQ(first.alphaAt(x, y), inside ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(BitmapDataDraw, HiddenChildrenAreNotDrawnButAHiddenSourceIs) {
    auto holder = std::make_shared<Sprite>();
    auto shown = rectShape(2, 2);
    auto hidden = rectShape(2, 2);
    hidden->setX(5);
    hidden->setVisible(false);
    holder->addChild(shown);
    holder->addChild(hidden);
    holder->setVisible(false);
    BitmapData b(10, 4, true, 0);
    b.draw(*holder);
    EXPECT_EQ(b.alphaAt(0, 0), 255);
    EXPECT_EQ(b.alphaAt(5, 0), 0);
}

TEST(BitmapDataDraw, ABitmapDrawnIntoABitmapSamplesNearest) {
    auto data = std::make_shared<BitmapData>(2, 2, true, 0);
    data->setPixel32(0, 0, 0xFFFF0000);
    data->setPixel32(1, 1, 0x80000000);
    auto view = std::make_shared<Bitmap>(data);
    BitmapData b(8, 8, true, 0);
    b.draw(*view, Matrix(2, 0, 0, 2, 1, 1));  // scaled twice, shifted one pixel
    EXPECT_EQ(b.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(3, 2), 0u);  // source (1, 0) is empty
    EXPECT_EQ(b.getPixel32(2, 3), 0u);
    EXPECT_EQ(b.getPixel32(3, 3), 0x80000000u);  // source (1, 1) covers 3..4
    EXPECT_EQ(b.getPixel32(4, 4), 0x80000000u);
    EXPECT_EQ(b.getPixel32(5, 5), 0u);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// A PNG that states its size and holds nothing more: the size must be refused before any decode
// (cairo would call it "out of memory", or decode a small file of huge size whole).
void writePngHeader(const std::filesystem::path& file, std::uint32_t w, std::uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (const std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    bytes += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA; no CRC, no image data
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(PngRead, TheSizeIsCheckedFromTheHeaderBeforeDecoding) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("png_size_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const struct {
        std::uint32_t w, h;
    } tooLarge[] = {{4'000'000, 1}, {32767, 32767}, {16384, 16384},
                    {4097, 1},      {1, 4097},      {0xFFFFFFFF, 0xFFFFFFFF}};
    for (const auto& c : tooLarge) {
        const auto file = dir / "big.png";
        writePngHeader(file, c.w, c.h);
        const std::string expected = "bitmap too large: " + std::to_string(c.w) + " x " +
                                     std::to_string(c.h) + " pixels, at most 4096 x 4096";
        try {
            (void)readPng(file);
            ADD_FAILURE() << c.w << " x " << c.h << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
    // The limit itself is read, pixels and all.
    for (const auto& [w, h] : {std::pair{kMaxPngSide, 1u}, std::pair{1u, kMaxPngSide}}) {
        BitmapData edge(static_cast<int>(w), static_cast<int>(h), true, 0);
        edge.setPixel32(static_cast<int>(w) - 1, static_cast<int>(h) - 1, 0xFF336699);
        writeBitmapPng(edge, dir / "edge.png");
        const auto back = readPng(dir / "edge.png");
        EXPECT_EQ(back->width(), static_cast<int>(w));
        EXPECT_EQ(back->getPixel32(static_cast<int>(w) - 1, static_cast<int>(h) - 1), 0xFF336699u);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host
