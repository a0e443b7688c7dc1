#pragma once
// The weekly pay day: the wage is paid into the player's money and counted for the badges, and
// the chosen worker celebrates under a starburst with the amount.
#include "tacoGame/screens/HatDressing.h"
#include "tacoGame/screens/PlayedOnceScreen.h"

namespace tacoGame {

class PayDayScreen : public PlayedOnceScreen {
  public:
    explicit PayDayScreen(GameModule& game);
    ~PayDayScreen() override;

    void destroy();

    // The frame on which the coins sound and the starburst opens.
    static constexpr int moneyFrame = 40;
    HatClips hat;

  protected:
    void frameShown(int frame) override;
    void finished() override;
};

}  // namespace tacoGame
