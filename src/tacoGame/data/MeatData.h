#pragma once
// The record of one piece of meat, from its pan to the grading.
#include <string>
#include <vector>

namespace tacoGame {

// One [tick, action] entry: "flip", "cut" or "remove".
struct MeatAction {
    int tick = 0;
    std::string action;
    bool operator==(const MeatAction&) const = default;
};

class MeatData {
  public:
    MeatData() = default;
    explicit MeatData(std::string meatId) : meatType(std::move(meatId)) {}

    void addFlip() { ++totalFlips; }
    void addCut() { ++totalCuts; }
    // The action comes first here; the entry stores the tick first.
    void trackAction(std::string action, int tick) {
        actionLog.push_back(MeatAction{tick, std::move(action)});
    }
    int getFlips() const { return totalFlips; }
    int getCuts() const { return totalCuts; }
    void setTotalGrillTime(int ticks) { totalGrillTime = ticks; }

    std::string meatType = "none";
    int totalFlips = 0;
    int totalCuts = 0;
    int totalGrillTime = 0;
    std::vector<MeatAction> actionLog;
};

}  // namespace tacoGame
