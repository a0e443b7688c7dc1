/*
 * Shows the title clip and drives its movement from one frame handler, animateScreen(), which
 * drifts the clouds, eases the credits panel and watches the iris. The click handlers mostly set
 * things going: they flip isShowingCredits_, open or close the scoreboard, or start the iris, and
 * the frame handler does the rest. When the iris reaches its last frame, the slot screen is shown
 * and this one removed.
 */
#include "tacoGame/screens/SplashScreen.h"

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "quendral/api/QuendralAPI.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

namespace {

host::MovieClip& clipAt(const host::MovieClip& root, std::string_view path) {
    return host::requirePart<host::MovieClip>(root, path);
}

constexpr const char* creditLinks[] = {"credits/inside/quendral1_btn",
                                       "credits/inside/quendral2_btn",
                                       "credits/inside/tesk_btn",
                                       "credits/inside/facebook_btn",
                                       "credits/inside/twitter_btn",
                                       "credits/inside/links/quendral3_btn",
                                       "credits/inside/links/zanboferrick_btn"};

}  // namespace

SplashScreen::SplashScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    // 1.
    clip = gameObj.runtime().art().createClip(artSymbol);
    // Held on frame 1 so that it waits for clickStart(). Left playing, it would reach its last
    // frame, which animateScreen() takes as the sign to close.
    clipAt(*clip, "iris").gotoAndStop(1);
    container.addChild(clip);
    // 2.
    listen(container, "clickStart", [this] { clickStart(); });
    listen(container, "clickCredits", [this] { clickCredits(); });
    listen(container, "clickHighScores", [this] { clickHighScores(); });
    // 3. Clicks pass through the fader.
    auto& fader = clipAt(*clip, "fader");
    fader.setMouseEnabled(false);
    fader.setMouseChildren(false);
    // 4.
    auto& credits = clipAt(*clip, "credits");
    // Matches isShowingCredits_ being false at the start, so animateScreen() finds the panel at
    // its end and leaves it alone.
    credits.setY(creditsHiddenY);
    listen(credits, host::ev::click, [this] { hideCredits(); });
    // 5. Credit links: a click sound, and no page opens.
    for (const char* path : creditLinks) {
        auto& link = clipAt(*clip, path);
        link.setButtonMode(true);
        link.setMouseChildren(false);
        listen(link, host::ev::click, [this] { playClick(); });
    }
    clipAt(*clip, "credits/inside/tesk_btn").setVisible(false);
    // Moves the group as a whole, so the two buttons inside it go along.
    clipAt(*clip, "credits/inside/links").setX(linksX);
    // 6.
    gameObj.soundManager->switchMusic(Music::Title);
    // 7.
    listeners_.add(*clip, host::ev::enterFrame, [this](host::Event&) { animateScreen(); });
}

SplashScreen::~SplashScreen() {
    destroy();
}

void SplashScreen::listen(host::EventDispatcher& target, const char* type,
                          std::function<void()> fn) {
    listeners_.add(target, type, [fn = std::move(fn)](host::Event&) { fn(); });
}

void SplashScreen::playClick() {
    gameObj.soundManager->playSound("buttonclick.wav");
}

void SplashScreen::animateScreen() {
    auto& clouds = clipAt(*clip, "clouds");
    clouds.setX(clouds.x() - cloudSpeed);
    // Adds the width instead of setting 0, so an overshoot is kept. From 0 in steps of 2, x
    // reaches -640 after 320 frames and goes back to 0; an x of -641 would go to -1.
    if (clouds.x() <= -cloudWidth) {
        clouds.setX(clouds.x() + cloudWidth);
    }

    auto& credits = clipAt(*clip, "credits");
    // easeToward() works on this copy, and the panel moves only when y is written back. Each step
    // starts from where the panel stands, so a click halfway turns it round without a jump.
    double y = credits.y();
    if (isShowingCredits_ && y > 0) {
        easeToward(y, 0, creditsEase);
        credits.setY(y);
    } else if (!isShowingCredits_ && y < creditsHiddenY) {
        easeToward(y, creditsHiddenY, creditsEase);
        credits.setY(y);
    }

    auto& iris = clipAt(*clip, "iris");
    if (iris.currentFrame() == iris.totalFrames()) {
        // Has to stay the last step: it leads to destroy(), which resets clip, and any lookup
        // after it would dereference null.
        closeSplashScreen();
    }
}

void SplashScreen::clickStart() {
    playClick();
    isShowingCredits_ = false;
    if (gameObj.apiHelper->api->scoreboardIsOpen()) {
        gameObj.apiHelper->closeLeaderboard();
    }
    // Only starts the iris. The screen is left once animateScreen() sees the last frame, so this
    // label has to play through to the end of the clip.
    clipAt(*clip, "iris").gotoAndPlay("irisout");
    gameObj.apiHelper->api->transitionScreenOut("SplashScreen");
}

// Asks the API whether the board is open instead of keeping a flag here, so the toggle stays right
// when clickStart() or clickCredits() has closed it.
void SplashScreen::clickHighScores() {
    playClick();
    if (gameObj.apiHelper->api->scoreboardIsOpen()) {
        gameObj.apiHelper->closeLeaderboard();
    } else {
        gameObj.apiHelper->showLeaderboard();
    }
}

void SplashScreen::clickCredits() {
    playClick();
    if (gameObj.apiHelper->api->scoreboardIsOpen()) {
        gameObj.apiHelper->closeLeaderboard();
    }
    // A second click puts the panel away again. The two figures play their animation either way.
    isShowingCredits_ = !isShowingCredits_;
    clipAt(*clip, "credits/inside/dovan").gotoAndPlay("lookatcredits");
    clipAt(*clip, "credits/inside/barlo").gotoAndPlay("lookatcredits");
}

// Sets only the flag; the next frame begins to move the panel.
void SplashScreen::hideCredits() {
    isShowingCredits_ = false;
}

void SplashScreen::closeSplashScreen() {
    quendral::QuendralAPI& api = *gameObj.apiHelper->api;
    api.showScreen("SlotSelect");
    // Runs destroy(), which also stops this handler.
    api.removeScreen("SplashScreen");
}

// Reached from the screen's removal and again from the destructor, where the empty clip ends the
// second call at once.
void SplashScreen::destroy() {
    if (!clip) {
        return;
    }
    listeners_.clear();
    clip->removeFromParent();
    clip.reset();
}

}  // namespace tacoGame
