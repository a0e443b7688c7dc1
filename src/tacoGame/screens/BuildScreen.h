#pragma once
// The build station: topping bins, sauce bottles and the taco queue.
#include <deque>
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
    // Tacos poured at the grill wait here, oldest first; only this station takes them.
    std::deque<std::shared_ptr<Taco>> tacoQueue;

    // Where a taco's shell sits inside its holder at this station.
    static constexpr double tacoX = 244;
    static constexpr double tacoY = 279;
};

}  // namespace tacoGame
