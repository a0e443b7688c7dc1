#pragma once
// The drop-down banner of an earned badge. Made once at start-up, right after the badge manager,
// and kept for the run: badges are earned during a day and between days alike. Banners show in
// award order, one at a time, above everything; they keep moving while the game is paused, and a
// click makes the shown one rise.
#include <deque>
#include <memory>

#include "host/ScopedListener.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class MovieClip;
}

namespace tacoGame {

class GameModule;

class BadgeBanner : public BadgeBannerQueue {
  public:
    explicit BadgeBanner(GameModule& game);
    ~BadgeBanner() override;
    BadgeBanner(const BadgeBanner&) = delete;
    BadgeBanner& operator=(const BadgeBanner&) = delete;

    void queueBadge(int badgeId) override;
    void checkForDisplayingBadges();
    void animateBadgeDropdown();
    void clickBadgeDropdown();

    static constexpr double dropdownX = 158;
    static constexpr double dropdownHeight = 48;
    static constexpr double dropdownSpeed = 4;
    static constexpr Ease dropdownEase{.divisor = dropdownSpeed, .within = 1};
    static constexpr int dropdownOnScreenWait = 120;

    // The banner shown now, or null.
    std::shared_ptr<host::MovieClip> badgeDropdown;
    double dropdownStartY = 0;
    int dropdownOnScreenTimer = 0;
    // The shown banner's id stays first while it is shown.
    std::deque<int> badgeQueue;

  private:
    GameModule& gameObj;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
