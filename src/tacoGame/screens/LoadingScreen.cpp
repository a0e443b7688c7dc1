#include "tacoGame/screens/LoadingScreen.h"

#include <cmath>
#include <string>

#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"

namespace tacoGame {

LoadingScreen::LoadingScreen(GameModule& game) : gameObj(game) {
    clip_ = gameObj.runtime().art().createClip("loadingMC");
    gameObj.addChild(clip_);
    frameListener_ =
        clip_->addEventListener(host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
    clip_->findAs<host::TextField>("loader_bar/percent_txt")->setText("0%");
}

LoadingScreen::~LoadingScreen() {
    destroy();
}

void LoadingScreen::updateScreen() {
    if (clip_->currentFrame() == loadedFrame) {
        // Everything is in memory from the start, so the bar simply completes.
        auto* bar = clip_->find("loader_bar");
        const double percent = 1.0;
        bar->setX(startProgressX + progressDistance * percent);
        clip_->findAs<host::TextField>("loader_bar/percent_txt")
            ->setText(std::to_string(static_cast<int>(std::floor(percent * 100 + 0.5))) + "%");
        if (bar->x() >= startProgressX + progressDistance) {
            bar->setX(2000);
            clip_->gotoAndPlay("animout");
        }
    } else if (clip_->currentFrame() == clip_->totalFrames()) {
        gameObj.initializeModule();
        gameObj.removeLoadingScreen();
    }
}

void LoadingScreen::destroy() {
    if (!clip_) {
        return;
    }
    clip_->removeEventListener(frameListener_);
    if (clip_->parent() != nullptr) {
        clip_->parent()->removeChild(*clip_);
    }
    clip_.reset();
}

}  // namespace tacoGame
