/*
 * Gives a station its clip, its place on gameStage and its hat, and leaves its own work to the
 * onActivate, onDeactivate and onDestroy hooks. The constructor builds the clip without showing
 * it; activation and deactivation then alternate until destroy.
 */
#include "tacoGame/screens/StationScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/HatDressing.h"

namespace tacoGame {

// `id` must have a row: findStation returns null for `none` and `ending`, and the result is
// dereferenced unchecked.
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
    // The hook runs with the clip on the stage but isActive() still false.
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
    // Runs first, while the listeners, hat and clip are still in place.
    onDestroy();
    listeners.clear();
    removeHat(hat);
    if (clip) {
        clip->removeFromParent();
    }
    active_ = false;
}

void StationScreen::setupHat() {
    if (!row_.showsWorker) {
        return;
    }
    tacoGame::setupHat(gameObj, *clip, hat);
}

}  // namespace tacoGame
