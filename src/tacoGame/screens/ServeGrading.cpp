/*
 * Turns the measurements of one serve into grades and rewards, without shared state. Waiting,
 * grilling and building each give a whole grade from 0 to 100, and totalScore averages them. The
 * reaction, stars, points, tip and coin picture are then worked out from a grade passed in by the
 * caller. Most steps start at 100 and subtract penalties in double, so the places where a value is
 * rounded affect the result.
 */
#include "tacoGame/screens/ServeGrading.h"

#include <algorithm>
#include <cmath>

#include "tacoGame/data/UserData.h"

namespace tacoGame::grading {

// Differs from std::round on negative halves: -2.5 gives -2 here, not -3.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

// Drops the fraction. The clamp comes first because converting a double outside the range of int
// is undefined.
int wholeOrZero(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

namespace {

// Every 30 frames beyond the limit cost 0.3 points, so 1050 frames cost 10.5; being early earns
// nothing.
double waitPenalty(double excess) {
    return excess > 0 ? (excess / 30) * 0.3 : 0;
}

bool ordered(const Order& order, std::string_view id) {
    return std::any_of(order.begin(), order.end(),
                       [&](const auto& entry) { return !entry.empty() && entry.front() == id; });
}

// The first order entry holding the item, or -1.
int firstEntryOf(const Order& order, std::string_view id) {
    for (std::size_t j = 0; j < order.size(); ++j) {
        if (!order[j].empty() && order[j].front() == id) {
            return static_cast<int>(j);
        }
    }
    return -1;
}

std::string entryItem(const Order& order, std::size_t i) {
    return i < order.size() && !order[i].empty() ? order[i].front() : std::string();
}

}  // namespace

// The wait before ordering and the wait for the food are penalised separately, and the bonus
// seconds extend both limits at 30 frames each. An order taken 1800 frames after entry, with no
// bonus, is 1050 over and costs 10.5; with prompt food, 89.5 is floored to 89.
int gradeWaiting(const WaitInput& in) {
    const double bonus = in.bonusWaitSeconds * 30;
    const double before =
        waitPenalty((in.timeOrderTaken - in.timeEntered) - (idealWaitBeforeOrder + bonus));
    const double after = waitPenalty((in.now - in.timeOrderTaken) -
                                     (in.longestCookingTime + idealWaitForOrderBuffer + bonus));
    return wholeOrZero(std::max(0.0, std::floor(100 - after - before)));
}

// The wrong meat scores 0 outright. Otherwise each scheduled action loses a point per 30 frames of
// mistiming, half that for Remove, and each flip or cut above or below the target costs 15.
int gradeGrilling(const GrillInput& in) {
    if (in.orderedMeat != in.meatType) {
        return 0;
    }
    double score = 100;
    for (std::size_t i = 0; i < in.schedule.size(); ++i) {
        const auto [tick, action] = in.schedule[i];
        double used = 0;
        // Searches backwards from log position i for the latest matching action, ignoring later
        // entries. If none is found, used stays 0 and the action counts as early by its whole
        // scheduled tick.
        for (std::size_t k = i + 1; k-- > 0;) {
            if (k < in.actionLog.size() && in.actionLog[k].action == action) {
                used = in.actionLog[k].tick;
                break;
            }
        }
        double allowance = 300;
        if ((action == CookAction::Flip && in.goldSpatula) ||
            (action == CookAction::Cut && in.goldKnife)) {
            allowance += 300;
        }
        // Early is penalised at once, late only past the allowance. For tick 600, acting at 510
        // counts 90 frames; acting at 1000 counts 100 after the normal allowance of 300.
        const double d = used - tick;
        double counted = 0;
        if (d < 0) {
            counted = -d;
        } else if (d >= allowance) {
            counted = d - allowance;
        }
        const double weight = (action == CookAction::Remove) ? 0.5 : 1;
        score = score - weight * (counted / 30);
    }
    score = score - 15 * std::abs(in.flips - in.targetFlips);
    score = score - 15 * std::abs(in.cuts - in.targetCuts);
    return wholeOrZero(std::max(0.0, roundHalfUp(score)));
}

double layerAmount(double capacity, int pieces) {
    return std::max(0.0, 100 - std::abs(capacity - pieces) * 0.5);
}

// Averages evenness over bins 1 to 4 with left-right balance. With 20 pieces in bins of 8, 4, 4
// and 4, the shares are 40, 20, 20 and 20; only the first is over the 5-point tolerance, giving
// 90. The left half holds 60, eased to 58, for a balance of 92 and a result of 91. The zero checks
// avoid dividing by no pieces.
double layerSpread(int pieces, const Bins& bins) {
    const double n = pieces;
    double distribution = 100;
    for (std::size_t k = 1; k <= 4; ++k) {
        const double share = pieces == 0 ? 0 : roundHalfUp((bins[k] / n) * 100);
        const double off = std::abs(25 - share);
        distribution -= off < 5 ? 0 : off - 5;
    }
    double left = pieces == 0 ? 0 : roundHalfUp(((bins[1] + bins[2]) / n) * 100);
    if (left >= 52) {
        left -= 2;
    } else if (left <= 48) {
        left += 2;
    } else {
        left = 50;
    }
    const double balance = 100 - std::abs(50 - left);
    return std::max(0.0, (balance + distribution) / 2);
}

BuildGrade gradeBuilding(const BuildInput& in) {
    BuildGrade out;
    const Order& order = in.order;
    const auto& layers = in.layerTypes;
    double score = 100;

    // Right items: one mark per order entry, plus one clear mark per layer beyond the order.
    std::vector<bool> marks(order.size(), false);
    if (!marks.empty() && in.shellType == entryItem(order, 0)) {
        marks[0] = true;
    }
    // A mark can be claimed once, so a doubled layer needs two matching order entries.
    for (const auto& layer : layers) {
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (!marks[j] && entryItem(order, j) == layer) {
                marks[j] = true;
                break;
            }
        }
    }
    // Surplus layers enlarge the divisor: four entries all matched plus one extra layer give 4 of
    // 5, or 80.
    const std::size_t afterShell = order.empty() ? 0 : order.size() - 1;
    if (layers.size() > afterShell) {
        marks.resize(marks.size() + (layers.size() - afterShell), false);
    }
    const double set = static_cast<double>(std::count(marks.begin(), marks.end(), true));
    out.right = (set / static_cast<double>(marks.size())) * 100;
    score = score - std::floor(100 - out.right);

    // Order of layers: layer i - 1 against order entry i.
    const std::size_t n = std::max(order.size(), layers.size() + 1);
    double sum = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t li = i - 1;
        if (li >= layers.size()) {
            continue;
        }
        const std::string& layer = layers[li];
        if (i < order.size() && entryItem(order, i) == layer) {
            sum += 100;
            continue;
        }
        const int j = firstEntryOf(order, layer);
        if (j < 0) {
            continue;
        }
        const auto ju = static_cast<std::size_t>(j);
        // A layer out of place can still earn 50 for each neighbour that agrees with the order.
        // For shell, A, B, C built as B, A, C, B earns 50 for being first, A nothing and C 100:
        // 150 over three places is 50, which costs 25 points.
        if (li == 0 || (j > 0 && layers[li - 1] == entryItem(order, ju - 1))) {
            sum += 50;
        }
        if (ju + 1 < order.size() &&
            (li + 1 == layers.size() || layers[li + 1] == entryItem(order, ju + 1))) {
            sum += 50;
        }
    }
    out.orderScore = roundHalfUp(sum / static_cast<double>(n - 1));
    score = score - std::floor((100 - out.orderScore) * 0.5);

    // Amount and spread over the ordered, non-meat layers.
    double amounts = 0;
    double spreads = 0;
    int counted = 0;
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const std::string& id = layers[li];
        if (!ordered(order, id) || (in.isMeat && in.isMeat(id))) {
            continue;
        }
        const int pieces = li < in.layerNodeTallies.size() ? in.layerNodeTallies[li] : 0;
        const Bins bins =
            li < in.layerNodeDistributions.size() ? in.layerNodeDistributions[li] : Bins{};
        amounts += layerAmount(in.capacity ? in.capacity(id) : 0, pieces);
        // The outer bins are the pieces that missed the shell.
        out.outOfShell += bins[0] + bins[5];
        spreads += layerSpread(pieces, bins);
        ++counted;
    }
    if (counted > 0) {
        out.meanAmount = roundHalfUp(amounts / counted);
        out.meanSpread = std::min(100.0, roundHalfUp(spreads / counted));
    }
    score = score - (100 - out.meanAmount);
    score = score - (100 - out.meanSpread);

    if (in.ownsShellSign && !order.empty() && in.shellType == entryItem(order, 0)) {
        // Adds 3 without passing 100, before the spill penalty below, so spilled pieces still
        // count.
        score = std::ceil(score) <= 97 ? score + 3 : 100;
    }
    // Two stray pieces are free, then each costs 1 up to 80: five strays cost 3.
    score = score - std::min(80, std::max(0, out.outOfShell - 2));
    out.score = wholeOrZero(std::max(0.0, std::ceil(score)));
    return out;
}

// A closer's average is stretched from the cutoff upwards: 85 becomes 15 / 30, or 50, and 70 or
// less becomes 0.
int totalScore(int build, int grill, int wait, bool closer) {
    double total = std::floor((static_cast<double>(build) + grill + wait) / 3);
    if (closer) {
        total = total <= closerCutoff ? 0 : std::floor((total - closerCutoff) / 30 * 100);
    }
    return wholeOrZero(total);
}

std::string_view reactionText(Reaction r) {
    switch (r) {
        case Reaction::overjoyed:
            return "overjoyed";
        case Reaction::happy:
            return "happy";
        case Reaction::decent:
            return "decent";
        case Reaction::worried:
            return "worried";
        case Reaction::upset:
            return "upset";
        case Reaction::pissed:
            return "pissed";
    }
    return "pissed";
}

Reaction reactionFor(int g) {
    if (g >= 90) {
        return Reaction::overjoyed;
    }
    if (g >= 80) {
        return Reaction::happy;
    }
    if (g >= 70) {
        return Reaction::decent;
    }
    if (g >= 60) {
        return Reaction::worried;
    }
    if (g >= 50) {
        return Reaction::upset;
    }
    return Reaction::pissed;
}

// One star is won at a time, but a grade below 60 loses all of them. From 60 to 79 nothing
// changes.
StarChange starsFor(int g, int starsBefore) {
    if (g >= 80 && starsBefore < 5) {
        return {.earn = starsBefore + 1, .lose = 0};
    }
    if (g < 60 && starsBefore > 0) {
        return {.earn = 0, .lose = starsBefore};
    }
    return {};
}

// Grade 90 with seal 1 gives 90 * 1.333, rounded to 120; the fifth star triples the grade instead.
int pointsFor(int g, int seal, bool winsFifthStar) {
    const double bonus = winsFifthStar ? 2 : seal * extraPercentagePerBadge;
    return wholeOrZero(roundHalfUp(g * (1 + bonus)));
}

bool isVantucci(std::string_view name) {
    return name == "Ilsena Vantucci" || name == "Settivo Vantucci" || name == "Albrecco Vantucci" ||
           name == "Little Tazzino";
}

int tipMaximum(int seal, bool ribbon, bool posterForThisCustomer) {
    return maxTip + extraTipPerBadge * seal + (ribbon ? extraTipForRibbon : 0) +
           (posterForThisCustomer ? vantucciTip : 0);
}

// The missing share of the grade is deducted from the earned share: 75 with a maximum of 300 gives
// 225 - 75 = 150. At 50 or below the tip is 0, but the fifth star bypasses the formula.
int tipFor(int g, int maximum, bool winsFifthStar) {
    if (winsFifthStar) {
        return fifthStarTip;
    }
    const double gd = g;
    const double tip = roundHalfUp((gd / 100) * maximum - ((100 - gd) / 100) * maximum);
    return std::max(0, wholeOrZero(tip));
}

// Grades 50 to 59 give frame 2, with one more per ten; the cap keeps 100 on frame 6 instead of 7.
int coinFrameFor(int g) {
    if (g < 50) {
        return 1;
    }
    return std::min(6, g / 10 - 3);
}

std::string tipText(int cents) {
    if (cents == 0) {
        return " $0.00 ";
    }
    return UserData::plainMoneyText(cents);
}

}  // namespace tacoGame::grading
