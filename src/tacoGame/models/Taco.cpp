#include "tacoGame/models/Taco.h"

#include <cmath>

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

Taco::Taco(GameModule& game, std::string shell, std::shared_ptr<MeatData> meat,
           host::DisplayObjectContainer& container, double x, double y)
    : gameObj(game), shellType(std::move(shell)), meatData(std::move(meat)) {
    setupTaco(container, x, y);
}

Taco::~Taco() = default;

void Taco::setupTaco(host::DisplayObjectContainer& container, double x, double y) {
    clip = gameObj.runtime().art().createClip("taco_" + shellType);
    clip->gotoAndStop("closedempty");
    holderClip = std::make_shared<host::Sprite>();
    holderClip->setMouseEnabled(false);
    holderClip->setMouseChildren(false);
    container.addChild(holderClip);
    holderClip->addChild(clip);
    holderClip->setX(x);
    holderClip->setY(y);
    clip->setX(BuildScreen::tacoX);
    clip->setY(BuildScreen::tacoY);
    holderClip->setScale(grillScale);
}

void Taco::sendOffGrill() {
    isGrillSliding = true;
    if (!sliding_.active()) {
        sliding_ = host::ScopedListener(*holderClip, host::ev::enterFrame,
                                        [this](host::Event&) { animateSliding(); });
    }
}

void Taco::animateSliding() {
    if (isGrillSliding) {
        const double d = offGrillX - holderClip->x();
        holderClip->setX(holderClip->x() + d / grillSlideSpeed);
        if (std::abs(d) < 1) {
            holderClip->setX(offGrillX);
            isGrillSliding = false;
            sliding_.reset();
        }
    }
}

}  // namespace tacoGame
