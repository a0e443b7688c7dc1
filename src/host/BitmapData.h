#pragma once
// Transparent 32-bit bitmaps: the pixel surfaces that the topping pile draws pieces into and
// tests points against. These results decide the game, so every operation is exact and
// deterministic:
//
// - Pixel grid: pixel (i, j) covers the square [i, i+1) x [j, j+1). A real coordinate picks its
//   pixel by floor: (12.9, 3.0) reads pixel (12, 3), (-0.1, 0) reads pixel (-1, 0), which lies
//   outside. A point outside the bitmap (or NaN) never hits and reads as 0.
// - Colours in and out are unpremultiplied 0xAARRGGBB. Storage is premultiplied (the cairo
//   format), so a colour with alpha below 255 reads back with its colour channels rounded to
//   what the alpha can hold; the alpha itself is always exact.
// - Drawing into a bitmap (draw) rasterises without antialiasing: a vector fill or stroke sets a
//   pixel when the pixel's centre (i + 0.5, j + 0.5) lies inside it, and a bitmap drawn into a
//   bitmap is sampled nearest at each destination pixel's centre. A pixel therefore becomes fully
//   opaque (alpha 255) exactly when its centre is inside an opaque shape; partial alpha comes only
//   from alpha below 1, soft filters (blur, glow) or blending. The rasteriser works in fixed-point
//   integers, so the same drawing gives the same pixels on every run and machine.
// - copyPixels with mergeAlpha composites source over destination on premultiplied bytes with
//   exact rounding: out = src + round(dst * (255 - srcAlpha) / 255) for each channel.
#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/CairoHandles.h"
#include "host/Geometry.h"

namespace host {

class DisplayObject;

class BitmapData {
  public:
    // A new bitmap filled with fillColor (unpremultiplied ARGB). An opaque bitmap
    // (transparent = false) keeps every pixel's alpha at 255.
    BitmapData(int width, int height, bool transparent = true,
               std::uint32_t fillColor = 0xFFFFFFFF);
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;
    ~BitmapData();

    // A copy of the pixels that shares them with this bitmap until either is changed or
    // disposed of: the first change copies them. Its own version, as any other bitmap.
    std::shared_ptr<BitmapData> sharedCopy() const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rect rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

    // Unpremultiplied ARGB of a pixel; 0 outside the bitmap.
    std::uint32_t getPixel32(int x, int y) const;
    // The RGB part only (alpha byte 0).
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0x00FFFFFFu; }
    // Alpha of a pixel, 0 outside.
    std::uint8_t alphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return 0;
        }
        return static_cast<std::uint8_t>(pixels_[y * stridePixels_ + x] >> 24);
    }
    void setPixel32(int x, int y, std::uint32_t argb);

    // Sets every pixel of the rectangle (clipped to the bitmap; edges rounded to whole pixels)
    // to the colour, without blending.
    void fillRect(const Rect& area, std::uint32_t argb);
    void fill(std::uint32_t argb) { fillRect(rect(), argb); }

    // Copies sourceRect of source to destPoint. Without mergeAlpha the pixels replace the
    // destination's; with it they are composited over them. Rectangles are clipped to both
    // bitmaps; coordinates are rounded down to whole pixels.
    void copyPixels(const BitmapData& source, const Rect& sourceRect, const Point& destPoint,
                    bool mergeAlpha = false);

    // Draws a display object (its children, drawings, text, filters) through the matrix, over
    // the current pixels. The object's own position, scale, rotation, alpha, visibility and
    // blend mode are ignored: the matrix takes their place. Its own filters and mask apply.
    void draw(const DisplayObject& source, const Matrix& matrix = {});

    // True when the pixel under the point (x, y) - firstPoint has alpha >= alphaThreshold.
    bool hitTest(const Point& firstPoint, unsigned alphaThreshold, const Point& point) const {
        return hitTestPoint(point.x - firstPoint.x, point.y - firstPoint.y, alphaThreshold);
    }
    bool hitTestPoint(double x, double y, unsigned alphaThreshold) const {
        // The comparisons are false for NaN, so NaN never hits.
        if (!(x >= 0.0 && y >= 0.0 && x < width_ && y < height_)) {
            return false;
        }
        const auto px = static_cast<int>(x);  // x >= 0, so truncation is floor
        const auto py = static_cast<int>(y);
        return (pixels_[py * stridePixels_ + px] >> 24) >= alphaThreshold;
    }

    // Frees the pixels; the bitmap then has size 0 and every operation does nothing.
    void dispose();
    bool disposed() const { return surface_ == nullptr; }

    // The region that may hold non-zero pixels (whole pixels, possibly empty). Operations skip
    // what lies outside it; exposed for tests and the renderer.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    Area usedArea() const { return used_; }

    // The cairo surface holding the pixels (premultiplied ARGB32), for the renderer. It may be
    // shared with copies (sharedCopy): write through it only on a bitmap that was never copied,
    // and follow the writing with markChanged (or markAllChanged).
    cairo_surface_t* surface() const { return surface_.get(); }
    void markChanged(Area area);
    void markAllChanged() { markChanged({0, 0, width_, height_}); }
    // New on every change, and never the same for two bitmaps (one made where another was
    // freed included): lets displays cache what they made of the pixels.
    std::uint64_t version() const { return version_; }
    // The pixels changed since `version` lie within the area returned (empty: none); none
    // when that is no longer known (a change too long ago, the bitmap disposed).
    std::optional<Area> changedSince(std::uint64_t version) const;

  private:
    struct Shared {};
    BitmapData(Shared, const BitmapData& source);
    // Before a change: pixels shared with a copy become this bitmap's own.
    void ownPixels();
    void unite(Area area);
    Area clip(Area area) const;
    void changed(Area area);

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    // Shared with the copies made of it (sharedCopy) until one of them changes.
    std::shared_ptr<cairo_surface_t> surface_;
    std::uint32_t* pixels_ = nullptr;
    int stridePixels_ = 0;
    Area used_;
    std::uint64_t version_ = 0;
    // The last few changes, newest first: recent_[i] changed its area, giving version
    // recentVersions_[i]. Every change after knownSince_ is among them.
    static constexpr std::size_t kRecentChanges = 32;
    std::array<Area, kRecentChanges> recent_{};
    std::array<std::uint64_t, kRecentChanges> recentVersions_{};
    std::size_t recentCount_ = 0;
    std::uint64_t knownSince_ = 0;
};

// Premultiplied <-> unpremultiplied ARGB, exact to the rounding of the stored bytes.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t premultiplied);

}  // namespace host
