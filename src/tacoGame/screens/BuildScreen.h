#pragma once
// The build station: topping bins, sauce bottles and the taco queue.
#include <memory>

#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class Taco;

class BuildScreen : public StationScreen {
  public:
    explicit BuildScreen(GameModule& game);

    // After serving: the served taco goes, the next queued taco comes.
    void restoreAfterServing();

    std::shared_ptr<Taco> currentTaco;
};

}  // namespace tacoGame
