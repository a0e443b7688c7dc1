#include "tacoGame/screens/ServiceLinks.h"

#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/models/Customer.h"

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

void refetchOrder(GameModule& game, Customer& customer) {
    customer.order = game.customerData->getCustomerOrder(customer.customerType);
}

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

// The taco carries no ticket and no layer record in this build yet: the serving station finds
// no customer for it and grades nothing.
int attachedCustomerType(const Taco& /*taco*/) {
    return 0;
}

void moveTacoToGiveOrder(Taco& /*taco*/) {}

grading::GrillInput grillInputOf(GameModule& /*game*/, const Taco& /*taco*/,
                                 const Order& /*order*/) {
    return {};
}

grading::BuildInput buildInputOf(GameModule& /*game*/, const Taco& /*taco*/, const Order& order) {
    grading::BuildInput in;
    in.order = order;
    return in;
}

ValidItems validItemsOf(const Taco& /*taco*/, const Order& /*order*/) {
    return {};
}

}  // namespace tacoGame
