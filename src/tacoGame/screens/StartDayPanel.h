#pragma once
// The pre-day panel, content of the menu screen "StartDayPanel": the rank, the points to the
// next rank, the money and the pay-day countdown. Its buttons come on as the board lands;
// each slides the board out, and the clip's last frame runs the choice: the between-day chain,
// the upgrade shop or the title.
#include <memory>

#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class MovieClip;
class Sprite;
}  // namespace host

namespace tacoGame {

class GameModule;

class StartDayPanel : public quendral::MenuScreenContent {
  public:
    StartDayPanel(GameModule& game, host::Sprite& container, const host::Value& params);
    ~StartDayPanel() override;

    enum class Action { continueGame, upgrade, quit };

    void clickContinue();
    void clickUpgrade();
    void clickQuit();
    void updateScreen();
    void destroy() override;

    std::shared_ptr<host::MovieClip> clip;
    static constexpr int stopFrame = 10;
    Action action = Action::continueGame;
    bool shouldEnableUpgradeShop = true;

  private:
    void leave(Action chosen);

    GameModule& gameObj;
    host::Sprite& container;
    host::ListenerGroup listeners_;
    host::ScopedListener frameListener_;
};

}  // namespace tacoGame
