/*
 * Shows a spoonful of topping that follows the pointer, empties as it pours and glides back to its
 * bin. The constructor places it at the bin and starts a frame handler, which chases the pointer
 * and redraws the timer until returnSpoon sets isReturning; from then on it heads for the bin,
 * where the build screen takes over and destroys the spoon. The amounts come from the build
 * screen, while isPouring decides whether the timer is drawn.
 */
#include "tacoGame/models/Spoon.h"

#include <cmath>
#include <numbers>

#include "host/ArtLibrary.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/events/FrameHandler.h"
#include "tacoGame/models/TrainingCount.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

namespace {

void ignoreMouse(host::DisplayObject* obj) {
    // The container test comes first because a container is also an interactive object, and the
    // second branch would leave its children listening. A null pointer fails both casts and is
    // ignored.
    if (auto* c = dynamic_cast<host::DisplayObjectContainer*>(obj)) {
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
        c->setTabEnabled(false);
        for (const auto& child : c->children()) {
            ignoreMouse(child.get());
        }
    } else if (auto* i = dynamic_cast<host::InteractiveObject*>(obj)) {
        i->setMouseEnabled(false);
    }
}

void maskWith(host::DisplayObject* masked, host::DisplayObject* masker) {
    if (masked != nullptr && masker != nullptr) {
        masker->setVisible(false);
        masked->setMask(masker->shared_from_this());
    }
}

}  // namespace

Spoon::Spoon(GameModule& game, std::string topping, host::DisplayObjectContainer& into, double binX,
             double binY)
    : gameObj(game), container(&into), whichTopping(std::move(topping)) {
    targetX = binX + binPaddingX;
    targetY = binY + binPaddingY;
    clip = gameObj.runtime().art().createClip("spoonMC");
    into.addChild(clip);
    clip->setX(targetX);
    clip->setY(targetY);
    // The spoon hangs at the pointer, so any part that took the mouse would catch presses meant
    // for the station beneath it.
    ignoreMouse(clip.get());
    if (auto* icon = part("icon")) {
        icon->gotoAndStop("start");
    }
    if (auto* inside = part("holder/inside")) {
        inside->gotoAndStop(whichTopping);
    }
    maskWith(clip->getChildByName("holder"), clip->getChildByName("masker"));
    maskWith(clip->find("timer/inside"), clip->find("timer/masker"));
    timerText_ = clip->child<host::TextField>("timer_txt");
    if (timerText_ != nullptr) {
        timerText_->setText("");
        if (gameObj.training) {
            timerText_->setFilters({trainingCountOutline()});
        }
        timerText_->setVisible(gameObj.training);
    }
    // The handler starts last, when the clip, its masks and the text are ready for it.
    frame_ = frameHandler(gameObj, *clip, WhilePaused::moves, [this] { animateSpoon(); });
}

Spoon::~Spoon() {
    destroy();
}

host::MovieClip* Spoon::part(std::string_view path) const {
    return clip ? clip->findAs<host::MovieClip>(path) : nullptr;
}

void Spoon::animateSpoon() {
    if (isReturning) {
        if (easeClipToward(*clip, targetX, targetY, returnEase) && gameObj.buildScreen) {
            // Destroys this spoon; nothing of it may be touched afterwards.
            gameObj.buildScreen->restoreSpoonInBin(whichTopping);
        }
        return;
    }
    // The timer is redrawn only on this path, so it stands still during the trip home.
    easeClipToward(*clip, gameObj.mouseX(), gameObj.mouseY(), followEase);
    updateTimerClock();
}

void Spoon::startPouring() {
    isPouring = true;
}

void Spoon::showFill(double fill) {
    if (auto* inside = part("holder/inside")) {
        // A full spoon (1) puts the topping at y 0, half a spoon at half the range and an empty
        // one at the full range, where it has sunk furthest behind the holder's mask.
        inside->setY(emptyingClipRange - emptyingClipRange * fill);
    }
}

void Spoon::stopPouring(double fill) {
    isPouring = false;
    showFill(fill);
    clip->gotoAndPlay("release");
    if (auto* icon = part("icon")) {
        // Resetting the icon to "start" lets the next setIcon see a change, even if it asks for
        // the label shown before the stop.
        icon->gotoAndStop("start");
    }
}

void Spoon::setIcon(std::string_view label) {
    host::MovieClip* icon = part("icon");
    // Without an icon the whole call does nothing, the clip's own animation included. A repeated
    // label also returns here, so it cannot restart the pour or the release.
    if (icon == nullptr || icon->currentLabel() == label) {
        return;
    }
    icon->gotoAndStop(label);
    const std::string now = clip->currentLabel();
    if (label == "none") {
        // Both labels belong to a pour under way, which must not jump back to its beginning.
        if (now != "pour" && now != "pouring") {
            clip->gotoAndPlay("pour");
        }
        if (gameObj.training && timerText_ != nullptr) {
            timerText_->setVisible(true);
        }
    } else if (now != "up" && now != "release") {
        const BuildScreen& bs = *gameObj.buildScreen;
        // The fill is brought up to date before the release plays, so the spoon shows what is
        // really left.
        showFill(bs.toppingRemaining / bs.toppingCapacity);
        clip->gotoAndPlay("release");
        if (timerText_ != nullptr) {
            timerText_->setVisible(false);
        }
    }
}

void Spoon::returnSpoon() {
    if (gameObj.buildScreen) {
        // The bin's position is read afresh; if there is no such bin, the target set by the
        // constructor stays.
        if (host::MovieClip* bin = gameObj.buildScreen->bin(whichTopping)) {
            targetX = bin->x() + binPaddingX;
            targetY = bin->y() + binPaddingY;
        }
    }
    isReturning = true;
}

void Spoon::updateTimerClock() {
    auto* pie = part("timer/inside");
    if (pie == nullptr || !gameObj.buildScreen) {
        return;
    }
    host::Graphics& g = pie->graphics();
    // Clearing comes before the pouring test, so the wedge of a finished pour disappears on the
    // next frame.
    g.clear();
    if (!isPouring) {
        if (timerText_ != nullptr) {
            timerText_->setText("");
        }
        return;
    }
    const BuildScreen& bs = *gameObj.buildScreen;
    const double used =
        std::min(1.0, (bs.toppingCapacity - bs.toppingRemaining) / bs.toppingCapacity);
    constexpr double centre = 23;
    constexpr double radius = 23;
    constexpr int segments = 20;
    g.lineStyle(1, 0x000000, 0);
    g.beginFill(0xFFFFFF, 0.5);
    g.moveTo(centre, centre);
    for (int i = 0; i <= segments; ++i) {
        // The wedge starts at 12 o'clock, and since y grows downwards it runs clockwise. With a
        // quarter used, each of the 20 steps is 4.5 degrees and the last point is at 0, which is 3
        // o'clock.
        const double deg = -90 + i * used * 360 / segments;
        const double rad = deg * std::numbers::pi / 180;
        g.lineTo(centre + radius * std::cos(rad), centre + radius * std::sin(rad));
    }
    g.lineTo(centre, centre);
    g.endFill();
    if (timerText_ != nullptr) {
        timerText_->setText(gameObj.training ? std::to_string(static_cast<int>(std::ceil(
                                                   bs.toppingRemaining / bs.toppingCapacity * 5)))
                                             : "");
    }
}

void Spoon::destroy() {
    // The handler is stopped before the clip leaves the stage, so no further frame moves a removed
    // spoon.
    frame_.reset();
    if (clip) {
        clip->removeFromParent();
    }
}

}  // namespace tacoGame
