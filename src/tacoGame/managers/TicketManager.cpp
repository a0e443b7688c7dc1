#include "tacoGame/managers/TicketManager.h"

#include <algorithm>

namespace tacoGame {

TicketManager::TicketManager(GameModule& game) : gameObj(game) {}

TicketManager::~TicketManager() = default;

void TicketManager::removeTicket(const Ticket& ticket) {
    if (hangerTicket.get() == &ticket) {
        hangerTicket.reset();
    }
    std::erase_if(tickets, [&](const auto& t) { return t.get() == &ticket; });
}

void TicketManager::destroy() {
    hangerTicket.reset();
    tickets.clear();
}

}  // namespace tacoGame
