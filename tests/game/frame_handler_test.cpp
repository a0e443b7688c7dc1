// Own per-frame handlers of the day's objects: a pause skips the steps that stand and leaves
// the ones that move running; a dropped handle stops both.
#include <gtest/gtest.h>

#include <memory>

#include "game/support/StageFixture.h"
#include "host/Sprite.h"
#include "tacoGame/events/FrameHandler.h"

namespace {

using tacoGame::WhilePaused;

class FrameHandlers : public tacoGame::testing::StageFixture {};

TEST_F(FrameHandlers, APauseSkipsOnlyTheStepsThatStand) {
    struct Case {
        const char* what;
        WhilePaused whilePaused;
        bool runsPaused;
    };
    const Case cases[] = {{"stands", WhilePaused::stands, false},
                          {"moves", WhilePaused::moves, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = std::make_shared<host::Sprite>();
        stage->addChild(target);
        int steps = 0;
        auto handler = tacoGame::frameHandler(*game, *target, c.whilePaused, [&] { ++steps; });
        game->isPaused = true;
        ticks(2);
        const int paused = c.runsPaused ? 2 : 0;
        EXPECT_EQ(steps, paused);
        game->isPaused = false;
        ticks(3);
        EXPECT_EQ(steps, paused + 3);
        handler.reset();
        ticks(1);
        EXPECT_EQ(steps, paused + 3);
        stage->removeChild(*target);
    }
}

}  // namespace
