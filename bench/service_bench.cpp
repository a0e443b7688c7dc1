// The order tickets in a running day: four tickets resting on the rail and one gliding between
// the rail and the hanger, inside one whole stage tick (the day's cycle, the HUD and every
// ticket's own frame handler).
// Run with --benchmark_repetitions=15 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

class TicketRail {
  public:
    TicketRail() {
        saves = std::filesystem::temp_directory_path() /
                ("taqueria_service_bench_" + std::to_string(::getpid()));
        std::filesystem::remove_all(saves);
        host::RuntimeConfig config;
        config.saveDirectory = saves;
        config.seed = 3;
        config.debug = host::DebugOutput([](std::string_view) {});
        runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadDirectory(std::string(TAQUERIA_ASSETS_DIR) + "/art");
        stage = std::make_unique<host::Stage>(640, 480, 30);
        game = std::make_shared<tacoGame::GameModule>(*runtime);
        stage->addChild(game);
        stage->tick();
        game->removeLoadingScreen();
        game->initializeModule();
        game->removeLicenseLogoScreen();
        game->userData->createNewSlot(1, "Bench");
        game->userData->currentDay = 5;
        game->setupGame();
        game->startGame();
        game->removeStartDayScreen();
        game->apiHelper->api->removeScreen("StartDayPanel");
        for (int customer = 2; customer <= 6; ++customer) {
            auto ticket = game->ticketManager->addTicket(customer);
            ticket->finishDrawingTicket();
            ticks(20);
        }
        glider = game->ticketManager->hangerTicket;
    }
    ~TicketRail() {
        glider.reset();
        game->removeGame();
        stage->removeChildren();
        game.reset();
        std::filesystem::remove_all(saves);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage->tick();
        }
    }
    // Keeps one ticket always gliding: a new target whenever it arrives.
    void keepGliding() {
        if (!glider->isMoving) {
            if (toHanger) {
                glider->moveToHanger();
            } else {
                glider->moveToLine(22);
            }
            toHanger = !toHanger;
        }
    }

    std::filesystem::path saves;
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<tacoGame::GameModule> game;
    std::shared_ptr<tacoGame::Ticket> glider;
    bool toHanger = false;
};

void BM_StageTickWithTicketsOnTheRail(benchmark::State& state) {
    TicketRail rail;
    for (auto _ : state) {
        rail.keepGliding();
        rail.stage->tick();
    }
}
BENCHMARK(BM_StageTickWithTicketsOnTheRail)->Unit(benchmark::kMicrosecond);

}  // namespace
