/*
 * Runs the station where customers line up to order. onActivate brings the view up to date at each
 * showing, updateScreen sends customers in when the line has stayed empty and moves the sign, and
 * the bubble's buttons lead to taking the order. Customers come from the shared CustomerManager,
 * so this screen decides only when to ask for one early. Repeated clicks on the station can also
 * bring one, through a counter and a short countdown.
 */
#include "tacoGame/screens/OrderScreen.h"

#include <algorithm>
#include <string>

#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/Upgrade.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

namespace {

using quendral::Tracer;

// Reads 0 while the game has no controls, so callers need no check of their own.
int now(const GameModule& game) {
    return game.controls ? game.controls->gameplayTimer : 0;
}

}  // namespace

// The parts are found in clip, which the base class has to provide first. Some are looked up
// inside other members, so bubbleFace_ and lastCustomerSign must be declared before the parts
// found in them.
OrderScreen::OrderScreen(GameModule& game)
    : StationScreen(game, StationId::order),
      orderlineHolder(host::requirePart<host::DisplayObjectContainer>(*clip, "orderline_holder")),
      leavelineHolder(host::requirePart<host::DisplayObjectContainer>(*clip, "leaveline_holder")),
      waitlineHolder(host::requirePart<host::DisplayObjectContainer>(*clip, "waitline_holder")),
      lastCustomerSign(host::requirePart<host::MovieClip>(*clip, "opensign/sign")),
      bubble_(host::requirePart(*clip, "takeorder_bubble")),
      bubbleFace_(host::requirePart<host::MovieClip>(*clip, "takeorder_bubble/clip")),
      takeOrderBtn_(host::requirePart(bubbleFace_, "takeorder_btn")),
      closerBtn_(host::requirePart(bubbleFace_, "takeorder_closer_btn")),
      openSign_(host::requirePart<host::MovieClip>(*clip, "opensign")),
      bar_(host::requirePart(lastCustomerSign, "opensign/bar")),
      marker_(host::requirePart(lastCustomerSign, "opensign/marker")),
      ribbon_(host::requirePart(*clip, "ribbon")) {
    openSign_.gotoAndStop(1);
    lastCustomerSign.gotoAndStop(1);
    bar_.setScaleX(0);
    for (host::DisplayObject* b : {&takeOrderBtn_, &closerBtn_}) {
        listeners.add(*b, host::ev::click, [this](host::Event& e) { clickTakeOrder(e); });
    }
    hideTakeOrderBubble();
}

bool OrderScreen::laterDay() const {
    return gameObj.userData->currentDay > 1;
}

// Compares how many customers have come with the length of the day's lineup; once they are equal,
// no more may be forced.
bool OrderScreen::customersRemain() const {
    const CustomerManager& m = *gameObj.customerManager;
    return m.totalCustomers < m.lineupLength();
}

void OrderScreen::onActivate() {
    if (gameObj.hud && gameObj.hud->clip) {
        host::requirePart(*gameObj.hud->clip, "doorchime_alert").setVisible(false);
    }
    // The lobby decorations the player owns, read from the catalogue on every showing.
    for (const Upgrade& row : gameObj.gameData->shopItems) {
        if (!row.inLobby) {
            continue;
        }
        if (auto* decoration = clip->getChildByName(row.tag)) {
            decoration->setVisible(gameObj.userData->hasBonus(row.tag));
        }
    }
    ribbon_.setVisible(gameObj.userData->hasRibbon());
    // The shop opens once a day, on the first showing.
    if (openSign_.currentFrame() == 1) {
        openSign_.gotoAndPlay(2);
    }
    // Hidden first, so a bubble left from an earlier showing does not stay up when nobody is ready
    // to order.
    hideTakeOrderBubble();
    const auto& line = gameObj.customerManager->orderline;
    // Only a customer at the head of the line who has stopped walking can be served.
    if (!line.empty() && !line.front()->isWalking &&
        line.front()->currentLine == CustomerLine::orderline) {
        showTakeOrderBubble(line.front()->isCloser);
    }
    // Restarts the wait at each showing; updateScreen measures forceCustomerDelay from here.
    timeEnteredStation = now(gameObj);
    showWorker(gameObj, *clip);
    // Art without one of these labels costs only the animation: the error is logged and the
    // showing goes on.
    try {
        playWorkers(*clip, "leanin");
        playHat(hat, "front");
    } catch (const host::MissingLabel&) {
        Tracer::error("Error Animating Pelton!");
    }
    gameObj.customerManager->updateCustomersForBonuses();
}

void OrderScreen::updateScreen() {
    CustomerManager& manager = *gameObj.customerManager;
    const int t = now(gameObj);
    // The automatic customer and the sign need this screen to be showing, while the countdown
    // below runs on any update, shown or not.
    if (isActive()) {
        if (laterDay() && t - timeEnteredStation > forceCustomerDelay &&
            manager.orderline.empty() && customersRemain()) {
            manager.spawnCustomer();
        }
        updateSign();
    }
    if (willForceCustomer) {
        ++clickForceCustomerTimer;
        if (clickForceCustomerTimer >= clickForceCustomerDelay) {
            // Checked again because a customer may have arrived during the countdown. The request
            // is dropped either way, so it never waits for a later gap.
            if (manager.orderline.empty() && customersRemain()) {
                Tracer::debug(">> Force a customer!");
                manager.spawnCustomer();
            }
            willForceCustomer = false;
        }
    }
}

void OrderScreen::updateSign() const {
    const CustomerManager& manager = *gameObj.customerManager;
    const double day = GameModule::timePerDay;
    bar_.setScaleX(std::min(1.0, now(gameObj) / day));
    // The next customer is left out here and added back as the 1 below. With a lineup of 5 and 2
    // already here, 2 remain and the last is expected three spawn intervals after the latest
    // arrival. The lower limit of 0 covers a complete lineup.
    const int remaining = std::max(0, manager.lineupLength() - manager.totalCustomers - 1);
    const double expected =
        manager.lastSpawnTime + static_cast<double>(manager.spawnTiming) * (1 + remaining);
    // Capped at the bar's end, so a customer expected after closing time does not push the marker
    // off the sign.
    marker_.setX(bar_.x() + std::min(1.0, expected / day) * signBarWidth);
}

void OrderScreen::registerClickForForcing() {
    const CustomerManager& manager = *gameObj.customerManager;
    // Clicks count only from the second day on, with the order line empty, at most two customers
    // waiting, someone still to come and no countdown running. Other clicks leave the counter as
    // it is.
    if (!laterDay() || willForceCustomer || !manager.orderline.empty() ||
        manager.waitline.size() > 2 || !customersRemain()) {
        return;
    }
    ++clicksToStation;
    Tracer::debug("Register Click for Forcing Customer (" + std::to_string(clicksToStation) + ")");
    if (clicksToStation >= clicksToForce) {
        clickForceCustomerTimer = 0;
        clicksToStation = 0;
        willForceCustomer = true;
        Tracer::debug(">> Will force a customer out!");
    }
}

void OrderScreen::showTakeOrderBubble(bool closer) {
    // In training, showing the bubble moves step 4 on, and the click on it moves step 5 on in
    // clickTakeOrder.
    if (gameObj.training && gameObj.trainingStep == 4) {
        gameObj.nextTrainingStep();
    }
    bubble_.setVisible(true);
    takeOrderBtn_.setVisible(!closer);
    closerBtn_.setVisible(closer);
    bubbleFace_.gotoAndStop(closer ? "closer" : "normal");
}

void OrderScreen::hideTakeOrderBubble() {
    bubble_.setVisible(false);
}

void OrderScreen::clickTakeOrder(host::Event& /*e*/) {
    // A click while a change runs would be refused by the HUD and lost with the bubble gone.
    if (gameObj.hud && gameObj.hud->duringTransition) {
        return;
    }
    gameObj.soundManager->playSound("buttonclick.wav");
    // Taking an order starts the count of forcing clicks afresh.
    clicksToStation = 0;
    hideTakeOrderBubble();
    if (gameObj.training && gameObj.trainingStep == 5) {
        gameObj.nextTrainingStep();
    }
    if (gameObj.hud) {
        const std::string& tip = gameObj.hud->whichContextTraining;
        if (tip == "critic" || tip == "closer") {
            gameObj.hud->removeContextTraining();
        }
        gameObj.hud->startTransition(StationId::takeOrder);
    }
}

}  // namespace tacoGame
