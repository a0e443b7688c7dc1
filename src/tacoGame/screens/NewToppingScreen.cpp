#include "tacoGame/screens/NewToppingScreen.h"

#include <string>

#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

NewToppingScreen::NewToppingScreen(GameModule& game) : PlayedOnceScreen(game, "newtopping_screen") {
    const std::string item = gameObj.userData->getToppingToReveal();
    if (auto* name = clip->child<host::TextField>("item_txt")) {
        name->setText(item);
    }
    gameObj.userData->rememberRevealedTopping(item);
    play();
}

void NewToppingScreen::finished() {
    showNextBetweenDayScreen(gameObj, ChainStep::NewTopping);
    gameObj.removeNewToppingScreen();
}

}  // namespace tacoGame
