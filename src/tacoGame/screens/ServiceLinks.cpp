/*
 * Connects the serving code to customers, tacos and managers through small free functions. Some
 * look up or move customers, others gather what a taco holds into the plain inputs that the
 * grading functions take. Several tolerate an absent manager, returning null or doing nothing.
 */
#include "tacoGame/screens/ServiceLinks.h"

#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/models/toppings/Topping.h"

namespace tacoGame {

std::shared_ptr<Customer> frontOfOrderLine(GameModule& game) {
    if (!game.customerManager || game.customerManager->orderline.empty()) {
        return nullptr;
    }
    return game.customerManager->orderline.front();
}

std::shared_ptr<Customer> waitingCustomer(GameModule& game, int customerType) {
    return game.customerManager ? game.customerManager->getWaitingCustomer(customerType) : nullptr;
}

CustomerFacts factsOf(const Customer& c) {
    return {.customerType = c.customerType,
            .customerName = c.customerName,
            .isCloser = c.isCloser,
            .order = c.order,
            .timeEntered = c.timeEntered,
            .timeOrderTaken = c.timeOrderTaken,
            .longestCookingTime = c.getLongestCookingTime()};
}

// Replaces the order held by the customer; customerData must already exist.
void refetchOrder(GameModule& game, Customer& customer) {
    customer.order = game.customerData->getCustomerOrder(customer.customerType);
}

// The label is checked first, so a figure without it keeps its current animation.
void playFigure(Customer& customer, std::string_view label) {
    if (customer.clip && customer.clip->hasLabel(label)) {
        customer.clip->gotoAndPlay(label);
    }
}

void sendToTakeOrder(Customer& customer) {
    customer.moveToTakeOrder();
}
void sendToLeaveLine(Customer& customer) {
    customer.moveToLeaveLine();
}
void sendToReceiveOrder(Customer& customer) {
    customer.moveToReceiveOrder();
}
void deleteServed(GameModule& game, Customer& customer) {
    if (game.customerManager) {
        game.customerManager->deleteCustomer(customer);
    }
}

// Returns 0 when no ticket is attached.
int attachedCustomerType(const Taco& taco) {
    return taco.attachedTicket ? taco.attachedTicket->customerType : 0;
}

void moveTacoToGiveOrder(Taco& taco) {
    taco.moveToGiveOrder();
}

// The first meat in the order is the one graded. With no meat ordered and none on the taco, both
// names are "none", so they match and the empty schedule costs nothing. The gold tool flags stay
// false here.
grading::GrillInput grillInputOf(GameModule& game, const Taco& taco, const Order& order) {
    grading::GrillInput in;
    for (const auto& entry : order) {
        if (!entry.empty() && MeatManager::isMeat(entry.front())) {
            in.orderedMeat = entry.front();
            break;
        }
    }
    if (!taco.meatData) {
        in.meatType = "none";
        return in;
    }
    const MeatData& meat = *taco.meatData;
    in.meatType = meat.meatType;
    in.actionLog = meat.actionLog;
    in.flips = meat.getFlips();
    in.cuts = meat.getCuts();
    // Schedule and targets follow the meat actually cooked; a mismatch with the order is already
    // graded 0 by gradeGrilling.
    if (MeatManager::isMeat(meat.meatType) && game.meatManager) {
        in.schedule = game.meatManager->getCookActionTriggers(meat.meatType);
        in.targetFlips = game.meatManager->getTargetFlips(meat.meatType);
        in.targetCuts = game.meatManager->getTargetCuts(meat.meatType);
    }
    return in;
}

// Leaves ownsShellSign false. Neither callback captures anything, so the input can outlive the
// taco and the order.
grading::BuildInput buildInputOf(GameModule& /*game*/, const Taco& taco, const Order& order) {
    grading::BuildInput in;
    in.order = order;
    in.shellType = taco.shellType;
    in.layerTypes = taco.layerTypes;
    in.layerNodeTallies = taco.layerNodeTallies;
    for (const auto& bins : taco.layerNodeDistributions) {
        in.layerNodeDistributions.push_back(bins);
    }
    in.isMeat = [](std::string_view id) { return MeatManager::isMeat(id); };
    // Builds a topping on every call just to read its capacity. The has check comes first, so an
    // unknown id yields 0 and is never passed to create.
    in.capacity = [](std::string_view id) {
        return Topping::has(id) ? static_cast<double>(Topping::create(id)->capacity) : 0.0;
    };
    return in;
}

ValidItems validItemsOf(const Taco& taco, const Order& order) {
    return {taco.getValidToppings(order), taco.getValidShell(order), taco.getValidMeat(order)};
}

}  // namespace tacoGame
