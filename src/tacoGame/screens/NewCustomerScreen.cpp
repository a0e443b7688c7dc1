/*
 * Plays a one-time announcement, a new customer's card or the gold seal notice, and then hands
 * over to the next between-day screen. The constructor picks the art, fills it in and starts it;
 * finished moves the chain on and removes the screen.
 */
#include "tacoGame/screens/NewCustomerScreen.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"
#include "top/customerMC.h"

namespace tacoGame {

namespace {
bool noticeDue(const GameModule& game) {
    return game.customerManager && game.customerManager->showNoZanbo;
}
}  // namespace

// noticeDue is asked twice because the base class, which needs the art's name, is built before
// notice_ is set.
NewCustomerScreen::NewCustomerScreen(GameModule& game)
    : PlayedOnceScreen(game, noticeDue(game) ? "newcustomer_nozanbo" : "newcustomer_screen"),
      notice_(noticeDue(game)) {
    gameObj.soundManager->switchMusic(Music::None);
    if (notice_) {
        auto& sealMC = host::requirePart<host::MovieClip>(*clip, "sealMC");
        host::requirePart<host::MovieClip>(sealMC, "seal").gotoAndStop(3);  // gold
        sealMC.gotoAndPlay(2);
        gameObj.soundManager->playSound("endofday.wav");
    } else {
        const int number = gameObj.customerManager->showNewCustomerNum;
        buildCustomer(number);
        host::requirePart<host::TextField>(*clip, "circleMC/customername")
            .setText(gameObj.customerData->getCustomerName(number));
        gameObj.soundManager->playSound("customer_overjoyed.wav");
    }
    play();
}

void NewCustomerScreen::buildCustomer(int number) {
    const host::ArtLibrary& art = gameObj.runtime().art();
    auto rig = art.createClip("customerMC");
    setupCustomerModel(art, *rig, gameObj.customerData->getCustomerClipName(number));
    rig->gotoAndPlay("overjoyed");
    rig->setScaleX(0.8);
    rig->setScaleY(0.8);
    host::requirePart<host::DisplayObjectContainer>(*clip, "circleMC").addChild(rig);
    // Kept so that destroy can take the figure apart later.
    customerClip = std::move(rig);
}

// The check covers the notice, which has no figure, and a repeated call. The figure's model is
// taken apart before the last steps release the clip.
void NewCustomerScreen::destroy() {
    if (customerClip) {
        destroyCustomerModel(*customerClip);
        customerClip->removeFromParent();
        customerClip.reset();
    }
    PlayedOnceScreen::destroy();
}

void NewCustomerScreen::finished() {
    showNextBetweenDayScreen(gameObj, ChainStep::NewCustomer);
    // Removal comes last, since this object should not be used after it.
    gameObj.removeNewCustomerScreen();
}

}  // namespace tacoGame
