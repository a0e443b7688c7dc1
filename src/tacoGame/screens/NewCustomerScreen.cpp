#include "tacoGame/screens/NewCustomerScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

NewCustomerScreen::NewCustomerScreen(GameModule& game) : gameObj(game) {
    const bool noZanbo = gameObj.customerManager && gameObj.customerManager->showNoZanbo;
    clip =
        gameObj.runtime().art().createClip(noZanbo ? "newcustomer_nozanbo" : "newcustomer_screen");
    gameObj.gameOverlay->addChild(clip);
    gameObj.soundManager->switchMusic("none");
    clip->gotoAndPlay(1);
    frameListener_ =
        clip->addEventListener(host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

NewCustomerScreen::~NewCustomerScreen() = default;

void NewCustomerScreen::updateScreen() {
    if (clip->currentFrame() < clip->totalFrames()) {
        return;
    }
    clip->removeEventListener(frameListener_);
    frameListener_ = 0;
    showNextBetweenDayScreen(gameObj, ChainStep::NewCustomer);
    gameObj.removeNewCustomerScreen();
}

void NewCustomerScreen::destroy() {
    if (frameListener_ != 0) {
        clip->removeEventListener(frameListener_);
        frameListener_ = 0;
    }
    clip->removeFromParent();
}

}  // namespace tacoGame
