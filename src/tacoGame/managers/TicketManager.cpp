/*
 * Owns the day's tickets in a list and also holds the newest in the hanger slot, until another
 * ticket displaces it to the line or it is removed.
 */
#include "tacoGame/managers/TicketManager.h"

#include <algorithm>

#include "tacoGame/models/Ticket.h"

namespace tacoGame {

TicketManager::TicketManager(GameModule& game) : gameObj(game) {}

TicketManager::~TicketManager() = default;

std::shared_ptr<Ticket> TicketManager::addTicket(int customerType) {
    if (hangerTicket) {
        hangerTicket->moveToLine();
    }
    auto ticket = Ticket::create(gameObj, customerType, ticketNumber + 1);
    tickets.push_back(ticket);
    ++ticketNumber;
    hangerTicket = ticket;
    return ticket;
}

// The ticket is matched by address, and leaves both the slot and the list before it is destroyed.
void TicketManager::removeTicket(const Ticket& ticket) {
    if (hangerTicket.get() == &ticket) {
        hangerTicket.reset();
    }
    const auto found = std::find_if(tickets.begin(), tickets.end(),
                                    [&](const auto& t) { return t.get() == &ticket; });
    if (found == tickets.end()) {
        return;
    }
    const std::shared_ptr<Ticket> keep = *found;  // alive through its own destroy
    tickets.erase(found);
    keep->destroy();
}

// The numbering is not reset, so a ticket added afterwards continues the count.
void TicketManager::destroy() {
    hangerTicket.reset();
    for (const auto& ticket : tickets) {
        ticket->destroy();
    }
    tickets.clear();
}

}  // namespace tacoGame
