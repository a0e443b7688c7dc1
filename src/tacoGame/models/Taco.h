#pragma once
// One taco, from the pour at the grill until it is served or thrown away. For now its making
// at the grill and its slide off the grill; the build station completes its life.
#include <memory>
#include <string>

#include "host/ScopedListener.h"

namespace host {
class DisplayObjectContainer;
class MovieClip;
class Sprite;
}  // namespace host

namespace tacoGame {

class GameModule;
class MeatData;

class Taco {
  public:
    // The holder goes into `container` at (x, y) at the grill's scale; the shell waits on
    // "closedempty". The meat record is shared: it outlives the pan that poured it.
    Taco(GameModule& game, std::string shell, std::shared_ptr<MeatData> meat,
         host::DisplayObjectContainer& container, double x, double y);
    ~Taco();
    Taco(const Taco&) = delete;
    Taco& operator=(const Taco&) = delete;

    // The pan's pour has ended: slide off the grill to the right and rest there.
    void sendOffGrill();

    GameModule& gameObj;
    std::string shellType;
    std::shared_ptr<MeatData> meatData;

    std::shared_ptr<host::Sprite> holderClip;
    std::shared_ptr<host::MovieClip> clip;

    bool isGrillSliding = false;
    static constexpr double grillSlideSpeed = 4;
    static constexpr double offGrillX = 640;
    static constexpr double grillScale = 0.61;

  private:
    void setupTaco(host::DisplayObjectContainer& container, double x, double y);
    void animateSliding();

    host::ScopedListener sliding_;
};

}  // namespace tacoGame
