#pragma once
// The counter station: the lobby, the order line and the worker at the till.
// For now the station protocol only; the station's own work comes with its issue.
#include <memory>

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class OrderScreen {
  public:
    explicit OrderScreen(GameModule& game);
    ~OrderScreen();
    OrderScreen(const OrderScreen&) = delete;
    OrderScreen& operator=(const OrderScreen&) = delete;

    void activateScreen();
    void deactivateScreen();
    void updateScreen();
    void destroy();
    void setupHat();
    // The order tab's visit count toward forcing a customer in (filled in with the counter).
    void registerClickForForcing();

    // Shows the chosen worker of a station clip and puts the worn hat's art into its hat_front
    // and hat_back holders (a missing hat art leaves the holder empty).
    static void dressWorker(host::MovieClip& stationClip, GameModule& game);

    static constexpr const char* artName = "orderScreenMC";

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    bool isActive = false;
};

}  // namespace tacoGame
