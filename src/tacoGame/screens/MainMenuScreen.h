#pragma once
// The pause menu, content of the menu screen "MainMenu". For now the least that opens
// and closes: a full-stage backdrop keeps clicks off the paused day, "Back to Game" resumes
// and QUIT leaves the day for the title.
#include <memory>
#include <vector>

#include "host/EventDispatcher.h"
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
    std::vector<host::ListenerId> listeners_;
    bool destroyed_ = false;
};

}  // namespace tacoGame
