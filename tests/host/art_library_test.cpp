// The art library: symbols created by name become clips, buttons, text fields and shapes with
// their timelines; bound classes; checks across files; the contract helper.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/ArtLibrary.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/MovieClip.h"
#include "host/Png.h"
#include "host/Shape.h"
#include "host/SimpleButton.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/testing/ArtContract.h"

namespace host {
namespace {

// The nesting test builds its chains from this constant, but its expected message spells out 100,
// so a new limit means changing that text too.
constexpr int maxNesting = art::kMaxSymbolNesting;

// Several tests count on the exact numbers here. Four symbols are written out and the family adds
// pan_beef and pan_chicken, making six names. figure lives on frames 1 to 3 of hudMC and hitZone
// on frame 5 alone, so a jump between those frames swaps one for the other.
const char* testArt = R"({
  "symbols": {
    "dot": {"draw": [{"circle": [0, 0, 5], "fill": "#ff0000"}]},
    "walker": {"frames": 20, "labels": {"walk": 1, "stand": 11}, "stops": [20],
               "children": [{"symbol": "dot", "name": "head", "span": [1, 10], "x": 5}]},
    "hudMC": {
      "frames": 5, "labels": {"order": 1, "grill": 2, "build": 5}, "stops": [1],
      "draw": [{"rect": [0, 0, 640, 40], "fill": "#333333"}],
      "children": [
        {"symbol": "walker", "name": "figure", "span": [1, 3],
         "keys": [{"frame": 1, "x": 0, "tween": true}, {"frame": 3, "x": 100}]},
        {"text": "0", "name": "score", "box": [500, 10, 120, 20], "size": 14, "color": "#ffffff",
         "align": "right", "bold": true},
        {"draw": [{"rect": [0, 0, 50, 50], "fillAlpha": 0}], "name": "hitZone", "span": 5},
        {"symbol": "muteBtn", "name": "mute", "x": 600, "y": 20}
      ]},
    "muteBtn": {"kind": "button", "up": "dot",
                "over": [{"circle": [0, 0, 6], "fill": "#00ff00"}],
                "hit": [{"rect": [-10, -10, 20, 20], "fillAlpha": 0}]}
  },
  "families": [{"name": "pan_{meat}", "values": {"meat": ["beef", "chicken"]},
                "symbol": {"children": [{"symbol": "dot", "name": "{meat}Piece"}]}}]
})";

// GoogleTest builds a new fixture for each test, so a test may bind classes or load further art
// into lib without the others seeing it.
class ArtLibraryTest : public testing::Test {
  protected:
    void SetUp() override { lib.loadText(testArt, "test.json"); }
    ArtLibrary lib;
};

TEST_F(ArtLibraryTest, CreatesClipsWithTheirTimelineAndNamedChildren) {
    auto hud = lib.createClip("hudMC");
    EXPECT_EQ(hud->symbolName(), "hudMC");
    EXPECT_EQ(hud->totalFrames(), 5);
    EXPECT_FALSE(hud->isPlaying());  // frame 1 holds a stop
    EXPECT_EQ(hud->currentLabel(), "order");
    auto* figure = hud->child<MovieClip>("figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->symbolName(), "walker");
    EXPECT_TRUE(figure->isPlaying());
    EXPECT_EQ(hud->getChildByName("hitZone"), nullptr);  // span 3 only
    // The keys put x at 0 on frame 1 and 100 on frame 3, so frame 2 is one step of two: 0 + 100 *
    // 1/2 = 50.
    hud->gotoAndStop(2);
    EXPECT_DOUBLE_EQ(hud->getChildByName("figure")->x(), 50);  // tweened half way
    // The label build is frame 5, past figure's span and the one frame on which hitZone is placed,
    // so this single jump checks both a removal and an arrival.
    hud->gotoAndStop("build");
    EXPECT_EQ(hud->getChildByName("figure"), nullptr);
    auto* zone = hud->getChildByName("hitZone");
    ASSERT_NE(zone, nullptr);
    // Fully transparent fills still hit.
    EXPECT_TRUE(zone->hitTestLocal({25, 25}, true));
    // The clip's own drawing sits below its children.
    ASSERT_TRUE(hud->graphics().bounds().has_value());
    // The width comes from hudMC's own 640 by 40 rectangle. It is read from the clip's graphics,
    // so the children have no part in it.
    EXPECT_EQ(hud->graphics().bounds()->width, 640);
}

TEST_F(ArtLibraryTest, OneChildInstancePerPlacementKeepsItsStateOutsideItsSpan) {
    auto hud = lib.createClip("hudMC");
    auto* figure = hud->child<MovieClip>("figure");
    ASSERT_NE(figure, nullptr);
    // The label stand is frame 11 of walker. A freshly made figure would start again on frame 1,
    // label walk, so the last check of this test would notice a replacement even if it landed at
    // the same address.
    figure->gotoAndStop("stand");
    // Frame 5 takes figure off the display list, yet the raw pointer is used again afterwards.
    // That works only because the parent keeps the instance for its placement while it is not
    // shown.
    hud->gotoAndStop(5);
    hud->gotoAndStop(1);
    EXPECT_EQ(hud->getChildByName("figure"), figure);
    EXPECT_EQ(figure->currentLabel(), "stand");
}

TEST_F(ArtLibraryTest, TextFieldsTakeFormatAndBox) {
    auto hud = lib.createClip("hudMC");
    auto* score = hud->child<TextField>("score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(), "0");
    // The art's box is [x, y, width, height], so [500, 10, 120, 20] gives both the field's
    // position and its size.
    EXPECT_EQ(score->x(), 500);
    EXPECT_EQ(score->y(), 10);
    EXPECT_EQ(score->boxWidth(), 120);
    EXPECT_EQ(score->getTextFormat().size, 14);
    EXPECT_TRUE(score->getTextFormat().bold);
    EXPECT_EQ(score->getTextFormat().color, 0xffffffu);
    EXPECT_EQ(score->getTextFormat().align, TextAlign::Right);
    EXPECT_EQ(score->type(), TextFieldType::Dynamic);
}

// What text warms up ahead: each face and size the art's texts use, once, whatever their
// colours, alignments and boxes.
TEST_F(ArtLibraryTest, TextFormatsListEachFaceAndSizeOnce) {
    // The fixture's art is still loaded, so five texts are in play. A and B differ only in colour,
    // alignment and box and share one entry. D matches the 14 px bold score of hudMC. C asks for
    // Arial Black and is expected as bold Liberation Sans. Three entries remain.
    lib.loadText(R"({"symbols": {"labels": {"children": [
        {"text": "A", "box": [0, 0, 50, 20], "size": 12, "color": "#ff0000"},
        {"text": "B", "box": [0, 30, 80, 20], "size": 12, "align": "center"},
        {"text": "C", "box": [0, 60, 80, 20], "size": 20, "font": "Arial Black"},
        {"text": "D", "box": [0, 90, 80, 20], "size": 14, "bold": true, "color": "#00ff00"}]}}})",
                 "labels.json");
    std::vector<std::string> listed;
    for (const TextFormat& f : lib.textFormats()) {
        listed.push_back(PangoMeasurer::fontDescription(f));
    }
    // Sorting keeps the check independent of the order in which textFormats() lists its entries.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Liberation Sans, 12px", "Liberation Sans, Bold 14px",
                                        "Liberation Sans, Bold 20px"}));
}

TEST_F(ArtLibraryTest, FamiliesAndKindsAndMissingNames) {
    EXPECT_TRUE(lib.has("pan_beef"));
    EXPECT_TRUE(lib.has("pan_chicken"));
    // The {meat} placeholder is filled in inside the symbol as well as in the family's name, so
    // pan_chicken holds a child called chickenPiece.
    EXPECT_NE(lib.createClip("pan_chicken")->getChildByName("chickenPiece"), nullptr);
    EXPECT_EQ(lib.kindOf("muteBtn"), ArtKind::Button);
    EXPECT_THROW(lib.create("nothing"), MissingArt);
    // A name that exists but has the wrong kind is refused with the same exception as an unknown
    // one: muteBtn is a button, not a clip, and on the next line dot is a clip, not a button.
    EXPECT_THROW(lib.createClip("muteBtn"), MissingArt);
    EXPECT_THROW(lib.createButton("dot"), MissingArt);
    try {
        lib.create("pan_pork");
    } catch (const MissingArt& e) {
        EXPECT_EQ(e.name(), "pan_pork");
    }
    const auto names = lib.names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // dot, walker, hudMC and muteBtn, plus the two pans the family makes.
    EXPECT_EQ(names.size(), 6u);
}

// A table gives whole rows, so who and skin vary together rather than in every combination. Two
// rows times two templates make four symbols.
TEST(ArtFamilies, SeveralTemplatesShareOneTable) {
    ArtLibrary lib;
    lib.loadText(R"({"families": [{
      "table": [{"who": "ana", "skin": "#f1c27d"}, {"who": "bo", "skin": "#8d5524"}],
      "symbols": {
        "fig_{who}_head": {"draw": [{"circle": [0, 0, 10], "fill": "{skin}"}]},
        "fig_{who}_eyes": {"frames": 3, "stops": [1]}
      }}]})",
                 "figs.json");
    for (const char* name : {"fig_ana_head", "fig_ana_eyes", "fig_bo_head", "fig_bo_eyes"}) {
        EXPECT_TRUE(lib.has(name)) << name;
    }
    EXPECT_EQ(lib.createClip("fig_bo_eyes")->totalFrames(), 3);
    EXPECT_EQ(lib.names().size(), 4u);

    // One form or the other, and a name made twice is still refused.
    EXPECT_THROW(lib.loadText(R"({"families": [{"name": "x", "symbol": {},
                   "symbols": {"y": {}}}]})",
                              "both.json"),
                 ArtLoadError);
    // The template name z has no placeholder, so the values 1 and 2 would both produce a symbol
    // called z.
    EXPECT_THROW(lib.loadText(R"({"families": [{"values": {"v": [1, 2]},
                   "symbols": {"z": {}}}]})",
                              "twice.json"),
                 ArtLoadError);

    // The symbol limit counts every template of every row.
    std::string rows;
    // With the limit at 10000 this makes 5001 rows, and two templates turn them into 10002
    // symbols. The rows alone stay under the limit, so a check that counted only rows would let
    // this art through.
    for (std::size_t i = 0; i < art::kMaxFamilySymbols / 2 + 1; ++i) {
        rows += i == 0 ? "" : ",";
        rows += std::to_string(i);
    }
    const std::string big = R"({"families": [{"values": {"n": [)" + rows +
                            R"(]}, "symbols": {"a_{n}": {}, "b_{n}": {}}}]})";
    try {
        lib.loadText(big, "big.json");
        ADD_FAILURE() << "loaded";
    } catch (const ArtLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 10000 symbols"), std::string::npos)
            << e.what();
    }
}

// hudMC sits at the stage's origin and mute at (600, 20), so the 20 by 20 hit rectangle covers x
// 590 to 610 and y 10 to 30 on the stage, while the dot reaches only 5 from the centre.
TEST_F(ArtLibraryTest, StateButtonsSwitchWithThePointer) {
    Stage stage;
    auto hud = lib.createClip("hudMC");
    stage.addChild(hud);
    auto* mute = hud->child<SimpleButton>("mute");
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->state(), SimpleButton::State::Up);
    EXPECT_EQ(mute->shownState()->symbolName(), "dot");
    // The hit state is larger than the face: (609, 20) is outside the dot, inside the hit rect.
    stage.mouseMove(609, 20);
    EXPECT_EQ(stage.hitTarget(609, 20), mute);
    EXPECT_EQ(mute->state(), SimpleButton::State::Over);
    stage.mouseDown();
    EXPECT_EQ(mute->state(), SimpleButton::State::Down);
    EXPECT_EQ(mute->shownState()->symbolName(), "dot");  // down defaults to up
    // The button is still held while the pointer leaves. The face goes back to Up, but the press
    // is remembered: coming back shows Down without a new mouseDown, and the release over the
    // button then shows Over.
    stage.mouseMove(300, 300);
    EXPECT_EQ(mute->state(), SimpleButton::State::Up);
    stage.mouseMove(600, 20);
    EXPECT_EQ(mute->state(), SimpleButton::State::Down);
    stage.mouseUp();
    EXPECT_EQ(mute->state(), SimpleButton::State::Over);
    // The pointer is still over the button here, so disabling has to drop the Over state at once,
    // without waiting for another mouse event.
    mute->setEnabled(false);
    EXPECT_EQ(mute->state(), SimpleButton::State::Up);
}

// A bound class with a visible effect. Its script sits on frame 11, the stand label of walker. The
// constructor registers it without knowing anything of the art's timeline, so the script has to
// survive the library giving the clip its 20 frames.
class Walker : public MovieClip {
  public:
    Walker() {
        addFrameScript(11, [this] { ++standScripts; });
    }
    int standScripts = 0;
};

TEST_F(ArtLibraryTest, BoundClassesMakeEveryInstanceAndRunTheirFrameScripts) {
    // Here the art is already loaded when the class is bound; BindingBeforeLoadingCounts covers
    // the opposite order.
    lib.bindClass("walker", [] { return std::make_shared<Walker>(); });
    auto byName = lib.createClip("walker");
    auto* w = dynamic_cast<Walker*>(byName.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->totalFrames(), 20);
    EXPECT_NE(w->getChildByName("head"), nullptr);
    // The jump runs the script of the frame it lands on straight away, with no stage tick in
    // between, and the count of 1 shows it ran exactly once.
    w->gotoAndStop("stand");
    EXPECT_EQ(w->standScripts, 1);

    // Placed inside other art, the same class.
    auto hud = lib.createClip("hudMC");
    // hudMC's art knows only the symbol name walker. The typed lookup succeeds because a placed
    // child is built through the same binding as one created by name.
    EXPECT_NE(hud->child<Walker>("figure"), nullptr);
}

TEST(ArtLibraryBinding, BindingBeforeLoadingCounts) {
    ArtLibrary lib;
    lib.bindClass("walker", [] { return std::make_shared<Walker>(); });
    EXPECT_TRUE(lib.isBound("walker"));
    lib.loadText(testArt, "test.json");
    EXPECT_NE(dynamic_cast<Walker*>(lib.create("walker").get()), nullptr);
}

// Loading is all or nothing. Each case starts from a library holding only dot, loads faulty art on
// top, and expects both the error and an unchanged list of names.
TEST(ArtLibraryLoad, FaultsAcrossSymbolsAndFilesLeaveTheLibraryAsItWas) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages are matched as substrings, so a case may leave out the file prefix. Where given,
    // the text leads a reader from the file to the symbol, then to the child's index and name.
    // Cycles are reported as the path that closes them, such as a > b > a.
    const Case cases[] = {
        {R"({"symbols": {"a": {"children": [{"symbol": "ghost", "name": "g"}]}}})",
         "more.json: symbol \"a\": children[0] \"g\": symbol \"ghost\" does not exist"},
        {R"({"symbols": {"b": {"kind": "button", "up": "dot", "hit": "ghost"}}})",
         "symbol \"b\": hit: symbol \"ghost\" does not exist"},
        {R"({"symbols": {"dot": {}}})",
         "more.json: symbol \"dot\" is already defined in base.json"},
        {R"({"symbols": {"a": {"children": [{"symbol": "b"}]}, "b": {"children": [{"symbol": "a"}]}}})",
         "contains itself: a > b > a"},
        {R"({"symbols": {"a": {"children": [{"symbol": "a"}]}}})", "contains itself: a > a"},
    };
    for (const auto& c : cases) {
        ArtLibrary lib;
        lib.loadText(R"({"symbols": {"dot": {}}})", "base.json");
        try {
            lib.loadText(c.json, "more.json");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ArtLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // In the duplicate case this also shows that the dot of base.json is neither replaced nor
        // dropped.
        EXPECT_EQ(lib.names(), std::vector<std::string>{"dot"});
    }
}

TEST(ArtLibraryLoad, DirectoryLoadsEveryJsonFileAndNamesBothFilesOfADuplicate) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("art_dir_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an interrupted run may have left, since a stray .json file would be loaded along
    // with the ones written below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the library opens the file.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    // one refers to two, which only b.json defines. Checking references after a.json alone would
    // fail, so the folder's files have to be checked together.
    write("a.json", R"({"symbols": {"one": {"children": [{"symbol": "two"}]}}})");
    write("b.json", R"({"symbols": {"two": {}}})");
    // This text is not JSON, so the load below succeeds only if files are chosen by their
    // extension.
    write("notes.txt", "not art");
    ArtLibrary lib;
    lib.loadDirectory(dir);
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"one", "two"}));

    write("c.json", R"({"symbols": {"two": {}}})");
    ArtLibrary again;
    try {
        again.loadDirectory(dir);
        ADD_FAILURE() << "duplicate not found";
    } catch (const ArtLoadError& e) {
        const std::string msg = e.what();
        // The duplicate is blamed on c.json and b.json is named as the earlier definition.
        // std::filesystem lists a folder in no set order, so the loader has to take the files in
        // name order for this message to be stable.
        EXPECT_NE(msg.find("c.json: symbol \"two\" is already defined in"), std::string::npos)
            << msg;
        EXPECT_NE(msg.find("b.json"), std::string::npos) << msg;
    }
    // one from a.json has no fault of its own, but it is not kept either: the folder is loaded as
    // a whole or not at all.
    EXPECT_TRUE(again.names().empty());
    EXPECT_THROW(again.loadDirectory(dir / "nothere"), ArtLoadError);
    EXPECT_THROW(again.loadFile(dir / "nothere.json"), ArtLoadError);
    std::filesystem::remove_all(dir);
}

// s0 holds s1 holds s2 ... holds s(n-1); with `cycle`, the last holds s0 again.
std::string chain(int n, bool cycle = false, const std::string& prefix = "s") {
    // chain(2) gives {"symbols": {"s0": {"children": [{"symbol": "s1"}]}, "s1": {}}}. With cycle
    // set, s1 gets a child s0 instead of staying empty. The prefix lets several chains live in one
    // library without clashing names.
    std::string text = R"({"symbols": {)";
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        text += (i == 0 ? "\"" : ", \"") + prefix + std::to_string(i) + "\": {";
        if (!last || cycle) {
            text +=
                R"("children": [{"symbol": ")" + prefix + std::to_string(last ? 0 : i + 1) + "\"}]";
        }
        text += "}";
    }
    return text + "}}";
}

TEST(ArtLibraryLoad, SymbolNestingIsBoundedAndCheckedWithoutDeepRecursion) {
    struct Case {
        std::string what;
        std::string json;
        std::string message;  // empty: loads
    };
    // The outermost symbol counts as a level, so a chain of 100 symbols loads and one of 101 does
    // not. The cycle of 20,000 is also far past the limit, yet it must be reported as a cycle,
    // which is the more useful message.
    const Case cases[] = {
        {"a chain at the limit", chain(maxNesting), ""},
        {"one past the limit", chain(maxNesting + 1),
         "symbol \"s0\" holds symbols nested more than 100 deep"},
        {"a chain of 20,000", chain(20000), "holds symbols nested more than 100 deep"},
        {"a cycle of 20,000", chain(20000, true), "symbol \"s0\" contains itself: s0 > s1 > s2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArtLibrary lib;
        if (c.message.empty()) {
            lib.loadText(c.json, "chain.json");
            // Creating s0 builds the full chain, so the deepest art that loads is also shown to be
            // deep enough to instantiate.
            EXPECT_NE(lib.create("s0"), nullptr);
            continue;
        }
        try {
            lib.loadText(c.json, "chain.json");
            ADD_FAILURE() << "no error";
        } catch (const ArtLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(lib.names().empty());
    }
    // Nesting counts across files: a second file's symbols stand on the first file's.
    ArtLibrary lib;
    lib.loadText(chain(60), "base.json");
    std::string more = chain(41, false, "t");
    // The last symbol, "t40": {}, is 9 characters long and is swapped for one that holds s0. The
    // 41 levels of t then stand on the 60 of s, making 101. If chain() changed its spacing, rfind
    // would find nothing and replace would throw std::out_of_range.
    more.replace(more.rfind("\"t40\": {}"), 9, R"("t40": {"children": [{"symbol": "s0"}]})");
    EXPECT_THROW(lib.loadText(more, "more.json"), ArtLoadError);
    // After the refusal the library still accepts art. This chain stands alone, so its 40 levels
    // are not added to the 60 already loaded.
    lib.loadText(chain(40, false, "u"), "ok.json");
    EXPECT_TRUE(lib.has("u0"));
}

TEST(ArtLibraryLoad, OnlyRegularFilesWithinTheSizeAreRead) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("art_input_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.json");
    // Opening a FIFO for reading normally blocks until something opens it for writing. A loader
    // that opened the file before checking its type would hang this test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    { std::ofstream big(dir / "big.json"); }
    // resize_file needs an existing file, hence the empty one made and closed just above. It is
    // extended to one byte past the limit, the smallest size that must be refused.
    std::filesystem::resize_file(dir / "big.json", art::kMaxArtFileBytes + 1);
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // /dev/zero never reaches an end of file, so it has to be turned away by its type; reading
    // until the end would not finish.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {dir / "fifo.json", "fifo.json: is not a regular file"},  // and does not wait for a writer
        {dir / "folder.json", "folder.json: is a directory, not a file"},
        {dir / "big.json", "big.json: is larger than 16777216 bytes"},
        {dir / "nothere.json", "nothere.json: art file not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        ArtLibrary lib;
        try {
            lib.loadFile(c.file);
            ADD_FAILURE() << "no error";
        } catch (const ArtLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // In a folder, such entries are not art files at all except the one too large.
    std::filesystem::remove(dir / "big.json");
    ArtLibrary lib;
    // folder.json and fifo.json are still there. loadFile reports an error when given them by
    // name, while loadDirectory passes over them despite their extension.
    EXPECT_NO_THROW(lib.loadDirectory(dir));
    std::filesystem::remove_all(dir);
}

TEST(ArtLibraryLoad, ABitmapThatCannotBeReadSaysWhy) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("art_bitmap_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "fake.png") << "GIF89a, not a PNG";
    ArtLibrary lib;
    // The last argument is the folder against which the art's file names are resolved. Loading
    // succeeds although the image is unreadable: the picture is only decoded when the symbol is
    // created, so the fault surfaces there, as MissingArt.
    lib.loadText(R"({"symbols": {"pic": {"kind": "bitmap", "file": "fake.png"}}})", "pic.json",
                 dir);
    try {
        lib.create("pic");
        ADD_FAILURE() << "no error";
    } catch (const MissingArt& e) {
        EXPECT_NE(std::string(e.what()).find("fake.png: not a PNG file"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(ArtLibraryLoad, ShippedArtLoads) {
    ArtLibrary lib;
    // Runs the checks across files, such as missing symbols, duplicates and cycles, on the real
    // art folder. Images that cannot be decoded do not show up here, because loading alone does
    // not report them.
    EXPECT_NO_THROW(lib.loadDirectory(std::filesystem::path(TAQUERIA_ASSETS_DIR) / "art"));
}

TEST_F(ArtLibraryTest, ContractHelperPassesAndReportsEveryBreach) {
    test::ArtContract good;
    good.frames = 5;
    // A label given with frame 0 only has to exist: build is really on frame 5 and still passes. A
    // child's number is the frame on which it must be present, and a path such as figure/head
    // looks inside a child.
    good.labels = {{"order", 1}, {"build", 0}};
    good.children = {{"figure", test::ArtKindOf::Clip, 1},
                     {"figure/head", test::ArtKindOf::Any, 1},
                     {"score", test::ArtKindOf::Text, 2},
                     {"mute", test::ArtKindOf::Button, 3},
                     {"hitZone", test::ArtKindOf::Shape, 5}};
    EXPECT_ART_CONTRACT(lib, "hudMC", good);

    // Holds five separate breaches. They must appear together in one message, so the check may not
    // stop at the first it finds.
    test::ArtContract bad;
    bad.frames = 4;
    bad.labels = {{"grill", 3}, {"serve", 0}};
    bad.children = {{"figure", test::ArtKindOf::Clip, 5}, {"score", test::ArtKindOf::Button, 1}};
    const auto result = test::artContractHolds(lib, "hudMC", bad);
    ASSERT_FALSE(result);
    const std::string msg = result.message();
    for (const char* part :
         {"has 5 frames, expected 4", "label \"grill\" is on frame 2, expected frame 3",
          "has no label \"serve\"", "no child \"figure\" on frame 5",
          "child \"score\" on frame 1 is not a state button"}) {
        EXPECT_NE(msg.find(part), std::string::npos) << part << "\n" << msg;
    }
    // Unknown art must come out as an ordinary failed expectation, not as an escaping MissingArt.
    // EXPECT_NONFATAL_FAILURE, from gtest-spi.h, catches that failure and passes only if its text
    // contains the given words.
    EXPECT_NONFATAL_FAILURE(EXPECT_ART_CONTRACT(lib, "nothing", good), "no art named");
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// An auto-sized art text keeps the anchor the art gave it (the box's centre or right edge)
// when its keys place it, on entry and on later keys, and when code changes its text.
TEST(ArtLibraryText, AutoSizedTextKeepsItsAnchorThroughItsKeys) {
    // A fixed advance per character makes the widths below exact and independent of the fonts
    // installed.
    setTextMeasurer(std::make_shared<FixedAdvanceMeasurer>());
    ArtLibrary lib;
    lib.loadText(R"({"symbols": {"panel": {"frames": 3, "children": [
        {"text": "Hello", "name": "mid", "box": [150, 0, 100, 20], "size": 10,
         "autoSize": "center", "keys": [{"frame": 2, "x": 10}]},
        {"text": "Hello", "name": "end", "box": [150, 30, 100, 20], "size": 10,
         "autoSize": "right"}]}}})",
                 "text.json");
    auto panel = lib.createClip("panel");
    auto* mid = panel->child<TextField>("mid");
    auto* end = panel->child<TextField>("end");
    ASSERT_TRUE(mid && end);
    EXPECT_EQ(mid->boxWidth(), 29);  // 5 characters of 5 px and the two gutters
    // The art's box runs from 150 to 250, so its centre is 200 and its right edge 250. The fitted
    // box is only 29 wide, so end has to start at 221 to keep its right edge.
    EXPECT_DOUBLE_EQ(mid->x() + mid->boxWidth() / 2, 200);
    EXPECT_DOUBLE_EQ(end->x() + end->boxWidth(), 250);
    Stage stage;
    // panel is not added to this stage, yet the stage's ticks advance it; after two of them it
    // stands on frame 2.
    stage.tick();
    stage.tick();
    ASSERT_EQ(panel->currentFrame(), 2);
    // The key's x of 10 shifts the text from where its box put it, so the centre moves from 200 to
    // 210. Taking 10 as the field's left edge would lose the anchor.
    EXPECT_DOUBLE_EQ(mid->x() + mid->boxWidth() / 2, 210);
    // Eleven characters need 11 * 5 + 4 = 59 px instead of 29, and the extra width has to spread
    // evenly to both sides of 210.
    mid->setText("Hello again");
    EXPECT_DOUBLE_EQ(mid->x() + mid->boxWidth() / 2, 210);
    // The measurer outlives the test that sets it, so it is cleared to keep fixed widths out of
    // later tests.
    setTextMeasurer(nullptr);
}

// The customer gallery disposes of its thumbnails' data whenever it closes: later instances of
// the same image must still show it, and so must the others when one is drawn into.
TEST(ArtLibraryBitmaps, DisposingOneInstancesImageLeavesTheOthersWhole) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("art_bitmap_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    BitmapData image(4, 3, true, 0xFF336699);
    writeBitmapPng(image, dir / "thumb.png");
    ArtLibrary lib;
    lib.loadText(R"({"symbols": {"thumb": {"kind": "bitmap", "file": "thumb.png"}}})",
                 "bitmaps.json", dir);
    auto first = std::dynamic_pointer_cast<Bitmap>(lib.create("thumb"));
    auto second = std::dynamic_pointer_cast<Bitmap>(lib.create("thumb"));
    ASSERT_TRUE(first && second);
    // The three instances exist before one is disposed and another painted black, so pixels shared
    // between them would show as damage in second. later is made afterwards and would reveal
    // damage to the library's own copy.
    auto drawnInto = std::dynamic_pointer_cast<Bitmap>(lib.create("thumb"));
    first->bitmapData()->dispose();
    drawnInto->bitmapData()->fill(0xFF000000);
    auto later = std::dynamic_pointer_cast<Bitmap>(lib.create("thumb"));
    EXPECT_EQ(drawnInto->bitmapData()->getPixel32(3, 2), 0xFF000000u);
    for (const auto& b : {second, later}) {
        // (3, 2) is the last pixel of the 4 by 3 image, so reading it also shows that the full
        // size was kept.
        ASSERT_FALSE(b->bitmapData()->disposed());
        EXPECT_EQ(b->bitmapData()->width(), 4);
        EXPECT_EQ(b->bitmapData()->getPixel32(3, 2), 0xFF336699u);
    }
    std::filesystem::remove_all(dir);
}

// Warmed, every image is read at once: a screen that shows it later reads no file (the file
// may even be gone by then). An image that cannot be read still says why where it is used.
TEST(ArtLibraryBitmaps, WarmedImagesAreReadBeforeTheyAreShown) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("art_warm_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    writeBitmapPng(BitmapData(2, 2, true, 0xFF112233), dir / "met.png");
    writeBitmapPng(BitmapData(3, 1, true, 0xFF445566), dir / "unmet.png");
    std::ofstream(dir / "fake.png") << "GIF89a, not a PNG";
    ArtLibrary lib;
    lib.loadText(R"({"symbols": {"met": {"kind": "bitmap", "file": "met.png"},
                                 "unmet": {"kind": "bitmap", "file": "unmet.png"},
                                 "fake": {"kind": "bitmap", "file": "fake.png"}}})",
                 "thumbs.json", dir);
    // fake.png cannot be decoded, but warming must not throw for it, or one bad picture would keep
    // the others from being used.
    EXPECT_NO_THROW(lib.warmBitmaps());
    // With the files gone, the creations below can succeed only from what warming already read.
    // The two images differ in colour, so handing out the wrong one would be noticed too.
    std::filesystem::remove(dir / "met.png");
    std::filesystem::remove(dir / "unmet.png");
    for (const auto& [name, pixel] : {std::pair{"met", 0xFF112233u}, {"unmet", 0xFF445566u}}) {
        auto shown = std::dynamic_pointer_cast<Bitmap>(lib.create(name));
        ASSERT_TRUE(shown && shown->bitmapData()) << name;
        EXPECT_EQ(shown->bitmapData()->getPixel32(0, 0), pixel) << name;
    }
    // fake.png was left in place; its failure was held back during warming and is reported when
    // the symbol is asked for.
    EXPECT_THROW(lib.create("fake"), MissingArt);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace host
