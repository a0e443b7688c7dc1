/*
 * Runs one pan of meat from its drop onto the shelf, through cooking, flips and cuts on a burner,
 * to being poured into a shell or the trash and sliding off screen. The per-frame update drives it
 * all: it steps the flip or cut animation, adds cooking time, moves the clip, then handles
 * dragging, pouring and the dial. Mouse handlers and the grill tools only set flags and targets,
 * which the next update carries out. The index whichAction walks through the meat's list of due
 * actions and ties together the bubbles, the alarm, the dial markers and the recorded results.
 */
#include "tacoGame/models/Pan.h"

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
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GrillScreen.h"

namespace tacoGame {

namespace {}  // namespace

// The names become part of the art clip names built in replaceMeatClip, so they have to match the
// art library.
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

// The order matters: the parts must be found before refillMeat uses the meat holder and the dial,
// and the action list must be set before buildDial places its markers. The pan starts above the
// screen with isDropping set, so the first updates ease it down to its shelf place.
Pan::Pan(GameModule& game, std::string meat, host::Sprite& layer)
    : gameObj(game), whichTopping(std::move(meat)), container(&layer) {
    clip = gameObj.runtime().art().createClip("pan_" + whichTopping);
    lookUpParts();
    clip->gotoAndStop("wait");
    refillMeat();
    if (const Meat* meat = findMeat(whichTopping)) {
        panWaitX = meat->shelfX;
    }
    actionTriggers = &gameObj.meatManager->getCookActionTriggers(whichTopping);
    container->addChild(clip);
    clip->setPosition(panWaitX, offScreenTop);
    targetX = panWaitX;
    targetY = panWaitY;
    clip->setScale(shelfScale);
    isDropping = true;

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

// These are plain pointers into the clip's children and own nothing. They are usable only as long
// as the clip is held, which is why destroy clears them together with it.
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

// The centre comes from the collision size rather than the drawn size. Drops on burners and shells
// are judged by this point, while the trash test uses the clip's own position.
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
    // Time, due flags and action index go back to zero together. A totalGrillTime of 0 is also how
    // releasePan recognises a pan that has not cooked yet.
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
    // For chicken with an art index of 1, a flip loads "meat_chicken_flip1" and the return to
    // cooking loads "meat_chicken_cook1". The index is taken from the cuts recorded at this
    // moment, so it matters whether addCut has run before the call.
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
    // The animation is stepped before cooking, so on the frame where a flip or cut ends, cook
    // already sees the plain cooking art and can report the next action as due.
    if (meatClipAnimation != MeatAnimation::cook) {
        stepAnimation();
    }
    if (isGrilling) {
        cook();
    }
    // Nothing of the pan is touched after a true result, because removePan has already been called
    // on it.
    if (move()) {
        return;  // the pan has left the day
    }
    if (isDragging) {
        checkForShellRollover();
    }
    if (isPouring) {
        pourFrameTests();
    }
    if (totalGrillTime > 0 && clip) {
        redrawDial();
    }
}

// An empty result, when the list is missing or used up, compares unequal to every CookAction, so
// callers can compare without checking first.
std::optional<CookAction> Pan::currentAction() const {
    if (actionTriggers == nullptr || whichAction >= actionTriggers->size()) {
        return std::nullopt;
    }
    return (*actionTriggers)[whichAction].action;
}

// Time advances by 2 a frame in training and on day 1, otherwise by 1. The due test therefore uses
// >= : with an action at tick 301, the count goes from 300 to 302 and would miss an equality test.
// Time also runs on during a flip or cut, but the doneness frame and the due test wait until the
// animation is over.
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

// Called again on each cooking frame while an action is overdue, so the readyTo flags make the
// bubble, the alarm and the training step happen once. endAction clears the flag for a flip or a
// cut when it moves on to the next action.
void Pan::comeDue() {
    const std::optional<CookAction> action = currentAction();
    if (action == CookAction::Flip && !readyToFlip) {
        playBubble(*parts_.flipBubble);
        readyToFlip = true;
        soundAlarm();
        if (gameObj.training && gameObj.trainingStep == 11) {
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
                // The cutting hint cannot be shown while the player is at another station, so the
                // grill screen is left a note of it instead.
                grill().readyToTrainCutting = true;
            }
        }
    } else if (action == CookAction::Remove && !readyToRemove) {
        playBubble(*parts_.doneBubble);
        readyToRemove = true;
        soundAlarm();
        if (gameObj.training && gameObj.trainingStep == 13) {
            gameObj.nextTrainingStep();
        }
    }
}

// --- Flips and cuts --------------------------------------------------------------------------

bool Pan::canUseUtensil() const {
    // Whether an action is due plays no part here: a tool may be used on a cooking pan at any
    // time. What is ruled out is a pan that is moving, held, pouring or already being flipped or
    // cut.
    return isGrilling && meatClipAnimation == MeatAnimation::cook && !isPouring && !isDropping &&
           !isReturning && !isRemoving && !isMovingToGrill && !isDragging;
}

void Pan::markDialMarker() const {
    // The first two symbols are the start and end points, so action 0 has its marker at index 2.
    // The last action gets no marker, and the bounds check covers that.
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
    // The alarm is silenced only if it rings for a flip; an alarm for a due cut keeps ringing.
    if (readyToFlip) {
        stopAlarm();
    }
    replaceMeatClip(MeatAnimation::flip);
    setToolFrame(*meatClip, "spatula", gold);
    // A flip counts for the current action even before it is due. With a flip due at tick 300 and
    // made at 200, 200 is recorded and endAction moves on, so the bubble for it never appears. A
    // flip made while a cut is expected is still counted by addFlip but leaves the action list
    // where it is.
    if (currentAction() == CookAction::Flip) {
        meatData->trackAction(CookAction::Flip, totalGrillTime);
        markDialMarker();
    }
    meatData->addFlip();
    isUsingGolden = gold;
    totalFlips = 0;
    meatClipAnimation = MeatAnimation::flip;
    if (gameObj.training && gameObj.trainingStep == 12) {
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
    // The art is chosen before addCut, so the cut animation shows the meat as it was; endAction
    // chooses again with the new count and shows the result.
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

// Steps the meat and the tool drawn over it in lockstep by setting their frames by hand. A golden
// tool moves two frames at a time, capped at the last: a 10-frame animation goes 1, 3, 5, 7, 9, 10
// in 5 updates instead of 9. A flip plays the animation twice, with totalFlips telling the first
// pass from the second, and a cut plays it once.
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
    // The tool is hidden and refuses clicks until this call, so each animation that ends has to
    // report to the tool that started it.
    if (wasFlip) {
        grill().spatula->stopFlipping();
    } else {
        grill().knife->stopCutting();
    }
    endAction();
}

// The kind of the finished action is read first, since it is overwritten just below. The index
// advances only when that kind is the one expected, so an extra flip leaves a due cut still due,
// with its flag set.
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
    // Worked out each time the pan is set on a burner, so a timer bonus the player owns by then
    // takes effect. Without it, soundAlarm and stopAlarm do nothing.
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
    // The handle is kept so that stopAlarm can end the sound; a second one is not started while
    // the first is held.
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
    // The arc is approximated by dialSegments straight lines. For a fraction of 0.25 the last
    // angle is a quarter turn, giving the point (2 * dialRadius, dialRadius), which is 3 o'clock.
    for (int i = 1; i <= dialSegments; ++i) {
        // Clockwise on screen from 12 o'clock.
        const double a = 2 * std::numbers::pi * fraction * i / dialSegments;
        g.lineTo(dialRadius + dialRadius * std::sin(a), dialRadius - dialRadius * std::cos(a));
    }
    g.lineTo(dialRadius, dialRadius);
    g.endFill();
}

// The order of the symbols is relied on elsewhere: index 0 is the start, index 1 the end that
// redrawDial changes, and from index 2 on come the actions for markDialMarker. An action without
// its own symbol still gets an empty clip, so the later indexes stay right.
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
    // With a full time of 1200 and a target of 900, f is 0.75 and the end mark turns 270 degrees;
    // its inner part is turned back by the same angle to stay upright.
    auto end = addMark("pan_timer_endpoint", f * 360);
    if (auto* in = end->child<host::MovieClip>("inside")) {
        in->setRotation(-f * 360);
        in->gotoAndStop(2);
    }
    if (actionTriggers != nullptr && !actionTriggers->empty()) {
        // The loop stops one short of the end, so the last action in the list has no marker. Since
        // full is a double, tick / full keeps its fraction: 300 of 1200 gives 90 degrees.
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
    // Capped at one full turn, as cooking time goes on growing past the full time while the pan
    // stays on the burner.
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
    // The listeners go first because their callbacks use this pan. Once the clip is released,
    // updatePan and clickPan return at once.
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

// --- Highlight, pick-up and drop --------------------------------------------------------------

bool Pan::toolBusy() const {
    // A tool gliding home does not count as busy, so pans can be highlighted again as soon as it
    // has been let go or has finished its action.
    const GrillScreen& g = grill();
    return (g.spatula && (g.spatula->isDragging || g.spatula->isActing)) ||
           (g.knife && (g.knife->isDragging || g.knife->isActing));
}

bool Pan::canClickDuringTraining() const {
    if (!gameObj.training) {
        return true;
    }
    return gameObj.trainingStep == 10 || gameObj.trainingStep == 14;
}

void Pan::rolloverPan() {
    if (isRemoving || isPouring || isDragging || isMovingToGrill ||
        meatClipAnimation != MeatAnimation::cook || !canClickDuringTraining() || toolBusy()) {
        return;
    }
    parts_.hilite->setVisible(true);
}

void Pan::rolloutPan() {
    // While a tool is dragged its own pass over the pans decides the highlight, so leaving a pan
    // must not clear it here.
    if (toolBusy() || isPouring) {
        return;
    }
    parts_.hilite->setVisible(false);
}

void Pan::moveToLayer(host::Sprite& layer) {
    layer.addChild(clip);
    container = &layer;
}

// A pan that is dropping in or returning to the shelf may be caught in mid-air, and the flags
// cleared below stop that motion. One still sliding to its burner has to land first.
void Pan::clickPan() {
    if (!clip || isRemoving || isPouring || isDragging || isMovingToGrill ||
        meatClipAnimation != MeatAnimation::cook) {
        return;
    }
    if (!canClickDuringTraining()) {
        if (gameObj.hud) {
            gameObj.hud->showTrainingWarning("waitmove");
        }
        return;
    }
    GrillScreen& g = grill();
    isDragging = true;
    // This has to be tested before isGrilling is cleared below. A pan from the shelf is grown to
    // full size, while one from a burner already has it.
    if (!isGrilling) {
        clip->gotoAndPlay("movetogrill");
        clip->setScale(1);
    }
    moveToLayer(*g.movingMC);
    clip->startDrag(false, host::Rect{0, 0, dragRight, dragBottom});
    release_ =
        host::ScopedListener(gameObj, host::ev::mouseUp, [this](host::Event&) { releasePan(); });
    // Cooking stops while the pan is held, since updatePan cooks only when this is set. The burner
    // spot is kept, so releasePan can put the pan back there.
    isGrilling = false;
    isDropping = false;
    isReturning = false;
    parts_.hilite->setVisible(false);
    setSizzleVisible(false);
    playSound(gameObj.runtime().random().next() > 0.5 ? "grabpan_1.wav" : "grabpan_2.wav");
}

void Pan::releasePan() {
    release_.reset();
    isDragging = false;
    clip->stopDrag();
    GrillScreen& g = grill();
    const double x = clip->x();
    const double y = clip->y();
    const double cx = centreX();
    const double cy = centreY();
    // A pan that has not cooked yet leaves an empty shelf place, so each successful drop of one
    // calls addPan for the same meat.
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
    if (fresh && cy < g.grillStartY) {
        returnPan();
        return;
    }
    const double shellLine = g.grillStartY + g.grillSizingY * g.grillAmountHigh;
    // In training, apart from step 14, a low drop goes to the burner branch instead. A drop that
    // hits no owned shell ends in the fallback below.
    if (cy > shellLine && (!training || gameObj.trainingStep == 14)) {
        for (std::string_view shell : kShells) {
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
        // With a grid starting at 100 and columns 120 wide, a centre at 350 gives floor(2.08) = 2,
        // and one at 90 gives -1, clamped to 0. A drop beside the grid thus takes the nearest
        // burner. Training overrides both values with a fixed burner.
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
        putOnBurner();
    } else if (fresh) {
        returnPan();
    } else {
        sendPanOffscreen(-1);
    }
}

// Needs grillSpotX and grillSpotY to be set. Cooking begins at once, while the pan is still
// sliding, but canUseUtensil refuses tools until it has arrived.
void Pan::putOnBurner() {
    const GrillScreen& g = grill();
    targetX = g.grillStartX + g.grillSizingX * grillSpotX;
    targetY = g.grillStartY + g.grillSizingY * grillSpotY;
    isMovingToGrill = true;
    isGrilling = true;
    setSizzleVisible(true);
}

void Pan::checkForShellRollover() {
    GrillScreen& g = grill();
    const double cx = centreX();
    const double cy = centreY();
    const double shellLine = g.grillStartY + g.grillSizingY * g.grillAmountHigh;
    for (std::string_view shell : kShells) {
        host::MovieClip* slot = g.shellSlot(shell);
        if (slot == nullptr) {
            continue;
        }
        // The highlight is cleared first and then set again if the pan is still over the shell.
        // Slots with another label, such as "gone" after a pour, are left alone.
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

// Eases toward the target; true on arrival (snapped).
bool Pan::easeTo(double divisor) {
    const double dx = targetX - clip->x();
    const double dy = targetY - clip->y();
    // Each step covers a fixed share of the gap: with a divisor of 4, 100 shrinks to 75 and then
    // 56.25. It would approach the target without landing on it, so a small remaining gap is
    // closed in one go.
    if (std::abs(dx) <= snapDistance && std::abs(dy) <= snapDistance) {
        clip->setPosition(targetX, targetY);
        return true;
    }
    clip->setPosition(clip->x() + dx / divisor, clip->y() + dy / divisor);
    return false;
}

// One motion runs per frame, and the order of the tests gives the priority when several flags are
// set. True is returned only after removePan, and updatePan must then stop.
bool Pan::move() {
    GrillScreen& g = grill();
    if (isReturning) {
        if (easeTo(returnSpeed)) {
            isReturning = false;
            moveToLayer(*g.backpansMC);
            if (!meatClip) {
                refillMeat();
            }
        }
    } else if (isDropping) {
        if (easeTo(moveSpeed)) {
            isDropping = false;
        }
    } else if (isRemoving) {
        if (easeTo(returnSpeed)) {
            isRemoving = false;
            g.removePan(*this);
            return true;
        }
    } else if (isMovingToGrill) {
        if (easeTo(moveSpeed)) {
            isMovingToGrill = false;
            moveToLayer(grillSpotY == 0 ? *g.backburnersMC : *g.frontburnersMC);
            playSound(gameObj.runtime().random().next() > 0.5 ? "panstove_1.wav"
                                                              : "panstove_2.wav");
        }
    } else if (isPouring) {
        // The snap in easeTo sets the exact target, so this comparison ends the easing while the
        // pour animation plays on.
        if (clip->x() != targetX || clip->y() != targetY) {
            easeTo(moveSpeed);
        }
    }
    return false;
}

void Pan::returnPan() {
    targetX = panWaitX;
    targetY = panWaitY;
    // Dropping the burner spot keeps a later fallback in releasePan from sending the pan to a
    // burner it no longer holds.
    grillSpotX = -1;
    grillSpotY = -1;
    clip->gotoAndPlay("movetowait");
    clip->setScale(shelfScale);
    isGrilling = false;
    isReturning = true;
    stopAlarm();
}

void Pan::sendPanOffscreen(int direction) {
    targetX = direction == 1 ? offScreenRight : offScreenLeft;
    targetY = clip->y();
    grillSpotX = -1;
    grillSpotY = -1;
    clip->gotoAndPlay("movetowait");
    clip->setScale(1);
    // isReturning and isDropping must be cleared, as move tests them before isRemoving and would
    // run that motion first.
    isGrilling = false;
    isReturning = false;
    isDropping = false;
    isRemoving = true;
    playSound("panslide.wav");
}

// --- Pouring ---------------------------------------------------------------------------------

void Pan::startPouring(bool intoShell, const std::string& shell) {
    isPouring = true;
    pouringToBin = intoShell;
    parts_.hilite->setVisible(false);
    clip->gotoAndPlay("pour");
    // Read after the jump to "pour", so it is the first frame of the pour; pourFrameTests takes a
    // lower frame as a sign that the clip has wrapped round.
    pourStartFrame_ = clip->currentFrame();
    hideBubbles();
    stopAlarm();
    GrillScreen& g = grill();
    if (intoShell) {
        host::MovieClip* slot = g.shellSlot(shell);
        const double sx = slot != nullptr ? slot->x() : 0;
        const double sy = slot != nullptr ? slot->y() : 0;
        const double sh = slot != nullptr ? slot->height() : 0;
        targetX = sx + panPourNudgeX;
        targetY = sy + sh / 2 + panPourNudgeY;
        // The cooking time and the removal are recorded before createTaco, so the taco is made
        // from complete data.
        meatData->setTotalGrillTime(totalGrillTime);
        meatData->trackAction(CookAction::Remove, totalGrillTime);
        activeTaco = g.createTaco(shell, meatData, sx - BuildScreen::tacoX,
                                  sy + sh / 2 - BuildScreen::tacoY);
        if (slot != nullptr) {
            slot->gotoAndStop("gone");
        }
        if (gameObj.training && gameObj.trainingStep == 14) {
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
    // The meat vanishes part-way through the pour. The return leaves the test for the end to a
    // later frame, when meatClip is already empty.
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
    // Cleared before the pan is sent away, which starts the slide: left after a shell, right after
    // the trash. A trash pour has no activeTaco, so it ends at the check below and leaves the
    // station as it is.
    isPouring = false;
    sendPanOffscreen(pouringToBin ? -1 : 1);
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
    // When the grill screen does not allow the switch, the player stays here, so the station
    // buttons and the shells are made ready for another pour.
    if (g.canSwitchAfterTaco()) {
        hud.startTransition(StationId::build);
    } else {
        hud.enableStationButtons();
        g.resetShells();
    }
}

}  // namespace tacoGame
