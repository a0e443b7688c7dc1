/*
 * Plays the intro film and starts the game when it ends. The constructor builds the film and its
 * listeners, and from then on checkFrame runs on each enter-frame event, changing the music at the
 * cue frames and calling endIntro at the last one. Skipping only jumps to that last frame, so both
 * ways out share one path.
 */
#include "tacoGame/screens/IntroScreen.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/Workers.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/utils/APIHelper.h"
#include "top/introMC.h"

namespace tacoGame {

IntroScreen::IntroScreen(GameModule& game) : gameObj(game) {
    setupScreen();
}

IntroScreen::~IntroScreen() {
    destroy();
}

std::shared_ptr<introMC> IntroScreen::makeFilm(GameModule& game) {
    host::ArtLibrary& art = game.runtime().art();
    // The symbol has to be bound to its class before createClip, or the cast below would find no
    // introMC.
    if (!art.isBound(artSymbol)) {
        introMC::bindTo(art);
    }
    auto film = std::dynamic_pointer_cast<introMC>(art.createClip(artSymbol));
    if (!film) {
        throw host::MissingArt(artSymbol, "introMC: the symbol is not made by its class");
    }
    film->characterFrame = workerNumber(game.userData->whichCharacter);
    return film;
}

void IntroScreen::drawFirstSceneAhead(GameModule& game) {
    host::Stage* stage = game.stage();
    // The art is checked first because makeFilm throws when the film cannot be made; drawing ahead
    // is simply left out instead.
    if (stage == nullptr || !game.runtime().art().has(artSymbol)) {
        return;
    }
    const auto film = makeFilm(game);
    film->gotoAndStop(firstSceneFrame);
    stage->drawAhead(*film);
}

void IntroScreen::setupScreen() {
    // 1. and 2.
    clip = makeFilm(gameObj);
    // Looked up before the film is shown or heard: broken art leaves nothing playing.
    host::DisplayObject& skip = host::requirePart(*clip, "skip_btn");
    clip->setPosition(0, 0);
    gameObj.gameStage->addChild(clip);
    // 3.
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { checkFrame(); });
    // 4.
    clip->gotoAndPlay(1);
    // 5.
    skipListener_ =
        host::ScopedListener(skip, host::ev::click, [this](host::Event&) { clickSkip(); });
    // 6.
    gameObj.soundManager->switchMusic(Music::BuildScreen);
    // Its end shows the first day's training card under the start of the day: its art is
    // drawn while the film plays.
    gameObj.drawScreenAhead(GameHUD::trainingSymbol);
}

void IntroScreen::checkFrame() {
    const int frame = clip->currentFrame();
    SoundManager& sound = *gameObj.soundManager;
    if (frame == clip->totalFrames()) {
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
    // The film may be resting on its last frame, so the listener goes first to keep the ending
    // from running twice. Removing the screen comes last, and no member is used after it.
    frameListener_.reset();
    gameObj.setupGame();
    gameObj.removeIntroScreen();
}

void IntroScreen::clickSkip() {
    didSkip_ = true;
    gameObj.soundManager->playSound("buttonclick.wav");
    // checkFrame sees the last frame on its next run and ends the intro from there.
    clip->gotoAndStop(clip->totalFrames());
}

void IntroScreen::destroy() {
    // A null clip marks a screen already destroyed, so the destructor may follow an explicit call.
    if (!clip) {
        return;
    }
    skipListener_.reset();
    frameListener_.reset();
    clip->removeFromParent();
    clip.reset();
}

}  // namespace tacoGame
