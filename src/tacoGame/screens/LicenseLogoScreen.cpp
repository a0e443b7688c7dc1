#include "tacoGame/screens/LicenseLogoScreen.h"

#include "host/MovieClip.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

LicenseLogoScreen::LicenseLogoScreen(GameModule& game) : gameObj(game) {
    clip = gameObj.runtime().art().createClip("licenseLogoMC");
    gameObj.addChild(clip);
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
    // The licensee's logo link is not followed: a click on `btn` changes nothing, so nothing
    // listens to it.
    gameObj.apiHelper->api->trackCustomMetric("LicenseLogoScreen", "PreGame");
}

LicenseLogoScreen::~LicenseLogoScreen() {
    destroy();
}

void LicenseLogoScreen::updateScreen() {
    if (clip->currentFrame() == clip->totalFrames()) {
        gameObj.showQuendralLogoScreen();
        gameObj.removeLicenseLogoScreen();
    }
}

void LicenseLogoScreen::destroy() {
    if (!clip) {
        return;
    }
    frameListener_.reset();
    clip->removeFromParent();
    clip.reset();
}

}  // namespace tacoGame
