#pragma once
// Day 1's guided training: its steps in order, one table of where each is done and what the
// player may do while it runs, and the questions the parts of the day ask of it. The game
// module's `trainingStep` counts the steps from 1; past the last it reads one more.
#include <optional>
#include <span>
#include <string_view>

#include "tacoGame/screens/Stations.h"

namespace tacoGame {

class GameModule;

// In the order they are played; the first is step 1.
enum class TrainingStep {
    grillTab = 1,
    buildTab,
    orderTab,
    firstCustomer,
    takeOrder,
    recital,
    ticketToRail,
    grillTabAgain,
    ticketToHanger,
    panOnGrill,
    flipDue,
    flip,
    doneDue,
    pourIntoShell,
    toBuild,
    scoopCheese,
    cheeseFalls,
    scoopOnions,
    onionsFall,
    squeezeMild,
    mildFalls,
    finish,
    ticketOnTray,
    serving,
    backToOrder,
};

struct TrainingRow {
    TrainingStep step;
    StationId station;           // where the player is while it runs
    bool byArrival = false;      // the HUD's arrival at `station` finishes it
    bool byTab = false;          // ... and that station's tab may be clicked for it
    bool grabsTicket = false;    // tickets may be picked up
    bool grabsPan = false;       // pans may be picked up
    bool pansPour = false;       // a pan dropped on a shell pours into it
    std::string_view item = {};  // the topping picked up, or whose portion falls
    bool portionFalls = false;   // the bins wait while the whole portion of `item` falls
};

// Every step, in order: row n - 1 is step n.
std::span<const TrainingRow> trainingTable();
constexpr int trainingNumber(TrainingStep step) {
    return static_cast<int>(step);
}

// The row of step number `step`; null outside the table.
const TrainingRow* trainingRow(int step);
// Arriving at `station` finishes step number `step`.
bool arrivalFinishesStep(StationId station, int step);
// At step number `step` the tab of `station` may be clicked.
bool tabAllowedInTraining(StationId station, int step);

// The row of the step running, while training runs.
const TrainingRow* currentTraining(const GameModule& game);
// What the row's flag `what` allows holds: always, unless training runs at a step without it.
bool trainingAllows(const GameModule& game, bool TrainingRow::*what);
// Training runs at `step`.
bool trainingAt(const GameModule& game, TrainingStep step);
// Training runs at `step` and `selected` is the step's item.
bool trainingAt(const GameModule& game, TrainingStep step, std::string_view selected);
// Training runs at a step that waits for the whole portion of an item to fall.
bool trainingWaitsForPortion(const GameModule& game);
// ... of `selected` in particular.
bool trainingWaitsForPortion(const GameModule& game, std::string_view selected);
// Training runs and has not yet reached `step`.
bool trainingBefore(const GameModule& game, TrainingStep step);

// A test hook: the start parameter "trainingstep" (10 to 14) opens day 1 at the grill at that
// step, the counter's steps counted as done, so scripts can play the kitchen's steps alone.
// The day's cycle holds it; it acts on the first frame on which the HUD rests.
class TrainingStartHook {
  public:
    explicit TrainingStartHook(GameModule& game);
    void update();

  private:
    GameModule& game_;
    std::optional<int> step_;
};

}  // namespace tacoGame
