// What art declares beyond drawing and timelines: filters, blend modes, button mode, masks and
// hit areas; and optional art that callers skip when it is missing.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace host {
namespace {

// Loads one small JSON library and checks that filters, blend modes, button modes, masks and hit
// areas show up on the instances ArtLibrary creates from it. The mask test puts a dial on a Stage
// and moves its timeline, since the mask child joins later than the child it masks. A table of
// faulty libraries checks that loading itself stops with a telling message, and the last test
// covers lookups that answer null instead of throwing.
const char* looksArt = R"({"symbols": {
  "dot": {"draw": [{"circle": [0, 0, 10], "fill": "#ff0000"}]},
  "bin": {"buttonMode": true, "blendMode": "multiply",
          "filters": [{"type": "glow", "color": "#ffcc00", "blur": 8, "strength": 3,
                       "alpha": 0.5, "inner": true}],
          "draw": [{"rect": [0, 0, 40, 40], "fill": "#888888"}]},
  "dial": {"frames": 4, "hitArea": "area", "children": [
    {"symbol": "dot", "name": "face", "x": 20, "y": 20, "mask": "window"},
    {"text": "3", "name": "label", "filters": [{"type": "dropShadow", "distance": 2,
      "angle": 90, "blurX": 1, "blurY": 3, "hideObject": true}]},
    {"draw": [{"rect": [10, 10, 20, 20]}], "name": "window", "span": [2, 4]},
    {"draw": [{"rect": [0, 0, 100, 100], "fillAlpha": 0}], "name": "area", "visible": false,
     "blendMode": "screen"},
    {"symbol": "bin", "name": "plain", "buttonMode": false, "x": 200}
  ]}
}})";

TEST(ArtLooks, FiltersBlendModesAndButtonModeReachTheInstances) {
    ArtLibrary lib;
    lib.loadText(looksArt, "looks.json");
    auto bin = lib.createClip("bin");
    EXPECT_TRUE(bin->buttonMode());
    EXPECT_EQ(bin->blendMode(), BlendMode::Multiply);
    // Stops the test on a wrong count, because indexing an empty list on the next line would be
    // undefined.
    ASSERT_EQ(bin->filters().size(), 1u);
    const auto& glow = std::get<GlowFilter>(bin->filters()[0]);
    EXPECT_EQ(glow.color, 0xffcc00u);
    // The JSON gives a single "blur" of 8, which must fill both axes.
    EXPECT_EQ(glow.blurX, 8);
    EXPECT_EQ(glow.blurY, 8);
    EXPECT_EQ(glow.strength, 3);
    EXPECT_EQ(glow.alpha, 0.5);
    EXPECT_TRUE(glow.inner);
    // The JSON has no knockout key, so this checks the default.
    EXPECT_FALSE(glow.knockout);

    auto dial = lib.createClip("dial");
    auto* label = dial->child<TextField>("label");
    ASSERT_NE(label, nullptr);
    // Both steps throw on a mismatch: at() if the list is empty, std::get if the filter is of
    // another kind.
    const auto& shadow = std::get<DropShadowFilter>(label->filters().at(0));
    EXPECT_EQ(shadow.distance, 2);
    EXPECT_EQ(shadow.angle, 90);
    // The two blurs differ (1 and 3), so swapped axes would show.
    EXPECT_EQ(shadow.blurX, 1);
    EXPECT_EQ(shadow.blurY, 3);
    EXPECT_TRUE(shadow.hideObject);
    auto* area = dial->child<Shape>("area");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->blendMode(), BlendMode::Screen);
    // The child's own key wins over the symbol's.
    EXPECT_FALSE(dial->child<MovieClip>("plain")->buttonMode());
}

TEST(ArtLooks, MasksJoinWhenBothExistAndHitAreasDecideWhereTheClipIsHit) {
    ArtLibrary lib;
    lib.loadText(looksArt, "looks.json");
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    auto dial = lib.createClip("dial");
    // Holds the dial on frame 1, before the window's span of frames 2 to 4 begins.
    dial->stop();
    doc->addChild(dial);
    auto* face = dial->child<MovieClip>("face");
    EXPECT_EQ(face->mask(), nullptr);  // the window is not made before frame 2
    // Entering the window's span must link it to the face that has existed since frame 1; the same
    // face pointer is checked before and after the jump.
    dial->gotoAndStop(2);
    auto* window = dial->getChildByName("window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(face->mask().get(), window);
    EXPECT_TRUE(window->isMask());
    // The hidden, transparent area is the dial's hit area: hit where nothing is drawn; its
    // face, a clip of its own, still takes the hits inside its mask.
    auto* area = dial->getChildByName("area");
    EXPECT_EQ(dial->hitArea(), area);
    // Inside the area's 0..100 square but far from the face, whose circle has radius 10 around
    // (20, 20).
    EXPECT_EQ(stage.hitTarget(90, 90), dial.get());
    // Five pixels below the circle's centre and inside the window's 10..30 square, so both drawing
    // and mask allow the hit.
    EXPECT_EQ(stage.hitTarget(20, 25), face);
    // Left of the window's edge at x = 10 and about 15.8 from the circle's centre, so the face is
    // missed and the area gives the hit to the dial.
    EXPECT_EQ(stage.hitTarget(5, 25), dial.get());
    // In the gap between the area, which ends at x = 100, and the "plain" child, which starts at x
    // = 200.
    EXPECT_EQ(stage.hitTarget(150, 20), nullptr);
}

// One faulty library: a label for test output, the JSON to load, and a piece of text the error
// must contain.
struct BadLooks {
    const char* what;
    const char* json;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadLooks; failures then show the label rather than raw bytes.
void PrintTo(const BadLooks& c, std::ostream* os) {
    *os << c.what;
}

class ArtLooksFaults : public testing::TestWithParam<BadLooks> {};

TEST_P(ArtLooksFaults, StopWithAMessageNamingTheFault) {
    const BadLooks& c = GetParam();
    ArtLibrary lib;
    try {
        // The fault must surface here, while loading; no clip is ever created from these
        // libraries.
        lib.loadText(c.json, "looks.json");
        FAIL() << c.what << ": no error";
    } catch (const ArtLoadError& e) {
        // Searches for a part of the message, so the loader may put text such as a location around
        // it.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
            << c.what << "\n  got: " << e.what();
    }
}

// Where a message starts with a place, such as filters[0] or children[0], the row also pins which
// entry gets the blame. In "masks itself" the name "m" does exist, so that row reaches the
// self-mask check rather than the missing-name one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtLooksFaults,
    testing::Values(
        BadLooks{"unknown filter", R"({"symbols": {"a": {"filters": [{"type": "bevel"}]}}})",
                 "filter type \"bevel\" is not glow or dropShadow"},
        BadLooks{"filter without type", R"({"symbols": {"a": {"filters": [{"blur": 2}]}}})",
                 "filters[0]: a filter needs its \"type\""},
        BadLooks{"shadow key on a glow",
                 R"({"symbols": {"a": {"filters": [{"type": "glow", "distance": 2}]}}})",
                 "unknown key \"distance\""},
        BadLooks{"blur twice",
                 R"({"symbols": {"a": {"filters": [{"type": "glow", "blur": 2, "blurX": 1}]}}})",
                 "give either blur or blurX/blurY"},
        BadLooks{"bad blend mode", R"({"symbols": {"a": {"blendMode": "burn"}}})",
                 "blendMode: \"burn\" is not one of normal, multiply"},
        BadLooks{"button mode on a drawing",
                 R"({"symbols": {"a": {"children": [{"draw": [{"rect": [0, 0, 1, 1]}],
                     "buttonMode": true}]}}})",
                 "only clips (symbol children) have a button mode"},
        BadLooks{"mask names nobody",
                 R"({"symbols": {"a": {"children": [{"draw": [{"rect": [0, 0, 1, 1]}],
                     "mask": "m"}]}}})",
                 "children[0]: mask: no child named \"m\" in this clip"},
        BadLooks{"masks itself",
                 R"({"symbols": {"a": {"children": [{"draw": [{"rect": [0, 0, 1, 1]}],
                     "name": "m", "mask": "m"}]}}})",
                 "a child cannot mask itself"},
        BadLooks{"hit area names nobody", R"({"symbols": {"a": {"hitArea": "zone"}}})",
                 "hitArea: no child named \"zone\" in this clip"},
        BadLooks{"glow colour",
                 R"({"symbols": {"a": {"filters": [{"type": "glow", "color": "gold"}]}}})",
                 "\"gold\" is not a colour"}));

// Optional art (a customer without hair) is skipped without an exception.
TEST(ArtLooks, TryCreateAnswersNullForMissingArt) {
    ArtLibrary lib;
    lib.loadText(looksArt, "looks.json");
    EXPECT_EQ(lib.tryCreate("customer_Quib_hair"), nullptr);
    EXPECT_EQ(lib.tryCreateClip("customer_Quib_hair"), nullptr);
    EXPECT_NE(lib.tryCreate("dot"), nullptr);
    auto dial = lib.tryCreateClip("dial");
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->symbolName(), "dial");
    // A second load adds to the same library: the button's "up" art is the "dot" from the first.
    lib.loadText(R"({"symbols": {"b": {"kind": "button", "up": "dot"}}})", "more.json");
    EXPECT_EQ(lib.tryCreateClip("b"), nullptr);  // a button, not a clip
    EXPECT_NE(lib.tryCreate("b"), nullptr);
}

}  // namespace
}  // namespace host
