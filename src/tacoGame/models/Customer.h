#pragma once
// One visit of one roster customer on one working day: who it is, today's order, when it came
// and when its order was taken, which of the lobby's three lines it stands in, and its figure,
// which walks through the lobby and stands at the two close-up counters.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/ScopedListener.h"
#include "tacoGame/data/CustomerDataFile.h"

namespace host {
class DisplayObjectContainer;
class MovieClip;
}  // namespace host

namespace tacoGame {

class GameModule;

enum class CustomerLine { orderline, leaveline, waitline };
// "orderline", "leaveline", "waitline".
std::string_view lineText(CustomerLine line);

class Customer {
  public:
    // Creates the customer with its figure, puts it at the back of the order line walking in
    // from the right, and counts it as today's customer.
    static std::shared_ptr<Customer> create(GameModule& game, int number);

    Customer(GameModule& game, int number);
    ~Customer();
    Customer(const Customer&) = delete;
    Customer& operator=(const Customer&) = delete;

    // The order-taking station takes the customer to its counter (it stays first in the order
    // line), and sends it off when left.
    void moveToTakeOrder();
    void moveToLeaveLine();
    // Into the back of the wait line: at the right end of the leave line, or at once when its
    // ticket reaches the serving station first.
    void moveToWaitLine();
    // The serving station shows the customer at its counter (it stays in the wait line).
    void moveToReceiveOrder();
    // New places given by the manager: a standing customer jumps there, a walking one walks on.
    void shiftInOrderLine(double x);
    void shiftInWaitLine(double x);
    // One frame of the walk; nothing while the game is paused.
    void walkCustomer();
    // Ticks needed by the order's slowest meat; 0 when it holds no meat.
    int getLongestCookingTime() const;
    void destroy();

    // Places the figure in a counter's holder (the two close-up stations use it).
    void standAt(host::DisplayObjectContainer& holder, double scale, double x, double y);

    GameModule& gameObj;
    int customerType;
    std::string customerName = "Some Guy";
    bool isCloser = false;
    Order order;
    int timeEntered = 0;
    int timeOrderTaken = 0;
    CustomerLine currentLine = CustomerLine::orderline;
    bool isWalking = false;
    static constexpr double walkSpeed = 4;
    int walkDir = -1;
    double targetX = 0;
    std::shared_ptr<host::MovieClip> clip;

  private:
    void enterOrderLine(const std::shared_ptr<Customer>& self);
    void startWalking();
    void setLogoFrame(int frame) const;
    bool isFirstInOrderLine() const;

    host::ScopedListener walk_;
};

}  // namespace tacoGame
