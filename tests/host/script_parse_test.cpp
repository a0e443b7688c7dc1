// Reading headless scripts: each spelling of each step, and a line-numbered message for typos.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/Script.h"

namespace host {
namespace {

using Op = ScriptStep::Op;
using Check = ScriptStep::Check;

TEST(ScriptParse, ReadsEveryStepSkippingCommentsAndBlankLines) {
    const Script s = Script::parse(
        "# a comment\n"
        "\n"
        "wait 3\n"
        "move 10.5 -2\n"
        "press hud/**/@okBtn\n"
        "press 100 200\r\n"
        "release\n"
        "click \"name with space\"\n"
        "drag pan 300 40\n"
        "drag pan 300 40 12\n"
        "key Enter\n"
        "key a\n"
        "type Jalapeño Master\n"
        "type \"  padded \\\"q\\\" \"\n"
        "expect a/b frame 4\n"
        "expect a label walk\n"
        "expect a/t text \"Score: 1,200\"\n"
        "expect a x -3.5\n"
        "  expect a hidden   \n"
        "dump\n"
        "dump hud\n"
        "shot out.png");
    ASSERT_EQ(s.steps.size(), 20u);
    EXPECT_EQ(s.steps[0].op, Op::Wait);
    EXPECT_EQ(s.steps[0].count, 3);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[1].x, 10.5);
    EXPECT_EQ(s.steps[1].y, -2);
    EXPECT_EQ(s.steps[2].path, "hud/**/@okBtn");
    EXPECT_TRUE(s.steps[3].path.empty());
    EXPECT_EQ(s.steps[3].y, 200);
    EXPECT_EQ(s.steps[4].op, Op::Release);
    EXPECT_EQ(s.steps[5].path, "name with space");
    EXPECT_EQ(s.steps[6].count, 5);  // drag default
    EXPECT_EQ(s.steps[7].count, 12);
    EXPECT_EQ(s.steps[8].key.keyCode, 13u);
    EXPECT_EQ(s.steps[9].key.keyCode, 65u);
    EXPECT_EQ(s.steps[9].key.charCode, U'a');
    EXPECT_EQ(s.steps[10].text, "Jalapeño Master");
    EXPECT_EQ(s.steps[11].text, "  padded \"q\" ");
    EXPECT_EQ(s.steps[12].check, Check::Frame);
    EXPECT_EQ(s.steps[12].count, 4);
    EXPECT_EQ(s.steps[13].text, "walk");
    EXPECT_EQ(s.steps[14].text, "Score: 1,200");
    EXPECT_EQ(s.steps[15].check, Check::X);
    EXPECT_EQ(s.steps[15].number, -3.5);
    EXPECT_EQ(s.steps[16].check, Check::Hidden);
    EXPECT_EQ(s.steps[16].line, 19);
    EXPECT_TRUE(s.steps[17].path.empty());
    EXPECT_EQ(s.steps[18].path, "hud");
    EXPECT_EQ(s.steps[19].text, "out.png");
}

TEST(ScriptParse, KeyNames) {
    EXPECT_EQ(keyByName("BACKSPACE")->keyCode, 8u);
    EXPECT_EQ(keyByName("7")->charCode, U'7');
    EXPECT_EQ(keyByName("F12")->keyCode, 123u);
    EXPECT_FALSE(keyByName("F13"));
    EXPECT_FALSE(keyByName("Entr"));
}

struct Bad {
    const char* name;  // the test's name
    const char* script;
    const char* message;
};

// Names the case in test listings (stable from run to run, unlike the default bytes).
void PrintTo(const Bad& b, std::ostream* os) {
    *os << b.name;
}

class ScriptParseFaults : public testing::TestWithParam<Bad> {};

TEST_P(ScriptParseFaults, NameTheLine) {
    try {
        Script::parse(GetParam().script);
        FAIL() << "no error for " << GetParam().script;
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptParseFaults,
    testing::Values(Bad{"UnknownStep", "wait 1\nclik ok", "script:2: unknown step \"clik\""},
                    Bad{"WaitWithoutCount", "wait", "script:1: missing frames"},
                    Bad{"WaitFraction", "wait 1.5", "must be a whole number"},
                    Bad{"WaitNegative", "wait -1", "must be a whole number"},
                    Bad{"MoveWithoutY", "move 1", "missing y"},
                    Bad{"MoveNotANumber", "move 1 x", "\"x\" is not a number"},
                    Bad{"PressNothing", "press", "missing path or x y"},
                    Bad{"ReleaseWithArgument", "release now", "unexpected \"now\""},
                    Bad{"UnknownKey", "key Entr", "unknown key \"Entr\""},
                    Bad{"UnknownCheck", "expect a shown", "expected exists, missing"},
                    Bad{"TextNotQuoted", "expect a text hello", "needs a \"quoted text\""},
                    Bad{"QuoteNotClosed", "expect a text \"open", "not closed"},
                    Bad{"TypeNothing", "type", "needs the text"},
                    Bad{"DragZeroFrames", "drag a 1 2 0", "from 1 to"},
                    // Counts are decimal digits only.
                    Bad{"WaitExponent", "wait 1e3", "must be a whole number"},
                    Bad{"WaitHex", "wait 0x10", "must be a whole number"},
                    Bad{"WaitPointZero", "wait 2.0", "must be a whole number"},
                    Bad{"WaitPlus", "wait +5", "must be a whole number"},
                    Bad{"WaitHuge", "wait 99999999999", "must be a whole number"},
                    Bad{"ExpectFrameExponent", "expect a frame 1e1", "must be a whole number"},
                    // An empty path names nothing.
                    Bad{"ClickEmpty", "click \"\"", "cannot be empty"},
                    Bad{"PressEmpty", "press \"\"", "cannot be empty"},
                    Bad{"DragEmpty", "drag \"\" 1 2", "cannot be empty"},
                    Bad{"ExpectEmpty", "expect \"\" exists", "cannot be empty"},
                    Bad{"ShotEmpty", "shot \"\"", "cannot be empty"}),
    [](const testing::TestParamInfo<Bad>& param) { return std::string(param.param.name); });

TEST(ScriptParse, ByteOrderMarkIsNotPartOfTheFirstStep) {
    const Script s = Script::parse("\xEF\xBB\xBFwait 2\nwait 3\n");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].count, 2);
    // Only at the very start.
    EXPECT_THROW(Script::parse("wait 1\n\xEF\xBB\xBFwait 2\n"), ScriptError);
}

TEST(ScriptParse, NulInALineDoesNotCutTheMessage) {
    const std::string text("wait 1 \0 tail", 14);
    try {
        Script::parse(text);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("tail"), std::string::npos) << what;
        EXPECT_NE(what.find("wait 1 ? tail"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace host
