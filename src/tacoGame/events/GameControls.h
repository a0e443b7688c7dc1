#pragma once
// The working day's per-frame cycle: the day clock, the HUD's station fade, and the updates of
// the customer manager and the five stations in a fixed order.
#include "host/ScopedListener.h"

namespace host {
class KeyboardEvent;
}

namespace tacoGame {

class GameModule;

class GameControls {
  public:
    explicit GameControls(GameModule& game);
    ~GameControls();
    GameControls(const GameControls&) = delete;
    GameControls& operator=(const GameControls&) = delete;

    void setupGameCycle();
    void removeGameCycle();
    void resetKeyFocus();
    // Listens while a day runs, but no key does anything in the game.
    void keyListener(host::KeyboardEvent& e);
    void gameCycle(host::Event& e);
    void destroy();

    bool cycleAttached() const { return cycleListener_.active(); }

    GameModule& gameObj;
    int gameplayTimer = 0;  // frames of the day not spent paused
    double lastTime = 0;    // the millisecond clock at the previous cycle frame

  private:
    host::ScopedListener cycleListener_;
    host::ScopedListener keyListener_;
};

}  // namespace tacoGame
