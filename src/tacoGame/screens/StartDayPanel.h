#pragma once
// The pre-day panel, content of the menu screen "StartDayPanel": its buttons come on, Continue
// starts the day's animation, "Upgrade Shop" opens the shop and QUIT returns to the title.
#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class Sprite;
}

namespace tacoGame {

class GameModule;

class StartDayPanel : public quendral::MenuScreenContent {
  public:
    StartDayPanel(GameModule& game, host::Sprite& container, const host::Value& params);
    ~StartDayPanel() override;

    void destroy() override;

  private:
    void firstFrame();

    GameModule& gameObj;
    host::Sprite& container;
    host::ListenerGroup listeners_;
    host::ScopedListener firstFrame_;
};

}  // namespace tacoGame
