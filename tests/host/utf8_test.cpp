// The one UTF-8 reader behind text fields, typed text, storage names and the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "host/HostInternal.h"

namespace host::detail {
namespace {

TEST(Utf8, OnlyWellFormedTextIsValidAndEveryBadByteDecodesAsReplacement) {
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
        std::u32string decoded;
    };
    // Decoding gives one U+FFFD for each bad byte, not one for each broken sequence: the two bytes
    // of a cut-off three-byte character give two. The last three rows follow the bit pattern of
    // UTF-8 but encode "/" in too many bytes, a surrogate, and U+110000.
    const Case cases[] = {
        {"ascii", "taco", true, U"taco"},
        {"two-byte", "Jalape\xC3\xB1o", true, U"Jalape\u00F1o"},
        {"four-byte", "\xF0\x9F\x8C\xAE!", true, U"\U0001F32E!"},
        {"stray continuation", "a\x80", false, U"a\uFFFD"},
        {"bad lead", "\xFF", false, U"\uFFFD"},
        {"truncated", "\xE2\x82", false, U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", false, U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.what;
        EXPECT_EQ(decodeUtf8(c.bytes), c.decoded) << c.what;
        // Only valid text can make the round trip, since U+FFFD no longer tells which byte it
        // replaced.
        if (c.valid) {
            EXPECT_EQ(encodeUtf8(decodeUtf8(c.bytes)), c.bytes) << c.what;
        }
    }
}

}  // namespace
}  // namespace host::detail
