/*
 * Checks the host's command-line parser, its help text and its trace-file output. Accepted and
 * refused lines sit in tables: each row is joined into a label for failure messages, parsed, and
 * then judged either by the row's own lambda on the parsed options or by a fragment the error must
 * contain. The two trace-file tests leave the parser aside and write through DebugOutput, once to
 * a real file in the temp directory and once to a device that refuses the data, with stderr
 * captured to see what is reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/DebugOutput.h"

namespace {

// Takes the arguments only, without a program name, and lets a call pass a braced list straight
// in, as the --help --bogus check does.
host::CommandLineResult parse(std::vector<std::string_view> args) {
    return host::parseCommandLine(args);
}

TEST(CommandLine, AcceptedLines) {
    struct Case {
        std::vector<std::string_view> args;
        // Rows look at different options, so each brings its own expectations; the loop below only
        // knows that the line has to parse.
        std::function<void(const host::LaunchOptions&)> check;
    };
    using O = host::LaunchOptions;
    const std::vector<Case> cases = {
        {{},
         [](const O& o) {
             EXPECT_FALSE(o.headless);
             // On an empty line, none of the options that carry a value may read as set.
             EXPECT_FALSE(o.frames || o.seed || o.script || o.saveDir || o.screenshot ||
                          o.traceFile);
             EXPECT_FALSE(o.resetSaves || o.help);
             EXPECT_TRUE(o.params.all().empty());
         }},
        {{"--headless", "--frames", "300", "--seed", "18446744073709551615"},
         [](const O& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 300);
             // This is 2^64 - 1, the largest 64-bit unsigned number, so the seed cannot pass
             // through a signed type on its way. One more is refused in the next test.
             EXPECT_EQ(o.seed, 18446744073709551615ull);
         }},
        {{"--frames=0", "--seed=0"},
         [](const O& o) {
             // Zero is a legal count and a legal seed, and the = form has to work like the
             // two-argument form.
             EXPECT_EQ(o.frames, 0);
             EXPECT_EQ(o.seed, 0u);
         }},
        {{"--script", "tests/a.script", "--save-dir=/tmp/s", "--reset-saves", "--screenshot",
          "end.png", "--trace-file", "trace.log"},
         [](const O& o) {
             EXPECT_EQ(o.script, std::filesystem::path("tests/a.script"));
             EXPECT_EQ(o.saveDir, std::filesystem::path("/tmp/s"));
             EXPECT_TRUE(o.resetSaves);
             EXPECT_EQ(o.screenshot, std::filesystem::path("end.png"));
             EXPECT_EQ(o.traceFile, std::filesystem::path("trace.log"));
         }},
        {{"--param", "a=1", "--param=b=x=y", "--param", "empty=", "--param", "a=2"},
         [](const O& o) {
             EXPECT_EQ(o.params.get("a"), "2");  // the last one wins
             // Only the first = splits key from value: b=x=y gives the key b and the value x=y.
             EXPECT_EQ(o.params.get("b"), "x=y");
             // An empty value is accepted here, while an empty key (=v) is refused in the next
             // test.
             EXPECT_EQ(o.params.get("empty"), "");
             // Four --param options leave three entries, because a=2 replaces a=1 instead of
             // standing beside it.
             EXPECT_EQ(o.params.all().size(), 3u);
         }},
        {{"--tracelevel", "debug", "--traceall"},
         [](const O& o) {
             // The two trace options land in the same params as --param does; --traceall, which
             // has no value, is stored with an empty one.
             EXPECT_EQ(o.params.get("tracelevel"), "debug");
             EXPECT_EQ(o.params.get("traceall"), "");
         }},
        {{"--tracelevel="}, [](const O& o) { EXPECT_EQ(o.params.get("tracelevel"), ""); }},
        {{"--seed", "1", "--seed", "2"}, [](const O& o) { EXPECT_EQ(o.seed, 2u); }},
        {{"--frame-times", "t.txt", "--draw-size", "1280x960"},
         [](const O& o) {
             EXPECT_EQ(o.frameTimes, std::filesystem::path("t.txt"));
             EXPECT_EQ(o.drawSize, (host::DrawSize{1280, 960}));
         }},
        {{"--draw-size=1x8192"},
         [](const O& o) {
             // Both ends of the allowed range, 1 and 8192, are themselves accepted.
             EXPECT_EQ(o.drawSize, (host::DrawSize{1, 8192}));
         }},
        {{"-h"}, [](const O& o) { EXPECT_TRUE(o.help); }},
    };
    for (const auto& c : cases) {
        std::string line;
        for (auto a : c.args) {
            line += std::string(a) + " ";
        }
        SCOPED_TRACE(line);
        const auto r = parse(c.args);
        // A refused row ends the whole test here, so the row's lambda never sees the options of a
        // failed parse.
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

TEST(CommandLine, RefusedLinesGiveOneClearMessage) {
    struct Case {
        std::vector<std::string_view> args;
        // A fragment of the message, not all of it, so wording around it can change freely.
        std::string_view mentions;
    };
    // Numbers must be plain digits throughout: 10x and +10 are refused, though strtol would take a
    // number from both. A value starting with a dash still belongs to the option before it, so
    // --frames -1 is a range error and not an unknown option. 0x480 means width 0 and height 480,
    // not a hexadecimal number. In the last row the escape character comes back as ?, so a bad
    // argument cannot send control codes to the terminal.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"game.bin"}, "unexpected argument 'game.bin'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-1"}, "from 0 to 2147483647"},
        {{"--frames", "10x"}, "'10x'"},
        {{"--frames", "+10"}, "'+10'"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        // Past an int: an error, never a count cut to its low bits.
        {{"--frames", "2147483648"}, "from 0 to 2147483647"},
        {{"--frames", "4294967296"}, "from 0 to 2147483647"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--draw-size", "640"}, "WIDTHxHEIGHT"},
        {{"--draw-size", "0x480"}, "from 1 to 8192"},
        {{"--draw-size", "640x8193"}, "'640x8193'"},
        {{"--draw-size", "640x-480"}, "WIDTHxHEIGHT"},
        {{"--draw-size", "x480"}, "WIDTHxHEIGHT"},
        {{"--draw-size", "640X480"}, "WIDTHxHEIGHT"},
        {{"--frame-times="}, "--frame-times"},
        {{"--param", "novalue"}, "key=value"},
        {{"--param", "=v"}, "key=value"},
        {{"--script", ""}, "--script"},
        {{"--save-dir="}, "--save-dir"},
        {{"--headless=yes"}, "takes no value"},
        {{"--headless", "--frames", "5", "--wat"}, "'--wat'"},
        {{"--bad\x1b[2J"}, "'--bad?[2J'"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (auto a : c.args) {
            line += std::string(a) + " ";
        }
        SCOPED_TRACE(line);
        const auto r = parse(c.args);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        // The refused argument is quoted in the message, which must still fit on one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    }
    // Asking for help does not excuse an unknown option on the same line.
    EXPECT_FALSE(parse({"--help", "--bogus"}).ok());
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    const char* argv[] = {"taqueria", "--headless", "--frames", "3"};
    // The count of 4 includes the program name. If that were parsed too, it would be refused as an
    // unexpected argument, like game.bin above.
    const auto r = host::parseCommandLine(4, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 3);
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = host::helpText(host::AppIdentity{.program = "taqueria",
                                                              .windowTitle = "Taqueria",
                                                              .description = "A game.",
                                                              .saveDirVariable = "SAVES",
                                                              .saveFolder = "game",
                                                              .dataFolders = {}});
    // This list is kept by hand, so a new option is checked only once it is added here.
    for (const char* option :
         {"--headless", "--frames", "--script", "--screenshot", "--seed", "--save-dir",
          "--data-dir", "--reset-saves", "--param", "--tracelevel", "--traceall", "--trace-file",
          "--frame-times", "--draw-size", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(DebugOutputFile, WritesEachLineAndReportsUnopenableFiles) {
    // The process id in the name keeps test runs at the same time from writing to one file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("taqueria-trace-" + std::to_string(::getpid()) + ".log");
    {
        auto out = host::DebugOutput::toFile(file);
        ASSERT_TRUE(out.has_value());
        out->line("first");
        out->line("second");
        // Flushed as written: readable before the output is closed.
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), "first\nsecond\n");
    }
    // The block above has ended, so both the output and the reader are closed before the file is
    // removed.
    std::filesystem::remove(file);
    std::string error;
    // The folder does not exist, so opening must fail; the reason comes back through the second
    // argument, which the other calls leave out.
    EXPECT_FALSE(host::DebugOutput::toFile("/nonexistent-dir/x.log", &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(DebugOutputFile, AFileThatCannotBeWrittenIsReportedOnce) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    auto out = host::DebugOutput::toFile("/dev/full");
    // On Linux /dev/full opens normally and fails only when data is written, so the error has to
    // be noticed in line() and not in toFile().
    ASSERT_TRUE(out.has_value());
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) {
        out->line(std::string(10000, 'x'));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write the trace file /dev/full"), std::string::npos) << said;
    // The first and the last match being at the same place means the message came once, although
    // five lines were written.
    EXPECT_EQ(said.find("trace file"), said.rfind("trace file")) << "once: " << said;
}

}  // namespace
