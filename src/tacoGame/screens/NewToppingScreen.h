#pragma once
// The announcement of a newly unlocked item; one item per day.
// Plays its clip on top of the overlay; at the clip's last frame it hands over to the next
// screen and asks for its own removal.
#include <memory>

#include "host/EventDispatcher.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class NewToppingScreen {
  public:
    explicit NewToppingScreen(GameModule& game);
    ~NewToppingScreen();
    NewToppingScreen(const NewToppingScreen&) = delete;
    NewToppingScreen& operator=(const NewToppingScreen&) = delete;

    void updateScreen();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;

  private:
    host::ListenerId frameListener_ = 0;
};

}  // namespace tacoGame
