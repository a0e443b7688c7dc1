#pragma once
// The upgrade shop, content of the menu screen "UpgradeScreen": "Back to Game" starts the
// day's animation and QUIT returns to the title.
#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class Sprite;
}

namespace tacoGame {

class GameModule;

class UpgradeScreen : public quendral::MenuScreenContent {
  public:
    UpgradeScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~UpgradeScreen() override;

    void destroy() override;

  private:
    GameModule& gameObj;
    host::Sprite& container;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
