#pragma once
// The order-taking close-up: the customer recites the order onto a new ticket.
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class TakeOrderScreen : public StationScreen {
  public:
    explicit TakeOrderScreen(GameModule& game);

    void initializeOrder();
    // The recital is over: back to the counter.
    void finishPlacingOrder();

  protected:
    void onActivate() override;
};

}  // namespace tacoGame
