#include "tacoGame/screens/BuildScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"

namespace tacoGame {

BuildScreen::BuildScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip(artName);
}

BuildScreen::~BuildScreen() = default;

void BuildScreen::activateScreen() {
    if (clip->parent() != gameObj.gameStage.get()) {
        gameObj.gameStage->addChild(clip);
    }
    gameObj.soundManager->switchMusic("build");
    isActive = true;
}

void BuildScreen::deactivateScreen() {
    if (clip->parent() == gameObj.gameStage.get()) {
        gameObj.gameStage->removeChild(*clip);
    }
    isActive = false;
}

void BuildScreen::updateScreen() {}

void BuildScreen::destroy() {
    if (clip) {
        clip->removeFromParent();
    }
    isActive = false;
}

void BuildScreen::restoreAfterServing() {}

}  // namespace tacoGame
