// The station table: every station is reached by its text and its id, the HUD's switch shows
// exactly the row's clip, ring, tabs and music, and the cycle updates the stations in its
// fixed order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/support/DrawingsAhead.h"
#include "game/support/StageFixture.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/StationScreen.h"
#include "tacoGame/screens/Stations.h"
#include "tacoGame/screens/TakeOrderScreen.h"

namespace {

using tacoGame::StationId;
using tacoGame::StationRow;
using tacoGame::StationScreen;

TEST(StationTable, EveryStationByTextAndByIdBothWays) {
    const std::vector<std::pair<const char*, StationId>> names = {
        {"order", StationId::order},         {"grill", StationId::grill},
        {"build", StationId::build},         {"takeOrder", StationId::takeOrder},
        {"giveOrder", StationId::giveOrder},
    };
    ASSERT_EQ(tacoGame::stationTable().size(), names.size());
    for (const auto& [text, id] : names) {
        EXPECT_EQ(tacoGame::stationFromText(text), id) << text;
        EXPECT_EQ(tacoGame::stationText(id), text);
        const StationRow* row = tacoGame::findStation(id);
        ASSERT_NE(row, nullptr) << text;
        EXPECT_EQ(row->id, id);
        EXPECT_EQ(row->name, text);
    }
    // The two targets that are no station.
    for (const auto& [text, id] : std::vector<std::pair<const char*, StationId>>{
             {"none", StationId::none}, {"ending", StationId::ending}}) {
        EXPECT_EQ(tacoGame::stationFromText(text), id);
        EXPECT_EQ(tacoGame::stationText(id), text);
        EXPECT_EQ(tacoGame::findStation(id), nullptr);
    }
    for (const char* unknown : {"", "Order", "counter", "order "}) {
        EXPECT_FALSE(tacoGame::stationFromText(unknown).has_value()) << unknown;
    }
}

TEST(StationTable, EveryTabHasItsOwnClickHandler) {
    for (const StationRow& row : tacoGame::stationTable()) {
        EXPECT_EQ(row.tab.empty(), row.tabClick == nullptr) << row.name;
    }
}

TEST(StationTable, TrainingTabsAreAllowedOnlyAtTheirStepsAndTheirArrivalsFinishThem) {
    struct Case {
        StationId station;
        std::set<int> byTab;
        std::set<int> onArrival;
    };
    const std::vector<Case> cases = {
        {StationId::grill, {1, 8}, {1, 8}},      {StationId::build, {2}, {2, 15, 24}},
        {StationId::order, {3, 25}, {3, 6, 25}}, {StationId::takeOrder, {}, {}},
        {StationId::giveOrder, {}, {}},
    };
    for (const Case& c : cases) {
        for (int step = 0; step <= 27; ++step) {
            EXPECT_EQ(tacoGame::tabAllowedInTraining(c.station, step), c.byTab.contains(step))
                << tacoGame::stationText(c.station) << " step " << step;
            EXPECT_EQ(tacoGame::arrivalFinishesStep(c.station, step), c.onArrival.contains(step))
                << tacoGame::stationText(c.station) << " step " << step;
        }
    }
}

class Stations : public tacoGame::testing::StageFixture {};

TEST_F(Stations, TheTableReachesTheGameModulesFieldsDuringTheDayOnly) {
    buildDay(3);
    const std::vector<std::pair<StationId, StationScreen*>> fields = {
        {StationId::order, game->orderScreen.get()},
        {StationId::grill, game->grillScreen.get()},
        {StationId::build, game->buildScreen.get()},
        {StationId::takeOrder, game->takeOrderScreen.get()},
        {StationId::giveOrder, game->giveOrderScreen.get()},
    };
    for (const auto& [id, field] : fields) {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(tacoGame::stationScreen(*game, id), field);
        EXPECT_EQ(field->id(), id);
        EXPECT_EQ(field->clip->symbolName(), tacoGame::findStation(id)->art);
        EXPECT_FALSE(field->isActive());
    }
    EXPECT_EQ(tacoGame::stationScreen(*game, StationId::none), nullptr);
    EXPECT_EQ(tacoGame::stationScreen(*game, StationId::ending), nullptr);
    game->removeGame();
    for (const auto& [id, field] : fields) {
        EXPECT_EQ(tacoGame::stationScreen(*game, id), nullptr);
    }
}

TEST_F(Stations, EachSwitchShowsTheRowsClipRingTabsAndMusic) {
    buildDay(3);
    startDay();
    ticks(6);
    for (const StationRow& row : tacoGame::stationTable()) {
        // Through the grill first, so every target is a real change.
        for (StationId target : {StationId::grill, row.id}) {
            if (game->hud->currentStation != target) {
                game->hud->startTransition(target);
                ticks(10);
            }
        }
        ASSERT_EQ(game->hud->currentStation, row.id) << row.name;
        for (const StationRow& other : tacoGame::stationTable()) {
            StationScreen* s = tacoGame::stationScreen(*game, other.id);
            const bool shown = other.id == row.id;
            EXPECT_EQ(s->isActive(), shown) << row.name << " / " << other.name;
            EXPECT_EQ(onGameStage(*s->clip), shown) << row.name << " / " << other.name;
            if (!other.ring.empty()) {
                EXPECT_EQ(hudChild(std::string(other.ring).c_str())->visible(), shown)
                    << row.name << " / " << other.ring;
            }
        }
        for (const char* tab : {"order_btn", "grill_btn", "build_btn"}) {
            EXPECT_EQ(hudChild(tab)->visible(), row.showsTabs) << row.name << " / " << tab;
        }
        // The switch asks for the row's track: it plays, or it is being faded in.
        const auto& sound = *game->soundManager;
        EXPECT_TRUE(sound.playingWhichTrack == row.music || sound.fadingWhichTrack == row.music)
            << row.name;
    }
}

// Between changes the stations not shown are drawn ahead again in turn, so that a change whose
// cover closes in a few frames finds every station's drawings made even late in a day; the shown
// station and the frames of a change ask for nothing more.
TEST_F(Stations, BetweenChangesEveryStationNotShownIsDrawnAheadInTurn) {
    buildDay(3);
    startDay();
    ticks(60);  // past the art the boot draws ahead, a screen a frame
    stage->takeDrawingsAhead();
    ASSERT_EQ(game->hud->currentStation, StationId::order);
    const auto stations = tacoGame::stationTable();
    // Whether a frame's drawings ahead hold every drawing and text the station shows as it
    // stands (its parts move from frame to frame, so only that frame's are compared).
    auto holds = [&](const std::multiset<std::string>& ahead, StationScreen& s) {
        stage->drawAheadInPlace(*s.clip);
        const auto lines = tacoGame::testing::drawingsOf(stage->takeDrawingsAhead());
        return lines.size() >= 3 && std::all_of(lines.begin(), lines.end(), [&](const auto& l) {
                   return ahead.count(l) >= lines.count(l);
               });
    };
    std::set<StationId> drawn;
    const int round = tacoGame::GameHUD::redrawAheadEvery * static_cast<int>(stations.size());
    for (int frame = 0; frame < round; ++frame) {
        stage->tick();
        const auto ahead = tacoGame::testing::drawingsOf(stage->takeDrawingsAhead());
        if (ahead.empty()) {
            continue;
        }
        for (const StationRow& row : stations) {
            if (holds(ahead, *tacoGame::stationScreen(*game, row.id))) {
                drawn.insert(row.id);
            }
        }
    }
    for (const StationRow& row : stations) {
        EXPECT_EQ(drawn.contains(row.id), row.id != StationId::order) << row.name;
    }
    // A change asks for its target when it starts, and again as it stands once switched to
    // under the shut cover.
    game->hud->startTransition(StationId::grill);
    EXPECT_FALSE(stage->takeDrawingsAhead().empty());
    for (int frame = 0; frame < 4; ++frame) {
        stage->tick();
        EXPECT_TRUE(stage->takeDrawingsAhead().empty()) << "frame " << frame;
    }
    stage->tick();
    ASSERT_EQ(game->hud->currentStation, StationId::grill);
    EXPECT_TRUE(holds(tacoGame::testing::drawingsOf(stage->takeDrawingsAhead()),
                      *tacoGame::stationScreen(*game, StationId::grill)));
    stage->tick();
    EXPECT_TRUE(stage->takeDrawingsAhead().empty());
}

// Records the frames on which the cycle updates it.
template <class Base>
class Recording : public Base {
  public:
    Recording(tacoGame::GameModule& game, std::vector<StationId>& log) : Base(game), log_(log) {}
    void updateScreen() override { log_.push_back(this->id()); }

  private:
    std::vector<StationId>& log_;
};

TEST_F(Stations, TheCycleUpdatesEveryStationInItsFixedOrderShownOrNot) {
    buildDay(3);
    std::vector<StationId> log;
    game->orderScreen = std::make_unique<Recording<tacoGame::OrderScreen>>(*game, log);
    game->grillScreen = std::make_unique<Recording<tacoGame::GrillScreen>>(*game, log);
    game->buildScreen = std::make_unique<Recording<tacoGame::BuildScreen>>(*game, log);
    game->takeOrderScreen = std::make_unique<Recording<tacoGame::TakeOrderScreen>>(*game, log);
    game->giveOrderScreen = std::make_unique<Recording<tacoGame::GiveOrderScreen>>(*game, log);
    startDay();
    const std::vector<StationId> frame = {StationId::takeOrder, StationId::giveOrder,
                                          StationId::order, StationId::build, StationId::grill};
    stage->tick();
    EXPECT_EQ(log, frame);
    log.clear();
    game->isPaused = true;
    stage->tick();
    EXPECT_TRUE(log.empty());  // a paused frame updates nothing
    game->isPaused = false;
    game->dayIsOver = true;
    stage->tick();
    EXPECT_TRUE(log.empty());  // nor a frame after the day's end
}

}  // namespace
