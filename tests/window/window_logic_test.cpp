// The window's arithmetic that needs no display, beyond the cases the renderer tests cover:
// non-uniform stretches, the name entry's keys, a frame-rate change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "host/Event.h"
#include "host/Window.h"

namespace host {
namespace {

// Both axes stretched, each by its own factor.
TEST(WindowToStage, EachAxisHasItsOwnScale) {
    struct Case {
        double winW, winH, wx, wy, sx, sy;
    };
    const std::vector<Case> cases = {
        {1280, 720, 300, 187.5, 150, 125},    // x halved, y by 2/3
        {800, 1200, 200, 900, 160, 360},      // x by 0.8, y by 0.4
        {320, 960, 160, 960, 320, 480},       // x doubled, y halved; the far corner
        {1280, 720, -40, 800, -20, 533.333},  // outside the window (a held button)
    };
    for (const Case& c : cases) {
        const Point p = windowToStage({c.wx, c.wy}, c.winW, c.winH, 640, 480);
        EXPECT_NEAR(p.x, c.sx, 0.001) << c.winW << "x" << c.winH << " at " << c.wx;
        EXPECT_NEAR(p.y, c.sy, 0.001) << c.winW << "x" << c.winH << " at " << c.wy;
    }
}

// The keys a name is typed and entered with, and editing keys.
TEST(KeyCodeForSdlKey, NameEntryAndEditingKeys) {
    struct Case {
        int sdl;
        unsigned code;
    };
    const std::vector<Case> cases = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_SPACE, 32},
        {SDLK_QUOTE, 222},
        {SDLK_MINUS, 189},
        {SDLK_RETURN, key::Enter},
        {SDLK_KP_ENTER, key::Enter},
        {SDLK_BACKSPACE, key::Backspace},
        {SDLK_DELETE, key::Delete},
        {SDLK_LEFT, key::Left},
        {SDLK_KP_0, 96},
        {SDLK_KP_9, 105},
        {SDLK_UNKNOWN, 0},
        {SDLK_APPLICATION, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCodeForSdlKey(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
    }
}

// The game switches from 24 to 30 frames a second while running: the frame after the switch
// is due one new period later, not an old one.
TEST(FramePacer, ARateChangeTakesEffectOnTheNextFrame) {
    using Clock = FramePacer::Clock;
    const Clock::time_point t0{};
    FramePacer pacer(t0);
    const auto at24 =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 24));
    const auto at30 =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
    Clock::time_point due = pacer.next(t0, at24);
    EXPECT_EQ(due, t0 + at24);
    due = pacer.next(due, at30);
    EXPECT_EQ(due, t0 + at24 + at30);
    due = pacer.next(due, at30);
    EXPECT_EQ(due, t0 + at24 + 2 * at30);
}

}  // namespace
}  // namespace host
