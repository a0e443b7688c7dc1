#pragma once
// The grill's cooking table: ticks per doneness level, action schedule and cut art of each meat.
#include <span>
#include <string_view>
#include <vector>

#include "tacoGame/data/MeatData.h"

namespace tacoGame {

class GameModule;

struct MeatCooking {
    std::string_view meatId;
    int divisionTime;  // ticks per doneness level
    std::vector<MeatAction> actionTriggers;
    int maxCuts;  // highest cut count with art of its own
};

class MeatManager {
  public:
    explicit MeatManager(GameModule& game);

    // The cooking table is fixed data, so there is nothing to set up or tear down.
    void setupManager() {}
    void setupCookTime() {}
    void destroy() {}

    // Exact, case-sensitive: "beef", "chicken", "pork", "steak". Needs no day to answer.
    static bool isMeat(std::string_view id);

    int getCookTimePerDivision(std::string_view id) const;
    int getFullCookTime() const { return fullCookTime; }
    int getTargetCookTime(std::string_view id) const;
    // The meat's schedule (the same list each call); empty for an id that is no meat.
    const std::vector<MeatAction>& getCookActionTriggers(std::string_view id) const;
    int getMaxCuts(std::string_view id) const;
    int getTargetCuts(std::string_view id) const;
    int getTargetFlips(std::string_view id) const;

    // Doneness frame 1..meatLevels after `ticks` on the burner; shared by the pan and the taco.
    int donenessFrame(std::string_view id, double ticks) const;
    // The k of the "meat_<id>_cook<k>" art family after `cuts` cuts.
    int cutArtIndex(std::string_view id, int cuts) const;

    static constexpr int meatLevels = 7;
    static constexpr int fullCookTime = 3600;
    static constexpr int otherDivisionTime = 90;
    static constexpr int otherMaxCuts = 2;

    // beefDivisionTime/beefActionTriggers and the rows of the other three meats.
    static const std::vector<MeatCooking>& cookingTable();

  private:
    static const MeatCooking* find(std::string_view id);
    int countActions(std::string_view id, CookAction action) const;

    GameModule& gameObj;
};

}  // namespace tacoGame
