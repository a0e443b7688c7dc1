#include "tacoGame/screens/GrillScreen.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

GrillScreen::GrillScreen(GameModule& game) : StationScreen(game, StationId::grill) {}

void GrillScreen::onActivate() {
    if (gameObj.hud) {
        gameObj.hud->hideTimerAlerts();
    }
}

void GrillScreen::quietSoundWhenPaused() {}

}  // namespace tacoGame
