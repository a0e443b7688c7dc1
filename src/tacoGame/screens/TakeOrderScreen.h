#pragma once
// The order-taking close-up: the customer recites the order onto a new ticket.
// For now the station protocol only; the station's own work comes with its issue.
#include <memory>

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class TakeOrderScreen {
  public:
    explicit TakeOrderScreen(GameModule& game);
    ~TakeOrderScreen();
    TakeOrderScreen(const TakeOrderScreen&) = delete;
    TakeOrderScreen& operator=(const TakeOrderScreen&) = delete;

    void activateScreen();
    void deactivateScreen();
    void updateScreen();
    void destroy();
    void setupHat();
    void initializeOrder();
    // The recital is over: back to the counter.
    void finishPlacingOrder();

    static constexpr const char* artName = "takeOrderMC";

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    bool isActive = false;
};

}  // namespace tacoGame
