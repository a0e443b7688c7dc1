#include "tacoGame/screens/ServiceLinks.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/CustomerManager.h"

// The customers' walks and the taco's tray are not in this build yet: no customer stands at
// the counter or waits, and the taco carries no ticket. Each call is what the stations make
// once they are.

namespace tacoGame {

std::shared_ptr<Customer> frontOfOrderLine(GameModule& game) {
    if (!game.customerManager || game.customerManager->orderline.empty()) {
        return nullptr;
    }
    return game.customerManager->orderline.front();
}

std::shared_ptr<Customer> waitingCustomer(GameModule& /*game*/, int /*customerType*/) {
    return nullptr;
}

CustomerFacts factsOf(const Customer& /*customer*/) {
    return {};
}

void refetchOrder(GameModule& /*game*/, Customer& /*customer*/) {}
void playFigure(Customer& /*customer*/, std::string_view /*label*/) {}
void sendToTakeOrder(Customer& /*customer*/) {}
void sendToLeaveLine(Customer& /*customer*/) {}
void sendToReceiveOrder(Customer& /*customer*/) {}
void deleteServed(GameModule& /*game*/, Customer& /*customer*/) {}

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
