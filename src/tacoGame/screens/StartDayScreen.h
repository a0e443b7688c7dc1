#pragma once
// The start-of-day animation: shows the day and, at its end, starts the day.
// Plays its clip on top of the overlay; at the clip's last frame it hands over to the next
// screen and asks for its own removal.
#include <memory>

#include "host/EventDispatcher.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class StartDayScreen {
  public:
    explicit StartDayScreen(GameModule& game);
    ~StartDayScreen();
    StartDayScreen(const StartDayScreen&) = delete;
    StartDayScreen& operator=(const StartDayScreen&) = delete;

    void updateScreen();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;

  private:
    host::ListenerId frameListener_ = 0;
};

}  // namespace tacoGame
