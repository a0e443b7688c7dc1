#include "tacoGame/screens/StartDayScreen.h"

#include <string>

#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"

namespace tacoGame {

StartDayScreen::StartDayScreen(GameModule& game) : PlayedOnceScreen(game, "startDayMC") {
    if (auto* day = clip->child<host::TextField>("day_txt")) {
        day->setText("Day " + std::to_string(gameObj.userData->currentDay));
    }
    play();
}

void StartDayScreen::finished() {
    gameObj.startGame();
    gameObj.removeStartDayScreen();
}

}  // namespace tacoGame
