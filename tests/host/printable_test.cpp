// Input quoted in a message reaches the terminal or the log: its control characters print as `?`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/ArtLibrary.h"
#include "host/DebugOutput.h"
#include "host/Printable.h"
#include "host/Storage.h"

namespace fs = std::filesystem;

namespace {

TEST(Printable, EachControlCharacterBecomesOneQuestionMark) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain text", "plain text"},
        {"Jalape\xC3\xB1o", "Jalape\xC3\xB1o"},       // UTF-8 stays
        {std::string("a\0b", 3), "a?b"},              // NUL no longer cuts the message
        {"\x1b[31mred\x07", "?[31mred?"},             // ESC, BEL
        {"tab\tline\nreturn\r", "tab?line?return?"},  // no layout from input either
        {"del\x7f", "del?"},                          // DEL
        {"csi\xC2\x9B"
         "2J end\xC2\x80",
         "csi?2J end?"},                   // C1 controls, one ? each
        {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},  // past the C1 range: kept
        {"cut\xC2", "cut\xC2"},            // a lone lead byte is no control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::printable(c.in), c.out) << c.out;
    }
}

// A symbol name with NUL, ESC and BEL: the whole message arrives, with `?` in their place.
TEST(Printable, ArtLoadMessagesQuoteNamesPrintably) {
    host::ArtLibrary lib;
    const std::string art = R"({"symbols": {"a\u0000b\u001b[2J\u0007": {}}})";
    try {
        lib.loadText(art, "bad.json");
        FAIL() << "the art loaded";
    } catch (const host::ArtLoadError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(R"(bad.json: symbol "a?b?[2J?": "a?b?[2J?" is not a valid symbol)", 0),
                  0u)
            << what;
    }
    try {
        (void)lib.create(std::string("no\0such\x1b", 8));
        FAIL() << "made art from nothing";
    } catch (const host::MissingArt& e) {
        EXPECT_STREQ(e.what(), R"(no art named "no?such?")");
    }
}

// The save folder comes from the command line or the environment: the log shows it printably.
TEST(Printable, SaveMessagesQuoteThePathPrintably) {
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("printable_" + std::to_string(::getpid())) / "saves\x1b[2J\x07";
    fs::create_directories(dir);
    std::ofstream(dir / "slot.json") << "{ not json";
    std::vector<std::string> lines;
    host::DebugOutput debug = host::DebugOutput::capturing(lines);
    host::Storage storage(dir, debug);
    ASSERT_NE(storage.getLocal("slot", "/"), nullptr);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find_first_of("\x1b\x07"), std::string::npos) << line;
    }
    EXPECT_NE(lines.back().find("saves?[2J?/slot.json"), std::string::npos) << lines.back();
    fs::remove_all(dir.parent_path());
}

}  // namespace
