// The filter kernels, pixel for pixel: each filter kind on a fixed, varied image gives the very
// pixels it always gave. The checksums are the outputs of the exact integer kernels; a faster
// kernel must reproduce them bit for bit.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/CairoHandles.h"
#include "host/FilterEffects.h"

namespace host {
namespace {

// Scrambles the bits so that neighbouring inputs give unlike results. It is plain 32-bit
// arithmetic and not a library generator, so the image is the same on every platform. Changing a
// constant here changes the image and with it every checksum in the table.
std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

// Clear room around an object of hard and soft edges, opaque and see-through parts, noise and
// thin lines, premultiplied as cairo keeps it.
cairo::Surface testImage(int w, int h) {
    cairo::Surface image = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_t* s = image.get();
    // Cairo has to be flushed before its pixels are touched directly, and told afterwards with
    // mark_dirty that they changed.
    cairo_surface_flush(s);
    auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // The stride comes in bytes and may be larger than a row of pixels, so rows are stepped by it
    // and not by w.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    // The same margin is used on all four sides. A 61 by 47 image gives 12, so the object covers
    // 12 to 48 across and 12 to 34 down.
    const int room = w / 5;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = 0;
            const bool inside = x >= room && x < w - room && y >= room && y < h - room;
            if (inside) {
                // Rows start 7919 apart, far more than the width, so no two pixels get the same
                // input.
                const std::uint32_t r = mix(static_cast<std::uint32_t>(y * 7919 + x));
                const double dx = (x - w / 2.0) / (w / 4.0), dy = (y - h / 2.0) / (h / 4.0);
                std::uint32_t a;
                // The order of the branches matters: the ellipse comes first, so the diagonal gaps
                // and the lines appear only outside it.
                if (dx * dx + dy * dy < 1) {
                    a = 255;  // an opaque ellipse
                } else if ((x + y) % 9 == 0) {
                    a = 0;  // diagonal gaps
                } else if (x % 4 == 0) {
                    a = 255;  // hard lines
                } else {
                    a = r & 0xFF;  // noise
                }
                // Multiplies the colour by the alpha, as the premultiplied format requires, with
                // 127 added for rounding: 200 at alpha 128 gives (25600 + 127) / 255 = 100. No
                // channel can exceed the alpha.
                auto ch = [&](int shift) { return (((r >> shift) & 0xFF) * a + 127) / 255; };
                // The colours use the upper three bytes of r, because the lowest one already
                // serves as the noise alpha.
                v = (a << 24) | (ch(8) << 16) | (ch(16) << 8) | ch(24);
            }
            px[y * stride + x] = v;
        }
    }
    cairo_surface_mark_dirty(s);
    return image;
}

std::uint32_t checksum(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    std::uint32_t sum = 2166136261u;  // FNV-1a over the pixels
    // Only real pixels are counted; padding at the end of a row has no defined content and would
    // make the sum unstable.
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            std::uint32_t v = px[y * stride + x];
            // Bytes are taken from the value, lowest first, and not from memory, so the byte order
            // of the machine does not matter.
            for (int b = 0; b < 4; ++b) {
                sum = (sum ^ (v & 0xFF)) * 16777619u;
                v >>= 8;
            }
        }
    }
    return sum;
}

// One filter applied to one image size, with the checksum expected of the result. The name becomes
// part of the test's name, so it must be unique and free of spaces and punctuation.
struct KernelCase {
    std::string name;
    Filter filter;
    // Used for both axes.
    double scale;
    int w, h;
    std::uint32_t sum;
};

// DropShadowFilter: distance, angle, color, alpha, blurX, blurY, strength, quality, inner,
// knockout, hideObject. GlowFilter: color, alpha, blurX, blurY, strength, quality, inner,
// knockout.
const std::vector<KernelCase>& kernelCases() {
    // Built on the first call, so test registration, which happens before main, can already ask
    // for the size and the names.
    static const std::vector<KernelCase> cases = {
        {"glow_outer", GlowFilter{0x2040FF, 1, 8, 8, 2, 1, false, false}, 1, 61, 47, 0x8FE8E352},
        {"glow_outer_hard", GlowFilter{0x000000, 1, 1.2, 1.2, 1000, 1, false, false}, 1, 61, 47,
         0xACEC0AC4},
        {"glow_outer_q3", GlowFilter{0xFFF6A2, 0.6, 3, 5, 2.5, 3, false, false}, 2, 61, 47,
         0xFC0F9E3E},
        {"glow_inner", GlowFilter{0xFFFFFF, 1, 8, 8, 2, 1, true, false}, 1, 61, 47, 0xB50CE3C2},
        {"glow_inner_q2", GlowFilter{0x801000, 0.8, 4.5, 2.2, 0.7, 2, true, false}, 2, 63, 45,
         0x0191BC35},
        {"glow_knockout", GlowFilter{0x20FF40, 1, 6, 6, 3, 1, false, true}, 1, 61, 47, 0x4A31F888},
        {"glow_inner_knockout", GlowFilter{0x20FF40, 0.5, 5, 5, 1.5, 2, true, true}, 1, 61, 47,
         0x94113F5B},
        {"shadow_outer", DropShadowFilter{4, 45, 0x000000, 1, 4, 4, 1, 1, false, false, false}, 1,
         61, 47, 0x1840DAFC},
        {"shadow_outer_2x",
         DropShadowFilter{6, 45, 0x000000, 0.35, 8, 8, 1, 2, false, false, false}, 2, 64, 48,
         0xD5304E65},
        {"shadow_outer_colour",
         DropShadowFilter{3.3, 117, 0x30F080, 0.7, 3.3, 7.1, 2.5, 2, false, false, false}, 1, 61,
         47, 0x0DAA9E2B},
        {"shadow_inner", DropShadowFilter{5, 282, 0x000000, 1, 12, 12, 0.26, 1, true, false, false},
         1, 61, 47, 0x7BB87585},
        {"shadow_inner_2x",
         DropShadowFilter{2.5, 30, 0x4000C0, 0.9, 3, 3, 4, 3, true, false, false}, 2, 59, 49,
         0x9FDA0AF7},
        {"shadow_knockout", DropShadowFilter{4, 200, 0x102030, 1, 5, 5, 1.5, 1, false, true, false},
         1, 61, 47, 0xC6B949BD},
        {"shadow_inner_knockout",
         DropShadowFilter{4, 330, 0xFF8000, 1, 5, 3, 2, 1, true, true, false}, 1, 61, 47,
         0x7DFA1F65},
        {"shadow_hide_object",
         DropShadowFilter{5, 200, 0x30F080, 0.7, 3.3, 7.1, 2.5, 2, false, false, true}, 1, 61, 47,
         0x5BE21E04},
        {"shadow_hide_object_2x",
         DropShadowFilter{3, 90, 0x000000, 0.5, 6, 6, 1, 1, false, false, true}, 2, 62, 47,
         0x1C11D3C9},
        {"blur", BlurFilter{8, 8, 1}, 1, 61, 47, 0x67C63827},
        {"blur_odd_q2", BlurFilter{3.5, 1.5, 2}, 1, 61, 47, 0x23EE1D6B},
        {"blur_wide_q3_2x", BlurFilter{11, 2, 3}, 2, 65, 43, 0x602E910F},
        {"blur_x_only", BlurFilter{5, 0, 1}, 1, 61, 47, 0xD4FD11C1},
    };
    return cases;
}

// The parameter is an index into the table and not the case itself.
class KernelOutput : public ::testing::TestWithParam<std::size_t> {};

TEST_P(KernelOutput, IsTheExactKernelsOutput) {
    const KernelCase& c = kernelCases()[GetParam()];
    const cairo::Surface s = testImage(c.w, c.h);
    // The filter works in place: the surface that held the test image holds the result afterwards.
    effects::apply(s.get(), c.filter, c.scale, c.scale);
    const std::uint32_t got = checksum(s.get());
    // Printed in hexadecimal, so a mismatch can be compared directly with the table.
    EXPECT_EQ(got, c.sum) << std::hex << "0x" << got;
}

// The range stops before the size, so each row becomes one test and a new row needs no change
// here.
INSTANTIATE_TEST_SUITE_P(Filters, KernelOutput,
                         ::testing::Range<std::size_t>(0, kernelCases().size()),
                         [](const auto& p) { return kernelCases()[p.param].name; });

}  // namespace
}  // namespace host
