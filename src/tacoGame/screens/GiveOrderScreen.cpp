#include "tacoGame/screens/GiveOrderScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/OrderScreen.h"

namespace tacoGame {

GiveOrderScreen::GiveOrderScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip(artName);
    setupHat();
}

GiveOrderScreen::~GiveOrderScreen() = default;

void GiveOrderScreen::activateScreen() {
    if (clip->parent() != gameObj.gameStage.get()) {
        gameObj.gameStage->addChild(clip);
    }
    gameObj.soundManager->switchMusic("none");
    isActive = true;
}

void GiveOrderScreen::deactivateScreen() {
    if (clip->parent() == gameObj.gameStage.get()) {
        gameObj.gameStage->removeChild(*clip);
    }
    if (gameObj.buildScreen) {
        gameObj.buildScreen->restoreAfterServing();
    }
    isActive = false;
}

void GiveOrderScreen::updateScreen() {}

void GiveOrderScreen::destroy() {
    if (clip) {
        clip->removeFromParent();
    }
    isActive = false;
}

void GiveOrderScreen::setupHat() {
    OrderScreen::dressWorker(*clip, gameObj);
}

}  // namespace tacoGame
