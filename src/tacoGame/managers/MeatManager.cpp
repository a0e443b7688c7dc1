#include "tacoGame/managers/MeatManager.h"

#include <algorithm>
#include <cmath>

namespace tacoGame {

const std::vector<MeatCooking>& MeatManager::cookingTable() {
    static const std::vector<MeatCooking> table = {
        {"beef", 600, {{900, "flip"}, {1800, "remove"}}, 0},
        {"chicken", 800, {{800, "cut"}, {1600, "flip"}, {2400, "remove"}}, 1},
        {"pork", 800, {{800, "flip"}, {1600, "cut"}, {2400, "remove"}}, 1},
        {"steak", 900, {{900, "cut"}, {1800, "cut"}, {2700, "remove"}}, 2},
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

int MeatManager::getTargetCookTime(std::string_view id) const {
    const auto* row = find(id);
    return row && !row->actionTriggers.empty() ? row->actionTriggers.back().tick : 0;
}

const std::vector<MeatAction>& MeatManager::getCookActionTriggers(std::string_view id) const {
    static const std::vector<MeatAction> none;
    const auto* row = find(id);
    return row ? row->actionTriggers : none;
}

int MeatManager::getMaxCuts(std::string_view id) const {
    const auto* row = find(id);
    return row ? row->maxCuts : otherMaxCuts;
}

int MeatManager::countActions(std::string_view id, std::string_view action) const {
    const auto& triggers = getCookActionTriggers(id);
    return static_cast<int>(std::count_if(triggers.begin(), triggers.end(),
                                          [&](const MeatAction& a) { return a.action == action; }));
}

int MeatManager::getTargetCuts(std::string_view id) const {
    return countActions(id, "cut");
}

int MeatManager::getTargetFlips(std::string_view id) const {
    return countActions(id, "flip");
}

int MeatManager::donenessFrame(std::string_view id, double ticks) const {
    double ratio = ticks / (getCookTimePerDivision(id) * static_cast<double>(meatLevels));
    ratio = std::min(ratio, 1.0);
    const int frame = static_cast<int>(std::floor(ratio * meatLevels)) + 1;
    return std::clamp(frame, 1, meatLevels);
}

int MeatManager::cutArtIndex(std::string_view id, int cuts) const {
    return std::min(cuts, getMaxCuts(id));
}

}  // namespace tacoGame
