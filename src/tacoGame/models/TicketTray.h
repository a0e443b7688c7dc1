#pragma once
// What a ticket reads of the build station's current taco and the calls it makes on it, in one
// place: the drop test, the drag's shrink and the glide onto the tray all read the same view.
#include <memory>
#include <optional>

namespace host {
class DisplayObjectContainer;
}

namespace tacoGame {

class GameModule;
class Taco;
class Ticket;

struct TrayView {
    std::shared_ptr<Taco> taco;
    // The tray's ticket clip: null while the taco has no tray (it is not finished).
    host::DisplayObjectContainer* ticketClip = nullptr;
    double holderX = 0;
    double holderY = 0;
    double trayX = 0;
    double trayY = 0;
    // A ticket has been accepted (still gliding) or attached.
    bool taken = false;
    bool slidingIn = false;
    bool slidingOut = false;
};

// The build station's current taco, or none.
std::optional<TrayView> currentTray(GameModule& game);
// The drop was taken: the taco keeps the ticket as its incoming one.
void acceptTicketOn(Taco& taco, const std::shared_ptr<Ticket>& ticket);
// The glide has ended: attach, then deliver.
void attachAndDeliver(Taco& taco, const std::shared_ptr<Ticket>& ticket);

}  // namespace tacoGame
