/*
 * Holds one constant table that ties each station id to its texts, art, music, HUD tab and field
 * of the game module, and answers lookups by searching it from the top. Each row reaches its
 * object through three function pointers generated from a template, so a caller can create, fetch
 * or take a station without knowing its class. The two training queries search trainingArrivals
 * instead.
 */
#include "tacoGame/screens/Stations.h"

#include <algorithm>
#include <iterator>

#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/TakeOrderScreen.h"

namespace tacoGame {

namespace {

// The game module's field of one station, as the table's three functions.
template <class Screen, std::unique_ptr<Screen> GameModule::*field>
struct Field {
    // A station already in the field is destroyed, but only after its replacement has been built.
    static void create(GameModule& game) { game.*field = std::make_unique<Screen>(game); }
    static StationScreen* screen(GameModule& game) { return (game.*field).get(); }
    // Converting to the base pointer empties the field, so screen() returns null from then on and
    // the caller owns the station.
    static std::unique_ptr<StationScreen> take(GameModule& game) { return std::move(game.*field); }
};

// The field is a template argument, so each row gets plain functions with no captured state and
// the table can be constexpr.
template <class Screen, std::unique_ptr<Screen> GameModule::*field>
constexpr StationObject objectOf() {
    return {.create = &Field<Screen, field>::create,
            .screen = &Field<Screen, field>::screen,
            .take = &Field<Screen, field>::take};
}

// An empty tab, an empty ring and a null tabClick go together: test for them before looking up a
// part or binding a handler.
constexpr StationRow table[] = {
    {.id = StationId::order,
     .name = "order",
     .art = "orderScreenMC",
     .music = Music::OrderScreen,
     .tab = "order_btn",
     .tabClick = &GameHUD::clickOrder,
     .ring = "order_ring",
     .showsTabs = true,
     .showsWorker = true,
     .object = objectOf<OrderScreen, &GameModule::orderScreen>()},
    {.id = StationId::grill,
     .name = "grill",
     .art = "grillScreenMC",
     .music = Music::GrillScreen,
     .tab = "grill_btn",
     .tabClick = &GameHUD::clickGrill,
     .ring = "grill_ring",
     .showsTabs = true,
     .showsWorker = false,
     .object = objectOf<GrillScreen, &GameModule::grillScreen>()},
    {.id = StationId::build,
     .name = "build",
     .art = "buildScreenMC",
     .music = Music::BuildScreen,
     .tab = "build_btn",
     .tabClick = &GameHUD::clickBuild,
     .ring = "build_ring",
     .showsTabs = true,
     .showsWorker = false,
     .object = objectOf<BuildScreen, &GameModule::buildScreen>()},
    {.id = StationId::takeOrder,
     .name = "takeOrder",
     .art = "takeOrderMC",
     .music = Music::OrderScreen,
     .tab = "",
     .tabClick = nullptr,
     .ring = "",
     .showsTabs = false,
     .showsWorker = true,
     .object = objectOf<TakeOrderScreen, &GameModule::takeOrderScreen>()},
    {.id = StationId::giveOrder,
     .name = "giveOrder",
     .art = "giveOrderMC",
     .music = Music::None,
     .tab = "",
     .tabClick = nullptr,
     .ring = "",
     .showsTabs = false,
     .showsWorker = true,
     .object = objectOf<GiveOrderScreen, &GameModule::giveOrderScreen>()},
};

// The cycle updates every station.
static_assert(std::size(stationUpdateOrder) == std::size(table));

}  // namespace

std::span<const StationRow> stationTable() {
    return table;
}

const StationRow* findStation(StationId id) {
    const auto it = std::ranges::find(table, id, &StationRow::id);
    // The pointer leads into the static table, so it stays valid for the whole run and may be
    // kept.
    return it == std::end(table) ? nullptr : &*it;
}

StationScreen* stationScreen(GameModule& game, StationId id) {
    const StationRow* r = findStation(id);
    return r == nullptr ? nullptr : r->object.screen(game);
}

std::string_view stationText(StationId id) {
    if (const StationRow* r = findStation(id)) {
        return r->name;
    }
    // Any other id without a row reads as "none".
    return id == StationId::ending ? "ending" : "none";
}

// The match is exact, including case: "grill" is found, "Grill" gives nullopt. A result of
// StationId::none is a recognised text, not a failure.
std::optional<StationId> stationFromText(std::string_view text) {
    for (const StationRow& r : table) {
        if (r.name == text) {
            return r.id;
        }
    }
    if (text == "none") {
        return StationId::none;
    }
    if (text == "ending") {
        return StationId::ending;
    }
    return std::nullopt;
}

// Station and step must match in the same entry: step 6 is finished by arriving at order, not at
// grill.
bool arrivalFinishesStep(StationId station, int step) {
    return std::ranges::any_of(trainingArrivals, [&](const TrainingArrival& a) {
        return a.station == station && a.step == step;
    });
}

// Stricter than arrivalFinishesStep: at step 15 arriving at build finishes the step, yet its tab
// is refused because byTab is false.
bool tabAllowedInTraining(StationId station, int step) {
    return std::ranges::any_of(trainingArrivals, [&](const TrainingArrival& a) {
        return a.byTab && a.station == station && a.step == step;
    });
}

}  // namespace tacoGame
