// The grill at its busiest: six pans grilling (both extra burners owned), each redrawing its
// masked timer dial every frame, with the spatula held over them. One grill update plus one pass
// of the tool's roll-over handler, and the rendered grill frame at two window sizes.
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
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/models/GrillTools.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

using tacoGame::GrillScreen;
using tacoGame::Pan;

// Plays a real game into a heavily loaded state through mouse events, then times work on that
// state. The fixture's constructor does the whole setup in order: unlocks, day start, move to the
// grill, pan drags, spatula pick-up. Each benchmark builds its own fixture outside the timed loop
// and stops with an error if too few pans are grilling. The mouse button stays down from the end
// of construction until the fixture is destroyed.
class BusyGrill : public bench::BenchGame {
  public:
    BusyGrill() : BenchGame("grill_bench", 3) {
        auto& user = this->user();
        user.currentDay = 5;
        for (const char* meat : {"chicken", "pork", "steak"}) {
            // The lookup result is dereferenced unchecked, so each name must be a known topping.
            // The list must already reach that index, because at() throws rather than growing it.
            user.toppingsUnlocked.at(
                static_cast<std::size_t>(*tacoGame::UserData::toppingNumber(meat))) = 1;
        }
        for (const char* tag : {"topburner", "bottomburner"}) {
            const auto n = static_cast<std::size_t>(game->gameData->getUpgradeIndexFromTag(tag));
            // Grows the list only when it is too short: with 3 entries and index 7 it becomes 8
            // long, the new slots 0. The max keeps a longer list from being cut.
            user.bonusUpgrades.resize(std::max(user.bonusUpgrades.size(), n + 1), 0);
            user.bonusUpgrades[n] = 1;
        }
        startDay();
        ticks(30);
        game->hud->startTransition(tacoGame::StationId::grill);
        ticks(60);
        // Six pans onto the six burners, by the player's drags.
        const char* meats[] = {"beef", "chicken", "pork", "steak", "beef", "chicken"};
        int i = 0;
        for (int r = 0; r < GrillScreen::grillAmountHigh; ++r) {
            for (int c = 0; c < GrillScreen::grillAmountWide; ++c) {
                // The meats array has six entries, so rows times columns must not exceed six.
                Pan& pan = shelfPan(meats[i++]);
                drop(pan, GrillScreen::grillStartX + GrillScreen::grillSizingX * c,
                     GrillScreen::grillStartY + GrillScreen::grillSizingY * r);
                ticks(40);
            }
        }
        ticks(100);
        // The spatula held over the last pan's meat.
        auto& spatula = *grill().spatula;
        stage->mouseMove(spatula.clip->x(), spatula.clip->y() - 10);
        stage->mouseDown();
        stage->mouseMove(364 + 84, 282 + 51);
        ticks(2);
    }
    // This body runs before the base class is torn down, so the stage still exists for the
    // release.
    ~BusyGrill() { stage->mouseUp(); }
    BusyGrill(const BusyGrill&) = delete;
    BusyGrill& operator=(const BusyGrill&) = delete;

    GrillScreen& grill() { return *game->grillScreen; }
    int grillingPans() {
        int n = 0;
        for (const auto& pan : grill().pans) {
            n += pan->isGrilling ? 1 : 0;
        }
        return n;
    }

  private:
    // Searches from the back for an unused pan of this meat, so the second beef request passes
    // over the first beef pan once that is grilling. With no match it returns the last pan
    // whatever its state; pans must not be empty.
    Pan& shelfPan(const std::string& meat) {
        for (auto it = grill().pans.rbegin(); it != grill().pans.rend(); ++it) {
            if ((*it)->whichTopping == meat && (*it)->totalGrillTime == 0 && !(*it)->isGrilling) {
                return **it;
            }
        }
        return *grill().pans.back();
    }
    // Presses 30 units inside the pan's origin and releases at the same offset from the goal. If
    // the press leaves the pan in place, a pan at x 400 bound for 100 is pressed at 430 and
    // released at 130.
    void drop(Pan& pan, double x, double y) {
        const double px = pan.clip->x() + 30;
        const double py = pan.clip->y() + 30;
        stage->mouseMove(px, py);
        stage->mouseDown();
        stage->mouseMove(px + x - pan.clip->x(), py + y - pan.clip->y());
        stage->mouseUp();
    }
};

void BM_GrillUpdateAndToolRollover(benchmark::State& state) {
    BusyGrill busy;
    if (busy.grillingPans() != 6 || !busy.grill().spatula->isDragging) {
        // SkipWithError does not leave the function, so the return is needed.
        state.SkipWithError("the grill did not get six grilling pans and a held spatula");
        return;
    }
    for (auto _ : state) {
        // Called directly rather than through a stage tick, which keeps the rest of the frame's
        // work out of the figure.
        busy.grill().updateScreen();
        busy.grill().spatula->checkForPanRollover();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GrillUpdateAndToolRollover)->Unit(benchmark::kMicrosecond);

// A whole frame of the grill shown: the game's tick (every dial redrawn) and the drawing.
void renderGrill(benchmark::State& state, int w, int h) {
    BusyGrill busy;
    if (busy.grillingPans() != 6) {
        state.SkipWithError("the grill did not get six grilling pans");
        return;
    }
    host::Renderer renderer;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    for (auto _ : state) {
        // The tick advances the grill with the clock stopped, so the reported time covers
        // renderStage alone.
        state.PauseTiming();
        busy.stage->tick();
        state.ResumeTiming();
        renderer.renderStage(*busy.stage, target, w, h);
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(target);
}
void BM_GrillFrame640(benchmark::State& state) {
    renderGrill(state, 640, 480);
}
// Four times the pixels of the smaller frame (1,228,800 against 307,200), which shows how drawing
// cost grows with size.
void BM_GrillFrame1280(benchmark::State& state) {
    renderGrill(state, 1280, 960);
}
BENCHMARK(BM_GrillFrame640)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrillFrame1280)->Unit(benchmark::kMillisecond);

}  // namespace
