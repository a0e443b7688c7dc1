// Host layer costs per frame: the tick, the pointer hit test, and creating a screen from art;
// and loading an art file of many symbols (linear in the file's size).
// Run in Release: build/<dir>/host_bench --benchmark_repetitions=9
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ArtLibrary.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"

namespace {

using namespace host;

// A 20-frame clip whose one child glides across the clip: each tick moves a keyframed child.
std::shared_ptr<const TimelineDef> playingTimeline() {
    auto def = std::make_shared<TimelineDef>();
    def->frameCount = 20;
    Placement p;
    p.instanceName = "piece";
    p.firstFrame = 1;
    p.lastFrame = 20;
    auto g = std::make_shared<Graphics>();
    g->beginFill(0xcc3300);
    g->drawRect(0, 0, 10, 10);
    g->endFill();
    p.graphics = g;
    Keyframe a;
    a.frame = 1;
    a.tween = true;
    Keyframe b;
    b.frame = 20;
    b.x = 30;
    p.keyframes = {a, b};
    def->placements.push_back(p);
    return def;
}

// 2,000 objects: 40 groups of 49 shapes and sprites plus 50 playing clips; 300 enterFrame
// listeners spread over them.
struct Scene {
    Stage stage;
    std::shared_ptr<Sprite> doc = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<DisplayObject>> keep;
    long counter = 0;
    int objects = 0;

    Scene() {
        stage.addChild(doc);
        ++objects;
        const auto timeline = playingTimeline();
        std::vector<std::shared_ptr<DisplayObject>> all;
        for (int gIndex = 0; gIndex < 40; ++gIndex) {
            auto group = std::make_shared<Sprite>();
            group->setPosition((gIndex % 8) * 80.0, (gIndex / 8) * 96.0);
            doc->addChild(group);
            ++objects;
            all.push_back(group);
            for (int i = 0; i < 48 && objects < 2000 - 100; ++i) {
                std::shared_ptr<DisplayObject> obj;
                if (i % 3 == 0) {
                    auto s = std::make_shared<Sprite>();
                    s->graphics().beginFill(0x3366cc);
                    s->graphics().drawRoundRect(0, 0, 12, 12, 4, 4);
                    s->graphics().endFill();
                    obj = s;
                } else {
                    auto sh = std::make_shared<Shape>();
                    sh->graphics().beginFill(0x66cc33);
                    sh->graphics().drawCircle(5, 5, 5);
                    sh->graphics().endFill();
                    obj = sh;
                }
                obj->setPosition((i % 6) * 13.0, (i / 6) * 12.0);
                group->addChild(obj);
                ++objects;
                all.push_back(obj);
            }
        }
        for (int c = 0; c < 50; ++c) {
            auto clip = std::make_shared<MovieClip>(timeline);
            clip->setPosition(c * 12.0, 470);
            doc->addChild(clip);
            objects += 2;  // the clip and its piece
            all.push_back(clip);
        }
        for (int l = 0; l < 300; ++l) {
            all[static_cast<std::size_t>(l * 5) % all.size()]->addEventListener(
                ev::enterFrame, [this](Event&) { ++counter; });
        }
        keep = std::move(all);
    }
};

void BM_Tick(benchmark::State& state) {
    Scene scene;
    scene.stage.tick();
    for (auto _ : state) {
        scene.stage.tick();
    }
    benchmark::DoNotOptimize(scene.counter);
    state.counters["objects"] = scene.objects;
}
BENCHMARK(BM_Tick);

void BM_HitTestPointer(benchmark::State& state) {
    Scene scene;
    // Points over the shapes, between them and over empty stage.
    const std::vector<Point> points = {{5, 5},     {333, 250}, {601, 190}, {75, 470},
                                       {620, 470}, {150, 30},  {400, 400}, {639, 1}};
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points[i++ % points.size()];
        benchmark::DoNotOptimize(scene.stage.hitTarget(p.x, p.y));
    }
}
BENCHMARK(BM_HitTestPointer);

// A screen of 200 symbol instances (20 kinds of parts, some with their own children and text).
const char* screenArt() {
    static const std::string art = [] {
        std::string parts;
        for (int k = 0; k < 20; ++k) {
            parts +=
                (k ? ",\n" : "") + std::string("\"part") + std::to_string(k) +
                "\": {\"frames\": 4, \"labels\": {\"up\": 1, \"disabled\": 3}, \"stops\": [1, 3]," +
                " \"draw\": [{\"roundRect\": [0, 0, 30, 20, 6], \"fill\": \"#f4c542\", " +
                "\"stroke\": \"#6e3b0a\"}]" +
                (k % 4 == 0 ? ", \"children\": [{\"text\": \"Go\", \"name\": \"label\", "
                              "\"box\": [2, 2, 26, 16], \"size\": 10}]"
                            : "") +
                "}";
        }
        std::string kids;
        for (int i = 0; i < 200; ++i) {
            kids += (i ? ",\n" : "") + std::string("{\"symbol\": \"part") + std::to_string(i % 20) +
                    "\", \"name\": \"p" + std::to_string(i) +
                    "\", \"x\": " + std::to_string((i % 20) * 32) +
                    ", \"y\": " + std::to_string((i / 20) * 40) + "}";
        }
        return "{\"symbols\": {" + parts + ",\n\"screenMC\": {\"stops\": [1], \"children\": [" +
               kids + "]}}}";
    }();
    return art.c_str();
}

void BM_CreateScreen200(benchmark::State& state) {
    ArtLibrary lib;
    lib.loadText(screenArt(), "bench.json");
    if (lib.createClip("screenMC")->numChildren() != 200) {
        throw std::logic_error("the screen should hold 200 children");
    }
    // Only the creation is timed; the screen is dropped and a frame runs between creations,
    // as in the game (the host's per-frame bookkeeping is cleared by the tick).
    Stage stage;
    for (auto _ : state) {
        auto screen = lib.createClip("screenMC");
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        screen.reset();
        stage.tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateScreen200)->Unit(benchmark::kMicrosecond);

// The same without frames in between (several screens built in one frame, tests, tools): the
// per-frame bookkeeping must not make creation grow.
void BM_CreateScreen200NoTick(benchmark::State& state) {
    ArtLibrary lib;
    lib.loadText(screenArt(), "bench.json");
    for (auto _ : state) {
        auto screen = lib.createClip("screenMC");
        benchmark::DoNotOptimize(screen.get());
    }
}
BENCHMARK(BM_CreateScreen200NoTick)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// N small symbols in one object: the time per symbol must not grow with N.
void BM_LoadManySymbols(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::string text = R"({"symbols": {)";
    for (int i = 0; i < n; ++i) {
        text += (i == 0 ? "\"s" : ", \"s") + std::to_string(i) +
                R"(": {"draw": [{"rect": [0, 0, 1, 1]}]})";
    }
    text += "}}";
    for (auto _ : state) {
        host::ArtLibrary lib;
        lib.loadText(text, "many.json");
        benchmark::DoNotOptimize(lib.has("s0"));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadManySymbols)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
