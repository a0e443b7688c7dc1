#include "tacoGame/screens/OrderScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/Upgrade.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

OrderScreen::OrderScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip(artName);
    setupHat();
}

OrderScreen::~OrderScreen() = default;

void OrderScreen::activateScreen() {
    if (clip->parent() != gameObj.gameStage.get()) {
        gameObj.gameStage->addChild(clip);
    }
    if (gameObj.hud && gameObj.hud->clip) {
        if (auto* alert = gameObj.hud->clip->getChildByName("doorchime_alert")) {
            alert->setVisible(false);
        }
    }
    gameObj.soundManager->switchMusic("order");
    // The lobby decorations the player owns.
    for (const Upgrade& row : gameObj.gameData->shopItems) {
        if (!row.inLobby) {
            continue;
        }
        if (auto* decoration = clip->getChildByName(row.tag)) {
            decoration->setVisible(gameObj.userData->hasBonus(row.tag));
        }
    }
    isActive = true;
}

void OrderScreen::deactivateScreen() {
    if (clip->parent() == gameObj.gameStage.get()) {
        gameObj.gameStage->removeChild(*clip);
    }
    isActive = false;
}

void OrderScreen::updateScreen() {}

void OrderScreen::destroy() {
    if (clip) {
        clip->removeFromParent();
    }
    isActive = false;
}

void OrderScreen::setupHat() {
    OrderScreen::dressWorker(*clip, gameObj);
}

void OrderScreen::registerClickForForcing() {}

void OrderScreen::dressWorker(host::MovieClip& stationClip, GameModule& game) {
    const std::string& worker = game.userData->whichCharacter;
    for (const char* id : {"pelton", "nolla"}) {
        if (auto* w = stationClip.getChildByName(id)) {
            w->setVisible(worker == id);
        }
    }
    auto* workerClip = stationClip.child<host::DisplayObjectContainer>(worker);
    if (workerClip == nullptr) {
        return;
    }
    const host::ArtLibrary& art = game.runtime().art();
    for (const char* side : {"front", "back"}) {
        auto* holder = workerClip->child<host::DisplayObjectContainer>(std::string("hat_") + side);
        if (holder == nullptr) {
            continue;
        }
        holder->removeChildren();
        const std::string hatArt = "hat_" + game.userData->wearingHat + "_" + side;
        if (art.has(hatArt)) {
            holder->addChild(art.create(hatArt));
        }
    }
}

}  // namespace tacoGame
