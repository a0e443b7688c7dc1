#include "tacoGame/screens/NewCustomerScreen.h"

#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

namespace {
bool noticeDue(const GameModule& game) {
    return game.customerManager && game.customerManager->showNoZanbo;
}
}  // namespace

NewCustomerScreen::NewCustomerScreen(GameModule& game)
    : PlayedOnceScreen(game, noticeDue(game) ? "newcustomer_nozanbo" : "newcustomer_screen"),
      notice_(noticeDue(game)) {
    gameObj.soundManager->switchMusic("none");
    if (notice_) {
        auto& sealMC = host::requirePart<host::MovieClip>(*clip, "sealMC");
        host::requirePart<host::MovieClip>(sealMC, "seal").gotoAndStop(3);  // gold
        sealMC.gotoAndPlay(2);
        gameObj.soundManager->playSound("endofday.wav");
    } else {
        const int number = gameObj.customerManager->showNewCustomerNum;
        host::requirePart<host::TextField>(*clip, "circleMC/customername")
            .setText(gameObj.customerData->getCustomerName(number));
        gameObj.soundManager->playSound("customer_overjoyed.wav");
    }
    play();
}

void NewCustomerScreen::finished() {
    showNextBetweenDayScreen(gameObj, ChainStep::NewCustomer);
    gameObj.removeNewCustomerScreen();
}

}  // namespace tacoGame
