#include "tacoGame/screens/BetweenDayChain.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"

namespace tacoGame {

void showNextBetweenDayScreen(GameModule& game, ChainStep done) {
    if (done < ChainStep::PayDay && game.userData->isPayday()) {
        game.showPayDayScreen();
        return;
    }
    const auto* customers = game.customerManager.get();
    if (done < ChainStep::NewCustomer && customers != nullptr &&
        (customers->showNoZanbo || customers->showNewCustomer)) {
        game.showNewCustomerScreen();
        return;
    }
    if (done < ChainStep::NewTopping && game.userData->getToppingToReveal() != "none") {
        game.showNewToppingScreen();
        return;
    }
    game.showStartDayScreen();
}

}  // namespace tacoGame
