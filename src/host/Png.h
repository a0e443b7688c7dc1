#pragma once
// PNG files: writing the stage or a bitmap, and reading library images and test references.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace host {

class BitmapData;
class Stage;

// Writes an image surface as a PNG; throws std::runtime_error naming the path on failure.
void writeSurfacePng(cairo_surface_t* surface, const std::filesystem::path& path);
void writeBitmapPng(const BitmapData& bitmap, const std::filesystem::path& path);

// Draws the stage at the given size (640 by 480 is the stage's own) exactly as the window shows
// it, and writes it as a PNG.
void writeStagePng(const Stage& stage, const std::filesystem::path& path, int width = 640,
                   int height = 480);

// The colour (0xRRGGBB) of the pixel under a document point in the stage drawn at its own size,
// as writeStagePng would write it. The point picks its pixel by floor.
std::uint32_t stagePixel(const Stage& stage, double x, double y);

// The largest PNG readPng reads, in pixels a side; the header says the size before any decode.
inline constexpr std::uint32_t kMaxPngSide = 4096;

// Reads a PNG into a new transparent bitmap; throws std::runtime_error when it cannot (not a
// PNG, larger than kMaxPngSide a side: "bitmap too large", or cairo's reason).
std::shared_ptr<BitmapData> readPng(const std::filesystem::path& path);

}  // namespace host
