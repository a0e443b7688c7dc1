/*
 * Runs a clip once by checking its position on each enterFrame event, passing earlier frames to a
 * hook and the last one to the hand-over.
 */
#include "tacoGame/screens/PlayedOnceScreen.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"

namespace tacoGame {

PlayedOnceScreen::PlayedOnceScreen(GameModule& game, std::string_view art)
    : gameObj(game), clip(game.runtime().art().createClip(art)) {}

PlayedOnceScreen::~PlayedOnceScreen() = default;

void PlayedOnceScreen::play() {
    gameObj.gameOverlay->addChild(clip);
    gameObj.soundManager->switchMusic(Music::None);
    clip->gotoAndPlay(1);
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

// With 50 frames, frameShown can see 1 to 49 but not 50. The listener is dropped before finished,
// so the hand-over cannot run twice.
void PlayedOnceScreen::updateScreen() {
    if (clip->currentFrame() < clip->totalFrames()) {
        frameShown(clip->currentFrame());
        return;
    }
    frameListener_.reset();
    finished();
}

void PlayedOnceScreen::destroy() {
    frameListener_.reset();
    clip->removeFromParent();
}

}  // namespace tacoGame
