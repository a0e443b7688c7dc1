// The three save slots: creating, loading, saving, erasing and labelling them, the new
// career's defaults and the owned shop items. The keys and their rules are the table in
// SaveRecord.cpp.
#include "tacoGame/data/UserData.h"

#include <algorithm>

#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserDataEntries.h"
#include "tacoGame/data/Workers.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/utils/SaveNotice.h"

namespace tacoGame {

using entries::entryAt;
using quendral::Tracer;

// Sizes the per-customer lists to customerTotal() + 1 so that a customer number is its own index;
// entry 0 goes unused. assign replaces the old contents, so nothing of an earlier career stays
// behind.
void UserData::setupDefaultCustomerData() {
    const auto size = static_cast<std::size_t>(customerTotal()) + 1;
    customersUnlocked.assign(size, 0);
    customerStars.assign(size, 0);
    customerSeals.assign(size, 0);
    customerVisits.assign(size, 0);
    customerFirstVisit.assign(size, 0);
    const int starting = closerCustomers + initialCustomers;
    // The second test keeps the loop inside the lists if the starting count is larger than the
    // roster.
    for (int n = 1; n <= starting && static_cast<std::size_t>(n) < size; ++n) {
        customersUnlocked[static_cast<std::size_t>(n)] = 1;
        // Day 1 marks the starters as already met. A 0 would make getNewestCustomer present one of
        // them as new.
        customerFirstVisit[static_cast<std::size_t>(n)] = 1;
    }
}

void UserData::clearScoresForToday() {
    todayScore = 0;
    todayTips = 0;
    todayWaitScore = 0;
    todayGrillScore = 0;
    todayBuildScore = 0;
    todayCustomers = 0;
}

// Resets only the career's own fields. The customer and topping lists, the training flags,
// whichSlot and today's counters are left to the caller, and both callers set them as well.
void UserData::resetCareer(std::string name, std::string worker) {
    myRank = 1;
    totalScore = 0;
    totalTips = 0;
    totalMoneyEarned = 0;
    lastRankLimit = 0;
    currentDay = 1;
    myName = std::move(name);
    whichCharacter = std::move(worker);
    wearingHat = "visor";
    hasContinuedGame = false;
    hasVisitedUpgradeShop = false;
    hasVisitedBadgesScreen = false;
    lastRibbon = 0;
    // One extra entry lets a bonus number index the list directly; entry 0 is never for sale.
    bonusUpgrades.assign(totalBonuses + 1, 0);
    medalsEarned.clear();
    medalProgress.clear();
}

// Opens a slot, or starts default values in memory when the record holds no rank. The slot number
// is set first because saveData later writes to whichSlot, whichever branch ran.
void UserData::loadData(int slot) {
    whichSlot = slot;
    if (gameObj.challengeManager) {
        gameObj.challengeManager->resetAllTallies();
    }
    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    const host::Value empty = host::Value::object();
    const host::Value& record = storage ? storage->data() : empty;

    if (save::storedRank(record) != 0) {
        Tracer::debug("Load from Existing Slot " + std::to_string(slot));
        save::read(*this, record);
    } else {
        Tracer::debug("No Existing Slot, Create New");
        // Nothing of the slot that was open before may carry over into this one.
        resetCareer("Anonymous", std::string(firstWorker));
        hasTrainedChicken = hasTrainedCut = hasTrainedCloser = hasTrainedCritic = hasTrainedRibbon =
            false;
        setupDefaultCustomerData();
        setupDefaultToppingData();
        flushSlot(storage.get(), "Error Saving Data to Slot.", SaveNotice::slotNotCreated);
    }
    if (gameObj.challengeManager) {
        // Has to follow both branches: medalProgress is only settled once the record is read or
        // the career reset.
        gameObj.challengeManager->populateMedalProgress(medalProgress);
    }
    clearScoresForToday();
}

// Builds the new career in memory first, because save::write takes its values from this object. If
// storage can't be had, the career still exists in memory and the player gets the notice.
void UserData::createNewSlot(int slot, std::string name, std::string worker) {
    if (gameObj.challengeManager) {
        gameObj.challengeManager->resetAllTallies();
    }
    // Only these three forms count as nameless. With them "pelton" gives Corvin and "nolla" gives
    // Wynna.
    if (name.empty() || name == " " || name == "  ") {
        // Only the first worker's id names the first worker here; anything else is the second.
        name = std::string(workerRows[worker == workerRows[0].id ? 0 : 1].name);
    }
    whichSlot = slot;
    // The worker string is moved away here, so the name choice above, which compares it, must come
    // first.
    resetCareer(std::move(name), std::move(worker));
    setupDefaultCustomerData();
    setupDefaultToppingData();

    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    hasTrainedChicken = hasTrainedCut = hasTrainedCloser = hasTrainedCritic = hasTrainedRibbon =
        false;
    // A file whose keys read as no career (a rank stored as text, say) is kept, not replaced.
    if (storage && !storage->data().empty() &&
        !storage->keepAside("its keys hold no career the game can read")) {
        // Without a kept copy the handle is dropped, so neither the write nor the flush below
        // reaches the old file, and flushSlot(nullptr) reports the failure.
        storage.reset();
    }
    if (storage) {
        save::write(*this, save::Records::Creation, storage->data());
    }
    flushSlot(storage.get(), "Error saving new slot.", SaveNotice::slotNotCreated);
    clearScoresForToday();
}

// Writes the open career to whichSlot under the LaterSaves rules, where createNewSlot uses
// Creation. Missing storage is reported as a failed save and not passed over.
void UserData::saveData() {
    auto storage = gameObj.runtime().storage().getLocal(slotName(whichSlot), saveSlotPath);
    if (storage) {
        save::write(*this, save::Records::LaterSaves, storage->data());
    }
    flushSlot(storage.get(), "Error Saving Data.", SaveNotice::saveFailed);
}

// Gives immediate and delayed failures one path: the same callback serves the finished write and a
// flush that could not start.
void UserData::flushSlot(host::SharedObject* storage, std::string error, std::string notice) {
    // Captures a weak pointer and its own strings, never this, so the callback neither keeps the
    // game alive nor depends on this object still existing.
    auto tell = [game = gameObj.weak_from_this(), error = std::move(error),
                 notice = std::move(notice)](bool written) {
        // The game may have closed while the write was in flight: then nobody is told.
        const auto alive = game.lock();
        if (!written && alive) {
            Tracer::error(error);
            SaveNotice::show(static_cast<GameModule&>(*alive), notice);
        }
    };
    // With no storage, or a flush refused at once, the failure is told straight away.
    if (!storage || !storage->flushLater(tell)) {
        tell(false);
    }
}

bool UserData::isSlotUnreadable(int slot) {
    return slotUnreadableReason(slot).has_value();
}

std::optional<std::string> UserData::slotUnreadableReason(int slot) {
    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    if (!storage || !storage->unreadable()) {
        return std::nullopt;
    }
    return storage->unreadableReason();
}

// Clears the stored record only. The career in memory and whichSlot stay, so a later saveData to
// that slot would fill it again.
void UserData::eraseSlot(int slot) {
    if (auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath)) {
        storage->clear();
    }
}

// Reads the label straight from the record, so the open career is not disturbed. Missing storage
// and a rank of 0 both give nullopt.
std::optional<SlotLabels> UserData::loadLabelsForSlot(int slot) {
    auto storage = gameObj.runtime().storage().getLocal(slotName(slot), saveSlotPath);
    if (!storage) {
        return std::nullopt;
    }
    const host::Value& record = storage->data();
    const int rank = save::storedRank(record);
    if (rank == 0) {
        return std::nullopt;
    }
    SlotLabels labels;
    const auto name = save::readText(record, save::keyOf(&UserData::myName));
    labels.name = name && !name->empty() ? *name : "Anonymous";
    labels.score = save::readWhole(record, save::keyOf(&UserData::totalScore)).value_or(0);
    labels.tips = save::readWhole(record, save::keyOf(&UserData::totalTips)).value_or(0);
    labels.rank = rank;
    labels.title = getRankTitle(rank);
    // A missing, zero or negative day is shown as day 1.
    labels.day = std::max<std::int64_t>(
        1, save::readWhole(record, save::keyOf(&UserData::currentDay)).value_or(1));
    return labels;
}

// Clamps the rank to the title list: with three titles, -4 gives index 0 and 9 gives index 2. The
// list must not be empty, since size() - 1 would wrap.
std::string UserData::getRankTitle(int rank) {
    const auto last = rankTitles.size() - 1;
    const auto index = rank < 0 ? 0 : std::min(static_cast<std::size_t>(rank), last);
    return std::string(rankTitles[index]);
}

// Number 0 means that no purchase is needed, so it counts as owned without a lookup.
bool UserData::hasBonus(int number) const {
    return number == 0 || entryAt(bonusUpgrades, number) == 1;
}

bool UserData::hasBonus(std::string_view tag) const {
    if (!gameObj.gameData) {
        return false;
    }
    // A negative index means not owned; it must not reach hasBonus as 0, which would be true.
    const int number = gameObj.gameData->getUpgradeIndexFromTag(tag);
    return number >= 0 && hasBonus(number);
}

bool UserData::ownsHat(std::string_view hat) const {
    if (hat == "visor") {
        return true;
    }
    // The hat's position also indexes hatShopIDs, so the two lists must keep the same order.
    const auto position = GameData::hatPosition(hat);
    return position && hasBonus(GameData::hatShopIDs[*position]);
}

std::vector<int> UserData::getAvailableBonuses() const {
    std::vector<int> out;
    for (int i = 1; i <= totalBonuses; ++i) {
        if (entryAt(bonusUpgrades, i) == 0) {
            out.push_back(i);
        }
    }
    return out;
}

}  // namespace tacoGame
