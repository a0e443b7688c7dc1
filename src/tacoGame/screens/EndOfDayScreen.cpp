/*
 * Fills the results art from the player data, saves the day inside the constructor, and then lets
 * a frame handler drive the rest. The handler waits for the taco clip to end, plays the score clip
 * to its stop frame, and counts frames there to reveal the results part by part. A click on
 * Continue or Quit only notes the choice and starts the closing animation; the handler acts on it
 * at the score clip's last frame. Values needed after the save are copied before it, because
 * saving moves the player data on.
 */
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

// The formatter takes a double, which holds whole numbers exactly up to 2^53; larger counts could
// lose their last digits.
std::string commas(std::int64_t n) {
    return quendral::StringUtility::addCommasToNumber(static_cast<double>(n));
}

void setText(const host::DisplayObjectContainer& root, std::string_view path, std::string text) {
    host::requirePart<host::TextField>(root, path).setText(std::move(text));
}

}  // namespace

// Both limits are exclusive: 240 points from 3 customers is exactly 80 and gives "score ok", while
// 180 from 3 is 60 and gives "score sad". A day without customers counts as 0 per customer, which
// avoids the division and also ends as "score sad".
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
    clip = gameObj.runtime().art().createClip(artSymbol);
    // The parts must be found before the first text is set, since the texts below are reached
    // through them.
    lookUpParts();
    container.addChild(clip);

    // 3. The day's averages.
    setText(*parts_.taco, "customers/customers_txt",
            "Customers: " + std::to_string(user.todayCustomers));
    setText(*parts_.taco, "waiting/waiting_txt",
            "Waiting: " + std::to_string(user.getTodayWaitingAverage()) + "%");
    setText(*parts_.taco, "building/building_txt",
            "Building: " + std::to_string(user.getTodayBuildAverage()) + "%");
    setText(*parts_.taco, "grilling/grilling_txt",
            "Grilling: " + std::to_string(user.getTodayGrillAverage()) + "%");
    setText(*parts_.taco, "percent/percent_txt", std::to_string(user.getTodayTotalAverage()) + "%");

    // 4. Before the money texts, so a badge's reward is in the total shown.
    gameObj.challengeManager->recordServiceQuality(user.getTodayTotalAverage());

    // 5. Money, 6. points.
    setText(*parts_.tips, "today_txt", user.getTipsTodayText());
    setText(*parts_.tips, "total_txt", user.getTipsTotalText(true));
    parts_.wage->setText(user.getWeeklyWageText());
    setText(*parts_.tips, "payday_txt", user.getPaydayMessage(true));
    setText(*parts_.points, "today_txt", commas(user.getTodayTotalScore()));
    setText(*parts_.points, "total_txt", commas(user.getTotalPoints(true)));
    parts_.rank->setText(std::to_string(user.getRank()));
    parts_.rankTitle->setText(user.getRankTitle());

    // 7, 8. The save moves the player data to the next day; a rank badge it awards is saved,
    // not shown in the total above.
    initialRank = user.getRank();
    scoreToday = user.getTodayTotalScore();
    customersToday = user.todayCustomers;
    const int rankAfter = user.saveScores();
    // newRank stays 0 without a rise, so the reveal's test newRank > initialRank fails and no
    // celebration plays.
    if (rankAfter > initialRank) {
        newRank = rankAfter;
        showRankUpgrade = true;
    }
    user.playedALevel = true;
    // Read after the save, so the distance is measured from the saved standing; the clamp shows 0
    // instead of a negative number.
    setText(*parts_.points, "nextrank/nextrank_txt",
            commas(std::max<std::int64_t>(0, user.getPointsUntilNextRank())));

    // 11. The reveal starts from a held score clip with its later parts hidden.
    parts_.scoreclip->gotoAndStop(1);
    for (host::DisplayObject* hidden : {parts_.todayLabel, parts_.totalLabel, parts_.todayPoints,
                                        parts_.totalPoints, parts_.nextRank}) {
        hidden->setVisible(false);
    }

    listeners_.add(container, "clickQuit", [this](host::Event&) { clickQuit(); });
    listeners_.add(container, "clickContinue", [this](host::Event&) { clickContinue(); });
    listeners_.add(container, "clickSubmitScore", [this](host::Event&) { clickSubmitScore(); });

    gameObj.soundManager->switchMusic(Music::Other);
    parts_.taco->gotoAndPlay(2);
    setupHat(gameObj, *clip, hat);
    playHat(hat, "front");
    playWorkers(*clip, "stand");
    // Held apart from listeners_ so that leaving the screen can stop the frame handler alone.
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
    // Quit leads to the title.
    gameObj.drawTitleAhead();
}

EndOfDayScreen::~EndOfDayScreen() {
    destroy();
}

// Order matters: points and tips are searched inside the score clip, and their labels inside them,
// so each parent is found first. The pointers own nothing and depend on clip staying alive.
void EndOfDayScreen::lookUpParts() {
    using host::MovieClip;
    using host::requirePart;
    using host::TextField;
    parts_.taco = &requirePart<MovieClip>(*clip, "taco");
    parts_.scoreclip = &requirePart<MovieClip>(*clip, "scoreclip");
    parts_.fader = &requirePart<MovieClip>(*clip, "fader");
    parts_.points = &requirePart<MovieClip>(*parts_.scoreclip, "points");
    parts_.tips = &requirePart<MovieClip>(*parts_.scoreclip, "tips");
    const MovieClip& points = *parts_.points;
    const MovieClip& tips = *parts_.tips;
    parts_.todayLabel = &requirePart(points, "today_label");
    parts_.todayPoints = &requirePart(points, "today_txt");
    parts_.totalLabel = &requirePart(points, "total_label");
    parts_.totalPoints = &requirePart(points, "total_txt");
    parts_.nextRank = &requirePart(points, "nextrank");
    parts_.rank = &requirePart<TextField>(points, "rank_txt");
    parts_.rankTitle = &requirePart<TextField>(points, "rank_title");
    parts_.pointsFireworks = &requirePart<MovieClip>(points, "fireworks");
    parts_.wage = &requirePart<TextField>(tips, "wage_txt");
    parts_.tipsFireworks = &requirePart<MovieClip>(tips, "fireworks");
}

void EndOfDayScreen::updateScreen() {
    if (!titled_) {
        // The screen is listed only after the constructor, so its title waits for this frame.
        titled_ = true;
        gameObj.apiHelper->api->setScreenTitle("DAY " + std::to_string(day_) + " COMPLETE!",
                                               "EndOfDay");
    }
    // The three branches follow the score clip's position. Frame 1 means it is still held and
    // waits for the taco clip's last frame; the stop frame means the reveal is running; the last
    // frame means the raise has finished. Reaching that end without a chosen action does nothing.
    if (parts_.taco->currentFrame() == parts_.taco->totalFrames() &&
        parts_.scoreclip->currentFrame() == 1) {
        parts_.scoreclip->gotoAndPlay(2);
    } else if (parts_.scoreclip->currentFrame() == scoreStopFrame) {
        ++revealTimer;
        reveal();
    } else if (parts_.scoreclip->currentFrame() == parts_.scoreclip->totalFrames()) {
        if (endAction == EndAction::continueGame) {
            startNextDay();
        } else if (endAction == EndAction::quit) {
            quitToTitle();
        }
    }
}

// The timer grows by one per frame spent on the stop frame, so each case runs once and counts
// between the cases change nothing. Leaving early moves the score clip off that frame, which
// freezes the timer and skips the remaining parts.
void EndOfDayScreen::reveal() {
    SoundManager& sound = *gameObj.soundManager;
    const UserData& user = *gameObj.userData;
    switch (revealTimer) {
        case revealTodayLabel:
            parts_.todayLabel->setVisible(true);
            sound.playSound("talkbubble.wav");
            break;
        case revealTodayPoints:
            parts_.todayPoints->setVisible(true);
            playWorkers(*clip, moodFor(scoreToday, customersToday));
            break;
        case revealTotalLabel:
            parts_.totalLabel->setVisible(true);
            sound.playSound("talkbubble.wav");
            break;
        case revealTotalPoints:
            parts_.totalPoints->setVisible(true);
            break;
        case revealRank:
            // A raised rank shows its new number, title and wage here, and the next-rank line and
            // the buttons wait for revealMax. So the buttons come on at count 140 on an ordinary
            // day and at 200 after a promotion, leaving 60 frames for the celebration.
            if (newRank > initialRank) {
                parts_.rank->setText(std::to_string(newRank));
                parts_.rankTitle->setText(UserData::getRankTitle(newRank));
                parts_.pointsFireworks->gotoAndPlay(2);
                parts_.wage->setText(user.getWeeklyWageText());
                parts_.tipsFireworks->gotoAndPlay(2);
                sound.playSound("customer_overjoyed.wav");
                playWorkers(*clip, "levelup");
            } else {
                parts_.nextRank->setVisible(true);
                sound.playSound("talkbubble.wav");
                gameObj.apiHelper->api->enableButtons();
            }
            break;
        case revealMax:
            parts_.nextRank->setVisible(true);
            sound.playSound("talkbubble.wav");
            gameObj.apiHelper->api->enableButtons();
            break;
        default:
            break;
    }
}

// Common exit for both buttons. Nothing is torn down here: the action is stored, and
// updateScreen() carries it out once the "raise" animation reaches the clip's last frame. An open
// scoreboard is closed so that it does not stay over the next screen.
void EndOfDayScreen::leave(EndAction action) {
    endAction = action;
    parts_.fader->gotoAndPlay("fadeout");
    parts_.scoreclip->gotoAndPlay("raise");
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
    // The button works as a toggle: with the scoreboard open it closes it and submits nothing.
    if (gameObj.apiHelper->api->scoreboardIsOpen()) {
        gameObj.apiHelper->closeLeaderboard();
        return;
    }
    gameObj.soundManager->playSound("buttonclick.wav");
    gameObj.apiHelper->submitScore(static_cast<double>(gameObj.userData->getTotalPoints()),
                                   gameObj.userData->myName, [] {});
}

void EndOfDayScreen::startNextDay() {
    // The handler is dropped before the game moves on, because the score clip may still stand on
    // its last frame and another frame event would start the day a second time.
    frameListener_.reset();
    gameObj.setupGame();
}

void EndOfDayScreen::quitToTitle() {
    frameListener_.reset();
    gameObj.showSplashScreen();
}

// Public and also run by the destructor, so it can run twice on one object; each step has to
// tolerate being repeated. Dropping the listeners matters because their handlers capture this.
void EndOfDayScreen::destroy() {
    removeHat(hat);
    frameListener_.reset();
    listeners_.clear();
    // The clip stays with the object: this may run inside the clip's own frame handler.
    clip->removeFromParent();
}

}  // namespace tacoGame
