#pragma once
// The grill station: burners, pans of meat and the tools.
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class GrillScreen : public StationScreen {
  public:
    explicit GrillScreen(GameModule& game);

    // Silences the grill's sizzle when the pause menu opens.
    void quietSoundWhenPaused();

    // A chicken cut came due while the grill was hidden.
    bool readyToTrainCutting = false;

  protected:
    void onActivate() override;
};

}  // namespace tacoGame
