#pragma once
// The day's order tickets: the list, oldest first, the hanger slot and the day's numbering.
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

    // A new ticket for the customer, numbered one more than the day's last, takes the hanger;
    // the ticket hanging there goes to the rail.
    std::shared_ptr<Ticket> addTicket(int customerType);
    // Destroys the ticket and drops it from the day's list (and from the hanger slot);
    // unknown tickets are left.
    void removeTicket(const Ticket& ticket);
    void destroy();

    GameModule& gameObj;
    std::vector<std::shared_ptr<Ticket>> tickets;
    std::shared_ptr<Ticket> hangerTicket;
    int ticketNumber = 0;
};

}  // namespace tacoGame
