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
    listeners_.add(container, "clickContinue", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        showNextBetweenDayScreen(gameObj, ChainStep::Start);
        gameObj.removeStartDayPanel();
    });
    listeners_.add(container, "clickUpgradeShop", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.showUpgradeScreen();
        gameObj.removeStartDayPanel();
    });
    listeners_.add(container, "clickQuit", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.quitToTitle();
    });
    firstFrame_ = host::ScopedListener(container, host::ev::enterFrame, [this](host::Event&) {
        firstFrame_.reset();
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
    firstFrame_.reset();
    listeners_.clear();
}

}  // namespace tacoGame
