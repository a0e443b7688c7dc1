#include "tacoGame/screens/IntroScreen.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Sprite.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/Workers.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/utils/APIHelper.h"
#include "top/introMC.h"

namespace tacoGame {

IntroScreen::IntroScreen(GameModule& game) : gameObj(game) {
    setupScreen();
}

IntroScreen::~IntroScreen() {
    destroy();
}

void IntroScreen::setupScreen() {
    host::ArtLibrary& art = gameObj.runtime().art();
    if (!art.isBound("introMC")) {
        introMC::bindTo(art);
    }
    // 1.
    clip_ = std::dynamic_pointer_cast<introMC>(art.createClip("introMC"));
    if (!clip_) {
        throw host::MissingArt("introMC", "introMC: the symbol is not made by its class");
    }
    // Looked up before the film is shown or heard: broken art leaves nothing playing.
    host::DisplayObject& skip = host::requirePart(*clip_, "skip_btn");
    clip_->setPosition(0, 0);
    gameObj.gameStage->addChild(clip_);
    // 2.
    clip_->characterFrame = workerNumber(gameObj.userData->whichCharacter);
    // 3.
    frameListener_ =
        host::ScopedListener(*clip_, host::ev::enterFrame, [this](host::Event&) { checkFrame(); });
    // 4.
    clip_->gotoAndPlay(1);
    // 5.
    skipListener_ =
        host::ScopedListener(skip, host::ev::click, [this](host::Event&) { clickSkip(); });
    // 6.
    gameObj.soundManager->switchMusic(Music::BuildScreen);
}

void IntroScreen::checkFrame() {
    const int frame = clip_->currentFrame();
    SoundManager& sound = *gameObj.soundManager;
    if (frame == clip_->totalFrames()) {
        endIntro();
    } else if (frame == otherMusicFrame) {
        sound.switchMusic(Music::Other);
    } else if (frame == grillMusicFrame) {
        sound.switchMusic(Music::GrillScreen);
    } else if (frame == orderMusicFrame) {
        sound.switchMusic(Music::OrderScreen);
        sound.playSound("customer_overjoyed.wav");
    } else if (frame == silenceFrame) {
        sound.switchMusic(Music::None);
        sound.playSound("endofday.wav");
    }
}

void IntroScreen::endIntro() {
    gameObj.apiHelper->api->trackCustomMetric(didSkip_ ? "SkippedIntro" : "WatchedIntro",
                                              "Screens");
    frameListener_.reset();
    gameObj.setupGame();
    gameObj.removeIntroScreen();
}

void IntroScreen::clickSkip() {
    didSkip_ = true;
    gameObj.soundManager->playSound("buttonclick.wav");
    clip_->gotoAndStop(clip_->totalFrames());
}

void IntroScreen::destroy() {
    if (!clip_) {
        return;
    }
    skipListener_.reset();
    frameListener_.reset();
    clip_->removeFromParent();
    clip_.reset();
}

}  // namespace tacoGame
