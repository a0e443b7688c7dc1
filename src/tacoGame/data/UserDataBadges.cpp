// Earned badges and their rewards.
#include "tacoGame/data/UserData.h"

#include <algorithm>

#include "tacoGame/data/UserDataEntries.h"

namespace tacoGame {

using entries::entryAt;
using entries::setEntry;

void UserData::earnBadge(int id, std::string_view /*title*/, std::int64_t rewardCents) {
    // Ids are not checked here: setEntry ignores one that is negative or above 4096, though the
    // reward is still added.
    setEntry(medalsEarned, id, 1);
    totalTips += rewardCents;
}

bool UserData::hasBadge(int id) const {
    return entryAt(medalsEarned, id) == 1;
}

int UserData::getTotalBadgesEarned() const {
    // Padding zeros are not counted: a first badge with id 5 gives 1.
    return static_cast<int>(std::count(medalsEarned.begin(), medalsEarned.end(), 1));
}

}  // namespace tacoGame
