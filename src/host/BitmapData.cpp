/*
 * Holds a 32-bit image in a cairo surface that several bitmaps may share until one of them writes.
 * Pixels are stored premultiplied; colours passed in or read out singly are not. A write detaches
 * from a shared surface first, flushes cairo, changes the pixels, then tells cairo and records the
 * area touched. Two records come from that last step: a rectangle bounding the non-zero pixels,
 * which lets copies, clears and merges skip empty parts, and a short history of versions with
 * their areas, which lets a user of the image refresh only what changed.
 */
#include "host/BitmapData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/Renderer.h"

namespace host {

namespace {

// round(a * b / 255) for bytes, exact for every pair.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    // Adding 128 rounds to nearest, and the two shifts stand in for a division by 255. With 100
    // and 128: t is 12928, t >> 8 is 50, and 12978 >> 8 gives 50, for 50.2 exactly.
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Source-over for premultiplied pixels: the destination is scaled by what the source's alpha
// leaves, then added. 0x80800000 over white has inv 127 and gives 0xFFFF7F7F. No clamp is needed
// as long as each channel is at most its alpha; a larger one could carry into the channel above.
inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t inv = 255 - (src >> 24);
    const std::uint32_t a = (src >> 24) + mul255(dst >> 24, inv);
    const std::uint32_t r = ((src >> 16) & 0xFF) + mul255((dst >> 16) & 0xFF, inv);
    const std::uint32_t g = ((src >> 8) & 0xFF) + mul255((dst >> 8) & 0xFF, inv);
    const std::uint32_t b = (src & 0xFF) + mul255(dst & 0xFF, inv);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Rounds towards minus infinity, so -0.5 becomes -1 and not 0. NaN gives 0 and huge values stop at
// a billion, because converting an out-of-range double to int is undefined; the limit also leaves
// room for the difference of two results, as copyPixels takes, to fit an int.
int floorToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    const double f = std::floor(v);
    if (f < -1e9) {
        return -1000000000;
    }
    if (f > 1e9) {
        return 1000000000;
    }
    return static_cast<int>(f);
}

// Versions are drawn from one count for all bitmaps, so that a bitmap made where another was
// freed never passes for it.
std::uint64_t nextVersion() {
    // The first version handed out is 1, so 0 is older than any bitmap's history. Atomic, so that
    // bitmaps on different threads still draw distinct numbers.
    static std::atomic<std::uint64_t> count{0};
    return ++count;
}

}  // namespace

// Scales the colour channels by alpha: 0x80FF0000 becomes 0x80800000. Low alpha loses colour for
// good: a channel of 100 at alpha 1 rounds to 0.
std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) {
        return argb;
    }
    if (a == 0) {
        return 0;
    }
    return (a << 24) | (mul255((argb >> 16) & 0xFF, a) << 16) |
           (mul255((argb >> 8) & 0xFF, a) << 8) | mul255(argb & 0xFF, a);
}

std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) {
        return p;
    }
    if (a == 0) {
        return 0;
    }
    // Half of alpha is added to round to nearest. The limit of 255 matters when a channel exceeds
    // its alpha, or when rounding overshoots.
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

// Negative sizes count as 0; a side over 16384 throws before anything is allocated.
BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    if (width_ > 16384 || height_ > 16384) {
        throw std::invalid_argument("bitmap too large: " + std::to_string(width_) + " x " +
                                    std::to_string(height_) + " pixels, at most 16384 x 16384");
    }
    surface_ = cairo::imageSurface(CAIRO_FORMAT_ARGB32, width_, height_);
    // cairo reports a failed creation through the surface's status, not by a null pointer, so it
    // must be checked before the data is used.
    if (const cairo_status_t status = cairo_surface_status(surface_.get());
        status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot create a bitmap surface of ") +
                                 std::to_string(width_) + " x " + std::to_string(height_) +
                                 " pixels: " + cairo_status_to_string(status));
    }
    version_ = knownSince_ = nextVersion();
    pixels_ = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
    // cairo gives the row step in bytes; rows are indexed here in whole pixels, by this step and
    // not by the width.
    stridePixels_ = cairo_image_surface_get_stride(surface_.get()) / 4;
    // cairo hands out zeroed memory: only a non-zero fill needs writing.
    used_ = {};
    // An opaque bitmap is filled even for colour 0, since zeroed memory would be transparent.
    if (fillColor != 0 || !transparent_) {
        fill(fillColor);
    }
}

BitmapData::BitmapData(Shared, const BitmapData& source)
    : width_(source.width_),
      height_(source.height_),
      transparent_(source.transparent_),
      surface_(source.surface_),
      pixels_(source.pixels_),
      stridePixels_(source.stridePixels_),
      used_(source.used_) {
    // The copy takes a version of its own and starts with no change history, so a version noted
    // from the source is never answered with an area here.
    version_ = knownSince_ = nextVersion();
}

std::shared_ptr<BitmapData> BitmapData::sharedCopy() const {
    return std::shared_ptr<BitmapData>(new BitmapData(Shared{}, *this));
}

// Must run before any write, and before a pointer into pixels_ is taken, since it may replace the
// buffer. A sole owner keeps its surface. If the new surface cannot be made it throws with this
// bitmap still sharing the old one.
void BitmapData::ownPixels() {
    if (surface_ == nullptr || surface_.use_count() <= 1) {
        return;
    }
    cairo_surface_flush(surface_.get());
    cairo::Surface own = cairo::imageSurface(CAIRO_FORMAT_ARGB32, width_, height_);
    if (const cairo_status_t status = cairo_surface_status(own.get());
        status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("cannot copy a bitmap surface of ") +
                                 std::to_string(width_) + " x " + std::to_string(height_) +
                                 " pixels: " + cairo_status_to_string(status));
    }
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(own.get()));
    const int stride = cairo_image_surface_get_stride(own.get()) / 4;
    // Copying the used area is enough: the new surface starts zeroed, and pixels outside used_ are
    // zero. A write that left used_ too small would lose pixels here.
    for (int y = used_.y0; !used_.empty() && y < used_.y1; ++y) {
        std::memcpy(pixels + y * stride + used_.x0, pixels_ + y * stridePixels_ + used_.x0,
                    static_cast<std::size_t>(used_.x1 - used_.x0) * 4);
    }
    cairo_surface_mark_dirty(own.get());
    surface_ = std::move(own);
    pixels_ = pixels;
    stridePixels_ = stride;
}

BitmapData::~BitmapData() {
    dispose();
}

// Gives up only this bitmap's hold on the surface; others sharing it keep their pixels. The zero
// size makes the pixel accessors treat all coordinates as outside, and the other operations test
// for the null surface.
void BitmapData::dispose() {
    surface_.reset();
    pixels_ = nullptr;
    width_ = height_ = stridePixels_ = 0;
    used_ = {};
    version_ = knownSince_ = nextVersion();
    recentCount_ = 0;
}

// A new version, whose change lies within the area.
void BitmapData::changed(Area area) {
    version_ = nextVersion();
    if (recentCount_ == kRecentChanges) {
        // Read before the shift below overwrites the oldest entry. Changes later than that entry's
        // version are all still listed, so questions from that version on can be answered.
        knownSince_ = recentVersions_[kRecentChanges - 1];  // that change is forgotten
    } else {
        ++recentCount_;
    }
    // Entries run newest first. Moving from the back keeps the overlapping shift from overwriting
    // entries not yet moved.
    std::move_backward(recent_.begin(), recent_.end() - 1, recent_.end());
    std::move_backward(recentVersions_.begin(), recentVersions_.end() - 1, recentVersions_.end());
    recent_[0] = clip(area);
    recentVersions_[0] = version_;
}

// The rectangle around the changes made after the given version: with changes 10, 14 and 17 on
// record, asking since 14 gives the area of 17 alone. An empty area means nothing changed; no
// value means the history cannot tell, and the whole bitmap must be taken as changed.
std::optional<BitmapData::Area> BitmapData::changedSince(std::uint64_t version) const {
    if (version > version_ || version < knownSince_) {
        return std::nullopt;
    }
    Area all{};
    for (std::size_t i = 0; i < recentCount_ && recentVersions_[i] > version; ++i) {
        const Area& a = recent_[i];
        if (a.empty()) {
            continue;
        }
        all = all.empty() ? a
                          : Area{std::min(all.x0, a.x0), std::min(all.y0, a.y0),
                                 std::max(all.x1, a.x1), std::max(all.y1, a.y1)};
    }
    return all;
}

// An area wholly outside collapses to no width or height: columns 120 to 130 of a bitmap 100 wide
// become 100 to 100.
BitmapData::Area BitmapData::clip(Area a) const {
    return {std::clamp(a.x0, 0, width_), std::clamp(a.y0, 0, height_), std::clamp(a.x1, 0, width_),
            std::clamp(a.y1, 0, height_)};
}

// Only ever grows the bound, and to a single rectangle: (0,0)-(10,10) with (20,20)-(30,30) gives
// (0,0)-(30,30), including corners that hold nothing.
void BitmapData::unite(Area a) {
    a = clip(a);
    if (a.empty()) {
        return;
    }
    if (used_.empty()) {
        used_ = a;
    } else {
        used_ = {std::min(used_.x0, a.x0), std::min(used_.y0, a.y0), std::max(used_.x1, a.x1),
                 std::max(used_.y1, a.y1)};
    }
}

// To be called after the pixels are written: cairo may otherwise go on using what it knew of the
// old contents.
void BitmapData::markChanged(Area area) {
    if (surface_ == nullptr) {
        return;
    }
    cairo_surface_mark_dirty(surface_.get());
    unite(area);
    changed(area);
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // Lets cairo finish any pending drawing into the memory before it is read directly.
    cairo_surface_flush(surface_.get());
    return unpremultiply(pixels_[y * stridePixels_ + x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    if (!transparent_) {
        argb |= 0xFF000000u;
    }
    // Comes before pixels_ is used, since it may point pixels_ at a new buffer.
    ownPixels();
    cairo_surface_flush(surface_.get());
    pixels_[y * stridePixels_ + x] = premultiply(argb);
    markChanged({x, y, x + 1, y + 1});
}

void BitmapData::fillRect(const Rect& area, std::uint32_t argb) {
    if (surface_ == nullptr) {
        return;
    }
    // Both edges are floored, not the width: x 0.6 with width 0.3 covers no column, while x 0.6
    // with width 1 covers column 0.
    const Area a = clip({floorToInt(area.x), floorToInt(area.y), floorToInt(area.x + area.width),
                         floorToInt(area.y + area.height)});
    if (a.empty()) {
        return;
    }
    if (!transparent_) {
        argb |= 0xFF000000u;
    }
    const std::uint32_t value = premultiply(argb);
    ownPixels();
    cairo_surface_flush(surface_.get());
    // Reached only in a transparent bitmap, since an opaque one has had its alpha forced to 255.
    if (value == 0) {
        // Only the used part holds anything to clear.
        Area c{};
        if (!used_.empty()) {
            c = {std::max(a.x0, used_.x0), std::max(a.y0, used_.y0), std::min(a.x1, used_.x1),
                 std::min(a.y1, used_.y1)};
        }
        for (int y = c.y0; !c.empty() && y < c.y1; ++y) {
            std::memset(pixels_ + y * stridePixels_ + c.x0, 0,
                        static_cast<std::size_t>(c.x1 - c.x0) * 4);
        }
        // A clear that covers the whole used area empties it; a partial one keeps the
        // (conservative) bound.
        if (!used_.empty() && a.x0 <= used_.x0 && a.x1 >= used_.x1 && a.y0 <= used_.y0 &&
            a.y1 >= used_.y1) {
            used_ = {};
        }
        cairo_surface_mark_dirty(surface_.get());
        // Records the change without unite, as clearing must not enlarge the used area.
        changed(c);
        return;
    }
    for (int y = a.y0; y < a.y1; ++y) {
        std::fill_n(pixels_ + y * stridePixels_ + a.x0, a.x1 - a.x0, value);
    }
    markChanged(a);
}

void BitmapData::copyPixels(const BitmapData& source, const Rect& sourceRect,
                            const Point& destPoint, bool mergeAlpha) {
    if (surface_ == nullptr || source.surface_ == nullptr) {
        return;
    }
    int sx0 = floorToInt(sourceRect.x);
    int sy0 = floorToInt(sourceRect.y);
    int sx1 = floorToInt(sourceRect.x + sourceRect.width);
    int sy1 = floorToInt(sourceRect.y + sourceRect.height);
    // Example for columns: source x -5, width 20, destination x 10 give dx 15. With a source 100
    // wide and a destination 20 wide, clipping leaves source columns 0 to 5, landing on 15 to 20.
    int dx = floorToInt(destPoint.x) - sx0;  // destination = source + (dx, dy)
    int dy = floorToInt(destPoint.y) - sy0;
    // Clip to the source, then to the destination.
    sx0 = std::max(sx0, 0);
    sy0 = std::max(sy0, 0);
    sx1 = std::min(sx1, source.width_);
    sy1 = std::min(sy1, source.height_);
    // Source column -dx is the one that lands on destination column 0.
    sx0 = std::max(sx0, -dx);
    sy0 = std::max(sy0, -dy);
    sx1 = std::min(sx1, width_ - dx);
    sy1 = std::min(sy1, height_ - dy);
    if (sx0 >= sx1 || sy0 >= sy1) {
        return;
    }

    const Area target{sx0 + dx, sy0 + dy, sx1 + dx, sy1 + dy};
    ownPixels();
    cairo_surface_flush(source.surface_.get());
    cairo_surface_flush(surface_.get());
    const bool overlap = &source == this;
    if (!mergeAlpha || overlap) {
        // Plain copy; memmove handles a copy within one bitmap. Merging a bitmap over itself
        // goes through a temporary copy below.
        if (overlap && mergeAlpha) {
            // The second call has a source other than this bitmap, so it takes the merge path and
            // does not come back here.
            BitmapData tmp(sx1 - sx0, sy1 - sy0, true, 0);
            tmp.copyPixels(source,
                           {static_cast<double>(sx0), static_cast<double>(sy0),
                            static_cast<double>(sx1 - sx0), static_cast<double>(sy1 - sy0)},
                           {0, 0}, false);
            copyPixels(tmp, tmp.rect(),
                       {static_cast<double>(sx0 + dx), static_cast<double>(sy0 + dy)}, true);
            return;
        }
        const auto rowBytes = static_cast<std::size_t>(sx1 - sx0) * 4;
        auto copyRow = [&](int y) {
            std::uint32_t* d = pixels_ + (y + dy) * stridePixels_ + sx0 + dx;
            const std::uint32_t* s = source.pixels_ + y * source.stridePixels_ + sx0;
            std::memmove(d, s, rowBytes);
            if (!transparent_) {
                for (int i = 0; i < sx1 - sx0; ++i) {
                    // A plain copy into an opaque bitmap drops the alpha but keeps the
                    // unmultiplied colour: 0x80800000 becomes 0xFFFF0000.
                    d[i] = unpremultiply(d[i]) | 0xFF000000u;
                }
            }
        };
        // When a bitmap is copied downwards onto itself, the bottom row goes first, so that no row
        // is overwritten before it has been read.
        if (overlap && dy > 0) {
            for (int y = sy1 - 1; y >= sy0; --y) {
                copyRow(y);
            }
        } else {
            for (int y = sy0; y < sy1; ++y) {
                copyRow(y);
            }
        }
        markChanged(target);
        return;
    }

    // Merge: only the source's used area can change anything.
    const Area su = source.used_;
    // Transparent source pixels leave the destination as it is, so what lies outside the used area
    // can be skipped.
    const int mx0 = std::max(sx0, su.x0), my0 = std::max(sy0, su.y0);
    const int mx1 = std::min(sx1, su.x1), my1 = std::min(sy1, su.y1);
    if (mx0 >= mx1 || my0 >= my1) {
        return;
    }
    const int n = mx1 - mx0;
    for (int y = my0; y < my1; ++y) {
        std::uint32_t* d = pixels_ + (y + dy) * stridePixels_ + mx0 + dx;
        const std::uint32_t* s = source.pixels_ + y * source.stridePixels_ + mx0;
        int i = 0;
        while (i < n) {
            // Skip transparent runs two pixels at a time.
            while (i + 1 < n && (s[i] | s[i + 1]) == 0) {
                i += 2;
            }
            if (i >= n) {
                break;
            }
            const std::uint32_t sp = s[i];
            // With alpha 255 nothing of the destination shows through, so the blend is skipped.
            if (sp >= 0xFF000000u) {
                d[i] = sp;
            } else if (sp != 0) {
                d[i] = over(sp, d[i]);
            }
            ++i;
        }
        if (!transparent_) {
            for (int k = 0; k < n; ++k) {
                d[k] |= 0xFF000000u;
            }
        }
    }
    markChanged({mx0 + dx, my0 + dy, mx1 + dx, my1 + dy});
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix) {
    if (surface_ == nullptr) {
        return;
    }
    // Drawing goes straight into the surface, so a shared one must be detached first or the other
    // holders would show the drawing too.
    ownPixels();
    cairo_surface_flush(surface_.get());
    const Renderer::DrawResult r = Renderer::drawIntoBitmap(source, matrix, surface_.get());
    markChanged({r.x0, r.y0, r.x1, r.y1});
    if (!transparent_) {
        cairo_surface_flush(surface_.get());
        const Area a = clip({r.x0, r.y0, r.x1, r.y1});
        for (int y = a.y0; y < a.y1; ++y) {
            for (int x = a.x0; x < a.x1; ++x) {
                pixels_[y * stridePixels_ + x] |= 0xFF000000u;
            }
        }
        // The alpha was written after markChanged, so cairo is told again; the area is already on
        // record.
        cairo_surface_mark_dirty(surface_.get());
    }
}

}  // namespace host
