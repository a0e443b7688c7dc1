/*
 * Drives the badges through recorded events and checks tallies, awards, rewards and banners. An
 * event such as a serve, a new rank or a pay day raises the tallies of the badges it fits; a badge
 * that reaches its goal adds its reward to the user's tips and sends its id to the banner queue.
 * The fixture attaches a recording banner, so the order of its ids shows the order of awards.
 * Tallies build up within a test, so later checks depend on the earlier calls.
 */
#include <gtest/gtest.h>

#include "game/support/GameFixture.h"

namespace tacoGame::testing {
namespace {

struct RecordingBanner : BadgeBannerQueue {
    void queueBadge(int badgeId) override { shown.push_back(badgeId); }
    std::vector<int> shown;
};

class ChallengeTest : public GameFixture {
  protected:
    ChallengeTest() {
        user().createNewSlot(1, "Tess");
        badges().setBannerQueue(&banner);
    }
    // The derived part is destroyed before the base fixture, so the badges must let go of banner
    // before that member is gone.
    ~ChallengeTest() override { badges().setBannerQueue(nullptr); }

    void serve(const std::string& name, double waiting, double grilling, double building,
               std::vector<std::string> layers, const std::string& shell = "",
               const std::string& meat = "", const std::string& hat = "visor") {
        const int n = roster().getCustomerIndex(name);
        if (n > 0) {
            user().recordCustomerVisit(n);
        }
        badges().recordServeTaco(name, waiting, grilling, building, 50, layers, shell, meat, hat);
    }
    std::int64_t tally(int id) { return badges().badges[static_cast<std::size_t>(id)].tally; }

    RecordingBanner banner;
};

TEST_F(ChallengeTest, TableRows) {
    const auto& b = badges().badges;
    ASSERT_EQ(b.size(), 60u);
    EXPECT_EQ(badges().getNumberOfBadges(), 60);
    struct Case {
        int id;
        std::string_view kind;
        std::int64_t goal, reward;
        const char* title;
        bool showTally;
    };
    const Case cases[] = {
        {0, Challenge::RANK, 5, 3000, "Work up the Ranks", false},
        {6, Challenge::UPGRADES, 5, 10000, "Serving in Style", true},
        {11, Challenge::SEALS, 54, 50000, "Go For the Gold", true},
        {18, Challenge::USETOPPING, 30, 2500, "Some Like It Hot", true},
        {29, Challenge::USETOPPING, 4, 500, "Getting Started", true},
        {40, Challenge::SCORE, 30, 10000, "Perfect!", true},
        {41, Challenge::RIBBON, 1, 4000, "Critically Acclaimed", false},
        {44, Challenge::SERVICEQUALITY, 20, 10000, "High Quality", true},
        {49, Challenge::SERVECUSTOMERS, 54, 30000, "The Gang's All Here", true},
        {50, Challenge::PAYDAY, 1, 1000, "First Paycheck", false},
        {54, Challenge::UNLOCKTOPPING, 4, 2500, "Meat Mania", true},
        {59, Challenge::HAT, 100, 15000, "Taco Royale", true},
    };
    for (const auto& c : cases) {
        const auto& row = b[static_cast<std::size_t>(c.id)];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(row.challengeType, c.kind) << c.id;
        EXPECT_EQ(row.targetAmount, c.goal) << c.id;
        EXPECT_EQ(row.rewardMoney, c.reward) << c.id;
        EXPECT_EQ(row.title, c.title) << c.id;
        EXPECT_EQ(row.showTally, c.showTally) << c.id;
        EXPECT_EQ(row.rewardMoney % 100, 0);
    }
    EXPECT_EQ(b[18].description, "Serve 30 Tacos with Jalapeños");
    EXPECT_EQ(b[18].topping, "jalapenos");
    EXPECT_EQ(b[44].percentQuality, 95);
    EXPECT_EQ(b[37].scoreType, "Grilling");
    EXPECT_EQ(b[37].score, 100);
    EXPECT_EQ(b[10].sealType, "gold");
    EXPECT_EQ(b[57].hat, "chefhat");
    EXPECT_EQ(b[3].upgrades, "any");
    EXPECT_EQ(b[49].customers, "all");
    EXPECT_EQ(b[47].customers, host::Value(std::vector<std::string>{"Pellam", "Caddock"}));
    // The goal of a list badge must match its list: a badge naming two customers needs a goal of
    // 2. Customers may also be the text "all", which is no list to count, so only arrays are
    // checked there.
    for (const auto& row : b) {
        if (row.challengeType == Challenge::SERVECUSTOMERS && row.customers.is_array()) {
            EXPECT_EQ(row.targetAmount, static_cast<std::int64_t>(row.customers.size()));
        }
        if (row.challengeType == Challenge::UNLOCKTOPPING) {
            EXPECT_EQ(row.targetAmount, static_cast<std::int64_t>(row.toppings.size()));
        }
    }
    // Ids run from 0 to 59; 60 and -1 lie just outside and give empty text, and a reward asked for
    // without an id is 0.
    EXPECT_EQ(badges().getChallengeTitle(60), "");
    EXPECT_EQ(badges().getChallengeDescription(-1), "");
    EXPECT_EQ(badges().getChallengeRewardAmount(), 0);
    EXPECT_EQ(badges().getChallengeRewardAmount(45), 15000);
}

TEST_F(ChallengeTest, RecordDefaultsAndTallies) {
    const Challenge bare("rank", host::Value::object());
    EXPECT_EQ(bare.rewardMoney, 0);
    EXPECT_FALSE(bare.showTally);
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(Challenge("upgrades", {{"targetAmount", 2}}).upgrades, "any");
    EXPECT_EQ(Challenge("servecustomers", {}).customers, "all");
    EXPECT_EQ(Challenge("unlocktopping", {}).toppings, "all");
    EXPECT_EQ(Challenge("score", {}).customer, "any");
    // An unknown type ignores its parameters, so the goal stays 0 in spite of the 9 passed in.
    EXPECT_EQ(Challenge("nonsense", {{"targetAmount", 9}}).targetAmount, 0);

    host::Value params = {{"targetAmount", 2}, {"upgrades", {"tv", "arcade"}}};
    const Challenge copied("upgrades", params);
    params["upgrades"].push_back("jukebox");
    EXPECT_EQ(copied.upgrades.size(), 2u);

    // A copy, so the table is left alone. The goal is 4: the first three calls return false, the
    // fourth true, and the fifth true again with the tally going past the goal to 5.
    Challenge hard = badges().badges[29];
    EXPECT_FALSE(hard.addToTally());
    EXPECT_FALSE(hard.addToTally());
    EXPECT_FALSE(hard.addToTally());
    EXPECT_TRUE(hard.addToTally());
    EXPECT_TRUE(hard.addToTally());
    EXPECT_EQ(hard.tally, 5);
    Challenge posters = badges().badges[4];
    EXPECT_FALSE(posters.setTally(3));
    EXPECT_TRUE(posters.setTally(6));
    EXPECT_TRUE(posters.setTally(7));
    // Without the argument a tally that has reached its goal is kept; passing true clears it
    // regardless.
    posters.clearTally();
    EXPECT_EQ(posters.tally, 7);
    posters.clearTally(true);
    EXPECT_EQ(posters.tally, 0);
}

TEST_F(ChallengeTest, TallyStrings) {
    // The text needs an unreached goal and a badge with showTally: 7 of 10 shows, 10 of 10 is
    // empty, and badge 0 is empty because its showTally is off.
    badges().badges[3].tally = 7;
    EXPECT_EQ(badges().getBadgeTallyString(3), "(7/10)");
    badges().badges[3].tally = 10;
    EXPECT_EQ(badges().getBadgeTallyString(3), "");
    badges().badges[0].tally = 1;
    EXPECT_EQ(badges().getBadgeTallyString(0), "");
    EXPECT_EQ(badges().getBadgeTallyString(60), "");
}

TEST_F(ChallengeTest, ProgressSaveAndRestore) {
    badges().badges[59].tally = 12;
    const auto progress = badges().getMedalProgressArray();
    ASSERT_EQ(progress.size(), 60u);
    EXPECT_EQ(progress[59], 12);
    // A new slot starts with the unlock badges counting the starting items.
    EXPECT_EQ(progress[52], 2);
    EXPECT_EQ(progress[53], 1);
    EXPECT_EQ(progress[54], 1);

    // Everything is set to 5 so that an entry overwritten with 0 can be told from one left alone.
    for (auto& b : badges().badges) {
        b.tally = 5;
    }
    // A shorter save covers only ids 0 to 29, and the badges from 30 on keep their 5. In the
    // longer one below, the entries past the last badge are ignored.
    std::vector<std::int64_t> saved(30, 0);
    saved[1] = 4;
    badges().populateMedalProgress(saved);
    EXPECT_EQ(tally(1), 4);
    EXPECT_EQ(tally(2), 0);
    EXPECT_EQ(tally(29), 0);
    EXPECT_EQ(tally(30), 5);
    EXPECT_EQ(tally(59), 5);
    std::vector<std::int64_t> longer(80, 9);
    badges().populateMedalProgress(longer);
    EXPECT_EQ(tally(59), 9);
    EXPECT_TRUE(banner.shown.empty());  // restoring awards nothing
    badges().resetAllTallies();
    EXPECT_EQ(tally(59), 0);
}

TEST_F(ChallengeTest, RankBadgesCatchUpInIdOrder) {
    user().myRank = 12;
    // One jump to rank 12 passes two goals and awards both badges in id order. The tips of 8000
    // are 3000 for badge 0 and 5000 for badge 1.
    badges().recordRank(12);
    EXPECT_EQ(banner.shown, (std::vector<int>{0, 1}));
    EXPECT_EQ(user().totalTips, 8000);
    badges().recordRank(13);
    EXPECT_EQ(banner.shown, (std::vector<int>{0, 1}));  // never twice
    badges().recordRank(44);
    EXPECT_EQ(banner.shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(lines.back(), "EARN BADGE #2. ADD TO QUEUE!");
}

TEST_F(ChallengeTest, OneServeCanAwardSeveralBadgesInIdOrder) {
    // Preset so that a single serve brings these two to 10 and 4 and completes both.
    badges().badges[12].tally = 9;  // tomatoes
    badges().badges[29].tally = 3;  // hard shells
    serve("Sakeo", 50, 50, 50, {"beef", "tomatoes", "cheese", "tomatoes"}, "hard", "beef");
    EXPECT_EQ(banner.shown, (std::vector<int>{12, 29}));
    EXPECT_EQ(tally(12), 10);  // two tomato layers count once
    EXPECT_EQ(tally(13), 1);
    EXPECT_EQ(tally(33), 1);  // beef
    EXPECT_EQ(user().totalTips, 1500);

    serve("Sakeo", 50, 50, 50, {"beef", "cheese"}, "", "");
    EXPECT_EQ(tally(29), 4);  // the order held no such shell
    EXPECT_EQ(tally(33), 2);  // the beef layer still counts
    serve("Sakeo", 50, 50, 50, {"cheese"}, "hard", "");
    EXPECT_EQ(tally(29), 5);
    EXPECT_EQ(tally(33), 2);
}

TEST_F(ChallengeTest, ScoreBadgesCompareEachScore) {
    // The scores go in as waiting, grilling, building. A 99 for building holds back both the
    // building badge and the overall one, since they ask for the full 100.
    serve("Sakeo", 100, 100, 99, {});
    EXPECT_EQ(tally(37), 1);  // grilling
    EXPECT_EQ(tally(38), 0);  // building
    EXPECT_EQ(tally(39), 1);  // waiting
    EXPECT_EQ(tally(40), 0);  // overall 99
    serve("Sakeo", 100, 100, 100, {});
    EXPECT_EQ(tally(40), 1);
}

TEST_F(ChallengeTest, HatBadgesCountTheWornHat) {
    serve("Sakeo", 1, 1, 1, {}, "hard", "beef", "crown");
    serve("Sakeo", 1, 1, 1, {}, "hard", "beef", "visor");
    EXPECT_EQ(tally(59), 1);
    EXPECT_EQ(tally(55), 0);
}

TEST_F(ChallengeTest, ServiceQualityAndSeals) {
    struct Case {
        double percent;
        std::int64_t quality90, quality95;
    };
    // The tallies carry over from case to case: 89 raises neither, 94 only the 90 percent badge,
    // and 95 and 100 both, which ends at 3 and 2. A limit counts as reached when met exactly, as
    // 95 shows.
    for (const Case c : {Case{89, 0, 0}, Case{94, 1, 0}, Case{95, 2, 1}, Case{100, 3, 2}}) {
        badges().recordServiceQuality(c.percent);
        EXPECT_EQ(tally(43), c.quality90) << c.percent;
        EXPECT_EQ(tally(44), c.quality95) << c.percent;
    }
    badges().recordCustomerSeal(0);
    badges().recordCustomerSeal(2);
    badges().recordCustomerSeal(7, "gold");
    EXPECT_EQ(tally(7), 0);
    EXPECT_EQ(tally(9), 1);
    EXPECT_EQ(tally(10), 1);
    EXPECT_EQ(tally(11), 1);
    // Seals earned through the user data reach the badges too. Five complete badge 7, shown once,
    // while badge 8 stands at 5 without an award.
    for (int i = 0; i < 5; ++i) {
        user().earnCustomerSeal(9, 1);
    }
    EXPECT_EQ(banner.shown, (std::vector<int>{7}));
    EXPECT_EQ(tally(8), 5);
}

TEST_F(ChallengeTest, UpgradesRibbonsAndPayDays) {
    badges().recordUpgrade("guacposter");
    badges().recordUpgrade("tv");
    EXPECT_EQ(tally(3), 2);
    EXPECT_EQ(tally(4), 1);
    EXPECT_EQ(tally(5), 0);
    badges().recordRibbon();
    EXPECT_EQ(banner.shown, (std::vector<int>{41}));
    EXPECT_EQ(tally(42), 1);
    badges().recordPayDay();
    EXPECT_EQ(banner.shown, (std::vector<int>{41, 50}));
    EXPECT_EQ(tally(51), 1);
    EXPECT_EQ(user().totalTips, 5000);
}

TEST_F(ChallengeTest, UnlockBadgesCountWhatIsUnlocked) {
    unlockAllItems();
    user().toppingsUnlocked[21] = 0;  // steak
    badges().recordUnlockTopping();
    EXPECT_EQ(banner.shown, (std::vector<int>{52, 53}));
    EXPECT_EQ(tally(54), 3);
    user().toppingsUnlocked[21] = 1;
    // The count is taken afresh from what is unlocked, not added to the old tally. With steak
    // back, badge 54 reaches its goal of 4, and badges 52 and 53 are not shown a second time.
    badges().recordUnlockTopping();
    EXPECT_EQ(banner.shown, (std::vector<int>{52, 53, 54}));
}

TEST_F(ChallengeTest, ServeCustomersCountsOnlyListedServes) {
    serve("Ilsena Vantucci", 1, 1, 1, {});
    serve("Little Tazzino", 1, 1, 1, {});
    EXPECT_EQ(tally(45), 2);
    serve("Albrecco Vantucci", 1, 1, 1, {});
    EXPECT_EQ(tally(45), 3);
    serve("Sakeo", 1, 1, 1, {});
    EXPECT_EQ(tally(45), 3);
    EXPECT_TRUE(banner.shown.empty());
    // The fourth listed customer completes badge 45; Sakeo is not on its list and left the tally
    // at 3.
    serve("Settivo Vantucci", 1, 1, 1, {});
    EXPECT_EQ(tally(45), 4);
    EXPECT_EQ(banner.shown, (std::vector<int>{45}));
    // The worker twin's shown name is in no list; "all" counts every served customer.
    serve("Wynna", 1, 1, 1, {});
    EXPECT_EQ(tally(49), 5);
}

TEST_F(ChallengeTest, BannersWaitUntilABannerIsAttached) {
    // With no banner attached, awards wait in badgeQueue; attaching one hands them over oldest
    // first and empties the queue.
    badges().setBannerQueue(nullptr);
    badges().recordRibbon();
    badges().recordPayDay();
    EXPECT_EQ(badges().badgeQueue, (std::deque<int>{41, 50}));
    badges().setBannerQueue(&banner);
    EXPECT_EQ(banner.shown, (std::vector<int>{41, 50}));
    EXPECT_TRUE(badges().badgeQueue.empty());
}

// At the end of a day the day's service quality is recorded before the save that raises the
// rank; their banners follow in that order.
TEST_F(ChallengeTest, EndOfDayBannersComeInEventOrder) {
    for (int i = 0; i < 4; ++i) {
        badges().recordServiceQuality(96);
    }
    // The score of 2100 lies above the last rank limit of 1350, so saveScores raises the rank from
    // 4, and badge 0, whose goal is rank 5, is awarded after badge 43.
    user().myRank = 4;
    user().lastRankLimit = 1350;
    user().totalScore = 2100;
    user().currentDay = 9;
    badges().recordServiceQuality(user().getTodayTotalAverage() + 95);
    user().saveScores();
    EXPECT_EQ(banner.shown, (std::vector<int>{43, 0}));
    EXPECT_EQ(user().totalTips, 5000 + 3000);
}

}  // namespace
}  // namespace tacoGame::testing
