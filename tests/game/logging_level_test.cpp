// The logging level the start parameters choose, and the line written when they cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/Runtime.h"
#include "host/StartParams.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"

namespace {

struct LevelCase {
    // An absent parameter and an empty one are different cases: without either parameter the level
    // is 1, while an empty traceall gives 99.
    std::optional<std::string> traceall;
    std::optional<std::string> tracelevel;
    double level;  // NaN: every output off
};

// GoogleTest finds this overload by the argument's type and uses it to describe a failing case;
// the quotes tell an empty text from an absent one.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "traceall=" << (c.traceall ? "\"" + *c.traceall + "\"" : "absent")
        << " tracelevel=" << (c.tracelevel ? "\"" + *c.tracelevel + "\"" : "absent");
}

class TraceLevelTable : public ::testing::TestWithParam<LevelCase> {};

TEST_P(TraceLevelTable, ChoosesTheFirstRowThatApplies) {
    const LevelCase& c = GetParam();
    host::StartParams params;
    // Set only when present, since setting an empty text would turn the absent case into the empty
    // one.
    if (c.traceall) {
        params.set("traceall", *c.traceall);
    }
    if (c.tracelevel) {
        params.set("tracelevel", *c.tracelevel);
    }
    const double level = tacoGame::GameModule::traceLevelFor(params);
    // NaN is unequal to itself, so EXPECT_EQ could not match it and it needs a check of its own.
    if (std::isnan(c.level)) {
        EXPECT_TRUE(std::isnan(level)) << "got " << level;
    } else {
        EXPECT_EQ(level, c.level);
    }
}

const double levelOff = std::nan("");

// Numbers are taken as given, without rounding or clamping: 2.5, -1 and infinity come through. A
// sign before 0x makes the text unreadable as a number.
INSTANTIATE_TEST_SUITE_P(
    StartParameters, TraceLevelTable,
    ::testing::Values(
        LevelCase{std::nullopt, std::nullopt, 1}, LevelCase{"", std::nullopt, 99},
        LevelCase{"0", "off", 99},  // traceall wins over any tracelevel
        LevelCase{std::nullopt, "all", 99}, LevelCase{std::nullopt, "debug", 4},
        LevelCase{std::nullopt, "error", 1}, LevelCase{std::nullopt, "warn", 2},
        LevelCase{std::nullopt, "none", 0}, LevelCase{std::nullopt, "off", 0},
        LevelCase{std::nullopt, "4", 4}, LevelCase{std::nullopt, "3", 3},
        LevelCase{std::nullopt, "5", 5}, LevelCase{std::nullopt, "2.5", 2.5},
        LevelCase{std::nullopt, " 4 ", 4}, LevelCase{std::nullopt, "-1", -1},
        LevelCase{std::nullopt, "", 0},  // an empty text reads as 0
        // Keywords are exact: capitals are no keyword, and no number either.
        LevelCase{std::nullopt, "DEBUG", levelOff}, LevelCase{std::nullopt, "All", levelOff},
        LevelCase{std::nullopt, "info", levelOff}, LevelCase{std::nullopt, "4x", levelOff},
        LevelCase{std::nullopt, "--4", levelOff},
        // Number words and hexadecimal texts as a number reading takes them.
        LevelCase{std::nullopt, "Infinity", HUGE_VAL}, LevelCase{std::nullopt, "0x4", 4},
        LevelCase{std::nullopt, ".5", 0.5}, LevelCase{std::nullopt, "inf", levelOff},
        LevelCase{std::nullopt, "INF", levelOff}, LevelCase{std::nullopt, "infinity", levelOff},
        LevelCase{std::nullopt, "+0x4", levelOff}, LevelCase{std::nullopt, "-0x4", levelOff}));

TEST(SetupLogging, SetsTheChosenLevelAndWritesByIt) {
    // Declared before the runtime whose output is captured in it, so it is destroyed after the
    // runtime.
    std::vector<std::string> lines;
    host::RuntimeConfig config;
    config.params.set("tracelevel", "warn");
    config.debug = host::DebugOutput::capturing(lines);
    host::Runtime runtime(std::move(config));
    auto game = std::make_shared<tacoGame::GameModule>(runtime);

    game->setupLogging();
    // The keyword warn reads as 2, so the warning below passes and the info line, which needs a
    // higher level, is dropped.
    EXPECT_EQ(quendral::Tracer::level(), 2);
    quendral::Tracer::warn("kept");
    quendral::Tracer::info("dropped");
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST(SetupLogging, AKeywordInCapitalsSwitchesEveryLineOff) {
    std::vector<std::string> lines;
    host::RuntimeConfig config;
    config.params.set("tracelevel", "ERROR");
    config.debug = host::DebugOutput::capturing(lines);
    host::Runtime runtime(std::move(config));
    auto game = std::make_shared<tacoGame::GameModule>(runtime);

    game->setupLogging();
    // The level is NaN here, and an ordering comparison with NaN is false, so no line gets
    // through, not even one given level 0.
    quendral::Tracer::error("not even errors");
    quendral::Tracer::msg("nor messages", 0);
    EXPECT_TRUE(lines.empty());
    // The Tracer's level is static and outlives this test, so it is opened again for tests that
    // run later in the same process.
    quendral::Tracer::setLevel(quendral::Tracer::ALL);
}

}  // namespace
