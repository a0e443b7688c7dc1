// The headless runner over a code-made document: input steps reach handlers the way a player's
// input would, and failures say what was found.
#include <gtest/gtest.h>

#include <sstream>

#include "host/Event.h"
#include "host/HeadlessRunner.h"
#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace host {
namespace {

// Draws from the object's own origin, so x and y give its top left corner. With the default size,
// a box at 100,100 has its centre at 120,115, the point the press tests expect.
std::shared_ptr<Sprite> box(const std::string& name, double x, double y, double w = 40,
                            double h = 30) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// Drives a small document through scripts and reads the result back through scripts too. The
// handlers append what they hear to the `log` text field, and a script then compares that text
// with `expect log text`, so one run covers both the input and its effect. `runner` must stay
// below `stage` and `out`, from which it is initialised.
class HeadlessRunnerTest : public testing::Test {
  protected:
    void SetUp() override {
        doc = std::make_shared<MovieClip>();
        stage.addChild(doc);
        button = box("button", 100, 100);
        doc->addChild(button);
        log = std::make_shared<TextField>();
        log->setName("log");
        doc->addChild(log);
        button->addEventListener(ev::click, [this](Event&) { log->appendText("click;"); });
        button->addEventListener(ev::mouseDown, [this](Event& e) {
            auto* m = e.as<MouseEvent>();
            log->appendText("down@" + std::to_string(int(m->stageX)) + "," +
                            std::to_string(int(m->stageY)) + ";");
        });
        // The press starts the drag on the handle itself, but the release is heard on the stage,
        // so the drag ends wherever the button comes up.
        handle = box("handle", 300, 300, 20, 20);
        doc->addChild(handle);
        handle->addEventListener(ev::mouseDown, [this](Event&) { handle->startDrag(); });
        stage.addEventListener(ev::mouseUp, [this](Event&) { handle->stopDrag(); });
        // Listening on the stage catches keys whether they are sent to the stage itself or bubble
        // up from a focused object.
        stage.addEventListener(ev::keyDown, [this](Event& e) {
            log->appendText("key" + std::to_string(e.as<KeyboardEvent>()->keyCode) + ";");
        });
    }

    bool run(const std::string& text) { return runner.run(Script::parse(text)); }

    Stage stage;
    std::ostringstream out;
    HeadlessRunner runner{stage, out};
    std::shared_ptr<MovieClip> doc;
    std::shared_ptr<Sprite> button, handle;
    std::shared_ptr<TextField> log;
};

// The button's centre is 100 + 40 / 2 = 120 and 100 + 30 / 2 = 115. The click at 5,5 misses the
// button and adds nothing to the log; Enter arrives as key code 13.
TEST_F(HeadlessRunnerTest, ClickPressesAtTheVisibleCentreThroughHitTesting) {
    ASSERT_TRUE(
        run("click button\nclick 5 5\nkey Enter\nexpect log text \"down@120,115;click;key13;\""))
        << out.str();
}

TEST_F(HeadlessRunnerTest, TheVisibleCentreIsTheOnStagePart) {
    // The button now spans x -20 to 20. Only 0 to 20 is on the stage, so the press lands at x 10
    // and not at the full centre, 0.
    button->setPosition(-20, 100);  // half off the stage's left edge
    ASSERT_TRUE(run("press button\nrelease\nexpect log text \"down@10,115;click;\"")) << out.str();
}

TEST_F(HeadlessRunnerTest, CoveredObjectsAreNotPressed) {
    // Added after the button, so it lies above it, and it spans 90 to 170 both ways, which hides
    // the button completely.
    auto cover = box("cover", 90, 90, 80, 80);
    doc->addChild(cover);
    // The runner refuses the press instead of sending it to the cover, so the log stays empty. The
    // message gives the line within the script, 2, and the frames that the wait has used.
    EXPECT_FALSE(run("wait 2\nclick button"));
    EXPECT_EQ(log->text(), "");
    const std::string msg = out.str();
    EXPECT_NE(msg.find("script:2: click button"), std::string::npos) << msg;
    EXPECT_NE(msg.find("button is covered at 120,115: the press would reach \"cover\""),
              std::string::npos)
        << msg;
    EXPECT_NE(msg.find("after 2 frames"), std::string::npos) << msg;
}

TEST_F(HeadlessRunnerTest, ChildrenOfThePressedObjectCount) {
    // The child fills the button exactly, so the hit test finds the child. The press still counts
    // as one on the button, whose listeners hear it by bubbling.
    auto inner = box("inner", 0, 0, 40, 30);
    button->addChild(inner);
    ASSERT_TRUE(run("click button\nexpect log text \"down@120,115;click;\"")) << out.str();
}

TEST_F(HeadlessRunnerTest, HiddenObjectsCannotBePressed) {
    button->setVisible(false);
    EXPECT_FALSE(run("press button"));
    EXPECT_NE(out.str().find("its visible is false"), std::string::npos) << out.str();
}

TEST_F(HeadlessRunnerTest, DragMovesOverTheGivenFramesThenReleases) {
    // The press takes the handle at its centre, 310,310. Moving to 400,350 shifts it by 90 and 40,
    // from 300,300 to 390,340.
    ASSERT_TRUE(run("drag handle 400 350 5\nexpect handle x 390\nexpect handle y 340"))
        << out.str();
    EXPECT_EQ(runner.frames(), 5);
    EXPECT_FALSE(stage.buttonDown());
}

TEST_F(HeadlessRunnerTest, TypeReachesTheFocusedInputField) {
    auto field = std::make_shared<TextField>();
    field->setName("field");
    field->setType(TextFieldType::Input);
    // The limit counts characters, not bytes: "Señor" is five characters but six bytes in UTF-8,
    // and it is kept whole while the rest of the typed line is dropped.
    field->setMaxChars(5);
    doc->addChild(field);
    stage.setFocus(field.get());
    ASSERT_TRUE(run("type Señor Taco\nexpect field text \"Señor\"")) << out.str();
}

TEST_F(HeadlessRunnerTest, ExpectationsReportWhatWasFound) {
    struct Case {
        const char* step;
        const char* message;
    };
    log->setText("7");
    button->setVisible(false);
    // The cases share one state, with the log showing "7" and the button hidden, so they do not
    // depend on their order. The path `.` is the document itself, a clip on frame 1 without a
    // label. A hidden button still has an x to check.
    const Case cases[] = {
        {"expect log text \"8\"", "log shows \"7\", expected \"8\""},
        {"expect button visible", "button is hidden: its visible is false"},
        {"expect log hidden", "log is visible"},
        {"expect button/x exists", "no \"x\" under \"button\" (it has no children)"},
        {"expect **/nothing exists", "no \"nothing\" at any depth under the document"},
        {"expect log missing", "log exists (it is \"log\", a text)"},
        {"expect . frame 2", ". is on frame 1, expected frame 2"},
        {"expect log frame 2", "log is a text, not a clip"},
        {"expect . label x", "with label none, expected \"x\""},
        {"expect button x 3", "button x is 100, expected 3"},
        {"shot a.png", "screenshots need the renderer"},
    };
    for (const auto& c : cases) {
        // This fixture's run() does not clear the output, so it is done here to keep an earlier
        // message from matching.
        out.str("");
        EXPECT_FALSE(run(c.step)) << c.step;
        EXPECT_NE(out.str().find(c.message), std::string::npos) << c.step << "\n" << out.str();
    }
}

TEST(HeadlessPaths, FirstMatchInDisplayOrder) {
    auto root = std::make_shared<Sprite>();
    auto a = box("a", 0, 0);
    auto b = box("b", 0, 0);
    auto deep = box("x", 1, 0);
    auto shallow = box("x", 2, 0);
    a->addChild(deep);
    auto sym = box("", 3, 0);
    sym->setSymbolName("okBtn");
    b->addChild(sym);
    root->addChild(a);
    root->addChild(shallow);
    root->addChild(b);
    EXPECT_EQ(findPath(*root, "**/x"), deep.get());  // depth first, bottom child first
    EXPECT_EQ(findPath(*root, "x"), shallow.get());
    EXPECT_EQ(findPath(*root, "b/@okBtn"), sym.get());
    EXPECT_EQ(findPath(*root, "**/@okBtn"), sym.get());
    EXPECT_EQ(findPath(*root, "**"), root.get());
    EXPECT_EQ(findPath(*root, ""), root.get());
    EXPECT_EQ(findPath(*root, "a/**/x"), deep.get());
    EXPECT_EQ(findPath(*root, "b/x"), nullptr);
    // A later sibling of the same name is tried when the first leads nowhere.
    auto a2 = box("a", 0, 0);
    auto leaf = box("leaf", 0, 0);
    a2->addChild(leaf);
    root->addChild(a2);
    // The first `a` holds only "x", so the search has to go back and try the second one.
    EXPECT_EQ(findPath(*root, "a/leaf"), leaf.get());
    EXPECT_EQ(describePath(*sym, root.get()), "b/@okBtn");
    EXPECT_EQ(describePath(*leaf, root.get()), "a/leaf");
}

// Each level is indented by two spaces. A child without a name is shown by its index, #0, and its
// symbol. Positions are relative to the parent, so the title is at 0,0 although its panel is not.
// The hidden panel's children are still listed, quotes in a text are escaped and UTF-8 is kept.
TEST(HeadlessDump, ShowsNamesSymbolsFramesPositionsAndTexts) {
    auto root = std::make_shared<MovieClip>();
    root->setName("doc");
    auto s = box("", 10.5, -3);
    s->setSymbolName("panelMC");
    s->setVisible(false);
    s->setAlpha(0.5);
    auto t = std::make_shared<TextField>();
    t->setName("title");
    t->setText("Jalapeño \"Master\"");
    s->addChild(t);
    root->addChild(s);
    EXPECT_EQ(dumpTree(*root),
              "doc  clip frame 1/1 playing at 0,0\n"
              "  #0 @panelMC  sprite at 10.5,-3 alpha 0.5 HIDDEN\n"
              "    title  text at 0,0 text \"Jalapeño \\\"Master\\\"\"\n");
}

}  // namespace
}  // namespace host
