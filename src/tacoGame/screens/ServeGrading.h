#pragma once
// The grading of one serve as plain functions of plain inputs: three grades, the total with a
// closer's rescale, the reaction, stars, points, tip and coin picture. All in double, in the
// order the shop's rules state them; "rounded" sends halves up. A result that is not a number
// counts as 0.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tacoGame/data/CustomerDataFile.h"
#include "tacoGame/data/MeatData.h"

namespace tacoGame::grading {

// Halves up.
double roundHalfUp(double v);
// A whole grade from a double; not a number gives 0.
int wholeOrZero(double v);

struct WaitInput {
    double timeEntered = 0;
    double timeOrderTaken = 0;
    double now = 0;  // the cycle frame of the serve
    double longestCookingTime = 0;
    double bonusWaitSeconds = 0;
};
inline constexpr double idealWaitBeforeOrder = 750;
inline constexpr double idealWaitForOrderBuffer = 1800;
int gradeWaiting(const WaitInput& in);

using ActionLog = std::vector<MeatAction>;  // [tick, action], in order

struct GrillInput {
    std::string orderedMeat = "none";
    std::string meatType;
    ActionLog actionLog;
    ActionLog schedule;  // the meat's cook action triggers
    int flips = 0;
    int cuts = 0;
    int targetFlips = 0;
    int targetCuts = 0;
    bool goldSpatula = false;
    bool goldKnife = false;
};
int gradeGrilling(const GrillInput& in);

using Bins = std::array<int, 6>;

struct BuildInput {
    Order order;
    std::string shellType;
    std::vector<std::string> layerTypes;
    std::vector<int> layerNodeTallies;
    std::vector<Bins> layerNodeDistributions;
    std::function<bool(std::string_view)> isMeat;
    std::function<double(std::string_view)> capacity;
    bool ownsShellSign = false;  // the sign of the taco's own shell
};

// The building grade with its working, for the report and the tests.
struct BuildGrade {
    double right = 0;
    double orderScore = 0;
    double meanAmount = 0;
    double meanSpread = 0;
    int outOfShell = 0;
    int score = 0;
};
BuildGrade gradeBuilding(const BuildInput& in);

// One counted layer's parts.
double layerAmount(double capacity, int pieces);
double layerSpread(int pieces, const Bins& bins);

inline constexpr int closerCutoff = 70;
int totalScore(int build, int grill, int wait, bool closer);

enum class Reaction { overjoyed, happy, decent, worried, upset, pissed };
// The figure's reaction label.
std::string_view reactionText(Reaction r);
Reaction reactionFor(int g);

struct StarChange {
    int earn = 0;  // the star won, 1 to 5, or 0
    int lose = 0;  // stars lost, or 0
};
StarChange starsFor(int g, int starsBefore);

inline constexpr double extraPercentagePerBadge = 0.333;
int pointsFor(int g, int seal, bool winsFifthStar);

inline constexpr int maxTip = 300;
inline constexpr int extraTipPerBadge = 100;
inline constexpr int extraTipForRibbon = 200;
inline constexpr int vantucciTip = 300;
inline constexpr int fifthStarTip = 900;
// The customers the family poster pays extra for.
bool isVantucci(std::string_view customerName);
int tipMaximum(int seal, bool ribbon, bool posterForThisCustomer);
int tipFor(int g, int maximum, bool winsFifthStar);
int coinFrameFor(int g);
std::string tipText(int cents);

}  // namespace tacoGame::grading
