/*
 * Runs the station where tacos are filled, with one current taco, a queue of waiting ones and a
 * list of thrown ones. Pressing a bin selects a topping and creates its spoon; where the mouse is
 * let go then decides between a request to pour and a request to deselect, which updateScreen()
 * carries out. checkForReadyTaco() fills an empty place from the queue, so serving and throwing
 * away both clear currentTaco first and call it last. The queue panel is redrawn from the same
 * queue and slides open or shut over several updates.
 */
#include "tacoGame/screens/BuildScreen.h"

#include <algorithm>
#include <charconv>

#include "host/ArtParts.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Release.h"
#include "host/StartParams.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/ItemTable.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/SauceBottle.h"
#include "tacoGame/models/Spoon.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/screens/GameHUD.h"

namespace tacoGame {

namespace {

// An unknown meat type gives an empty text; the taco must already have its meatData.
std::string meatLetter(const Taco& taco) {
    const Meat* meat = findMeat(taco.meatData->meatType);
    return meat ? std::string(meat->letter) : "";
}

void setVisible(host::DisplayObjectContainer& parent, std::string_view name, bool visible) {
    if (host::DisplayObject* obj = parent.getChildByName(name)) {
        obj->setVisible(visible);
    }
}

// Hides the clip that outlines the clickable area and returns it with shared ownership. Null means
// the art has none, and callers then leave the owner's normal hit area in place.
std::shared_ptr<host::Sprite> hitclipOf(host::DisplayObjectContainer& owner) {
    auto* hit = owner.child<host::Sprite>("hitclip");
    if (hit == nullptr) {
        return nullptr;
    }
    hit->setVisible(false);
    return std::static_pointer_cast<host::Sprite>(hit->shared_from_this());
}

}  // namespace

// The holders and the queue panel are looked up first because the bottles are built into the
// holders and checkForReadyTaco() redraws the panel.
BuildScreen::BuildScreen(GameModule& game) : StationScreen(game, StationId::build) {
    tacoholder_ = &host::requirePart<host::DisplayObjectContainer>(*clip, "tacoholder");
    topholder_ = &host::requirePart<host::DisplayObjectContainer>(*clip, "topholder");
    bottleholder_ = &host::requirePart<host::DisplayObjectContainer>(*clip, "bottleholder");
    queue_ = &host::requirePart<host::MovieClip>(*clip, "queue");
    finish_ = &host::requirePart<host::MovieClip>(*clip, "finish_btn");
    throwaway_ = &host::requirePart<host::MovieClip>(*clip, "throwaway_btn");
    setupButtons();
    setupBins();
    for (const std::string_view sauce : bottleTypes) {
        bottles.push_back(std::make_unique<SauceBottle>(gameObj, std::string(sauce), *bottleholder_,
                                                        *topholder_));
    }
    // Both listen on the game rather than on a bin, so a release still counts after the cursor has
    // left the bin where the press began.
    listeners.add(gameObj, host::ev::mouseDown, [this](host::Event&) { clickScreen(); });
    listeners.add(gameObj, host::ev::mouseUp, [this](host::Event&) { releaseScreen(); });
    checkForReadyTaco();
    // A test hook: "--param trainingstep=10" starts day 1's training at the grill's first step,
    // the counter's steps counted as done, for scripts of the kitchen's steps alone.
    if (const auto step = gameObj.runtime().params().get("trainingstep")) {
        int value = 0;
        // Text that is not a number leaves value at 0, which startTrainingAtGrill() rejects as
        // outside 10 to 14.
        std::from_chars(step->data(), step->data() + step->size(), value);
        trainingStart_ = value;
    }
}

BuildScreen::~BuildScreen() = default;

void BuildScreen::setupButtons() {
    // Tacos and held tools are drawn in these holders; with the mouse off they cannot take presses
    // meant for the bins.
    for (auto* holder : {tacoholder_, topholder_}) {
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
    }
    throwaway_->setButtonMode(true);
    throwaway_->setUseHandCursor(true);
    throwaway_->setMouseChildren(false);
    if (auto hit = hitclipOf(*throwaway_)) {
        throwaway_->setHitArea(hit);
    }
    // Captures nothing but this and is copied into the listeners, which outlive this function. The
    // handle is looked up on each call, so art without one is simply left alone.
    const auto handle = [this](int frame) {
        if (auto* h = throwaway_->child<host::MovieClip>("handle")) {
            h->gotoAndStop(frame);
        }
    };
    listeners.add(*throwaway_, host::ev::click, [this](host::Event&) { clickThrowAway(); });
    listeners.add(*throwaway_, host::ev::rollOver, [handle](host::Event&) { handle(2); });
    listeners.add(*throwaway_, host::ev::rollOut, [handle](host::Event&) { handle(1); });
    finish_->setButtonMode(true);
    finish_->setMouseChildren(false);
    finish_->setVisible(false);
    listeners.add(*finish_, host::ev::click, [this](host::Event&) { clickFinish(); });
    if (auto* btn = queue_->getChildByName("btn")) {
        listeners.add(*btn, host::ev::click, [this](host::Event&) { clickQueueButton(); });
    }
}

void BuildScreen::setupBins() {
    const UserData& user = *gameObj.userData;
    for (const std::string_view idView : toppingTypes) {
        const std::string id(idView);
        // A missing bin stops construction here, while bin() returns null for later lookups.
        auto* b = &host::requirePart<host::MovieClip>(*clip, "bin_" + id);
        const bool owned = user.hasTopping(id);
        b->gotoAndStop(owned ? "unlocked" : "locked");
        // Locked bins get the same listeners below, but with the mouse off those do not fire.
        // Ownership is read just once, when the station is built.
        b->setMouseEnabled(owned);
        b->setMouseChildren(false);
        b->setButtonMode(owned);
        b->setUseHandCursor(owned);
        if (auto hit = hitclipOf(*b)) {
            b->setHitArea(hit);
        }
        listeners.add(*b, host::ev::mouseDown, [this, id](host::Event&) { clickBin(id); });
        listeners.add(*b, host::ev::rollOver, [this, id](host::Event&) { rolloverBin(id); });
        listeners.add(*b, host::ev::rollOut, [this, id](host::Event&) { rolloutBin(id); });
    }
}

host::MovieClip* BuildScreen::bin(std::string_view id) const {
    return clip->child<host::MovieClip>("bin_" + std::string(id));
}

bool BuildScreen::trainingAt(int step) const {
    return gameObj.training && gameObj.trainingStep == step;
}

bool BuildScreen::trainingAt(int step, std::string_view selected) const {
    return trainingAt(step) && selectedTopping == selected;
}

void BuildScreen::onActivate() {
    checkForReadyTaco();
}

// Ends all that the station still holds, in any state: bottles, spoons, and the current, waiting
// and thrown tacos.
void BuildScreen::onDestroy() {
    for (auto& b : bottles) {
        b->destroy();
    }
    bottles.clear();
    for (auto& s : spoons) {
        s->destroy();
        host::releaseLater(std::shared_ptr<void>(s));
    }
    spoons.clear();
    // Every taco still here goes with the day: bitmaps, handlers and a looping pour sound.
    if (currentTaco) {
        destroyTaco(currentTaco);
        currentTaco.reset();
    }
    for (auto& t : tacoQueue) {
        destroyTaco(t);
    }
    tacoQueue.clear();
    for (auto& t : thrownTacos) {
        destroyTaco(t);
    }
    thrownTacos.clear();
}

// destroy() ends the taco's work now, while releaseLater() takes a reference so that the object
// outlives a handler of its own that may still be running. Callers must drop their own pointer
// afterwards.
void BuildScreen::destroyTaco(const std::shared_ptr<Taco>& taco) {
    taco->destroy();
    host::releaseLater(std::shared_ptr<void>(taco));
}

void BuildScreen::updateScreen() {
    // A requested training start waits until the HUD exists and is not in a transition, because it
    // begins a transition itself.
    if (trainingStart_ && gameObj.hud && !gameObj.hud->duringTransition) {
        startTrainingAtGrill();
    }
    // Release handlers just set the flag. Acting on it before the taco's update means a topping
    // that was put back is no longer pouring when the taco updates.
    if (shouldDeselect) {
        deselectToppings();
        shouldDeselect = false;
    }
    if (currentTaco) {
        currentTaco->screenUpdate();
    }
    // While another station is active the panel stands still, but queueIsMoving stays set and the
    // slide resumes on return.
    if (isActive() && queueIsMoving) {
        stepQueuePanel();
    }
}

// Does not replace a current taco. binsAreHidden changes only when the place was empty, so after
// clickFinish() the bins stay blocked until another taco moves in.
void BuildScreen::checkForReadyTaco() {
    if (!currentTaco) {
        if (!tacoQueue.empty()) {
            currentTaco = tacoQueue.front();
            tacoQueue.pop_front();
            currentTaco->moveToBuildScreen();
            binsAreHidden = false;
        } else {
            binsAreHidden = true;
        }
    }
    refreshQueuePanel();
}

// The pointer is borrowed and is valid until restoreSpoonInBin() or onDestroy() removes the spoon.
// Null means no spoon of that topping is out.
Spoon* BuildScreen::getSpoon(std::string_view id) const {
    const auto it = std::find_if(spoons.begin(), spoons.end(),
                                 [&](const auto& s) { return s->whichTopping == id; });
    return it == spoons.end() ? nullptr : it->get();
}

SauceBottle* BuildScreen::getSauceBottle(std::string_view id) const {
    const auto it =
        std::find_if(bottles.begin(), bottles.end(), [&](const auto& b) { return b->type == id; });
    return it == bottles.end() ? nullptr : it->get();
}

// Sends the held tool back but leaves selectedTopping as it is; callers decide what is selected
// next.
void BuildScreen::handlePreviousTopping() {
    if (selectedTopping == "none" || !toppingData) {
        return;
    }
    if (toppingData->isSauce) {
        if (SauceBottle* b = getSauceBottle(selectedTopping)) {
            b->putAwayBottle();
        }
    } else if (Spoon* s = getSpoon(selectedTopping)) {
        s->returnSpoon();
    }
}

void BuildScreen::setNewTopping(const std::string& id) {
    selectedTopping = id;
    // The id must be one that Topping::create() knows, since the result is used at once. For
    // peppers both amounts below become 30.
    toppingData = Topping::create(id);
    toppingCapacity = toppingData->capacity;
    toppingRemaining = toppingData->capacity;
    // Drops a deselect still waiting from an earlier release, which would otherwise cancel the new
    // selection at the next update.
    shouldDeselect = false;
}

void BuildScreen::restoreSpoonInBin(std::string_view id, bool rollout) {
    // The rollout animation is skipped when clickBin() calls, as it has just put the bin on its
    // "clicked" frame.
    if (rollout && !binsAreHidden) {
        if (host::MovieClip* b = bin(id)) {
            b->gotoAndPlay("rollout");
        }
    }
    const auto it = std::find_if(spoons.begin(), spoons.end(),
                                 [&](const auto& s) { return s->whichTopping == id; });
    if (it == spoons.end()) {
        return;
    }
    // This copy keeps the spoon alive past the erase, which drops the list's reference before
    // destroy() is called.
    std::shared_ptr<Spoon> spoon = *it;
    spoons.erase(it);
    spoon->destroy();
    // It may be asking from inside its own frame handler.
    host::releaseLater(std::shared_ptr<void>(spoon));
}

void BuildScreen::deselectToppings() {
    // Must come before the selection is set to "none", because it uses selectedTopping to find the
    // tool.
    handlePreviousTopping();
    selectedTopping = "none";
    shouldStartPouring = false;
    if (currentTaco && currentTaco->isPouring) {
        currentTaco->stopPouring();
    }
}

void BuildScreen::clickBin(const std::string& id) {
    // Training steps 17, 19 and 21 ignore the bins, so the topping picked in the step before
    // cannot be swapped.
    if (trainingAt(17) || trainingAt(19) || trainingAt(21) || !currentTaco || binsAreHidden) {
        return;
    }
    handlePreviousTopping();
    if (currentTaco->isPouring) {
        currentTaco->stopPouring();
    }
    // Pressing the bin of the topping already held sends its spoon back and creates no new one;
    // the release then decides what follows.
    if (id != selectedTopping) {
        host::MovieClip* b = bin(id);
        b->gotoAndStop("clicked");
        setNewTopping(id);
        // A spoon of this topping may still be out from an earlier selection. Removing it first
        // keeps one spoon per id, which getSpoon() relies on.
        if (getSpoon(id) != nullptr) {
            restoreSpoonInBin(id, false);
        }
        spoons.push_back(std::make_shared<Spoon>(gameObj, id, *topholder_, b->x(), b->y()));
        gameObj.soundManager->playSound("grabtopping.wav");
    }
    isSelectingBin = true;
}

void BuildScreen::rolloverBin(const std::string& id) {
    // Bins react to the cursor only while nothing is selected, so a bin on its "clicked" frame is
    // not disturbed.
    if (selectedTopping == "none") {
        if (host::MovieClip* b = bin(id)) {
            b->gotoAndPlay("rollover");
        }
    }
}

void BuildScreen::rolloutBin(const std::string& id) {
    if (selectedTopping == "none") {
        if (host::MovieClip* b = bin(id)) {
            b->gotoAndPlay("rollout");
        }
    }
}

void BuildScreen::clickScreen() {
    // A set flag means a bin or bottle has already taken this press, so it must not be handled a
    // second time here.
    if (!isActive() || gameObj.isPaused || isSelectingBin || isSelectingBottle || !currentTaco ||
        selectedTopping == "none") {
        return;
    }
    if (trainingAt(17, "cheese") || trainingAt(19, "onions") || trainingAt(21, "mild")) {
        return;
    }
    // A new press with a tool in hand interrupts the pour. The flag set below then sends the
    // release through the same choice as after picking the tool up.
    currentTaco->stopPouring();
    if (toppingData && toppingData->isSauce) {
        isSelectingBottle = true;
    } else {
        isSelectingBin = true;
    }
}

void BuildScreen::releaseScreen() {
    if (!isActive() || gameObj.isPaused) {
        return;
    }
    if (isSelectingBin) {
        releaseBin();
    } else if (isSelectingBottle) {
        releaseBottle();
    }
}

void BuildScreen::releaseBin() {
    isSelectingBin = false;
    // A release exactly on the line still pours; just a greater y puts the spoon back.
    if (gameObj.mouseY() > binLineY) {
        shouldDeselect = true;
        return;
    }
    // This is just a request: the pour itself is not started here.
    shouldStartPouring = true;
    if (trainingAt(16, "cheese") || trainingAt(18, "onions")) {
        gameObj.nextTrainingStep();
    }
}

void BuildScreen::releaseBottle() {
    isSelectingBottle = false;
    SauceBottle* b = getSauceBottle(selectedTopping);
    if (b == nullptr) {
        return;
    }
    if (b->inPutAwayZone(gameObj.mouseX(), gameObj.mouseY())) {
        // During training step 21 a release in the put-away zone does nothing, so the bottle stays
        // selected for that step.
        if (!trainingAt(21)) {
            shouldDeselect = true;
        }
        return;
    }
    shouldStartPouring = true;
    if (trainingAt(20, "mild")) {
        gameObj.nextTrainingStep();
    }
}

void BuildScreen::showFinishButton() {
    finish_->setVisible(true);
}

void BuildScreen::clickFinish() {
    // In training the button works at step 22 alone, and the click then moves training on.
    if (gameObj.training && gameObj.trainingStep != 22) {
        return;
    }
    if (currentTaco) {
        // The finished taco stays in currentTaco; restoreAfterServing() destroys it later.
        currentTaco->finishTaco();
    }
    gameObj.soundManager->playSound("buttonclick.wav");
    binsAreHidden = true;
    queue_->setVisible(false);
    finish_->setVisible(false);
    if (trainingAt(22)) {
        gameObj.nextTrainingStep();
    }
}

void BuildScreen::clickThrowAway() {
    // A taco whose tray has taken a ticket belongs to that ticket's customer.
    if (gameObj.training || (currentTaco && currentTaco->holdsTicket())) {
        return;
    }
    gameObj.soundManager->playSound("buttonclick.wav");
    throwaway_->gotoAndPlay(2);
    finish_->setVisible(false);
    if (currentTaco) {
        currentTaco->startThrowingAway();
        // The list keeps the taco alive while it is being thrown, and forgetThrownTaco() takes it
        // out. The move frees the place for the next taco at once.
        thrownTacos.push_back(std::move(currentTaco));
        currentTaco.reset();
    }
    // Clears the selection and any pour request before the next taco moves in, so that taco does
    // not inherit them.
    deselectToppings();
    checkForReadyTaco();
}

void BuildScreen::forgetThrownTaco(const Taco& taco) {
    const auto it = std::find_if(thrownTacos.begin(), thrownTacos.end(),
                                 [&](const auto& t) { return t.get() == &taco; });
    if (it != thrownTacos.end()) {
        // releaseLater() gets its own reference before the erase, as the list may hold the last
        // one. A taco that is not in the list is ignored.
        host::releaseLater(std::shared_ptr<void>(*it));
        thrownTacos.erase(it);
    }
}

void BuildScreen::restoreAfterServing() {
    finish_->setVisible(false);
    if (currentTaco) {
        // A served taco has no throwing animation to finish, so it is destroyed here instead of
        // going to thrownTacos.
        destroyTaco(currentTaco);
        currentTaco.reset();
    }
    deselectToppings();
    checkForReadyTaco();
}

// --- The queue panel -------------------------------------------------------------------------

namespace {

host::MovieClip* slot(host::MovieClip& queue, int place) {
    return queue.child<host::MovieClip>("taco_" + std::to_string(place));
}

void showInSlot(host::MovieClip& s, const Taco& taco, const std::string& text) {
    s.setVisible(true);
    s.gotoAndStop(taco.shellType);
    if (auto* label = s.child<host::TextField>("label_txt")) {
        label->setText(text);
    }
}

// "+" and the number of tacos waiting.
std::string waitingText(int n) {
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

double slotWidth(const host::MovieClip& queue) {
    // Measured in the panel's own coordinates, so its x position does not matter. A panel 360 wide
    // gives 60.
    return queue.getBounds(&queue).width / 6;
}

}  // namespace

// Snaps the panel shut without a slide, even if the player had it open, because the queue may have
// changed under it.
void BuildScreen::refreshQueuePanel() {
    queueIsOpen = false;
    queueIsMoving = false;
    // Closed, five of the six slot widths lie to the left of x = 0: with a slot of 60 the panel
    // sits at -300.
    queue_->setX(-5 * slotWidth(*queue_));
    for (int place = 1; place <= visibleInQueue; ++place) {
        if (host::MovieClip* s = slot(*queue_, place)) {
            s->setVisible(place == 1);
        }
    }
    const auto n = static_cast<int>(tacoQueue.size());
    // The panel also stays hidden once the current taco has a tray clip.
    if ((currentTaco && currentTaco->trayClip) || n == 0) {
        queue_->setVisible(false);
        return;
    }
    queue_->setVisible(true);
    setVisible(*queue_, "titleMC", false);
    // One waiting taco shows its meat letter and no button. With three waiting, the first slot
    // reads "+3" and the button appears.
    const bool several = n >= 2;
    for (const char* name : {"btn", "viewMC", "icon"}) {
        setVisible(*queue_, name, several);
    }
    if (several) {
        if (auto* icon = queue_->child<host::MovieClip>("icon")) {
            icon->gotoAndStop("view");
        }
    }
    if (host::MovieClip* first = slot(*queue_, 1)) {
        showInSlot(*first, *tacoQueue.front(),
                   several ? waitingText(n) : meatLetter(*tacoQueue.front()));
    }
}

void BuildScreen::clickQueueButton() {
    const auto n = static_cast<int>(tacoQueue.size());
    auto* icon = queue_->child<host::MovieClip>("icon");
    if (!queueIsOpen) {
        for (int place = 1; place <= visibleInQueue; ++place) {
            if (host::MovieClip* s = slot(*queue_, place)) {
                s->setVisible(false);
            }
        }
        // Queue index 0 goes to slot 1, and tacos beyond visibleInQueue are not shown.
        for (int i = 0; i < std::min(visibleInQueue, n); ++i) {
            if (host::MovieClip* s = slot(*queue_, i + 1)) {
                const Taco& taco = *tacoQueue[static_cast<std::size_t>(i)];
                showInSlot(*s, taco, meatLetter(taco));
            }
        }
        if (icon != nullptr) {
            icon->gotoAndStop("close");
        }
        setVisible(*queue_, "viewMC", false);
        setVisible(*queue_, "titleMC", true);
        queueIsOpen = true;
    } else {
        // Just the first slot's text returns to the count. The others keep their contents while
        // they slide out of view.
        if (host::MovieClip* first = slot(*queue_, 1)) {
            if (auto* label = first->child<host::TextField>("label_txt")) {
                label->setText(waitingText(n));
            }
        }
        if (icon != nullptr) {
            icon->gotoAndStop("view");
        }
        setVisible(*queue_, "titleMC", false);
        setVisible(*queue_, "viewMC", true);
        queueIsOpen = false;
    }
    queueIsMoving = true;
}

void BuildScreen::stepQueuePanel() {
    const double s = slotWidth(*queue_);
    const auto n = static_cast<int>(tacoQueue.size());
    // Open, the panel shows one slot width per listed taco: with a slot of 60 and three listed, x
    // goes to -360 + 180 = -180. The count is read on each step.
    const double target = queueIsOpen ? -6 * s + s * std::min(visibleInQueue, n) : -5 * s;
    const double d = target - queue_->x();
    // Each step covers a share of what is left, so without this snap within 1 the panel would
    // creep on and queueIsMoving would stay set.
    if (d >= -1 && d <= 1) {
        queue_->setX(target);
        queueIsMoving = false;
    } else {
        queue_->setX(queue_->x() + d / queueMoveSpeed);
    }
}

// --- Stand-in for the counter's training steps --------------------------------------------

void BuildScreen::startTrainingAtGrill() {
    const int step = *trainingStart_;
    // Cleared before the checks, so a rejected step is not tried again at each update.
    trainingStart_.reset();
    if (!gameObj.training || step < 10 || step > 14) {
        return;
    }
    gameObj.trainingStep = step;
    if (gameObj.hud->trainingClip) {
        // The training clip's frame number is the step itself.
        gameObj.hud->trainingClip->gotoAndStop(step);
    }
    gameObj.hud->startTransition(StationId::grill);
}

}  // namespace tacoGame
