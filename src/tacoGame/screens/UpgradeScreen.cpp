/*
 * Sells upgrades from a list of bonus indices read once when the shop is built. whichSet picks the
 * page, and a panel's entry in the list follows from page and panel number. A page turn is split
 * in two: the click changes whichSet and starts the animation, then updateScreen, run on each
 * enterFrame, refills the panels at a refill frame and stops them at a rest frame. purchasedToday
 * runs parallel to the list, so a bought item keeps its place and is covered.
 */
#include "tacoGame/screens/UpgradeScreen.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"
#include "host/Sprite.h"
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

    clip = gameObj.runtime().art().createClip("upgradeShopMC");
    tips_ = &host::requirePart<host::TextField>(*clip, "tips_txt");
    next_ = &host::requirePart<host::SimpleButton>(*clip, "next_btn");
    prev_ = &host::requirePart<host::SimpleButton>(*clip, "prev_btn");
    panels_ = &host::requirePart<host::MovieClip>(*clip, "panels");
    for (int k = 1; k <= panelsPerSet; ++k) {
        auto& panel = host::requirePart<host::MovieClip>(*panels_, "panel" + std::to_string(k));
        // These pointers do not own the parts; they rely on `clip` keeping its children alive.
        panelParts_.push_back(Panel{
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
    container.addChild(clip);
    tips_->setText(user.getTipsTotalText());

    listeners_.add(*next_, host::ev::click, [this](host::Event&) { clickNext(); });
    listeners_.add(*prev_, host::ev::click, [this](host::Event&) { clickPrevious(); });
    for (int k = 1; k <= panelsPerSet; ++k) {
        // `k` is captured by value so that each button keeps its own panel number, 1 to 6, while
        // panelParts_ counts from 0.
        listeners_.add(*panelParts_[static_cast<std::size_t>(k - 1)].purchase, host::ev::click,
                       [this, k](host::Event&) { clickPurchase(k); });
    }
    next_->setVisible(false);
    prev_->setVisible(false);

    // Not read again after a sale, which would shift the later entries to other panels.
    // purchasedToday must keep the same length, as both are indexed by the same entry.
    workingArray = user.getAvailableBonuses();
    purchasedToday.assign(workingArray.size(), 0);
    populatePanels();

    listeners_.add(container, "clickBackToGame", [this](host::Event&) { clickBackToGame(); });
    listeners_.add(container, "clickQuit", [this](host::Event&) { clickQuit(); });
    listeners_.add(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

UpgradeScreen::~UpgradeScreen() {
    destroy();
}

void UpgradeScreen::populatePanels() {
    const UserData& user = *gameObj.userData;
    // With 8 items, page 2 has offset 6: its first two panels show entries 6 and 7 and the other
    // four are hidden.
    const std::size_t offset = static_cast<std::size_t>(panelsPerSet * (whichSet - 1));
    for (std::size_t k = 0; k < panelParts_.size(); ++k) {
        const Panel& p = panelParts_[k];
        const std::size_t entry = offset + k;
        const auto item = entry < workingArray.size()
                              ? gameObj.gameData->getUpgradeFromBonusIndex(workingArray[entry])
                              : std::nullopt;
        // Covers both a panel past the end of the list and a bonus index for which no upgrade is
        // found.
        if (!item) {
            p.clip->setVisible(false);
            continue;
        }
        p.clip->setVisible(true);
        p.title->setText(item->title);
        p.info->setText(item->description);
        p.effect->setText(item->effect);
        p.price->setText(priceText(item->price));
        // The button shows only while the money covers the price, an exact match included, so the
        // panels need refilling whenever the total changes.
        p.purchase->setVisible(item->price <= user.getTipsTotal());
        p.thumb->gotoAndStop(item->tag);
        p.cover->setVisible(purchasedToday[entry] == 1);
    }
    // A strict comparison avoids an empty last page: 12 items on page 2 give 12 > 12, so no next
    // button.
    shouldShowNext = workingArray.size() > offset + panelsPerSet;
    shouldShowPrev = whichSet > 1;
}

bool UpgradeScreen::panelsAtRest() const {
    const int frame = panels_->currentFrame();
    return frame == firstRestFrame || frame == secondRestFrame;
}

void UpgradeScreen::updateScreen() {
    const int frame = panels_->currentFrame();
    if (panelsAtRest()) {
        panels_->stop();
        next_->setVisible(shouldShowNext);
        prev_->setVisible(shouldShowPrev);
    } else {
        // Hiding the buttons during a turn prevents a second click from moving whichSet again
        // before the panels have been refilled.
        next_->setVisible(false);
        prev_->setVisible(false);
    }
    // The old page has played out at this frame. The panels are refilled before the jump, so the
    // new page plays in from frame 1 to its rest at 6; the other direction goes from 12 to 17.
    if (frame == firstRefillFrame) {
        populatePanels();
        panels_->gotoAndPlay(1);
    } else if (frame == secondRefillFrame) {
        populatePanels();
        panels_->gotoAndPlay(12);
    }
}

void UpgradeScreen::clickNext() {
    gameObj.soundManager->playSound("buttonclick.wav");
    // Not checked against the list's end: the button is shown only when populatePanels found a
    // further page. clickPrevious relies on shouldShowPrev in the same way to stay at 1 or above.
    ++whichSet;
    panels_->gotoAndPlay("nextset");
    next_->setVisible(false);
    prev_->setVisible(false);
}

void UpgradeScreen::clickPrevious() {
    gameObj.soundManager->playSound("buttonclick.wav");
    --whichSet;
    panels_->gotoAndPlay("prevset");
    next_->setVisible(false);
    prev_->setVisible(false);
}

void UpgradeScreen::clickPurchase(int panel) {
    // During a page turn the panels already stand for the next page; an entry past the list or
    // bought in this visit is no sale (a purchase does not check ownership).
    if (!panelsAtRest()) {
        return;
    }
    // Page 2, panel 3 gives 6 * 1 + 3 - 1 = entry 8.
    const auto entry = static_cast<std::size_t>(panelsPerSet * (whichSet - 1) + panel - 1);
    // The panel range needs its own test: panel 0 on page 2 would give entry 5, which is in the
    // list but belongs to page 1.
    if (panel < 1 || panel > panelsPerSet || entry >= workingArray.size() ||
        purchasedToday[entry] == 1) {
        return;
    }
    UserData& user = *gameObj.userData;
    // A refused purchase leaves the cover, the money text and the panels as they were.
    if (!user.purchaseBonus(workingArray[entry])) {
        quendral::Tracer::error("(Error Purchasing)");
        return;
    }
    gameObj.soundManager->playSound("multicoin.wav");
    // Marked before populatePanels, which reads it to show the cover and also hides the buttons of
    // items the remaining money no longer covers.
    purchasedToday[entry] = 1;
    tips_->setText(user.getTipsTotalText());
    populatePanels();
}

void UpgradeScreen::clickBackToGame() {
    gameObj.soundManager->playSound("buttonclick.wav");
    // The next screen is requested before this one is removed. The removal stays last, since
    // nothing here may rely on the shop after it.
    showNextBetweenDayScreen(gameObj, ChainStep::Start);
    gameObj.removeUpgradeScreen();
}

void UpgradeScreen::clickQuit() {
    gameObj.quitToTitle();
}

void UpgradeScreen::destroy() {
    // The callbacks capture `this`, so they must be gone before the object is. The destructor
    // calls destroy too, so it has to bear a second run.
    listeners_.clear();
    clip->removeFromParent();
}

}  // namespace tacoGame
