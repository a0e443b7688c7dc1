// The game window on a virtual X server: input reaches the stage through the exact-fit
// mapping, and the window shows what a stage screenshot shows.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/BitmapData.h"
#include "host/Event.h"
#include "host/Filter.h"
#include "host/Png.h"
#include "host/Renderer.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/Window.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        doc = std::make_shared<Sprite>();
        stage.addChild(doc);
        button = std::make_shared<Sprite>();
        button->graphics().beginFill(0xC03020);
        button->graphics().drawRect(0, 0, 100, 50);
        button->graphics().endFill();
        button->setPosition(100, 100);
        doc->addChild(button);
        button->addEventListener(ev::click, [this](Event& e) {
            ++clicks;
            clickAt = {e.as<MouseEvent>()->stageX, e.as<MouseEvent>()->stageY};
        });
        stage.addEventListener(ev::mouseUp, [this](Event& e) {
            ++releases;
            releaseAt = {e.as<MouseEvent>()->stageX, e.as<MouseEvent>()->stageY};
        });
        try {
            window = std::make_unique<Window>(stage, Window::Options{});
        } catch (const NoDisplayError& e) {
            GTEST_SKIP() << e.what();
        }
    }

    // Sizes the window and waits until the window system has taken the size.
    void resize(int w, int h) {
        SDL_SetWindowSize(window->sdlWindow(), w, h);
        for (int i = 0; i < 100 && (window->width() != w || window->height() != h); ++i) {
            window->pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(window->width(), w);
        ASSERT_EQ(window->height(), h);
    }

    void push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window->sdlWindow());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(window->sdlWindow());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void frame() {
        window->step([this] { stage.tick(); });
    }

    // The window's pixels equal a screenshot of the stage at 640 by 480.
    void expectShowsTheScreenshot();

    void pushKey(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->sdlWindow());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    void pushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window->sdlWindow());
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    Stage stage;
    std::shared_ptr<Sprite> doc, button;
    std::unique_ptr<Window> window;
    int clicks = 0, releases = 0;
    // Where the events said the pointer was (the real pointer of the X server may move later).
    Point clickAt, releaseAt;
};

TEST_F(WindowTest, AClickReachesTheObjectThroughTheStretchedWindow) {
    resize(1280, 720);  // x doubled, y stretched by 1.5
    // Stage (150, 125) inside the button is window (300, 187.5).
    push(SDL_MOUSEMOTION, 300, 188);
    push(SDL_MOUSEBUTTONDOWN, 300, 188);
    push(SDL_MOUSEBUTTONUP, 300, 188);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(clickAt.x, 150, 0.01);
    EXPECT_NEAR(clickAt.y, 125.33, 0.01);
    // Stage (150, 160) lies below the button: window (300, 240).
    push(SDL_MOUSEBUTTONDOWN, 300, 240);
    push(SDL_MOUSEBUTTONUP, 300, 240);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, AReleaseOutsideTheWindowStillArrives) {
    push(SDL_MOUSEBUTTONDOWN, 150, 120);
    push(SDL_MOUSEMOTION, -40, 700);
    push(SDL_MOUSEBUTTONUP, -40, 700);
    frame();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_DOUBLE_EQ(releaseAt.x, -40);
    EXPECT_DOUBLE_EQ(releaseAt.y, 700);
}

TEST_F(WindowTest, TypedTextReachesTheFocusedField) {
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    doc->addChild(field);
    stage.setFocus(field.get());
    pushText("Zé");
    frame();
    EXPECT_EQ(field->text(), "Zé");
}

// A name typed the way the slot screen takes it: text through text input (filtered by the
// field), Backspace and Enter as key presses with the runtime's key codes.
TEST_F(WindowTest, ANameIsTypedEditedAndEntered) {
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    field->setRestrict(std::string("A-Za-z0-9 '\\-"));
    doc->addChild(field);
    stage.setFocus(field.get());
    std::vector<unsigned> keys;
    field->addEventListener(ev::keyDown,
                            [&keys](Event& e) { keys.push_back(e.as<KeyboardEvent>()->keyCode); });
    for (const char* typed : {"O", "'", "B", "r", "i", "e", "n", "-", "2", " ", "x", "!"}) {
        pushText(typed);
    }
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_RETURN);
    frame();
    EXPECT_EQ(field->text(), "O'Brien-2 ");
    EXPECT_EQ(keys, (std::vector<unsigned>{key::Backspace, key::Enter}));
}

// The game changes its frame rate while it runs (the logo sets 24, then 30): the next frame
// is paced at the new rate.
TEST_F(WindowTest, RunPacesAtTheRateSetDuringTheRun) {
    stage.setFrameRate(1000);
    int frames = 0;
    Clock::time_point changed{};
    window->run(
        [&] {
            stage.tick();
            if (++frames == 3) {
                stage.setFrameRate(10);
                changed = Clock::now();
            }
        },
        [&] { return frames < 6; });
    EXPECT_EQ(frames, 6);
    // Three frames paced at 10 per second follow the change.
    EXPECT_GE(Clock::now() - changed, std::chrono::milliseconds(290));
}

// The game clock moves by one frame's time per frame, however long a frame really took.
TEST_F(WindowTest, ASlowFrameDoesNotMoveTheGameClockFurther) {
    stage.setFrameRate(50);
    int frames = 0;
    double first = 0;
    window->run(
        [&] {
            stage.tick();
            if (++frames == 1) {
                first = stage.clockMs();
            }
            if (frames == 2) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
            }
        },
        [&] { return frames < 5; });
    EXPECT_DOUBLE_EQ(stage.clockMs() - first, 4 * 20.0);
}

TEST_F(WindowTest, ShowsExactlyWhatAScreenshotShows) {
    auto disc = std::make_shared<Shape>();
    disc->graphics().beginFill(0x3070C0);
    disc->graphics().drawCircle(320, 240, 77.5);
    disc->graphics().endFill();
    doc->addChild(disc);
    resize(640, 480);
    frame();
    expectShowsTheScreenshot();
}

// Frames that redraw only what changed (a disc moving, the button hiding and coming back)
// leave the window showing what a whole screenshot shows.
TEST_F(WindowTest, FramesThatRedrawWhatChangedStillShowTheWholeFrame) {
    auto disc = std::make_shared<Shape>();
    disc->graphics().beginFill(0x3070C0, 0.7);
    disc->graphics().drawCircle(0, 0, 40.5);
    disc->graphics().endFill();
    doc->addChild(disc);
    resize(640, 480);
    for (int t = 0; t < 6; ++t) {
        disc->setPosition(100 + 37.3 * t, 200 + 11.6 * t);
        button->setVisible(t % 3 != 1);
        frame();
    }
    expectShowsTheScreenshot();
}

void WindowTest::expectShowsTheScreenshot() {
    SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 640);
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
    Renderer().renderStage(stage, shot, 640, 480);
    cairo_surface_flush(shot);
    SDL_Surface* shotSdl = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(shot), 640, 480, 32, cairo_image_surface_get_stride(shot),
        SDL_PIXELFORMAT_RGB888);
    SDL_Surface* a = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGB888, 0);
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        const auto* pa =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* pb = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(shotSdl->pixels) + y * shotSdl->pitch);
        for (int x = 0; x < 640; ++x) {
            differing += (pa[x] & 0xFFFFFF) != (pb[x] & 0xFFFFFF);
        }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(a);
    SDL_FreeSurface(shotSdl);
    cairo_surface_destroy(shot);
}

// The screenshot file holds the very pixels the window shows at 640 by 480, filters and blend
// modes included.
TEST_F(WindowTest, TheScreenshotFileHoldsWhatTheWindowShows) {
    auto disc = std::make_shared<Shape>();
    disc->graphics().beginFill(0x3070C0, 0.6);
    disc->graphics().drawCircle(300, 220, 90.3);
    disc->graphics().endFill();
    disc->setFilters({GlowFilter{.color = 0xFFCC00, .blurX = 12, .blurY = 12}});
    doc->addChild(disc);
    auto over = std::make_shared<Shape>();
    over->graphics().beginFill(0x80FF40);
    over->graphics().drawEllipse(250, 180, 200.5, 120.25);
    over->graphics().endFill();
    over->setBlendMode(BlendMode::Multiply);
    doc->addChild(over);
    resize(640, 480);
    frame();
    const auto file = std::filesystem::temp_directory_path() /
                      ("window_shot_" + std::to_string(::getpid()) + ".png");
    writeStagePng(stage, file);
    const auto shot = readPng(file);
    std::filesystem::remove(file);
    ASSERT_EQ(shot->width(), 640);
    ASSERT_EQ(shot->height(), 480);
    SDL_Surface* a = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(window->sdlWindow()),
                                              SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(a, nullptr);
    int differing = 0, translucent = 0;
    std::string first;
    for (int y = 0; y < 480; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        for (int x = 0; x < 640; ++x) {
            translucent += (shot->getPixel32(x, y) >> 24) != 0xFFu;
            if ((row[x] & 0xFFFFFF) != shot->getPixel(x, y) && differing++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(translucent, 0);
    EXPECT_EQ(differing, 0) << "first at " << first;
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(a);
}

}  // namespace
}  // namespace host
