/*
 * Builds a frame listener around a step and chooses, once at creation, between one that runs
 * regardless of pause and one that checks for it every frame.
 */
#include "tacoGame/events/FrameHandler.h"

#include <utility>

#include "host/Event.h"
#include "tacoGame/core/GameModule.h"

namespace tacoGame {

host::ScopedListener frameHandler(GameModule& game, host::EventDispatcher& target,
                                  WhilePaused whilePaused, std::function<void()> step) {
    if (whilePaused == WhilePaused::moves) {
        return host::ScopedListener(target, host::ev::enterFrame,
                                    [step = std::move(step)](host::Event&) { step(); });
    }
    // `game` is captured by reference, so it must outlive the returned handle.
    return host::ScopedListener(target, host::ev::enterFrame,
                                [&game, step = std::move(step)](host::Event&) {
                                    if (!game.isPaused) {
                                        step();
                                    }
                                });
}

}  // namespace tacoGame
