#include "tacoGame/screens/TakeOrderScreen.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

TakeOrderScreen::TakeOrderScreen(GameModule& game) : StationScreen(game, StationId::takeOrder) {}

void TakeOrderScreen::onActivate() {
    initializeOrder();
}

void TakeOrderScreen::initializeOrder() {}

void TakeOrderScreen::finishPlacingOrder() {
    if (gameObj.hud) {
        gameObj.hud->startTransition(StationId::order);
    }
}

}  // namespace tacoGame
