// The game's icon for the desktop menu, drawn at build time with the host's own drawing: a taco
// with its fillings on a round tile. The drawing has no antialiasing, so each size is drawn four
// times larger and averaged down.
//
//   iconkit OUT_DIR     writes OUT_DIR/<n>x<n>/apps/taqueria.png for n = 16, 32, 48, 64, 128, 256
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

#include "host/BitmapData.h"
#include "host/Geometry.h"
#include "host/Png.h"
#include "host/Shape.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array kSizes = {16, 32, 48, 64, 128, 256};
constexpr int kOversample = 4;
constexpr double kCanvas = 256;  // the drawing's own units

// On a 256 by 256 canvas: the tile, then a hard taco lying on its side: the back of the shell,
// the fillings standing out along its rim, the front of the shell.
void drawIcon(host::Graphics& g) {
    g.beginFill(0xD9541E);
    g.drawRoundRect(8, 8, 240, 240, 72, 72);
    g.endFill();
    g.beginFill(0xF28C38);
    g.drawRoundRect(20, 20, 216, 216, 56, 56);
    g.endFill();
    constexpr double cx = 128, cy = 196;
    g.beginFill(0xD9A53A);
    g.drawWedge(cx, cy - 6, 104, 180, 180);
    g.endFill();
    auto along = [&](double radius, double degrees, double size) {
        const double a = degrees * 3.14159265358979 / 180;
        g.drawCircle(cx + radius * std::cos(a), cy + radius * std::sin(a), size);
    };
    g.beginFill(0x5FAE3B);
    for (double d = 192; d <= 348; d += 19.5) {
        along(100, d, 17);
    }
    g.endFill();
    g.beginFill(0xD8322A);
    for (double d = 212; d <= 330; d += 39) {
        along(104, d, 12);
    }
    g.endFill();
    g.lineStyle(5, 0xB7862A);
    g.beginFill(0xF2C14E);
    g.drawWedge(cx, cy, 90, 180, 180);
    g.endFill();
}

// The average of each kOversample-square block, weighted by alpha.
std::shared_ptr<host::BitmapData> averagedDown(const host::BitmapData& big, int size) {
    auto out = std::make_shared<host::BitmapData>(size, size, true, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint64_t a = 0, r = 0, gr = 0, b = 0;
            for (int j = 0; j < kOversample; ++j) {
                for (int i = 0; i < kOversample; ++i) {
                    const std::uint32_t p =
                        big.getPixel32(x * kOversample + i, y * kOversample + j);
                    const std::uint32_t pa = p >> 24;
                    a += pa;
                    r += pa * ((p >> 16) & 0xFF);
                    gr += pa * ((p >> 8) & 0xFF);
                    b += pa * (p & 0xFF);
                }
            }
            if (a == 0) {
                continue;
            }
            constexpr std::uint64_t n = kOversample * kOversample;
            const auto channel = [a](std::uint64_t sum) {
                return static_cast<std::uint32_t>((sum + a / 2) / a);
            };
            out->setPixel32(x, y,
                            static_cast<std::uint32_t>((a + n / 2) / n) << 24 | channel(r) << 16 |
                                channel(gr) << 8 | channel(b));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: iconkit OUT_DIR\n";
        return 2;
    }
    try {
        host::Shape icon;
        drawIcon(icon.graphics());
        for (const int size : kSizes) {
            const int big = size * kOversample;
            host::BitmapData canvas(big, big, true, 0);
            const double scale = big / kCanvas;
            canvas.draw(icon, host::Matrix(scale, 0, 0, scale, 0, 0));
            const fs::path folder =
                fs::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            fs::create_directories(folder);
            host::writeBitmapPng(*averagedDown(canvas, size), folder / "taqueria.png");
        }
    } catch (const std::exception& e) {
        std::cerr << "iconkit: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
