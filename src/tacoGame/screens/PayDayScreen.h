#pragma once
// The weekly pay day: the wage is added to the player's money.
// Plays its clip on top of the overlay; at the clip's last frame it hands over to the next
// screen and asks for its own removal.
#include <memory>

#include "host/EventDispatcher.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class PayDayScreen {
  public:
    explicit PayDayScreen(GameModule& game);
    ~PayDayScreen();
    PayDayScreen(const PayDayScreen&) = delete;
    PayDayScreen& operator=(const PayDayScreen&) = delete;

    void updateScreen();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;

  private:
    host::ListenerId frameListener_ = 0;
};

}  // namespace tacoGame
