#pragma once
// The counter station: the lobby, the order line and the worker at the till.
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class OrderScreen : public StationScreen {
  public:
    explicit OrderScreen(GameModule& game);

    // The order tab's visit count toward forcing a customer in.
    void registerClickForForcing();

  protected:
    void onActivate() override;
};

}  // namespace tacoGame
