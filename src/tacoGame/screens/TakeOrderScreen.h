#pragma once
// The order-taking close-up: the customer at the front of the order line recites the order,
// item by item, onto a new ticket, then the station hands back to the counter.
#include <array>
#include <memory>

#include "host/DisplayObjectContainer.h"
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class Customer;
class Ticket;

class TakeOrderScreen : public StationScreen {
  public:
    explicit TakeOrderScreen(GameModule& game);

    void initializeOrder();
    // The recital is over: back to the counter.
    void finishPlacingOrder();
    void updateScreen() override;

    // Frames between two items by the customer's seal (clamped to 0..3).
    static int itemSpacingFor(int seal);
    // The background's frame by the cycle frame: 1 by day, 2 in the evening, 3 at closing.
    static int backgroundFrameFor(int gameplayTimer);

    static constexpr double customerScale = 1.14;
    static constexpr double customerX = 280;
    static constexpr double customerY = 95;
    static constexpr int shorterTimingSpacing = 15;
    static constexpr std::array<int, 4> sealSpacing = {40, 30, 20, 10};
    static constexpr int restartAfter = 150;
    static constexpr unsigned closerGlow = 0xD30900;
    static constexpr unsigned normalGlow = 0x335C1B;

    int whichStep = -1;
    int stepTimer = 0;
    int useTimingSpacing = shorterTimingSpacing;
    int timingSpacing = 40;
    bool isPlacingOrder = false;
    std::shared_ptr<Customer> currentCustomer;
    std::shared_ptr<Ticket> currentTicket;
    int timeActivated = -1;
    bool triedToRestart = false;

  protected:
    void onActivate() override;
    void onDeactivate() override;

  private:
    void takeStep();
    int cycleFrame() const;
    bool noCustomerAsked_ = false;
};

// Sets the first filter of the name's field to a glow of the colour, as its only filter.
void setNameGlow(host::DisplayObjectContainer& clip, unsigned color);

}  // namespace tacoGame
