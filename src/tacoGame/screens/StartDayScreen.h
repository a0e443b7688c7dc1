#pragma once
// The start-of-day animation: shows the day and, at its end, starts the day.
#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class StartDayScreen : public PlayedOnceScreen {
  public:
    explicit StartDayScreen(GameModule& game);

  protected:
    void finished() override;
};

}  // namespace tacoGame
