#pragma once
// The upgrade-shop catalogue and the hat tables; fixed for the whole run.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "tacoGame/data/Upgrade.h"

namespace tacoGame {

class GameModule;

class GameData {
  public:
    explicit GameData(GameModule& game);

    // Item number n (1 to 36) is shopItems[n - 1]; anything else gives none.
    std::optional<Upgrade> getUpgradeFromBonusIndex(int n) const;
    // The first row with exactly this tag, or -1.
    int getUpgradeIndexFromTag(std::string_view tag) const;
    // That row with its `index` filled in, or none.
    std::optional<Upgrade> getUpgradeFromTag(std::string_view tag) const;

    // Position of a hat in hatNames, or none.
    static std::optional<std::size_t> hatPosition(std::string_view hat);

    static constexpr std::array<std::string_view, 6> hatNames = {"visor",   "tacohat", "sombrero",
                                                                 "chefhat", "viking",  "crown"};
    static constexpr std::array<int, 6> hatShopIDs = {0, 32, 33, 34, 35, 36};
    static constexpr std::array<int, 6> hatWaitOffsets = {0, 2, 3, 4, 5, 6};

    const std::vector<Upgrade> shopItems;

  private:
    static std::vector<Upgrade> catalogue();

    GameModule& gameObj;
};

}  // namespace tacoGame
