#pragma once
// The scoop of one solid topping: made at its bin when the bin is pressed, it follows the
// pointer with a slight lag and is the point the topping's pieces drop from. While it pours a
// pie fills with the part of the scoop used (and on the training day a count shows the fifths
// left). Sent back, it glides to its bin and the build station destroys it.
#include <memory>
#include <string>
#include <string_view>

#include "host/ScopedListener.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class DisplayObjectContainer;
class MovieClip;
class TextField;
}  // namespace host

namespace tacoGame {

class GameModule;

class Spoon {
  public:
    Spoon(GameModule& game, std::string topping, host::DisplayObjectContainer& container,
          double binX, double binY);
    ~Spoon();
    Spoon(const Spoon&) = delete;
    Spoon& operator=(const Spoon&) = delete;

    void startPouring();
    // `fill`: the part of the scoop left.
    void stopPouring(double fill = 1);
    // "none" while pieces drop, "up" while the pour point is blocked.
    void setIcon(std::string_view label);
    void returnSpoon();
    void updateTimerClock();
    void destroy();

    GameModule& gameObj;
    std::shared_ptr<host::MovieClip> clip;
    host::DisplayObjectContainer* container = nullptr;
    std::string whichTopping;
    bool isReturning = false;
    bool isPouring = false;
    double targetX = 0;
    double targetY = 0;

    static constexpr double returnSpeed = 4;
    static constexpr double moveSpeed = 1.33333;
    static constexpr double binPaddingX = 34;
    static constexpr double binPaddingY = 14;
    static constexpr double emptyingClipRange = 25;
    // A returning spoon never lands: within five pixels on both axes it is back in its bin.
    static constexpr Ease returnEase{.divisor = returnSpeed, .within = 5, .lands = false};
    static constexpr Ease followEase{.divisor = moveSpeed, .within = 2};

  private:
    void animateSpoon();
    // The scoop's contents sink as it empties.
    void showFill(double fill);
    host::MovieClip* part(std::string_view path) const;

    host::TextField* timerText_ = nullptr;
    host::ScopedListener frame_;
};

}  // namespace tacoGame
