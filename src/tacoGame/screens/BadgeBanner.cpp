/*
 * Shows earned badges by sliding a clip down from above the screen, holding it and sliding it back
 * up. queueBadge() adds to the queue, and checkForDisplayingBadges() builds a clip for the first
 * id when none is up. The clip's frame event then drives animateBadgeDropdown(), whose phase is
 * the timer: 0 drops, values up to dropdownOnScreenWait - 1 wait, and dropdownOnScreenWait rises.
 */
#include "tacoGame/screens/BadgeBanner.h"

#include <cmath>
#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "quendral/api/utils/StringUtility.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"

namespace tacoGame {

BadgeBanner::BadgeBanner(GameModule& game) : gameObj(game) {
    // The challenge manager must exist by now; it gets a plain pointer, which the destructor takes
    // back.
    gameObj.challengeManager->setBannerQueue(this);
}

BadgeBanner::~BadgeBanner() {
    listeners_.clear();
    if (badgeDropdown) {
        badgeDropdown->removeFromParent();
    }
    if (gameObj.challengeManager) {
        gameObj.challengeManager->setBannerQueue(nullptr);
    }
}

void BadgeBanner::queueBadge(int badgeId) {
    badgeQueue.push_back(badgeId);
    checkForDisplayingBadges();
}

void BadgeBanner::checkForDisplayingBadges() {
    // A badge earned while a banner is up just waits; the end of the rise calls this again.
    if (badgeDropdown || badgeQueue.empty()) {
        return;
    }
    const int id = badgeQueue.front();
    const ChallengeManager& badges = *gameObj.challengeManager;
    auto banner = gameObj.runtime().art().createClip("badgeDropdownMC");
    auto& panel = host::requirePart<host::DisplayObjectContainer>(*banner, "panel");
    banner->setButtonMode(true);
    banner->setUseHandCursor(true);
    banner->setMouseChildren(false);
    banner->setTabEnabled(false);
    banner->setX(dropdownX);
    host::requirePart<host::TextField>(panel, "title_txt").setText(badges.getChallengeTitle(id));
    host::requirePart<host::TextField>(panel, "description_txt")
        .setText(badges.getChallengeDescription(id));
    // The reward is kept in hundredths and rounded down: 12550 becomes 125.
    host::requirePart<host::TextField>(panel, "reward_txt")
        .setText("+ $" + quendral::StringUtility::addCommasToNumber(std::floor(
                             static_cast<double>(badges.getChallengeRewardAmount(id)) / 100)));
    // Frames count from 1 and badge ids from 0, so badge 0 shows frame 1.
    host::requirePart<host::MovieClip>(panel, "thumb").gotoAndStop(id + 1);
    if (gameObj.soundManager) {
        gameObj.soundManager->playSound("getstar.wav");
    }
    dropdownOnScreenTimer = 0;
    dropdownStartY = -dropdownHeight;
    banner->setY(dropdownStartY);
    gameObj.addChild(banner);
    badgeDropdown = banner;
    // Not the game cycle: the banner moves on while the game is paused.
    listeners_.add(*banner, host::ev::enterFrame, [this](host::Event&) { animateBadgeDropdown(); });
    listeners_.add(*banner, host::ev::click, [this](host::Event&) { clickBadgeDropdown(); });
}

void BadgeBanner::animateBadgeDropdown() {
    host::MovieClip& banner = *badgeDropdown;
    double y = banner.y();
    if (dropdownOnScreenTimer == 0) {
        const bool arrived = easeToward(y, 0, dropdownEase);
        banner.setY(y);
        if (arrived) {
            dropdownOnScreenTimer = 1;
        }
    } else if (dropdownOnScreenTimer == dropdownOnScreenWait) {
        const bool arrived = easeToward(y, dropdownStartY, dropdownEase);
        banner.setY(y);
        if (arrived) {
            listeners_.clear();
            banner.removeFromParent();
            // The dispatch holds the clip until this handler returns.
            badgeDropdown.reset();
            // The id leaves the queue and badgeDropdown is emptied before the next check, which
            // would otherwise return at once.
            badgeQueue.pop_front();
            checkForDisplayingBadges();
        }
    } else {
        ++dropdownOnScreenTimer;
    }
}

void BadgeBanner::clickBadgeDropdown() {
    // The next frame raises the timer to the wait value and the one after starts the rise, even if
    // the banner was still dropping.
    dropdownOnScreenTimer = dropdownOnScreenWait - 1;
}

}  // namespace tacoGame
