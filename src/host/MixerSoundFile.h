#pragma once
// The mixer's own sound file: a 16-byte header, then the samples exactly as the mixer reads
// them, so a sound in this form is mapped and played with nothing decoded. The build's sound
// kit writes every sound in it. Header, little-endian: "MIXF", channels (u16, 1 or 2), 0 (u16),
// the rate (u32, kSampleRate), frames (u32); then frames x channels interleaved 32-bit IEEE
// floats in [-1, 1], in the machine's byte order (little-endian only).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host::mixfile {

static_assert(std::endian::native == std::endian::little, "sound files hold little-endian floats");

inline constexpr std::string_view kExtension = ".f32";
inline constexpr std::size_t kHeaderBytes = 16;

struct Header {
    std::uint16_t channels = 1;
    std::uint32_t rate = 0;
    std::uint32_t frames = 0;
};

inline std::array<std::uint8_t, kHeaderBytes> encodeHeader(const Header& h) {
    std::array<std::uint8_t, kHeaderBytes> b{'M', 'I', 'X', 'F'};
    auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
        }
    };
    put(4, h.channels, 2);
    put(8, h.rate, 4);
    put(12, h.frames, 4);
    return b;
}

// The header of `bytes`, or nullopt when they do not start with one.
inline std::optional<Header> decodeHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderBytes || bytes[0] != 'M' || bytes[1] != 'I' || bytes[2] != 'X' ||
        bytes[3] != 'F') {
        return std::nullopt;
    }
    auto get = [bytes](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) {
            v = (v << 8) | bytes[at + static_cast<std::size_t>(i)];
        }
        return v;
    };
    return Header{
        .channels = static_cast<std::uint16_t>(get(4, 2)), .rate = get(8, 4), .frames = get(12, 4)};
}

}  // namespace host::mixfile
