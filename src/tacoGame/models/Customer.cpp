/*
 * Moves one customer through the lobby: into the order line, off along the leave line, then into
 * the wait line. Each move reparents the figure, sets a target and direction, and passes the
 * shared pointer from one of the manager's lines to the next. A single frame listener, walk_,
 * calls walkCustomer() until the target is reached, and arrival may trigger the next step. The
 * manager closes gaps through the shift methods, so the order in which lines are changed and
 * shifted matters.
 */
#include "tacoGame/models/Customer.h"

#include <algorithm>
#include <utility>

#include "host/ArtLibrary.h"
#include "host/DisplayObjectContainer.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/FrameHandler.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/screens/CounterPlaces.h"
#include "tacoGame/screens/OrderScreen.h"
#include "top/customerMC.h"

namespace tacoGame {

namespace {

using Line = std::vector<std::shared_ptr<Customer>>;

// Takes the customer's entry out of a line; empty when it was not there.
std::shared_ptr<Customer> takeFrom(Line& line, const Customer* c) {
    auto it = std::find_if(line.begin(), line.end(), [c](const auto& p) { return p.get() == c; });
    if (it == line.end()) {
        return nullptr;
    }
    // The pointer is moved out before the erase, so the customer stays alive while changing lines
    // even if the line was its last owner.
    auto entry = std::move(*it);
    line.erase(it);
    return entry;
}

}  // namespace

std::string_view lineText(CustomerLine line) {
    switch (line) {
        case CustomerLine::orderline:
            return "orderline";
        case CustomerLine::leaveline:
            return "leaveline";
        case CustomerLine::waitline:
            return "waitline";
    }
    return "orderline";
}

// Done in two steps because the order line stores a shared pointer to the customer, which does not
// exist yet inside the constructor.
std::shared_ptr<Customer> Customer::create(GameModule& game, int number) {
    auto c = std::make_shared<Customer>(game, number);
    c->enterOrderLine(c);
    game.userData->addToCustomersToday(number);
    return c;
}

Customer::Customer(GameModule& game, int number) : gameObj(game), customerType(number) {
    const CustomerData& roster = *gameObj.customerData;
    isCloser = roster.isCloser(number);
    customerName = roster.getCustomerName(number);
    order = gameObj.customerData->getCustomerOrder(number);
    // Without game controls there is no clock to read, and the time stays 0.
    timeEntered = gameObj.controls ? gameObj.controls->gameplayTimer : 0;
    const host::ArtLibrary& art = gameObj.runtime().art();
    clip = art.createClip("customerMC");
    setupCustomerModel(art, *clip, roster.getCustomerClipName(number));
}

Customer::~Customer() = default;

void Customer::enterOrderLine(const std::shared_ptr<Customer>& self) {
    CustomerManager& manager = *gameObj.customerManager;
    const OrderScreen& counter = *gameObj.orderScreen;
    // Counted before this customer is added, so it equals the new place's index: with two already
    // waiting, the target lies two spacings beyond the front place.
    const auto n = static_cast<double>(manager.orderline.size());
    counter.orderlineHolder.addChildAt(clip, 0);  // behind the figures already there
    clip->setScaleX(OrderScreen::orderLineScale);
    clip->setScaleY(OrderScreen::orderLineScale);
    targetX = OrderScreen::orderLineTargetX + OrderScreen::customerSpacing * n;
    clip->setY(OrderScreen::orderLineTargetY);
    clip->setX(OrderScreen::offScreenX);
    walkDir = -1;
    isWalking = true;
    clip->gotoAndPlay("walk");
    currentLine = CustomerLine::orderline;
    manager.orderline.push_back(self);
    startWalking();
}

// One listener at most: a second would move the figure twice per frame. A customer changing lines
// in mid-walk keeps the listener it has.
void Customer::startWalking() {
    if (!walk_.active()) {
        walk_ = frameHandler(gameObj, *clip, WhilePaused::stands, [this] { walkCustomer(); });
    }
}

// A step that would reach or pass the target lands exactly on it. Walking left from 103 to 100,
// 103 - 4 = 99 is already past, so x becomes 100 and the walk ends.
void Customer::walkCustomer() {
    const double x = clip->x();
    if (walkDir < 0) {
        if (x - walkSpeed <= targetX) {
            clip->setX(targetX);
            clip->gotoAndPlay("stand");
            isWalking = false;
            walk_.reset();
            // Customers further back show no bubble on arrival; they get it from
            // shiftInOrderLine() once they reach the front.
            if (currentLine == CustomerLine::orderline && isFirstInOrderLine()) {
                gameObj.orderScreen->showTakeOrderBubble(isCloser);
            }
        } else {
            clip->setX(x - walkSpeed);
            isWalking = true;
        }
        return;
    }
    if (x + walkSpeed >= targetX) {
        clip->setX(targetX);
        clip->gotoAndPlay("stand");
        if (currentLine == CustomerLine::leaveline) {
            // walk_ is left running here, since moveToWaitLine() only sets a new start, target and
            // direction for it.
            moveToWaitLine();  // the walk goes on, into the wait line
        } else {
            isWalking = false;
            walk_.reset();
        }
    } else {
        clip->setX(x + walkSpeed);
        isWalking = true;
    }
}

bool Customer::isFirstInOrderLine() const {
    const auto& line = gameObj.customerManager->orderline;
    return !line.empty() && line.front().get() == this;
}

// Does nothing when the figure lacks the body or the logo.
void Customer::setLogoFrame(int frame) const {
    auto* body = clip->findAs<host::MovieClip>("body/clip");
    if (body == nullptr) {
        return;
    }
    if (auto* logo = body->child<host::MovieClip>("logo")) {
        logo->gotoAndStop(frame);
    }
}

void Customer::moveToLeaveLine() {
    CustomerManager& manager = *gameObj.customerManager;
    gameObj.orderScreen->leavelineHolder.addChildAt(clip, 0);
    // The negative scale mirrors the figure, since it now walks right. The width is read after
    // scaling and shifts start and target by the same amount.
    clip->setScaleX(-OrderScreen::leaveLineScale);
    clip->setScaleY(OrderScreen::leaveLineScale);
    const double w = clip->width();
    targetX = OrderScreen::offScreenX + w;
    clip->setX(OrderScreen::leaveLineTargetX + w);
    clip->setY(OrderScreen::leaveLineTargetY);
    walkDir = 1;
    isWalking = true;
    clip->gotoAndPlay("walk");
    setLogoFrame(2);
    currentLine = CustomerLine::leaveline;
    // The customer must be out of the order line before the shift, or it would still hold the
    // front place and the next one would not be recognised as first.
    if (auto self = takeFrom(manager.orderline, this)) {
        manager.leaveline.push_back(std::move(self));
    }
    manager.shiftCustomersInOrderLine();
    startWalking();
}

// May be called while the customer is still on the leave line; the new position then simply
// replaces the old walk. The place is counted before joining, as in the order line.
void Customer::moveToWaitLine() {
    CustomerManager& manager = *gameObj.customerManager;
    const auto n = static_cast<double>(manager.waitline.size());
    gameObj.orderScreen->waitlineHolder.addChildAt(clip, 0);
    clip->setScaleX(OrderScreen::waitLineScale);
    clip->setScaleY(OrderScreen::waitLineScale);
    targetX = OrderScreen::waitLineTargetX + OrderScreen::customerSpacing * n;
    clip->setY(OrderScreen::waitLineTargetY);
    clip->setX(OrderScreen::offScreenX);
    walkDir = -1;
    isWalking = true;
    clip->gotoAndPlay("walk");
    setLogoFrame(1);
    currentLine = CustomerLine::waitline;
    if (auto self = takeFrom(manager.leaveline, this)) {
        manager.waitline.push_back(std::move(self));
    }
    startWalking();
}

// Clears the walking flag but leaves the listener alone; a caller whose customer may be in
// mid-walk has to drop walk_ itself.
void Customer::standAt(host::DisplayObjectContainer& holder, double scale, double x, double y) {
    holder.addChild(clip);
    clip->setScaleX(scale);
    clip->setScaleY(scale);
    clip->setX(x);
    clip->setY(y);
    targetX = x;
    isWalking = false;
}

void Customer::moveToTakeOrder() {
    timeOrderTaken = gameObj.controls ? gameObj.controls->gameplayTimer : 0;
    // With no place to stand, the figure stays where it is, but the time has been recorded and the
    // pose still changes.
    if (const auto at = takeOrderPlace(gameObj)) {
        standAt(*at->holder, at->scale, at->x, at->y);
    }
    clip->gotoAndPlay("stand");
}

void Customer::moveToReceiveOrder() {
    if (const auto at = receiveOrderPlace(gameObj)) {
        standAt(*at->holder, at->scale, at->x, at->y);
    }
    // The customer may be called up while still walking to the wait line; a further walk step
    // would pull the figure away from the counter.
    walk_.reset();
    clip->gotoAndPlay("look");
}

// For a walking customer changing the target is enough, because walkCustomer() reads it again each
// frame. A standing one gets no further arrival, so the bubble has to be shown here.
void Customer::shiftInOrderLine(double x) {
    targetX = x;
    if (isWalking) {
        return;  // walks on to the new place; the bubble comes on arrival
    }
    clip->setX(x);
    if (isFirstInOrderLine()) {
        gameObj.orderScreen->showTakeOrderBubble(isCloser);
    }
}

void Customer::shiftInWaitLine(double x) {
    targetX = x;
    if (!isWalking) {
        clip->setX(x);
    }
}

// Takes the maximum and not the sum: beef (1800) with steak (2700) gives 2700. Ingredients that
// are not meat are skipped.
int Customer::getLongestCookingTime() const {
    int longest = 0;
    for (const auto& entry : order) {
        for (const std::string& id : entry) {
            if (MeatManager::isMeat(id) && gameObj.meatManager) {
                longest = std::max(longest, gameObj.meatManager->getTargetCookTime(id));
            }
        }
    }
    return longest;
}

// The listener goes first so that no walk step can touch a released clip. An empty clip marks a
// customer already destroyed, which makes a second call harmless. The manager's lines are not
// changed here.
void Customer::destroy() {
    walk_.reset();
    if (!clip) {
        return;
    }
    destroyCustomerModel(*clip);
    if (clip->parent() == nullptr) {
        quendral::Tracer::error("Error removing clip from parent");
    } else {
        clip->removeFromParent();
    }
    clip.reset();
}

}  // namespace tacoGame
