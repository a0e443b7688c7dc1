/*
 * Answers what the player may do at a step of the guided first day, and whether arriving at a
 * station finishes it, from one constant table. Questions that take a step number read the table
 * alone; those that take the game look at its `training` and `trainingStep` first. None of these
 * questions changes anything. The hook at the end is the one place here that writes
 * `trainingStep`, to jump straight to the grill's steps.
 */
#include "tacoGame/core/Training.h"

#include <algorithm>
#include <charconv>

#include "host/MovieClip.h"
#include "host/StartParams.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

namespace {

using S = TrainingStep;
using St = StationId;

// Flags left out are false, so a row names just what its step permits. A topping takes two rows
// with the same `item`: step 16 picks up the cheese, step 17 has portionFalls while it drops.
constexpr TrainingRow table[] = {
    {.step = S::grillTab, .station = St::grill, .byArrival = true, .byTab = true},
    {.step = S::buildTab, .station = St::build, .byArrival = true, .byTab = true},
    {.step = S::orderTab, .station = St::order, .byArrival = true, .byTab = true},
    {.step = S::firstCustomer, .station = St::order},
    {.step = S::takeOrder, .station = St::order},
    {.step = S::recital, .station = St::order, .byArrival = true},
    {.step = S::ticketToRail, .station = St::order, .grabsTicket = true},
    {.step = S::grillTabAgain, .station = St::grill, .byArrival = true, .byTab = true},
    {.step = S::ticketToHanger, .station = St::grill, .grabsTicket = true},
    {.step = S::panOnGrill, .station = St::grill, .grabsPan = true},
    {.step = S::flipDue, .station = St::grill},
    {.step = S::flip, .station = St::grill},
    {.step = S::doneDue, .station = St::grill},
    {.step = S::pourIntoShell, .station = St::grill, .grabsPan = true, .pansPour = true},
    {.step = S::toBuild, .station = St::build, .byArrival = true},
    {.step = S::scoopCheese, .station = St::build, .item = "cheese"},
    {.step = S::cheeseFalls, .station = St::build, .item = "cheese", .portionFalls = true},
    {.step = S::scoopOnions, .station = St::build, .item = "onions"},
    {.step = S::onionsFall, .station = St::build, .item = "onions", .portionFalls = true},
    {.step = S::squeezeMild, .station = St::build, .item = "mild"},
    {.step = S::mildFalls, .station = St::build, .item = "mild", .portionFalls = true},
    {.step = S::finish, .station = St::build},
    {.step = S::ticketOnTray, .station = St::build, .grabsTicket = true},
    {.step = S::serving, .station = St::build, .byArrival = true},
    {.step = S::backToOrder, .station = St::order, .byArrival = true, .byTab = true},
};

// Evaluated at compile time. trainingRow finds a step by its index, not by a search, so a row out
// of enum order would answer for the wrong step; this stops the build instead.
constexpr bool inStepOrder() {
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (trainingNumber(table[i].step) != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}
static_assert(inStepOrder(), "row n - 1 of the training table is step n");
// The order check would still pass with rows missing at the end, so the length is tied to the game
// module's count as well.
static_assert(std::size(table) == GameModule::totalTrainingSteps);

// The hook's steps: the grill's own, from the first pan to the pour.
constexpr int firstHookStep = trainingNumber(S::panOnGrill);
constexpr int lastHookStep = trainingNumber(S::pourIntoShell);

}  // namespace

std::span<const TrainingRow> trainingTable() {
    return table;
}

// Null covers the 26 that the counter reads after step 25; the questions below check for it before
// they read a flag.
const TrainingRow* trainingRow(int step) {
    if (step < 1 || step > static_cast<int>(std::size(table))) {
        return nullptr;
    }
    return &table[step - 1];
}

bool arrivalFinishesStep(StationId station, int step) {
    const TrainingRow* row = trainingRow(step);
    return row != nullptr && row->byArrival && row->station == station;
}

// Stricter than arrival: at step 15 reaching the build station finishes the step, yet its tab may
// not be clicked, as that row lacks byTab.
bool tabAllowedInTraining(StationId station, int step) {
    const TrainingRow* row = trainingRow(step);
    return row != nullptr && row->byTab && row->station == station;
}

// Null has two causes: training is off, or the counter is outside the table.
const TrainingRow* currentTraining(const GameModule& game) {
    return game.training ? trainingRow(game.trainingStep) : nullptr;
}

// Unlike the other questions about the game, this one is true with training off, so ordinary play
// is not held back. With training on and the counter past the table, it is false.
bool trainingAllows(const GameModule& game, bool TrainingRow::*what) {
    if (!game.training) {
        return true;
    }
    const TrainingRow* row = currentTraining(game);
    return row != nullptr && row->*what;
}

bool trainingAt(const GameModule& game, TrainingStep step) {
    return game.training && game.trainingStep == trainingNumber(step);
}

bool trainingAt(const GameModule& game, TrainingStep step, std::string_view selected) {
    const TrainingRow* row = currentTraining(game);
    return row != nullptr && row->step == step && row->item == selected;
}

bool trainingWaitsForPortion(const GameModule& game) {
    const TrainingRow* row = currentTraining(game);
    return row != nullptr && row->portionFalls;
}

bool trainingWaitsForPortion(const GameModule& game, std::string_view selected) {
    const TrainingRow* row = currentTraining(game);
    return row != nullptr && row->portionFalls && row->item == selected;
}

// Also false when training is off, so a false answer alone does not mean `step` was reached.
bool trainingBefore(const GameModule& game, TrainingStep step) {
    return game.training && game.trainingStep < trainingNumber(step);
}

TrainingStartHook::TrainingStartHook(GameModule& game) : game_(game) {
    if (const auto step = game_.runtime().params().get("trainingstep")) {
        int value = 0;
        // Text that does not start with a number leaves 0, which update() drops as out of range.
        std::from_chars(step->data(), step->data() + step->size(), value);
        step_ = value;
    }
}

void TrainingStartHook::update() {
    // The request stays pending until the HUD exists and is between transitions.
    if (!step_ || !game_.hud || game_.hud->duringTransition) {
        return;
    }
    const int step = *step_;
    // Cleared before the range check, so a refused request is not tried again on later frames.
    step_.reset();
    if (!game_.training || step < firstHookStep || step > lastHookStep) {
        return;
    }
    game_.trainingStep = step;
    if (game_.hud->trainingClip) {
        game_.hud->trainingClip->gotoAndStop(step);
    }
    // Steps 10 to 14 have no byArrival, so by the table this arrival does not finish the step just
    // set.
    game_.hud->startTransition(StationId::grill);
}

}  // namespace tacoGame
