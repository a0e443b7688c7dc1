#pragma once
// The weekly pay day: the wage is added to the player's money.
#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class PayDayScreen : public PlayedOnceScreen {
  public:
    explicit PayDayScreen(GameModule& game);

  protected:
    void finished() override;
};

}  // namespace tacoGame
