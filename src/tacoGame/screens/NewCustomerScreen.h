#pragma once
// The announcement of a customer who comes for the first time (or of the one who still waits).
// Plays its clip on top of the overlay; at the clip's last frame it hands over to the next
// screen and asks for its own removal.
#include <memory>

#include "host/EventDispatcher.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class NewCustomerScreen {
  public:
    explicit NewCustomerScreen(GameModule& game);
    ~NewCustomerScreen();
    NewCustomerScreen(const NewCustomerScreen&) = delete;
    NewCustomerScreen& operator=(const NewCustomerScreen&) = delete;

    void updateScreen();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;

  private:
    host::ListenerId frameListener_ = 0;
};

}  // namespace tacoGame
