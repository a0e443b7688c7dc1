#pragma once
// One squeeze bottle on its shelf at the build station. Picked up it hangs upside down at the
// pointer while its sauce is selected and shows its squeeze while sauce comes out; put away it
// glides home, turning upright. The taco makes the sauce; the station decides pour or put back.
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

enum class Shelf { left, right };

struct BottleSpot {
    std::string_view sauce;
    double spotX;
    Shelf side;
};

inline constexpr BottleSpot bottleSpots[] = {
    {"verde", 24, Shelf::left},     {"sourcream", 66, Shelf::left}, {"hot", 108, Shelf::left},
    {"special", 467, Shelf::right}, {"nacho", 377, Shelf::right},   {"mild", 422, Shelf::right},
};

class SauceBottle {
  public:
    SauceBottle(GameModule& game, std::string sauce, host::DisplayObjectContainer& back,
                host::DisplayObjectContainer& top);
    ~SauceBottle();
    SauceBottle(const SauceBottle&) = delete;
    SauceBottle& operator=(const SauceBottle&) = delete;

    void selectBottle();
    void rolloverBottle();
    void rolloutBottle();
    void putAwayBottle();
    // "none" while sauce comes out, "up" while none can.
    void setIcon(std::string_view label);
    void stopPouring();
    void destroy();
    // The put-back zone of this bottle's shelf.
    bool inPutAwayZone(double x, double y) const;

    GameModule& gameObj;
    std::string type;
    host::DisplayObjectContainer* backContainer = nullptr;
    host::DisplayObjectContainer* topContainer = nullptr;
    std::shared_ptr<host::MovieClip> clip;
    Shelf fromWhichSide = Shelf::left;
    double spotX = 0;
    static constexpr double spotY = 85;
    bool isDragging = false;
    bool isMoving = false;
    bool returningToSpot = false;
    bool isRotating = false;
    double targetX = 0;
    double targetY = 0;
    static constexpr double tweenSpeed = 1.33333;
    // The glide and the turn both land within one pixel (one degree).
    static constexpr Ease tweenEase{.divisor = tweenSpeed, .within = 1};
    static constexpr double bottomPutAwayBounds = 175;
    static constexpr double leftPutAwayBounds = 108;
    static constexpr double rightPutAwayBounds = 377;
    static constexpr double rolloverRise = 2;

  private:
    void animateBottle();
    void rotateBottle();
    void tweenBottle();
    void updateTimerClock();
    void startAnimating();
    host::MovieClip* icon() const;

    host::TextField* timerText_ = nullptr;
    host::ListenerGroup mouse_;
    host::ScopedListener frame_;
};

}  // namespace tacoGame
