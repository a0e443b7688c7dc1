/*
 * Fills a board with the player's rank, money and pay-day text, then lets the clip's timeline
 * decide when things happen. updateScreen() reads the frame number on each frame, turns the
 * buttons on as the board arrives and carries out the stored action on the last frame. The click
 * handlers only record that action through leave() and start the hide animation, so the next
 * screen opens after the board has gone.
 */
#include "tacoGame/screens/StartDayPanel.h"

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
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/BetweenDayChain.h"
#include "tacoGame/screens/UpgradeScreen.h"
#include "tacoGame/utils/APIHelper.h"

namespace tacoGame {

StartDayPanel::StartDayPanel(GameModule& game, host::Sprite& container_, const host::Value&)
    : gameObj(game), container(container_) {
    const UserData& user = *gameObj.userData;
    clip = gameObj.runtime().art().createClip("startDayPanelMC");
    auto& board = host::requirePart<host::DisplayObjectContainer>(*clip, "board");
    // The result is not kept. Asking here brings up a missing fader when the panel opens, not at
    // the first click, when leave() needs it.
    host::requirePart<host::MovieClip>(*clip, "fader");
    container.addChild(clip);

    auto set = [&](const char* name, std::string text) {
        host::requirePart<host::TextField>(board, name).setText(std::move(text));
    };
    set("rank_txt", std::to_string(user.getRank()));
    set("ranktitle_txt", user.getRankTitle());
    set("nextrank_txt", quendral::StringUtility::addCommasToNumber(static_cast<double>(
                            std::max<std::int64_t>(0, user.getPointsUntilNextRank()))));
    set("tips_txt", user.getTipsTotalText());
    set("payday_txt", user.getPaydayMessage());

    listeners_.add(container, "clickUpgradeShop", [this](host::Event&) { clickUpgrade(); });
    listeners_.add(container, "clickContinue", [this](host::Event&) { clickContinue(); });
    listeners_.add(container, "clickQuit", [this](host::Event&) { clickQuit(); });
    if (user.getAvailableBonuses().empty()) {
        // Only noted here, because the buttons are turned on later, in updateScreen().
        shouldEnableUpgradeShop = false;
    }

    clip->gotoAndPlay(1);
    frameListener_ =
        host::ScopedListener(*clip, host::ev::enterFrame, [this](host::Event&) { updateScreen(); });
    gameObj.soundManager->switchMusic(Music::None);
    gameObj.soundManager->playSound("trayslide.wav");
    // QUIT leads to the title.
    gameObj.drawTitleAhead();
}

StartDayPanel::~StartDayPanel() {
    destroy();
}

void StartDayPanel::updateScreen() {
    const int frame = clip->currentFrame();
    // With stopFrame at 10 this is frame 9, one frame before the stop.
    if (frame == stopFrame - 1) {
        if (shouldEnableUpgradeShop) {
            gameObj.apiHelper->api->enableButtons();
        } else {
            // Nothing left to buy: "Upgrade Shop" stays off.
            gameObj.apiHelper->api->enableButtons("StartDayPanel",
                                                  std::vector<std::string>{"Continue"});
        }
    } else if (frame == 21) {
        clip->gotoAndPlay(22);
    } else if (frame == clip->totalFrames()) {
        // Stopped before the choice runs, so that it cannot run a second time. The first two
        // branches open what comes next before they remove the panel, and no member is used after
        // the removal.
        frameListener_.reset();
        switch (action) {
            case Action::continueGame:
                showNextBetweenDayScreen(gameObj, ChainStep::Start);
                gameObj.removeStartDayPanel();
                break;
            case Action::upgrade:
                gameObj.showUpgradeScreen();
                gameObj.removeStartDayPanel();
                break;
            case Action::quit:
                gameObj.quitToTitle();
                break;
        }
    }
}

void StartDayPanel::leave(Action chosen) {
    // Stored for the last frame, where updateScreen() reads it.
    action = chosen;
    clip->gotoAndPlay("hide");
    host::requirePart<host::MovieClip>(*clip, "fader").gotoAndPlay("quickfadeout");
    gameObj.soundManager->playSound("trayslide.wav");
    // Keeps a second click during the slide from replacing the action or restarting the animation.
    gameObj.apiHelper->api->disableButtons();
    gameObj.apiHelper->api->transitionScreenOut("StartDayPanel");
}

void StartDayPanel::clickContinue() {
    leave(Action::continueGame);
}

void StartDayPanel::clickUpgrade() {
    // Queued before the slide so the shop can be drawn ahead. It captures the game module and not
    // this, so it does not depend on the panel still being there.
    gameObj.drawAhead([&game = gameObj] { UpgradeScreen::drawAhead(game); });
    leave(Action::upgrade);
}

void StartDayPanel::clickQuit() {
    leave(Action::quit);
}

// clip is kept and not reset, so the destructor, which calls this again, still has an object to
// work on.
void StartDayPanel::destroy() {
    frameListener_.reset();
    listeners_.clear();
    clip->removeFromParent();
}

}  // namespace tacoGame
