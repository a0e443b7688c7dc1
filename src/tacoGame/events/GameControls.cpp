/*
 * Drives a working day from one enterFrame listener. Each unpaused frame advances the frame
 * counter, refreshes the HUD, then runs the training start, the customer manager and the stations;
 * the frame rate text is refreshed even while paused. setupGameCycle and removeGameCycle attach
 * and detach the listeners, which capture `this`, so the destructor drops them too.
 */
#include "tacoGame/events/GameControls.h"

#include <cmath>
#include <string>

#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/Timer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

GameControls::GameControls(GameModule& game) : gameObj(game), trainingStart_(game) {}

GameControls::~GameControls() {
    removeGameCycle();
}

void GameControls::setupGameCycle() {
    // An active listener is kept, so a second call cannot make the cycle run twice per frame.
    if (!cycleListener_.active()) {
        cycleListener_ = host::ScopedListener(*gameObj.gameStage, host::ev::enterFrame,
                                              [this](host::Event& e) { gameCycle(e); });
    }
    resetKeyFocus();
    if (!keyListener_.active()) {
        keyListener_ = host::ScopedListener(gameObj, host::ev::keyUp, [this](host::Event& e) {
            if (auto* key = e.as<host::KeyboardEvent>()) {
                keyListener(*key);
            }
        });
    }
}

void GameControls::removeGameCycle() {
    cycleListener_.reset();
    keyListener_.reset();
}

void GameControls::resetKeyFocus() {
    if (host::Stage* stage = gameObj.stage()) {
        stage->setFocus(nullptr);  // the stage itself: the whole game
    }
}

void GameControls::keyListener(host::KeyboardEvent& /*e*/) {}

void GameControls::gameCycle(host::Event& /*e*/) {
    if (!gameObj.isPaused) {
        // Counted before the updates, because CustomerManager measures its spawn gaps against this
        // number in the same frame.
        ++gameplayTimer;
        if (gameObj.hud) {
            gameObj.hud->updateHUD();
        }
        // The HUD's switch to "ending" tears the day down inside updateHUD; then only this
        // object's own state may be touched.
        const bool dayAlive = gameObj.controls.get() == this;
        if (dayAlive && !gameObj.dayIsOver) {
            trainingStart_.update();
            gameObj.customerManager->updateManager();
            for (const StationId id : stationUpdateOrder) {
                stationScreen(gameObj, id)->updateScreen();
            }
        }
    }
    const double t = host::clockMs();
    if (gameObj.hud) {
        if (host::TextField* fps = gameObj.hud->fpsText()) {
            const double rate = 1000.0 / (t - lastTime);
            // Two frames on the same millisecond divide by zero and give infinity, which lround
            // cannot convert. A 40 ms gap gives 25 fps.
            if (std::isfinite(rate)) {
                fps->setText(std::to_string(std::lround(rate)) + " fps");
            }
        }
    }
    lastTime = t;
}

void GameControls::destroy() {
    removeGameCycle();
}

}  // namespace tacoGame
