// The serve grading against the shop's worked examples: each grade, the total and the closer's
// rescale, stars, points, the tip and its text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "tacoGame/screens/ServeGrading.h"

namespace {

using namespace tacoGame::grading;
using tacoGame::CookAction;

// Feeds fixed numbers to the grading functions and compares the results, with no game or stage
// running. The helpers beef and build fill in a complete input from the few values a case varies,
// and each case then changes single fields. The tests follow a serve from the waiting, grilling
// and building grades to the total, and from there to the reaction, stars, points and tip.
TEST(ServeGrading, RoundingSendsHalvesUpAndNotANumberCountsAsZero) {
    EXPECT_EQ(roundHalfUp(62.5), 63);
    // Halves go towards the larger number, so -0.5 becomes 0 and not -1.
    EXPECT_EQ(roundHalfUp(-0.5), 0);
    EXPECT_EQ(roundHalfUp(2.49), 2);
    EXPECT_EQ(wholeOrZero(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(wholeOrZero(84.0), 84);
}

TEST(ServeGrading, WaitingLosesPointThreePerSecondBeyondEachAllowance) {
    struct Case {
        const char* what;
        WaitInput in;
        int grade;
    };
    // The fourth number is the cooking time, 1800 for beef and 2700 for steak as in the grill
    // schedules below. A longer cooking time excuses more of the same wait, hence 95 against 92.
    // Ten seconds of bonus at 0.3 a second are worth 3 points per allowance, and the rise from 92
    // to 98 is that gain twice.
    const Case cases[] = {
        {"beef, no bonus", {300, 1500, 5400, 1800, 0}, 92},
        {"beef, ten seconds of bonus", {300, 1500, 5400, 1800, 10}, 98},
        {"steak, no bonus", {300, 1500, 5400, 2700, 0}, 95},
        {"served at once", {0, 10, 20, 1800, 0}, 100},
        {"hours of waiting floor at 0", {0, 500000, 900000, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gradeWaiting(c.in), c.grade) << c.what;
    }
}

// One beef order, cooked as ordered, with a flip due at 900 and removal at 1800. The flip count is
// passed apart from the log because the two are judged separately.
GrillInput beef(ActionLog log, int flips) {
    GrillInput in;
    in.orderedMeat = "beef";
    in.meatType = "beef";
    in.actionLog = std::move(log);
    in.schedule = {{900, CookAction::Flip}, {1800, CookAction::Remove}};
    in.flips = flips;
    in.targetFlips = 1;
    return in;
}

TEST(ServeGrading, GrillingJudgesEachScheduledActionAndTheCounts) {
    // The flip is logged 350 ticks after its mark and the removal 600 after its own.
    EXPECT_EQ(gradeGrilling(beef({{1250, CookAction::Flip}, {2400, CookAction::Remove}}, 1)), 93);
    auto gold = beef({{1250, CookAction::Flip}, {2400, CookAction::Remove}}, 1);
    // The log stays the same, so the step from 93 to 95 comes from the spatula alone.
    gold.goldSpatula = true;
    EXPECT_EQ(gradeGrilling(gold), 95);
    // No flip in the log: the flip's tick counts as 0, and one flip is missing.
    EXPECT_EQ(gradeGrilling(beef({{1800, CookAction::Remove}}, 0)), 55);

    GrillInput steak;
    steak.orderedMeat = "steak";
    steak.meatType = "steak";
    steak.actionLog = {{950, CookAction::Cut}, {2750, CookAction::Remove}};
    steak.schedule = {{900, CookAction::Cut}, {1800, CookAction::Cut}, {2700, CookAction::Remove}};
    // One cut of two is also short in the count, on top of the timing loss on the second cut
    // entry.
    steak.cuts = 1;
    steak.targetCuts = 2;
    // The one cut serves both cut entries; the second counts 850 ticks early.
    EXPECT_EQ(gradeGrilling(steak), 57);

    // Both actions fall exactly on their marks, yet the wrong meat makes the grade 0.
    auto wrong = beef({{900, CookAction::Flip}, {1800, CookAction::Remove}}, 1);
    wrong.meatType = "chicken";
    EXPECT_EQ(gradeGrilling(wrong), 0);
    auto noMeat = beef({}, 0);
    noMeat.orderedMeat = "none";
    EXPECT_EQ(gradeGrilling(noMeat), 0);
}

// Pieces that make a full layer. The lookup uses at(), which throws for an item not listed, such
// as beef or hot, so a case that asks for one of those fails instead of grading against 0.
const std::map<std::string, double> capacities = {
    {"lettuce", 50}, {"cheese", 50}, {"mild", 30}, {"tomatoes", 40}};

// Builds a hard-shell taco for grading. Tallies and bins may be left out, and then each layer gets
// a count of 0 and empty bins. When given, they need one entry per layer, meat included, in the
// order of the layers.
BuildInput build(tacoGame::Order order, std::vector<std::string> layers,
                 std::vector<int> tallies = {}, std::vector<Bins> bins = {}) {
    BuildInput in;
    in.order = std::move(order);
    in.shellType = "hard";
    in.layerTypes = std::move(layers);
    // The size comes from in.layerTypes, so this must follow the move out of layers.
    in.layerNodeTallies = tallies.empty() ? std::vector<int>(in.layerTypes.size(), 0) : tallies;
    in.layerNodeDistributions = bins.empty() ? std::vector<Bins>(in.layerTypes.size()) : bins;
    in.isMeat = [](std::string_view id) { return id == "beef" || id == "steak"; };
    in.capacity = [](std::string_view id) { return capacities.at(std::string(id)); };
    return in;
}

TEST(ServeGrading, BuildingTheWorkedExample) {
    const auto in = build(
        {{"hard"}, {"beef"}, {"lettuce"}, {"cheese"}, {"mild"}},
        {"beef", "lettuce", "cheese", "mild"}, {0, 40, 50, 30},
        {Bins{}, Bins{0, 20, 10, 10, 0, 0}, Bins{1, 12, 13, 12, 11, 1}, Bins{3, 7, 8, 7, 5, 0}});
    // Ten pieces short of 50 cost 5 points, half a point for each missing piece at this capacity.
    EXPECT_DOUBLE_EQ(layerAmount(50, 40), 95);
    EXPECT_DOUBLE_EQ(layerSpread(40, {0, 20, 10, 10, 0, 0}), 68.5);
    EXPECT_DOUBLE_EQ(layerSpread(50, {1, 12, 13, 12, 11, 1}), 100);
    EXPECT_DOUBLE_EQ(layerSpread(30, {3, 7, 8, 7, 5, 0}), 98.5);
    const auto g = gradeBuilding(in);
    EXPECT_DOUBLE_EQ(g.right, 100);
    EXPECT_DOUBLE_EQ(g.orderScore, 100);
    // The meat stays out of both means: the amounts 95, 100 and 100 average 98.33, kept as 98, and
    // the spreads 68.5, 100 and 98.5 average exactly 89.
    EXPECT_DOUBLE_EQ(g.meanAmount, 98);
    EXPECT_DOUBLE_EQ(g.meanSpread, 89);
    // The first and last bins hold the pieces beside the shell: 0 for lettuce, 1 + 1 for cheese
    // and 3 + 0 for mild.
    EXPECT_EQ(g.outOfShell, 5);
    // The means are 2 and 11 short of full, which leaves 87; the 5 pieces outside the shell take
    // the other 3.
    EXPECT_EQ(g.score, 84);
}

TEST(ServeGrading, BuildingOrderOfLayers) {
    // Cheese and tomatoes swapped: positions 100, 100, 0, 50.
    const auto swapped =
        gradeBuilding(build({{"hard"}, {"beef"}, {"lettuce"}, {"tomatoes"}, {"cheese"}},
                            {"beef", "lettuce", "cheese", "tomatoes"}));
    // The four positions sum to 250, and 250 / 4 = 62.5 rounds up to 63.
    EXPECT_DOUBLE_EQ(swapped.orderScore, 63);
    // Without entry j + 1 there is no second +50, even for the top layer: here cheese is the
    // last ordered entry and lies below the top.
    const auto noNext = gradeBuilding(
        build({{"hard"}, {"beef"}, {"lettuce"}, {"cheese"}}, {"beef", "cheese", "lettuce"}));
    // beef 100; cheese (j 3, below it beef is not entry 2, no entry 4) 0; lettuce (j 2, below
    // it cheese is not entry 1 beef; the top layer, entry 3 exists) 50: 150 / 3 = 50.
    EXPECT_DOUBLE_EQ(noNext.orderScore, 50);
}

TEST(ServeGrading, BuildingEdges) {
    // Only the meat: both means are 0, 200 points off.
    EXPECT_EQ(gradeBuilding(build({{"hard"}, {"beef"}, {"cheese"}}, {"beef"})).score, 0);
    // An unordered extra layer adds a clear mark: 4 of 5 set, 20 off.
    const auto extra =
        gradeBuilding(build({{"hard"}, {"beef"}, {"cheese"}}, {"beef", "cheese", "hot"},
                            {0, 50, 10}, {Bins{}, Bins{0, 12, 13, 12, 13, 0}, Bins{}}));
    EXPECT_DOUBLE_EQ(extra.right, 75);
}

TEST(ServeGrading, ShellSignAddsThreeOrMakesAHundred) {
    // A perfect cheese layer leaves the score at 100 less what the table sets up.
    struct Case {
        int pieces;
        bool sign;
        int grade;
    };
    // 40 of 50 pieces: amount 95 (5 off); with the sign 95 + 3 = 98.
    // 44 of 50: amount 97, score 97 -> 100 with the sign; 48: 99 -> 100.
    const Case cases[] = {
        {40, false, 95}, {40, true, 98}, {44, true, 100}, {48, true, 100}, {30, true, 93}};
    for (const auto& c : cases) {
        // Spreads the pieces over the four inner bins, with the remainder in the last: 30 become
        // 7, 7, 7 and 9. The outer bins stay 0, so nothing is lost outside the shell and the
        // amount alone decides the grade.
        auto in = build({{"hard"}, {"beef"}, {"cheese"}}, {"beef", "cheese"}, {0, c.pieces},
                        {Bins{}, Bins{0, c.pieces / 4, c.pieces / 4, c.pieces / 4,
                                      c.pieces - 3 * (c.pieces / 4), 0}});
        in.ownsShellSign = c.sign;
        EXPECT_EQ(gradeBuilding(in).score, c.grade) << c.pieces << " pieces, sign " << c.sign;
    }
}

TEST(ServeGrading, TotalReactionStarsAndCoins) {
    // The mean is 269 / 3 = 89.67 and the fraction is dropped, unlike the rounding of the building
    // means.
    EXPECT_EQ(totalScore(84, 93, 92, false), 89);
    struct Closer {
        int total;
        int g;
    };
    // The closer's rescale stretches 70 to 100 over 0 to 100: 85 gives 15 / 30 = 50, and 93 gives
    // 23 / 30 = 76.67, cut to 76. Passing the same grade three times makes the mean equal to it.
    for (const auto& c :
         {Closer{85, 50}, Closer{94, 80}, Closer{93, 76}, Closer{70, 0}, Closer{100, 100}}) {
        EXPECT_EQ(totalScore(c.total, c.total, c.total, true), c.g) << c.total;
    }
    struct Grade {
        int g;
        const char* reaction;
        int coin;
    };
    // Both ends of each band are listed, so a limit moved by one point fails.
    const Grade grades[] = {{100, "overjoyed", 6}, {90, "overjoyed", 6}, {89, "happy", 5},
                            {80, "happy", 5},      {79, "decent", 4},    {70, "decent", 4},
                            {69, "worried", 3},    {60, "worried", 3},   {59, "upset", 2},
                            {50, "upset", 2},      {49, "pissed", 1},    {0, "pissed", 1}};
    for (const auto& c : grades) {
        EXPECT_EQ(reactionText(reactionFor(c.g)), c.reaction) << c.g;
        EXPECT_EQ(coinFrameFor(c.g), c.coin) << c.g;
    }
    // The second argument is the number of stars held. A grade of 80 earns the next one, number 5,
    // while 59 loses the current one, number 3. With none held there is nothing to lose.
    EXPECT_EQ(starsFor(80, 4).earn, 5);
    EXPECT_EQ(starsFor(79, 4).earn, 0);
    EXPECT_EQ(starsFor(79, 4).lose, 0);
    EXPECT_EQ(starsFor(59, 3).lose, 3);
    EXPECT_EQ(starsFor(10, 0).lose, 0);
}

TEST(ServeGrading, PointsTipAndItsText) {
    EXPECT_EQ(pointsFor(92, 2, false), 153);
    EXPECT_EQ(pointsFor(92, 2, true), 276);
    EXPECT_EQ(pointsFor(100, 3, false), 200);

    struct Tip {
        int g;
        int maximum;
        bool fifth;
        int cents;
        const char* text;
    };
    // The tip grows from 0 at grade 50 to the maximum at 100: grade 90 with a maximum of 600 gives
    // 40 / 50 of it, 480 cents. In both rows with fifth set the tip is 900, whichever maximum was
    // passed. A zero tip has a space on each side of its text.
    const Tip tips[] = {
        {90, tipMaximum(1, true, false), false, 480, "$4.80"},
        {51, tipMaximum(0, false, false), false, 6, "$0.06"},
        {100, tipMaximum(0, false, false), true, 900, "$9.00"},
        {100, tipMaximum(3, true, true), true, 900, "$9.00"},
        {50, tipMaximum(0, false, false), false, 0, " $0.00 "},
        {20, tipMaximum(0, false, false), false, 0, " $0.00 "},
        {100, tipMaximum(3, true, true), false, 1100, "$11.00"},
    };
    for (const auto& c : tips) {
        const int cents = tipFor(c.g, c.maximum, c.fifth);
        EXPECT_EQ(cents, c.cents) << c.g;
        EXPECT_EQ(tipText(cents), c.text) << c.g;
    }
    EXPECT_EQ(tipMaximum(1, true, false), 600);
    EXPECT_TRUE(isVantucci("Little Tazzino"));
    // Part of the name is not enough for a match.
    EXPECT_FALSE(isVantucci("Tazzino"));
}

}  // namespace
