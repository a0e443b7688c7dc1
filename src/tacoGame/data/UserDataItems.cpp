// The item table's queries and the per-item unlocked and announced flags.
#include "tacoGame/data/UserData.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserDataEntries.h"
#include "tacoGame/managers/ChallengeManager.h"

namespace tacoGame {

using entries::entryAt;

// Compares ids exactly, from the first row on, and the position found is the item number used by
// the unlocked and revealed lists.
std::optional<int> UserData::toppingNumber(std::string_view id) {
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
    // An unknown id becomes -1, which entryAt reads as 0, so it counts as locked.
    return hasToppingNumber(toppingNumber(id).value_or(-1));
}

bool UserData::hasToppingNumber(int number) const {
    return entryAt(toppingsUnlocked, number) == 1;
}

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
    // The flags are not extended here: an unknown id, or an item past their end, is left alone.
    if (number && static_cast<std::size_t>(*number) < toppingsRevealed.size()) {
        toppingsRevealed[static_cast<std::size_t>(*number)] = 1;
    }
}

void UserData::setupDefaultToppingData() {
    // Both lists get the full table length. getToppingToReveal skips items past the end of the
    // revealed flags, so a shorter list would keep later unlocks from being announced.
    toppingsUnlocked.assign(toppingIndexes.size(), 0);
    toppingsRevealed.assign(toppingIndexes.size(), 0);
    for (int i = 0; i < initialToppings; ++i) {
        toppingsUnlocked[static_cast<std::size_t>(i)] = 1;
        // Starting items are marked as announced too, or each would be offered as new.
        toppingsRevealed[static_cast<std::size_t>(i)] = 1;
    }
    // Told after the flags are set, so the manager finds the starting items already unlocked.
    if (gameObj.challengeManager) {
        gameObj.challengeManager->recordUnlockTopping();
    }
}

}  // namespace tacoGame
