#include "tacoGame/screens/LoadingScreen.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"

namespace tacoGame {

LoadingScreen::LoadingScreen(GameModule& game) : gameObj(game) {
    clip_ = gameObj.runtime().art().createClip("loadingMC");
    // Every part the frames below use, before anything shows: broken art stops here.
    host::requirePart<host::TextField>(*clip_, "loader_bar/percent_txt");
    if (!clip_->hasLabel("animout")) {
        throw host::MissingArt("loadingMC", "loadingMC: no label \"animout\"");
    }
    gameObj.addChild(clip_);
    frameListener_ = host::ScopedListener(*clip_, host::ev::enterFrame,
                                          [this](host::Event&) { updateScreen(); });
    clip_->findAs<host::TextField>("loader_bar/percent_txt")->setText("0%");
}

LoadingScreen::~LoadingScreen() {
    destroy();
}

void LoadingScreen::updateScreen() {
    if (clip_->currentFrame() == loadedFrame) {
        // Everything is in memory from the start: the game counts as fully loaded here. The
        // bar is full, and being full it moves out of view while the screen animates out.
        auto* bar = clip_->find("loader_bar");
        bar->setX(startProgressX + progressDistance);
        clip_->findAs<host::TextField>("loader_bar/percent_txt")->setText("100%");
        bar->setX(offStageX);
        clip_->gotoAndPlay("animout");
    } else if (clip_->currentFrame() == clip_->totalFrames()) {
        gameObj.initializeModule();
        gameObj.removeLoadingScreen();
    }
}

void LoadingScreen::destroy() {
    if (!clip_) {
        return;
    }
    frameListener_.reset();
    clip_->removeFromParent();
    clip_.reset();
}

}  // namespace tacoGame
