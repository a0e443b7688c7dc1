/*
 * Shows a Stage in an SDL window and feeds it the window's input. Each frame goes through the same
 * three steps: pumpEvents hands queued events to the stage, the caller's frame function runs, and
 * present draws what changed into the window's surface. Window positions are scaled to stage
 * coordinates and SDL keys turned into numeric key codes before the stage sees them. The
 * constructor either ends with a usable window or throws NoDisplayError with the video subsystem
 * shut down again.
 */
#include "host/Window.h"

#include <SDL.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "host/CairoHandles.h"
#include "host/Stage.h"
#include "host/StageView.h"

namespace host {

// Each axis scales on its own, so the stage fills the window whatever its shape: x 400 in a window
// 800 wide is 275 on a stage 550 wide. A window without area gives the origin instead of a
// division by zero.
Point windowToStage(Point w, double windowWidth, double windowHeight, double stageWidth,
                    double stageHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) {
        return {0, 0};
    }
    return {w.x * stageWidth / windowWidth, w.y * stageHeight / windowHeight};
}

// SDL names letter keys by their lowercase character whatever Shift does, while the codes returned
// here are the uppercase ones: SDLK_a gives 65. Left and right modifiers share a code, and a key
// with no entry gives 0.
unsigned keyCodeForSdlKey(int k) {
    if (k >= SDLK_a && k <= SDLK_z) {
        return static_cast<unsigned>('A' + (k - SDLK_a));
    }
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<unsigned>('0' + (k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        // F1 is 112, so F5 gives 116.
        return static_cast<unsigned>(112 + (k - SDLK_F1));
    }
    // SDL places keypad 0 after keypad 9, so it falls outside this range and has its own case
    // below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) {
        return static_cast<unsigned>(97 + (k - SDLK_KP_1));
    }
    switch (k) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_KP_0:
            return 96;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return 192;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        default:
            return 0;
    }
}

namespace {

// The character a key press stands for, as far as the key alone tells (text arrives separately
// through text input).
char32_t charCodeFor(const SDL_Keysym& key) {
    // Either Shift key counts, but it changes letters only, and Caps Lock is not looked at.
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_DELETE:
            return 127;
        default:
            break;
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        return static_cast<char32_t>((shift ? 'A' : 'a') + (key.sym - SDLK_a));
    }
    // Printable ASCII keys give their unshifted character: Shift+1 still gives '1'. Arrows and
    // function keys have SDL codes far above this range and end up as 0.
    if (key.sym >= 32 && key.sym < 127) {
        return static_cast<char32_t>(key.sym);
    }
    return 0;
}

}  // namespace

namespace {

constexpr const char* kNoDisplayHint = "Run with --headless to play without a window.";

// SDL falls back to drivers that draw nowhere ("offscreen", "dummy") when there is no display;
// those count as no display unless asked for by name (SDL_VIDEODRIVER, as tests do).
// A GPU render node means a real OpenGL driver may be there to present through.
bool gpuRenderNode() {
    // With the error code passed in, a missing or unreadable directory gives an empty iteration
    // and so false, not an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

// Called before the video subsystem starts, so the hint is in place by the time SDL sets up the
// window surface.
void choosePresentation(Window::Presentation p) {
    const bool accelerated = p == Window::Presentation::Accelerated ||
                             (p == Window::Presentation::Automatic && gpuRenderNode());
    // A hint at normal priority: the environment variable still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
}

// Decides from the environment alone, before SDL is started. A driver named through
// SDL_VIDEODRIVER is taken as asked for, whatever it draws to.
bool displayExpected() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
        return true;
    }
#if defined(__linux__)
    // A variable that is set but empty counts as unset.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != 0) || (w != nullptr && *w != 0);
#else
    return true;
#endif
}

// " (DISPLAY=:0)", for the message, or nothing when no display variable is set.
std::string displayNamed() {
    // With both variables set the result has the form " (DISPLAY=:0, WAYLAND_DISPLAY=wayland-0)".
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0) {
            named += std::string(named.empty() ? " (" : ", ") + name + "=" + value;
        }
    }
    return named.empty() ? named : named + ")";
}

}  // namespace

Window::Window(Stage& stage, Options options) : stage_(stage) {
    // Comes before any SDL call, so this throw has nothing to undo. The destructor does not run
    // when a constructor throws, so the later failures after a successful SDL_InitSubSystem must
    // each quit the subsystem themselves.
    if (!displayExpected()) {
        throw NoDisplayError(
            std::string("cannot open a window: no display (DISPLAY is not set). ") +
            kNoDisplayHint);
    }
    // The click that gives the window focus also reaches the stage as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Asks the X11 window manager to keep compositing the desktop while this window is open.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    choosePresentation(options.presentation);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw NoDisplayError(std::string("cannot open a window: no display available (") +
                             SDL_GetError() + "). " + kNoDisplayHint);
    }
    // A DISPLAY that names no running server still gets this far: SDL then settles on a
    // driver that draws nowhere, and the game would run unseen.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver != nullptr &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw NoDisplayError(std::string("cannot open a window: no display could be reached") +
                                 displayNamed() + ". " + kNoDisplayHint);
        }
    }
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
        // Copied before the subsystem shuts down, since later SDL calls may overwrite the error
        // text.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplayError("cannot open a window (" + reason + "). " + kNoDisplayHint);
    }
    SDL_SetWindowMinimumSize(window_, 160, 120);
    view_ = std::make_unique<StageView>();
    arrowCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    // SDL_TEXTINPUT events arrive only while text input is on.
    SDL_StartTextInput();
}

// Cursors and window go before the video subsystem they belong to; quitting it here balances the
// constructor's SDL_InitSubSystem.
Window::~Window() {
    if (captured_) {
        SDL_CaptureMouse(SDL_FALSE);
    }
    SDL_StopTextInput();
    if (handCursor_ != nullptr) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(handCursor_));
    }
    if (arrowCursor_ != nullptr) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(arrowCursor_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// Uses the window size in SDL's window coordinates, the same units as mouse events, and reads it
// anew each time because the window can be resized.
Point Window::toStage(double wx, double wy) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return windowToStage({wx, wy}, w, h, stage_.stageWidth(), stage_.stageHeight());
}

// Only the close events touch closed_; the loop that pumps events acts on it later, so the rest of
// the queue is still handled.
void Window::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closed_ = true;
            }
            // The window system may have lost what was shown.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Only noted here; the next present() that gets a surface redraws everything.
                repaint_ = true;
            }
            break;
        case SDL_MOUSEMOTION: {
            const Point p = toStage(e.motion.x, e.motion.y);
            stage_.mouseMove(p.x, p.y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            {
                // mouseDown() takes no position, so the stage must first be told where the click
                // is.
                const Point p = toStage(e.button.x, e.button.y);
                stage_.mouseMove(p.x, p.y);
            }
            // Keep the pointer reported while the button is held, even outside the window,
            // so the release always arrives.
            captured_ = SDL_CaptureMouse(SDL_TRUE) == 0;
            stage_.mouseDown();
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            {
                const Point p = toStage(e.button.x, e.button.y);
                stage_.mouseMove(p.x, p.y);
            }
            // The capture ends before the stage hears of the release, so a slow handler does not
            // hold the pointer.
            if (captured_) {
                SDL_CaptureMouse(SDL_FALSE);
            }
            captured_ = false;
            stage_.mouseUp();
            break;
        case SDL_KEYDOWN:
            // SDL repeats this event while a key is held, and the repeats are passed on too.
            stage_.keyDown(keyCodeForSdlKey(e.key.keysym.sym), charCodeFor(e.key.keysym));
            break;
        case SDL_KEYUP:
            stage_.keyUp(keyCodeForSdlKey(e.key.keysym.sym), charCodeFor(e.key.keysym));
            break;
        case SDL_TEXTINPUT:
            // SDL delivers the typed text as UTF-8, possibly several characters at once.
            stage_.textInput(e.text.text);
            break;
        default:
            break;
    }
}

bool Window::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handle(e);
    }
    // Looked at once the queue is empty, so several moves in one frame cost at most one cursor
    // change. handShown_ remembers which cursor is set, and SDL is called only when that differs.
    const bool hand = stage_.handCursor();
    if (hand != handShown_) {
        SDL_SetCursor(static_cast<SDL_Cursor*>(hand ? handCursor_ : arrowCursor_));
        handShown_ = hand;
    }
    return !closed_;
}

long Window::framesShown() const {
    return view_->framesDrawn();
}

namespace {

// An area's x1 and y1 lie just past its last pixel, so the size is a plain difference: x0 10 and
// x1 30 give a width of 20.
std::vector<SDL_Rect> sdlRects(const std::vector<StageView::Area>& areas) {
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const auto& a : areas) {
        rects.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
    }
    return rects;
}

}  // namespace

// Draws the stage into the window's surface and sends the changed rectangles to the display.
// Pixels in a matching format are drawn in place, others go through canvas_.
void Window::present() {
    // Asked for every frame because a resize invalidates the earlier surface. SDL owns it, so it
    // is not freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    const int w = surface->w, h = surface->h;
    if (w <= 0 || h <= 0) {
        return;
    }
    // A different surface holds nothing drawn before, so it needs a full repaint. repaint_ is
    // cleared only after the early returns above, so a request made while there was no surface is
    // kept for a later frame.
    const bool repaint = repaint_ || surface != shownSurface_;
    repaint_ = false;
    shownSurface_ = surface;
    const Uint32 format = surface->format->format;
    // Both formats keep red, green and blue in the low 24 bits of a native 32-bit word, as
    // CAIRO_FORMAT_RGB24 does; they differ only in the top byte, which cairo leaves unused.
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    std::vector<SDL_Rect> changed;
    if (direct) {
        // Such a surface's pixels may be accessed only while it is locked, so the drawing has to
        // finish before the unlock below.
        if (SDL_MUSTLOCK(surface)) {
            SDL_LockSurface(surface);
        }
        // The window's pixels have cairo's layout: draw straight into them.
        const cairo::Surface target(
            cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                CAIRO_FORMAT_RGB24, w, h, surface->pitch));
        changed = sdlRects(view_->draw(stage_, target.get(), repaint));
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    } else {
        // Another layout: draw into an image of our own and copy what changed over.
        if (!canvas_ || cairo_image_surface_get_width(canvas_.get()) != w ||
            cairo_image_surface_get_height(canvas_.get()) != h) {
            // Kept between frames, so areas that did not change still hold their earlier drawing;
            // only a new size replaces it.
            canvas_ = cairo::imageSurface(CAIRO_FORMAT_RGB24, w, h);
        }
        changed = sdlRects(view_->draw(stage_, canvas_.get(), repaint));
        // Wraps the canvas's pixels without copying them, so freeing this surface leaves the
        // canvas intact. With nothing changed there is nothing to copy and no wrapper is made.
        SDL_Surface* image =
            changed.empty()
                ? nullptr
                : SDL_CreateRGBSurfaceWithFormatFrom(
                      cairo_image_surface_get_data(canvas_.get()), w, h, 32,
                      cairo_image_surface_get_stride(canvas_.get()), SDL_PIXELFORMAT_RGB888);
        if (image != nullptr) {
            for (SDL_Rect r : changed) {
                // SDL_BlitSurface writes the clipped rectangle back into its destination argument.
                // Working on copies keeps `changed` as it was for the update below.
                SDL_Rect to = r;
                SDL_BlitSurface(image, &r, surface, &to);
            }
            SDL_FreeSurface(image);
        }
    }
    if (!changed.empty()) {
        // Only what changed goes to the display.
        SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
    }
}

// One frame without waiting. Unlike run(), it ignores the result of pumpEvents, so the frame is
// still run and presented after a close request.
void Window::step(const std::function<void()>& frame) {
    pumpEvents();
    if (frame) {
        frame();
    }
    present();
}

void Window::run(const std::function<void()>& frame, const std::function<bool()>& keepRunning) {
    using Clock = FramePacer::Clock;
    // Done before the pacer takes its starting time, so this work does not count against the first
    // frame.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        view_->drawAheadNow(stage_, surface->w, surface->h);
    }
    FramePacer pacer(Clock::now());
    while (!closed_) {
        // A close request ends the loop before another frame is run.
        if (!pumpEvents()) {
            break;
        }
        if (frame) {
            frame();
        }
        present();
        // Asked after present(), so the last frame is on screen when the loop ends. An empty
        // function means run until closed.
        if (keepRunning && !keepRunning()) {
            break;
        }
        // The frame rate is read every frame: the game changes it (24, then 30).
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / stage_.frameRate()));
        // Sleeps until a point in time, not for a duration, so the frame's own work comes out of
        // the wait; a time already past returns at once. At 24 frames a second the period is about
        // 41.7 ms.
        std::this_thread::sleep_until(pacer.next(Clock::now(), period));
    }
}

}  // namespace host
