// The pause menu: opening it whole (every section built, 54 thumbnails with their images, the
// details figure), and its busiest animation frame: the badge pages turning, ten panels sliding
// and fading with their desaturated pictures, drawn at two window sizes.
// Run with --benchmark_repetitions=15 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "BenchGame.h"
#include "host/Renderer.h"
#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/MainMenuScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

class PausedDay : public bench::BenchGame {
  public:
    PausedDay() : BenchGame("mainmenu_bench", 3) {
        auto& career = user();
        career.currentDay = 9;
        // Everybody met, half of them sealed, a few badges earned.
        for (std::size_t n = 1; n <= 54; ++n) {
            career.customersUnlocked[n] = 1;
            career.customerVisits[n] = 3;
            career.customerSeals[n] = static_cast<int>(n % 2);
        }
        for (int id : {0, 4, 11, 15}) {
            career.earnBadge(id);
        }
        game->setupGame();
        game->apiHelper->api->removeScreen("StartDayPanel");
        game->startGame();
        ticks(30);
    }
    tacoGame::MainMenuScreen& menu() {
        return dynamic_cast<tacoGame::MainMenuScreen&>(
            *game->apiHelper->api->getScreen("MainMenu")->content());
    }
};

// Set-up only: the menu library's frame and the whole content, as the pause button opens it.
void BM_MainMenuOpen(benchmark::State& state) {
    PausedDay day;
    for (auto _ : state) {
        day.game->showMenuScreen();
        benchmark::ClobberMemory();
        state.PauseTiming();
        day.game->removeMenuScreen();
        day.stage->tick();  // releases the closed screen
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuOpen)->Unit(benchmark::kMillisecond);

// Frames of the badge pages turning back and forth, each tick and drawing.
void renderTurningBadges(benchmark::State& state, int w, int h) {
    PausedDay day;
    day.game->showMenuScreen();
    day.ticks(30);
    day.menu().setSection("medals");
    day.ticks(10);
    host::Renderer renderer;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    bool forward = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto& menu = day.menu();
        if (!menu.medalsTransitioning) {
            forward = menu.medalsPage == 0 ? true : menu.medalsPage == 5 ? false : forward;
            if (forward) {
                menu.clickNextMedals();
            } else {
                menu.clickPrevMedals();
            }
        }
        day.stage->tick();
        state.ResumeTiming();
        renderer.renderStage(*day.stage, target, w, h);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(target);
}
void BM_MainMenuBadgeTurn640(benchmark::State& state) {
    renderTurningBadges(state, 640, 480);
}
void BM_MainMenuBadgeTurn1280(benchmark::State& state) {
    renderTurningBadges(state, 1280, 960);
}
BENCHMARK(BM_MainMenuBadgeTurn640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuBadgeTurn1280)->Unit(benchmark::kMillisecond);

// Frames of the gallery's strip easing between pages.
void renderGalleryEase(benchmark::State& state, int w, int h) {
    PausedDay day;
    day.game->showMenuScreen();
    day.ticks(30);
    day.menu().setSection("customers");
    host::Renderer renderer;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& menu = day.menu();
        if (frame++ % 20 == 0) {
            if (menu.currentCustomerPage < menu.totalCustomerPages && frame / 20 % 8 < 4) {
                menu.clickCustomerNext();
            } else if (menu.currentCustomerPage > 1) {
                menu.clickCustomerPrev();
            }
        }
        day.stage->tick();
        state.ResumeTiming();
        renderer.renderStage(*day.stage, target, w, h);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(target);
}
void BM_MainMenuGalleryEase640(benchmark::State& state) {
    renderGalleryEase(state, 640, 480);
}
void BM_MainMenuGalleryEase1280(benchmark::State& state) {
    renderGalleryEase(state, 1280, 960);
}
BENCHMARK(BM_MainMenuGalleryEase640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenuGalleryEase1280)->Unit(benchmark::kMillisecond);

}  // namespace
