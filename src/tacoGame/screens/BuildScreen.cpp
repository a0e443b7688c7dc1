#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/core/Training.h"

#include <algorithm>

#include "host/ArtParts.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Release.h"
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

std::string meatLetter(const Taco& taco) {
    const Meat* meat = findMeat(taco.meatData->meatType);
    return meat ? std::string(meat->letter) : "";
}

// The owner's invisible "hitclip" becomes its hit area.
void useHitclip(host::Sprite& owner) {
    auto& hit = host::requirePart<host::Sprite>(owner, "hitclip");
    hit.setVisible(false);
    owner.setHitArea(std::static_pointer_cast<host::Sprite>(hit.shared_from_this()));
}

}  // namespace

BuildScreen::BuildScreen(GameModule& game) : StationScreen(game, StationId::build) {
    tacoholder_ = &host::requirePart<host::DisplayObjectContainer>(*clip, "tacoholder");
    topholder_ = &host::requirePart<host::DisplayObjectContainer>(*clip, "topholder");
    bottleholder_ = &host::requirePart<host::DisplayObjectContainer>(*clip, "bottleholder");
    queue_ = &host::requirePart<host::MovieClip>(*clip, "queue");
    finish_ = &host::requirePart<host::MovieClip>(*clip, "finish_btn");
    throwaway_ = &host::requirePart<host::MovieClip>(*clip, "throwaway_btn");
    throwawayHandle_ = &host::requirePart<host::MovieClip>(*throwaway_, "handle");
    queueParts_.btn = &host::requirePart(*queue_, "btn");
    queueParts_.icon = &host::requirePart<host::MovieClip>(*queue_, "icon");
    queueParts_.view = &host::requirePart(*queue_, "viewMC");
    queueParts_.title = &host::requirePart(*queue_, "titleMC");
    for (std::size_t i = 0; i < queueParts_.slots.size(); ++i) {
        auto& slot = host::requirePart<host::MovieClip>(*queue_, "taco_" + std::to_string(i + 1));
        queueParts_.slots[i] = {&slot, &host::requirePart<host::TextField>(slot, "label_txt")};
    }
    setupButtons();
    setupBins();
    for (const std::string_view sauce : bottleTypes) {
        bottles.push_back(std::make_unique<SauceBottle>(gameObj, std::string(sauce), *bottleholder_,
                                                        *topholder_));
    }
    listeners.add(gameObj, host::ev::mouseDown, [this](host::Event&) { clickScreen(); });
    listeners.add(gameObj, host::ev::mouseUp, [this](host::Event&) { releaseScreen(); });
    checkForReadyTaco();
}

BuildScreen::~BuildScreen() = default;

void BuildScreen::setupButtons() {
    for (auto* holder : {tacoholder_, topholder_}) {
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
    }
    throwaway_->setButtonMode(true);
    throwaway_->setUseHandCursor(true);
    throwaway_->setMouseChildren(false);
    useHitclip(*throwaway_);
    const auto handle = [this](int frame) { throwawayHandle_->gotoAndStop(frame); };
    listeners.add(*throwaway_, host::ev::click, [this](host::Event&) { clickThrowAway(); });
    listeners.add(*throwaway_, host::ev::rollOver, [handle](host::Event&) { handle(2); });
    listeners.add(*throwaway_, host::ev::rollOut, [handle](host::Event&) { handle(1); });
    finish_->setButtonMode(true);
    finish_->setMouseChildren(false);
    finish_->setVisible(false);
    listeners.add(*finish_, host::ev::click, [this](host::Event&) { clickFinish(); });
    listeners.add(*queueParts_.btn, host::ev::click, [this](host::Event&) { clickQueueButton(); });
}

void BuildScreen::setupBins() {
    const UserData& user = *gameObj.userData;
    for (std::size_t i = 0; i < toppingTypes.size(); ++i) {
        const std::string id(toppingTypes[i]);
        auto* b = &host::requirePart<host::MovieClip>(*clip, "bin_" + id);
        bins_[i] = b;
        const bool owned = user.hasTopping(id);
        b->gotoAndStop(owned ? "unlocked" : "locked");
        b->setMouseEnabled(owned);
        b->setMouseChildren(false);
        b->setButtonMode(owned);
        b->setUseHandCursor(owned);
        useHitclip(*b);
        listeners.add(*b, host::ev::mouseDown, [this, id](host::Event&) { clickBin(id); });
        listeners.add(*b, host::ev::rollOver, [this, id](host::Event&) { rolloverBin(id); });
        listeners.add(*b, host::ev::rollOut, [this, id](host::Event&) { rolloutBin(id); });
    }
}

host::MovieClip* BuildScreen::bin(std::string_view id) const {
    const auto it = std::find(toppingTypes.begin(), toppingTypes.end(), id);
    return it == toppingTypes.end() ? nullptr
                                    : bins_[static_cast<std::size_t>(it - toppingTypes.begin())];
}

void BuildScreen::onActivate() {
    checkForReadyTaco();
}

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

void BuildScreen::destroyTaco(const std::shared_ptr<Taco>& taco) {
    taco->destroy();
    host::releaseLater(std::shared_ptr<void>(taco));
}

void BuildScreen::updateScreen() {
    if (shouldDeselect) {
        deselectToppings();
        shouldDeselect = false;
    }
    if (currentTaco) {
        currentTaco->screenUpdate();
    }
    if (isActive() && queueIsMoving) {
        stepQueuePanel();
    }
}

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
    toppingData = Topping::create(id);
    toppingCapacity = toppingData->capacity;
    toppingRemaining = toppingData->capacity;
    shouldDeselect = false;
}

void BuildScreen::restoreSpoonInBin(std::string_view id, bool rollout) {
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
    std::shared_ptr<Spoon> spoon = *it;
    spoons.erase(it);
    spoon->destroy();
    // It may be asking from inside its own frame handler.
    host::releaseLater(std::shared_ptr<void>(spoon));
}

void BuildScreen::deselectToppings() {
    handlePreviousTopping();
    selectedTopping = "none";
    shouldStartPouring = false;
    if (currentTaco && currentTaco->isPouring) {
        currentTaco->stopPouring();
    }
}

void BuildScreen::clickBin(const std::string& id) {
    if (trainingWaitsForPortion(gameObj) || !currentTaco || binsAreHidden) {
        return;
    }
    handlePreviousTopping();
    if (currentTaco->isPouring) {
        currentTaco->stopPouring();
    }
    if (id != selectedTopping) {
        host::MovieClip* b = bin(id);
        b->gotoAndStop("clicked");
        setNewTopping(id);
        if (getSpoon(id) != nullptr) {
            restoreSpoonInBin(id, false);
        }
        spoons.push_back(std::make_shared<Spoon>(gameObj, id, *topholder_, b->x(), b->y()));
        gameObj.soundManager->playSound("grabtopping.wav");
    }
    isSelectingBin = true;
}

void BuildScreen::rolloverBin(const std::string& id) {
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
    if (!isActive() || gameObj.isPaused || isSelectingBin || isSelectingBottle || !currentTaco ||
        selectedTopping == "none") {
        return;
    }
    if (trainingWaitsForPortion(gameObj, selectedTopping)) {
        return;
    }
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
    if (gameObj.mouseY() > binLineY) {
        shouldDeselect = true;
        return;
    }
    shouldStartPouring = true;
    if (trainingAt(gameObj, TrainingStep::scoopCheese, selectedTopping) ||
        trainingAt(gameObj, TrainingStep::scoopOnions, selectedTopping)) {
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
        if (!trainingAt(gameObj, TrainingStep::mildFalls)) {
            shouldDeselect = true;
        }
        return;
    }
    shouldStartPouring = true;
    if (trainingAt(gameObj, TrainingStep::squeezeMild, selectedTopping)) {
        gameObj.nextTrainingStep();
    }
}

void BuildScreen::showFinishButton() {
    finish_->setVisible(true);
}

void BuildScreen::clickFinish() {
    if (gameObj.training && !trainingAt(gameObj, TrainingStep::finish)) {
        return;
    }
    if (currentTaco) {
        currentTaco->finishTaco();
    }
    gameObj.soundManager->playSound("buttonclick.wav");
    binsAreHidden = true;
    queue_->setVisible(false);
    finish_->setVisible(false);
    if (trainingAt(gameObj, TrainingStep::finish)) {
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
        thrownTacos.push_back(std::move(currentTaco));
        currentTaco.reset();
    }
    deselectToppings();
    checkForReadyTaco();
}

void BuildScreen::forgetThrownTaco(const Taco& taco) {
    const auto it = std::find_if(thrownTacos.begin(), thrownTacos.end(),
                                 [&](const auto& t) { return t.get() == &taco; });
    if (it != thrownTacos.end()) {
        host::releaseLater(std::shared_ptr<void>(*it));
        thrownTacos.erase(it);
    }
}

void BuildScreen::queueTaco(std::shared_ptr<Taco> taco) {
    tacoQueue.push_back(std::move(taco));
}

void BuildScreen::restoreAfterServing() {
    finish_->setVisible(false);
    if (currentTaco) {
        destroyTaco(currentTaco);
        currentTaco.reset();
    }
    deselectToppings();
    checkForReadyTaco();
}

// --- The queue panel -------------------------------------------------------------------------

namespace {

// "+" and the number of tacos waiting.
std::string waitingText(int n) {
    std::string text = "+";
    text += std::to_string(n);
    return text;
}

double slotWidth(const host::MovieClip& queue) {
    return queue.getBounds(&queue).width / 6;
}

}  // namespace

int BuildScreen::queueSlotCount() const {
    return std::clamp(visibleInQueue, 0, static_cast<int>(queueParts_.slots.size()));
}

void BuildScreen::showInSlot(int place, const Taco& taco, const std::string& text) const {
    const QueueSlot& s = queueParts_.slots[static_cast<std::size_t>(place - 1)];
    s.clip->setVisible(true);
    s.clip->gotoAndStop(taco.shellType);
    s.label->setText(text);
}

void BuildScreen::refreshQueuePanel() {
    queueIsOpen = false;
    queueIsMoving = false;
    queue_->setX(-5 * slotWidth(*queue_));
    for (int place = 1; place <= queueSlotCount(); ++place) {
        queueParts_.slots[static_cast<std::size_t>(place - 1)].clip->setVisible(place == 1);
    }
    const auto n = static_cast<int>(tacoQueue.size());
    if ((currentTaco && currentTaco->trayClip) || n == 0) {
        queue_->setVisible(false);
        return;
    }
    queue_->setVisible(true);
    queueParts_.title->setVisible(false);
    const bool several = n >= 2;
    for (host::DisplayObject* part :
         {queueParts_.btn, queueParts_.view, static_cast<host::DisplayObject*>(queueParts_.icon)}) {
        part->setVisible(several);
    }
    if (several) {
        queueParts_.icon->gotoAndStop("view");
    }
    if (queueSlotCount() >= 1) {
        showInSlot(1, *tacoQueue.front(),
                   several ? waitingText(n) : meatLetter(*tacoQueue.front()));
    }
}

void BuildScreen::clickQueueButton() {
    const auto n = static_cast<int>(tacoQueue.size());
    if (!queueIsOpen) {
        for (int place = 1; place <= queueSlotCount(); ++place) {
            queueParts_.slots[static_cast<std::size_t>(place - 1)].clip->setVisible(false);
        }
        for (int i = 0; i < std::min(queueSlotCount(), n); ++i) {
            const Taco& taco = *tacoQueue[static_cast<std::size_t>(i)];
            showInSlot(i + 1, taco, meatLetter(taco));
        }
        queueParts_.icon->gotoAndStop("close");
        queueParts_.view->setVisible(false);
        queueParts_.title->setVisible(true);
        queueIsOpen = true;
    } else {
        if (queueSlotCount() >= 1) {
            queueParts_.slots[0].label->setText(waitingText(n));
        }
        queueParts_.icon->gotoAndStop("view");
        queueParts_.title->setVisible(false);
        queueParts_.view->setVisible(true);
        queueIsOpen = false;
    }
    queueIsMoving = true;
}

void BuildScreen::stepQueuePanel() {
    const double s = slotWidth(*queue_);
    const auto n = static_cast<int>(tacoQueue.size());
    const double target = queueIsOpen ? -6 * s + s * std::min(visibleInQueue, n) : -5 * s;
    double x = queue_->x();
    if (easeToward(x, target, queueEase)) {
        queueIsMoving = false;
    }
    queue_->setX(x);
}

}  // namespace tacoGame
