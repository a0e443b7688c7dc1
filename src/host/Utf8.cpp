/*
 * Converts between UTF-8 and code points. decodeUtf8 and isValidUtf8 share one strict decoder and
 * differ in what they do with malformed bytes: the first puts in a replacement character and goes
 * on, the second gives up. Encoding writes code points as they come, without checking them.
 */
#include "host/HostInternal.h"

#include <optional>

namespace host::detail {

namespace {
// The character at s[i] and its length in bytes; nothing when the bytes there are not
// well-formed UTF-8 (bad lead or continuation bytes, truncated, overlong, a surrogate or beyond
// U+10FFFF).
std::optional<char32_t> decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        length = 1;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07u;
    } else {
        return std::nullopt;
    }
    // The last continuation byte must lie inside the text, or the loop below would read past its
    // end.
    if (i + extra >= s.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    // Indexed by the number of continuation bytes: the smallest code point that needs that many.
    // C0 80 decodes to 0, below 0x80, and is refused as overlong.
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    length = extra + 1;
    return cp;
}
}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    // There are never more characters than bytes, so this is enough room.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = 1;
        const auto cp = decodeAt(s, i, n);
        out.push_back(cp ? *cp : char32_t{0xFFFD});
        // After a bad byte decoding resumes at the very next one, so a truncated E2 82 gives two
        // replacement characters.
        i += cp ? n : 1;
    }
    return out;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = 1;
        if (!decodeAt(s, i, n)) {
            return false;
        }
        i += n;
    }
    return true;
}

// The lead byte carries the length and the top bits, each following byte six more: U+20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    // A lower bound; text beyond ASCII makes the string grow.
    out.reserve(s.size());
    for (char32_t c : s) {
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace host::detail
