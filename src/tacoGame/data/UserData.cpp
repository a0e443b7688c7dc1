/*
 * Keeps the state of one career in memory, moves it to and from the key-value record of a save
 * slot, and applies the rules for unlocks, ranks, pay and shop purchases. The fields are filled by
 * loadData or createNewSlot, which must run before the other methods have a career to work on.
 * During a day, scores collect in the today fields; saveScores adds them to the totals, settles
 * rank and unlocks, moves to the next day and calls saveData. Lists are indexed directly by
 * customer, item, shop item or badge number, and small bounds-checked helpers let a short list
 * read as zeros. The challenge manager is told of progress as it happens, and its tallies are the
 * ones written at a save.
 */
#include "tacoGame/data/UserData.h"
#include "tacoGame/utils/SaveNotice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quendral/api/utils/StringUtility.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/utils/SaveNotice.h"

namespace tacoGame {

using quendral::StringUtility;
using quendral::Tracer;

namespace {

// A save record is outside input: a value of the wrong type reads as absent, and whole numbers
// are cut and held to a range that later arithmetic cannot overflow.
constexpr std::int64_t kWholeLimit = std::int64_t{1} << 53;
// Limit for a single list entry. It fits an int with room to spare, so adding 1 to a stored entry
// cannot overflow.
constexpr int kEntryLimit = 1000000000;

// Turns a number of whichever kind into a held whole number, and anything else into none. For
// example 3.9 reads as 3, -3.9 as -3, and the text "3" as none.
std::optional<std::int64_t> wholeOf(const host::Value& v) {
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        return std::clamp(v.get<std::int64_t>(), -kWholeLimit, kWholeLimit);
    }
    // Unsigned values are compared while still unsigned; a very large one converted to signed
    // first would turn negative and pass as a small number.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(kWholeLimit) ? kWholeLimit
                                                           : static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        // The NaN test must come before the clamp and the cast, because a NaN passes through the
        // clamp and has no whole number to convert to. An infinity needs no test, as the clamp
        // brings it to the limit.
        const double d = std::trunc(v.get<double>());
        if (std::isnan(d)) {
            return std::nullopt;
        }
        const double limit = static_cast<double>(kWholeLimit);
        // The clamp is done on the double, since casting a double outside the 64-bit range is
        // undefined.
        return static_cast<std::int64_t>(std::clamp(d, -limit, limit));
    }
    return std::nullopt;
}

// Shared lookup of the readers below. The pointer refers into the record, so it holds only while
// the record lives and is not changed; null means the key is missing or the record is not an
// object.
const host::Value* field(const host::Value& record, std::string_view key) {
    if (!record.is_object()) {
        return nullptr;
    }
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

std::optional<std::int64_t> readWhole(const host::Value& record, std::string_view key) {
    const auto* v = field(record, key);
    return v ? wholeOf(*v) : std::nullopt;
}

std::optional<std::string> readText(const host::Value& record, std::string_view key) {
    const auto* v = field(record, key);
    if (v && v->is_string()) {
        return v->get<std::string>();
    }
    return std::nullopt;
}

// Only a stored boolean true counts; a missing key, the number 1 or the text "true" reads as
// false.
bool readFlag(const host::Value& record, std::string_view key) {
    const auto* v = field(record, key);
    return v && v->is_boolean() && v->get<bool>();
}

// An array of whole numbers; entries that are no number read as 0.
std::optional<std::vector<int>> readEntries(const host::Value& record, std::string_view key) {
    const auto* v = field(record, key);
    if (!v || !v->is_array()) {
        return std::nullopt;
    }
    std::vector<int> out;
    out.reserve(v->size());
    for (const auto& element : *v) {
        // An entry that is no number becomes 0 instead of being skipped, so the entries after it
        // keep their index and still belong to the same customer or item.
        const auto whole = wholeOf(element).value_or(0);
        out.push_back(static_cast<int>(std::clamp<std::int64_t>(whole, -kEntryLimit, kEntryLimit)));
    }
    return out;
}

// Like readEntries, but the values stay 64 bits wide and are held only to the wider whole-number
// limit. A missing or mistyped list gives an empty one, not none.
std::vector<std::int64_t> readTallies(const host::Value& record, std::string_view key) {
    const auto* v = field(record, key);
    std::vector<std::int64_t> out;
    if (!v || !v->is_array()) {
        return out;
    }
    out.reserve(v->size());
    for (const auto& element : *v) {
        out.push_back(wholeOf(element).value_or(0));
    }
    return out;
}

// Bounds-checked read that the flag and count lookups rely on: an index outside the list gives 0,
// which means locked, not owned or not yet visited.
int entryAt(const std::vector<int>& list, int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
        return 0;
    }
    return list[static_cast<std::size_t>(n)];
}

// Sets an entry, extending the list with zeros up to it; indexes far past any roster or table
// size are ignored.
void setEntry(std::vector<int>& list, int n, int value) {
    constexpr int kMaxIndex = 4096;
    if (n < 0 || n > kMaxIndex) {
        return;
    }
    const auto index = static_cast<std::size_t>(n);
    if (index >= list.size()) {
        list.resize(index + 1, 0);
    }
    list[index] = value;
}

// Grows a list and never cuts it, so entries past the wanted size survive a load and the next
// save.
void padTo(std::vector<int>& list, std::size_t size) {
    if (list.size() < size) {
        list.resize(size, 0);
    }
}

std::string text(std::int64_t n) {
    return std::to_string(n);
}

}  // namespace

UserData::UserData(GameModule& game) : gameObj(game) {}

// The highest customer number. Lists sized from it need one entry more, because they are indexed
// by the number itself.
int UserData::customerTotal() const {
    return gameObj.customerData ? gameObj.customerData->getCustomerTotal() : finalCustomer;
}

std::string UserData::slotName(int slot) const {
    return std::string(saveSlotPrefix) + std::to_string(slot);
}

// --- Item table -----------------------------------------------------------------------------

std::optional<int> UserData::toppingNumber(std::string_view id) {
    // The position in this table is the item number, which also indexes toppingNames and both item
    // flag lists. Reordering the table would change the meaning of stored flags.
    for (std::size_t i = 0; i < toppingIndexes.size(); ++i) {
        if (toppingIndexes[i] == id) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> UserData::shownNameOf(std::string_view id) {
    const auto number = toppingNumber(id);
    if (!number) {
        return std::nullopt;
    }
    return toppingNames[static_cast<std::size_t>(*number)];
}

bool UserData::hasTopping(std::string_view id) const {
    // An unknown id becomes -1, which entryAt reads as 0, so the answer is false.
    return hasToppingNumber(toppingNumber(id).value_or(-1));
}

bool UserData::hasToppingNumber(int number) const {
    return entryAt(toppingsUnlocked, number) == 1;
}

// Finds the first item, in table order, that is unlocked but not yet announced. The same id comes
// back on each call until rememberRevealedTopping marks it; "none" means nothing is left to
// announce.
std::string UserData::getToppingToReveal() const {
    for (std::size_t i = 0; i < toppingIndexes.size(); ++i) {
        const int n = static_cast<int>(i);
        // An unlocked item past the end of the announced flags is never offered.
        if (entryAt(toppingsUnlocked, n) == 1 &&
            static_cast<std::size_t>(n) < toppingsRevealed.size() && toppingsRevealed[i] == 0) {
            return std::string(toppingIndexes[i]);
        }
    }
    return "none";
}

void UserData::rememberRevealedTopping(std::string_view id) {
    const auto number = toppingNumber(id);
    // The announced list is not extended here. An item past its end is not offered by
    // getToppingToReveal either, so there is nothing to mark.
    if (number && static_cast<std::size_t>(*number) < toppingsRevealed.size()) {
        toppingsRevealed[static_cast<std::size_t>(*number)] = 1;
    }
}

// The starting items are marked as both unlocked and announced, so a new career does not announce
// them. The loop indexes without a check and needs initialToppings to be no larger than the item
// table.
void UserData::setupDefaultToppingData() {
    toppingsUnlocked.assign(toppingIndexes.size(), 0);
    toppingsRevealed.assign(toppingIndexes.size(), 0);
    for (int i = 0; i < initialToppings; ++i) {
        toppingsUnlocked[static_cast<std::size_t>(i)] = 1;
        toppingsRevealed[static_cast<std::size_t>(i)] = 1;
    }
    // Told only after the flags are in place, so the manager can see the new state.
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordUnlockTopping();
    }
}

// --- Save slots -----------------------------------------------------------------------------

void UserData::setupDefaultCustomerData() {
    // One entry more than the highest number, so that customer n sits at index n.
    const auto size = static_cast<std::size_t>(customerTotal()) + 1;
    customersUnlocked.assign(size, 0);
    customerStars.assign(size, 0);
    customerSeals.assign(size, 0);
    customerVisits.assign(size, 0);
    customerFirstVisit.assign(size, 0);
    // Closers come first in the numbering, the initial customers follow directly, and both groups
    // start unlocked. Their first day is preset to 1 with 0 visits; addToCustomersToday replaces
    // it when they really come.
    const int starting = closerCustomers + initialCustomers;
    for (int n = 1; n <= starting && static_cast<std::size_t>(n) < size; ++n) {
        customersUnlocked[static_cast<std::size_t>(n)] = 1;
        customerFirstVisit[static_cast<std::size_t>(n)] = 1;
    }
}

// Must run after the day's sums have been added to the totals, otherwise the day's earnings are
// lost.
void UserData::clearScoresForToday() {
    todayScore = 0;
    todayTips = 0;
    todayWaitScore = 0;
    todayGrillScore = 0;
    todayBuildScore = 0;
    todayCustomers = 0;
}

// Resets the plain career fields only. The training flags and the customer and item lists are left
// alone, so each caller resets those itself.
void UserData::resetCareer(std::string name, std::string worker) {
    myRank = 1;
    totalScore = 0;
    totalTips = 0;
    totalMoneyEarned = 0;
    // Rank 1 has no score behind it; this matches what readCareer works out for rank 1.
    lastRankLimit = 0;
    currentDay = 1;
    myName = std::move(name);
    whichCharacter = std::move(worker);
    wearingHat = "visor";
    hasContinuedGame = false;
    hasVisitedUpgradeShop = false;
    hasVisitedBadgesScreen = false;
    lastRibbon = 0;
    // Shop items are numbered from 1, so the list has one extra entry at index 0.
    bonusUpgrades.assign(totalBonuses + 1, 0);
    medalsEarned.clear();
    medalProgress.clear();
}

void UserData::loadData(int slot) {
    whichSlot = slot;
    // Cleared before the record is read, so tallies of the slot that was open before do not mix
    // with the ones loaded below.
    if (gameObj.challengeManager) {
        gameObj.challengeManager->resetAllTallies();
    }
    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    const host::Value empty = host::Value::object();
    const host::Value& record = storage ? storage->data() : empty;

    // A slot exists only if its rank is not 0 after holding. A missing, mistyped or negative rank
    // gives 0 and so starts a new career, while a huge one is cut to maxStoredRank.
    const int storedRank = static_cast<int>(
        std::clamp<std::int64_t>(readWhole(record, "rank").value_or(0), 0, maxStoredRank));
    if (storedRank != 0) {
        Tracer::debug("Load from Existing Slot " + std::to_string(slot));
        readCareer(record, storedRank);
    } else {
        Tracer::debug("No Existing Slot, Create New");
        // Nothing of the slot that was open before may carry over into this one.
        resetCareer("Anonymous", "pelton");
        // resetCareer does not touch these flags, so they would otherwise stay set from the slot
        // open before.
        hasTrainedChicken = hasTrainedCut = hasTrainedCloser = hasTrainedCritic = hasTrainedRibbon =
            false;
        setupDefaultCustomerData();
        setupDefaultToppingData();
        if (!storage || !storage->flush()) {
            Tracer::error("Error Saving Data to Slot.");
            SaveNotice::show(gameObj, SaveNotice::slotNotCreated);
        }
    }
    if (gameObj.challengeManager) {
        // Runs for both branches: a loaded career hands over its stored tallies, a new one an
        // empty list.
        gameObj.challengeManager->populateMedalProgress(medalProgress);
    }
    clearScoresForToday();
}

// Fills the fields from a record whose rank is already known to be above 0. The order matters:
// tips come before the money earned, shop items before the hat, item flags before the announced
// flags, and customer defaults before the stored customer lists.
void UserData::readCareer(const host::Value& record, int rank) {
    myRank = rank;
    totalScore = readWhole(record, "score").value_or(0);
    totalTips = readWhole(record, "tips").value_or(0);
    // Day 0 or below would seed the critic's generator with 0 and index tables negatively.
    currentDay = std::max<std::int64_t>(1, readWhole(record, "day").value_or(1));
    myName = readText(record, "playername").value_or("Anonymous");
    const std::int64_t allMoney = readWhole(record, "allmoney").value_or(0);
    // A record with no earned total, or 0, takes the spendable money as the best known figure:
    // 2500 in "tips" and no "allmoney" gives 2500 for both.
    totalMoneyEarned = allMoney == 0 ? totalTips : allMoney;
    const std::string worker = readText(record, "character").value_or("pelton");
    whichCharacter = worker == "nolla" ? "nolla" : "pelton";

    bonusUpgrades = readEntries(record, "bonuses").value_or(std::vector<int>{});
    padTo(bonusUpgrades, totalBonuses + 1);
    // Stored items first count as announced too, so a record without "toppingsrevealed" does not
    // announce everything again. If that key is present, its list replaces the copy below.
    if (auto toppings = readEntries(record, "toppings")) {
        toppingsUnlocked = std::move(*toppings);
        toppingsRevealed = toppingsUnlocked;
    } else {
        setupDefaultToppingData();
    }
    if (auto revealed = readEntries(record, "toppingsrevealed")) {
        toppingsRevealed = std::move(*revealed);
    }
    const std::string hat = readText(record, "hat").value_or("visor");
    // ownsHat looks into bonusUpgrades, so this check works only after the shop items have been
    // read.
    wearingHat = ownsHat(hat) ? hat : "visor";
    lastRibbon = readWhole(record, "ribbon").value_or(0);

    // 150 x (2 + 3 + ... + rank).
    const std::int64_t r = myRank;
    // The score at which the current rank was reached is worked out from the rank, not stored.
    // Rank 1 gives 0, and rank 3 gives 150 x (6 - 1) = 750. It must agree with the steps
    // saveScores adds, or the next rank would come too early or too late.
    lastRankLimit = rankMultiplier * (r * (r + 1) / 2 - 1);

    const auto size = static_cast<std::size_t>(customerTotal()) + 1;
    // A missing per-customer array reads as a new career's.
    setupDefaultCustomerData();
    // The two arrays are matched by position, so a new list needs its key at the same place and
    // the loop's count raised.
    std::vector<int>* arrays[] = {&customersUnlocked, &customerStars, &customerSeals,
                                  &customerVisits, &customerFirstVisit};
    const char* keys[] = {"unlocked", "stars", "seals", "visits", "first"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (auto stored = readEntries(record, keys[i])) {
            *arrays[i] = std::move(*stored);
        }
        // A stored list shorter than the roster gets zeros, so customers added at the end start
        // locked and without visits.
        padTo(*arrays[i], size);
    }
    medalsEarned = readEntries(record, "medalsEarned").value_or(std::vector<int>{});
    medalProgress = readTallies(record, "medalProgress");
    hasTrainedChicken = readFlag(record, "trainchicken");
    hasTrainedCut = readFlag(record, "traincut");
    hasTrainedCloser = readFlag(record, "traincloser");
    hasTrainedCritic = readFlag(record, "traincritic");
    hasTrainedRibbon = readFlag(record, "trainribbon");
    // Set by the act of loading; the stored "continuedgame" value is not consulted.
    hasContinuedGame = true;
    hasVisitedUpgradeShop = readFlag(record, "visitedshop");
    hasVisitedBadgesScreen = readFlag(record, "visitedbadges");
}

// Starts a career in memory and writes its first record. The career stays usable in memory even if
// the write fails; the player then gets a notice.
void UserData::createNewSlot(int slot, std::string name, std::string worker) {
    if (gameObj.challengeManager) {
        gameObj.challengeManager->resetAllTallies();
    }
    // An empty name, or one of only one or two spaces, gets a default chosen by worker. This has
    // to happen before worker is moved into resetCareer.
    if (name.empty() || name == " " || name == "  ") {
        name = worker == "pelton" ? "Corvin" : "Wynna";
    }
    whichSlot = slot;
    resetCareer(std::move(name), std::move(worker));
    setupDefaultCustomerData();
    setupDefaultToppingData();

    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    hasTrainedChicken = hasTrainedCut = hasTrainedCloser = hasTrainedCritic = hasTrainedRibbon =
        false;
    // A file whose keys read as no career (a rank stored as text, say) is kept, not replaced.
    if (storage && !storage->data().empty() &&
        !storage->keepAside("its keys hold no career the game can read")) {
        // If the old file could not be put aside, the storage is dropped so nothing overwrites it.
        // The code below then skips writing and ends in the failure notice.
        storage.reset();
    }
    if (storage) {
        host::Value& d = storage->data();
        // Starts from an empty object, so no key of an earlier career is left among the new ones.
        d = host::Value::object();
        d["playername"] = myName;
        d["character"] = whichCharacter;
        d["rank"] = myRank;
        d["day"] = currentDay;
        d["score"] = totalScore;
        d["tips"] = totalTips;
        d["allmoney"] = totalMoneyEarned;
        d["unlocked"] = customersUnlocked;
        d["stars"] = customerStars;
        d["seals"] = customerSeals;
        d["visits"] = customerVisits;
        d["first"] = customerFirstVisit;
        d["toppings"] = toppingsUnlocked;
        d["toppingsrevealed"] = toppingsRevealed;
        d["bonuses"] = bonusUpgrades;
        d["ribbon"] = lastRibbon;
        // The first record has no "hat" or "version" key; saveData adds both. Until then a load
        // falls back to the visor, which is also what resetCareer sets.
        d["medalsEarned"] = host::Value::array();
        d["medalProgress"] = host::Value::array();
        d["continuedgame"] = false;
        d["visitedshop"] = false;
        d["visitedbadges"] = false;
        d["trainchicken"] = false;
        d["traincut"] = false;
        d["traincloser"] = false;
        d["traincritic"] = false;
        d["trainribbon"] = false;
    }
    if (!storage || !storage->flush()) {
        Tracer::error("Error saving new slot.");
        SaveNotice::show(gameObj, SaveNotice::slotNotCreated);
    }
    clearScoresForToday();
}

// Updates the open slot's record in place. The keys "playername" and "character" are not written
// here, so they keep the values createNewSlot stored.
void UserData::saveData() {
    auto storage = gameObj.runtime().storage().getLocal(slotName(whichSlot), saveSlotPath);
    if (storage) {
        host::Value& d = storage->data();
        // Keys can be set only on an object, so a record of another kind is replaced first.
        if (!d.is_object()) {
            d = host::Value::object();
        }
        d["day"] = currentDay;
        d["rank"] = myRank;
        d["tips"] = totalTips;
        d["score"] = totalScore;
        d["allmoney"] = totalMoneyEarned;
        d["unlocked"] = customersUnlocked;
        d["stars"] = customerStars;
        d["seals"] = customerSeals;
        d["visits"] = customerVisits;
        d["first"] = customerFirstVisit;
        d["bonuses"] = bonusUpgrades;
        d["ribbon"] = lastRibbon;
        d["toppings"] = toppingsUnlocked;
        d["toppingsrevealed"] = toppingsRevealed;
        d["medalsEarned"] = medalsEarned;
        // While the manager exists it holds the current tallies; medalProgress is only the list
        // from the last load. Both branches are wrapped in a Value so that the two list types can
        // meet in one expression.
        d["medalProgress"] = gameObj.challengeManager
                                 ? host::Value(gameObj.challengeManager->getMedalProgressArray())
                                 : host::Value(medalProgress);
        d["hat"] = wearingHat;
        d["version"] = std::string(saveSlotVersion);
        d["continuedgame"] = hasContinuedGame;
        d["visitedshop"] = hasVisitedUpgradeShop;
        d["visitedbadges"] = hasVisitedBadgesScreen;
        d["trainchicken"] = hasTrainedChicken;
        d["traincut"] = hasTrainedCut;
        d["traincloser"] = hasTrainedCloser;
        d["traincritic"] = hasTrainedCritic;
        d["trainribbon"] = hasTrainedRibbon;
    }
    if (!storage || !storage->flush()) {
        Tracer::error("Error Saving Data.");
        SaveNotice::show(gameObj, SaveNotice::saveFailed);
    }
}

// A slot whose storage cannot be opened at all gives false here, not true.
bool UserData::isSlotUnreadable(int slot) {
    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    return storage && storage->unreadable();
}

// Clears only what is stored; the career held in memory is unchanged, and a later saveData for
// that slot would write it again.
void UserData::eraseSlot(int slot) {
    if (auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath)) {
        storage->clear();
    }
}

// Reads a slot for display without touching the open career. It uses the same rank rule as
// loadData, so a slot that would load as new has no labels.
std::optional<SlotLabels> UserData::loadLabelsForSlot(int slot) {
    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    if (!storage) {
        return std::nullopt;
    }
    const host::Value& record = storage->data();
    const int rank = static_cast<int>(
        std::clamp<std::int64_t>(readWhole(record, "rank").value_or(0), 0, maxStoredRank));
    if (rank == 0) {
        return std::nullopt;
    }
    SlotLabels labels;
    const auto name = readText(record, "playername");
    // Here a stored empty name is shown as "Anonymous" as well, whereas readCareer replaces only a
    // missing one.
    labels.name = name && !name->empty() ? *name : "Anonymous";
    labels.score = readWhole(record, "score").value_or(0);
    labels.tips = readWhole(record, "tips").value_or(0);
    labels.rank = rank;
    labels.title = getRankTitle(rank);
    labels.day = std::max<std::int64_t>(1, readWhole(record, "day").value_or(1));
    return labels;
}

std::string UserData::getRankTitle(int rank) {
    const auto last = rankTitles.size() - 1;
    // A rank past the end of the table keeps the last title, and a negative one gets the first.
    const auto index = rank < 0 ? 0 : std::min(static_cast<std::size_t>(rank), last);
    return std::string(rankTitles[index]);
}

bool UserData::hasBonus(int number) const {
    // Number 0 passes without a look at the list, so a hat whose shop number is 0 counts as owned.
    return number == 0 || entryAt(bonusUpgrades, number) == 1;
}

bool UserData::hasBonus(std::string_view tag) const {
    if (!gameObj.gameData) {
        return false;
    }
    const int number = gameObj.gameData->getUpgradeIndexFromTag(tag);
    // A negative index fails here, before the list is consulted.
    return number >= 0 && hasBonus(number);
}

bool UserData::ownsHat(std::string_view hat) const {
    if (hat == "visor") {
        return true;
    }
    const auto position = GameData::hatPosition(hat);
    // A hat missing from the hat table is not owned; a known one is owned when its shop item is.
    return position && hasBonus(GameData::hatShopIDs[*position]);
}

std::vector<int> UserData::getAvailableBonuses() const {
    std::vector<int> out;
    // Starts at 1 because entry 0 belongs to no shop item.
    for (int i = 1; i <= totalBonuses; ++i) {
        if (entryAt(bonusUpgrades, i) == 0) {
            out.push_back(i);
        }
    }
    return out;
}

// --- Unlocks and lineup helpers -------------------------------------------------------------

void UserData::unlockCustomerAndTopping(bool rankRose) {
    // The final customer is unlocked only here: the last regular before them must have visited,
    // and the regulars must all hold gold seals.
    if (readyToShowZanbo() && isEveryoneGold()) {
        Tracer::debug(">> Unlock Zanbo Ferrick!");
        setEntry(customersUnlocked, finalCustomer, 1);
    }
    // saveScores raises currentDay after this call, so the test means the end of the first day.
    // The customer unlocked is the one numbered directly after the fillers.
    if (currentDay == 1) {
        const int customer = closerCustomers + initialCustomers + fillerCustomers + 1;
        setEntry(toppingsUnlocked, 10, 1);
        setEntry(customersUnlocked, customer, 1);
        Tracer::debug(">> Unlock Customer " + text(customer) + " and Chicken!");
    }
    // myRank already holds the new rank here. Ranks without a case below 15 bring no customer,
    // though they may still bring an item.
    if (rankRose) {
        std::optional<int> customer;
        switch (myRank) {
            case 2:
                customer = 20;
                break;
            case 4:
                customer = 21;
                break;
            case 8:
                customer = 22;
                break;
            case 10:
                customer = 23;
                break;
            case 12:
                customer = 24;
                break;
            default:
                break;
        }
        if (customer) {
            setEntry(customersUnlocked, *customer, 1);
            Tracer::debug(">> Unlock Customer " + text(*customer) + "!");
        } else if (myRank >= 15) {
            // From rank 15 on, each rank brings the customer numbered 10 higher: rank 15 gives 25,
            // rank 16 gives 26. The final customer is kept out by the comparison, since they must
            // be won with gold seals.
            const std::int64_t candidate = std::int64_t{myRank} + 10;
            if (candidate < finalCustomer) {
                setEntry(customersUnlocked, static_cast<int>(candidate), 1);
                Tracer::debug(">> Unlock Customer " + text(candidate) + "!");
            } else {
                Tracer::debug(">> Ran out of customers, there is no Customer " + text(candidate) +
                              " to unlock here.");
            }
        }
        if (myRank >= 2 && myRank <= 14) {
            // Ranks 2 to 14 unlock items 11 to 23 in order, following item 10 from the first day.
            const int item = myRank + 9;
            setEntry(toppingsUnlocked, item, 1);
            Tracer::debug(">> Unlock Topping " + text(item) + "!");
        }
    } else if (myRank != 1) {
        // On a day without a new rank, past rank 1, the lowest-numbered filler customer still
        // locked is unlocked. The break keeps it to one a day; once the fillers are all unlocked,
        // nothing happens.
        const int first = closerCustomers + initialCustomers + 1;
        for (int n = first; n < first + fillerCustomers; ++n) {
            if (entryAt(customersUnlocked, n) != 1) {
                setEntry(customersUnlocked, n, 1);
                Tracer::debug(">> Filler Customer " + text(n - 13) + " -- Unlock Customer " +
                              text(n) + "!");
                break;
            }
        }
    }
}

bool UserData::readyToShowZanbo() const {
    return entryAt(customersUnlocked, lastRegularBeforeFinal) == 1 &&
           entryAt(customerFirstVisit, lastRegularBeforeFinal) > 0;
}

// Closers are not required. Level 3 is gold, and a customer without an entry reads as 0, which
// makes the answer false.
bool UserData::isEveryoneGold() const {
    for (int n = closerCustomers + 1; n <= lastRegularBeforeFinal; ++n) {
        if (entryAt(customerSeals, n) < 3) {
            return false;
        }
    }
    return true;
}

bool UserData::isRegularUnlocked(int n) const {
    return entryAt(customersUnlocked, n) == 1;
}

// Takes every unlocked non-gold customer and draws gold ones at random only if there are fewer
// than wanted. The result can be longer than wanted, or shorter when too few are unlocked, so
// callers must check its size.
std::vector<int> UserData::getCustomerPool(int wanted) {
    std::vector<int> pool;
    std::vector<int> candidates;
    for (int n = closerCustomers + 1; n <= finalCustomer; ++n) {
        if (!isRegularUnlocked(n)) {
            continue;
        }
        (entryAt(customerSeals, n) < 3 ? pool : candidates).push_back(n);
    }
    if (static_cast<int>(pool.size()) < wanted) {
        Tracer::debug("Not Enough Non-Gold Customers! Grab from the full pool.");
        auto& random = gameObj.runtime().random();
        // Each drawn customer is removed from the candidates, so nobody appears twice and the loop
        // ends when they run out.
        while (static_cast<int>(pool.size()) < wanted && !candidates.empty()) {
            const auto count = static_cast<double>(candidates.size());
            // With 4 candidates, a draw of 0.6 gives 2.4 and so position 2. The cap below keeps a
            // draw of exactly 1 inside the list.
            auto position = static_cast<std::size_t>(std::floor(random.next() * count));
            position = std::min(position, candidates.size() - 1);
            pool.insert(pool.begin(), candidates[position]);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    // Sorting puts the pool in number order, so the order of the draws does not show in the
    // result.
    std::sort(pool.begin(), pool.end());
    return pool;
}

// An unlocked customer who has not come yet wins at once, the lowest number first. Otherwise it is
// the one with the latest first day, the lower number on a tie; 0 means no regular is unlocked.
int UserData::getNewestCustomer() const {
    int kept = 0;
    int keptDay = std::numeric_limits<int>::min();
    for (int n = closerCustomers + 1; n <= finalCustomer; ++n) {
        if (!isRegularUnlocked(n)) {
            continue;
        }
        const int day = entryAt(customerFirstVisit, n);
        if (day == 0) {
            return n;
        }
        if (kept == 0 || day > keptDay) {
            kept = n;
            keptDay = day;
        }
    }
    return kept;
}

int UserData::getCloserCustomer() const {
    // Closers take turns by day. With k closers, day k gives remainder 0 and so closer k, and day
    // k + 1 gives closer 1. The second remainder keeps the result from going negative.
    const auto closer =
        static_cast<int>(((currentDay % closerCustomers) + closerCustomers) % closerCustomers);
    return closer == 0 ? closerCustomers : closer;
}

bool UserData::alreadyEarnedCustomer(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= customersUnlocked.size() ||
        static_cast<std::size_t>(n) >= customerFirstVisit.size()) {
        return false;
    }
    return isRegularUnlocked(n) && entryAt(customerFirstVisit, n) > 0;
}

void UserData::addToCustomersToday(int n) {
    // Counted even for a number outside the roster, because the day's averages divide by this
    // count.
    ++todayCustomers;
    if (!isCustomerNumber(n)) {
        return;
    }
    if (!isRegularUnlocked(n)) {
        setEntry(customersUnlocked, n, 1);
    }
    // Starting customers have first day 1 but 0 visits, so the visit test lets their real first
    // day replace the preset. For that, this must run before recordCustomerVisit raises the count
    // for the same order.
    if (entryAt(customerFirstVisit, n) == 0 || entryAt(customerVisits, n) == 0) {
        setEntry(customerFirstVisit, n,
                 static_cast<int>(std::clamp<std::int64_t>(currentDay, 0, kEntryLimit)));
    }
}

// --- Scores, ranks and pay ------------------------------------------------------------------

void UserData::addToDailyScore(double waiting, double grilling, double building,
                               std::int64_t points, std::int64_t tipCents) {
    // Only the day's sums change here; the averages also need addToCustomersToday to be called
    // once for each customer served.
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
    // Rounds down: a sum of 250 over 3 customers gives 83.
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
    // Rounds the mean of the three already rounded-down averages to the nearest whole: 83, 90 and
    // 75 sum to 248, and 82.67 becomes 83.
    return static_cast<int>(std::floor(sum / 3.0 + 0.5));
}

// Until saveScores runs, today's points are in todayScore only, so adding them does not count them
// twice.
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
    // Keeps setEntry from growing the customer lists past the roster. Number 0 is accepted, as the
    // lists have an entry there.
    return n >= 0 && n <= customerTotal();
}

void UserData::earnCustomerStar(int n, int stars) {
    if (isCustomerNumber(n)) {
        // The new value replaces the old one, even if it is lower.
        setEntry(customerStars, n, stars);
    }
}

void UserData::earnCustomerSeal(int n, int level) {
    if (isCustomerNumber(n)) {
        setEntry(customerSeals, n, level);
    }
    // The manager is told of the seal even when the number is outside the roster.
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordCustomerSeal(level);
    }
}

void UserData::recordCustomerVisit(int n) {
    if (isCustomerNumber(n)) {
        // The count is capped before 1 is added, so it stops at kEntryLimit and cannot overflow.
        setEntry(customerVisits, n, std::min(entryAt(customerVisits, n), kEntryLimit - 1) + 1);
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
    // A lastRibbon of 0 means no ribbon. Otherwise it holds on the day it was won and for
    // ribbonDaysActive days after that.
    return lastRibbon > 0 && currentDay <= lastRibbon + ribbonDaysActive;
}

// Ends the day, and the order of its steps matters: totals first, then rank, then unlocks, and
// only then the next day and the save. A call adds today's sums once, because they are cleared
// before it returns.
int UserData::saveScores() {
    totalScore += todayScore;
    totalTips += todayTips;
    totalMoneyEarned += todayTips;
    // The next rank costs its own number times 150 points on top of the last limit: rank 2 needs
    // 300, and rank 3 needs 300 + 450 = 750.
    const std::int64_t threshold = lastRankLimit + (std::int64_t{myRank} + 1) * rankMultiplier;
    if (totalScore >= threshold) {
        // At most one rank is gained per day. Points beyond the threshold stay in totalScore and
        // count toward the next rank at the end of a later day.
        ++myRank;
        lastRankLimit = threshold;
        if (gameObj.challengeManager) {
            gameObj.challengeManager->recordRank(myRank);
        }
        unlockCustomerAndTopping(true);
    } else {
        unlockCustomerAndTopping(false);
    }
    // Raised only after the unlocks, which test for the first day by currentDay.
    ++currentDay;
    clearScoresForToday();
    // Comes last, so the record holds the new day, rank and unlocks together.
    saveData();
    return myRank;
}

std::int64_t UserData::getPointsUntilNextRank(bool withToday) const {
    // Uses the same threshold as saveScores. At rank 1 with 100 points in total and 50 today, 150
    // are left; a result of 0 or less means the rank is due when the day ends.
    return lastRankLimit + (std::int64_t{myRank} + 1) * rankMultiplier - totalScore -
           (withToday ? todayScore : 0);
}

std::int64_t UserData::getWeeklyWage() const {
    // Rank 1 earns the base wage, and each further rank adds one increase.
    return baseWeeklyWage + wageIncreasePerRank * (std::int64_t{myRank} - 1);
}

bool UserData::isPayday() const {
    return currentDay % 7 == 0;
}

std::string UserData::getPaydayMessage(bool withAmount) const {
    // Day 5 gives 7 - 5 = 2 days. On a payday the remainder is 0, so 7 here means today and not a
    // week away.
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
    // Nothing changes when the item is unknown or costs more than the spendable money; a price
    // equal to it is accepted.
    if (!item || totalTips < item->price) {
        return false;
    }
    setEntry(bonusUpgrades, number, 1);
    // Only the spendable money goes down; totalMoneyEarned keeps counting what was earned.
    totalTips -= item->price;
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordUpgrade(item->tag);
    }
    // Saved at once, after the flag, the money and the manager are up to date, so the record does
    // not hold one without the others.
    saveData();
    return true;
}

// Adds up the waiting seconds of the owned shop items and of the hat being worn. Without game data
// the items count as 0, and a hat missing from the table adds nothing.
int UserData::getBonusWaitOffset() const {
    int items = 0;
    if (gameObj.gameData) {
        for (int i = 1; i <= totalBonuses; ++i) {
            if (entryAt(bonusUpgrades, i) == 1) {
                if (const auto item = gameObj.gameData->getUpgradeFromBonusIndex(i)) {
                    items += item->waitingOffset;
                }
            }
        }
    }
    std::string line = "Get Bonus Wait Offset: " + text(items) + ". ";
    int total = items;
    if (const auto hat = GameData::hatPosition(wearingHat)) {
        const int offset = GameData::hatWaitOffsets[*hat];
        total += offset;
        line += "Add Hat Offset: " + text(offset);
    }
    Tracer::debug(line);
    return total;
}

// The reward goes to the spendable money only, not to totalMoneyEarned. Nothing is written here;
// the badge reaches the record with the next saveData.
void UserData::earnBadge(int id, std::string_view /*title*/, std::int64_t rewardCents) {
    setEntry(medalsEarned, id, 1);
    totalTips += rewardCents;
}

bool UserData::hasBadge(int id) const {
    return entryAt(medalsEarned, id) == 1;
}

int UserData::getTotalBadgesEarned() const {
    // Counts entries equal to 1, the same value hasBadge tests for.
    return static_cast<int>(std::count(medalsEarned.begin(), medalsEarned.end(), 1));
}

// Works on the amount without its sign, so dollars and cents both come out positive and the minus
// is put after the dollar sign: 1205 gives "$12.05" and -5 gives "$-0.05".
std::string UserData::moneyText(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::int64_t magnitude = negative ? -cents : cents;
    const std::int64_t dollars = magnitude / 100;
    const std::int64_t rest = magnitude % 100;
    std::string out = negative ? "$-" : "$";
    out += StringUtility::addCommasToNumber(static_cast<double>(dollars));
    out += '.';
    // Without the extra zero, 5 cents would read as 50.
    if (rest < 10) {
        out += '0';
    }
    out += std::to_string(rest);
    return out;
}

}  // namespace tacoGame
