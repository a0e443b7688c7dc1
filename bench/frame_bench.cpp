// The game's busiest frames at 640 x 480 and 1280 x 960: the title's iris close, eight animated
// figures with drop shadows over the counter's lobby (and that shadow's filter alone), a scene in
// which every shape moves, the build station's pile with its glows, a screen's first frame with
// empty caches, and the window's present. Scenes are made from the shipped art by name, so they
// measure the real screens as those fill in; a part the art does not have yet is stood in for by a
// drawing of the same kind.
//
// Each benchmark iteration is one frame. `busiest_ms` is the slowest frame of the run after
// its first, the number the frame budget is about (3.3 ms at 640 x 480, 8 ms at 1280 x 960);
// `first_ms` is the first, drawn with empty caches (BM_FirstFrame measures those on their own).
// Run in Release: build/<dir>/frame_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
// The present benchmark needs a display (run under xvfb-run); without one it is skipped.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "host/ArtLibrary.h"
#include "host/BitmapData.h"
#include "host/CairoHandles.h"
#include "host/DisplayObjectContainer.h"
#include "host/FilterEffects.h"
#include "host/MovieClip.h"
#include "host/Renderer.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/Window.h"

namespace {

using namespace host;
using Clock = std::chrono::steady_clock;

const ArtLibrary& art() {
    static const auto lib = [] {
        auto l = std::make_unique<ArtLibrary>();
        l->loadDirectory(std::filesystem::path(TAQUERIA_ASSETS_DIR) / "art");
        return l;
    }();
    return *lib;
}

// The symbol from the art, or the stand-in while the art has none.
std::shared_ptr<DisplayObject> fromArt(const std::string& name,
                                       const std::function<std::shared_ptr<DisplayObject>()>& or_) {
    if (art().has(name)) {
        return art().create(name);
    }
    return or_();
}

using bench::Lcg;

// Times each frame and keeps the slowest.
class FrameTimer {
  public:
    explicit FrameTimer(benchmark::State& state) : state_(state) {}
    ~FrameTimer() {
        state_.counters["busiest_ms"] = busiest_;
        state_.counters["first_ms"] = first_;
    }
    template <class F>
    void frame(F&& f) {
        const auto t0 = Clock::now();
        f();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (frames_++ == 0) {
            first_ = ms;
        } else {
            busiest_ = std::max(busiest_, ms);
        }
    }

  private:
    benchmark::State& state_;
    long frames_ = 0;
    double first_ = 0, busiest_ = 0;
};

struct Target {
    int w, h;
    cairo_surface_t* surface;
    Target(int width, int height)
        : w(width), h(height), surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)) {}
    ~Target() { cairo_surface_destroy(surface); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
};

int widthOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}
int heightOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0)) * 3 / 4;
}

// ---- The iris close -------------------------------------------------------------------------

// The title as the game shows it, closing its iris frame after frame (and opening it again
// once closed, so every frame of the close is measured many times).
void BM_IrisClose(benchmark::State& state) {
    Stage stage;
    auto title = art().createClip("splashScreenMC");
    stage.addChild(title);
    auto* iris = title->child<MovieClip>("iris");
    if (iris == nullptr) {
        state.SkipWithError("the title has no iris");
        return;
    }
    iris->gotoAndPlay("irisout");
    Renderer renderer;
    Target target(widthOf(state), heightOf(state));
    FrameTimer timer(state);
    for (auto _ : state) {
        if (iris->currentFrame() == iris->totalFrames()) {
            iris->gotoAndPlay("irisout");
        }
        stage.tick();
        timer.frame([&] { renderer.renderStage(stage, target.surface, target.w, target.h); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IrisClose)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

// ---- Eight figures over the lobby -----------------------------------------------------------

// A stand-in figure of separate parts (legs, body, arms, head), about as large as a customer.
std::shared_ptr<Sprite> standInFigure(std::uint32_t shirt) {
    auto fig = std::make_shared<Sprite>();
    auto part = [&fig](const std::string& name, std::uint32_t color, double x, double y, double w,
                       double h, bool round) {
        auto s = std::make_shared<Shape>();
        s->graphics().lineStyle(2, 0x3A2010, 1);
        s->graphics().beginFill(color);
        if (round) {
            s->graphics().drawEllipse(-w / 2, -h / 2, w, h);
        } else {
            s->graphics().drawRoundRect(-w / 2, 0, w, h, 10, 10);
        }
        s->graphics().endFill();
        s->setName(name);
        s->setPosition(x, y);
        fig->addChild(s);
    };
    part("legL", 0x304070, -10, 40, 14, 60, false);
    part("legR", 0x304070, 10, 40, 14, 60, false);
    part("body", shirt, 0, -20, 50, 66, false);
    part("armL", shirt, -28, -14, 12, 50, false);
    part("armR", shirt, 28, -14, 12, 50, false);
    part("head", 0xE8B88A, 0, -44, 40, 44, true);
    return fig;
}

void BM_EightFiguresWithShadows(benchmark::State& state) {
    Stage stage;
    stage.addChild(fromArt("orderScreenMC", [] {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(0xD8C8A0);
        s->graphics().drawRect(0, 0, 640, 480);
        s->graphics().endFill();
        return s;
    }));
    std::vector<std::shared_ptr<DisplayObject>> figures;
    const char* bodies[] = {"intro_customer1MC", "intro_customer2MC", "intro_customer3MC",
                            "intro_customer4MC"};
    for (int i = 0; i < 8; ++i) {
        auto fig = standInFigure(0x20A040u + static_cast<std::uint32_t>(i) * 0x151F07u);
        // The customers' own drawings ride on the body while the counter's figures are missing.
        if (art().has(bodies[i % 4])) {
            auto body = art().create(bodies[i % 4]);
            body->setScale(0.35);
            body->setPosition(-20, -30);
            fig->addChild(body);
        }
        fig->setPosition(60 + i * 72.5, 300 + (i % 2) * 40);
        fig->setFilters({DropShadowFilter{6, 45, 0x000000, 0.35, 8, 8, 1, 2, false, false, false}});
        stage.addChild(fig);
        figures.push_back(fig);
    }
    const bool onlyChanges = state.range(1) == 1;
    Renderer renderer;
    if (state.range(2) >= 0) {
        renderer.setWorkerThreads(static_cast<int>(state.range(2)));
    }
    state.SetLabel(std::string(onlyChanges ? "what changed" : "whole frames") +
                   (state.range(2) >= 0 ? ", " + std::to_string(state.range(2)) + " workers" : ""));
    Target target(widthOf(state), heightOf(state));
    FrameTimer timer(state);
    int t = 0;
    for (auto _ : state) {
        // Walking: every figure moves a fraction of a pixel and swings its limbs.
        ++t;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            auto* fig = figures[i]->asContainer();
            const double phase = t * 0.3 + static_cast<double>(i);
            figures[i]->setX(60 + static_cast<double>(i) * 72.5 + 20 * std::sin(t * 0.02 + phase));
            for (const char* limb : {"legL", "armR"}) {
                fig->getChildByName(limb)->setRotation(25 * std::sin(phase));
            }
            for (const char* limb : {"legR", "armL"}) {
                fig->getChildByName(limb)->setRotation(-25 * std::sin(phase));
            }
            fig->getChildByName("head")->setY(-44 + 2 * std::sin(phase * 2));
        }
        stage.tick();
        timer.frame([&] {
            if (onlyChanges) {
                renderer.renderStageChanges(stage, target.surface, target.w, target.h, t == 1);
            } else {
                renderer.renderStage(stage, target.surface, target.w, target.h);
            }
        });
        benchmark::ClobberMemory();
    }
}
// Second argument: 0 draws every frame whole, 1 redraws what changed as the window does. Third:
// the worker threads that draw the turning limbs meanwhile (-1: the renderer's own choice).
BENCHMARK(BM_EightFiguresWithShadows)
    ->ArgsProduct({{640, 1280}, {0, 1}, {-1, 0}})
    ->Unit(benchmark::kMillisecond);

// The figures' shadow alone: the filter run on one figure's layer, as large as the frames make
// it at that window size. Each iteration filters a fresh copy; only the filter is timed.
void BM_FigureShadow(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 640;
    const Filter shadow = DropShadowFilter{6, 45, 0x000000, 0.35, 8, 8, 1, 2, false, false, false};
    auto fig = standInFigure(0x20A040u);
    // The figure with room for the shadow's reach on every side, as its layer has.
    const effects::Spread room = effects::spread(shadow, scale, scale);
    const Rect bounds = fig->getBounds(fig.get());
    const int w = static_cast<int>(std::ceil(bounds.width * scale + room.left + room.right)) + 2;
    const int h = static_cast<int>(std::ceil(bounds.height * scale + room.top + room.bottom)) + 2;
    BitmapData layer(w, h, true, 0);
    layer.draw(*fig, Matrix(scale, 0, 0, scale, room.left + 1 - bounds.x * scale,
                            room.top + 1 - bounds.y * scale));
    cairo_surface_t* source = layer.surface();
    cairo_surface_flush(source);
    const cairo::Surface work = cairo::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
    const auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(source)) *
                       static_cast<std::size_t>(h);
    for (auto _ : state) {
        cairo_surface_flush(work.get());
        std::memcpy(cairo_image_surface_get_data(work.get()), cairo_image_surface_get_data(source),
                    bytes);
        cairo_surface_mark_dirty(work.get());
        const auto t0 = Clock::now();
        effects::apply(work.get(), shadow, scale, scale);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(w) + " x " + std::to_string(h));
}
BENCHMARK(BM_FigureShadow)->Arg(640)->Arg(1280)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- Everything moving ----------------------------------------------------------------------

// 300 shapes of every kind; each frame all of them move by a fraction of a pixel and every
// tenth turns.
void BM_AllMoving(benchmark::State& state) {
    Stage stage;
    auto doc = std::make_shared<Sprite>();
    stage.addChild(doc);
    Lcg r;
    for (int i = 0; i < 300; ++i) {
        doc->addChild(bench::randomShape(i, r));
    }
    Renderer renderer;
    Target target(widthOf(state), heightOf(state));
    FrameTimer timer(state);
    double step = 0.37;
    int t = 0;
    for (auto _ : state) {
        ++t;
        int i = 0;
        for (const auto& child : doc->children()) {
            child->setX(child->x() + step);
            child->setY(child->y() + step * 0.5);
            if (i++ % 10 == 0) {
                child->setRotation(child->rotation() + 3);
            }
        }
        step = t % 60 < 30 ? 0.37 : -0.37;
        timer.frame([&] { renderer.renderStage(stage, target.surface, target.w, target.h); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AllMoving)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

// ---- The pile -------------------------------------------------------------------------------

// 300 pieces lying on the build station, each outlined by a hard glow; a few fall each frame.
void BM_PileWithGlows(benchmark::State& state) {
    Stage stage;
    stage.addChild(fromArt("buildScreenMC", [] { return std::make_shared<Sprite>(); }));
    auto pile = std::make_shared<Sprite>();
    stage.addChild(pile);
    Lcg r;
    const std::uint32_t colors[] = {0xF5C400, 0x3FA03A, 0xC0301A, 0x8A5A2B, 0xF0F0E0};
    std::vector<DisplayObject*> falling;
    for (int i = 0; i < 300; ++i) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(colors[i % 5]);
        if (i % 3 == 0) {
            s->graphics().drawEllipse(-10, -5, 20, 10);
        } else {
            s->graphics().drawRoundRect(-8, -4, 16, 8, 4, 4);
        }
        s->graphics().endFill();
        s->setPosition(150 + r.next() * 340, 250 + r.next() * 120);
        s->setRotation(r.next() * 360);
        s->setFilters({GlowFilter{0x000000, 1, 1.2, 1.2, 1000, 1, false, false}});
        pile->addChild(s);
        if (i >= 296) {
            falling.push_back(s.get());
        }
    }
    Renderer renderer;
    Target target(widthOf(state), heightOf(state));
    FrameTimer timer(state);
    int t = 0;
    for (auto _ : state) {
        ++t;
        for (std::size_t i = 0; i < falling.size(); ++i) {
            falling[i]->setY(100 + std::fmod(t * 7.3 + static_cast<double>(i) * 40, 250));
        }
        stage.tick();
        timer.frame([&] { renderer.renderStage(stage, target.surface, target.w, target.h); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PileWithGlows)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

// ---- First frames ---------------------------------------------------------------------------

// A screen's first frame: the screen is made from the art and drawn by a renderer whose caches
// are empty. Every top-level screen the game shows.
const std::vector<std::string>& screens() {
    static const std::vector<std::string> names = {
        "splashScreenMC", "slotSelectMC",  "introMC",       "hudMC",
        "orderScreenMC",  "grillScreenMC", "buildScreenMC", "payday_screen"};
    return names;
}

void BM_FirstFrame(benchmark::State& state) {
    const std::string& name = screens()[static_cast<std::size_t>(state.range(1))];
    state.SetLabel(name);
    if (!art().has(name)) {
        state.SkipWithError("no such screen in the art");
        return;
    }
    Target target(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 3 / 4);
    FrameTimer timer(state);
    for (auto _ : state) {
        state.PauseTiming();
        Stage stage;
        stage.addChild(art().create(name));
        stage.tick();
        auto renderer = std::make_unique<Renderer>();
        state.ResumeTiming();
        timer.frame([&] { renderer->renderStage(stage, target.surface, target.w, target.h); });
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrame)
    ->ArgsProduct({{640, 1280}, benchmark::CreateDenseRange(0, 7, 1)})
    ->Unit(benchmark::kMillisecond);

// ---- The window's present -------------------------------------------------------------------

// The title in a real window, with something on it that moves every frame, so every frame is
// drawn and shown (a window may skip frames in which nothing changed).
struct PresentScene {
    Stage stage;
    std::shared_ptr<Shape> marker = std::make_shared<Shape>();
    std::unique_ptr<Window> window;
    std::string error;  // why there is no window
};

// One scene per size for the whole run, opened at the first repetition: a window that opens
// once stays open for every repetition, and one that cannot open makes each of them skip before
// it runs. (A repetition that skipped after others had run aborts the library's statistics.)
PresentScene& presentScene(int width, int height) {
    static std::map<int, std::unique_ptr<PresentScene>> scenes;
    auto& scene = scenes[width];
    if (scene) {
        return *scene;
    }
    scene = std::make_unique<PresentScene>();
    if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        scene->error = "no display (run under xvfb-run)";
        return *scene;
    }
    scene->stage.addChild(art().createClip("splashScreenMC"));
    scene->marker->graphics().beginFill(0xFFFFFF);
    scene->marker->graphics().drawCircle(0, 0, 3);
    scene->marker->graphics().endFill();
    scene->stage.addChild(scene->marker);
    try {
        scene->window =
            std::make_unique<Window>(scene->stage, Window::Options{width, height, "bench"});
        scene->window->pumpEvents();
    } catch (const NoDisplayError& e) {
        scene->error = e.what();
    }
    return *scene;
}

// One shown frame of the title in a real window: draw and hand the pixels to the display.
void BM_WindowPresent(benchmark::State& state) {
    PresentScene& scene = presentScene(widthOf(state), heightOf(state));
    if (!scene.window) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    FrameTimer timer(state);
    int t = 0;
    for (auto _ : state) {
        scene.stage.tick();
        scene.marker->setPosition(10 + (++t % 600), 470);
        timer.frame([&] {
            scene.window->pumpEvents();
            scene.window->present();
        });
    }
}
BENCHMARK(BM_WindowPresent)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

}  // namespace
