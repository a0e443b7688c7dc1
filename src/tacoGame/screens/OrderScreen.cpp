#include "tacoGame/screens/OrderScreen.h"

#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/Upgrade.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

OrderScreen::OrderScreen(GameModule& game) : StationScreen(game, StationId::order) {}

void OrderScreen::onActivate() {
    if (gameObj.hud && gameObj.hud->clip) {
        if (auto* alert = gameObj.hud->clip->getChildByName("doorchime_alert")) {
            alert->setVisible(false);
        }
    }
    // The lobby decorations the player owns.
    for (const Upgrade& row : gameObj.gameData->shopItems) {
        if (!row.inLobby) {
            continue;
        }
        if (auto* decoration = clip->getChildByName(row.tag)) {
            decoration->setVisible(gameObj.userData->hasBonus(row.tag));
        }
    }
}

void OrderScreen::registerClickForForcing() {}

}  // namespace tacoGame
