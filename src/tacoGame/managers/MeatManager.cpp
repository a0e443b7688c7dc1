/*
 * Answers cooking questions about a meat by looking its id up in one fixed table. The public
 * queries go through find(), directly or by way of one another, and an unknown id gets a fallback
 * instead of an error: 90 ticks per level, 2 cuts, an empty schedule or a target of 0. Cut and
 * flip targets are counted from the schedule, so editing a row's triggers changes them too.
 */
#include "tacoGame/managers/MeatManager.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace tacoGame {

std::ostream& operator<<(std::ostream& out, CookAction a) {
    return out << cookActionName(a);
}

// Built on first use and constant afterwards, so the pointers and references handed out by the
// lookups stay valid.
const std::vector<MeatCooking>& MeatManager::cookingTable() {
    static const std::vector<MeatCooking> table = {
        {"beef", 600, {{900, CookAction::Flip}, {1800, CookAction::Remove}}, 0},
        {"chicken",
         800,
         {{800, CookAction::Cut}, {1600, CookAction::Flip}, {2400, CookAction::Remove}},
         1},
        {"pork",
         800,
         {{800, CookAction::Flip}, {1600, CookAction::Cut}, {2400, CookAction::Remove}},
         1},
        {"steak",
         900,
         {{900, CookAction::Cut}, {1800, CookAction::Cut}, {2700, CookAction::Remove}},
         2},
    };
    return table;
}

MeatManager::MeatManager(GameModule& game) : gameObj(game) {
    (void)gameObj;
    setupManager();
}

const MeatCooking* MeatManager::find(std::string_view id) {
    for (const auto& row : cookingTable()) {
        if (row.meatId == id) {
            return &row;
        }
    }
    return nullptr;
}

bool MeatManager::isMeat(std::string_view id) {
    return find(id) != nullptr;
}

int MeatManager::getCookTimePerDivision(std::string_view id) const {
    const auto* row = find(id);
    return row ? row->divisionTime : otherDivisionTime;
}

// The schedule's last entry gives the total, so triggers must stay in rising tick order: chicken
// ends with Remove at 2400.
int MeatManager::getTargetCookTime(std::string_view id) const {
    const auto* row = find(id);
    return row && !row->actionTriggers.empty() ? row->actionTriggers.back().tick : 0;
}

const std::vector<MeatAction>& MeatManager::getCookActionTriggers(std::string_view id) const {
    // Static, so the reference returned for an unknown id outlives the call.
    static const std::vector<MeatAction> none;
    const auto* row = find(id);
    return row ? row->actionTriggers : none;
}

int MeatManager::getMaxCuts(std::string_view id) const {
    const auto* row = find(id);
    return row ? row->maxCuts : otherMaxCuts;
}

int MeatManager::countActions(std::string_view id, CookAction action) const {
    const auto& triggers = getCookActionTriggers(id);
    return static_cast<int>(std::count_if(triggers.begin(), triggers.end(),
                                          [&](const MeatAction& a) { return a.action == action; }));
}

int MeatManager::getTargetCuts(std::string_view id) const {
    return countActions(id, CookAction::Cut);
}

int MeatManager::getTargetFlips(std::string_view id) const {
    return countActions(id, CookAction::Flip);
}

// For beef a full scale is 600 * 7 = 4200 ticks, so 1500 ticks give 2.5, floored to 2, hence frame
// 3. From 4200 ticks on the ratio is capped at 1, which would give frame 8, and the clamp holds it
// at 7.
int MeatManager::donenessFrame(std::string_view id, double ticks) const {
    double ratio = ticks / (getCookTimePerDivision(id) * static_cast<double>(meatLevels));
    ratio = std::min(ratio, 1.0);
    const int frame = static_cast<int>(std::floor(ratio * meatLevels)) + 1;
    return std::clamp(frame, 1, meatLevels);
}

// Cuts beyond the last drawing reuse it: a third cut on steak still gives 2.
int MeatManager::cutArtIndex(std::string_view id, int cuts) const {
    return std::min(cuts, getMaxCuts(id));
}

}  // namespace tacoGame
