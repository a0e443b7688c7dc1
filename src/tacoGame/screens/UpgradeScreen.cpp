#include "tacoGame/screens/UpgradeScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

std::string UpgradeScreen::priceText(std::int64_t cents) {
    return UserData::plainMoneyText(cents);
}

UpgradeScreen::UpgradeScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    UserData& user = *gameObj.userData;
    user.hasVisitedUpgradeShop = true;

    clip = gameObj.runtime().art().createClip(artSymbol);
    parts_ = lookUpParts(*clip);
    container.addChild(clip);

    listeners_.add(*parts_.next, host::ev::click, [this](host::Event&) { clickNext(); });
    listeners_.add(*parts_.prev, host::ev::click, [this](host::Event&) { clickPrevious(); });
    for (int k = 1; k <= panelsPerSet; ++k) {
        listeners_.add(*parts_.panel[static_cast<std::size_t>(k - 1)].purchase, host::ev::click,
                       [this, k](host::Event&) { clickPurchase(k); });
    }

    workingArray = user.getAvailableBonuses();
    purchasedToday.assign(workingArray.size(), 0);
    shouldShowNext = showFirstPage(gameObj, parts_, workingArray, purchasedToday);

    listeners_.add(container, "clickBackToGame", [this](host::Event&) { clickBackToGame(); });
    listeners_.add(container, "clickQuit", [this](host::Event&) { clickQuit(); });
    listeners_.add(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

UpgradeScreen::~UpgradeScreen() {
    destroy();
}

UpgradeScreen::Parts UpgradeScreen::lookUpParts(host::MovieClip& art) {
    Parts parts{
        .tips = &host::requirePart<host::TextField>(art, "tips_txt"),
        .next = &host::requirePart<host::SimpleButton>(art, "next_btn"),
        .prev = &host::requirePart<host::SimpleButton>(art, "prev_btn"),
        .panels = &host::requirePart<host::MovieClip>(art, "panels"),
        .panel = {},
    };
    for (int k = 1; k <= panelsPerSet; ++k) {
        auto& panel =
            host::requirePart<host::MovieClip>(*parts.panels, "panel" + std::to_string(k));
        parts.panel.push_back(Panel{
            .clip = &panel,
            .title = &host::requirePart<host::TextField>(panel, "title_txt"),
            .info = &host::requirePart<host::TextField>(panel, "info_txt"),
            .effect = &host::requirePart<host::TextField>(panel, "effect_txt"),
            .price = &host::requirePart<host::TextField>(panel, "price_txt"),
            .purchase = &host::requirePart<host::SimpleButton>(panel, "purchase_btn"),
            .thumb = &host::requirePart<host::MovieClip>(panel, "thumb"),
            .cover = &host::requirePart(panel, "cover"),
        });
    }
    return parts;
}

bool UpgradeScreen::showFirstPage(GameModule& game, const Parts& parts,
                                  const std::vector<int>& entries, const std::vector<int>& bought) {
    parts.tips->setText(game.userData->getTipsTotalText());
    parts.next->setVisible(false);
    parts.prev->setVisible(false);
    return fillPanels(game, parts.panel, entries, bought, 1);
}

void UpgradeScreen::drawAhead(GameModule& game) {
    host::Stage* stage = game.stage();
    const auto shop = game.runtime().art().tryCreateClip(artSymbol);
    if (stage == nullptr || !shop) {
        return;
    }
    const std::vector<int> entries = game.userData->getAvailableBonuses();
    showFirstPage(game, lookUpParts(*shop), entries, std::vector<int>(entries.size(), 0));
    stage->drawAhead(*shop);
}

void UpgradeScreen::populatePanels() {
    shouldShowNext = fillPanels(gameObj, parts_.panel, workingArray, purchasedToday, whichSet);
    shouldShowPrev = whichSet > 1;
}

bool UpgradeScreen::fillPanels(const GameModule& game, const std::vector<Panel>& panels,
                               const std::vector<int>& entries, const std::vector<int>& bought,
                               int set) {
    const UserData& user = *game.userData;
    const std::size_t offset = static_cast<std::size_t>(panelsPerSet * (set - 1));
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const Panel& p = panels[k];
        const std::size_t entry = offset + k;
        const auto item = entry < entries.size()
                              ? game.gameData->getUpgradeFromBonusIndex(entries[entry])
                              : std::nullopt;
        if (!item) {
            p.clip->setVisible(false);
            continue;
        }
        p.clip->setVisible(true);
        p.title->setText(item->title);
        p.info->setText(item->description);
        p.effect->setText(item->effect);
        p.price->setText(priceText(item->price));
        p.purchase->setVisible(item->price <= user.getTipsTotal());
        p.thumb->gotoAndStop(item->tag);
        p.cover->setVisible(bought[entry] == 1);
    }
    return entries.size() > offset + panelsPerSet;
}

bool UpgradeScreen::panelsAtRest() const {
    const int frame = parts_.panels->currentFrame();
    return frame == firstRestFrame || frame == secondRestFrame;
}

void UpgradeScreen::updateScreen() {
    const int frame = parts_.panels->currentFrame();
    if (panelsAtRest()) {
        parts_.panels->stop();
        parts_.next->setVisible(shouldShowNext);
        parts_.prev->setVisible(shouldShowPrev);
    } else {
        parts_.next->setVisible(false);
        parts_.prev->setVisible(false);
    }
    if (frame == firstRefillFrame) {
        populatePanels();
        parts_.panels->gotoAndPlay(1);
    } else if (frame == secondRefillFrame) {
        populatePanels();
        parts_.panels->gotoAndPlay(12);
    }
}

void UpgradeScreen::clickNext() {
    gameObj.soundManager->playSound("buttonclick.wav");
    ++whichSet;
    parts_.panels->gotoAndPlay("nextset");
    parts_.next->setVisible(false);
    parts_.prev->setVisible(false);
}

void UpgradeScreen::clickPrevious() {
    gameObj.soundManager->playSound("buttonclick.wav");
    --whichSet;
    parts_.panels->gotoAndPlay("prevset");
    parts_.next->setVisible(false);
    parts_.prev->setVisible(false);
}

void UpgradeScreen::clickPurchase(int panel) {
    // During a page turn the panels already stand for the next page; an entry past the list or
    // bought in this visit is no sale (a purchase does not check ownership).
    if (!panelsAtRest()) {
        return;
    }
    const auto entry = static_cast<std::size_t>(panelsPerSet * (whichSet - 1) + panel - 1);
    if (panel < 1 || panel > panelsPerSet || entry >= workingArray.size() ||
        purchasedToday[entry] == 1) {
        return;
    }
    UserData& user = *gameObj.userData;
    if (!user.purchaseBonus(workingArray[entry])) {
        quendral::Tracer::error("(Error Purchasing)");
        return;
    }
    gameObj.soundManager->playSound("multicoin.wav");
    purchasedToday[entry] = 1;
    parts_.tips->setText(user.getTipsTotalText());
    populatePanels();
}

void UpgradeScreen::clickBackToGame() {
    gameObj.soundManager->playSound("buttonclick.wav");
    showNextBetweenDayScreen(gameObj, ChainStep::Start);
    gameObj.removeUpgradeScreen();
}

void UpgradeScreen::clickQuit() {
    gameObj.quitToTitle();
}

void UpgradeScreen::destroy() {
    listeners_.clear();
    clip->removeFromParent();
}

}  // namespace tacoGame
