#include "tacoGame/models/TicketTray.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

// The taco has no tray yet in this build: no current taco offers one, so every drop goes to
// the rail.
std::optional<TrayView> currentTray(GameModule& game) {
    if (!game.buildScreen || !game.buildScreen->currentTaco) {
        return std::nullopt;
    }
    TrayView view;
    view.taco = game.buildScreen->currentTaco;
    return view;
}

void acceptTicketOn(Taco& /*taco*/, const std::shared_ptr<Ticket>& /*ticket*/) {}

void attachAndDeliver(Taco& /*taco*/, const std::shared_ptr<Ticket>& /*ticket*/) {}

}  // namespace tacoGame
