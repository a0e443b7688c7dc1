/*
 * Walks the tests in chain order and shows the first screen that qualifies, falling through to the
 * start-of-day screen.
 */
#include "tacoGame/screens/BetweenDayChain.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/StartDayScreen.h"

namespace tacoGame {

void showNextBetweenDayScreen(GameModule& game, ChainStep done) {
    // The chain ends on the street: its art is drawn while the screens before it show.
    const auto streetAhead = [&game] { game.drawScreenAhead(StartDayScreen::artSymbol); };
    // The strict comparison skips the step just done: after PayDay this is false even if
    // isPayday() still holds, so a screen cannot lead back to itself.
    if (done < ChainStep::PayDay && game.userData->isPayday()) {
        streetAhead();
        game.showPayDayScreen();
        return;
    }
    const auto* customers = game.customerManager.get();
    if (done < ChainStep::NewCustomer && customers != nullptr &&
        (customers->showNoZanbo || customers->showNewCustomer)) {
        streetAhead();
        game.showNewCustomerScreen();
        return;
    }
    if (done < ChainStep::NewTopping && game.userData->getToppingToReveal() != "none") {
        streetAhead();
        game.showNewToppingScreen();
        return;
    }
    game.showStartDayScreen();
}

}  // namespace tacoGame
