#include "tacoGame/screens/StartDayPanel.h"

#include "host/Sprite.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

StartDayPanel::StartDayPanel(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    listeners_.push_back(container.addEventListener("clickContinue", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        showNextBetweenDayScreen(gameObj, ChainStep::Start);
        gameObj.removeStartDayPanel();
    }));
    listeners_.push_back(container.addEventListener("clickUpgradeShop", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.showUpgradeScreen();
        gameObj.removeStartDayPanel();
    }));
    listeners_.push_back(container.addEventListener("clickQuit", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.quitToTitle();
    }));
    frameListener_ = container.addEventListener(host::ev::enterFrame, [this](host::Event&) {
        container.removeEventListener(frameListener_);
        frameListener_ = 0;
        firstFrame();
    });
    gameObj.soundManager->switchMusic("none");
}

StartDayPanel::~StartDayPanel() {
    destroy();
}

void StartDayPanel::firstFrame() {
    gameObj.apiHelper->api->enableButtons("StartDayPanel");
}

void StartDayPanel::destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    container.removeEventListener(frameListener_);
    container.removeEventListeners(listeners_);
}

}  // namespace tacoGame
