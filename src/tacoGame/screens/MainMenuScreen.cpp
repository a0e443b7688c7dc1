#include "tacoGame/screens/MainMenuScreen.h"

#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"

namespace tacoGame {

MainMenuScreen::MainMenuScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    // Takes every click that no button takes, so the paused day below cannot be played.
    backdrop_ = std::make_shared<host::Sprite>();
    backdrop_->graphics().beginFill(0x1C100A, 0.6);
    backdrop_->graphics().drawRect(0, 0, 640, 480);
    backdrop_->graphics().endFill();
    container.addChild(backdrop_);
    listeners_.add(container, "clickBackToGame", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.removeMenuScreen();
    });
    listeners_.add(container, "clickQuit", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.removeGame();
        gameObj.showSplashScreen();
    });
}

MainMenuScreen::~MainMenuScreen() {
    destroy();
}

void MainMenuScreen::destroy() {
    listeners_.clear();
    if (backdrop_) {
        backdrop_->removeFromParent();
    }
    backdrop_.reset();
}

}  // namespace tacoGame
