#include "tacoGame/screens/NewCustomerScreen.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

namespace {
const char* artFor(const GameModule& game) {
    const bool noZanbo = game.customerManager && game.customerManager->showNoZanbo;
    return noZanbo ? "newcustomer_nozanbo" : "newcustomer_screen";
}
}  // namespace

NewCustomerScreen::NewCustomerScreen(GameModule& game) : PlayedOnceScreen(game, artFor(game)) {
    play();
}

void NewCustomerScreen::finished() {
    showNextBetweenDayScreen(gameObj, ChainStep::NewCustomer);
    gameObj.removeNewCustomerScreen();
}

}  // namespace tacoGame
