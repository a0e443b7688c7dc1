#include "tacoGame/screens/StartDayScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"

namespace tacoGame {

StartDayScreen::StartDayScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip("startDayMC");
    if (auto* day = clip->child<host::TextField>("day_txt")) {
        day->setText("Day " + std::to_string(gameObj.userData->currentDay));
    }
    gameObj.gameOverlay->addChild(clip);
    gameObj.soundManager->switchMusic("none");
    clip->gotoAndPlay(1);
    frameListener_ =
        clip->addEventListener(host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

StartDayScreen::~StartDayScreen() = default;

void StartDayScreen::updateScreen() {
    if (clip->currentFrame() < clip->totalFrames()) {
        return;
    }
    clip->removeEventListener(frameListener_);
    frameListener_ = 0;
    gameObj.startGame();
    gameObj.removeStartDayScreen();
}

void StartDayScreen::destroy() {
    if (frameListener_ != 0) {
        clip->removeEventListener(frameListener_);
        frameListener_ = 0;
    }
    clip->removeFromParent();
}

}  // namespace tacoGame
