#pragma once
// The build station: topping bins, sauce bottles and the taco queue.
// For now the station protocol only; the station's own work comes with its issue.
#include <memory>

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;
class Taco;

class BuildScreen {
  public:
    explicit BuildScreen(GameModule& game);
    ~BuildScreen();
    BuildScreen(const BuildScreen&) = delete;
    BuildScreen& operator=(const BuildScreen&) = delete;

    void activateScreen();
    void deactivateScreen();
    void updateScreen();
    void destroy();
    // After serving: the served taco goes, the next queued taco comes.
    void restoreAfterServing();

    std::shared_ptr<Taco> currentTaco;

    static constexpr const char* artName = "buildScreenMC";

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    bool isActive = false;
};

}  // namespace tacoGame
