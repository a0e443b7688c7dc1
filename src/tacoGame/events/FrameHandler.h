#pragma once
// A day object that moves on a per-frame handler of its own, outside the cycle, says with this
// whether a pause stops it. What each one does is written in docs/game.md.
#include <functional>

#include "host/ScopedListener.h"

namespace host {
class EventDispatcher;
}

namespace tacoGame {

class GameModule;

enum class WhilePaused {
    stands,  // the step is skipped while the game is paused
    moves,   // the step runs paused or not
};

// Runs `step` on every frame event of `target` until the handle is reset or dropped.
host::ScopedListener frameHandler(GameModule& game, host::EventDispatcher& target,
                                  WhilePaused whilePaused, std::function<void()> step);

}  // namespace tacoGame
