#include "tacoGame/screens/GameHUD.h"

#include <cmath>

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Release.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/TakeOrderScreen.h"

namespace tacoGame {

namespace {

// Runs `f` on the station of that name, when it exists.
template <class F>
void withStation(GameModule& game, std::string_view name, F&& f) {
    if (name == "order" && game.orderScreen) {
        f(*game.orderScreen);
    } else if (name == "grill" && game.grillScreen) {
        f(*game.grillScreen);
    } else if (name == "build" && game.buildScreen) {
        f(*game.buildScreen);
    } else if (name == "takeOrder" && game.takeOrderScreen) {
        f(*game.takeOrderScreen);
    } else if (name == "giveOrder" && game.giveOrderScreen) {
        f(*game.giveOrderScreen);
    }
}

void noMouse(host::DisplayObject* obj) {
    if (obj == nullptr) {
        return;
    }
    if (auto* io = obj->asInteractive()) {
        io->setMouseEnabled(false);
    }
    if (auto* c = obj->asContainer()) {
        c->setMouseChildren(false);
    }
}

}  // namespace

GameHUD::GameHUD(GameModule& game)
    : gameObj(game), stepsToFull_(static_cast<int>(std::lround(1.0 / transitionSpeed))) {
    clip = gameObj.runtime().art().createClip("hudMC");
    gameObj.gameOverlay->addChild(clip);
    clip->setMouseEnabled(false);

    setChildVisible("order_ring", false);
    setChildVisible("grill_ring", false);
    setChildVisible("build_ring", false);

    listen("order_btn", &GameHUD::clickOrder);
    listen("grill_btn", &GameHUD::clickGrill);
    listen("build_btn", &GameHUD::clickBuild);
    listen("pause_btn", &GameHUD::clickPause);
    listen("mute_btn", &GameHUD::clickMute);
    listen("unmute_btn", &GameHUD::clickUnmute);
    listen("menu_btn", &GameHUD::clickMenu);

    updateMuteButton();

    for (const char* name :
         {"pausedBG", "doorchime_alert", "blue_timer", "yellow_timer", "red_timer"}) {
        setChildVisible(name, false);
    }
    for (const char* name : {"doorchime_alert", "blue_timer", "yellow_timer", "red_timer"}) {
        noMouse(clip->getChildByName(name));
    }

    if (gameObj.userData->currentDay == 1) {
        createTrainingClip();
    }
    setChildVisible("fps_txt", false);
}

GameHUD::~GameHUD() = default;

void GameHUD::listen(std::string_view button, void (GameHUD::*handler)(host::Event&)) {
    host::DisplayObject* obj = clip->getChildByName(button);
    if (obj == nullptr) {
        return;
    }
    const host::ListenerId id = obj->addEventListener(
        host::ev::click, [this, handler](host::Event& e) { (this->*handler)(e); });
    listeners_.emplace_back(obj->shared(), id);
}

void GameHUD::setChildVisible(std::string_view name, bool visible) const {
    if (host::DisplayObject* obj = clip->getChildByName(name)) {
        obj->setVisible(visible);
    }
}

void GameHUD::createTrainingClip() {
    trainingClip = gameObj.runtime().art().createClip("trainingMC");
    clip->addChild(trainingClip);
    noMouse(trainingClip.get());
}

void GameHUD::setCover(int steps) {
    coverSteps_ = steps;
    if (auto* cover = clip->getChildByName("transition")) {
        cover->setAlpha(static_cast<double>(steps) / stepsToFull_);
    }
}

bool GameHUD::changeRunningTo(std::string_view station) const {
    return duringTransition && transitionToScreen == station;
}

// --- Station changes ---------------------------------------------------------------------

void GameHUD::startHUD() {
    started_ = true;
    startTransition("order", true);
}

void GameHUD::startTransition(std::string_view target, bool instant) {
    if (duringTransition) {
        return;  // never queued
    }
    transitionToScreen = std::string(target);
    duringTransition = true;
    switchedTransition = false;
    setChildVisible("transition", true);
    setCover(instant ? stepsToFull_ : 0);
    if (whichContextTraining != "none") {
        removeContextTraining();
    }
}

void GameHUD::updateHUD() {
    if (!duringTransition) {
        return;
    }
    if (!switchedTransition) {
        if (coverSteps_ + 1 >= stepsToFull_) {
            setCover(stepsToFull_);
            switchedTransition = true;
            triggerTransition();  // may end the day and destroy this HUD
        } else {
            setCover(coverSteps_ + 1);
        }
        return;
    }
    if (coverSteps_ - 1 <= 0) {
        setCover(0);
        setChildVisible("transition", false);
        duringTransition = false;
    } else {
        setCover(coverSteps_ - 1);
    }
}

void GameHUD::triggerTransition() {
    setChildVisible("order_ring", false);
    setChildVisible("grill_ring", false);
    setChildVisible("build_ring", false);

    withStation(gameObj, currentStation, [](auto& station) { station.deactivateScreen(); });

    const std::string target = transitionToScreen;
    auto stepAt = [this](std::initializer_list<int> steps) {
        if (!gameObj.training) {
            return;
        }
        for (int s : steps) {
            if (gameObj.trainingStep == s) {
                gameObj.nextTrainingStep();
                return;
            }
        }
    };
    if (target == "order") {
        gameObj.orderScreen->activateScreen();
        setChildVisible("order_ring", true);
        stepAt({3, 6, 25});
    } else if (target == "grill") {
        gameObj.grillScreen->activateScreen();
        setChildVisible("grill_ring", true);
        stepAt({1, 8});
    } else if (target == "build") {
        gameObj.buildScreen->activateScreen();
        setChildVisible("build_ring", true);
        stepAt({2, 15, 24});
    } else if (target == "takeOrder") {
        gameObj.takeOrderScreen->activateScreen();
    } else if (target == "giveOrder") {
        gameObj.giveOrderScreen->activateScreen();
    }

    UserData& user = *gameObj.userData;
    if (target == "grill" && user.currentDay == 2 && !user.hasTrainedChicken) {
        user.hasTrainedChicken = true;
        showContextTraining("chicken");
    } else if (target == "grill" && user.currentDay == 2 &&
               gameObj.grillScreen->readyToTrainCutting && !user.hasTrainedCut) {
        user.hasTrainedCut = true;
        showContextTraining("cut");
    } else if (target == "order" && user.hasRibbon() && !user.hasTrainedRibbon) {
        user.hasTrainedRibbon = true;
        showContextTraining("ribbon");
    }

    if (target == "takeOrder" || target == "giveOrder") {
        disableStationButtons();
    } else {
        enableStationButtons();
    }

    if (target == "ending") {
        gameObj.startEndOfDay();  // destroys the day, this HUD included; touch nothing after
        return;
    }
    currentStation = target;
    transitionToScreen = "none";
}

// --- Tabs and buttons --------------------------------------------------------------------

void GameHUD::disableStationButtons() {
    setChildVisible("order_btn", false);
    setChildVisible("grill_btn", false);
    setChildVisible("build_btn", false);
}

void GameHUD::enableStationButtons() {
    setChildVisible("order_btn", true);
    setChildVisible("grill_btn", true);
    setChildVisible("build_btn", true);
}

bool GameHUD::canClickInTraining(const host::Event& e) const {
    if (!gameObj.training) {
        return true;
    }
    const auto* button = dynamic_cast<const host::DisplayObject*>(e.currentTarget());
    if (button == nullptr) {
        return false;
    }
    const std::string& name = button->name();
    const int step = gameObj.trainingStep;
    if (name == "grill_btn") {
        return step == 1 || step == 8;
    }
    if (name == "build_btn") {
        return step == 2;
    }
    if (name == "order_btn") {
        return step == 3 || step == 25;
    }
    return false;  // pause and menu never during training
}

void GameHUD::clickOrder(host::Event& e) {
    gameObj.soundManager->playSound("buttonclick.wav");
    if (acceptsStationClicks() && currentStation != "order" && canClickInTraining(e)) {
        gameObj.orderScreen->registerClickForForcing();
        startTransition("order");
    }
}

void GameHUD::clickGrill(host::Event& e) {
    gameObj.soundManager->playSound("buttonclick.wav");
    if (acceptsStationClicks() && currentStation != "grill" && canClickInTraining(e)) {
        startTransition("grill");
    }
}

void GameHUD::clickBuild(host::Event& e) {
    gameObj.soundManager->playSound("buttonclick.wav");
    if (acceptsStationClicks() && currentStation != "build" && canClickInTraining(e)) {
        startTransition("build");
    }
}

void GameHUD::clickPause(host::Event& e) {
    clickMenu(e);
}

void GameHUD::clickMenu(host::Event& e) {
    if (!acceptsStationClicks() || !canClickInTraining(e)) {
        return;
    }
    gameObj.grillScreen->quietSoundWhenPaused();
    gameObj.soundManager->playSound("buttonclick.wav");
    gameObj.showMenuScreen();
}

void GameHUD::clickMute(host::Event& /*e*/) {
    gameObj.soundManager->muteSound();
    updateMuteButton();
}

void GameHUD::clickUnmute(host::Event& /*e*/) {
    gameObj.soundManager->unmuteSound();
    gameObj.soundManager->playSound("buttonclick.wav");
    updateMuteButton();
}

void GameHUD::updateMuteButton() {
    const bool muted = gameObj.soundManager && gameObj.soundManager->isMute;
    setChildVisible("mute_btn", !muted);
    setChildVisible("unmute_btn", muted);
}

// --- Alerts ------------------------------------------------------------------------------

void GameHUD::showCustomerAlert() {
    if (!gameObj.userData->hasBonus("doorbell")) {
        return;
    }
    const auto n = gameObj.customerManager->orderline.size();
    if (n == 0) {
        return;
    }
    if (currentStation != "order" && !changeRunningTo("order")) {
        setChildVisible("doorchime_alert", true);
        if (auto* num = clip->findAs<host::TextField>("doorchime_alert/num_txt")) {
            num->setText(std::to_string(n));
        }
    }
    gameObj.soundManager->playSound("doorchime.wav");
}

void GameHUD::showTimerAlert(int /*column*/) {
    if (currentStation == "grill" || changeRunningTo("grill")) {
        return;
    }
    ++timersGoingOff;
    if (timersGoingOff == 1) {
        setChildVisible("blue_timer", true);
    } else if (timersGoingOff == 2) {
        setChildVisible("yellow_timer", true);
    } else {
        setChildVisible("red_timer", true);
    }
}

void GameHUD::hideTimerAlerts() {
    timersGoingOff = 0;
    setChildVisible("blue_timer", false);
    setChildVisible("yellow_timer", false);
    setChildVisible("red_timer", false);
}

// --- Training and tips -------------------------------------------------------------------

void GameHUD::showContextTraining(std::string_view tip) {
    if (!trainingClip && !gameObj.training) {
        createTrainingClip();
    }
    whichContextTraining = std::string(tip);
    if (trainingClip && trainingClip->hasLabel(tip)) {
        trainingClip->gotoAndStop(tip);
    }
}

void GameHUD::removeContextTraining() {
    if (!gameObj.training && trainingClip) {
        clip->removeChild(*trainingClip);
        trainingClip.reset();
    }
    whichContextTraining = "none";
}

void GameHUD::showTrainingWarning(std::string_view label) {
    if (!trainingClip) {
        return;
    }
    auto* warning = trainingClip->child<host::MovieClip>("warningMC");
    if (warning != nullptr && warning->hasLabel(label)) {
        warning->gotoAndPlay(label);
    }
}

void GameHUD::destroy() {
    for (auto& [obj, id] : listeners_) {
        obj->removeEventListener(id);
    }
    listeners_.clear();
    if (trainingClip) {
        if (trainingClip->parent() == clip.get()) {
            clip->removeChild(*trainingClip);
        }
        trainingClip.reset();
    }
    if (clip) {
        clip->removeFromParent();
        clip.reset();
    }
}

}  // namespace tacoGame
