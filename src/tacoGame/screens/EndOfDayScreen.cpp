#include "tacoGame/screens/EndOfDayScreen.h"

#include <string>

#include "host/Sprite.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

EndOfDayScreen::EndOfDayScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    const auto day = gameObj.userData->getDay();
    gameObj.userData->saveScores();
    gameObj.userData->playedALevel = true;
    listeners_.add(container, "clickContinue", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.apiHelper->closeLeaderboard();
        gameObj.setupGame();
    });
    listeners_.add(container, "clickQuit", [this](host::Event&) {
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.apiHelper->closeLeaderboard();
        gameObj.showSplashScreen();
    });
    listeners_.add(container, "clickSubmitScore", [this](host::Event&) {
        if (gameObj.apiHelper->api->scoreboardIsOpen()) {
            gameObj.apiHelper->closeLeaderboard();
            return;
        }
        gameObj.soundManager->playSound("buttonclick.wav");
        gameObj.apiHelper->submitScore(static_cast<double>(gameObj.userData->getTotalPoints()),
                                       gameObj.userData->myName, [] {});
    });
    // The screen is listed only after this constructor, so its title waits for the first frame.
    firstFrame_ = host::ScopedListener(container, host::ev::enterFrame, [this, day](host::Event&) {
        firstFrame_.reset();
        gameObj.apiHelper->api->setScreenTitle("DAY " + std::to_string(day) + " COMPLETE!",
                                               "EndOfDay");
        firstFrame();
    });
    gameObj.soundManager->switchMusic("other");
}

EndOfDayScreen::~EndOfDayScreen() {
    destroy();
}

void EndOfDayScreen::firstFrame() {
    gameObj.apiHelper->api->enableButtons("EndOfDay");
}

void EndOfDayScreen::destroy() {
    firstFrame_.reset();
    listeners_.clear();
}

}  // namespace tacoGame
