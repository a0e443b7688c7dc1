#include "tacoGame/screens/NewToppingScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

NewToppingScreen::NewToppingScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip("newtopping_screen");
    const std::string item = gameObj.userData->getToppingToReveal();
    if (auto* name = clip->child<host::TextField>("item_txt")) {
        name->setText(item);
    }
    gameObj.userData->rememberRevealedTopping(item);
    gameObj.gameOverlay->addChild(clip);
    gameObj.soundManager->switchMusic("none");
    clip->gotoAndPlay(1);
    frameListener_ =
        clip->addEventListener(host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

NewToppingScreen::~NewToppingScreen() = default;

void NewToppingScreen::updateScreen() {
    if (clip->currentFrame() < clip->totalFrames()) {
        return;
    }
    clip->removeEventListener(frameListener_);
    frameListener_ = 0;
    showNextBetweenDayScreen(gameObj, ChainStep::NewTopping);
    gameObj.removeNewToppingScreen();
}

void NewToppingScreen::destroy() {
    if (frameListener_ != 0) {
        clip->removeEventListener(frameListener_);
        frameListener_ = 0;
    }
    clip->removeFromParent();
}

}  // namespace tacoGame
