#pragma once
// The fixed order of the screens between two days: pay day, new customer, new item, then the
// start-of-day animation. Each screen of the chain hands over through here, so the order and
// its tests live in one place.
namespace tacoGame {

class GameModule;

enum class ChainStep { Start, PayDay, NewCustomer, NewTopping };

// Shows the first screen of the chain after `done` whose test holds now; the start-of-day
// animation when none does. `ChainStep::Start` runs the chain from its first test.
void showNextBetweenDayScreen(GameModule& game, ChainStep done);

}  // namespace tacoGame
