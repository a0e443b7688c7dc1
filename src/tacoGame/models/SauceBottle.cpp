/*
 * Carries a sauce bottle from its shelf to the pointer and home again. A press makes its sauce the
 * station's selected topping and starts a frame handler, which moves and turns the clip until it
 * is home and upright, then removes itself. isDragging, isMoving and isRotating decide each
 * frame's work, with dragging tested first. The amount of sauce left is read from the build
 * screen; setIcon and stopPouring change only the bottle's art and count.
 */
#include "tacoGame/models/SauceBottle.h"

#include <algorithm>
#include <cmath>

#include "host/ArtLibrary.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/FrameHandler.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/TrainingCount.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

SauceBottle::SauceBottle(GameModule& game, std::string sauce, host::DisplayObjectContainer& back,
                         host::DisplayObjectContainer& top)
    : gameObj(game), type(std::move(sauce)), backContainer(&back), topContainer(&top) {
    const auto* spot = std::find_if(std::begin(bottleSpots), std::end(bottleSpots),
                                    [&](const BottleSpot& s) { return s.sauce == type; });
    // A sauce missing from the table keeps the defaults, spotX 0 and the left shelf.
    if (spot != std::end(bottleSpots)) {
        spotX = spot->spotX;
        fromWhichSide = spot->side;
    }
    targetX = spotX;
    targetY = spotY;
    clip = gameObj.runtime().art().createClip("sauce_" + type);
    back.addChild(clip);
    clip->setX(spotX);
    clip->setY(spotY);
    clip->gotoAndStop("static");
    clip->setMouseChildren(false);
    clip->setButtonMode(true);
    mouse_.add(*clip, host::ev::mouseDown, [this](host::Event&) { selectBottle(); });
    mouse_.add(*clip, host::ev::rollOver, [this](host::Event&) { rolloverBottle(); });
    mouse_.add(*clip, host::ev::rollOut, [this](host::Event&) { rolloutBottle(); });
    if (auto* i = icon()) {
        i->gotoAndStop("start");
    }
    // A sauce the player does not own stays hidden, so it cannot be pressed all day.
    clip->setVisible(gameObj.userData->hasTopping(type));
    timerText_ = clip->child<host::TextField>("timer_txt");
    if (timerText_ != nullptr) {
        timerText_->setText("");
        timerText_->setVisible(false);
        timerText_->setMouseEnabled(false);
        if (gameObj.training) {
            timerText_->setFilters({trainingCountOutline()});
        }
    }
}

SauceBottle::~SauceBottle() {
    destroy();
}

host::MovieClip* SauceBottle::icon() const {
    return clip ? clip->child<host::MovieClip>("icon") : nullptr;
}

bool SauceBottle::inPutAwayZone(double x, double y) const {
    // Both limits are strict. The point (60, 100) is in the zone of a left bottle, since 100 < 175
    // and 60 < 108, but not in that of a right one, which needs x above 377.
    if (!(y < bottomPutAwayBounds)) {
        return false;
    }
    return fromWhichSide == Shelf::left ? x < leftPutAwayBounds : x > rightPutAwayBounds;
}

void SauceBottle::selectBottle() {
    BuildScreen& bs = *gameObj.buildScreen;
    if (isMoving || isDragging || !bs.taco() || bs.binsAreHidden || bs.selectedTopping != "none") {
        return;  // the press passes on to the station
    }
    // The earlier topping is dealt with and a running pour stopped while the station still holds
    // the old selection; setNewTopping then replaces it.
    bs.handlePreviousTopping();
    if (bs.taco()->isPouring) {
        bs.taco()->stopPouring();
    }
    bs.setNewTopping(type);
    bs.isSelectingBottle = true;
    isDragging = true;
    // The clip stays in the top container for the whole trip and returns to the shelf's container
    // only when tweenBottle lands it.
    topContainer->addChild(clip);
    startAnimating();
    gameObj.soundManager->playSound("grabtopping.wav");
}

void SauceBottle::startAnimating() {
    // putAwayBottle also comes here, often with the handler still running from the drag, so a
    // running one is kept.
    if (!frame_.active()) {
        // Following the pointer and turning go on while paused; only the glide home waits.
        frame_ = frameHandler(gameObj, *clip, WhilePaused::moves, [this] { animateBottle(); });
    }
}

void SauceBottle::animateBottle() {
    // The turn can outlast the glide, which is why isRotating has a branch of its own. With none
    // of the three flags set the handler drops itself, and the next press starts it again.
    if (isDragging) {
        clip->setX(gameObj.mouseX());
        clip->setY(gameObj.mouseY());
        rotateBottle();
        updateTimerClock();
    } else if (isMoving) {
        tweenBottle();
        rotateBottle();
    } else if (isRotating) {
        rotateBottle();
    } else {
        frame_.reset();
    }
}

void SauceBottle::rotateBottle() {
    double r = clip->rotation();
    // A carried bottle turns towards 180 and is left alone once there; otherwise it turns back to
    // 0 from wherever it is, so one put away at 90 starts from 90.
    if (isDragging) {
        if (r < 180 && r >= 0) {
            isRotating = !easeToward(r, 180, tweenEase);
            clip->setRotation(r);
        }
    } else if (r > 0) {
        isRotating = !easeToward(r, 0, tweenEase);
        clip->setRotation(r);
    } else {
        isRotating = false;
    }
}

void SauceBottle::tweenBottle() {
    if (gameObj.isPaused) {
        return;  // the glide home waits for the pause to end
    }
    if (easeClipToward(*clip, targetX, targetY, tweenEase)) {
        isMoving = false;
        if (timerText_ != nullptr) {
            timerText_->setText("");
        }
        if (returningToSpot) {
            returningToSpot = false;
            if (clip->parent() != backContainer) {
                backContainer->addChild(clip);
            }
        }
    }
}

void SauceBottle::putAwayBottle() {
    isDragging = false;
    // isMoving also makes selectBottle refuse a press, so the bottle cannot be picked up again
    // before it is home.
    isMoving = true;
    returningToSpot = true;
    targetX = spotX;
    targetY = spotY;
    startAnimating();
    clip->gotoAndStop("static");
}

void SauceBottle::setIcon(std::string_view label) {
    host::MovieClip* i = icon();
    // Asking for the label already shown changes nothing, so the art and the count switch only
    // when the label does.
    if (i == nullptr || i->currentLabel() == label) {
        return;
    }
    i->gotoAndStop(label);
    if (label == "none") {
        clip->gotoAndStop("squeeze");
        if (gameObj.training && timerText_ != nullptr) {
            timerText_->setVisible(true);
        }
    } else {
        clip->gotoAndStop("static");
        if (timerText_ != nullptr) {
            timerText_->setVisible(false);
        }
    }
}

void SauceBottle::stopPouring() {
    clip->gotoAndStop("static");
    if (auto* i = icon()) {
        // "start" is neither "none" nor "up", so the next setIcon with either of them sees a
        // change and sets the art again.
        i->gotoAndStop("start");
    }
    if (timerText_ != nullptr) {
        timerText_->setText("");
    }
}

void SauceBottle::updateTimerClock() {
    if (timerText_ == nullptr || !gameObj.buildScreen) {
        return;
    }
    const BuildScreen& bs = *gameObj.buildScreen;
    // In training the count falls from 5 to 0, rounded up: with half the sauce left, 2.5 shows as
    // 3, and 0 appears only when nothing is left.
    timerText_->setText(gameObj.training ? std::to_string(static_cast<int>(std::ceil(
                                               bs.toppingRemaining / bs.toppingCapacity * 5)))
                                         : "");
}

void SauceBottle::rolloverBottle() {
    const BuildScreen& bs = *gameObj.buildScreen;
    if (isMoving || isDragging || (bs.taco() && bs.taco()->isPouring) || bs.isSelectingBin ||
        bs.isSelectingBottle) {
        return;
    }
    // The lift is set from the shelf height, 85 - 2 = 83, not from the current y, so repeated
    // rollovers do not add up.
    clip->setY(spotY - rolloverRise);
}

void SauceBottle::rolloutBottle() {
    // While the bottle is carried or gliding its y belongs to the frame handler, and writing the
    // shelf height would make it jump.
    if (isMoving || isDragging) {
        return;
    }
    clip->setY(spotY);
}

void SauceBottle::destroy() {
    // The listeners go first, so that none can run once the clip is gone. The destructor calls
    // this too: a standard exception from the removal is logged and the clip still released, and a
    // second call stops at the clip test.
    mouse_.clear();
    frame_.reset();
    if (!clip) {
        return;
    }
    try {
        clip->removeFromParent();
    } catch (const std::exception&) {
        quendral::Tracer::error("Error removing saucebottle clip.");
    }
    clip.reset();
}

}  // namespace tacoGame
