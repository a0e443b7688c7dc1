#include "tacoGame/screens/PayDayScreen.h"

#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

PayDayScreen::PayDayScreen(GameModule& game) : PlayedOnceScreen(game, "payday_screen") {
    gameObj.userData->totalTips += gameObj.userData->getWeeklyWage();
    if (auto* wage = clip->child<host::TextField>("wage_txt")) {
        wage->setText(gameObj.userData->getWeeklyWageText());
    }
    play();
}

void PayDayScreen::finished() {
    showNextBetweenDayScreen(gameObj, ChainStep::PayDay);
    gameObj.removePayDayScreen();
}

}  // namespace tacoGame
