#include "host/FilterEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define HAS_AVX2_KERNELS 1
#endif

// The inner loops are written to vectorise; on x86-64 they are built twice, for the baseline
// and for AVX2, and the machine picks at load time. Integer arithmetic either way: the same
// pixels on every machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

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
    // The part of the image, clipped to it, seen as an image of its own.
    Image(cairo_surface_t* s, const Part& part) : Image(s) {
        const int x0 = std::clamp(part.x, 0, width), y0 = std::clamp(part.y, 0, height);
        const int x1 = std::clamp(part.x + std::max(part.w, 0), x0, width);
        const int y1 = std::clamp(part.y + std::max(part.h, 0), y0, height);
        pixels += static_cast<std::ptrdiff_t>(y0) * stride + x0;
        width = x1 - x0;
        height = y1 - y0;
    }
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
// bits (at most 4080 taps of 20 bits); the division by W is two 32 x 32 bit products in 1.31
// fixed point, which vector units do four or eight at a time.
struct Box {
    int n = 0;
    std::uint32_t perTap = 0, perEdge = 0;  // 65536 * 2^31 / W and f * 2^31 / W
    explicit Box(double width) {
        const double r = (width - 1.0) / 2.0;
        n = static_cast<int>(std::floor(r));
        const auto edge = static_cast<std::uint64_t>(std::lround((r - n) * 65536));
        const std::uint64_t total = static_cast<std::uint64_t>(2 * n + 1) * 65536 + 2 * edge;
        perTap = static_cast<std::uint32_t>(((std::uint64_t{1} << 47) + total / 2) / total);
        perEdge = static_cast<std::uint32_t>(((edge << 31) + total / 2) / total);
    }
};

// The planes a filter works in, kept per thread: fresh planes per object and pass cost more
// in page faults than the passes themselves.
Plane& scratchPlane(int i) {
    thread_local std::array<Plane, 4> planes;
    return planes[static_cast<std::size_t>(i)];
}
void sizePlane(Plane& p, int rows, int cols) {
    const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (p.size() < n) {
        p.resize(n);
    }
}

// One box pass down the columns of src (rows x cols) into dst, with running sums per column;
// rows beyond the plane read `outside`. The inner loops run along contiguous rows with no
// branches, so they vectorise; a pass along the other axis runs on the transposed plane.
// One output row of a box pass: o = the rounded, capped weighted sums; sums move on a row.
// Written out for AVX2, where the compiler's 32 x 32 -> 64 bit products take twice the
// shuffles: the even and odd lanes are multiplied in place and blended back.
struct BoxRow {
    const Sample* before;
    const Sample* after;
    const Sample* leaving;
    std::uint32_t* sums;
    Sample* out;
};
inline void boxRowPlain(const BoxRow& b, std::size_t from, std::size_t to, const Box& box) {
    const Sample* __restrict before = b.before;
    const Sample* __restrict after = b.after;
    const Sample* __restrict leaving = b.leaving;
    std::uint32_t* __restrict sums = b.sums;
    Sample* __restrict o = b.out;
    const std::uint64_t perTap = box.perTap, perEdge = box.perEdge;
    constexpr std::uint64_t half = std::uint64_t{1} << 30;
    for (std::size_t x = from; x < to; ++x) {
        const std::uint32_t edges = before[x] + after[x];
        const auto v =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(sums[x]) * perTap +
                                        static_cast<std::uint64_t>(edges) * perEdge + half) >>
                                       31);
        o[x] = std::min(v, kOne);
        sums[x] = sums[x] + after[x] - leaving[x];
    }
}
#if defined(HAS_AVX2_KERNELS)
__attribute__((target("avx2"))) void boxRowAvx2(const BoxRow& b, std::size_t cols, const Box& box) {
    const __m256i perTap = _mm256_set1_epi32(static_cast<int>(box.perTap));
    const __m256i perEdge = _mm256_set1_epi32(static_cast<int>(box.perEdge));
    const __m256i half = _mm256_set1_epi64x(std::int64_t{1} << 30);
    const __m256i one = _mm256_set1_epi32(static_cast<int>(kOne));
    // The pointers held apart from the row, so that the stores cannot move them.
    const Sample* before = b.before;
    const Sample* after = b.after;
    const Sample* leaving = b.leaving;
    std::uint32_t* sums = b.sums;
    Sample* out = b.out;
    std::size_t x = 0;
    for (; x + 8 <= cols; x += 8) {
        const __m256i sum = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(after + x));
        const __m256i edges = _mm256_add_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + x)), next);
        // Lanes 0, 2, 4, 6 and 1, 3, 5, 7 as 64-bit products.
        const __m256i even = _mm256_add_epi64(
            _mm256_add_epi64(_mm256_mul_epu32(sum, perTap), _mm256_mul_epu32(edges, perEdge)),
            half);
        const __m256i odd = _mm256_add_epi64(
            _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(sum, 32), perTap),
                             _mm256_mul_epu32(_mm256_srli_epi64(edges, 32), perEdge)),
            half);
        // Each result is below 2^32: even ones end in the low half of their lane, odd ones are
        // moved to the high half.
        const __m256i v = _mm256_blend_epi32(
            _mm256_srli_epi64(even, 31), _mm256_slli_epi64(_mm256_srli_epi64(odd, 31), 32), 0xAA);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_min_epu32(v, one));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(sums + x),
            _mm256_sub_epi32(_mm256_add_epi32(sum, next),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(leaving + x))));
    }
    boxRowPlain(b, x, cols, box);
}
bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}
#endif

VECTOR_CLONES void boxDown(const Sample* src, Sample* __restrict dst, int rows, int cols,
                           const Box& box, Sample outside) {
    const auto C = static_cast<std::size_t>(cols);
    thread_local std::vector<Sample> outsideRow, sumsBuf;
    outsideRow.assign(C, outside);
    sumsBuf.assign(C, 0);
    std::uint32_t* __restrict sums = sumsBuf.data();
    auto row = [&](int r) {
        return (r < 0 || r >= rows) ? outsideRow.data() : src + static_cast<std::size_t>(r) * C;
    };
    for (int k = -box.n; k <= box.n; ++k) {
        const Sample* __restrict in = row(k);
        for (std::size_t x = 0; x < C; ++x) {
            sums[x] += in[x];
        }
    }
#if defined(HAS_AVX2_KERNELS)
    const bool avx2 = hasAvx2();
#endif
    for (int r = 0; r < rows; ++r) {
        const BoxRow b{row(r - box.n - 1), row(r + box.n + 1), row(r - box.n), sums,
                       dst + static_cast<std::size_t>(r) * C};
#if defined(HAS_AVX2_KERNELS)
        if (avx2) {
            boxRowAvx2(b, C, box);
            continue;
        }
#endif
        boxRowPlain(b, 0, C, box);
    }
}

// Row r of dst is src moved down by `shift` + weight/256 rows, bilinearly (weights in 1/256);
// rows beyond src read `outside`.
VECTOR_CLONES void lerpDown(const Sample* src, Sample* __restrict dst, int rows, int cols,
                            int shift, std::uint32_t weight, Sample outside) {
    const auto C = static_cast<std::size_t>(cols);
    thread_local std::vector<Sample> outsideRow;
    outsideRow.assign(C, outside);
    auto row = [&](int r) {
        return (r < 0 || r >= rows) ? outsideRow.data() : src + static_cast<std::size_t>(r) * C;
    };
    const std::uint32_t keep = 256 - weight;
    for (int r = 0; r < rows; ++r) {
        const Sample* __restrict a = row(r - shift);
        const Sample* __restrict c = row(r - shift - 1);
        Sample* __restrict o = dst + static_cast<std::size_t>(r) * C;
        for (std::size_t x = 0; x < C; ++x) {
            o[x] = (a[x] * keep + c[x] * weight + 128) >> 8;
        }
    }
}

#if defined(__SSE2__)
// Four rows of four samples, stored transposed: column k of the tile becomes the row at
// out + k * stride. Inlined into each caller, so it runs in the caller's instruction set.
[[gnu::always_inline]] inline void storeTransposed4x4(__m128i a0, __m128i a1, __m128i a2,
                                                      __m128i a3, Sample* out, std::size_t stride) {
    const __m128i t0 = _mm_unpacklo_epi32(a0, a1), t1 = _mm_unpackhi_epi32(a0, a1);
    const __m128i t2 = _mm_unpacklo_epi32(a2, a3), t3 = _mm_unpackhi_epi32(a2, a3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(t0, t2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + stride), _mm_unpackhi_epi64(t0, t2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * stride), _mm_unpacklo_epi64(t1, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * stride), _mm_unpackhi_epi64(t1, t3));
}
#endif

// dst (cols x rows) = src (rows x cols) transposed, four by four in tiles that stay in the
// cache.
VECTOR_CLONES void transpose(const Sample* src, Sample* __restrict dst, int rows, int cols) {
    constexpr int kTile = 32;
    const auto R = static_cast<std::size_t>(rows), C = static_cast<std::size_t>(cols);
    auto one = [&](int r, int c) {
        dst[static_cast<std::size_t>(c) * R + static_cast<std::size_t>(r)] =
            src[static_cast<std::size_t>(r) * C + static_cast<std::size_t>(c)];
    };
    for (int r0 = 0; r0 < rows; r0 += kTile) {
        const int r1 = std::min(rows, r0 + kTile);
        for (int c0 = 0; c0 < cols; c0 += kTile) {
            const int c1 = std::min(cols, c0 + kTile);
            int r = r0;
#if defined(__SSE2__)
            for (; r + 4 <= r1; r += 4) {
                int c = c0;
                for (; c + 4 <= c1; c += 4) {
                    auto load = [&](int k) {
                        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                            src + static_cast<std::size_t>(r + k) * C +
                            static_cast<std::size_t>(c)));
                    };
                    storeTransposed4x4(
                        load(0), load(1), load(2), load(3),
                        dst + static_cast<std::size_t>(c) * R + static_cast<std::size_t>(r), R);
                }
                for (; c < c1; ++c) {
                    for (int k = 0; k < 4; ++k) {
                        one(r + k, c);
                    }
                }
            }
#endif
            for (; r < r1; ++r) {
                for (int c = c0; c < c1; ++c) {
                    one(r, c);
                }
            }
        }
    }
}

// A plane of the image's channel at `shift` (alpha: 24), transposed: plane row x holds image
// column x. inverted: kOne less the channel.
VECTOR_CLONES void extractTransposed(Image& img, int shift, bool inverted, Plane& t) {
    const int w = img.width, h = img.height;
    sizePlane(t, w, h);
    const auto H = static_cast<std::size_t>(h);
    Sample* __restrict out = t.data();
    auto sample = [&](std::uint32_t px) {
        const Sample v = from8((px >> shift) & 0xFF);
        return inverted ? kOne - v : v;
    };
    auto one = [&](int x, int y) {
        out[static_cast<std::size_t>(x) * H + static_cast<std::size_t>(y)] = sample(img.at(x, y));
    };
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < h; y0 += kTile) {
        const int y1 = std::min(h, y0 + kTile);
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int x1 = std::min(w, x0 + kTile);
            int y = y0;
#if defined(__SSE2__)
            const __m128i mask = _mm_set1_epi32(0xFF);
            const __m128i flip = _mm_set1_epi32(inverted ? static_cast<int>(kOne) : 0);
            const __m128i sign = _mm_set1_epi32(inverted ? -1 : 0);
            const __m128i count = _mm_cvtsi32_si128(shift);
            for (; y + 4 <= y1; y += 4) {
                int x = x0;
                for (; x + 4 <= x1; x += 4) {
                    auto load = [&](int k) {
                        const __m128i p =
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&img.at(x, y + k)));
                        const __m128i v = _mm_and_si128(_mm_srl_epi32(p, count), mask);
                        // v * 4112 (one 8-bit step), then kOne - that when inverted
                        const __m128i s =
                            _mm_add_epi32(_mm_slli_epi32(v, 12), _mm_slli_epi32(v, 4));
                        return _mm_add_epi32(_mm_xor_si128(s, sign), _mm_sub_epi32(flip, sign));
                    };
                    storeTransposed4x4(
                        load(0), load(1), load(2), load(3),
                        out + static_cast<std::size_t>(x) * H + static_cast<std::size_t>(y), H);
                }
                for (; x < x1; ++x) {
                    for (int k = 0; k < 4; ++k) {
                        one(x, y + k);
                    }
                }
            }
#endif
            for (; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    one(x, y);
                }
            }
        }
    }
}

// Blurs a plane given transposed (t: w rows of h, image column x in row x): `quality` box
// passes along x, then the move along x by ix + wx/256, then `quality` passes along y. The
// result is upright (h rows of w), in t or in spare, whichever it returns; the other is used
// up.
Plane& blurTransposed(Plane& t, Plane& spare, int w, int h, double bx, double by, int quality,
                      Sample outside, int ix = 0, std::uint32_t wx = 0) {
    const int q = std::clamp(quality, 1, 15);
    sizePlane(spare, h, w);
    // Each pass reads cur and writes other, then they swap.
    Plane* cur = &t;
    Plane* other = &spare;
    if (bx >= kMinBlur) {
        const Box box(bx);
        for (int i = 0; i < q; ++i) {
            boxDown(cur->data(), other->data(), w, h, box, outside);
            std::swap(cur, other);
        }
    }
    if (ix != 0 || wx != 0) {
        lerpDown(cur->data(), other->data(), w, h, ix, wx, outside);
        std::swap(cur, other);
    }
    transpose(cur->data(), other->data(), w, h);
    std::swap(cur, other);
    if (by >= kMinBlur) {
        const Box box(by);
        for (int i = 0; i < q; ++i) {
            boxDown(cur->data(), other->data(), h, w, box, outside);
            std::swap(cur, other);
        }
    }
    return *cur;
}

// The effect's look, fixed for a whole layer.
struct Effect {
    std::uint32_t CR = 0, CG = 0, CB = 0;
    std::uint32_t K = 0;     // strength in 1/256
    std::uint32_t aMax = 0;  // blurred alphas from here on give the full effect
    std::uint32_t EA = 0;    // the effect's alpha in 1/65536
    // The effect alpha g in 0..65535 from a blurred alpha: min(1, a * strength) * alpha.
    // 32-bit exact: a is capped where a * strength reaches 1 anyway.
    std::uint32_t g(std::uint32_t a) const {
        const std::uint32_t G = std::min(kOne, (std::min(a, aMax) * K) >> 8);
        return ((G >> 4) * EA) >> 16;
    }
};

// Rounded divisions by 65535 and by 255 * 65535 without dividing (vector units have no integer
// division): y / 65535 is (y + y / 65536 + 1) / 65536 for every y below 2^32 - 1, and a division
// by 255 * 65535 is one by 65535, then one by 255. Exact for every sum these kernels divide.
inline std::uint32_t roundDivOne(std::uint32_t num) {
    const std::uint32_t y = num + 65535 / 2;
    return (y + (y >> 16) + 1) >> 16;
}
inline std::uint32_t roundDivFull(std::uint32_t num) {
    const std::uint32_t y = num + 255 * 65535 / 2;
    const std::uint32_t z = (y + (y >> 16) + 1) >> 16;
    return (z + (z >> 8) + 1) >> 8;
}

// An outer glow or shadow behind the object, row by row: px over the effect. Branch-free,
// 32-bit (all sums below stay under 2^32), so it vectorises.
template <bool kBlack>
inline void composeOuterRow(std::uint32_t* __restrict px, const Sample* __restrict a, int w,
                            const Effect& e) {
    const std::uint32_t CR = e.CR, CG = e.CG, CB = e.CB, K = e.K, aMax = e.aMax, EA = e.EA;
    for (int x = 0; x < w; ++x) {
        const std::uint32_t G = std::min(kOne, (std::min(a[x], aMax) * K) >> 8);
        const std::uint32_t g = ((G >> 4) * EA) >> 16;
        const std::uint32_t p = px[x];
        const std::uint32_t OA = p >> 24;
        const std::uint32_t s = g * (255 - OA);
        const std::uint32_t A = std::min<std::uint32_t>(OA + roundDivOne(s), 255);
        // A black effect adds no colour: the object's channels stand.
        auto add = [&](std::uint32_t o, std::uint32_t c) {
            return kBlack ? o : o + roundDivFull(c * s);
        };
        const std::uint32_t r = std::min(A, add((p >> 16) & 0xFF, CR));
        const std::uint32_t gg = std::min(A, add((p >> 8) & 0xFF, CG));
        const std::uint32_t b = std::min(A, add(p & 0xFF, CB));
        px[x] = (A << 24) | (r << 16) | (gg << 8) | b;
    }
}

// The blurred plane `a` (h rows of w) moved down by iy + wy/256 rows, one row at a time:
// row(y) is row y of the moved plane, made in a buffer of its own.
class MovedRows {
  public:
    MovedRows(const Plane& a, int w, int h, int iy, std::uint32_t wy, Sample outside)
        : a_(a.data()),
          w_(static_cast<std::size_t>(w)),
          h_(h),
          iy_(iy),
          wy_(wy),
          moves_(iy != 0 || wy != 0) {
        thread_local std::vector<Sample> moved, outsideRow;
        moved.resize(w_);
        outsideRow.assign(w_, outside);
        moved_ = moved.data();
        outside_ = outsideRow.data();
    }
    const Sample* row(int y) const {
        if (!moves_) {
            return source(y);
        }
        const Sample* __restrict r0 = source(y - iy_);
        const Sample* __restrict r1 = source(y - iy_ - 1);
        Sample* __restrict m = moved_;
        const std::uint32_t wy = wy_, keep = 256 - wy_;
        for (std::size_t x = 0; x < w_; ++x) {
            m[x] = (r0[x] * keep + r1[x] * wy + 128) >> 8;
        }
        return m;
    }

  private:
    const Sample* source(int y) const {
        return (y < 0 || y >= h_) ? outside_ : a_ + static_cast<std::size_t>(y) * w_;
    }
    const Sample* a_;
    std::size_t w_;
    int h_, iy_;
    std::uint32_t wy_;
    bool moves_;
    Sample* moved_ = nullptr;
    const Sample* outside_ = nullptr;
};

VECTOR_CLONES void composeOuter(Image& img, const MovedRows& rows, const Effect& e) {
    const bool black = (e.CR | e.CG | e.CB) == 0;
    for (int y = 0; y < img.height; ++y) {
        if (black) {
            composeOuterRow<true>(&img.at(0, y), rows.row(y), img.width, e);
        } else {
            composeOuterRow<false>(&img.at(0, y), rows.row(y), img.width, e);
        }
    }
}

// The effects that are not a plain outer one, row by row. Branch-free and 32-bit: the largest
// sum, the colour of an inner effect over the object, stays under 255 * 255 * 65535 + 2^23.
enum class Cut { Inner, InnerKnockout, HideObject, Knockout };
template <Cut kMode>
inline void composeCutRow(std::uint32_t* __restrict px, const Sample* __restrict a, int w,
                          const Effect& e) {
    constexpr std::uint32_t one = 65535;
    const std::uint32_t CR = e.CR, CG = e.CG, CB = e.CB;
    const std::uint32_t keep = kMode == Cut::Inner ? ~0u : 0u;
    for (int x = 0; x < w; ++x) {
        const std::uint32_t g = e.g(a[x]);
        const std::uint32_t p = px[x];
        const std::uint32_t OA = p >> 24;
        const std::uint32_t OR = (p >> 16) & 0xFF, OG = (p >> 8) & 0xFF, OB = p & 0xFF;
        std::uint32_t ra, rr, rg, rb;
        bool none;
        if constexpr (kMode == Cut::Inner || kMode == Cut::InnerKnockout) {
            // The effect inside the object's alpha, on top of it.
            none = g == 0 || OA == 0;
            const std::uint32_t s = g * OA;
            if constexpr (kMode == Cut::InnerKnockout) {
                ra = roundDivOne(s);
                rr = roundDivFull(CR * s);
                rg = roundDivFull(CG * s);
                rb = roundDivFull(CB * s);
            } else {
                const std::uint32_t rest = (one - g) * 255;
                ra = OA;
                rr = roundDivFull(CR * s + OR * rest);
                rg = roundDivFull(CG * s + OG * rest);
                rb = roundDivFull(CB * s + OB * rest);
            }
        } else if constexpr (kMode == Cut::HideObject) {
            none = g == 0;
            ra = roundDivOne(g * 255);
            rr = roundDivOne(CR * g);
            rg = roundDivOne(CG * g);
            rb = roundDivOne(CB * g);
        } else {
            // Knockout: the effect where the object is not.
            none = g == 0 || OA == 255;
            const std::uint32_t s = g * (255 - OA);
            ra = roundDivOne(s);
            rr = roundDivFull(CR * s);
            rg = roundDivFull(CG * s);
            rb = roundDivFull(CB * s);
        }
        const std::uint32_t A = std::min<std::uint32_t>(ra, 255);
        const std::uint32_t made =
            (A << 24) | (std::min(A, rr) << 16) | (std::min(A, rg) << 8) | std::min(A, rb);
        // Where the effect adds nothing: the object as it was, or nothing when the effect
        // replaces it.
        px[x] = none ? (p & keep) : made;
    }
}

template <Cut kMode>
VECTOR_CLONES void composeCut(Image& img, const MovedRows& rows, const Effect& e) {
    for (int y = 0; y < img.height; ++y) {
        composeCutRow<kMode>(&img.at(0, y), rows.row(y), img.width, e);
    }
}

// Glow and drop shadow share one path: an effect alpha from the (shifted) blurred alpha.
void glowLike(Image& img, std::uint32_t color, double alpha, double bx, double by, double strength,
              int quality, bool inner, bool knockout, bool hideObject, double dx, double dy) {
    const int w = img.width, h = img.height;
    const Sample outside = inner ? static_cast<Sample>(kOne) : 0;
    // The move, in whole pixels and 1/256 (sample x reads source x - dx).
    const double fx = std::floor(dx), fy = std::floor(dy);
    const auto wx = static_cast<std::uint32_t>(std::lround((dx - fx) * 256));
    const auto wy = static_cast<std::uint32_t>(std::lround((dy - fy) * 256));
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);

    Plane& t = scratchPlane(0);
    extractTransposed(img, 24, inner, t);
    const Plane& a = blurTransposed(t, scratchPlane(1), w, h, bx, by, quality, outside, ix, wx);

    Effect e;
    e.CR = (color >> 16) & 0xFF;
    e.CG = (color >> 8) & 0xFF;
    e.CB = color & 0xFF;
    e.K = static_cast<std::uint32_t>(std::lround(strength * 256));
    e.aMax =
        e.K == 0 ? kOne : static_cast<std::uint32_t>((std::uint64_t{kOne} * 256 + e.K - 1) / e.K);
    e.EA = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 65536));

    // The move along y is made row by row as the rows are composed.
    const MovedRows rows(a, w, h, iy, wy, outside);
    const bool cut = knockout || hideObject;
    if (!inner && !cut) {
        composeOuter(img, rows, e);
        return;
    }
    if (inner) {
        if (cut) {
            composeCut<Cut::InnerKnockout>(img, rows, e);
        } else {
            composeCut<Cut::Inner>(img, rows, e);
        }
    } else if (hideObject) {
        composeCut<Cut::HideObject>(img, rows, e);
    } else {
        composeCut<Cut::Knockout>(img, rows, e);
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
    Plane& t = scratchPlane(0);
    std::array<Plane*, 4> planes = {&scratchPlane(1), &scratchPlane(2), &scratchPlane(3), nullptr};
    thread_local Plane alphaPlane;
    planes[3] = &alphaPlane;
    for (int c = 0; c < 4; ++c) {
        Plane& mine = *planes[static_cast<std::size_t>(c)];
        extractTransposed(img, 8 * c, false, t);
        if (&blurTransposed(t, mine, w, h, bx, by, quality, 0) == &t) {
            t.swap(mine);
        }
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = &img.at(0, y);
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<std::size_t>(y * w + x);
            const std::uint32_t A = to8((*planes[3])[i]);
            std::uint32_t px = A << 24;
            for (int c = 0; c < 3; ++c) {
                px |= std::min(A, to8((*planes[static_cast<std::size_t>(c)])[i])) << (8 * c);
            }
            row[x] = px;
        }
    }
}

// Reach of a blur of box width b run q times, in pixels on each side.
double blurReach(double b, int quality) {
    if (!(b >= kMinBlur)) {
        return 0;
    }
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
                if (f.inner) {
                    return {};
                }
                const Sizes z(f, sx, sy);
                const double rx = blurReach(z.bx, z.quality), ry = blurReach(z.by, z.quality);
                return {rx, ry, rx, ry};
            } else {
                if (f.inner) {
                    return {};
                }
                const Sizes z = shadowSizes(f, sx, sy);
                const double rx = blurReach(z.bx, z.quality), ry = blurReach(z.by, z.quality);
                return {rx + std::max(0.0, -z.dx), ry + std::max(0.0, -z.dy),
                        rx + std::max(0.0, z.dx), ry + std::max(0.0, z.dy)};
            }
        },
        filter);
}

Spread reach(const Filter& filter, double sx, double sy) {
    return std::visit(
        [&](const auto& f) -> Spread {
            using T = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<T, ColorMatrixFilter>) {
                return {};
            } else {
                Sizes z(f, sx, sy);
                if constexpr (std::is_same_v<T, DropShadowFilter>) {
                    z = shadowSizes(f, sx, sy);
                }
                // The move's fraction reads one pixel further.
                const double rx = blurReach(z.bx, z.quality) + std::ceil(std::abs(z.dx)) + 1;
                const double ry = blurReach(z.by, z.quality) + std::ceil(std::abs(z.dy)) + 1;
                return {rx, ry, rx, ry};
            }
        },
        filter);
}

bool keepsClearClear(const Filter& filter) {
    const auto* m = std::get_if<ColorMatrixFilter>(&filter);
    return m == nullptr || m->matrix[19] == 0;
}

namespace {

void applyTo(Image& img, const Filter& filter, double sx, double sy) {
    if (img.width <= 0 || img.height <= 0) {
        return;
    }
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
}

}  // namespace

void apply(cairo_surface_t* surface, const Filter& filter, double sx, double sy) {
    cairo_surface_flush(surface);
    Image img(surface);
    applyTo(img, filter, sx, sy);
    cairo_surface_mark_dirty(surface);
}

void apply(cairo_surface_t* surface, const Filter& filter, double sx, double sy, const Part& part) {
    cairo_surface_flush(surface);
    Image img(surface, part);
    applyTo(img, filter, sx, sy);
    cairo_surface_mark_dirty(surface);
}

}  // namespace host::effects
