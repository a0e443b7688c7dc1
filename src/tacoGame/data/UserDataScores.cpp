// Today's sums, the serve's customer record, the day's close, ranks, pay and purchases.
#include "tacoGame/data/UserData.h"

#include <algorithm>
#include <cmath>

#include "quendral/api/utils/StringUtility.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserDataEntries.h"
#include "tacoGame/managers/ChallengeManager.h"

namespace tacoGame {

using entries::entryAt;
using entries::entryLimit;
using entries::setEntry;
using entries::text;
using quendral::StringUtility;
using quendral::Tracer;

void UserData::addToDailyScore(double waiting, double grilling, double building,
                               std::int64_t points, std::int64_t tipCents) {
    todayWaitScore += waiting;
    todayGrillScore += grilling;
    todayBuildScore += building;
    todayScore += points;
    todayTips += tipCents;
}

int UserData::todayAverage(double sum) const {
    // A day without customers has no average; it reads as 0 instead of dividing by zero.
    if (todayCustomers <= 0) {
        return 0;
    }
    // Rounds down: a sum of 259 over 3 customers gives 86.
    return static_cast<int>(std::floor(sum / todayCustomers));
}

int UserData::getTodayWaitingAverage() const {
    return todayAverage(todayWaitScore);
}
int UserData::getTodayGrillAverage() const {
    return todayAverage(todayGrillScore);
}
int UserData::getTodayBuildAverage() const {
    return todayAverage(todayBuildScore);
}

int UserData::getTodayTotalAverage() const {
    const double sum = getTodayWaitingAverage() + getTodayBuildAverage() + getTodayGrillAverage();
    // Works from the three averages already rounded down, then rounds to the nearest whole number.
    // Averages of 80, 85 and 86 add up to 251, a third of that is 83.67, and the result is 84.
    return static_cast<int>(std::floor(sum / 3.0 + 0.5));
}

std::int64_t UserData::getTotalPoints(bool withToday) const {
    return totalScore + (withToday ? todayScore : 0);
}

std::int64_t UserData::getTipsTotal(bool withToday) const {
    return totalTips + (withToday ? todayTips : 0);
}

std::string UserData::getTipsTotalText(bool withToday) const {
    return moneyText(getTipsTotal(withToday));
}

bool UserData::isCustomerNumber(int n) const {
    // Keeps a stray number from stretching a per-customer list beyond the roster. Both ends, 0 and
    // the total, are accepted.
    return n >= 0 && n <= customerTotal();
}

void UserData::earnCustomerStar(int n, int stars) {
    if (isCustomerNumber(n)) {
        setEntry(customerStars, n, stars);
    }
}

void UserData::earnCustomerSeal(int n, int level) {
    if (isCustomerNumber(n)) {
        setEntry(customerSeals, n, level);
    }
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordCustomerSeal(level);
    }
}

void UserData::recordCustomerVisit(int n) {
    if (isCustomerNumber(n)) {
        // Capping before adding holds a full count steady: 1000000000 is cut to 999999999 and
        // raised back to the limit.
        setEntry(customerVisits, n, std::min(entryAt(customerVisits, n), entryLimit - 1) + 1);
    }
}

int UserData::getCustomerStars(int n) const {
    return entryAt(customerStars, n);
}
int UserData::getCustomerSeal(int n) const {
    return entryAt(customerSeals, n);
}
int UserData::getCustomerTotalOrders(int n) const {
    return entryAt(customerVisits, n);
}
int UserData::getCustomerFirstDay(int n) const {
    return entryAt(customerFirstVisit, n);
}

void UserData::earnBlueRibbon() {
    lastRibbon = currentDay;
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordRibbon();
    }
}

bool UserData::hasRibbon() const {
    // A ribbon earned on day 10 holds through day 13. The first test matters because a lastRibbon
    // of 0 would otherwise pass on days 1 to 3.
    return lastRibbon > 0 && currentDay <= lastRibbon + ribbonDaysActive;
}

int UserData::saveScores() {
    // The totals must take in today's sums before the rank test below and before
    // clearScoresForToday empties them.
    totalScore += todayScore;
    totalTips += todayTips;
    totalMoneyEarned += todayTips;
    // Widened to 64 bits before multiplying, so a high rank cannot overflow int.
    const std::int64_t threshold = lastRankLimit + (std::int64_t{myRank} + 1) * rankMultiplier;
    // The rank rises by at most one per day. Points beyond a second threshold stay in totalScore
    // and count at the next day's close.
    if (totalScore >= threshold) {
        ++myRank;
        lastRankLimit = threshold;
        if (gameObj.challengeManager) {
            gameObj.challengeManager->recordRank(myRank);
        }
        // Runs after the rank has changed but before the day advances, so the unlock rules see the
        // new rank together with the day just played.
        unlockCustomerAndTopping(true);
    } else {
        unlockCustomerAndTopping(false);
    }
    ++currentDay;
    clearScoresForToday();
    saveData();
    return myRank;
}

std::int64_t UserData::getPointsUntilNextRank(bool withToday) const {
    // Uses the same threshold as saveScores. With today's points included, zero or less means that
    // closing the day now raises the rank.
    return lastRankLimit + (std::int64_t{myRank} + 1) * rankMultiplier - totalScore -
           (withToday ? todayScore : 0);
}

std::int64_t UserData::getWeeklyWage() const {
    return baseWeeklyWage + wageIncreasePerRank * (std::int64_t{myRank} - 1);
}

bool UserData::isPayday() const {
    return currentDay % 7 == 0;
}

std::string UserData::getPaydayMessage(bool withAmount) const {
    // Gives 1 to 7, where 7 means today. Day 10 leaves 3, so 4 days remain. The extra + 7 and
    // second % 7 keep the remainder from going negative.
    const std::int64_t d = 7 - ((currentDay % 7) + 7) % 7;
    if (d == 7) {
        return withAmount ? "Payday! " + getWeeklyWageText() : "Payday Today!";
    }
    if (d == 1) {
        return "Payday in 1 Day!";
    }
    return "Payday in " + text(d) + " Days!";
}

bool UserData::purchaseBonus(int number) {
    const auto item =
        gameObj.gameData ? gameObj.gameData->getUpgradeFromBonusIndex(number) : std::nullopt;
    // Tips equal to the price are enough. Without game data there is no item, so the purchase is
    // refused.
    if (!item || totalTips < item->price) {
        return false;
    }
    setEntry(bonusUpgrades, number, 1);
    totalTips -= item->price;
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordUpgrade(item->tag);
    }
    saveData();
    return true;
}

int UserData::getBonusWaitOffset() const {
    int items = 0;
    if (gameObj.gameData) {
        for (int i = 1; i <= totalBonuses; ++i) {
            if (entryAt(bonusUpgrades, i) == 1) {
                // An owned number without an item adds nothing.
                if (const auto item = gameObj.gameData->getUpgradeFromBonusIndex(i)) {
                    items += item->waitingOffset;
                }
            }
        }
    }
    std::string line = "Get Bonus Wait Offset: " + text(items) + ". ";
    int total = items;
    // The hat's offset joins the total apart from the bonuses, so the traced line can show both
    // shares.
    if (const auto hat = GameData::hatPosition(wearingHat)) {
        const int offset = GameData::hatWaitOffsets[*hat];
        total += offset;
        line += "Add Hat Offset: " + text(offset);
    }
    Tracer::debug(line);
    return total;
}

namespace {

std::string dollarsAndCents(std::int64_t cents, bool separators) {
    const bool negative = cents < 0;
    // Splitting the magnitude keeps the cents positive. The sign goes after the dollar sign, so
    // -123405 reads "$-1,234.05".
    const std::int64_t magnitude = negative ? -cents : cents;
    const std::int64_t dollars = magnitude / 100;
    const std::int64_t rest = magnitude % 100;
    std::string out = negative ? "$-" : "$";
    // The separator helper gets a double, which is exact for whole dollars up to 2^53.
    out += separators ? StringUtility::addCommasToNumber(static_cast<double>(dollars))
                      : std::to_string(dollars);
    // Pads single-digit cents: 5 prints as ".05", not ".5".
    out += rest < 10 ? ".0" : ".";
    out += std::to_string(rest);
    return out;
}

}  // namespace

std::string UserData::moneyText(std::int64_t cents) {
    return dollarsAndCents(cents, true);
}

std::string UserData::plainMoneyText(std::int64_t cents) {
    return dollarsAndCents(cents, false);
}

}  // namespace tacoGame
