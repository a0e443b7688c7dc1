#include "tacoGame/screens/HatDressing.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"

namespace tacoGame {

namespace {

void takeOff(std::shared_ptr<host::MovieClip>& hatClip) {
    if (hatClip) {
        hatClip->removeFromParent();
    }
    hatClip.reset();
}

std::shared_ptr<host::MovieClip> makeHat(const host::ArtLibrary& art, std::string_view hat,
                                         std::string_view side) {
    const std::string name = "hat_" + std::string(hat) + "_" + std::string(side);
    if (!art.has(name)) {
        return nullptr;
    }
    return art.createClip(name);
}

}  // namespace

void setupHat(GameModule& game, host::DisplayObjectContainer& workers, HatClips& hat) {
    takeOff(hat.hatClipFront);
    takeOff(hat.hatClipBack);
    const host::ArtLibrary& art = game.runtime().art();
    const std::string& worn = game.userData->wearingHat;
    hat.hatClipFront = makeHat(art, worn, "front");
    hat.hatClipBack = makeHat(art, worn, "back");
    auto& worker =
        host::requirePart<host::DisplayObjectContainer>(workers, game.userData->whichCharacter);
    auto& front = host::requirePart<host::DisplayObjectContainer>(worker, "hat_front");
    auto& back = host::requirePart<host::DisplayObjectContainer>(worker, "hat_back");
    if (hat.hatClipFront) {
        front.addChild(hat.hatClipFront);
    }
    if (hat.hatClipBack) {
        back.addChild(hat.hatClipBack);
    }
}

void removeHat(HatClips& hat) {
    takeOff(hat.hatClipFront);
    takeOff(hat.hatClipBack);
}

}  // namespace tacoGame
