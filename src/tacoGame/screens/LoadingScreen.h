#pragma once
// The loading screen: plays "loadingMC" on the document object; at frame 28 the game counts as
// loaded and the bar leaves; at the clip's last frame the module starts up the rest.
#include <memory>

#include "host/ScopedListener.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class LoadingScreen {
  public:
    static constexpr double startProgressX = 26;
    static constexpr double progressDistance = 544;
    static constexpr int loadedFrame = 28;
    static constexpr double offStageX = 2000;

    explicit LoadingScreen(GameModule& game);
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    void destroy();
    host::MovieClip* clip() const { return clip_.get(); }

  private:
    void updateScreen();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip_;
    host::ScopedListener frameListener_;
};

}  // namespace tacoGame
