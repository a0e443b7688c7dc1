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

    // The six hats, in the chooser's order. A hat's name is its shop tag (the visor, everyone's,
    // has none) and the middle of its art names.
    struct Hat {
        std::string_view name;
        int waitOffset;  // seconds added to both ideal waits while worn
    };
    static constexpr std::array<Hat, 6> hats = {{{"visor", 0},
                                                 {"tacohat", 2},
                                                 {"sombrero", 3},
                                                 {"chefhat", 4},
                                                 {"viking", 5},
                                                 {"crown", 6}}};
    // Views of `hats`: the names, the shop item numbers (0 for the visor: the shop finds each
    // hat by its name) and the offsets.
    static constexpr std::array<std::string_view, 6> hatNames = [] {
        std::array<std::string_view, 6> out{};
        for (std::size_t i = 0; i < hats.size(); ++i) {
            out[i] = hats[i].name;
        }
        return out;
    }();
    static const std::array<int, 6> hatShopIDs;
    static constexpr std::array<int, 6> hatWaitOffsets = [] {
        std::array<int, 6> out{};
        for (std::size_t i = 0; i < hats.size(); ++i) {
            out[i] = hats[i].waitOffset;
        }
        return out;
    }();

    const std::vector<Upgrade> shopItems;

  private:
    static std::vector<Upgrade> catalogue();

    GameModule& gameObj;
};

}  // namespace tacoGame
