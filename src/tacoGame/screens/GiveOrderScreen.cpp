#include "tacoGame/screens/GiveOrderScreen.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

GiveOrderScreen::GiveOrderScreen(GameModule& game) : StationScreen(game, StationId::giveOrder) {}

void GiveOrderScreen::onDeactivate() {
    if (gameObj.buildScreen) {
        gameObj.buildScreen->restoreAfterServing();
    }
}

}  // namespace tacoGame
