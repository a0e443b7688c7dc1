/*
 * Lets the player drag a cooking tool onto a pan and glides it home afterwards. A press starts the
 * drag and a per-frame handler, which lights up the pan under the pointer; the release either
 * hands the action to that pan or starts the glide. While the pan plays the action the tool stays
 * hidden, until the pan calls stopActing. The flags isDragging, isActing and isReturning carry
 * this state between the handlers.
 */
#include "tacoGame/models/GrillTools.h"

#include <cmath>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/FrameHandler.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace tacoGame {

// Falls back to the first row, the spatula's, when no row has the kind. The reference points into
// the constant table, so a tool can keep it for life.
const ToolRow& toolRow(ToolKind kind) {
    for (const ToolRow& r : toolRows) {
        if (r.kind == kind) {
            return r;
        }
    }
    return toolRows[0];
}

GrillTool::GrillTool(GameModule& game, host::Sprite& layer, ToolKind kind)
    : gameObj(game), row(toolRow(kind)), container(&layer), waitX(row.waitX), waitY(row.waitY) {
    clip = gameObj.runtime().art().createClip(row.art);
    inside_ = &host::requirePart<host::MovieClip>(*clip, "inside");
    hilite_ = &host::requirePart(*clip, "inside/hilite");
    container->addChild(clip);
    clip->setPosition(waitX, waitY);
    clip->setMouseChildren(false);
    clip->setTabEnabled(false);
    clip->setButtonMode(true);
    clip->setUseHandCursor(true);
    listeners_.add(*clip, host::ev::mouseDown, [this](host::Event&) { clickTool(); });
    listeners_.add(*clip, host::ev::rollOver, [this](host::Event&) { rolloverTool(); });
    listeners_.add(*clip, host::ev::rollOut, [this](host::Event&) { rolloutTool(); });
    checkForGold();
    setHighlight(false);
    if (row.clearHitclip) {
        host::requirePart(*clip, "inside/hitclip").setAlpha(0);
    }
    if (row.hideOnDayOne && (gameObj.training || gameObj.userData->currentDay == 1)) {
        clip->setVisible(false);
    }
}

GrillTool::~GrillTool() = default;

GrillScreen& GrillTool::grill() const {
    return *gameObj.grillScreen;
}

void GrillTool::setHighlight(bool visible) const {
    hilite_->setVisible(visible);
}

void GrillTool::checkForGold() {
    if (gameObj.userData->hasBonus(row.goldItem)) {
        isGold = true;
        inside_->gotoAndStop(2);
    }
}

void GrillTool::moveToLayer(host::Sprite& layer) {
    layer.addChild(clip);
    container = &layer;
}

// A tool still gliding home can be caught again: isReturning is not tested here, and it is cleared
// below.
void GrillTool::clickTool() {
    if (isDragging || isActing) {
        return;
    }
    if (row.trainingFrom && trainingBefore(gameObj, *row.trainingFrom)) {
        if (gameObj.hud) {
            gameObj.hud->showTrainingWarning("waitflip");
        }
        return;
    }
    // The knife rests at x = 24 with a reach of 5, so it can be grabbed up to x = 29 and not
    // further out on its way back; the spatula's -1 turns the test off.
    if (row.grabReach >= 0 && clip->x() > waitX + row.grabReach) {
        return;
    }
    setHighlight(false);
    isDragging = true;
    moveToLayer(*grill().movingMC);
    clip->startDrag(true, host::Rect{0, 0, dragRight, dragBottom});
    clip->gotoAndPlay("grab");
    isReturning = false;
    release_ =
        host::ScopedListener(gameObj, host::ev::mouseUp, [this](host::Event&) { releaseTool(); });
    // A tool caught during its glide still has its handler running, and that one is kept.
    if (!frame_.active()) {
        frame_ = frameHandler(gameObj, *clip, WhilePaused::moves, [this] { updateTool(); });
    }
    if (gameObj.soundManager) {
        gameObj.soundManager->playSound("grabutensil.wav");
    }
}

Pan* GrillTool::panUnderPointer() const {
    const double px = gameObj.mouseX();
    const double py = gameObj.mouseY();
    for (const auto& pan : grill().pans) {
        if (!pan->isGrilling || !pan->meatClip) {
            continue;
        }
        // The box is measured in the game's own coordinates, to match the pointer position read
        // above.
        const host::Rect box = pan->meatClip->getBounds(&gameObj);
        if (box.contains({px, py}) && pan->canUseUtensil()) {
            return pan.get();
        }
    }
    return nullptr;
}

void GrillTool::checkForPanRollover() {
    Pan* target = panUnderPointer();
    for (const auto& pan : grill().pans) {
        if (pan.get() == target) {
            pan->showRollover();
        } else {
            pan->hideRollover();
        }
    }
}

void GrillTool::releaseTool() {
    release_.reset();
    isDragging = false;
    clip->stopDrag();
    if (Pan* pan = panUnderPointer()) {
        if (row.kind == ToolKind::spatula) {
            pan->flipMeat(isGold);
        } else {
            pan->cutMeat(isGold);
        }
        // The hidden clip is parked 60 to the left of the pan, so the glide home starts from
        // there.
        clip->setPosition(pan->clip->x() + panBufferX, pan->clip->y() + panBufferY);
        startActing(*pan);
        return;
    }
    returnTool();
}

void GrillTool::startActing(Pan& /*pan*/) {
    clip->setVisible(false);
    isActing = true;
}

void GrillTool::returnTool() {
    targetX = waitX;
    targetY = waitY;
    clip->gotoAndPlay("return");
    isReturning = true;
}

void GrillTool::stopActing() {
    clip->setVisible(true);
    isActing = false;
    returnTool();
}

// While the pan plays the action neither flag is set and the handler idles. On arrival the handler
// ends itself, so the next click registers a new one.
void GrillTool::updateTool() {
    if (isReturning) {
        if (easeClipToward(*clip, targetX, targetY, returnEase)) {
            isReturning = false;
            moveToLayer(*grill().backpansMC);
            frame_.reset();
        }
    } else if (isDragging) {
        checkForPanRollover();
    }
}

void GrillTool::rolloverTool() {
    if (!isDragging) {
        setHighlight(true);
    }
}

void GrillTool::rolloutTool() {
    setHighlight(false);
}

void GrillTool::destroy() {
    // The callbacks capture this and use the clip, so they are dropped before the clip leaves its
    // parent.
    listeners_.clear();
    frame_.reset();
    release_.reset();
    if (clip) {
        clip->stopDrag();
        clip->removeFromParent();
    }
}

}  // namespace tacoGame
