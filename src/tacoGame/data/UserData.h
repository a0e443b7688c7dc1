/*
 * Keeps one player's career in memory and turns each day's play into lasting progress. Points,
 * tips and station scores gather in the today fields, and saveScores folds the points and tips
 * into the totals, tests for a rank rise, runs the unlocks, moves to the next day and saves.
 * Progress by customer, item, bonus or badge sits in plain lists indexed by number, and a number
 * past the end of a list reads as 0. Changes made between saves, such as an earned badge, live
 * only in these fields until saveData runs.
 */
#pragma once
// The player's progress in the open save slot, the item table, the unlock and lineup rules,
// scores, ranks and pay, and the three save slots in local storage. The body is split by
// concern: UserDataItems.cpp, UserDataSlots.cpp (with the key table in SaveRecord.cpp),
// UserDataUnlocks.cpp, UserDataScores.cpp and UserDataBadges.cpp.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Value.h"
#include "tacoGame/data/ItemTable.h"
#include "tacoGame/data/SaveRecord.h"
#include "tacoGame/data/Workers.h"

namespace host {
class SharedObject;
}

namespace tacoGame {

class GameModule;

// What the slot screen shows of a stored slot.
struct SlotLabels {
    std::string name;
    std::int64_t score = 0;
    std::int64_t tips = 0;  // cents
    // Starts at 0 while UserData's own rank starts at 1, so a default-built record does not look
    // like a new career.
    int rank = 0;
    std::string title;
    std::int64_t day = 1;
    // The defaulted comparison goes through the members in order, so a field added here takes part
    // in it without further work.
    bool operator==(const SlotLabels&) const = default;
};

// Amounts of money are whole cents in 64-bit integers and become text only through moneyText and
// plainMoneyText, so sums carry no rounding error. In the unlocked, revealed, bonus and badge
// lists the value 1 means yes, and the tests compare with exactly 1.
class UserData {
  public:
    explicit UserData(GameModule& game);

    // --- Item table -------------------------------------------------------------------------
    // The ids and the shown names, in item-number order (the rows of itemRows).
    static constexpr auto toppingIndexes = itemColumn<&Item::id>();
    // Both columns come from the same rows, so one index gives an id and its name. shownNameOf
    // depends on that.
    static constexpr auto toppingNames = itemColumn<&Item::shownName>();
    // Items 0 to 9 start unlocked and already announced. setupDefaultToppingData writes that many
    // entries without a bounds check, so the item table must never have fewer rows than this.
    static constexpr int initialToppings = 10;

    // An id's item number, or none.
    static std::optional<int> toppingNumber(std::string_view id);
    // The view points into compile-time data, so it stays valid for the whole run and needs no
    // copy.
    static std::optional<std::string_view> shownNameOf(std::string_view id);

    bool hasTopping(std::string_view id) const;
    bool hasToppingNumber(int number) const;
    // Gives the id of the lowest-numbered item that is unlocked but not yet announced, or the text
    // "none". It changes nothing itself: the same id comes back until rememberRevealedTopping
    // marks it.
    std::string getToppingToReveal() const;
    void rememberRevealedTopping(std::string_view id);
    void setupDefaultToppingData();

    // --- Save slots -------------------------------------------------------------------------
    void loadData(int slot);
    void createNewSlot(int slot, std::string name, std::string worker = std::string(firstWorker));
    // saveScores and purchaseBonus call this as their last change, so what is saved already holds
    // the new totals and flags.
    void saveData();
    void eraseSlot(int slot);
    std::optional<SlotLabels> loadLabelsForSlot(int slot);
    // The slot's file is there but could not be read this run; it is left untouched.
    bool isSlotUnreadable(int slot);
    // Why, for the slot screen: "permission denied", ...; none when the slot can be read.
    std::optional<std::string> slotUnreadableReason(int slot);
    void setupDefaultCustomerData();
    // saveScores calls this after adding today's points and tips to the totals. Called before that
    // step, it would take the day's earnings away.
    void clearScoresForToday();

    int getRank() const { return myRank; }
    std::int64_t getDay() const { return currentDay; }
    std::string getRankTitle() const { return getRankTitle(myRank); }
    static std::string getRankTitle(int rank);

    bool hasBonus(std::string_view tag) const;
    bool hasBonus(int number) const;
    bool ownsHat(std::string_view hat) const;
    std::vector<int> getAvailableBonuses() const;

    // --- Unlocks and lineup helpers ---------------------------------------------------------
    void unlockCustomerAndTopping(bool rankRose);
    bool readyToShowZanbo() const;
    bool isEveryoneGold() const;
    std::vector<int> getCustomerPool(int wanted);
    int getNewestCustomer() const;
    int getCloserCustomer() const;
    bool alreadyEarnedCustomer(int n) const;
    void addToCustomersToday(int n);

    // --- Scores, ranks and pay --------------------------------------------------------------
    void addToDailyScore(double waiting, double grilling, double building, std::int64_t points,
                         std::int64_t tipCents);
    int getTodayWaitingAverage() const;
    int getTodayGrillAverage() const;
    int getTodayBuildAverage() const;
    int getTodayTotalAverage() const;
    std::int64_t getTodayTotalScore() const { return todayScore; }
    // With withToday the open day's points are added on top. totalScore takes them in only at
    // saveScores, which then clears today's sums, so no point is counted twice.
    std::int64_t getTotalPoints(bool withToday = false) const;
    std::int64_t getTipsToday() const { return todayTips; }
    std::string getTipsTodayText() const { return moneyText(todayTips); }
    std::int64_t getTipsTotal(bool withToday = false) const;
    std::string getTipsTotalText(bool withToday = false) const;

    void earnCustomerStar(int n, int stars);
    void earnCustomerSeal(int n, int level);
    void recordCustomerVisit(int n);
    int getCustomerStars(int n) const;
    int getCustomerSeal(int n) const;
    int getCustomerTotalOrders(int n) const;
    int getCustomerFirstDay(int n) const;
    void earnBlueRibbon();
    bool hasRibbon() const;

    // Closes the day and returns the rank held afterwards. Compare it with getRank from before the
    // call to learn whether the rank rose.
    int saveScores();
    std::int64_t getPointsUntilNextRank(bool withToday = false) const;
    std::int64_t getWeeklyWage() const;
    std::string getWeeklyWageText() const { return moneyText(getWeeklyWage()); }
    bool isPayday() const;
    std::string getPaydayMessage(bool withAmount = false) const;
    // Returns false and changes nothing when the bonus number has no item or the spendable tips
    // fall short of its price.
    bool purchaseBonus(int number);
    int getBonusWaitOffset() const;
    void earnBadge(int id, std::string_view title = "", std::int64_t rewardCents = 0);
    bool hasBadge(int id) const;
    int getTotalBadgesEarned() const;
    // Badges reach storage with the next save.
    void saveAfterBadge() {}

    // "$1,234.56": whole dollars with separators, "." and two-digit cents.
    static std::string moneyText(std::int64_t cents);
    // "$1234.56": the same without separators.
    static std::string plainMoneyText(std::int64_t cents);

    // --- Constants --------------------------------------------------------------------------
    static constexpr std::string_view saveSlotPrefix = "zanbostaqueria_";
    static constexpr std::string_view saveSlotPath = "/";
    static constexpr std::string_view saveSlotVersion = "2.0";
    static constexpr int closerCustomers = 7;
    static constexpr int initialCustomers = 6;
    static constexpr int fillerCustomers = 5;
    // Bonuses are numbered from 1 to 36 inclusive, so entry 0 of bonusUpgrades is not part of the
    // count.
    static constexpr int totalBonuses = 36;
    // Leaving rank r takes (r + 1) * 150 points beyond the last threshold. Rank 1 ends at 300
    // points in all, and rank 2 needs 450 more, so it ends at 750.
    static constexpr int rankMultiplier = 150;
    // In cents: rank 1 earns $100.00 a week.
    static constexpr std::int64_t baseWeeklyWage = 10000;
    // In cents, added for each rank above the first. Rank 5 gives 10000 + 4 * 500 = 12000, or
    // $120.00.
    static constexpr std::int64_t wageIncreasePerRank = 500;
    // Counted in days after the one on which the ribbon was earned, so that day comes on top of
    // these three.
    static constexpr int ribbonDaysActive = 3;
    // The final customer and the one whose visit opens the way to it.
    static constexpr int finalCustomer = 54;
    static constexpr int lastRegularBeforeFinal = 53;
    // A stored rank past this is read as this: the rank thresholds stay far inside 64 bits.
    static constexpr int maxStoredRank = 1000000;

    // Indexed by rank: entry 0 only fills the place below rank 1, and the last title belongs to
    // rank 44. saveScores sets no upper limit on the rank, so a lookup has to check the range
    // first.
    static constexpr std::array<std::string_view, 45> rankTitles = {"!",
                                                                    "Newbie",
                                                                    "Taco Trainee",
                                                                    "Tray Cleaner",
                                                                    "Cashier",
                                                                    "Part-Time Cook",
                                                                    "Ticket Handler",
                                                                    "Order Attendant",
                                                                    "Line Cook",
                                                                    "Taco Apprentice",
                                                                    "Hard Taco Pro",
                                                                    "Soft Taco Server",
                                                                    "Pita Pro",
                                                                    "Taco Filler",
                                                                    "Tomato Topper",
                                                                    "Cheese Champ",
                                                                    "Lettuce Lover",
                                                                    "Pinto Pro",
                                                                    "Onion Expert",
                                                                    "Guacamole Pro",
                                                                    "Rice Wrangler",
                                                                    "Jalapeño Master",
                                                                    "Pepper Fan",
                                                                    "Sauce Specialist",
                                                                    "Nacho Squeezer",
                                                                    "Brown Rice Boiler",
                                                                    "Black Beans Expert",
                                                                    "Verde Veteran",
                                                                    "Loco for Loco Sauce",
                                                                    "Beef Broiler",
                                                                    "Chicken Champ",
                                                                    "Pork Puller",
                                                                    "Steak Server",
                                                                    "Master of Meats",
                                                                    "Expert Taco Builder",
                                                                    "Stove Top Champ",
                                                                    "Spatula Pro",
                                                                    "Knife Expert",
                                                                    "Grade A Griller",
                                                                    "Top Topper",
                                                                    "Part-Time Manager",
                                                                    "Taco Shop Manager",
                                                                    "Tex-Mex Legend",
                                                                    "Taco Vorla Master!",
                                                                    "Better Than Zanbo!"};

    // --- Fields -----------------------------------------------------------------------------
    std::string myName = "Anonymous";
    std::string whichCharacter = std::string(firstWorker);
    // getBonusWaitOffset looks this name up among the known hats, and a name it does not find adds
    // no offset.
    std::string wearingHat = "visor";
    int myRank = 1;
    // The threshold crossed at the last rank rise, not the score reached then. Rising from rank 1
    // with 320 points stores 300, and the 20 extra points count towards the next rank.
    std::int64_t lastRankLimit = 0;
    // Counted from 1 and moved on by saveScores. Paydays fall on the multiples of 7.
    std::int64_t currentDay = 1;
    std::int64_t totalScore = 0;
    std::int64_t totalTips = 0;         // cents, spendable
    // Unlike totalTips, this is not lowered by purchaseBonus or raised by a badge reward.
    std::int64_t totalMoneyEarned = 0;  // cents, the finished days' tips
    // The day number of the latest ribbon. Since days start at 1, 0 stands for no ribbon yet.
    std::int64_t lastRibbon = 0;
    int whichSlot = 1;
    std::vector<int> customersUnlocked;
    // This list and the seals, visits and first-visit lists share the customer number as index.
    // They may be shorter than the roster, and a missing entry reads as 0.
    std::vector<int> customerStars;
    std::vector<int> customerSeals;
    std::vector<int> customerVisits;
    std::vector<int> customerFirstVisit;
    // Runs parallel to toppingsRevealed by item number. An item waits to be announced while its
    // entry here is 1 and the one there is 0.
    std::vector<int> toppingsUnlocked;
    std::vector<int> toppingsRevealed;
    std::vector<int> bonusUpgrades;
    // Indexed by badge id. It grows when a higher id is earned, and the gap is filled with zeros.
    std::vector<int> medalsEarned;
    std::vector<std::int64_t> medalProgress;
    bool hasTrainedChicken = false;
    bool hasTrainedCut = false;
    bool hasTrainedCloser = false;
    bool hasTrainedCritic = false;
    bool hasTrainedRibbon = false;
    bool hasVisitedUpgradeShop = false;
    bool hasVisitedBadgesScreen = false;
    bool hasContinuedGame = false;
    bool playedALevel = false;
    std::int64_t todayScore = 0;
    std::int64_t todayTips = 0;
    // The three station scores are sums over the day's customers, kept as fractions and rounded
    // down only when an average is asked for.
    double todayWaitScore = 0;
    double todayGrillScore = 0;
    double todayBuildScore = 0;
    // The divisor of the day's averages. addToDailyScore does not raise it, so it has to be
    // counted separately for the averages to be right.
    int todayCustomers = 0;

  private:
    friend void save::read(UserData& user, const host::Value& stored);
    friend void save::write(const UserData& user, save::Records which, host::Value& stored);

    // The highest customer number rather than one past it: isCustomerNumber accepts a number equal
    // to it.
    int customerTotal() const;
    std::string slotName(int slot) const;
    void resetCareer(std::string name, std::string worker);
    bool isRegularUnlocked(int n) const;
    // Per-customer records are written for roster numbers only.
    bool isCustomerNumber(int n) const;
    int todayAverage(double sum) const;
    // Hands the slot's record to the save writer, off the frame; if it does not reach the disk
    // the log gets `error` and the player `notice`, once the writer says so.
    void flushSlot(host::SharedObject* storage, std::string error, std::string notice);

    // A reference, so the game module must outlive this object. Its managers and game data can be
    // null and are tested before each use.
    GameModule& gameObj;
};

}  // namespace tacoGame
