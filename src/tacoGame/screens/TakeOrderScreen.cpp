#include "tacoGame/screens/TakeOrderScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/OrderScreen.h"

namespace tacoGame {

TakeOrderScreen::TakeOrderScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip(artName);
    setupHat();
}

TakeOrderScreen::~TakeOrderScreen() = default;

void TakeOrderScreen::activateScreen() {
    if (clip->parent() != gameObj.gameStage.get()) {
        gameObj.gameStage->addChild(clip);
    }
    gameObj.soundManager->switchMusic("order");
    initializeOrder();
    isActive = true;
}

void TakeOrderScreen::deactivateScreen() {
    if (clip->parent() == gameObj.gameStage.get()) {
        gameObj.gameStage->removeChild(*clip);
    }
    isActive = false;
}

void TakeOrderScreen::updateScreen() {}

void TakeOrderScreen::destroy() {
    if (clip) {
        clip->removeFromParent();
    }
    isActive = false;
}

void TakeOrderScreen::setupHat() {
    OrderScreen::dressWorker(*clip, gameObj);
}

void TakeOrderScreen::initializeOrder() {}

void TakeOrderScreen::finishPlacingOrder() {
    if (gameObj.hud) {
        gameObj.hud->startTransition("order");
    }
}

}  // namespace tacoGame
