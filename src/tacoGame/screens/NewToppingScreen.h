#pragma once
// The announcement of a newly unlocked item; one item per day.
#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class NewToppingScreen : public PlayedOnceScreen {
  public:
    explicit NewToppingScreen(GameModule& game);

  protected:
    void finished() override;
};

}  // namespace tacoGame
