// The pan's half that the player moves: the highlight, the pick-up and the drop rules over
// the burner grid, the pan's motions and the pour into a shell or the trash.
#include <algorithm>
#include <cmath>

#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/data/ItemTable.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/models/GrillTools.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace tacoGame {

// --- Highlight, pick-up and drop --------------------------------------------------------------

bool Pan::toolBusy() const {
    // Either tool can be absent, so each pointer is tested before it is read. A tool counts as
    // busy while it is carried and also while its action is still running.
    const GrillScreen& g = grill();
    return (g.spatula && (g.spatula->isDragging || g.spatula->isActing)) ||
           (g.knife && (g.knife->isDragging || g.knife->isActing));
}

bool Pan::canClickDuringTraining() const {
    return trainingAllows(gameObj, &TrainingRow::grabsPan);
}

void Pan::rolloverPan() {
    // clickPan makes the same tests apart from the one for busy tools, so a change to what may be
    // grabbed has to be made in both places, or the highlight promises a pan that a press refuses.
    if (!canBePickedUp() || meatClipAnimation != MeatAnimation::cook || !canClickDuringTraining() ||
        toolBusy()) {
        return;
    }
    parts_.hilite->setVisible(true);
}

void Pan::rolloutPan() {
    if (toolBusy() || isPouring()) {
        return;
    }
    parts_.hilite->setVisible(false);
}

void Pan::moveToLayer(host::Sprite& layer) {
    // The layer changes in this half of the pan go through here, which keeps container in step
    // with the clip's real parent.
    layer.addChild(clip);
    container = &layer;
}

void Pan::clickPan() {
    if (!clip || !canBePickedUp() || meatClipAnimation != MeatAnimation::cook) {
        return;
    }
    if (!canClickDuringTraining()) {
        if (gameObj.hud) {
            gameObj.hud->showTrainingWarning("waitmove");
        }
        return;
    }
    GrillScreen& g = grill();
    setMotion(PanMotion::held);
    // isGrilling still tells here whether the pan comes off a burner, so it may be cleared only
    // after this test. A pan from the shelf grows from 0.85 to full size, while one lifted off a
    // burner has that size already.
    if (!isGrilling) {
        clip->gotoAndPlay("movetogrill");
        clip->setScale(1);
    }
    moveToLayer(*g.movingMC);
    clip->startDrag(false, host::Rect{0, 0, dragRight, dragBottom});
    // The release is heard on the game object, not on the clip: the drag rectangle stops the pan
    // at 640 by 350 while the pointer can go further, and a button let go out there must still end
    // the drag. The burner spot keeps its value while the pan is held, so that a failed drop can
    // go back to it.
    release_ =
        host::ScopedListener(gameObj, host::ev::mouseUp, [this](host::Event&) { releasePan(); });
    isGrilling = false;
    parts_.hilite->setVisible(false);
    setSizzleVisible(false);
    playSound(gameObj.runtime().random().next() > 0.5 ? "grabpan_1.wav" : "grabpan_2.wav");
}

// The drop rules run in a fixed order: trash, shelf, shell, burner, then the fallback. A rule that
// succeeds returns at once, so moving one changes which of two overlapping areas wins. A pan with
// no grill time counts as fresh; when a pour or a burner uses it, the grill is asked for another
// pan of the same topping.
void Pan::releasePan() {
    release_.reset();
    setMotion(PanMotion::none);
    clip->stopDrag();
    GrillScreen& g = grill();
    const double x = clip->x();
    const double y = clip->y();
    const double cx = centreX();
    const double cy = centreY();
    const bool fresh = totalGrillTime == 0;
    const bool training = gameObj.training;

    // Trash: the clip's own position, strictly past the last column and the front row.
    if (!training && x > g.grillStartX + g.grillSizingX * g.grillAmountWide &&
        y > g.grillStartY + g.grillSizingY) {
        startPouring(false);
        if (fresh) {
            g.addPan(whichTopping);
        }
        return;
    }
    // Only a fresh pan goes back to the shelf from above the grid. One that has cooked goes on to
    // the burner rule, where the clamp gives it the back row.
    if (fresh && cy < g.grillStartY) {
        returnPan();
        return;
    }
    const double shellLine = g.grillStartY + g.grillSizingY * g.grillAmountHigh;
    // When the training step forbids pouring, a drop below the line takes the burner branch
    // instead. In the shell branch, a miss or a shell the player does not own leads on to the
    // fallback.
    if (cy > shellLine && trainingAllows(gameObj, &TrainingRow::pansPour)) {
        for (std::string_view shell : shellIds) {
            auto* slot = g.shellSlot(shell);
            if (slot == nullptr || !gameObj.userData->hasTopping(shell)) {
                continue;
            }
            if (slot->x() < cx && cx < slot->x() + slot->width()) {
                startPouring(true, std::string(shell));
                if (fresh) {
                    g.addPan(whichTopping);
                }
                return;
            }
        }
    } else {
        // A centre half a cell left of the grid gives -0.5, which floor makes -1 and the clamp
        // makes column 0. A drop in this branch therefore picks the nearest cell and fails only if
        // that burner is taken. Training replaces the result with column 1, row 1.
        int c = static_cast<int>(std::floor((cx - g.grillStartX) / g.grillSizingX));
        int r = static_cast<int>(std::floor((cy - g.grillStartY) / g.grillSizingY));
        c = std::clamp(c, 0, g.grillAmountWide - 1);
        r = std::clamp(r, 0, g.grillAmountHigh - 1);
        if (training) {
            c = 1;
            r = 1;
        }
        if (g.isBurnerFree(c, r, this)) {
            parts_.timer->setVisible(true);
            setupAlarm();
            grillSpotX = c;
            grillSpotY = r;
            putOnBurner();
            if (fresh) {
                g.addPan(whichTopping);
            }
            return;
        }
    }
    // Fallback: nothing lost.
    if (grillSpotX > -1) {
        // The burner recorded at the last placing is reused without asking again whether it is
        // free.
        putOnBurner();
    } else if (fresh) {
        returnPan();
    } else {
        sendPanOffscreen(-1);
    }
}

void Pan::putOnBurner() {
    const GrillScreen& g = grill();
    // Column 2 puts the target two cell widths right of grillStartX. isGrilling is set as the
    // glide starts, not when the pan lands.
    targetX = g.grillStartX + g.grillSizingX * grillSpotX;
    targetY = g.grillStartY + g.grillSizingY * grillSpotY;
    setMotion(PanMotion::movingToGrill);
    isGrilling = true;
    setSizzleVisible(true);
}

void Pan::checkForShellRollover() {
    GrillScreen& g = grill();
    const double cx = centreX();
    const double cy = centreY();
    const double shellLine = g.grillStartY + g.grillSizingY * g.grillAmountHigh;
    for (std::string_view shell : shellIds) {
        host::MovieClip* slot = g.shellSlot(shell);
        if (slot == nullptr) {
            continue;
        }
        // A lit shell is first put back to normal and then lit again if the pan's centre is still
        // over it, so no record of the last lit shell is needed. Both steps test the label, which
        // leaves a shell that shows "gone" untouched.
        if (slot->currentLabel() == "rollover") {
            slot->gotoAndStop("normal");
        }
        if (cy > shellLine && slot->x() < cx && cx < slot->x() + slot->width() &&
            slot->currentLabel() == "normal") {
            slot->gotoAndStop("rollover");
        }
    }
}

// --- Motions ---------------------------------------------------------------------------------

bool Pan::easeTo(const Ease& ease) {
    return easeClipToward(*clip, targetX, targetY, ease);
}

// A pan can be caught while it drops or glides back to the shelf. One on its way to a burner must
// land first, and one that pours, slides off or is already held cannot be taken.
bool Pan::canBePickedUp() const {
    return motion_ == PanMotion::none || motion_ == PanMotion::dropping ||
           motion_ == PanMotion::returning;
}

bool Pan::move() {
    switch (motion_) {
        case PanMotion::returning:
        case PanMotion::slidingOff:
            // The short circuit runs arrive only on the step that lands. True comes out only at
            // the end of a slide off the screen, when the pan has been given to removePan and the
            // caller must be done with it.
            return easeTo(returnEase) && arrive();
        case PanMotion::dropping:
        case PanMotion::movingToGrill:
            return easeTo(moveEase) && arrive();
        case PanMotion::pouring:
            // The pour ends by its frames, not on arrival.
            if (clip->x() != targetX || clip->y() != targetY) {
                easeTo(moveEase);
            }
            return false;
        case PanMotion::none:
        case PanMotion::held:
            break;
    }
    return false;
}

bool Pan::arrive() {
    // The finished motion is saved before it is cleared, because the switch still needs it.
    const PanMotion ended = motion_;
    setMotion(PanMotion::none);
    GrillScreen& g = grill();
    switch (ended) {
        case PanMotion::returning:
            moveToLayer(*g.backpansMC);
            if (!meatClip) {
                refillMeat();
            }
            break;
        case PanMotion::slidingOff:
            g.removePan(*this);
            return true;
        case PanMotion::movingToGrill:
            // The pan stays on the moving layer until it lands; the row then picks the layer.
            moveToLayer(grillSpotY == 0 ? *g.backburnersMC : *g.frontburnersMC);
            playSound(gameObj.runtime().random().next() > 0.5 ? "panstove_1.wav"
                                                              : "panstove_2.wav");
            break;
        case PanMotion::none:
        case PanMotion::dropping:
        case PanMotion::held:
        case PanMotion::pouring:
            break;
    }
    return false;
}

void Pan::returnPan() {
    targetX = panWaitX;
    targetY = panWaitY;
    // With the spot cleared, a later failed drop treats the pan as one that has no burner to go
    // back to.
    grillSpotX = -1;
    grillSpotY = -1;
    clip->gotoAndPlay("movetowait");
    clip->setScale(shelfScale);
    isGrilling = false;
    setMotion(PanMotion::returning);
    stopAlarm();
}

void Pan::sendPanOffscreen(int direction) {
    // A direction of 1 leads to 670 on the right, and any other value to -150 on the left. The
    // height is kept, so the slide is level.
    targetX = direction == 1 ? offScreenRight : offScreenLeft;
    targetY = clip->y();
    grillSpotX = -1;
    grillSpotY = -1;
    clip->gotoAndPlay("movetowait");
    clip->setScale(1);
    isGrilling = false;
    setMotion(PanMotion::slidingOff);
    playSound("panslide.wav");
}

// --- Pouring ---------------------------------------------------------------------------------

void Pan::startPouring(bool intoShell, const std::string& shell) {
    setMotion(PanMotion::pouring);
    pouringToBin = intoShell;
    parts_.hilite->setVisible(false);
    clip->gotoAndPlay("pour");
    // This must be read after the jump to "pour"; otherwise pourFrameTests would compare with a
    // frame of the earlier art and misjudge a wrap.
    pourStartFrame_ = clip->currentFrame();
    hideBubbles();
    stopAlarm();
    GrillScreen& g = grill();
    if (intoShell) {
        host::MovieClip* slot = g.shellSlot(shell);
        const double sx = slot != nullptr ? slot->x() : 0;
        const double sy = slot != nullptr ? slot->y() : 0;
        const double sh = slot != nullptr ? slot->height() : 0;
        // A slot at (200, 300) that is 40 high gives 200 + 30 = 230 and 300 + 20 - 80 = 240, so
        // the pan pours from above the shell.
        targetX = sx + panPourNudgeX;
        targetY = sy + sh / 2 + panPourNudgeY;
        // The final time and the Remove action are recorded before createTaco receives the record.
        meatData->setTotalGrillTime(totalGrillTime);
        meatData->trackAction(CookAction::Remove, totalGrillTime);
        activeTaco = g.createTaco(shell, meatData, sx - BuildScreen::tacoX,
                                  sy + sh / 2 - BuildScreen::tacoY);
        if (slot != nullptr) {
            slot->gotoAndStop("gone");
        }
        if (trainingAt(gameObj, TrainingStep::pourIntoShell)) {
            gameObj.nextTrainingStep();
        }
    } else {
        targetX = g.trashSpotX;
        targetY = g.trashSpotY;
    }
    playSound("pourpan.wav");
}

void Pan::pourFrameTests() {
    const int frame = clip->currentFrame();
    // The call that takes the meat away returns, so the end is tested on the next call at the
    // earliest. Art that skips from frame 9 to 26 still loses its meat before the pan leaves.
    if (frame >= pouringNoMeatFrame && meatClip) {
        meatClip->removeFromParent();
        meatClip.reset();
        return;
    }
    // Frame 25 ends the pour; so does art that ran past it, wrapped round or stopped short of
    // it, so that a pan can never pour for ever.
    if (frame >= pouringFinishFrame || frame < pourStartFrame_ || !clip->isPlaying()) {
        endPour();
    }
}

void Pan::endPour() {
    sendPanOffscreen(pouringToBin ? -1 : 1);
    // A pour into the trash made no taco, so it has nothing to send on and no station to change.
    if (!activeTaco) {
        return;
    }
    activeTaco->sendOffGrill();
    activeTaco.reset();
    GameHUD& hud = *gameObj.hud;
    // Only a pour that ends with the grill still shown moves on: the player may have gone on
    // to the counter, or a tray to the serving station, whose serve must not be left.
    if (hud.currentStation != StationId::grill || hud.duringTransition) {
        return;
    }
    GrillScreen& g = grill();
    if (g.canSwitchAfterTaco()) {
        hud.startTransition(StationId::build);
    } else {
        hud.enableStationButtons();
        g.resetShells();
    }
}

}  // namespace tacoGame
