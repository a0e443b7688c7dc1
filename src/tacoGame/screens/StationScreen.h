#pragma once
// The protocol every station follows. A station is made by setupGame with its clip built but
// not shown; only the HUD's switch activates and deactivates stations, so at most one is
// active. The cycle calls updateScreen on every running frame, shown or not.
#include <memory>

#include "host/ScopedListener.h"
#include "tacoGame/screens/HatDressing.h"
#include "tacoGame/screens/Stations.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class StationScreen {
  public:
    virtual ~StationScreen();
    StationScreen(const StationScreen&) = delete;
    StationScreen& operator=(const StationScreen&) = delete;

    // Shows the clip on gameStage, switches to the station's music, runs onActivate.
    void activateScreen();
    // Takes the clip off gameStage, runs onDeactivate.
    void deactivateScreen();
    // One frame of the station's work.
    virtual void updateScreen() {}
    // Runs onDestroy, removes every listener of `listeners` and the clip; called by removeGame.
    void destroy();
    bool isActive() const { return active_; }
    // Dresses the worker in the hat worn, on the stations that show the worker.
    void setupHat();

    StationId id() const { return row_.id; }
    const StationRow& row() const { return row_; }

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    // The worn hat on the worker, on stations that show the worker.
    HatClips hat;

  protected:
    // Builds the station's clip from its row's art; a station that shows the worker dresses
    // it. The art is required.
    StationScreen(GameModule& game, StationId id);

    // The station's own set-up and clean-up around being shown.
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onDestroy() {}

    // Removed by destroy and by the destructor.
    host::ListenerGroup listeners;

  private:
    const StationRow& row_;
    bool active_ = false;
};

}  // namespace tacoGame
