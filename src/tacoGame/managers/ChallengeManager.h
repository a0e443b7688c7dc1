#pragma once
// The sixty badges: tallies from game events, awards with their rewards, and the tallies'
// save and restore. Earned flags live in UserData, per slot.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tacoGame/data/Challenge.h"

namespace tacoGame {

class GameModule;

// Whatever shows the drop-down banner of an earned badge. It receives the ids in the order the
// badges were earned and shows one banner at a time.
class BadgeBannerQueue {
  public:
    virtual ~BadgeBannerQueue() = default;
    virtual void queueBadge(int badgeId) = 0;
};

class ChallengeManager {
  public:
    explicit ChallengeManager(GameModule& game);

    // The badge table: position = badge id = save index = thumbnail frame - 1.
    static std::vector<Challenge> badgeTable();
    // The table's length: the number of badge ids.
    static std::size_t badgeTotal();

    int getNumberOfBadges() const { return static_cast<int>(badges.size()); }
    std::string getChallengeTitle(int id = -1) const;
    std::string getChallengeDescription(int id = -1) const;
    std::int64_t getChallengeRewardAmount(int id = -1) const;
    // "(7/30)" while a badge that shows its tally is short of its goal, else "".
    std::string getBadgeTallyString(int id) const;

    void resetAllTallies();
    std::vector<std::int64_t> getMedalProgressArray() const;
    // Sets badge k's tally to entry k; badges past the list keep theirs. Awards nothing.
    void populateMedalProgress(const std::vector<std::int64_t>& saved);

    void recordRank(int rank);
    void recordUnlockTopping();
    void recordUpgrade(std::string_view tag);
    void recordCustomerSeal(int level, std::string_view gradeName = "");
    void recordRibbon();
    void recordPayDay();
    void recordServiceQuality(double percent = 100);
    // `layerItems`: the taco's layer ids that the order also holds, bottom first (meat included);
    // `shell` and `meat`: the taco's, when the order holds them, else "".
    void recordServeTaco(std::string_view customerName, double waiting, double grilling,
                         double building, double points, const std::vector<std::string>& layerItems,
                         std::string_view shell, std::string_view meat, std::string_view hat);

    // Logs the award and queues its banner.
    void showEarningBadge(int id);

    // Not owned; the banner detaches itself (nullptr) before it goes away. Ids earned while no
    // banner is attached wait in badgeQueue and are handed over, in order, on attaching.
    void setBannerQueue(BadgeBannerQueue* banner);

    std::vector<Challenge> badges;
    std::deque<int> badgeQueue;

  private:
    const Challenge* badge(int id) const;
    void awardIfReached(std::size_t id, bool reached);

    GameModule& gameObj;
    BadgeBannerQueue* banner_ = nullptr;
};

}  // namespace tacoGame
