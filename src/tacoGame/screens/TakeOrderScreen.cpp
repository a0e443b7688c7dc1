/*
 * Plays an order as a series of timed steps. Activation takes the front customer, opens a ticket
 * and resets the counters; updateScreen then counts frames and calls takeStep whenever the current
 * spacing has passed. Each step speaks one item and draws it on the ticket, then one step closes
 * the bubble and the last asks the HUD for the order station. The customer and ticket are let go
 * in onDeactivate, not when the recital ends.
 */
#include "tacoGame/screens/TakeOrderScreen.h"

#include <algorithm>

#include "host/ArtParts.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/ServiceLinks.h"

namespace tacoGame {

void setNameGlow(host::DisplayObjectContainer& clip, unsigned color) {
    auto& name = host::requirePart<host::TextField>(clip, "customername_txt");
    // The defaults serve only when the field has no filter or its first is not a glow; otherwise
    // the art's glow keeps its other settings and just the colour changes.
    host::GlowFilter glow;
    if (!name.filters().empty()) {
        if (const auto* first = std::get_if<host::GlowFilter>(&name.filters().front())) {
            glow = *first;
        }
    }
    glow.color = color;
    name.setFilters({glow});
}

TakeOrderScreen::TakeOrderScreen(GameModule& game) : StationScreen(game, StationId::takeOrder) {
    // The results are dropped: these calls demand the parts when the station is made, before any
    // order is taken.
    host::requirePart(*clip, "customer_holder");
    host::requirePart<host::MovieClip>(*clip, "bubble/clip/extras");
    host::requirePart<host::MovieClip>(*clip, "bg");
    host::requirePart<host::MovieClip>(*clip, "stars/award");
}

int TakeOrderScreen::itemSpacingFor(int seal) {
    // Values outside the table are pulled to its ends: seal 5 gives 10 frames, seal -1 gives 40.
    return sealSpacing[static_cast<std::size_t>(std::clamp(seal, 0, 3))];
}

int TakeOrderScreen::backgroundFrameFor(int gameplayTimer) {
    // The cast keeps the fraction, which an integer division would drop. Both limits are
    // exclusive, so exactly 0.75 still gives frame 1.
    const double f = static_cast<double>(gameplayTimer) / GameModule::timePerDay;
    if (f > 0.98) {
        return 3;
    }
    return f > 0.75 ? 2 : 1;
}

int TakeOrderScreen::cycleFrame() const {
    return gameObj.controls ? gameObj.controls->gameplayTimer : 0;
}

void TakeOrderScreen::onActivate() {
    // Must come before initializeOrder, which reads currentCustomer to choose between a recital
    // and the empty-counter case.
    currentCustomer = frontOfOrderLine(gameObj);
    noCustomerAsked_ = false;
    if (currentCustomer) {
        sendToTakeOrder(*currentCustomer);
    }
    showWorker(gameObj, *clip);
    initializeOrder();
    timeActivated = cycleFrame();
}

void TakeOrderScreen::initializeOrder() {
    isPlacingOrder = true;
    stepTimer = 0;
    // takeStep increments before it reads, so -1 makes the first step item 0.
    whichStep = -1;
    // The first item waits only this short spacing; takeStep changes to the seal's spacing once it
    // is spoken.
    useTimingSpacing = shorterTimingSpacing;
    auto& bubble = host::requirePart<host::MovieClip>(*clip, "bubble");
    bubble.setVisible(false);
    if (!currentCustomer) {
        quendral::Tracer::error("No customer at the counter to take an order from.");
        // No ticket is opened here. updateScreen finds the null customer and does the handing
        // back.
        isPlacingOrder = false;
        return;
    }
    const CustomerFacts who = factsOf(*currentCustomer);
    currentTicket = gameObj.ticketManager->addTicket(who.customerType);
    gameObj.soundManager->playSound("dropticket.wav");
    host::requirePart<host::TextField>(*clip, "customername_txt").setText(who.customerName);

    UserData& user = *gameObj.userData;
    const int stars = std::clamp(user.getCustomerStars(who.customerType), 0, 4);
    const int seal = std::clamp(user.getCustomerSeal(who.customerType), 0, 3);
    for (int i = 1; i <= 5; ++i) {
        host::requirePart<host::MovieClip>(*clip, "stars/star" + std::to_string(i))
            .gotoAndStop(stars >= i ? 2 : 1);
    }
    auto& sealClip = host::requirePart<host::MovieClip>(*clip, "stars/currentseal");
    sealClip.setVisible(seal > 0);
    // With no seal the clip is hidden instead of being sent to frame 0, as seal numbers serve
    // directly as frames from 1.
    if (seal > 0) {
        sealClip.gotoAndStop(seal);
    }
    host::requirePart<host::MovieClip>(*clip, "stars/award").gotoAndStop(1);
    bubble.gotoAndStop(who.isCloser ? "closer" : "normal");
    setNameGlow(*clip, who.isCloser ? closerGlow : normalGlow);
    host::requirePart<host::MovieClip>(*clip, "bg").gotoAndStop(backgroundFrameFor(cycleFrame()));
    playWorkers(*clip, "starttakeorder");
    playHat(hat, "back");
    timingSpacing = itemSpacingFor(seal);

    // At most one lesson is shown per visit, the critic's first. Each flag is set at once so that
    // its lesson does not return.
    if (who.customerType == 1 && !user.hasTrainedCritic) {
        gameObj.hud->showContextTraining("critic");
        user.hasTrainedCritic = true;
    } else if (who.isCloser && !user.hasTrainedCloser) {
        gameObj.hud->showContextTraining("closer");
        user.hasTrainedCloser = true;
    }
}

void TakeOrderScreen::updateScreen() {
    if (!isActive() || gameObj.isPaused) {
        return;
    }
    if (!currentCustomer) {
        // Nobody to listen to: hand back to the counter once, after the switch has finished.
        if (!noCustomerAsked_) {
            noCustomerAsked_ = true;
            finishPlacingOrder();
        }
        return;
    }
    if (isPlacingOrder) {
        ++stepTimer;
        // Tried again on each frame while the order is empty, and before takeStep, which takes the
        // number of steps from the order's length.
        if (factsOf(*currentCustomer).order.empty()) {
            refetchOrder(gameObj, *currentCustomer);
        }
        if (stepTimer >= useTimingSpacing) {
            takeStep();
        }
    }
    // Starts a stalled recital again, once per activation, when 150 cycle frames have passed and
    // it is stopped at or before its first item. A recital that ended normally has whichStep of at
    // least 2 and does not qualify. The ticket already open is used again.
    if (timeActivated >= 0 && cycleFrame() - timeActivated >= restartAfter && !isPlacingOrder &&
        whichStep <= 0 && !triedToRestart) {
        whichStep = -1;
        isPlacingOrder = true;
        triedToRestart = true;
        timeActivated = cycleFrame();
    }
}

// For three items, steps 0 to 2 speak, step 3 hides the bubble and step 4 finishes. With seal 0
// these fall on counted frames 15, 55, 95, 135 and 150: short spacing before the first item and
// after the bubble closes, 40 between the others.
void TakeOrderScreen::takeStep() {
    ++whichStep;
    const Order order = factsOf(*currentCustomer).order;
    const int n = static_cast<int>(order.size());
    if (whichStep < n) {
        useTimingSpacing = timingSpacing;
        if (whichStep == 0) {
            playFigure(*currentCustomer, "takeorder");
        }
        auto& bubble = host::requirePart<host::MovieClip>(*clip, "bubble");
        bubble.setVisible(true);
        gameObj.soundManager->playSound("talkbubble.wav");
        auto& item = host::requirePart<host::MovieClip>(bubble, "clip");
        const auto& entry = order[static_cast<std::size_t>(whichStep)];
        if (!entry.empty()) {
            item.gotoAndStop(entry.front());
        }
        host::requirePart(item, "extras").setVisible(false);
        playWorkers(*clip, "takeorder");
        if (currentTicket) {
            currentTicket->drawTicketDetails(static_cast<std::size_t>(whichStep));
        }
    } else if (whichStep == n) {
        playFigure(*currentCustomer, "stand");
        host::requirePart(*clip, "bubble").setVisible(false);
        useTimingSpacing = shorterTimingSpacing;
    } else if (n >= 1) {
        finishPlacingOrder();
    }
    stepTimer = 0;
}

// Only requests the switch; the customer still stands here and the ticket stays open until the
// station is deactivated.
void TakeOrderScreen::finishPlacingOrder() {
    isPlacingOrder = false;
    if (gameObj.hud) {
        gameObj.hud->startTransition(StationId::order);
    }
}

void TakeOrderScreen::onDeactivate() {
    if (currentCustomer) {
        sendToLeaveLine(*currentCustomer);
        currentCustomer.reset();
    }
    if (currentTicket) {
        currentTicket->finishDrawingTicket();
        currentTicket.reset();
    }
    // A negative value turns off the restart check until the next activation, and clearing the
    // flag gives that visit its own single retry.
    timeActivated = -1;
    triedToRestart = false;
}

}  // namespace tacoGame
