#pragma once
// The game window (SDL2): shows the stage stretched to the window on both axes (exact fit),
// drawn at the window's own size; feeds mouse, keyboard and text input to the stage; paces
// frames at the stage's frame rate with a fixed step.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/CairoHandles.h"
#include "host/Geometry.h"

struct SDL_Window;
union SDL_Event;

namespace host {

class Stage;
class StageView;

// No display to open a window on (no X server, no video driver).
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Exact fit: a window point to the stage point under it (both axes stretched independently).
Point windowToStage(Point window, double windowWidth, double windowHeight, double stageWidth,
                    double stageHeight);

// The runtime's key code for an SDL key (letters as upper-case ASCII, digits, Enter 13, arrows
// 37 to 40 ...); 0 for keys it has none for.
unsigned keyCodeForSdlKey(int sdlKey);

// Fixed-step pacing: one frame per period. `next(now)` gives the time the following frame is
// due. A frame that ran late moves the schedule to now instead of owing the missed frames, so a
// slow frame never makes the game run a burst or faster afterwards.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    explicit FramePacer(Clock::time_point start) : due_(start) {}
    Clock::time_point next(Clock::time_point now, Clock::duration period) {
        due_ += period;
        if (due_ <= now) {
            due_ = now;
        }
        return due_;
    }

  private:
    Clock::time_point due_;
};

class Window {
  public:
    // How frames reach the screen. The window's pixels are drawn in software either way;
    // accelerated presentation hands them to the display through a GPU texture, which on a
    // machine without a GPU driver means a software OpenGL: extra threads, memory and CPU for
    // nothing. Automatic: software unless the machine has a GPU render node. The environment
    // variable SDL_FRAMEBUFFER_ACCELERATION ("0"/"1") overrides any choice.
    enum class Presentation { Automatic, Software, Accelerated };

    struct Options {
        int width = 640;
        int height = 480;
        std::string title;
        Presentation presentation = Presentation::Automatic;
    };

    // Opens the window for the stage (shown at once). Throws NoDisplayError with a message
    // for the player when no display is available.
    Window(Stage& stage, Options options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs until the window is closed or `keepRunning` says no (checked once per frame, after
    // the frame is shown). `frame` runs one game frame (the stage's tick and whatever the
    // caller needs around it). Frames are paced at the stage's frame rate, one tick per shown
    // frame: a slow frame delays the next one and never makes the game catch up in a burst.
    void run(const std::function<void()>& frame, const std::function<bool()>& keepRunning = {});

    // One pass without pacing: handle pending input, run `frame`, draw. For tests.
    void step(const std::function<void()>& frame);
    // Handle pending input only; false once the window was asked to close.
    bool pumpEvents();
    // Draw the stage and show it; skipped when nothing the stage draws changed since the last
    // frame shown and the window needs no repaint.
    void present();
    // Frames actually drawn and shown so far.
    long framesShown() const;

    bool closed() const { return closed_; }
    SDL_Window* sdlWindow() const { return window_; }
    // The window size in the units of mouse coordinates.
    int width() const;
    int height() const;

  private:
    void handle(const SDL_Event& e);
    Point toStage(double wx, double wy) const;

    Stage& stage_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<StageView> view_;
    bool closed_ = false;
    bool captured_ = false;
    bool handShown_ = false;
    void* arrowCursor_ = nullptr;
    void* handCursor_ = nullptr;
    // The window surface last drawn into: another one holds nothing yet.
    const void* shownSurface_ = nullptr;
    bool repaint_ = true;
    // Drawn into when the window's pixels have another layout than cairo's.
    cairo::Surface canvas_;
};

}  // namespace host
