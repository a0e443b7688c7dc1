// The order tickets in a running day: four tickets resting on the rail and one gliding between
// the rail and the hanger, inside one whole stage tick (the day's cycle, the HUD and every
// ticket's own frame handler).
// Run with --benchmark_repetitions=15 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "BenchGame.h"
#include "host/Runtime.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

class TicketRail : public bench::BenchGame {
  public:
    TicketRail() : BenchGame("service_bench", 3) {
        user().currentDay = 5;
        startDay();
        for (int customer = 2; customer <= 6; ++customer) {
            auto ticket = game->ticketManager->addTicket(customer);
            ticket->finishDrawingTicket();
            ticks(20);
        }
        glider = game->ticketManager->hangerTicket;
    }
    ~TicketRail() { glider.reset(); }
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
