#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

BuildScreen::BuildScreen(GameModule& game) : StationScreen(game, StationId::build) {}

void BuildScreen::restoreAfterServing() {}

}  // namespace tacoGame
