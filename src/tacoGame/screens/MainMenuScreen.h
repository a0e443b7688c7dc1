#pragma once
// The pause menu, content of the menu screen "MainMenu": a full-stage backdrop keeps clicks
// off the paused day, "Back to Game" resumes and QUIT leaves the day for the title.
#include <memory>

#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class Sprite;
}

namespace tacoGame {

class GameModule;

class MainMenuScreen : public quendral::MenuScreenContent {
  public:
    MainMenuScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~MainMenuScreen() override;

    void destroy() override;

  private:
    GameModule& gameObj;
    host::Sprite& container;
    std::shared_ptr<host::Sprite> backdrop_;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
