#include "tacoGame/screens/EndOfDayScreen.h"

#include <algorithm>
#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/utils/StringUtility.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

namespace {

std::string commas(std::int64_t n) {
    return quendral::StringUtility::addCommasToNumber(static_cast<double>(n));
}

void setText(const host::DisplayObjectContainer& root, std::string_view path, std::string text) {
    host::requirePart<host::TextField>(root, path).setText(std::move(text));
}

}  // namespace

const char* EndOfDayScreen::moodFor(std::int64_t points, int customers) {
    const double perCustomer =
        customers > 0 ? static_cast<double>(points) / static_cast<double>(customers) : 0.0;
    if (perCustomer > 80) {
        return "score happy";
    }
    return perCustomer > 60 ? "score ok" : "score sad";
}

EndOfDayScreen::EndOfDayScreen(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    UserData& user = *gameObj.userData;
    // 1. The day just finished.
    day_ = user.getDay();
    clip = gameObj.runtime().art().createClip("endOfDayMC");
    taco_ = &host::requirePart<host::MovieClip>(*clip, "taco");
    scoreclip_ = &host::requirePart<host::MovieClip>(*clip, "scoreclip");
    tips_ = &host::requirePart<host::MovieClip>(*scoreclip_, "tips");
    points_ = &host::requirePart<host::MovieClip>(*scoreclip_, "points");
    container.addChild(clip);

    // 3. The day's averages.
    setText(*taco_, "customers/customers_txt", "Customers: " + std::to_string(user.todayCustomers));
    setText(*taco_, "waiting/waiting_txt",
            "Waiting: " + std::to_string(user.getTodayWaitingAverage()) + "%");
    setText(*taco_, "building/building_txt",
            "Building: " + std::to_string(user.getTodayBuildAverage()) + "%");
    setText(*taco_, "grilling/grilling_txt",
            "Grilling: " + std::to_string(user.getTodayGrillAverage()) + "%");
    setText(*taco_, "percent/percent_txt", std::to_string(user.getTodayTotalAverage()) + "%");

    // 4. Before the money texts, so a badge's reward is in the total shown.
    gameObj.challengeManager->recordServiceQuality(user.getTodayTotalAverage());

    // 5. Money, 6. points.
    setText(*tips_, "today_txt", user.getTipsTodayText());
    setText(*tips_, "total_txt", user.getTipsTotalText(true));
    setText(*tips_, "wage_txt", user.getWeeklyWageText());
    setText(*tips_, "payday_txt", user.getPaydayMessage(true));
    setText(*points_, "today_txt", commas(user.getTodayTotalScore()));
    setText(*points_, "total_txt", commas(user.getTotalPoints(true)));
    setText(*points_, "rank_txt", std::to_string(user.getRank()));
    setText(*points_, "rank_title", user.getRankTitle());

    // 7, 8. The save moves the player data to the next day; a rank badge it awards is saved,
    // not shown in the total above.
    initialRank = user.getRank();
    scoreToday = user.getTodayTotalScore();
    customersToday = user.todayCustomers;
    const int rankAfter = user.saveScores();
    if (rankAfter > initialRank) {
        newRank = rankAfter;
        showRankUpgrade = true;
    }
    user.playedALevel = true;
    setText(*points_, "nextrank/nextrank_txt",
            commas(std::max<std::int64_t>(0, user.getPointsUntilNextRank())));

    // 11. The reveal starts from a held score clip with its later parts hidden.
    scoreclip_->gotoAndStop(1);
    for (const char* part : {"today_label", "total_label", "today_txt", "total_txt", "nextrank"}) {
        host::requirePart(*points_, part).setVisible(false);
    }

    listeners_.add(container, "clickQuit", [this](host::Event&) { clickQuit(); });
    listeners_.add(container, "clickContinue", [this](host::Event&) { clickContinue(); });
    listeners_.add(container, "clickSubmitScore", [this](host::Event&) { clickSubmitScore(); });

    gameObj.soundManager->switchMusic(Music::Other);
    taco_->gotoAndPlay(2);
    setupHat(gameObj, *clip, hat);
    playHat(hat, "front");
    playWorkers(*clip, "stand");
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
}

EndOfDayScreen::~EndOfDayScreen() {
    destroy();
}

void EndOfDayScreen::updateScreen() {
    if (!titled_) {
        // The screen is listed only after the constructor, so its title waits for this frame.
        titled_ = true;
        gameObj.apiHelper->api->setScreenTitle("DAY " + std::to_string(day_) + " COMPLETE!",
                                               "EndOfDay");
    }
    if (taco_->currentFrame() == taco_->totalFrames() && scoreclip_->currentFrame() == 1) {
        scoreclip_->gotoAndPlay(2);
    } else if (scoreclip_->currentFrame() == scoreStopFrame) {
        ++revealTimer;
        reveal();
    } else if (scoreclip_->currentFrame() == scoreclip_->totalFrames()) {
        if (endAction == EndAction::continueGame) {
            startNextDay();
        } else if (endAction == EndAction::quit) {
            quitToTitle();
        }
    }
}

void EndOfDayScreen::reveal() {
    SoundManager& sound = *gameObj.soundManager;
    const UserData& user = *gameObj.userData;
    switch (revealTimer) {
        case revealTodayLabel:
            host::requirePart(*points_, "today_label").setVisible(true);
            sound.playSound("talkbubble.wav");
            break;
        case revealTodayPoints:
            host::requirePart(*points_, "today_txt").setVisible(true);
            playWorkers(*clip, moodFor(scoreToday, customersToday));
            break;
        case revealTotalLabel:
            host::requirePart(*points_, "total_label").setVisible(true);
            sound.playSound("talkbubble.wav");
            break;
        case revealTotalPoints:
            host::requirePart(*points_, "total_txt").setVisible(true);
            break;
        case revealRank:
            if (newRank > initialRank) {
                setText(*points_, "rank_txt", std::to_string(newRank));
                setText(*points_, "rank_title", UserData::getRankTitle(newRank));
                host::requirePart<host::MovieClip>(*points_, "fireworks").gotoAndPlay(2);
                setText(*tips_, "wage_txt", user.getWeeklyWageText());
                host::requirePart<host::MovieClip>(*tips_, "fireworks").gotoAndPlay(2);
                sound.playSound("customer_overjoyed.wav");
                playWorkers(*clip, "levelup");
            } else {
                host::requirePart(*points_, "nextrank").setVisible(true);
                sound.playSound("talkbubble.wav");
                gameObj.apiHelper->api->enableButtons();
            }
            break;
        case revealMax:
            host::requirePart(*points_, "nextrank").setVisible(true);
            sound.playSound("talkbubble.wav");
            gameObj.apiHelper->api->enableButtons();
            break;
        default:
            break;
    }
}

void EndOfDayScreen::leave(EndAction action) {
    endAction = action;
    host::requirePart<host::MovieClip>(*clip, "fader").gotoAndPlay("fadeout");
    scoreclip_->gotoAndPlay("raise");
    gameObj.apiHelper->api->transitionScreenOut("EndOfDay");
    if (gameObj.apiHelper->api->scoreboardIsOpen()) {
        gameObj.apiHelper->closeLeaderboard();
    }
    gameObj.soundManager->playSound("buttonclick.wav");
}

void EndOfDayScreen::clickContinue() {
    leave(EndAction::continueGame);
}

void EndOfDayScreen::clickQuit() {
    leave(EndAction::quit);
}

void EndOfDayScreen::clickSubmitScore() {
    if (gameObj.apiHelper->api->scoreboardIsOpen()) {
        gameObj.apiHelper->closeLeaderboard();
        return;
    }
    gameObj.soundManager->playSound("buttonclick.wav");
    gameObj.apiHelper->submitScore(static_cast<double>(gameObj.userData->getTotalPoints()),
                                   gameObj.userData->myName, [] {});
}

void EndOfDayScreen::startNextDay() {
    frameListener_.reset();
    gameObj.setupGame();
}

void EndOfDayScreen::quitToTitle() {
    frameListener_.reset();
    gameObj.showSplashScreen();
}

void EndOfDayScreen::destroy() {
    removeHat(hat);
    frameListener_.reset();
    listeners_.clear();
    // The clip stays with the object: this may run inside the clip's own frame handler.
    clip->removeFromParent();
}

}  // namespace tacoGame
