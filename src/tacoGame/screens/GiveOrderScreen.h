#pragma once
// The serving close-up: the finished taco is handed over and graded.
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class GiveOrderScreen : public StationScreen {
  public:
    explicit GiveOrderScreen(GameModule& game);

    // Scale and place of the served taco's holder inside burger_holder.
    static constexpr double trayScale = 0.5;
    static constexpr double trayX = 50;
    static constexpr double trayY = 180;

  protected:
    void onDeactivate() override;
};

}  // namespace tacoGame
