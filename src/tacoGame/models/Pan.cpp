#include "tacoGame/models/Pan.h"
#include "tacoGame/core/Training.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/ItemTable.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/GrillTools.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace tacoGame {

std::string_view meatAnimationName(MeatAnimation a) {
    switch (a) {
        case MeatAnimation::flip:
            return "flip";
        case MeatAnimation::cut:
            return "cut";
        case MeatAnimation::cook:
            break;
    }
    return "cook";
}

Pan::Pan(GameModule& game, std::string meat, host::Sprite& layer)
    : gameObj(game), whichTopping(std::move(meat)), container(&layer) {
    clip = gameObj.runtime().art().createClip("pan_" + whichTopping);
    lookUpParts();
    clip->gotoAndStop("wait");
    refillMeat();
    if (const Meat* row = findMeat(whichTopping)) {
        panWaitX = row->shelfX;
    }
    actionTriggers = &gameObj.meatManager->getCookActionTriggers(whichTopping);
    container->addChild(clip);
    clip->setPosition(panWaitX, offScreenTop);
    targetX = panWaitX;
    targetY = panWaitY;
    clip->setScale(shelfScale);
    setMotion(PanMotion::dropping);

    clip->setMouseChildren(false);
    clip->setButtonMode(true);
    clip->setUseHandCursor(true);
    clip->setTabEnabled(false);

    buildDial();
    parts_.alarm->setVisible(false);
    parts_.hilite->setVisible(false);
    parts_.flames->setVisible(false);

    listeners_.add(*clip, host::ev::mouseDown, [this](host::Event&) { clickPan(); });
    listeners_.add(*clip, host::ev::rollOver, [this](host::Event&) { rolloverPan(); });
    listeners_.add(*clip, host::ev::rollOut, [this](host::Event&) { rolloutPan(); });
}

Pan::~Pan() = default;

GrillScreen& Pan::grill() const {
    return *gameObj.grillScreen;
}

void Pan::lookUpParts() {
    using host::requirePart;
    const host::MovieClip& c = *clip;
    parts_.meatholder = &requirePart<host::MovieClip>(c, "meatholder");
    parts_.timer = &requirePart<host::MovieClip>(c, "timer");
    parts_.dialInside = &requirePart<host::Sprite>(c, "timer/inside");
    parts_.dialTarget = &requirePart<host::Sprite>(c, "timer/bginside");
    parts_.dialMask = &requirePart(c, "timer/masker");
    parts_.dialTargetMask = &requirePart(c, "timer/bgmasker");
    parts_.dialSymbols = &requirePart<host::Sprite>(c, "timer/symbols");
    parts_.alarm = &requirePart(c, "alarm");
    parts_.bells = &requirePart<host::MovieClip>(c, "alarm/bells");
    parts_.hilite = &requirePart(c, "hilite");
    parts_.flames = &requirePart(c, "flames");
    parts_.flipBubble = &requirePart<host::MovieClip>(c, "flipbubble");
    parts_.cutBubble = &requirePart<host::MovieClip>(c, "cutbubble");
    parts_.doneBubble = &requirePart<host::MovieClip>(c, "donebubble");
}

void Pan::hideBubbles() const {
    for (host::MovieClip* bubble : {parts_.flipBubble, parts_.cutBubble, parts_.doneBubble}) {
        bubble->setVisible(false);
    }
}

void Pan::playBubble(host::MovieClip& bubble) {
    bubble.setVisible(true);
    bubble.gotoAndPlay("show");
}

void Pan::playSound(std::string_view name) const {
    if (gameObj.soundManager) {
        gameObj.soundManager->playSound(name);
    }
}

double Pan::centreX() const {
    return clip->x() + collisionWidth / 2;
}
double Pan::centreY() const {
    return clip->y() + collisionHeight / 2;
}

// --- Filling and the meat art ----------------------------------------------------------------

void Pan::refillMeat() {
    if (meatClip) {
        meatClip->removeFromParent();
        meatClip.reset();
    }
    meatClip = gameObj.runtime().art().createClip("meat_" + whichTopping + "_cook0");
    meatClip->gotoAndStop(1);
    meatClip->setMouseEnabled(false);
    meatClip->setMouseChildren(false);
    parts_.meatholder->addChild(meatClip);
    setSizzleVisible(false);
    totalGrillTime = 0;
    meatClipAnimation = MeatAnimation::cook;
    meatData = std::make_shared<MeatData>(whichTopping);
    readyToFlip = false;
    readyToCut = false;
    readyToRemove = false;
    whichAction = 0;
    hideBubbles();
    parts_.dialInside->graphics().clear();
}

// Swaps the meat art for "meat_<meat>_<kind><k>" at the doneness frame, k from the cuts so far.
void Pan::replaceMeatClip(MeatAnimation kind) {
    const MeatManager& meats = *gameObj.meatManager;
    const int k = meats.cutArtIndex(whichTopping, meatData->getCuts());
    const std::string name =
        "meat_" + whichTopping + "_" + std::string(meatAnimationName(kind)) + std::to_string(k);
    if (meatClip) {
        meatClip->removeFromParent();
    }
    meatClip = gameObj.runtime().art().createClip(name);
    meatClip->gotoAndStop(meats.donenessFrame(whichTopping, totalGrillTime));
    meatClip->setMouseEnabled(false);
    meatClip->setMouseChildren(false);
    parts_.meatholder->addChild(meatClip);
}

void Pan::setSizzleVisible(bool visible) const {
    if (!meatClip) {
        return;
    }
    if (host::DisplayObject* sizzle = meatClip->getChildByName("sizzle")) {
        sizzle->setVisible(visible);
    }
}

// --- The per-frame update --------------------------------------------------------------------

void Pan::updatePan() {
    if (!clip) {
        return;
    }
    if (meatClipAnimation != MeatAnimation::cook) {
        stepAnimation();
    }
    if (isGrilling) {
        cook();
    }
    if (move()) {
        return;  // the pan has left the day
    }
    if (isDragging()) {
        checkForShellRollover();
    }
    if (isPouring()) {
        pourFrameTests();
    }
    if (totalGrillTime > 0 && clip) {
        redrawDial();
    }
}

std::optional<CookAction> Pan::currentAction() const {
    if (actionTriggers == nullptr || whichAction >= actionTriggers->size()) {
        return std::nullopt;
    }
    return (*actionTriggers)[whichAction].action;
}

void Pan::cook() {
    const bool doubleSpeed = gameObj.training || gameObj.userData->currentDay == 1;
    totalGrillTime += doubleSpeed ? 2 : 1;
    if (meatClip && meatClipAnimation == MeatAnimation::cook) {
        const int frame = gameObj.meatManager->donenessFrame(whichTopping, totalGrillTime);
        if (meatClip->currentFrame() != frame) {
            meatClip->gotoAndStop(frame);
        }
    }
    if (actionTriggers != nullptr && whichAction < actionTriggers->size() &&
        totalGrillTime >= (*actionTriggers)[whichAction].tick &&
        meatClipAnimation == MeatAnimation::cook) {
        comeDue();
    }
}

void Pan::comeDue() {
    const std::optional<CookAction> action = currentAction();
    if (action == CookAction::Flip && !readyToFlip) {
        playBubble(*parts_.flipBubble);
        readyToFlip = true;
        soundAlarm();
        if (trainingAt(gameObj, TrainingStep::flipDue)) {
            gameObj.nextTrainingStep();
        }
    } else if (action == CookAction::Cut && !readyToCut) {
        playBubble(*parts_.cutBubble);
        readyToCut = true;
        soundAlarm();
        if (whichTopping == "chicken") {
            if (grill().isActive()) {
                if (!gameObj.userData->hasTrainedCut) {
                    gameObj.hud->showContextTraining("cut");
                    gameObj.userData->hasTrainedCut = true;
                }
            } else {
                grill().readyToTrainCutting = true;
            }
        }
    } else if (action == CookAction::Remove && !readyToRemove) {
        playBubble(*parts_.doneBubble);
        readyToRemove = true;
        soundAlarm();
        if (trainingAt(gameObj, TrainingStep::doneDue)) {
            gameObj.nextTrainingStep();
        }
    }
}

// --- Flips and cuts --------------------------------------------------------------------------

bool Pan::canUseUtensil() const {
    return isGrilling && meatClipAnimation == MeatAnimation::cook && motion_ == PanMotion::none;
}

void Pan::markDialMarker() const {
    const std::size_t position = whichAction + 2;
    if (position < timerSymbols.size() && timerSymbols[position]) {
        timerSymbols[position]->gotoAndStop(2);
    }
}

static void setToolFrame(host::MovieClip& meat, std::string_view tool, bool gold) {
    if (auto* inside = meat.findAs<host::MovieClip>(std::string(tool) + "/inside")) {
        inside->gotoAndStop(gold ? 2 : 1);
    }
}

void Pan::flipMeat(bool gold) {
    if (container != nullptr) {
        container->addChild(clip);  // to the top of its layer
    }
    parts_.flipBubble->setVisible(false);
    parts_.hilite->setVisible(false);
    if (readyToFlip) {
        stopAlarm();
    }
    replaceMeatClip(MeatAnimation::flip);
    setToolFrame(*meatClip, "spatula", gold);
    if (currentAction() == CookAction::Flip) {
        meatData->trackAction(CookAction::Flip, totalGrillTime);
        markDialMarker();
    }
    meatData->addFlip();
    isUsingGolden = gold;
    totalFlips = 0;
    meatClipAnimation = MeatAnimation::flip;
    if (trainingAt(gameObj, TrainingStep::flip)) {
        gameObj.nextTrainingStep();
    }
    playSound("flip_meat.wav");
}

void Pan::cutMeat(bool gold) {
    if (container != nullptr) {
        container->addChild(clip);
    }
    if (readyToCut) {
        stopAlarm();
    }
    parts_.cutBubble->setVisible(false);
    parts_.hilite->setVisible(false);
    replaceMeatClip(MeatAnimation::cut);
    setToolFrame(*meatClip, "knife", gold);
    if (currentAction() == CookAction::Cut) {
        meatData->trackAction(CookAction::Cut, totalGrillTime);
        markDialMarker();
    }
    meatData->addCut();
    isUsingGolden = gold;
    meatClipAnimation = MeatAnimation::cut;
    if (gameObj.hud && gameObj.hud->whichContextTraining == "cut") {
        gameObj.hud->removeContextTraining();
    }
    playSound("cut_meat.wav");
}

void Pan::stepAnimation() {
    if (!meatClip) {
        return;
    }
    auto* inside = meatClip->child<host::MovieClip>("inside");
    if (inside == nullptr) {
        return;  // art without its animation never ends the action
    }
    const bool flipping = meatClipAnimation == MeatAnimation::flip;
    auto* tool = meatClip->child<host::MovieClip>(flipping ? "spatula" : "knife");
    const int last = inside->totalFrames();
    const int next = std::min(inside->currentFrame() + (isUsingGolden ? 2 : 1), last);
    inside->gotoAndStop(next);
    if (tool != nullptr) {
        tool->gotoAndStop(next);
    }
    if (next < last) {
        return;
    }
    if (flipping && totalFlips == 0) {
        inside->gotoAndStop(1);
        if (tool != nullptr) {
            tool->gotoAndStop(1);
        }
        totalFlips = 1;
        playSound("flip_meat.wav");
        return;
    }
    const bool wasFlip = flipping;
    if (wasFlip) {
        grill().spatula->stopFlipping();
    } else {
        grill().knife->stopCutting();
    }
    endAction();
}

void Pan::endAction() {
    const bool wasFlip = meatClipAnimation == MeatAnimation::flip;
    replaceMeatClip(MeatAnimation::cook);
    meatClipAnimation = MeatAnimation::cook;
    setSizzleVisible(isGrilling);
    const std::optional<CookAction> action = currentAction();
    if (action == CookAction::Flip && wasFlip) {
        readyToFlip = false;
        ++whichAction;
    } else if (action == CookAction::Cut && !wasFlip) {
        readyToCut = false;
        ++whichAction;
    }
}

void Pan::showRollover() {
    parts_.hilite->setVisible(true);
}
void Pan::hideRollover() {
    parts_.hilite->setVisible(false);
}

// --- Alarm -----------------------------------------------------------------------------------

void Pan::setupAlarm() {
    const Meat* meat = findMeat(whichTopping);
    hasAlarm = meat != nullptr && gameObj.userData->hasBonus(meat->alarm);
    parts_.alarm->setVisible(hasAlarm);
}

void Pan::soundAlarm() {
    if (!hasAlarm) {
        return;
    }
    parts_.bells->gotoAndPlay("on");
    if (gameObj.hud) {
        gameObj.hud->showTimerAlert(grillSpotX);
    }
    if (!alarmSound && gameObj.soundManager) {
        alarmSound = gameObj.soundManager->playSound("timeralarm.wav", true, 0.5);
    }
}

void Pan::stopAlarm() {
    if (!hasAlarm) {
        return;
    }
    if (clip) {
        parts_.bells->gotoAndStop("off");
    }
    if (alarmSound) {
        alarmSound->stop();
        alarmSound.reset();
    }
}

// --- The timer dial --------------------------------------------------------------------------

void Pan::drawDialWedge(host::Sprite& surface, double fraction, std::uint32_t colour) {
    host::Graphics& g = surface.graphics();
    g.lineStyle(1, 0, 0);
    g.beginFill(colour, 1);
    g.moveTo(dialRadius, dialRadius);
    g.lineTo(dialRadius, 0);
    for (int i = 1; i <= dialSegments; ++i) {
        // Clockwise on screen from 12 o'clock.
        const double a = 2 * std::numbers::pi * fraction * i / dialSegments;
        g.lineTo(dialRadius + dialRadius * std::sin(a), dialRadius - dialRadius * std::cos(a));
    }
    g.lineTo(dialRadius, dialRadius);
    g.endFill();
}

void Pan::buildDial() {
    parts_.dialInside->setMask(parts_.dialMask->shared());
    parts_.dialTarget->setMask(parts_.dialTargetMask->shared());
    const MeatManager& meats = *gameObj.meatManager;
    const double full = meats.getFullCookTime();
    const double f = meats.getTargetCookTime(whichTopping) / full;
    drawDialWedge(*parts_.dialTarget, f, dialTargetColour);
    const host::ArtLibrary& art = gameObj.runtime().art();
    auto addMark = [&](const std::string& symbol, double degrees) {
        std::shared_ptr<host::MovieClip> mark;
        if (symbol.empty()) {
            mark = std::make_shared<host::MovieClip>();
        } else {
            mark = art.createClip(symbol);
        }
        mark->setRotation(degrees);
        parts_.dialSymbols->addChild(mark);
        timerSymbols.push_back(mark);
        return mark;
    };
    auto start = addMark("pan_timer_endpoint", 0);
    if (auto* in = start->child<host::MovieClip>("inside")) {
        in->gotoAndStop(1);
    }
    auto end = addMark("pan_timer_endpoint", f * 360);
    if (auto* in = end->child<host::MovieClip>("inside")) {
        in->setRotation(-f * 360);
        in->gotoAndStop(2);
    }
    if (actionTriggers != nullptr && !actionTriggers->empty()) {
        for (std::size_t i = 0; i + 1 < actionTriggers->size(); ++i) {
            const MeatAction& entry = (*actionTriggers)[i];
            const std::string symbol = entry.action == CookAction::Flip  ? "pan_timer_flipmarker"
                                       : entry.action == CookAction::Cut ? "pan_timer_cutmarker"
                                                                         : "";
            auto marker = addMark(symbol, entry.tick / full * 360);
            marker->gotoAndStop(1);
        }
    }
    parts_.timer->setVisible(false);
}

void Pan::redrawDial() const {
    const double g =
        std::min(1.0, totalGrillTime / static_cast<double>(gameObj.meatManager->getFullCookTime()));
    parts_.dialInside->graphics().clear();
    drawDialWedge(*parts_.dialInside, g, dialElapsedColour);
    if (timerSymbols.size() > 1) {
        if (auto* in = timerSymbols[1]->child<host::MovieClip>("inside")) {
            if (in->currentFrame() == 2 &&
                totalGrillTime > gameObj.meatManager->getTargetCookTime(whichTopping)) {
                in->gotoAndStop(1);
            }
        }
    }
}

// --- Destruction -----------------------------------------------------------------------------

void Pan::destroy() {
    listeners_.clear();
    release_.reset();
    if (meatClip) {
        meatClip->removeFromParent();
        meatClip.reset();
    }
    if (clip) {
        clip->stopDrag();
        clip->removeFromParent();
    }
    for (const auto& mark : timerSymbols) {
        mark->removeFromParent();
    }
    timerSymbols.clear();
    if (alarmSound) {
        alarmSound->stop();
        alarmSound.reset();
    }
    clip.reset();
    parts_ = Parts{};
    container = nullptr;
}

}  // namespace tacoGame
