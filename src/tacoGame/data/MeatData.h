#pragma once
// The record of one piece of meat, from its pan to the grading.
#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tacoGame {

// What a meat asks for while it cooks, and what a pan logs.
enum class CookAction { Flip, Cut, Remove };

inline constexpr std::array<std::string_view, 3> cookActionNames = {"flip", "cut", "remove"};

inline std::string_view cookActionName(CookAction a) {
    return cookActionNames[static_cast<std::size_t>(a)];
}
std::ostream& operator<<(std::ostream& out, CookAction a);

// One [tick, action] entry.
struct MeatAction {
    int tick = 0;
    CookAction action = CookAction::Flip;
    bool operator==(const MeatAction&) const = default;
};

class MeatData {
  public:
    MeatData() = default;
    explicit MeatData(std::string meatId) : meatType(std::move(meatId)) {}

    void addFlip() { ++totalFlips; }
    void addCut() { ++totalCuts; }
    // The action comes first here; the entry stores the tick first.
    void trackAction(CookAction action, int tick) { actionLog.push_back(MeatAction{tick, action}); }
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
