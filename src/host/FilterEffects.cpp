#include "host/FilterEffects.h"

#include <algorithm>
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

using Plane = std::vector<float>;

// Box widths below this do nothing visible.
constexpr double kMinBlur = 1.0 + 1e-9;

// One box pass along rows (horizontal) of a plane, kernel width `width` with fractional edge
// weights; samples beyond the plane read `outside`.
void boxPass(Plane& p, int w, int h, double width, bool horizontal, float outside) {
    if (width < kMinBlur)
        return;
    const double r = (width - 1.0) / 2.0;
    const int n = static_cast<int>(std::floor(r));
    const auto f = static_cast<float>(r - n);
    const auto norm = static_cast<float>(1.0 / width);
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    std::vector<float> line(static_cast<std::size_t>(len + 2 * (n + 1)));
    std::vector<double> prefix(line.size() + 1);
    for (int l = 0; l < lines; ++l) {
        auto idx = [&](int i) {
            return horizontal ? static_cast<std::size_t>(l * w + i)
                              : static_cast<std::size_t>(i * w + l);
        };
        const int pad = n + 1;
        for (int i = 0; i < pad; ++i) {
            line[static_cast<std::size_t>(i)] = outside;
            line[static_cast<std::size_t>(pad + len + i)] = outside;
        }
        for (int i = 0; i < len; ++i)
            line[static_cast<std::size_t>(pad + i)] = p[idx(i)];
        prefix[0] = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            prefix[i + 1] = prefix[i] + line[i];
        for (int i = 0; i < len; ++i) {
            const int c = pad + i;
            double sum = prefix[static_cast<std::size_t>(c + n + 1)] -
                         prefix[static_cast<std::size_t>(c - n)];
            if (f > 0) {
                sum += f * (line[static_cast<std::size_t>(c - n - 1)] +
                            line[static_cast<std::size_t>(c + n + 1)]);
            }
            p[idx(i)] = static_cast<float>(sum) * norm;
        }
    }
}

void blurPlane(Plane& p, int w, int h, double bx, double by, int quality, float outside) {
    const int q = std::clamp(quality, 1, 15);
    for (int i = 0; i < q; ++i) {
        boxPass(p, w, h, bx, true, outside);
        boxPass(p, w, h, by, false, outside);
    }
}

// Samples a plane at (x - dx, y - dy) bilinearly; `outside` beyond its edges.
Plane shifted(const Plane& p, int w, int h, double dx, double dy, float outside) {
    if (dx == 0 && dy == 0)
        return p;
    Plane out(p.size());
    auto get = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return outside;
        return p[static_cast<std::size_t>(y * w + x)];
    };
    const double fx = std::floor(dx), fy = std::floor(dy);
    const auto wx = static_cast<float>(dx - fx), wy = static_cast<float>(dy - fy);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Source point x - dx lies between x - ix - 1 and x - ix.
            const int sx = x - ix, sy = y - iy;
            const float a = get(sx, sy), b = get(sx - 1, sy), c = get(sx, sy - 1),
                        d = get(sx - 1, sy - 1);
            const float top = c * (1 - wx) + d * wx;
            const float bottom = a * (1 - wx) + b * wx;
            out[static_cast<std::size_t>(y * w + x)] = bottom * (1 - wy) + top * wy;
        }
    }
    return out;
}

inline std::uint32_t toByte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Rgb {
    float r, g, b;
};
Rgb rgbOf(std::uint32_t color) {
    return {static_cast<float>((color >> 16) & 0xFF) / 255.0f,
            static_cast<float>((color >> 8) & 0xFF) / 255.0f,
            static_cast<float>(color & 0xFF) / 255.0f};
}

// Glow and drop shadow share one path: an effect alpha from the (shifted) blurred alpha.
void glowLike(Image& img, std::uint32_t color, double alpha, double bx, double by, double strength,
              int quality, bool inner, bool knockout, bool hideObject, double dx, double dy) {
    const int w = img.width, h = img.height;
    Plane a(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float v = static_cast<float>(img.at(x, y) >> 24) / 255.0f;
            a[static_cast<std::size_t>(y * w + x)] = inner ? 1.0f - v : v;
        }
    }
    const float outside = inner ? 1.0f : 0.0f;
    blurPlane(a, w, h, bx, by, quality, outside);
    if (dx != 0 || dy != 0)
        a = shifted(a, w, h, dx, dy, outside);
    const Rgb c = rgbOf(color);
    const auto k = static_cast<float>(strength);
    const auto ea = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t& px = img.at(x, y);
            const float g = std::min(1.0f, a[static_cast<std::size_t>(y * w + x)] * k) * ea;
            const float oa = static_cast<float>(px >> 24) / 255.0f;
            const float orr = static_cast<float>((px >> 16) & 0xFF) / 255.0f;
            const float og = static_cast<float>((px >> 8) & 0xFF) / 255.0f;
            const float ob = static_cast<float>(px & 0xFF) / 255.0f;
            float ra, rr, rg, rb;
            if (inner) {
                // The effect inside the object's alpha, on top of it.
                const float s = g * oa;
                if (knockout || hideObject) {
                    ra = s;
                    rr = c.r * s;
                    rg = c.g * s;
                    rb = c.b * s;
                } else {
                    ra = oa;
                    rr = c.r * s + orr * (1 - g);
                    rg = c.g * s + og * (1 - g);
                    rb = c.b * s + ob * (1 - g);
                }
            } else if (hideObject) {
                ra = g;
                rr = c.r * g;
                rg = c.g * g;
                rb = c.b * g;
            } else if (knockout) {
                const float s = g * (1 - oa);
                ra = s;
                rr = c.r * s;
                rg = c.g * s;
                rb = c.b * s;
            } else {
                const float s = g * (1 - oa);
                ra = oa + s;
                rr = orr + c.r * s;
                rg = og + c.g * s;
                rb = ob + c.b * s;
            }
            const std::uint32_t A = toByte(ra);
            px = (A << 24) | (std::min(A, toByte(rr)) << 16) | (std::min(A, toByte(rg)) << 8) |
                 std::min(A, toByte(rb));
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
                return std::clamp(m[k] * r + m[k + 1] * g + m[k + 2] * b + m[k + 3] * a + m[k + 4],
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
            for (int c = 0; c < 4; ++c) {
                planes[static_cast<std::size_t>(c)][i] =
                    static_cast<float>((px >> (8 * c)) & 0xFF) / 255.0f;
            }
        }
    }
    for (auto& p : planes)
        blurPlane(p, w, h, bx, by, quality, 0.0f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::size_t>(y * w + x);
            const std::uint32_t A = toByte(planes[3][i]);
            std::uint32_t px = A << 24;
            for (int c = 0; c < 3; ++c) {
                px |= std::min(A, toByte(planes[static_cast<std::size_t>(c)][i])) << (8 * c);
            }
            img.at(x, y) = px;
        }
    }
}

// Reach of a blur of box width b run q times, in pixels on each side.
double blurReach(double b, int quality) {
    if (b < kMinBlur)
        return 0;
    return std::ceil((b - 1.0) / 2.0) * std::clamp(quality, 1, 15) + 1.0;
}

}  // namespace

Spread spread(const Filter& filter, double sx, double sy) {
    return std::visit(
        [&](const auto& f) -> Spread {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, ColorMatrixFilter>) {
                return {};
            } else if constexpr (std::is_same_v<T, BlurFilter>) {
                const double rx = blurReach(f.blurX * sx, f.quality);
                const double ry = blurReach(f.blurY * sy, f.quality);
                return {rx, ry, rx, ry};
            } else if constexpr (std::is_same_v<T, GlowFilter>) {
                if (f.inner)
                    return {};
                const double rx = blurReach(f.blurX * sx, f.quality);
                const double ry = blurReach(f.blurY * sy, f.quality);
                return {rx, ry, rx, ry};
            } else {
                if (f.inner)
                    return {};
                const double rx = blurReach(f.blurX * sx, f.quality);
                const double ry = blurReach(f.blurY * sy, f.quality);
                const double rad = f.angle * std::numbers::pi / 180.0;
                const double dx = std::cos(rad) * f.distance * sx;
                const double dy = std::sin(rad) * f.distance * sy;
                return {rx + std::max(0.0, -dx), ry + std::max(0.0, -dy), rx + std::max(0.0, dx),
                        ry + std::max(0.0, dy)};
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
                blurAll(img, f.blurX * sx, f.blurY * sy, f.quality);
            } else if constexpr (std::is_same_v<T, GlowFilter>) {
                glowLike(img, f.color, f.alpha, f.blurX * sx, f.blurY * sy, f.strength, f.quality,
                         f.inner, f.knockout, false, 0, 0);
            } else {
                const double rad = f.angle * std::numbers::pi / 180.0;
                glowLike(img, f.color, f.alpha, f.blurX * sx, f.blurY * sy, f.strength, f.quality,
                         f.inner, f.knockout, f.hideObject, std::cos(rad) * f.distance * sx,
                         std::sin(rad) * f.distance * sy);
            }
        },
        filter);
    cairo_surface_mark_dirty(surface);
}

}  // namespace host::effects
