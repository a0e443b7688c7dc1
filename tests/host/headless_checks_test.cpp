// The runner's checks of what a player sees and hears: alpha, scale, rotation, size, the colour
// of a drawn pixel, the sounds started since the last sound check, and what a save file holds.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "host/DebugOutput.h"
#include "host/HeadlessRunner.h"
#include "host/Png.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/Storage.h"

namespace host {
namespace {

// A step that must fail, and a part of the message it must print.
struct FailureCase {
    const char* step;
    const char* message;
};

// Run is a template parameter because the callers pass closures, and N is deduced from the array.
// The callable must empty `out` before it runs a step. Otherwise the text of an earlier case could
// satisfy the search of a later one.
template <typename Run, std::size_t N>
void expectFailures(Run& run, const std::ostringstream& out, const FailureCase (&cases)[N]) {
    for (const auto& c : cases) {
        EXPECT_FALSE(run(c.step)) << c.step;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.step << "\n" << out.str();
    }
}

class HeadlessChecks : public testing::Test {
  protected:
    // On the stage the card covers x 100 to 180 and y 100 to 120, its drawn width of 40 doubled by
    // scaleX. The spinner turns -90 degrees about its own origin, which takes a drawn point (x, y)
    // to (y, -x), so it covers x 300 to 310 and y 290 to 300. The pixel checks rely on these
    // areas.
    void SetUp() override {
        stage.addChild(doc);
        card->setName("card");
        card->graphics().beginFill(0xcc2200);
        card->graphics().drawRect(0, 0, 40, 20);
        card->graphics().endFill();
        card->setPosition(100, 100);
        card->setScaleX(2);
        card->setAlpha(0.5);
        doc->addChild(card);
        spinner->setName("spinner");
        spinner->graphics().beginFill(0x0000ff);
        spinner->graphics().drawRect(0, 0, 10, 10);
        spinner->setPosition(300, 300);
        spinner->setRotation(-90);
        doc->addChild(spinner);
        runner.setPixelHook([this](double x, double y) { return stagePixel(stage, x, y); });
        // The exchange hands over the list and leaves `started` empty, so a sound reported to one
        // check is gone for the next.
        runner.setSoundLog([this] { return std::exchange(started, {}); });
    }
    bool run(const std::string& text) {
        // Empties the output of the previous run, so a test that searches `out` sees the messages
        // of this script alone.
        out.str("");
        return runner.run(Script::parse(text));
    }

    // `stage` and `out` must stay declared above `runner`, which is initialised from both of them,
    // since members are initialised in declaration order.
    Stage stage;
    std::shared_ptr<Sprite> doc = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> card = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> spinner = std::make_shared<Sprite>();
    std::vector<std::string> started;
    std::ostringstream out;
    HeadlessRunner runner{stage, out};
};

// Width is measured after scaling, 40 * 2 = 80, while the height keeps its drawn 20. The blended
// pixel is halfway between 0xcc2200 and white: (204 + 255) / 2 = 229.5, (34 + 255) / 2 = 144.5 and
// 255 / 2 = 127.5. The tolerance of 1 leaves room for rounding either way. The point 305,295 is
// blue only if the rotation is applied, because the unrotated square would start at y 300.
TEST_F(HeadlessChecks, PassingChecks) {
    EXPECT_TRUE(
        run("expect card alpha 0.5\n"
            "expect card scaleX 2\n"
            "expect card scaleY 1\n"
            "expect card width 80\n"
            "expect card height 20\n"
            "expect spinner rotation -90\n"
            "expect spinner scale 1\n"
            // Half-transparent red over the white background; the spinner's blue.
            "expect pixel 120 110 #e69180 1\n"
            "expect pixel 305 295 #0000ff\n"
            "expect pixel 5 5 #ffffff"))
        << out.str();
}

TEST_F(HeadlessChecks, FailuresSayWhatWasFound) {
    // `scale` checks both axes: the card's scaleX of 2 passes, so the message names scaleY. The
    // sound case finds an empty list, hence "none was".
    const FailureCase cases[] = {
        {"expect card alpha 1", "card alpha is 0.5, expected 1"},
        {"expect card scale 2", "card scaleY is 1, expected 2"},
        {"expect spinner rotation 90", "spinner rotation is -90, expected 90"},
        {"expect card width 40", "card width is 80, expected 40"},
        {"expect card/x height 1", "no \"x\" under \"card\""},
        {"expect pixel 305 295 #ff0000", "the pixel at 305,295 is #0000ff, expected #ff0000"},
        {"expect pixel 700 10 #ffffff", "the point 700,10 lies outside the stage"},
        {"expect sound buttonclick.wav", "was not started since the last sound check (none was)"},
    };
    // Wraps the member function in a named closure, because expectFailures takes its callable by
    // non-const reference and a temporary would not bind.
    auto step = [this](const std::string& text) { return run(text); };
    expectFailures(step, out, cases);
}

// Each sound check looks at what started since the previous one.
TEST_F(HeadlessChecks, SoundsAreCheckedSinceTheLastSoundCheck) {
    // The check names the sounds in the opposite order, so the order in which they started does
    // not matter.
    started = {"grill_sizzle", "buttonclick.wav"};
    EXPECT_TRUE(run("expect sound buttonclick.wav grill_sizzle")) << out.str();
    // The same sound fails now because the check before it has already emptied the list.
    EXPECT_FALSE(run("expect sound buttonclick.wav"));
    started = {"cash"};
    EXPECT_FALSE(run("expect sound buttonclick.wav"));
    EXPECT_NE(out.str().find("(started: \"cash\")"), std::string::npos) << out.str();
}

// With no hooks set, a check that depends on one must fail and say so, not pass quietly. `out` is
// not cleared between the two runs, which does no harm as the searched texts differ.
TEST(HeadlessChecksWithoutHooks, PixelAndSoundChecksSayWhatTheyNeed) {
    Stage stage;
    stage.addChild(std::make_shared<Sprite>());
    std::ostringstream out;
    HeadlessRunner runner(stage, out);
    EXPECT_FALSE(runner.run(Script::parse("expect pixel 1 1 #ffffff")));
    EXPECT_NE(out.str().find("pixel checks need the renderer"), std::string::npos);
    EXPECT_FALSE(runner.run(Script::parse("expect sound x")));
    EXPECT_NE(out.str().find("sound checks need the sound system"), std::string::npos);
}

// A saved check reads the file on disk: what the game holds in memory but has not written
// does not count.
TEST(HeadlessSavedChecks, ReadTheFileOnDisk) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The folder is removed first in case an earlier process with the same id left files behind.
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("taqueria-saved-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DebugOutput debug([](std::string_view) {});
    Storage storage(dir, debug);
    Stage stage;
    stage.addChild(std::make_shared<Sprite>());
    std::ostringstream out;
    HeadlessRunner runner(stage, out);
    // The reader passes on the storage's reason through `why`, and the runner's message ends with
    // it, as in "cannot be read: no such file".
    runner.setSavedReader([&storage](const std::string& name, std::string& why) {
        return storage.readStored(name, &why);
    });
    auto run = [&](const std::string& text) {
        out.str("");
        return runner.run(Script::parse(text));
    };

    auto slot = storage.getLocal("slot_1");
    // This sets the data in memory only. The check fails until flush() writes the file.
    slot->data() = Value::parse(R"({"day": 3, "name": "Tess", "toppings": [1, 0, 1]})");
    EXPECT_FALSE(run("expect saved slot_1 day 3"));
    EXPECT_NE(out.str().find("saved \"slot_1\" cannot be read: no such file"), std::string::npos)
        << out.str();
    ASSERT_TRUE(slot->flush());
    // Memory now says 4 while the file still says 3, so the checks below pass only if they read
    // the file.
    slot->data()["day"] = 4;
    // Numbers compare by value, so 3.0 equals the stored 3. A path step into an array is an index
    // from zero: toppings/2 is the third entry, 1. An array can also be compared whole.
    EXPECT_TRUE(
        run("expect saved slot_1 day 3\n"
            "expect saved slot_1 day 3.0\n"
            "expect saved slot_1 name \"Tess\"\n"
            "expect saved slot_1 toppings/2 1\n"
            "expect saved slot_1 toppings [1, 0, 1]"))
        << out.str();

    // These cover a wrong value, text differing only in case, an index one past the end, a missing
    // key, a step into a number, a slot without a file and a name refused before any file is read.
    const FailureCase cases[] = {
        {"expect saved slot_1 day 4", "saved \"slot_1\": day is 3, expected 4"},
        {"expect saved slot_1 name \"tess\"", "name is \"Tess\", expected \"tess\""},
        {"expect saved slot_1 toppings/3 1", "no \"3\" in toppings (3 entries)"},
        {"expect saved slot_1 rank 1", "no \"rank\" in the save"},
        {"expect saved slot_1 day/x 1", "no \"x\" in day (a number)"},
        {"expect saved slot_2 day 1", "saved \"slot_2\" cannot be read: no such file"},
        {"expect saved .. day 1", "cannot be read: not a save name"},
    };
    expectFailures(run, out, cases);
    std::filesystem::remove_all(dir);
}

// A keyword right after `expect` selects the check, so an object called "pixel" is reached as
// "./pixel". Colours take hex digits in either case.
TEST(ScriptParseChecks, NewChecksAndTheirTypos) {
    const Script s = Script::parse(
        "expect a alpha 0.25\n"
        "expect pixel 10.5 20 #A0b1C2 4\n"
        "expect sound one two\n"
        "expect ./pixel exists");
    // Must be an ASSERT, since the lines below index the steps up to 3.
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].check, ScriptStep::Check::Alpha);
    EXPECT_EQ(s.steps[0].number, 0.25);
    EXPECT_EQ(s.steps[1].check, ScriptStep::Check::Pixel);
    EXPECT_EQ(s.steps[1].x, 10.5);
    EXPECT_EQ(s.steps[1].color, 0xa0b1c2u);
    EXPECT_EQ(s.steps[1].tolerance, 4);
    EXPECT_EQ(s.steps[2].check, ScriptStep::Check::Sound);
    EXPECT_EQ(s.steps[2].names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(s.steps[3].check, ScriptStep::Check::Exists);
    EXPECT_EQ(s.steps[3].path, "./pixel");
    // The quoted path is split at the slash into names, and the rest of the line is one JSON
    // value, spaces included.
    const Script saved = Script::parse("expect saved slot_1 \"a/0\" [1, \"two words\"]");
    EXPECT_EQ(saved.steps[0].check, ScriptStep::Check::Saved);
    EXPECT_EQ(saved.steps[0].saveName, "slot_1");
    EXPECT_EQ(saved.steps[0].names, (std::vector<std::string>{"a", "0"}));
    EXPECT_EQ(saved.steps[0].value, Value::parse(R"([1, "two words"])"));
    // Each script lacks a part or has one that is malformed, out of range or left over. In `day 1}
    // {"x": 2` and `day 1, "v": 2` a complete value is followed by more text, which must not be
    // dropped silently. The last one nests arrays dozens of levels deep and has to end in a
    // ScriptError like the others.
    for (const char* bad :
         {"expect pixel 1 2 red", "expect pixel 1 #ffffff", "expect sound", "expect a width",
          "expect pixel 1 2 #ffffff 300", "expect saved slot_1 day", "expect saved slot_1 day {",
          "expect saved slot_1 a//b 1", "expect saved slot_1",
          "expect saved slot_1 day 1} {\"x\": 2", "expect saved slot_1 day 1, \"v\": 2",
          "expect saved slot_1 day [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
          "]]]]]]]]]]]]]]]]]]]]]]]]]]]]"}) {
        EXPECT_THROW(Script::parse(bad), ScriptError) << bad;
    }
}

}  // namespace
}  // namespace host
