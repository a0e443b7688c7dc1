#pragma once
// The day results, content of the menu screen "EndOfDay": the day is saved, the title becomes
// "DAY n COMPLETE!", the buttons come on, Continue sets up the next day and QUIT returns to the
// title.
#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class Sprite;
}

namespace tacoGame {

class GameModule;

class EndOfDayScreen : public quendral::MenuScreenContent {
  public:
    EndOfDayScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~EndOfDayScreen() override;

    void destroy() override;

  private:
    void firstFrame();

    GameModule& gameObj;
    host::Sprite& container;
    host::ListenerGroup listeners_;
    host::ScopedListener firstFrame_;
};

}  // namespace tacoGame
