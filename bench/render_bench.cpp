// Drawing and bitmap costs: a busy frame at two window sizes, one topping landing (draw a piece
// into a layer, rebuild the composite of 12 layers) and one alpha hit test.
// Run with --benchmark_repetitions=15 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/Renderer.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace {

using namespace host;

using bench::Lcg;

// 300 shapes, 30 text fields, 4 bitmaps and 3 glows, spread over the stage.
std::unique_ptr<Stage> busyScene() {
    auto stage = std::make_unique<Stage>();
    auto doc = std::make_shared<Sprite>();
    stage->addChild(doc);
    Lcg r;
    auto bg = std::make_shared<Shape>();
    bg->graphics().beginFill(0xF4D7A1);
    bg->graphics().drawRect(0, 0, 640, 480);
    bg->graphics().endFill();
    doc->addChild(bg);
    for (int i = 1; i < 300; ++i) {
        doc->addChild(bench::randomShape(i, r));
    }
    for (int i = 0; i < 30; ++i) {
        auto tf = std::make_shared<TextField>();
        TextFormat f;
        f.font = i % 3 == 0 ? "Arial Black" : "Arial";
        f.size = 12 + (i % 4) * 4;
        f.color = 0x402000;
        tf->setDefaultTextFormat(f);
        tf->setWidth(160);
        tf->setHeight(f.size * 1.5 + 4);
        tf->setText("Order " + std::to_string(i) + ": beef, cheese");
        tf->setPosition(r.next() * 500, r.next() * 450);
        if (i < 3) {
            tf->setFilters({GlowFilter{0xFFF6A2, 1, 2, 2, 255, 1, false, false}});
        }
        doc->addChild(tf);
    }
    for (int i = 0; i < 4; ++i) {
        auto data = std::make_shared<BitmapData>(96, 72, true, 0);
        data->fillRect({0, 0, 96, 72}, 0xFF2080C0u + static_cast<std::uint32_t>(i) * 0x303000u);
        data->fillRect({8, 8, 40, 30}, 0x80FFFFFF);
        auto b = std::make_shared<Bitmap>(data);
        b->setPosition(40 + i * 140, 380);
        if (i == 3) {
            b->setScale(1.3);
        }
        doc->addChild(b);
    }
    return stage;
}

void renderAt(benchmark::State& state, int w, int h) {
    auto stage = busyScene();
    Renderer renderer;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    for (auto _ : state) {
        renderer.renderStage(*stage, target, w, h);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(target);
}

// Every shape moved by a fraction of a pixel since the last frame, so none comes from the
// drawing cache: the cost of a frame in which everything moved.
void BM_BusyFrame640AllMoving(benchmark::State& state) {
    auto stage = busyScene();
    Renderer renderer;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 640, 480);
    auto* doc = stage->getChildAt(0)->asContainer();
    double step = 0.37;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& child : doc->children()) {
            child->setX(child->x() + step);
        }
        step = -step * 1.01;
        state.ResumeTiming();
        renderer.renderStage(*stage, target, 640, 480);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(target);
}
BENCHMARK(BM_BusyFrame640AllMoving)->Unit(benchmark::kMillisecond);

void BM_BusyFrame640(benchmark::State& state) {
    renderAt(state, 640, 480);
}
void BM_BusyFrame1280(benchmark::State& state) {
    renderAt(state, 1280, 960);
}
BENCHMARK(BM_BusyFrame640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusyFrame1280)->Unit(benchmark::kMillisecond);

// The pile: 12 layers with pieces in the shell area, one more piece lands, the composite is
// rebuilt from all layers.
void BM_PileLanding(benchmark::State& state) {
    auto piece = std::make_shared<Shape>();
    piece->graphics().beginFill(0xF5C400);
    piece->graphics().drawEllipse(-10, -5, 20, 10);
    piece->graphics().endFill();
    std::vector<std::unique_ptr<BitmapData>> layers;
    Lcg r;
    for (int i = 0; i < 12; ++i) {
        layers.push_back(std::make_unique<BitmapData>(640, 300, true, 0));
        for (int k = 0; k < 40; ++k) {
            Matrix m;
            m.rotate(r.next() * 6.28);
            m.translate(125 + r.next() * 240, 280 - i * 10 - r.next() * 30);
            layers.back()->draw(*piece, m);
        }
    }
    BitmapData composite(640, 300, true, 0);
    double angle = 0;
    for (auto _ : state) {
        Matrix m;
        m.rotate(angle);
        angle += 0.37;
        m.translate(200 + std::fmod(angle * 13, 100), 150);
        layers.back()->draw(*piece, m);
        composite.fill(0);
        for (const auto& layer : layers) {
            composite.copyPixels(*layer, layer->rect(), {0, 0}, true);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PileLanding)->Unit(benchmark::kMicrosecond);

void BM_AlphaHitTest(benchmark::State& state) {
    BitmapData composite(640, 300, true, 0);
    composite.fillRect({100, 150, 300, 150}, 0xFF884400);
    double x = 0.5;
    for (auto _ : state) {
        x += 7.31;
        if (x > 640) {
            x -= 640;
        }
        benchmark::DoNotOptimize(composite.hitTestPoint(x, 200.5, 255));
    }
}
BENCHMARK(BM_AlphaHitTest)->Unit(benchmark::kNanosecond);

}  // namespace
