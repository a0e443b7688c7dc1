/*
 * Plays the opening of a day on the game overlay: the day's number, the workers, up to three
 * customers and sometimes a car. placeCustomers() takes two customers from the lineup, draws a
 * third and decides by chance who stays out. Those left out are collected in hiddenParts_, which
 * updateScreen() hides again on each frame. On the clip's last frame the game is started and this
 * screen removed.
 */
#include "tacoGame/screens/StartDayScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/DisplayObjectContainer.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "host/Random.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "top/customerMC.h"

namespace tacoGame {

namespace {

// A whole number from 1 to n, uniformly.
int drawFrom(host::Random& random, int n) {
    // With next() from 0 up to but not including 1, and n = 5, 0.0 gives 1 and 0.99 gives
    // floor(4.95) + 1 = 5.
    return 1 + static_cast<int>(std::floor(random.next() * n));
}

}  // namespace

StartDayScreen::StartDayScreen(GameModule& game) : gameObj(game) {
    setupScreen();
}

// Does not call destroy(), so the hat, the customer models and the clip are taken out only if the
// owner calls it first.
StartDayScreen::~StartDayScreen() = default;

void StartDayScreen::setupScreen() {
    clip = gameObj.runtime().art().createClip(artSymbol);
    gameObj.gameOverlay->addChild(clip);
    const std::string day = std::to_string(gameObj.userData->getDay());
    // The number is drawn twice, as text and as its shadow, so both fields have to be given the
    // same day.
    for (const char* field : {"dayMC/clip/day_text", "dayMC/clip/day_shadow"}) {
        host::requirePart<host::TextField>(*clip, field).setText(day);
    }
    clip->gotoAndPlay(1);
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
    gameObj.soundManager->switchMusic(Music::None);
    gameObj.soundManager->playSound("startofday.wav");

    playWorkers(*clip, "walkstartday");
    setupHat(gameObj, *clip, hat);
    playHat(hat, "front");
    placeCustomers();
    auto& board = host::requirePart<host::MovieClip>(*clip, "board");
    // Frames count from 1, as drawFrom() does, so each frame of the board can come up.
    board.gotoAndStop(drawFrom(gameObj.runtime().random(), board.totalFrames()));
}

void StartDayScreen::placeCustomers() {
    const host::ArtLibrary& art = gameObj.runtime().art();
    const CustomerData& roster = *gameObj.customerData;
    host::Random& random = gameObj.runtime().random();
    const std::vector<int>& lineup = gameObj.customerManager->customerLineup;
    auto* cross = &host::requirePart<host::MovieClip>(*clip, "customercross");
    auto* peek = &host::requirePart<host::MovieClip>(*clip, "customerpeek");
    auto* fg = &host::requirePart<host::MovieClip>(*clip, "customerfg");
    // Set together with car_ before any leaveOut() call, which looks names up here. updateScreen()
    // relies on customercross being first.
    figures_ = {{{"customercross", cross}, {"customerfg", fg}, {"customerpeek", peek}}};
    car_ = &host::requirePart(*clip, "car");
    // A lineup shorter than two leaves that figure unfilled and out of sight.
    const int first = !lineup.empty() ? lineup[0] : 0;
    // 0 can stand for an empty place because the drawn customer numbers start at 1.
    const int second = lineup.size() > 1 ? lineup[1] : 0;
    if (cross != nullptr && first > 0) {
        setupCustomerModel(art, *cross, roster.getCustomerClipName(first));
    }
    if (peek != nullptr && second > 0) {
        setupCustomerModel(art, *peek, roster.getCustomerClipName(second));
    }
    const int total = roster.getCustomerTotal();
    // Draws again until the third customer differs from the other two: with 3 and 7 in the lineup,
    // a 3 or a 7 is thrown back. The roster must hold at least one customer besides those two, or
    // the loop would not end.
    do {
        foregroundCustomer = drawFrom(random, total);
    } while (foregroundCustomer == first || foregroundCustomer == second);
    if (fg != nullptr) {
        setupCustomerModel(art, *fg, roster.getCustomerClipName(foregroundCustomer));
    }
    for (auto* walker : {cross, fg}) {
        if (walker != nullptr) {
            walker->gotoAndPlay("walk");
        }
    }
    if (peek != nullptr) {
        peek->gotoAndPlay("stand");
    }
    if (first <= 0) {
        leaveOut("customercross");
    }
    if (second <= 0) {
        leaveOut("customerpeek");
    }
    // Drawn whether or not the place was filled, so a figure can be listed twice; hiding it twice
    // changes nothing.
    if (random.next() < 0.2) {
        leaveOut("customercross");
    }
    // The foreground customer and the car exclude each other: a draw of 0.59 shows the car, a draw
    // of 0.6 the customer.
    if (random.next() < 0.6) {
        leaveOut("customerfg");
        car_->setVisible(true);
    } else {
        leaveOut("car");
    }
    if (random.next() < 0.4) {
        leaveOut("customerpeek");
    }
    for (host::DisplayObject* obj : hiddenParts_) {
        obj->setVisible(false);
    }
}

// Notes the name and the object to hide. The name has to be "car" or one in figures_; another
// would be listed in hidden_ without hiding anything.
void StartDayScreen::leaveOut(const std::string& name) {
    hidden_.push_back(name);
    if (name == "car") {
        hiddenParts_.push_back(car_);
        return;
    }
    for (const Figure& f : figures_) {
        if (f.name == name) {
            hiddenParts_.push_back(f.clip);
        }
    }
}

void StartDayScreen::updateScreen() {
    // The timeline's tweens show what they move on every frame; a figure left out stays out.
    for (host::DisplayObject* obj : hiddenParts_) {
        obj->setVisible(false);
    }
    if (clip->currentFrame() == clip->totalFrames()) {
        // Stopped before the game starts, so the last frame cannot start it twice. The return
        // below keeps the figures from being touched once the screen has been removed.
        frameListener_.reset();
        gameObj.startGame();
        gameObj.removeStartDayScreen();
        return;
    }
    host::MovieClip* cross = figures_[0].clip;
    if (clip->currentFrame() == standFrame) {
        // The pose is changed even when the figure was left out, since it is only hidden and still
        // in the clip.
        cross->gotoAndPlay("stand");
    } else if (clip->currentFrame() == overjoyedFrame) {
        cross->gotoAndPlay("overjoyed");
    }
}

void StartDayScreen::destroy() {
    frameListener_.reset();
    // After a first run clip is empty and the figures' pointers may no longer be valid, so a
    // second call stops here.
    if (!clip) {
        return;
    }
    removeHat(hat);
    for (const Figure& f : figures_) {
        // A figure left unfilled (no lineup entry for it) has nothing to take out.
        auto* body =
            f.clip != nullptr ? f.clip->child<host::DisplayObjectContainer>("body") : nullptr;
        if (body != nullptr && body->numChildren() > 0) {
            destroyCustomerModel(*f.clip);
        }
    }
    clip->removeFromParent();
    clip.reset();
}

}  // namespace tacoGame
