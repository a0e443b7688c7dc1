#include "tacoGame/screens/OrderScreen.h"

#include "host/ArtParts.h"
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
        host::requirePart(*gameObj.hud->clip, "doorchime_alert").setVisible(false);
    }
    // The lobby decorations the player owns; a decoration missing from the art is left out.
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
