#pragma once
// The maker logo: plays "quendralLogoMC" at 24 frames per second; at its "stopframe" label the
// game switches to 30 for good and the title opens.
#include <memory>

#include "host/ScopedListener.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class QuendralLogoScreen {
  public:
    static constexpr double logoFrameRate = 24;
    static constexpr double gameFrameRate = 30;

    explicit QuendralLogoScreen(GameModule& game);
    ~QuendralLogoScreen();
    QuendralLogoScreen(const QuendralLogoScreen&) = delete;
    QuendralLogoScreen& operator=(const QuendralLogoScreen&) = delete;

    void destroy();
    std::shared_ptr<host::MovieClip> clip;

  private:
    void updateScreen();
    void clickScreen();
    void setFrameRate(double fps);

    GameModule& gameObj;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
