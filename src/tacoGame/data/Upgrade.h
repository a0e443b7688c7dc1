#pragma once
// One item of the upgrade shop.
#include <cstdint>
#include <optional>
#include <string>

namespace tacoGame {

struct Upgrade {
    Upgrade(std::string tag_, std::string title_, std::int64_t price_, std::string effect_,
            std::string description_, int waitingOffset_ = 0, bool inLobby_ = false,
            std::optional<std::string> lobbyClipName_ = std::nullopt)
        : tag(std::move(tag_)),
          title(std::move(title_)),
          price(price_),
          effect(std::move(effect_)),
          description(std::move(description_)),
          waitingOffset(waitingOffset_),
          inLobby(inLobby_),
          lobbyClipName(std::move(lobbyClipName_)) {}

    std::string tag;  // also the picture's frame label and the lobby decoration's clip name
    std::string title;
    std::int64_t price;  // cents
    std::string effect;
    std::string description;
    int waitingOffset;  // seconds added to both ideal waits while owned
    bool inLobby;
    std::optional<std::string> lobbyClipName;
    int index = -1;  // item number, filled in by getUpgradeFromTag

    bool operator==(const Upgrade&) const = default;
};

}  // namespace tacoGame
