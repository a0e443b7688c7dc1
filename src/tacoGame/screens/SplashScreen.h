#pragma once
// The title screen, content of the menu screen "SplashScreen": drifting clouds, the title music,
// the credits panel and the high-score panel; "Start Game!" closes with an iris into the slots.
#include <functional>
#include <memory>

#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class MovieClip;
class Sprite;
}  // namespace host

namespace tacoGame {

class GameModule;

class SplashScreen : public quendral::MenuScreenContent {
  public:
    static constexpr const char* artSymbol = "splashScreenMC";
    static constexpr double cloudSpeed = 2;
    static constexpr double cloudWidth = 640;
    static constexpr double creditsDivisor = 4;
    // The credits panel never lands: it goes on easing toward its end.
    static constexpr Ease creditsEase{.divisor = creditsDivisor, .within = 0, .lands = false};
    static constexpr double creditsHiddenY = 480;
    static constexpr double linksX = 238;

    SplashScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~SplashScreen() override;

    void destroy() override;

    std::shared_ptr<host::MovieClip> clip;

  private:
    void clickStart();
    void clickHighScores();
    void clickCredits();
    void hideCredits();
    void animateScreen();
    void closeSplashScreen();
    void playClick();
    void listen(host::EventDispatcher& target, const char* type, std::function<void()> fn);

    GameModule& gameObj;
    host::Sprite& container;
    bool isShowingCredits_ = false;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
