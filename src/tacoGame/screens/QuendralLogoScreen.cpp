/*
 * Shows a clickable logo clip and polls its label on every frame to learn when to hand over to the
 * title. A click opens a link and leaves the playback running. The frame rate belongs to the whole
 * stage, so it is changed on entry and set to the game's rate before the title opens.
 */
#include "tacoGame/screens/QuendralLogoScreen.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

QuendralLogoScreen::QuendralLogoScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip("quendralLogoMC");
    // Broken art stops here, before the frame rate changes or anything shows.
    host::DisplayObject& button = host::requirePart(*clip, "btn");
    setFrameRate(logoFrameRate);
    gameObj.addChild(clip);
    listeners_.add(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
    listeners_.add(button, host::ev::click, [this](host::Event&) { clickScreen(); });
    gameObj.apiHelper->api->trackCustomMetric("QuendralLogoScreen", "PreGame");
}

QuendralLogoScreen::~QuendralLogoScreen() {
    destroy();
}

void QuendralLogoScreen::setFrameRate(double fps) {
    // Without a stage the rate is left unchanged.
    if (host::Stage* stage = gameObj.stage()) {
        stage->setFrameRate(fps);
    }
}

void QuendralLogoScreen::updateScreen() {
    if (clip->currentLabel() == "stopframe") {
        clip->stop();
        setFrameRate(gameFrameRate);
        quendral::QuendralAPI& api = *gameObj.apiHelper->api;
        api.showScreen("SplashScreen");
        api.trackCustomMetric("SplashScreen", "PreGame");
        gameObj.removeQuendralLogoScreen();
    }
}

void QuendralLogoScreen::clickScreen() {
    gameObj.apiHelper->api->goToLink(APIHelper::quendralURL, "QuendralPreroll", "LogoLinks");
}

// Runs again from the destructor, so the empty clip pointer marks the work as already done.
void QuendralLogoScreen::destroy() {
    if (!clip) {
        return;
    }
    listeners_.clear();
    clip->removeFromParent();
    clip.reset();
}

}  // namespace tacoGame
