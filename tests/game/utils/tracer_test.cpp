/*
 * Checks which Tracer operations write at each level, how their arguments become one line, and how
 * StringUtility groups digits. Tracer keeps its output and level as static state for the whole
 * process, so the fixture attaches a capturing output before each test, then detaches it and sets
 * the level to ALL afterwards. The tests compare the captured lines. The digit test needs no
 * output and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/DebugOutput.h"
#include "quendral/api/utils/StringUtility.h"
#include "quendral/api/utils/Tracer.h"

namespace {

using quendral::StringUtility;
using quendral::Tracer;

class TracerTest : public ::testing::Test {
  protected:
    TracerTest() : out(host::DebugOutput::capturing(lines)) { Tracer::setOutput(&out); }
    ~TracerTest() override {
        // Tracer was given the address of a member, so it has to let go before the fixture is
        // destroyed.
        Tracer::clearOutput(&out);
        Tracer::setLevel(Tracer::ALL);
    }

    // Which of error, warn, info, debug, log, output wrote at this level.
    std::string writersAt(double level) {
        // Each operation writes its own initial, so the joined lines show who wrote, in call
        // order: level 3 gives "ewi".
        Tracer::setLevel(level);
        lines.clear();
        Tracer::error("e");
        Tracer::warn("w");
        Tracer::info("i");
        Tracer::debug("d");
        Tracer::log("l");
        Tracer::output("o");
        std::string written;
        for (const auto& line : lines) {
            written += line;
        }
        return written;
    }

    // Declared before out, which is built from it in the initialiser list; members are constructed
    // in declaration order.
    std::vector<std::string> lines;
    host::DebugOutput out;
};

// The thresholds are 1 for error, 2 for warn, 3 for info, 4 for debug and log, and 5 for output.
// Level 3.5 reaches info but not debug, and NaN writes nothing because no comparison with it
// holds.
TEST_F(TracerTest, EachOperationWritesFromItsThreshold) {
    struct Case {
        double level;
        const char* written;
    };
    const Case cases[] = {
        {0, ""},
        {1, "e"},
        {2, "ew"},
        {3, "ewi"},
        {4, "ewidl"},
        {5, "ewidlo"},
        {99, "ewidlo"},
        {-3, ""},
        {1e9, "ewidlo"},
        {3.5, "ewi"},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writersAt(c.level), c.written) << "level " << c.level;
    }
}

// Without a second argument msg needs level 99, so 98 hides it; a threshold of 50 passes at 98.
TEST_F(TracerTest, MsgUsesItsOwnThreshold) {
    Tracer::setLevel(98);
    Tracer::msg("hidden");
    Tracer::msg("shown at 50", 50);
    Tracer::setLevel(99);
    Tracer::msg("shown");
    EXPECT_EQ(lines, (std::vector<std::string>{"shown at 50", "shown"}));
}

// Vectors are flattened into the same comma list as the other arguments, and a call without
// arguments still writes an empty line.
TEST_F(TracerTest, ValuesAreJoinedByCommasWithNothingAdded) {
    Tracer::setLevel(4);
    Tracer::debug("Score", 12, 3.5);
    Tracer::debug();
    Tracer::debug(std::vector<int>{1, 2, 3}, "x", true);
    Tracer::debug(std::string("[Quendral API]: ready"));
    Tracer::log("a", std::vector<std::string>{"b", "c"});
    EXPECT_EQ(lines, (std::vector<std::string>{"Score,12,3.5", "", "1,2,3,x,true",
                                               "[Quendral API]: ready", "a,b,c"}));
}

// The lost line is not kept and delivered once an output is attached again.
TEST_F(TracerTest, WithoutOutputNothingIsWrittenAnywhere) {
    Tracer::clearOutput(&out);
    Tracer::error("lost");
    Tracer::setOutput(&out);
    Tracer::error("kept");
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

// The sign does not count as a digit: -123 stays as it is, and -100000 takes one comma.
TEST(StringUtilityTest, AddCommasToNumber) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {2147483647, "2,147,483,647"},
        {-123, "-123"},
        {-1000, "-1,000"},
        {-100000, "-100,000"},
        {1234567, "1,234,567"},
        {12, "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtility::addCommasToNumber(c.value), c.text) << c.value;
    }
}

}  // namespace
