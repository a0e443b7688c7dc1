// Reading headless scripts: each spelling of each step, and a line-numbered message for typos.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "host/Script.h"

namespace host {
namespace {

using Op = ScriptStep::Op;
using Check = ScriptStep::Check;

// Each step stores its operand in the field that suits its kind, so the checks below read a
// different member for each: count, x and y, path, key, text or number.
TEST(ScriptParse, ReadsEveryStepSkippingCommentsAndBlankLines) {
    // The 22 lines also vary in shape: one ends in \r\n, one has spaces at both ends, and the last
    // has no newline at all.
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
    // 22 lines less the comment and the blank line. This is an assertion because the checks below
    // index up to 19.
    ASSERT_EQ(s.steps.size(), 20u);
    EXPECT_EQ(s.steps[0].op, Op::Wait);
    EXPECT_EQ(s.steps[0].count, 3);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[1].x, 10.5);
    EXPECT_EQ(s.steps[1].y, -2);
    // The slashes and stars belong to the path; nothing inside it is taken for a comment.
    EXPECT_EQ(s.steps[2].path, "hud/**/@okBtn");
    // Two numbers make a point, which leaves the path empty. The y check next also shows that the
    // \r before the newline is dropped and not read as part of "200".
    EXPECT_TRUE(s.steps[3].path.empty());
    EXPECT_EQ(s.steps[3].y, 200);
    EXPECT_EQ(s.steps[4].op, Op::Release);
    // The quotes delimit the name and are not kept.
    EXPECT_EQ(s.steps[5].path, "name with space");
    EXPECT_EQ(s.steps[6].count, 5);  // drag default
    EXPECT_EQ(s.steps[7].count, 12);
    EXPECT_EQ(s.steps[8].key.keyCode, 13u);
    // A letter has one keyCode whatever its case, 65 for 'a', while charCode keeps the character
    // as typed.
    EXPECT_EQ(s.steps[9].key.keyCode, 65u);
    EXPECT_EQ(s.steps[9].key.charCode, U'a');
    // Unquoted text runs to the end of the line, inner spaces included.
    EXPECT_EQ(s.steps[10].text, "Jalapeño Master");
    // Quoting is what preserves spaces at the ends, and \" inside the quotes stands for one quote
    // mark.
    EXPECT_EQ(s.steps[11].text, "  padded \"q\" ");
    EXPECT_EQ(s.steps[12].check, Check::Frame);
    EXPECT_EQ(s.steps[12].count, 4);
    EXPECT_EQ(s.steps[13].text, "walk");
    EXPECT_EQ(s.steps[14].text, "Score: 1,200");
    EXPECT_EQ(s.steps[15].check, Check::X);
    EXPECT_EQ(s.steps[15].number, -3.5);
    EXPECT_EQ(s.steps[16].check, Check::Hidden);
    EXPECT_EQ(s.steps[16].line, 19);
    // The path is optional for dump, and a missing one is not an error.
    EXPECT_TRUE(s.steps[17].path.empty());
    EXPECT_EQ(s.steps[18].path, "hud");
    EXPECT_EQ(s.steps[19].text, "out.png");
}

TEST(ScriptParse, KeyNames) {
    EXPECT_EQ(keyByName("BACKSPACE")->keyCode, 8u);
    EXPECT_EQ(keyByName("7")->charCode, U'7');
    EXPECT_EQ(keyByName("F12")->keyCode, 123u);
    // The function keys stop at F12, and an unknown name gives an empty result, not an exception.
    EXPECT_FALSE(keyByName("F13"));
    // A near miss is refused, not matched to Enter, so a typo in a script cannot press a key.
    EXPECT_FALSE(keyByName("Entr"));
}

// One faulty script and a fragment its error must contain. The members are plain pointers, so give
// them string literals, which outlive the registered tests.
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

// FAIL leaves by returning, so the handler sees just what parse threw. An exception of another
// type passes it by and fails the test through gtest.
TEST_P(ScriptParseFaults, NameTheLine) {
    try {
        Script::parse(GetParam().script);
        FAIL() << "no error for " << GetParam().script;
    } catch (const ScriptError& e) {
        // A substring search lets a case pin as much as it needs: "script:2: ..." fixes the line
        // as well, while "missing y" fixes only the wording.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Text parsed without a file is called "script" in messages. The lambda at the end turns each
// case's name into part of the test's name, so names must be unique and hold only letters and
// digits.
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
    // A hex escape swallows every hex digit after it. The 'w' ends \xBF here, but a step starting
    // with a to f, such as "drag", would need the literal split in two.
    const Script s = Script::parse("\xEF\xBB\xBFwait 2\nwait 3\n");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].count, 2);
    // Only at the very start.
    EXPECT_THROW(Script::parse("wait 1\n\xEF\xBB\xBFwait 2\n"), ScriptError);
}

TEST(ScriptParse, NulInALineDoesNotCutTheMessage) {
    // The length is passed because a string built from a bare char pointer would stop at the NUL.
    const std::string text("wait 1 \0 tail", 14);
    try {
        Script::parse(text);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        const std::string what = e.what();
        // what() returns a C string, so a raw NUL in the message would hide all that follows it,
        // "tail" included.
        EXPECT_NE(what.find("tail"), std::string::npos) << what;
        // The NUL is shown as a question mark, which keeps the rest of the line readable.
        EXPECT_NE(what.find("wait 1 ? tail"), std::string::npos) << what;
    }
}

}  // namespace
// A folder of script files for Script::load, removed again at the end.
class ScriptFolder {
  public:
    // The process id keeps test processes running side by side out of each other's folders.
    ScriptFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("script_include_test_" + std::to_string(::getpid()))) {
        // A killed run may have left a folder under the same id, and its files would mix with the
        // new ones.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scripts" / "shared");
    }
    // Runs on early returns from failed assertions too, so a failing test leaves no files behind.
    ~ScriptFolder() { std::filesystem::remove_all(root_); }
    // A copy would delete the folder while the other object still uses it.
    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

    // A file under the scripts folder (or, with "../", beside it).
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The folder named must exist already, since opening a file creates none. An existing file
        // is replaced.
        const auto file = root_ / "scripts" / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // write returns.
        std::ofstream(file) << text;
        return file;
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

TEST(ScriptInclude, PutsTheFilesStepsInPlaceNamingTheirFileAndLine) {
    const ScriptFolder dir;
    // An include is resolved from the folder of the file that holds it: "deeper.steps" means
    // shared/deeper.steps.
    dir.write("shared/open.steps", "# opening\nwait 2\ninclude deeper.steps\n");
    dir.write("shared/deeper.steps", "click ok\n");
    // Including one file twice in a row is allowed. Only a file still being read counts as a loop.
    const auto main = dir.write("main.script",
                                "wait 1\ninclude shared/open.steps\ninclude shared/open.steps\n"
                                "expect ok exists\n");
    const Script s = Script::load(main);
    // An empty file name stands for the first script itself.
    struct Want {
        Op op;
        const char* file;
        int line;
    };
    const Want want[] = {{Op::Wait, "", 1},
                         {Op::Wait, "shared/open.steps", 2},
                         {Op::Click, "shared/deeper.steps", 1},
                         {Op::Wait, "shared/open.steps", 2},
                         {Op::Click, "shared/deeper.steps", 1},
                         {Op::Expect, "", 4}};
    // The loop below indexes want by the number of parsed steps, so a mismatch must end the test
    // here.
    ASSERT_EQ(s.steps.size(), std::size(want));
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        EXPECT_EQ(s.steps[i].op, want[i].op) << i;
        // The file is spelled from the main script's folder, even when a file inside shared
        // included it.
        EXPECT_EQ(s.steps[i].file, want[i].file) << i;
        EXPECT_EQ(s.steps[i].line, want[i].line) << i;
    }
}

TEST(ScriptInclude, RefusesEscapesLoopsAndBrokenFilesNamingTheLine) {
    struct Case {
        const char* name;
        // An owned string, because the absolute path case is put together at run time.
        std::string mainText;
        const char* message;
    };
    const ScriptFolder dir;
    // A valid script just outside the scripts folder: it exists and would parse, so its location
    // is the only reason to refuse it.
    dir.write("../outside.steps", "wait 1\n");
    dir.write("shared/self.steps", "include self.steps\n");
    dir.write("shared/a.steps", "wait 1\ninclude b.steps\n");
    dir.write("shared/b.steps", "include a.steps\n");
    dir.write("shared/typo.steps", "wait 1\nclik ok\n");
    // Each includes the next, one more than the deepest nesting allowed.
    for (int i = 0; i <= kMaxIncludeDepth; ++i) {
        dir.write("shared/d" + std::to_string(i) + ".steps",
                  "include d" + std::to_string(i + 1) + ".steps\n");
    }
    // The chain ends in a valid file, d17 for a limit of 16, so a refusal can come only from the
    // depth and not from a missing file.
    dir.write("shared/d" + std::to_string(kMaxIncludeDepth + 1) + ".steps", "wait 1\n");
    // The link's own path lies inside the folder and only its target is outside, so comparing
    // names alone would let it through.
    std::filesystem::create_symlink(dir.root() / "outside.steps",
                                    dir.root() / "scripts" / "shared" / "link.steps");
    const Case cases[] = {
        {"parent folder", "wait 1\ninclude ../outside.steps\n",
         "script:2: \"../outside.steps\" lies outside the script's folder"},
        {"back out through a subfolder", "include shared/../../outside.steps\n",
         "lies outside the script's folder"},
        {"symbolic link out", "include shared/link.steps\n", "lies outside the script's folder"},
        {"absolute", "include " + (dir.root() / "outside.steps").string() + "\n",
         "script:1: an included file is named relative to the script's folder"},
        {"itself", "include shared/self.steps\n",
         "shared/self.steps:1: \"self.steps\" is already being included (a loop)"},
        {"a loop of two", "include shared/a.steps\n",
         "shared/b.steps:1: \"a.steps\" is already being included (a loop)"},
        {"the first script", "include main.script\n", "is already being included"},
        {"missing", "include shared/none.steps\n", "shared/none.steps: not found"},
        {"a folder", "include shared\n", "shared: is a directory"},
        {"a typo in it", "include shared/typo.steps\n",
         "shared/typo.steps:2: unknown step \"clik\""},
        {"empty", "include \"\"\n", "script:1: file cannot be empty"},
        {"nested too deep", "include shared/d0.steps\n", "includes are nested deeper than 16"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same main.script, the name that the case including the first
        // script relies on.
        const auto main = dir.write("main.script", c.mainText);
        try {
            Script::load(main);
            // Unlike FAIL, this records the failure and goes on to the remaining cases.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

}  // namespace host
