/*
 * Pays the weekly wage as soon as the screen is constructed; the animation only presents it. The
 * constructor fills and dresses the clip before starting playback, and the base class's frame
 * callbacks then trigger the coins and the hand-over.
 */
#include "tacoGame/screens/PayDayScreen.h"

#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

PayDayScreen::PayDayScreen(GameModule& game) : PlayedOnceScreen(game, "payday_screen") {
    UserData& user = *gameObj.userData;
    auto& money = host::requirePart<host::TextField>(*clip, "starburst/burst/money");
    // Held on its first frame until moneyFrame, when frameShown plays it from frame 2.
    host::requirePart<host::MovieClip>(*clip, "starburst").gotoAndStop(1);
    gameObj.soundManager->switchMusic(Music::None);
    gameObj.soundManager->playSound("customer_overjoyed.wav");
    playWorkers(*clip, "payday");
    setupHat(gameObj, *clip, hat);
    playHat(hat, "front");
    money.setText(user.getWeeklyWageText());
    // Saved with the next save: the end of the coming day or a purchase.
    user.totalTips += user.getWeeklyWage();
    gameObj.challengeManager->recordPayDay();
    play();
}

PayDayScreen::~PayDayScreen() = default;

void PayDayScreen::frameShown(int frame) {
    if (frame == moneyFrame) {
        gameObj.soundManager->playSound("multicoin.wav");
        host::requirePart<host::MovieClip>(*clip, "starburst").gotoAndPlay(2);
    }
}

void PayDayScreen::finished() {
    // The next screen is opened before this one is removed.
    showNextBetweenDayScreen(gameObj, ChainStep::PayDay);
    gameObj.removePayDayScreen();
}

// Not virtual, so a call through the base type would leave the hat in place.
void PayDayScreen::destroy() {
    removeHat(hat);
    PlayedOnceScreen::destroy();
}

}  // namespace tacoGame
