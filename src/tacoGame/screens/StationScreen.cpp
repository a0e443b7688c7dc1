#include "tacoGame/screens/StationScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"

namespace tacoGame {

StationScreen::StationScreen(GameModule& game, StationId id)
    : gameObj(game), row_(*findStation(id)) {
    clip = gameObj.runtime().art().createClip(row_.art);
    setupHat();
}

StationScreen::~StationScreen() = default;

void StationScreen::activateScreen() {
    if (clip->parent() != gameObj.gameStage.get()) {
        gameObj.gameStage->addChild(clip);
    }
    gameObj.soundManager->switchMusic(row_.music);
    onActivate();
    active_ = true;
}

void StationScreen::deactivateScreen() {
    if (clip->parent() == gameObj.gameStage.get()) {
        gameObj.gameStage->removeChild(*clip);
    }
    onDeactivate();
    active_ = false;
}

void StationScreen::destroy() {
    onDestroy();
    listeners.clear();
    if (clip) {
        clip->removeFromParent();
    }
    active_ = false;
}

void StationScreen::setupHat() {
    if (!row_.showsWorker) {
        return;
    }
    // The chosen worker shows; the worn hat's art goes into its hat_front and hat_back
    // holders. A hat without art leaves them empty.
    const std::string& worker = gameObj.userData->whichCharacter;
    for (const char* name : {"pelton", "nolla"}) {
        host::requirePart(*clip, name).setVisible(worker == name);
    }
    auto& workerClip = host::requirePart<host::DisplayObjectContainer>(*clip, worker);
    const host::ArtLibrary& art = gameObj.runtime().art();
    for (const char* side : {"front", "back"}) {
        auto& holder =
            host::requirePart<host::DisplayObjectContainer>(workerClip, std::string("hat_") + side);
        holder.removeChildren();
        const std::string hatArt = "hat_" + gameObj.userData->wearingHat + "_" + side;
        if (art.has(hatArt)) {
            holder.addChild(art.create(hatArt));
        }
    }
}

}  // namespace tacoGame
