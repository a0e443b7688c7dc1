#pragma once
// The day's order tickets: the list and the hanger slot.
#include <memory>
#include <vector>

namespace tacoGame {

class GameModule;
class Ticket;

class TicketManager {
  public:
    explicit TicketManager(GameModule& game);
    ~TicketManager();
    TicketManager(const TicketManager&) = delete;
    TicketManager& operator=(const TicketManager&) = delete;

    // Drops the ticket from the day's list (and from the hanger slot); unknown tickets are left.
    void removeTicket(const Ticket& ticket);
    void destroy();

    GameModule& gameObj;
    std::vector<std::shared_ptr<Ticket>> tickets;
    std::shared_ptr<Ticket> hangerTicket;
};

}  // namespace tacoGame
