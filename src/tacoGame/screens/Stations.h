#pragma once
// The working day's stations as one closed set and one table: what each is called, which
// object of the game module it is, its art and music, the tab and ring it owns on the HUD and
// whether the tabs show while it is shown. The HUD, the cycle and the game module iterate this
// table; the texts are the names the stations go by in logs, tests and art.
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "tacoGame/managers/SoundManager.h"

namespace host {
class Event;
}

namespace tacoGame {

class GameHUD;
class GameModule;
class StationScreen;

// `none` is the HUD's station before its first switch; `ending` is the change target that ends
// the day. Neither has a row.
enum class StationId { none, order, grill, build, takeOrder, giveOrder, ending };

// The game module's field holding a station: made by setupGame, emptied by removeGame.
struct StationObject {
    void (*create)(GameModule&);
    StationScreen* (*screen)(GameModule&);  // null outside a day
    std::unique_ptr<StationScreen> (*take)(GameModule&);
};

struct StationRow {
    StationId id;
    std::string_view name;                    // "order", "grill", ...
    std::string_view art;                     // the station's clip
    Music music;                              // the track switched to on activation
    std::string_view tab;                     // the HUD's tab button for it, or empty
    void (GameHUD::*tabClick)(host::Event&);  // that tab's click handler, or null
    std::string_view ring;                    // the HUD's highlight on that tab, or empty
    bool showsTabs;                           // the three tabs stay visible while it is shown
    bool showsWorker;                         // the worker stands in it, dressed by setupHat
    StationObject object;
};

// Every station, in the order setupGame makes them.
std::span<const StationRow> stationTable();
// The row of a station; null for `none` and `ending`.
const StationRow* findStation(StationId id);
// The station object of the running day; null for `none` and `ending` or outside a day.
StationScreen* stationScreen(GameModule& game, StationId id);

// The order in which the cycle updates the stations, after the customer manager.
inline constexpr StationId stationUpdateOrder[] = {StationId::takeOrder, StationId::giveOrder,
                                                   StationId::order, StationId::build,
                                                   StationId::grill};

// The texts at the edges: "order", "grill", "build", "takeOrder", "giveOrder", "none" and
// "ending"; an unknown text reads as nothing.
std::string_view stationText(StationId id);
std::optional<StationId> stationFromText(std::string_view text);

// Day 1's training steps that are finished by arriving at a station. The tab of that station
// may be clicked at such a step only when `byTab` is set; every other tab, the pause and the
// menu button wait while training runs.
struct TrainingArrival {
    int step;
    StationId station;
    bool byTab;
};

inline constexpr TrainingArrival trainingArrivals[] = {
    {.step = 1, .station = StationId::grill, .byTab = true},
    {.step = 2, .station = StationId::build, .byTab = true},
    {.step = 3, .station = StationId::order, .byTab = true},
    {.step = 6, .station = StationId::order, .byTab = false},
    {.step = 8, .station = StationId::grill, .byTab = true},
    {.step = 15, .station = StationId::build, .byTab = false},
    {.step = 24, .station = StationId::build, .byTab = false},
    {.step = 25, .station = StationId::order, .byTab = true},
};

// The training step that arriving at `station` finishes now, when there is one.
bool arrivalFinishesStep(StationId station, int step);
// A click on the tab of `station` at training step `step` is allowed.
bool tabAllowedInTraining(StationId station, int step);

}  // namespace tacoGame
