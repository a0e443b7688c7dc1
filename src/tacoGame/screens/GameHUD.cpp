/*
 * Runs the bar over the stations: tabs, menu and sound buttons, alerts, training tips and the
 * cover that hides a change of station. A tab click starts a change, and updateHUD() then moves
 * the cover one step per call. When the cover is shut, triggerTransition() swaps the stations
 * beneath it, and further calls open it again. Alerts consult the current station and the running
 * change, so they stay silent about a place the player is at or heading for. Ending the day goes
 * through the same cover but destroys this HUD, so nothing may use it afterwards.
 */
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/core/Training.h"

#include <cmath>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Release.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/EndOfDayScreen.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/MainMenuScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

namespace {

// Every named part of "hudMC" the HUD works with; broken art stops the HUD's creation.
// The stations' tabs and rings come from the station table.
constexpr const char* requiredParts[] = {
    "pause_btn",  "menu_btn",     "mute_btn",  "unmute_btn", "transition",    "doorchime_alert",
    "blue_timer", "yellow_timer", "red_timer", "pausedBG",   "ticket_holder", "tray_column",
};

// Two switches are needed: the first stops the object itself from taking the mouse, the second
// stops everything inside it. With either left on, an alert lying over a button could still
// swallow its clicks.
void noMouse(host::DisplayObject& obj) {
    if (auto* io = obj.asInteractive()) {
        io->setMouseEnabled(false);
    }
    if (auto* c = obj.asContainer()) {
        c->setMouseChildren(false);
    }
}

}  // namespace

// The cover's fade is counted in whole steps, and its alpha is derived from the count. A speed of
// 0.1, for example, would give 10 steps; rounding keeps a small division error from losing one.
GameHUD::GameHUD(GameModule& game)
    : gameObj(game), stepsToFull_(static_cast<int>(std::lround(1.0 / transitionSpeed))) {
    clip = gameObj.runtime().art().createClip("hudMC");
    for (std::string_view part : requiredParts) {
        parts_.emplace(part, &host::requirePart(*clip, part));
    }
    for (const StationRow& row : stationTable()) {
        for (std::string_view part : {row.tab, row.ring}) {
            if (!part.empty()) {
                parts_.emplace(part, &host::requirePart(*clip, part));
            }
        }
    }
    doorchimeCount_ = &host::requirePart<host::TextField>(*clip, "doorchime_alert/num_txt");
    fpsText_ = &host::requirePart<host::TextField>(*clip, "fps_txt");
    // Added to the map as well, so that setChildVisible() can reach it by name.
    parts_.emplace("fps_txt", fpsText_);
    transition_ = parts_.at("transition");
    gameObj.gameOverlay->addChild(clip);
    // This affects the HUD clip itself and not its children: the buttons still work, while the
    // clip does not take clicks as a target of its own.
    clip->setMouseEnabled(false);
    // While the day gets ready: the menu its pause button opens.
    MainMenuScreen::drawAhead(gameObj);

    hideRings();

    for (const StationRow& row : stationTable()) {
        // A row without a handler gets no listener. The handler's member pointer is copied into
        // the lambda, which also captures this, so destroy() clears the listeners.
        if (row.tabClick != nullptr) {
            listeners_.add(part(row.tab), host::ev::click,
                           [this, click = row.tabClick](host::Event& e) { (this->*click)(e); });
        }
    }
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
        noMouse(part(name));
    }

    // The first day starts with the training clip in place; on other days showContextTraining()
    // makes one when a tip needs it.
    if (gameObj.userData->currentDay == 1) {
        createTrainingClip();
    }
    setChildVisible("fps_txt", false);
}

GameHUD::~GameHUD() = default;

void GameHUD::listen(std::string_view button, void (GameHUD::*handler)(host::Event&)) {
    listeners_.add(part(button), host::ev::click,
                   [this, handler](host::Event& e) { (this->*handler)(e); });
}

host::DisplayObject& GameHUD::part(std::string_view name) const {
    return *parts_.at(name);
}

void GameHUD::setChildVisible(std::string_view name, bool visible) const {
    part(name).setVisible(visible);
}

void GameHUD::createTrainingClip() {
    trainingClip = gameObj.runtime().art().createClip(trainingSymbol);
    clip->addChild(trainingClip);
    noMouse(*trainingClip);
}

// The step count and the alpha change together here, so the cover is exactly opaque at
// stepsToFull_ and exactly clear at 0, with no drift from repeated additions.
void GameHUD::setCover(int steps) {
    coverSteps_ = steps;
    transition_->setAlpha(static_cast<double>(steps) / stepsToFull_);
}

void GameHUD::hideRings() const {
    for (const StationRow& row : stationTable()) {
        if (!row.ring.empty()) {
            setChildVisible(row.ring, false);
        }
    }
}

void GameHUD::setTabsVisible(bool visible) const {
    for (const StationRow& row : stationTable()) {
        if (!row.tab.empty()) {
            setChildVisible(row.tab, visible);
        }
    }
}

// True only until the swap: triggerTransition() then clears the target while the cover is still
// opening. From that point currentStation already names the new station, which is why callers test
// both.
bool GameHUD::changeRunningTo(StationId station) const {
    return duringTransition && transitionToScreen == station;
}

// --- Station changes ---------------------------------------------------------------------

void GameHUD::startHUD() {
    started_ = true;
    startTransition(StationId::order, true);
    // The pause button opens the menu on its information page, now with the day's values.
    MainMenuScreen::drawAhead(gameObj);
}

void GameHUD::startTransition(StationId target, bool instant) {
    if (duringTransition) {
        return;  // never queued
    }
    transitionToScreen = target;
    duringTransition = true;
    drawAheadOf(target);
    switchedTransition = false;
    setChildVisible("transition", true);
    // An instant change begins with the cover shut, so the next updateHUD() call swaps the
    // stations at once; the opening half still fades as usual.
    setCover(instant ? stepsToFull_ : 0);
    // A tip belongs to the station being left. It goes now, before the swap, because
    // triggerTransition() may put up a new one for the station being entered.
    if (whichContextTraining != "none") {
        removeContextTraining();
    }
}

// What the cover will open on is drawn while it closes: the station as it stands, or the
// results' art.
void GameHUD::drawAheadOf(StationId target) const {
    if (target == StationId::ending) {
        gameObj.drawScreenAhead(EndOfDayScreen::artSymbol);
        return;
    }
    host::Stage* stage = gameObj.stage();
    const StationScreen* next = stationScreen(gameObj, target);
    if (stage != nullptr && next != nullptr && next->clip) {
        stage->drawAheadInPlace(*next->clip);
    }
}

void GameHUD::keepStationsDrawnAhead() {
    // One station gets its turn every redrawAheadEvery calls, which spreads the drawing cost over
    // time. The remainder wraps the running index round the table, and the station on show uses up
    // its turn without being drawn.
    if (--framesToRedrawAhead_ > 0) {
        return;
    }
    framesToRedrawAhead_ = redrawAheadEvery;
    const auto stations = stationTable();
    const StationRow& row = stations[nextRedrawnAhead_++ % stations.size()];
    if (row.id != currentStation) {
        drawAheadOf(row.id);
    }
}

// With 10 steps, a normal change takes 20 calls: the tenth shuts the cover and swaps, the
// twentieth clears it and ends the change. An instant one swaps on the first call and ends on the
// eleventh.
void GameHUD::updateHUD() {
    if (!duringTransition) {
        if (started_) {
            keepStationsDrawnAhead();
        }
        return;
    }
    if (!switchedTransition) {
        if (coverSteps_ + 1 >= stepsToFull_) {
            setCover(stepsToFull_);
            // Set before the swap, since this object may be gone when triggerTransition() returns.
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
    hideRings();
    // The old station is put to rest before the new one wakes. There may be no screen for the
    // current value, in which case this step is skipped.
    if (StationScreen* shown = stationScreen(gameObj, currentStation)) {
        shown->deactivateScreen();
    }

    const StationId target = transitionToScreen;
    const StationRow* row = findStation(target);
    if (row != nullptr) {
        // During this call and the training step below, currentStation still names the old
        // station; only transitionToScreen tells where the player is going.
        row->object.screen(gameObj)->activateScreen();
        if (!row->ring.empty()) {
            setChildVisible(row->ring, true);
        }
        if (gameObj.training && arrivalFinishesStep(target, gameObj.trainingStep)) {
            gameObj.nextTrainingStep();
        }
    }

    UserData& user = *gameObj.userData;
    // At most one tip shows per arrival, and each flag is set so that its tip does not return. On
    // day 2 the first grill visit teaches "chicken"; "cut" can come on a later visit, once the
    // grill reports it is ready.
    if (target == StationId::grill && user.currentDay == 2 && !user.hasTrainedChicken) {
        user.hasTrainedChicken = true;
        showContextTraining("chicken");
    } else if (target == StationId::grill && user.currentDay == 2 &&
               gameObj.grillScreen->readyToTrainCutting && !user.hasTrainedCut) {
        user.hasTrainedCut = true;
        showContextTraining("cut");
    } else if (target == StationId::order && user.hasRibbon() && !user.hasTrainedRibbon) {
        user.hasTrainedRibbon = true;
        showContextTraining("ribbon");
    }

    // The day's end is no station: the tabs show as they do over the stations with tabs.
    if (row != nullptr && !row->showsTabs) {
        disableStationButtons();
    } else {
        enableStationButtons();
    }

    if (target == StationId::ending) {
        gameObj.startEndOfDay();  // destroys the day, this HUD included; touch nothing after
        return;
    }
    currentStation = target;
    transitionToScreen = StationId::none;
    // The shut cover hides the station this frame (nothing beneath it is drawn): what it opens
    // on, as it stands now it is active, is drawn meanwhile.
    drawAheadOf(target);
}

// --- Tabs and buttons --------------------------------------------------------------------

void GameHUD::disableStationButtons() {
    setTabsVisible(false);
}

void GameHUD::enableStationButtons() {
    setTabsVisible(true);
}

// Outside training all buttons pass. In training the button is recognised by the name of the
// object the listener sits on, and the current step decides whether its tab is allowed. A target
// that is no display object is refused.
bool GameHUD::canClickInTraining(const host::Event& e) const {
    if (!gameObj.training) {
        return true;
    }
    const auto* button = dynamic_cast<const host::DisplayObject*>(e.currentTarget());
    if (button == nullptr) {
        return false;
    }
    const std::string& name = button->name();
    for (const StationRow& row : stationTable()) {
        if (!row.tab.empty() && row.tab == name) {
            return tabAllowedInTraining(row.id, gameObj.trainingStep);
        }
    }
    return false;  // pause and menu never during training
}

// The click sound plays even when the click is refused: during a change, on the tab already shown,
// or when training forbids it. A refused click is not counted as a visit either, because the count
// comes after the test.
void GameHUD::clickTab(StationId station, const host::Event& e) {
    gameObj.soundManager->playSound("buttonclick.wav");
    if (!acceptsStationClicks() || currentStation == station || !canClickInTraining(e)) {
        return;
    }
    // Only the counter counts visits, toward forcing a customer in.
    if (station == StationId::order) {
        gameObj.orderScreen->registerClickForForcing();
    }
    startTransition(station);
}

void GameHUD::clickOrder(host::Event& e) {
    clickTab(StationId::order, e);
}

void GameHUD::clickGrill(host::Event& e) {
    clickTab(StationId::grill, e);
}

void GameHUD::clickBuild(host::Event& e) {
    clickTab(StationId::build, e);
}

void GameHUD::clickPause(host::Event& e) {
    clickMenu(e);
}

void GameHUD::clickMenu(host::Event& e) {
    if (!acceptsStationClicks() || !canClickInTraining(e)) {
        return;
    }
    // The grill is quieted before the menu opens. Unlike a tab, a refused menu click returns
    // before any sound.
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
    // Played after unmuting, so the click can be heard.
    gameObj.soundManager->playSound("buttonclick.wav");
    updateMuteButton();
}

void GameHUD::updateMuteButton() {
    // A missing sound manager counts as not muted. The two buttons always get opposite visibility,
    // so one of them is on show.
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
    // The badge with the number waiting appears only when the player is neither at the counter nor
    // on the way there; the chime below plays in both cases. The number is the line's length at
    // this call and does not follow later changes.
    if (currentStation != StationId::order && !changeRunningTo(StationId::order)) {
        setChildVisible("doorchime_alert", true);
        doorchimeCount_->setText(std::to_string(n));
    }
    gameObj.soundManager->playSound("doorchime.wav");
}

void GameHUD::hideCustomerAlert() const {
    setChildVisible("doorchime_alert", false);
}

// The colours tell how many timers have gone off, not which column: the first lights blue, the
// second yellow, the third and later ones red. The earlier lights stay on beside the new one.
void GameHUD::showTimerAlert(int /*column*/) {
    if (currentStation == StationId::grill || changeRunningTo(StationId::grill)) {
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
    // The count must be cleared along with the lights, otherwise the next timer would start at a
    // later colour.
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
    // The name is stored even when the clip has no such label, so the next change of station still
    // clears the tip.
    whichContextTraining = std::string(tip);
    if (trainingClip && trainingClip->hasLabel(tip)) {
        trainingClip->gotoAndStop(tip);
    }
}

void GameHUD::removeContextTraining() {
    // During the main training the clip stays, since the lessons use it too, and only the tip's
    // name is cleared.
    if (!gameObj.training && trainingClip) {
        clip->removeChild(*trainingClip);
        trainingClip.reset();
    }
    whichContextTraining = "none";
}

void GameHUD::showTrainingWarning(std::string_view label) {
    // A missing clip, warning part or label is passed over silently, so callers may ask for a
    // warning at any time.
    if (!trainingClip) {
        return;
    }
    auto* warning = trainingClip->child<host::MovieClip>("warningMC");
    if (warning != nullptr && warning->hasLabel(label)) {
        warning->gotoAndPlay(label);
    }
}

host::TextField* GameHUD::fpsText() const {
    // The stored pointer leads into the clip and may dangle once destroy() has let the clip go, so
    // null is returned from then on.
    return clip ? fpsText_ : nullptr;
}

// Listeners go first, so no click reaches a HUD being taken apart. The parent is checked because
// the training clip may no longer sit in this clip. Afterwards the looked-up parts must not be
// used; a second call finds both clips null and does nothing more.
void GameHUD::destroy() {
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
