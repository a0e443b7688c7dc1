#pragma once
// A started working day at the build station, with tacos poured the way the grill pours them:
// made on the grill's layer at its scale, sent off the grill, appended to the station's queue.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/support/StageFixture.h"
#include "host/DebugOutput.h"
#include "host/MovieClip.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GrillScreen.h"

namespace tacoGame::testing {

class KitchenFixture : public StageFixture {
  protected:
    // Day `day` (day 1 trains) with every item owned, started and settled on the counter.
    // A test may start several days in turn; each drops the one before.
    void startKitchenDay(int day = 2) {
        if (!booted_) {
            boot();
            booted_ = true;
            game->userData->createNewSlot(1, "Tester");
        }
        game->removeGame();
        quendral::Tracer::setOutput(&capture);
        quendral::Tracer::setLevel(quendral::Tracer::ALL);
        game->userData->currentDay = day;
        game->userData->toppingsUnlocked.assign(24, 1);
        game->setupGame();
        startDay();
        ticks(12);
    }

    void TearDown() override {
        StageFixture::TearDown();
        quendral::Tracer::clearOutput(&capture);
    }

    bool logged(const std::string& line) const {
        return std::find(debugLines.begin(), debugLines.end(), line) != debugLines.end();
    }

    // A ticket of the day, made as the order-taking station makes one.
    std::shared_ptr<tacoGame::Ticket> newTicket(int customer = 8) {
        return game->ticketManager->addTicket(customer);
    }

    tacoGame::BuildScreen& station() { return *game->buildScreen; }

    std::shared_ptr<tacoGame::Taco> pourTaco(const std::string& shell = "hard",
                                             const std::string& meat = "beef", int ticks = 1800,
                                             int cuts = 0) {
        auto record = std::make_shared<tacoGame::MeatData>(meat);
        record->setTotalGrillTime(ticks);
        for (int i = 0; i < cuts; ++i) {
            record->addCut();
        }
        auto taco = std::make_shared<tacoGame::Taco>(*game, shell, record, *game->grillScreen->clip,
                                                     100, 200);
        taco->sendOffGrill();
        station().tacoQueue.push_back(taco);
        return taco;
    }

    // The HUD's switch to the build station, cover in and out.
    void goToBuild() {
        game->hud->startTransition(tacoGame::StationId::build);
        ticks(12);
    }

    // A taco at the station, slid in and open.
    std::shared_ptr<tacoGame::Taco> tacoAtStation(const std::string& shell = "hard") {
        auto taco = pourTaco(shell);
        goToBuild();
        ticks(12);
        return taco;
    }

    void pointer(double x, double y) { stage->mouseMove(x, y); }
    void press() { stage->mouseDown(); }
    void release() { stage->mouseUp(); }
    void pressAt(double x, double y) {
        pointer(x, y);
        press();
    }
    bool booted_ = false;
    std::vector<std::string> debugLines;
    host::DebugOutput capture = host::DebugOutput::capturing(debugLines);

    // The middle of a bin.
    void pressBin(const std::string& id) {
        host::MovieClip* b = station().bin(id);
        ASSERT_NE(b, nullptr) << id;
        pressAt(b->x() + 26, b->y() + 35);
    }
};

}  // namespace tacoGame::testing
