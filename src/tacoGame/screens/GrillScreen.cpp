#include "tacoGame/screens/GrillScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

GrillScreen::GrillScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip(artName);
}

GrillScreen::~GrillScreen() = default;

void GrillScreen::activateScreen() {
    if (clip->parent() != gameObj.gameStage.get()) {
        gameObj.gameStage->addChild(clip);
    }
    if (gameObj.hud) {
        gameObj.hud->hideTimerAlerts();
    }
    gameObj.soundManager->switchMusic("grill");
    isActive = true;
}

void GrillScreen::deactivateScreen() {
    if (clip->parent() == gameObj.gameStage.get()) {
        gameObj.gameStage->removeChild(*clip);
    }
    isActive = false;
}

void GrillScreen::updateScreen() {}

void GrillScreen::destroy() {
    if (clip) {
        clip->removeFromParent();
    }
    isActive = false;
}

void GrillScreen::quietSoundWhenPaused() {}

}  // namespace tacoGame
