/*
 * Writes surfaces, bitmaps and rendered stages as PNG files, reads single stage pixels, and loads
 * PNG files into bitmaps. Both bitmap and stage output end in writeSurfacePng, and stage output
 * and stagePixel each render the stage afresh into a temporary image. Failures of reading and
 * writing are thrown as std::runtime_error with a message for the user.
 */
#include "host/Png.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "host/BitmapData.h"
#include "host/CairoHandles.h"
#include "host/Renderer.h"
#include "host/Stage.h"

namespace host {

void writeSurfacePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    // Cairo may still hold drawing that has not reached the surface; flushing completes it before
    // the pixels are written.
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path.string() + ": " +
                                 cairo_status_to_string(status));
    }
}

void writeBitmapPng(const BitmapData& bitmap, const std::filesystem::path& path) {
    // A disposed bitmap has no surface, so this is refused before cairo is given a null pointer.
    if (bitmap.surface() == nullptr) {
        throw std::runtime_error("cannot write a disposed bitmap");
    }
    writeSurfacePng(bitmap.surface(), path);
}

void writeStagePng(const Stage& stage, const std::filesystem::path& path, int width, int height) {
    Renderer renderer;
    const cairo::Surface surface = cairo::imageSurface(CAIRO_FORMAT_ARGB32, width, height);
    renderer.renderStage(stage, surface.get(), width, height);
    writeSurfacePng(surface.get(), path);
}

// Gives the colour as 0xRRGGBB, and white for a point outside the stage. Each call renders the
// whole stage, so it is costly to use for many points.
std::uint32_t stagePixel(const Stage& stage, double x, double y) {
    const int w = static_cast<int>(std::lround(stage.stageWidth()));
    const int h = static_cast<int>(std::lround(stage.stageHeight()));
    // Floor, not a plain cast: -0.5 must become -1 and count as outside, where a cast would give
    // pixel 0.
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (w <= 0 || h <= 0 || px < 0 || py < 0 || px >= w || py >= h) {
        return 0xFFFFFF;
    }
    Renderer renderer;
    const cairo::Surface surface = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
    renderer.renderStage(stage, surface.get(), w, h);
    cairo_surface_flush(surface.get());
    // Rows are stride bytes apart, which may be more than 4 * w. The pixel is copied as one native
    // 32-bit word, the way cairo stores ARGB32, with its colours multiplied by alpha;
    // unpremultiply undoes that and the mask drops the alpha.
    const auto* row =
        cairo_image_surface_get_data(surface.get()) +
        static_cast<std::ptrdiff_t>(py) * cairo_image_surface_get_stride(surface.get());
    std::uint32_t argb = 0;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(px) * 4, 4);
    return unpremultiply(argb) & 0xFFFFFFu;
}

std::shared_ptr<BitmapData> readPng(const std::filesystem::path& path) {
    // The signature and the size are checked before cairo decodes anything: cairo names a file
    // that is not a PNG "out of memory", and would decode a small file of huge size whole.
    {
        static constexpr unsigned char kSignature[8] = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw std::runtime_error("cannot read " + path.string() +
                                     ": not found or not readable");
        }
        // The signature, then the header chunk: length, "IHDR", width and height (big-endian).
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        // Fewer than 8 bytes cannot hold the signature. A file that has the signature but ends
        // before byte 24, or whose first chunk is not IHDR, gets the other message below.
        if (in.gcount() < 8 || std::memcmp(head, kSignature, 8) != 0) {
            throw std::runtime_error("cannot read " + path.string() + ": not a PNG file");
        }
        if (in.gcount() != sizeof head || std::memcmp(head + 12, "IHDR", 4) != 0) {
            throw std::runtime_error("cannot read " + path.string() + ": no PNG header");
        }
        // PNG stores numbers with the high byte first, so the bytes 0, 0, 1, 0 give 256 on any
        // machine.
        auto big32 = [](const unsigned char* p) {
            return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        };
        const std::uint32_t w = big32(head + 16);
        const std::uint32_t h = big32(head + 20);
        if (w > kMaxPngSide || h > kMaxPngSide) {
            throw std::runtime_error(
                "cannot read " + path.string() + ": bitmap too large: " + std::to_string(w) +
                " x " + std::to_string(h) + " pixels, at most " + std::to_string(kMaxPngSide) +
                " x " + std::to_string(kMaxPngSide));
        }
    }
    const cairo::Surface image(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot read " + path.string() + ": " +
                                 cairo_status_to_string(cairo_surface_status(image.get())));
    }
    const int w = cairo_image_surface_get_width(image.get());
    const int h = cairo_image_surface_get_height(image.get());
    // The decoded image may have another pixel format, so it is painted into a new bitmap, which
    // converts it.
    auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
    {
        const cairo::Context cr = cairo::contextFor(bitmap->surface());
        // SOURCE replaces the target pixels, alpha included, instead of blending over them.
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr.get(), image.get(), 0, 0);
        cairo_paint(cr.get());
    }
    // The painting went straight to the surface, past the bitmap's own methods, so the bitmap has
    // to be told that its pixels changed.
    bitmap->markAllChanged();
    return bitmap;
}

}  // namespace host
