#include "tacoGame/data/GameData.h"

#include <string>

#include "tacoGame/data/Catalogue.h"

namespace tacoGame {

std::vector<Upgrade> GameData::catalogue() {
    std::vector<Upgrade> items;
    items.reserve(kCatalogue.size());
    for (const CatalogueRow& row : kCatalogue) {
        items.emplace_back(std::string(row.tag), std::string(row.title), row.price,
                           std::string(row.effect), std::string(row.description), row.waitingOffset,
                           row.inLobby);
    }
    return items;
}

GameData::GameData(GameModule& game) : shopItems(catalogue()), gameObj(game) {
    (void)gameObj;
}

std::optional<Upgrade> GameData::getUpgradeFromBonusIndex(int n) const {
    if (n < 1 || static_cast<std::size_t>(n) > shopItems.size()) {
        return std::nullopt;
    }
    return shopItems[static_cast<std::size_t>(n) - 1];
}

int GameData::getUpgradeIndexFromTag(std::string_view tag) const {
    for (std::size_t i = 0; i < shopItems.size(); ++i) {
        if (shopItems[i].tag == tag) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

std::optional<Upgrade> GameData::getUpgradeFromTag(std::string_view tag) const {
    const int number = getUpgradeIndexFromTag(tag);
    if (number < 0) {
        return std::nullopt;
    }
    Upgrade item = shopItems[static_cast<std::size_t>(number) - 1];
    item.index = number;
    return item;
}

std::optional<std::size_t> GameData::hatPosition(std::string_view hat) {
    for (std::size_t i = 0; i < hatNames.size(); ++i) {
        if (hatNames[i] == hat) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace tacoGame
