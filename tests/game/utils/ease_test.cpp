// Easing: one step's move, when a motion has arrived and whether it lands.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/Sprite.h"
#include "tacoGame/utils/Ease.h"

namespace {

using tacoGame::Ease;

// Lands when the gap is at most 1, so a gap of exactly 1 closes at once.
constexpr Ease atMost{.divisor = 2, .within = 1};
// Needs a gap below 1: from exactly 1 it still halves to 0.5.
constexpr Ease under{.divisor = 2, .within = 1, .strictly = true};
// Reports arrival within 5 but never jumps to the target: from 4 it moves a quarter of the gap, to
// 3, and still returns true.
constexpr Ease keepsEasing{.divisor = 4, .within = 5, .lands = false};

TEST(Ease, OneStepMovesByTheGapOverTheDivisorOrLands) {
    struct Case {
        const char* what;
        Ease ease;
        double from;
        double target;
        double after;
        bool arrived;
    };
    const std::vector<Case> cases = {
        {"far: half the gap", atMost, 10, 0, 5, false},
        {"far below: half the gap", atMost, -10, 2, -4, false},
        {"at the limit: lands", atMost, 1, 0, 0, true},
        {"at the limit from below: lands", atMost, -1, 0, 0, true},
        {"strictly: at the limit still eases", under, 1, 0, 0.5, false},
        {"strictly: under the limit lands", under, 0.75, 0, 0, true},
        {"arrives without landing", keepsEasing, 4, 0, 3, true},
        {"outside it eases the same", keepsEasing, 8, 0, 6, false},
    };
    for (const Case& c : cases) {
        double v = c.from;
        EXPECT_EQ(tacoGame::easeToward(v, c.target, c.ease), c.arrived) << c.what;
        EXPECT_DOUBLE_EQ(v, c.after) << c.what;
    }
}

// One axis being close is not enough to land it. With a target of (10, 1), y is already within 2
// but still eases to 0.5, because x has not arrived. The last case has y exactly at the limit,
// which counts as close.
TEST(Ease, AClipArrivesOnlyWhenBothAxesHave) {
    struct Case {
        const char* what;
        double x, y;
        double afterX, afterY;
        bool arrived;
    };
    // From (0, 0), landing within two pixels.
    constexpr Ease pan{.divisor = 2, .within = 2};
    const std::vector<Case> cases = {
        {"x far, y close: both ease", 10, 1, 5, 0.5, false},
        {"y far, x close: both ease", -2, 8, -1, 4, false},
        {"both close: lands on both", 1.5, -2, 1.5, -2, true},
    };
    for (const Case& c : cases) {
        const auto clip = std::make_shared<host::Sprite>();
        EXPECT_EQ(tacoGame::easeClipToward(*clip, c.x, c.y, pan), c.arrived) << c.what;
        EXPECT_DOUBLE_EQ(clip->x(), c.afterX) << c.what;
        EXPECT_DOUBLE_EQ(clip->y(), c.afterY) << c.what;
    }
}

TEST(Ease, ASlideFromOffScreenTakesItsStepsToLand) {
    // Halving 640 pixels takes ten steps to come under one pixel; the eleventh lands.
    double x = -640;
    int steps = 0;
    // Arrival is judged on the gap before the move. The ninth call leaves 640 / 512 = 1.25, so the
    // tenth still eases, to 0.625, and returns false; the eleventh lands and ends the loop
    // uncounted.
    while (!tacoGame::easeToward(x, 0, under)) {
        ++steps;
        // Stops a motion that never arrives from hanging the test.
        ASSERT_LT(steps, 100);
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(x, 0);
}

}  // namespace
