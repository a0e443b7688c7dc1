#include "host/FilterEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace host::effects {

namespace {

struct Image {
    int width = 0, height = 0, stride = 0;  // stride in pixels
    std::uint32_t* pixels = nullptr;

    explicit Image(cairo_surface_t* s)
        : width(cairo_image_surface_get_width(s)),
          height(cairo_image_surface_get_height(s)),
          stride(cairo_image_surface_get_stride(s) / 4),
          pixels(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s))) {}
    std::uint32_t& at(int x, int y) { return pixels[y * stride + x]; }
};

// A channel as 20-bit fixed point (kOne for 1). The blur and the effect arithmetic are
// integer throughout, so a filter gives the same pixels on every machine and build, and costs
// no float conversions per pixel.
using Sample = std::uint32_t;
using Plane = std::vector<Sample>;
constexpr std::uint32_t kStep = 4112;  // one 8-bit step
constexpr std::uint32_t kOne = 255 * kStep;

// Box widths below this do nothing visible.
constexpr double kMinBlur = 1.0 + 1e-9;
// Filter sizes are clamped to what the art's filter model allows (and NaN reads as none).
constexpr double kMaxBlur = 255, kMaxStrength = 65535, kMaxDistance = 4096;

double clampOr0(double v, double lo, double hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : (v > 0 ? hi : lo);
}

inline Sample from8(std::uint32_t v) {
    return v * kStep;
}
inline std::uint32_t to8(std::uint32_t v16) {
    return (v16 + kStep / 2) / kStep;
}

// A box kernel of real width `width`: 2n+1 whole taps and an edge tap on each side weighted f
// (in 1/65536), normalised by the integer weight W it really has. Sums of whole taps fit 32
// bits (at most 4080 taps of 20 bits); the division by W is two 32.32 fixed-point products.
struct Box {
    int n = 0;
    std::uint64_t perTap = 0, perEdge = 0;  // 65536 * 2^32 / W and f * 2^32 / W
    explicit Box(double width) {
        const double r = (width - 1.0) / 2.0;
        n = static_cast<int>(std::floor(r));
        const auto edge = static_cast<std::uint64_t>(std::lround((r - n) * 65536));
        const std::uint64_t total = static_cast<std::uint64_t>(2 * n + 1) * 65536 + 2 * edge;
        perTap = ((std::uint64_t{1} << 48) + total / 2) / total;
        perEdge = ((edge << 32) + total / 2) / total;
    }
    Sample out(std::uint32_t sum, std::uint32_t edges) const {
        const std::uint64_t v = (sum * perTap + edges * perEdge + (std::uint64_t{1} << 31)) >> 32;
        return static_cast<Sample>(std::min<std::uint64_t>(v, kOne));
    }
};

// One box pass along the rows of a plane; samples beyond it read `outside`.
void boxRows(Plane& p, int w, int h, double width, Sample outside) {
    if (!(width >= kMinBlur))
        return;
    const Box box(width);
    const int pad = box.n + 1;
    std::vector<Sample> line(static_cast<std::size_t>(w + 2 * pad));
    for (int y = 0; y < h; ++y) {
        Sample* row = p.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        std::fill(line.begin(), line.begin() + pad, outside);
        std::fill(line.end() - pad, line.end(), outside);
        std::copy(row, row + w, line.begin() + pad);
        std::uint32_t sum = 0;
        for (int k = pad - box.n; k <= pad + box.n; ++k)
            sum += line[static_cast<std::size_t>(k)];
        for (int x = 0; x < w; ++x) {
            const int c = pad + x;
            row[x] = box.out(
                sum, static_cast<std::uint32_t>(line[static_cast<std::size_t>(c - box.n - 1)]) +
                         line[static_cast<std::size_t>(c + box.n + 1)]);
            if (x + 1 < w) {
                sum += line[static_cast<std::size_t>(c + box.n + 1)];
                sum -= line[static_cast<std::size_t>(c - box.n)];
            }
        }
    }
}

// The same down the columns, a row at a time (running sums per column).
void boxColumns(Plane& p, int w, int h, double width, Sample outside) {
    if (!(width >= kMinBlur))
        return;
    const Box box(width);
    const auto W = static_cast<std::size_t>(w);
    const std::vector<Sample> outsideRow(W, outside);
    auto row = [&](int y) {
        return (y < 0 || y >= h) ? outsideRow.data() : p.data() + static_cast<std::size_t>(y) * W;
    };
    std::vector<std::uint32_t> sums(W, 0);
    for (int k = -box.n; k <= box.n; ++k) {
        const Sample* r = row(k);
        for (std::size_t x = 0; x < W; ++x)
            sums[x] += r[x];
    }
    // Buffers are kept per thread: a fresh plane per pass costs more in page faults than the
    // pass itself.
    thread_local Plane out;
    out.resize(p.size());
    for (int y = 0; y < h; ++y) {
        const Sample* before = row(y - box.n - 1);
        const Sample* after = row(y + box.n + 1);
        Sample* o = out.data() + static_cast<std::size_t>(y) * W;
        for (std::size_t x = 0; x < W; ++x)
            o[x] = box.out(sums[x], before[x] + after[x]);
        const Sample* leaving = row(y - box.n);
        for (std::size_t x = 0; x < W; ++x)
            sums[x] = sums[x] + after[x] - leaving[x];
    }
    p.swap(out);
}

void blurPlane(Plane& p, int w, int h, double bx, double by, int quality, Sample outside) {
    const int q = std::clamp(quality, 1, 15);
    for (int i = 0; i < q; ++i) {
        boxRows(p, w, h, bx, outside);
        boxColumns(p, w, h, by, outside);
    }
}

// Samples a plane at (x - dx, y - dy) bilinearly (weights in 1/65536); `outside` beyond its edges.
// Writes into `out` (of the plane's size). Two passes of 32-bit arithmetic (weights in 1/256):
// along the rows into a row buffer, then between the two source rows each output row reads.
void shifted(const Plane& p, Plane& out, int w, int h, double dx, double dy, Sample outside) {
    out.resize(p.size());
    const auto W = static_cast<std::size_t>(w);
    const double fx = std::floor(dx), fy = std::floor(dy);
    const auto wx = static_cast<std::uint32_t>(std::lround((dx - fx) * 256));
    const auto wy = static_cast<std::uint32_t>(std::lround((dy - fy) * 256));
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // Row y of the plane moved along x: sample x reads source x - dx, between x - ix - 1 and
    // x - ix. Rows outside the plane are all `outside`.
    thread_local std::vector<Sample> moved;
    moved.resize(W * static_cast<std::size_t>(h));
    auto at = [&](const Sample* r, int sx) -> std::uint32_t {
        return (sx < 0 || sx >= w) ? outside : r[sx];
    };
    const int inner0 = std::clamp(ix + 1, 0, w), inner1 = std::clamp(ix + w, 0, w);
    for (int y = 0; y < h; ++y) {
        const Sample* r = p.data() + static_cast<std::size_t>(y) * W;
        Sample* o = moved.data() + static_cast<std::size_t>(y) * W;
        auto edge = [&](int x) {
            const int sx = x - ix;
            o[x] = (at(r, sx) * (256 - wx) + at(r, sx - 1) * wx + 128) >> 8;
        };
        for (int x = 0; x < inner0; ++x)
            edge(x);
        for (int x = inner0; x < inner1; ++x) {
            const int sx = x - ix;
            o[x] = (r[sx] * (256 - wx) + r[sx - 1] * wx + 128) >> 8;
        }
        for (int x = std::max(inner0, inner1); x < w; ++x)
            edge(x);
    }
    const std::vector<Sample> outsideRow(W, outside);
    auto row = [&](int y) {
        return (y < 0 || y >= h) ? outsideRow.data()
                                 : moved.data() + static_cast<std::size_t>(y) * W;
    };
    for (int y = 0; y < h; ++y) {
        const Sample* a = row(y - iy);
        const Sample* c = row(y - iy - 1);
        Sample* o = out.data() + static_cast<std::size_t>(y) * W;
        for (std::size_t x = 0; x < W; ++x)
            o[x] = (a[x] * (256 - wy) + c[x] * wy + 128) >> 8;
    }
}

// Glow and drop shadow share one path: an effect alpha from the (shifted) blurred alpha.
void glowLike(Image& img, std::uint32_t color, double alpha, double bx, double by, double strength,
              int quality, bool inner, bool knockout, bool hideObject, double dx, double dy) {
    const int w = img.width, h = img.height;
    thread_local Plane a;
    a.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Sample v = from8(img.at(x, y) >> 24);
            a[static_cast<std::size_t>(y * w + x)] = inner ? static_cast<Sample>(kOne - v) : v;
        }
    }
    const Sample outside = inner ? static_cast<Sample>(kOne) : 0;
    blurPlane(a, w, h, bx, by, quality, outside);
    if (dx != 0 || dy != 0) {
        thread_local Plane moved;
        shifted(a, moved, w, h, dx, dy, outside);
        a.swap(moved);
    }
    const std::uint64_t CR = (color >> 16) & 0xFF, CG = (color >> 8) & 0xFF, CB = color & 0xFF;
    const auto K = static_cast<std::uint64_t>(std::lround(strength * 256));
    const auto EA = static_cast<std::uint64_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 65536));
    // The effect alpha g in 0..65535; s below is over 65535, in 0..255.
    constexpr std::uint64_t one = 65535, full = 255 * one;
    auto div = [](std::uint64_t num, std::uint64_t den) { return (num + den / 2) / den; };
    const bool cut = knockout || hideObject;
    for (int y = 0; y < h; ++y) {
        const Sample* arow = a.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            std::uint32_t& px = img.at(x, y);
            const std::uint64_t G = std::min<std::uint64_t>(kOne, (arow[x] * K) >> 8);
            const std::uint64_t g = ((G >> 4) * EA) >> 16;
            const std::uint64_t OA = px >> 24;
            // Where the effect adds nothing (most of a layer): the object as it was, or
            // nothing when the effect replaces it.
            const bool none = g == 0 || (inner ? OA == 0 : (OA == 255 && !hideObject));
            if (none) {
                if (cut)
                    px = 0;
                continue;
            }
            const std::uint64_t OR = (px >> 16) & 0xFF, OG = (px >> 8) & 0xFF, OB = px & 0xFF;
            std::uint64_t ra, rr, rg, rb;
            if (inner) {
                // The effect inside the object's alpha, on top of it.
                const std::uint64_t s = g * OA;
                if (cut) {
                    ra = div(s, one);
                    rr = div(CR * s, full);
                    rg = div(CG * s, full);
                    rb = div(CB * s, full);
                } else {
                    ra = OA;
                    rr = div(CR * s + OR * (one - g) * 255, full);
                    rg = div(CG * s + OG * (one - g) * 255, full);
                    rb = div(CB * s + OB * (one - g) * 255, full);
                }
            } else if (hideObject) {
                ra = div(g * 255, one);
                rr = div(CR * g, one);
                rg = div(CG * g, one);
                rb = div(CB * g, one);
            } else {
                const std::uint64_t s = g * (255 - OA);
                if (knockout) {
                    ra = div(s, one);
                    rr = div(CR * s, full);
                    rg = div(CG * s, full);
                    rb = div(CB * s, full);
                } else {
                    ra = OA + div(s, one);
                    rr = div(OR * full + CR * s, full);
                    rg = div(OG * full + CG * s, full);
                    rb = div(OB * full + CB * s, full);
                }
            }
            const auto A = static_cast<std::uint32_t>(std::min<std::uint64_t>(ra, 255));
            auto ch = [A](std::uint64_t v) {
                return std::min(A, static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 255)));
            };
            px = (A << 24) | (ch(rr) << 16) | (ch(rg) << 8) | ch(rb);
        }
    }
}

void colorMatrix(Image& img, const std::array<double, 20>& m) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            std::uint32_t& px = img.at(x, y);
            const double a = px >> 24;
            double r = 0, g = 0, b = 0;
            if (a > 0) {  // unpremultiply
                r = ((px >> 16) & 0xFF) * 255.0 / a;
                g = ((px >> 8) & 0xFF) * 255.0 / a;
                b = (px & 0xFF) * 255.0 / a;
            }
            auto row = [&](int i) {
                const auto k = static_cast<std::size_t>(i * 5);
                return clampOr0(m[k] * r + m[k + 1] * g + m[k + 2] * b + m[k + 3] * a + m[k + 4],
                                0.0, 255.0);
            };
            const double na = row(3);
            const auto A = static_cast<std::uint32_t>(std::lround(na));
            auto pre = [&](double c) {
                return std::min(A, static_cast<std::uint32_t>(std::lround(c * na / 255.0)));
            };
            px = (A << 24) | (pre(row(0)) << 16) | (pre(row(1)) << 8) | pre(row(2));
        }
    }
}

void blurAll(Image& img, double bx, double by, int quality) {
    const int w = img.width, h = img.height;
    std::array<Plane, 4> planes;
    for (auto& p : planes)
        p.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = img.at(x, y);
            const auto i = static_cast<std::size_t>(y * w + x);
            for (int c = 0; c < 4; ++c)
                planes[static_cast<std::size_t>(c)][i] = from8((px >> (8 * c)) & 0xFF);
        }
    }
    for (auto& p : planes)
        blurPlane(p, w, h, bx, by, quality, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::size_t>(y * w + x);
            const std::uint32_t A = to8(planes[3][i]);
            std::uint32_t px = A << 24;
            for (int c = 0; c < 3; ++c)
                px |= std::min(A, to8(planes[static_cast<std::size_t>(c)][i])) << (8 * c);
            img.at(x, y) = px;
        }
    }
}

// Reach of a blur of box width b run q times, in pixels on each side.
double blurReach(double b, int quality) {
    if (!(b >= kMinBlur))
        return 0;
    return std::ceil((b - 1.0) / 2.0) * std::clamp(quality, 1, 15) + 1.0;
}

// A filter's sizes in device pixels, each within the range the filter model allows: no size
// from an art file can overflow or loop for long.
struct Sizes {
    double bx = 0, by = 0, strength = 0, alpha = 0, dx = 0, dy = 0;
    int quality = 1;
    template <class F>
    Sizes(const F& f, double sx, double sy)
        : bx(clampOr0(f.blurX, 0, kMaxBlur) * clampOr0(sx, 0, 16)),
          by(clampOr0(f.blurY, 0, kMaxBlur) * clampOr0(sy, 0, 16)),
          quality(std::clamp(f.quality, 1, 15)) {}
};
template <class F>
Sizes effectSizes(const F& f, double sx, double sy) {
    Sizes z(f, sx, sy);
    z.strength = clampOr0(f.strength, 0, kMaxStrength);
    z.alpha = clampOr0(f.alpha, 0, 1);
    return z;
}
Sizes shadowSizes(const DropShadowFilter& f, double sx, double sy) {
    Sizes z = effectSizes(f, sx, sy);
    const double rad = (std::isfinite(f.angle) ? f.angle : 0) * std::numbers::pi / 180.0;
    const double d = clampOr0(f.distance, -kMaxDistance, kMaxDistance);
    z.dx = std::cos(rad) * d * clampOr0(sx, 0, 16);
    z.dy = std::sin(rad) * d * clampOr0(sy, 0, 16);
    return z;
}

}  // namespace

Spread spread(const Filter& filter, double sx, double sy) {
    return std::visit(
        [&](const auto& f) -> Spread {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, ColorMatrixFilter>) {
                return {};
            } else if constexpr (std::is_same_v<T, BlurFilter>) {
                const Sizes z(f, sx, sy);
                const double rx = blurReach(z.bx, z.quality), ry = blurReach(z.by, z.quality);
                return {rx, ry, rx, ry};
            } else if constexpr (std::is_same_v<T, GlowFilter>) {
                if (f.inner)
                    return {};
                const Sizes z(f, sx, sy);
                const double rx = blurReach(z.bx, z.quality), ry = blurReach(z.by, z.quality);
                return {rx, ry, rx, ry};
            } else {
                if (f.inner)
                    return {};
                const Sizes z = shadowSizes(f, sx, sy);
                const double rx = blurReach(z.bx, z.quality), ry = blurReach(z.by, z.quality);
                return {rx + std::max(0.0, -z.dx), ry + std::max(0.0, -z.dy),
                        rx + std::max(0.0, z.dx), ry + std::max(0.0, z.dy)};
            }
        },
        filter);
}

void apply(cairo_surface_t* surface, const Filter& filter, double sx, double sy) {
    cairo_surface_flush(surface);
    Image img(surface);
    if (img.width <= 0 || img.height <= 0)
        return;
    std::visit(
        [&](const auto& f) {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, ColorMatrixFilter>) {
                colorMatrix(img, f.matrix);
            } else if constexpr (std::is_same_v<T, BlurFilter>) {
                const Sizes z(f, sx, sy);
                blurAll(img, z.bx, z.by, z.quality);
            } else if constexpr (std::is_same_v<T, GlowFilter>) {
                const Sizes z = effectSizes(f, sx, sy);
                glowLike(img, f.color, z.alpha, z.bx, z.by, z.strength, z.quality, f.inner,
                         f.knockout, false, 0, 0);
            } else {
                const Sizes z = shadowSizes(f, sx, sy);
                glowLike(img, f.color, z.alpha, z.bx, z.by, z.strength, z.quality, f.inner,
                         f.knockout, f.hideObject, z.dx, z.dy);
            }
        },
        filter);
    cairo_surface_mark_dirty(surface);
}

}  // namespace host::effects
