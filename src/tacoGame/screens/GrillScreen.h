#pragma once
// The grill station: burners, pans of meat and the tools.
// For now the station protocol only; the station's own work comes with its issue.
#include <memory>

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class GrillScreen {
  public:
    explicit GrillScreen(GameModule& game);
    ~GrillScreen();
    GrillScreen(const GrillScreen&) = delete;
    GrillScreen& operator=(const GrillScreen&) = delete;

    void activateScreen();
    void deactivateScreen();
    void updateScreen();
    void destroy();
    // Silences the grill's sizzle when the pause menu opens.
    void quietSoundWhenPaused();

    // A chicken cut came due while the grill was hidden.
    bool readyToTrainCutting = false;

    static constexpr const char* artName = "grillScreenMC";

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    bool isActive = false;
};

}  // namespace tacoGame
