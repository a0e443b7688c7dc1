/*
 * Takes a fresh snapshot of the current taco for a ticket and passes the ticket's calls on to that
 * taco. The view shares ownership of the taco but holds its ticket clip as a bare pointer, so read
 * it anew rather than storing it.
 */
#include "tacoGame/models/TicketTray.h"

#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

std::optional<TrayView> currentTray(GameModule& game) {
    if (!game.buildScreen || !game.buildScreen->taco()) {
        return std::nullopt;
    }
    const std::shared_ptr<Taco>& taco = game.buildScreen->taco();
    TrayView view;
    view.taco = taco;
    view.ticketClip = taco->trayTicketClip.get();
    view.holderX = taco->holderClip->x();
    view.holderY = taco->holderClip->y();
    // Without a tray clip both tray offsets stay 0.
    if (taco->trayClip) {
        view.trayX = taco->trayClip->x();
        view.trayY = taco->trayClip->y();
    }
    view.taken = taco->holdsTicket();
    view.slidingIn = taco->animatingTrayIn;
    view.slidingOut = taco->animatingTrayOut;
    return view;
}

void acceptTicketOn(Taco& taco, const std::shared_ptr<Ticket>& ticket) {
    taco.acceptTicket(ticket);
}

void attachAndDeliver(Taco& taco, const std::shared_ptr<Ticket>& ticket) {
    taco.attachTicket(ticket);
    taco.startDeliveringTray();
}

}  // namespace tacoGame
