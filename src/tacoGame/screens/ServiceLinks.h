#pragma once
// What the order-taking and serving stations read of the customers and the served taco, and
// the calls they make on them, in one place: the stations' own rules stay in the stations.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tacoGame/data/CustomerDataFile.h"
#include "tacoGame/screens/ServeGrading.h"

namespace host {
class DisplayObjectContainer;
}

namespace tacoGame {

class Customer;
class GameModule;
class Taco;

struct CustomerFacts {
    int customerType = 0;
    std::string customerName;
    bool isCloser = false;
    Order order;
    int timeEntered = 0;
    int timeOrderTaken = 0;
    int longestCookingTime = 0;
};

// The front customer of the order line, or none.
std::shared_ptr<Customer> frontOfOrderLine(GameModule& game);
// The customer waiting for the ticket's number (moved from the leave line when walking
// there), or none.
std::shared_ptr<Customer> waitingCustomer(GameModule& game, int customerType);
CustomerFacts factsOf(const Customer& customer);
// Refetches a missing or empty order for the customer.
void refetchOrder(GameModule& game, Customer& customer);
void playFigure(Customer& customer, std::string_view label);
void sendToTakeOrder(Customer& customer);
void sendToLeaveLine(Customer& customer);
void sendToReceiveOrder(Customer& customer);
void deleteServed(GameModule& game, Customer& customer);

// The served taco.
int attachedCustomerType(const Taco& taco);  // 0 without a ticket
void moveTacoToGiveOrder(Taco& taco);
grading::GrillInput grillInputOf(GameModule& game, const Taco& taco, const Order& order);
grading::BuildInput buildInputOf(GameModule& game, const Taco& taco, const Order& order);
struct ValidItems {
    std::vector<std::string> toppings;
    std::string shell;
    std::string meat;
};
ValidItems validItemsOf(const Taco& taco, const Order& order);

}  // namespace tacoGame
