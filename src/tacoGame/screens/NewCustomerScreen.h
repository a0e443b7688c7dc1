#pragma once
// The announcement of a customer who comes for the first time (or of the one who still waits).
#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class NewCustomerScreen : public PlayedOnceScreen {
  public:
    explicit NewCustomerScreen(GameModule& game);

  protected:
    void finished() override;
};

}  // namespace tacoGame
