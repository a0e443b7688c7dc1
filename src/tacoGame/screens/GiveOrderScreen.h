#pragma once
// The serving close-up: the finished taco is handed over and graded.
// For now the station protocol only; the station's own work comes with its issue.
#include <memory>

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class GiveOrderScreen {
  public:
    explicit GiveOrderScreen(GameModule& game);
    ~GiveOrderScreen();
    GiveOrderScreen(const GiveOrderScreen&) = delete;
    GiveOrderScreen& operator=(const GiveOrderScreen&) = delete;

    void activateScreen();
    void deactivateScreen();
    void updateScreen();
    void destroy();
    void setupHat();
    // Scale and place of the served taco's holder inside burger_holder.
    static constexpr double trayScale = 0.5;
    static constexpr double trayX = 50;
    static constexpr double trayY = 180;

    static constexpr const char* artName = "giveOrderMC";

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    bool isActive = false;
};

}  // namespace tacoGame
