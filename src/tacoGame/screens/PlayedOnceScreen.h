#pragma once
// A screen between two days: its clip plays once on top of the overlay, in silence; at the
// clip's last frame the screen hands over to the next one and asks for its own removal.
#include <memory>
#include <string_view>

#include "host/ScopedListener.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class PlayedOnceScreen {
  public:
    virtual ~PlayedOnceScreen();
    PlayedOnceScreen(const PlayedOnceScreen&) = delete;
    PlayedOnceScreen& operator=(const PlayedOnceScreen&) = delete;

    // At the last frame: stops listening and runs finished.
    void updateScreen();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;

  protected:
    // Builds the clip (required art); the screen fills it, then calls play.
    PlayedOnceScreen(GameModule& game, std::string_view art);
    // Puts the clip on the overlay, silences the music and plays the clip from its start.
    void play();
    // The hand-over: the next screen, then the screen's own remove operation.
    virtual void finished() = 0;
    // Every frame before the last, for screens that act on a frame of their own.
    virtual void frameShown(int /*frame*/) {}

  private:
    host::ScopedListener frameListener_;
};

}  // namespace tacoGame
