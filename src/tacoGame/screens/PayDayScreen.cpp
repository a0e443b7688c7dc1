#include "tacoGame/screens/PayDayScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

PayDayScreen::PayDayScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip("payday_screen");
    gameObj.userData->totalTips += gameObj.userData->getWeeklyWage();
    if (auto* wage = clip->child<host::TextField>("wage_txt")) {
        wage->setText(gameObj.userData->getWeeklyWageText());
    }
    gameObj.gameOverlay->addChild(clip);
    gameObj.soundManager->switchMusic("none");
    clip->gotoAndPlay(1);
    frameListener_ =
        clip->addEventListener(host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

PayDayScreen::~PayDayScreen() = default;

void PayDayScreen::updateScreen() {
    if (clip->currentFrame() < clip->totalFrames()) {
        return;
    }
    clip->removeEventListener(frameListener_);
    frameListener_ = 0;
    showNextBetweenDayScreen(gameObj, ChainStep::PayDay);
    gameObj.removePayDayScreen();
}

void PayDayScreen::destroy() {
    if (frameListener_ != 0) {
        clip->removeEventListener(frameListener_);
        frameListener_ = 0;
    }
    clip->removeFromParent();
}

}  // namespace tacoGame
