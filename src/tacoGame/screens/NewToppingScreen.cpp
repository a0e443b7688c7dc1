/*
 * Announces one unlocked item by name and picture, then passes on to the next between-day screen.
 * The constructor does all the bookkeeping, so the item counts as announced as soon as the screen
 * opens, not when it has finished playing.
 */
#include "tacoGame/screens/NewToppingScreen.h"

#include <string>

#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"

namespace tacoGame {

NewToppingScreen::NewToppingScreen(GameModule& game) : PlayedOnceScreen(game, "newtopping_screen") {
    UserData& user = *gameObj.userData;
    auto& circle = host::requirePart<host::DisplayObjectContainer>(*clip, "circleMC");
    auto& name = host::requirePart<host::TextField>(circle, "customername");
    auto& topping = host::requirePart<host::DisplayObjectContainer>(circle, "topping");
    auto& inside = host::requirePart<host::MovieClip>(topping, "inside");
    gameObj.soundManager->switchMusic(Music::None);

    item = user.getToppingToReveal();
    // Counted over the unlocked items, so every item of the last day's end counts from now.
    gameObj.challengeManager->recordUnlockTopping();
    // An item without a separate shown name appears under its own id.
    name.setText(std::string(UserData::shownNameOf(item).value_or(item)));
    try {
        inside.gotoAndStop(item);
    } catch (const host::MissingLabel&) {
        // Art without this item's picture: the name alone is shown.
        topping.setVisible(false);
    }
    // Comes after getToppingToReveal has been read; from there on the screen relies on its own
    // copy in item.
    user.rememberRevealedTopping(item);
    gameObj.soundManager->playSound("customer_overjoyed.wav");
    play();
}

void NewToppingScreen::finished() {
    showNextBetweenDayScreen(gameObj, ChainStep::NewTopping);
    // The next screen is requested first, as this object should not be used after its removal.
    gameObj.removeNewToppingScreen();
}

}  // namespace tacoGame
