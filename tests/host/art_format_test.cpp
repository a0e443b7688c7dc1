// The art file reader: what a valid file means, and one clear message for each kind of fault.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "host/ArtFormat.h"

namespace host::art {
namespace {

// The file name given here is the prefix that the fault tests look for at the start of a message.
std::vector<Symbol> parse(const std::string& text) {
    return parseArtFile(text, "test.json", ".");
}

// Throws if the symbol is a button or a bitmap, so a wrong kind fails the test. The result refers
// into the symbol passed in, so the parsed vector has to be kept in a variable for as long as the
// clip is used.
const ClipSymbol& clipOf(const Symbol& s) {
    return std::get<ClipSymbol>(s.body);
}

// Symbol "a" gives no frame count, so it comes from the highest frame mentioned: 7, from the label
// "stand" and the stops, although the one stated span ends at 5. An empty symbol still has one
// frame.
TEST(ArtFormat, ClipDefaultsFrameCountAndSpansFromWhatIsUsed) {
    const auto syms = parse(R"({"symbols": {
        "a": {"labels": {"walk": 3, "stand": 7}, "stops": [7, 1, 7],
              "children": [{"symbol": "b", "name": "kid", "span": [2, 5]},
                           {"draw": [{"rect": [0, 0, 10, 10]}]}]},
        "b": {}
    }})");
    ASSERT_EQ(syms.size(), 2u);
    const auto& a = clipOf(syms[0]);
    EXPECT_EQ(a.frames, 7);
    ASSERT_EQ(a.labels.size(), 2u);
    // "walk" comes before "stand", so labels are not sorted by name.
    EXPECT_EQ(a.labels[0], (std::pair<std::string, int>{"walk", 3}));
    // Stops come out sorted and without repeats: [7, 1, 7] becomes 1, 7.
    EXPECT_EQ(a.stops, (std::vector<int>{1, 7}));
    EXPECT_EQ(a.children[0].first, 2);
    EXPECT_EQ(a.children[0].last, 5);
    // A child without a span covers the whole clip.
    EXPECT_EQ(a.children[1].first, 1);
    EXPECT_EQ(a.children[1].last, 7);
    // A shape that names no style is filled with black.
    EXPECT_EQ(a.children[1].draw[0].style.fill, 0x000000u);
    EXPECT_EQ(clipOf(syms[1]).frames, 1);
}

// The first key starts from the child's own placement and each later one from the key before it.
// The key at frame 15 therefore has x 30, set at frame 10, and not the child's original 10.
TEST(ArtFormat, KeysCarryOverWhatTheyLeaveOut) {
    const auto syms = parse(R"({"symbols": {"a": {"frames": 20, "children": [
        {"symbol": "b", "span": [5, 20], "x": 10, "y": 4, "scale": 2, "alpha": 0.5,
         "keys": [{"frame": 5, "tween": true}, {"frame": 10, "x": 30}, {"frame": 15, "visible": false}]}
    ]}, "b": {}}})");
    const auto& keys = clipOf(syms[0]).children[0].keys;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].frame, 5);
    EXPECT_TRUE(keys[0].tween);
    EXPECT_EQ(keys[1].x, 30);
    EXPECT_EQ(keys[1].y, 4);
    EXPECT_EQ(keys[1].scaleX, 2);
    EXPECT_EQ(keys[1].alpha, 0.5);
    // Tweening is not inherited either: frame 5 asks for it, and frame 10, which says nothing,
    // does not tween.
    EXPECT_FALSE(keys[1].tween);
    // An optional tells three cases apart: show, hide, and leave visibility alone.
    EXPECT_EQ(keys[2].visible, std::optional<bool>(false));
    EXPECT_EQ(keys[2].x, 30);
    // Visibility is never carried over: only keys that state it show or hide.
    EXPECT_FALSE(keys[0].visible.has_value());
    EXPECT_FALSE(keys[1].visible.has_value());
}

// Separates having no fill from having an invisible one. A fillAlpha of 0 keeps the colour and
// sets its opacity to zero, while "none" and lines leave the fill empty. Hex digits may be in
// either case.
TEST(ArtFormat, DrawingStylesAndTextSettings) {
    const auto syms = parse(R"({"symbols": {"a": {
        "draw": [{"rect": [0, 0, 5, 5], "fill": "#FF8000", "fillAlpha": 0},
                 {"line": [0, 0, 5, 5], "strokeWidth": 3},
                 {"circle": [0, 0, 4], "fill": "none", "stroke": "#00ff00"}],
        "children": [{"text": "Jalapeño", "name": "t", "box": [1, 2, 30, 40], "font": "Arial Black",
                      "size": 24, "color": "#6e3b0a", "align": "center", "input": true,
                      "maxChars": 16, "restrict": "A-Za-z"}]}}})");
    const auto& clip = clipOf(syms[0]);
    EXPECT_EQ(clip.draw[0].style.fill, 0xFF8000u);
    EXPECT_EQ(clip.draw[0].style.fillAlpha, 0.0);
    EXPECT_FALSE(clip.draw[1].style.fill.has_value());
    // A line that gives only a width is still drawn, in black.
    EXPECT_EQ(clip.draw[1].style.stroke, 0x000000u);
    EXPECT_EQ(clip.draw[1].style.strokeWidth, 3.0);
    EXPECT_FALSE(clip.draw[2].style.fill.has_value());
    const auto& t = clip.children[0].text;
    EXPECT_EQ(t.text, "Jalapeño");
    // The box reads as x, y, width, height, so the third number is the width.
    EXPECT_EQ(t.width, 30);
    EXPECT_EQ(t.font, "Arial Black");
    EXPECT_EQ(t.color, 0x6e3b0au);
    EXPECT_TRUE(t.input);
    // The JSON does not mention selectable; this input text gets it without asking.
    EXPECT_TRUE(t.selectable);
    EXPECT_EQ(t.maxChars, 16);
}

// Over and down take the up state when left out. The hit state here has its own drawing, so it
// names no symbol and must not pick up "icon".
TEST(ArtFormat, ButtonStatesDefaultToUp) {
    const auto syms = parse(R"({"symbols": {"btn": {"kind": "button", "up": "icon",
        "hit": [{"rect": [0, 0, 10, 10], "fillAlpha": 0}]}}})");
    const auto& b = std::get<ButtonSymbol>(syms[0].body);
    EXPECT_EQ(b.over.symbol, "icon");
    EXPECT_EQ(b.down.symbol, "icon");
    EXPECT_TRUE(b.hit.symbol.empty());
    ASSERT_EQ(b.hit.draw.size(), 1u);
    // References are listed once per state that uses them, repeats included: up, over and down
    // give three, and the hit drawing adds none.
    EXPECT_EQ(referencedSymbols(syms[0]), (std::vector<std::string>{"icon", "icon", "icon"}));
}

// Two table rows times two parts make four symbols. Rows are the outer loop and the value list the
// inner one, so the order is Quib head, Quib body, Gustin head, Gustin body; the checks by index
// depend on it.
TEST(ArtFormat, FamiliesExpandTablesTimesValueLists) {
    const auto syms = parse(R"({"families": [{
        "name": "customer_{who}_{part}",
        "table": [{"who": "Quib", "skin": "#f1c27d", "w": 10}, {"who": "Gustin", "skin": "#8d5524", "w": 12}],
        "values": {"part": ["head", "body"]},
        "symbol": {"draw": [{"circle": [0, 0, "{w}"], "fill": "{skin}"}],
                   "children": [{"text": "{who} {part} {not a var}"}]}
    }]})");
    ASSERT_EQ(syms.size(), 4u);
    EXPECT_EQ(syms[0].name, "customer_Quib_head");
    EXPECT_EQ(syms[3].name, "customer_Gustin_body");
    const auto& gustin = clipOf(syms[3]);
    // A string that is nothing but a variable takes on the variable's own type, so "{w}" becomes
    // the number 12 and is accepted as a radius.
    EXPECT_EQ(gustin.draw[0].args[2], 12);
    EXPECT_EQ(gustin.draw[0].style.fill, 0x8d5524u);
    // Braces around something that is no variable stay as written in a child's text, whereas a
    // fault case below has "{n}" refused as a child's symbol.
    EXPECT_EQ(gustin.children[0].text.text, "Gustin body {not a var}");
}

// Holds bare pointers, so whatever they point to has to live until the tests have run. String
// literals do; a text built at run time needs static storage.
struct BadCase {
    const char* what;
    const char* json;
    const char* message;  // a part of the expected message
};

// At namespace scope because its case keeps only the c_str() pointer. A temporary string would be
// gone before the test reads it.
const std::string deepJson = std::string(20000, '[') + std::string(20000, ']');

// Names the case in test listings (stable from run to run, unlike the default bytes).
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

class ArtFormatFaults : public testing::TestWithParam<BadCase> {};

// The message has to start with the file name and contain the case's fragment. An exception of
// another type is not caught here, and the test framework reports it as a failure.
TEST_P(ArtFormatFaults, StopWithOneMessageNamingFileSymbolAndFault) {
    const BadCase& c = GetParam();
    try {
        parse(c.json);
        FAIL() << c.what << ": no error";
    } catch (const ArtError& e) {
        const std::string msg = e.what();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with check.
        EXPECT_EQ(msg.rfind("test.json: ", 0), 0u) << msg;
        EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << "\n  got: " << msg;
    }
}

// The fragments are compared as plain text, so rewording a message in the reader means changing it
// here too. The first field also becomes the test's name: two cases whose words differ only in
// spacing or punctuation would collide, and the framework refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtFormatFaults,
    testing::Values(
        BadCase{"truncated", R"({"symbols": {"a": {)", "not valid JSON"},
        BadCase{"not an object", R"([1, 2])", "expected an object"},
        BadCase{"unknown top key", R"({"symbol": {}})", "unknown key \"symbol\""},
        BadCase{"unknown key", R"({"symbols": {"a": {"frame": 3}}})",
                "symbol \"a\": unknown key \"frame\""},
        BadCase{"duplicate symbol key", R"({"symbols": {"a": {}, "a": {}}})",
                "key \"a\" appears twice"},
        BadCase{"duplicate label", R"({"symbols": {"a": {"labels": {"x": 1, "x": 2}}}})",
                "key \"x\" appears twice"},
        BadCase{"two labels one frame", R"({"symbols": {"a": {"labels": {"x": 2, "y": 2}}}})",
                "labels \"x\" and \"y\" both on frame 2"},
        BadCase{"zero frames", R"({"symbols": {"a": {"frames": 0}}})", "frames must be at least 1"},
        BadCase{"fractional frames", R"({"symbols": {"a": {"frames": 2.5}}})",
                "frames: expected a whole number"},
        BadCase{
            "span past end",
            R"({"symbols": {"a": {"frames": 10, "children": [{"name": "bar", "symbol": "b", "span": [3, 12]}]}}})",
            "children[0] \"bar\": span [3,12] runs past the clip's last frame 10"},
        BadCase{"span backwards",
                R"({"symbols": {"a": {"children": [{"symbol": "b", "span": [5, 2]}]}}})",
                "span [5,2]"},
        BadCase{"label outside", R"({"symbols": {"a": {"frames": 3, "labels": {"x": 4}}}})",
                "label \"x\" on frame 4"},
        BadCase{
            "key outside span",
            R"({"symbols": {"a": {"children": [{"symbol": "b", "span": [1, 4], "keys": [{"frame": 6}]}]}}})",
            "keyframe at frame 6 lies outside span [1, 4]"},
        BadCase{
            "keys out of order",
            R"({"symbols": {"a": {"children": [{"symbol": "b", "keys": [{"frame": 6}, {"frame": 3}]}]}}})",
            "keyframe at frame 3 does not come after frame 6"},
        BadCase{"two kinds of child",
                R"({"symbols": {"a": {"children": [{"symbol": "b", "text": "x"}]}}})",
                "exactly one of"},
        BadCase{"text key on a symbol child",
                R"({"symbols": {"a": {"children": [{"symbol": "b", "font": "Arial"}]}}})",
                "only text children take text settings"},
        BadCase{"bad colour",
                R"({"symbols": {"a": {"draw": [{"rect": [0, 0, 1, 1], "fill": "red"}]}}})",
                "\"red\" is not a colour"},
        BadCase{"alpha out of range",
                R"({"symbols": {"a": {"draw": [{"rect": [0, 0, 1, 1], "fillAlpha": 2}]}}})",
                "fillAlpha: 2 is outside 0 to 1"},
        BadCase{"wrong arg count", R"({"symbols": {"a": {"draw": [{"rect": [0, 0, 1]}]}}})",
                "rect: expected [x, y, width, height], got 3 numbers"},
        BadCase{"two figures",
                R"({"symbols": {"a": {"draw": [{"rect": [0, 0, 1, 1], "circle": [0, 0, 1]}]}}})",
                "one figure per entry"},
        BadCase{"filled line",
                R"({"symbols": {"a": {"draw": [{"line": [0, 0, 1, 1], "fill": "#000000"}]}}})",
                "line is a line and cannot be filled"},
        BadCase{"string number",
                R"({"symbols": {"a": {"children": [{"symbol": "b", "x": "10"}]}}})",
                "x: expected a number, got a text"},
        BadCase{"unknown kind", R"({"symbols": {"a": {"kind": "movie"}}})",
                "kind \"movie\" is not clip, button or bitmap"},
        BadCase{"button without up", R"({"symbols": {"a": {"kind": "button", "over": "b"}}})",
                "needs its \"up\" state"},
        BadCase{"bitmap leaving folder",
                R"({"symbols": {"a": {"kind": "bitmap", "file": "../x.png"}}})",
                "may not leave the art folder"},
        BadCase{"bitmap missing",
                R"({"symbols": {"a": {"kind": "bitmap", "file": "nothere.png"}}})",
                "image file \"nothere.png\" not found"},
        BadCase{"bad symbol name", R"({"symbols": {"a/b": {}}})", "not a valid symbol name"},
        BadCase{
            "family unknown variable",
            R"({"families": [{"name": "p_{m}", "values": {"m": ["x"]}, "symbol": {"children": [{"symbol": "{n}"}]}}]})",
            "\"{n}\" is not a variable of this family"},
        BadCase{"family duplicates",
                R"({"families": [{"name": "p", "values": {"m": ["x", "y"]}, "symbol": {}}]})",
                "symbol \"p\" is defined twice"},
        BadCase{
            "family error names the row",
            R"({"families": [{"name": "p_{m}", "values": {"m": ["x", "y"]}, "symbol": {"frames": "{m}"}}]})",
            "symbol \"p_x\" (family \"p_{m}\", m=x): frames: expected a whole number"},
        BadCase{"deep nesting", deepJson.c_str(), "nested deeper than 64 levels"}),
    [](const testing::TestParamInfo<BadCase>& param) {
        // "unknown top key" -> UnknownTopKey
        std::string name;
        // The framework accepts only letters, digits and underscores in these names. Anything else
        // is dropped and makes the next letter a capital, and starting with true capitalises the
        // first word.
        bool upper = true;
        for (const char* c = param.param.what; *c != '\0'; ++c) {
            // The cast matters: passing a negative char to the character functions is undefined
            // behaviour.
            if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
        return name;
    });

// Hostile files that once crashed, hung or ate the memory: each is refused with one message.
struct Hostile {
    // Strings are owned here, unlike in BadCase, since many are put together inside hostileFiles()
    // and have to outlive its local variables.
    std::string what;
    std::string json;
    std::string message;
};

// Wraps the inner text in that many arrays: a depth of 2 gives [[1]]. The depth counts only these
// brackets, so objects placed around the result add their own levels.
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// Small files can stand for huge results, so several cases are aimed at one limit each while
// staying inside the others. Changing a count here may let a different limit answer first, and the
// expected message would no longer match.
std::vector<Hostile> hostileFiles() {
    std::string manyVars;  // 5 variables of 10 values: 100,000 symbols from a few hundred bytes
    for (const char* var : {"a", "b", "c", "d", "e"}) {
        manyVars += std::string(manyVars.empty() ? "" : ", ") + "\"" + var +
                    "\": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]";
    }
    // The array itself and its 299 zeros make the 300 values.
    std::string bigBody = "[";  // 300 values, 10,000 times
    for (int i = 0; i < 299; ++i) {
        bigBody += std::string(i == 0 ? "" : ", ") + "0";
    }
    bigBody += "]";
    std::string manySymbols = R"({"symbols": {)";
    // Counting up to and including the limit makes one symbol too many. The bodies are plain
    // zeros, which are no valid symbols, so the expected message also shows that the count is
    // checked before any body is read.
    for (std::size_t i = 0; i <= kMaxSymbolsPerFile; ++i) {
        manySymbols += (i == 0 ? "\"s" : ", \"s") + std::to_string(i) + "\": 0";
    }
    manySymbols += "}}";
    const std::string deep = nested(100000);
    // Numbers such as 1e400 exceed the largest double, about 1.8e308, and are refused by the JSON
    // parser itself. The deep cases put the same nesting into a span, a text box and a family's
    // symbol, so depth has to be caught wherever it occurs. The nesting of 50 adds to the five
    // levels around it and stays under 64; it therefore reaches the span check, whose message must
    // cut the value short.
    return {
        {"number beyond a double", R"({"symbols": {"a": {"draw": [{"rect": [0, 0, 1e400, 1]}]}}})",
         "not valid JSON: number overflow"},
        {"negative number beyond a double", R"({"symbols": {"a": {"frames": -1e400}}})",
         "not valid JSON: number overflow"},
        {"deep span",
         R"({"symbols": {"a": {"children": [{"symbol": "a", "span": )" + deep + "}]}}}",
         "nested deeper than 64 levels"},
        {"deep text box",
         R"({"symbols": {"a": {"children": [{"text": "t", "box": )" + deep + "}]}}}",
         "nested deeper than 64 levels"},
        {"deep family symbol",
         R"({"families": [{"name": "f_{v}", "values": {"v": [1]}, "symbol": {"x": )" + deep +
             "}}]}",
         "nested deeper than 64 levels"},
        {"deep at the limit plus one", nested(kMaxArtDepth + 1), "nested deeper than 64 levels"},
        // Within the limit, the message shows a short form of the value.
        {"nested span shown short",
         R"({"symbols": {"a": {"children": [{"symbol": "a", "span": )" + nested(50) + "}]}}}",
         "span: expected [first, last] or a single frame, got [[[[[[[[[[[["},
        {"family of a billion",
         R"({"families": [{"name": "f_{a}{b}{c}{d}{e}", "values": {)" + manyVars +
             R"(}, "symbol": {}}]})",
         "expands to more than 10000 symbols"},
        {"family table too long",
         R"({"families": [{"name": "f_{a}", "table": [)" +
             [] {
                 std::string rows;
                 // One row more than the limit, so the table is refused for its length alone.
                 for (std::size_t i = 0; i <= kMaxFamilySymbols; ++i) {
                     rows +=
                         (i == 0 ? "" : ", ") + std::string(R"({"a": )") + std::to_string(i) + "}";
                 }
                 return rows;
             }() +
             R"(], "symbol": {}}]})",
         "table: more than 10000 rows"},
        {"family of too many values",
         R"({"families": [{"name": "f_{a}{b}", "values": {"a": [0,1,2,3,4,5,6,7,8,9], "b": [)" +
             [] {
                 std::string v;
                 // With the ten values of "a" this makes exactly 10,000 symbols, which the symbol
                 // limit still allows. At 300 values each they come to 3,000,000, over the limit
                 // of 2,000,000. The body sits under a comment key, so comments count towards that
                 // total as well.
                 for (int i = 0; i < 1000; ++i) {
                     v += (i == 0 ? "" : ",") + std::to_string(i);
                 }
                 return v;
             }() +
             R"(]}, "symbol": {"//": )" + bigBody + "}}]}",
         "expands to more than 2000000 JSON values"},
        // Each row makes one symbol of every template: 100 rows x 101 templates.
        {"family of many templates",
         R"({"families": [{"values": {"a": [)" +
             [] {
                 std::string v;
                 for (int i = 0; i < 100; ++i) {
                     v += (i == 0 ? "" : ",") + std::to_string(i);
                 }
                 return v;
             }() +
             R"(]}, "symbols": {)" +
             [] {
                 std::string t;
                 // The inclusive bound makes 101 templates. Neither they nor the 100 rows pass the
                 // limit alone, but 100 x 101 = 10,100 symbols do.
                 for (int i = 0; i <= 100; ++i) {
                     t += (i == 0 ? "" : ", ") + std::string("\"t") + std::to_string(i) +
                          R"(_{a}": {})";
                 }
                 return t;
             }() +
             "}}]}",
         "expands to more than 10000 symbols"},
        {"too many symbols", manySymbols, "more than 100000 symbols"},
        {"unsigned beyond 64-bit signed", R"({"symbols": {"a": {"frames": 18446744073709551615}}})",
         "frames: 18446744073709551615 is out of range"},
    };
}

TEST(ArtFormatHostile, RefusedWithOneMessage) {
    for (const Hostile& c : hostileFiles()) {
        // All cases share one test, so a failure needs this to say which one it belongs to.
        SCOPED_TRACE(c.what);
        try {
            parse(c.json);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ArtError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("test.json: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
            // Some of these inputs are over 100,000 characters long; the message must not echo
            // them back.
            EXPECT_LT(msg.size(), 400u) << "a short message";
        }
    }
}

// The limits are inclusive. The outer object is one level, so nesting one less than the maximum
// inside it comes to exactly 64. Four variables of ten values give 10 x 10 x 10 x 10 = 10,000
// symbols, the most a family may make. One more of either is refused in the cases above.
TEST(ArtFormatHostile, WithinEveryLimitStillLoads) {
    // Nested exactly to the limit (a comment may hold anything).
    EXPECT_NO_THROW(parse(R"({"//": )" + nested(kMaxArtDepth - 1) + "}"));
    // A family of exactly the limit.
    const auto syms = parse(R"({"families": [{"name": "f_{a}{b}{c}{d}", "values": {
        "a": [0,1,2,3,4,5,6,7,8,9], "b": [0,1,2,3,4,5,6,7,8,9], "c": [0,1,2,3,4,5,6,7,8,9],
        "d": [0,1,2,3,4,5,6,7,8,9]}, "symbol": {}}]})");
    EXPECT_EQ(syms.size(), kMaxFamilySymbols);
    // Comment keys may repeat; other keys may not.
    EXPECT_NO_THROW(parse(R"({"//": 1, "//": 2})"));
    EXPECT_THROW(parse(R"({"symbols": {"a": {}, "a": {}}})"), ArtError);
}

}  // namespace
}  // namespace host::art
