#include "tacoGame/screens/UpgradeScreen.h"

#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

UpgradeScreen::UpgradeScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    listeners_.add(container, "clickBackToGame", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        showNextBetweenDayScreen(gameObj, ChainStep::Start);
        gameObj.removeUpgradeScreen();
    });
    listeners_.add(container, "clickQuit", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.quitToTitle();
    });
}

UpgradeScreen::~UpgradeScreen() {
    destroy();
}

void UpgradeScreen::destroy() {
    listeners_.clear();
}

}  // namespace tacoGame
