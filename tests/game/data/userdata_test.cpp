/*
 * Checks how careers are written to save slots and read back, from a normal round trip to damaged
 * records and a disk that fails. createNewSlot writes a first, smaller record, saveData writes the
 * full one, and loadData turns a record back into live fields, replacing values it cannot use.
 * stored(n) gives the record held in memory, while the file follows through a background write;
 * tests that look at the disk must therefore wait with finishWrites, flush by hand or reopen the
 * folder with a second runtime. Failures reach the player through a notice on screen and the log
 * through messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "game/support/GameFixture.h"
#include "host/Sprite.h"
#include "host/TextField.h"
#include "tacoGame/utils/SaveNotice.h"

namespace tacoGame::testing {
namespace {

using host::Value;
using SaveSlotTest = GameFixture;

// Collects only the names of the stored keys, so that two records can be compared by shape,
// whatever their values.
std::set<std::string> keysOf(const Value& record) {
    std::set<std::string> keys;
    for (const auto& [key, value] : record.items()) {
        keys.insert(key);
    }
    return keys;
}

// The keys a slot has right after creation. "hat" and "version" are missing on purpose: they first
// appear with a later save, and the tests below add them to this set.
const std::set<std::string> creationKeys = {"playername",    "character",
                                            "rank",          "day",
                                            "score",         "tips",
                                            "allmoney",      "unlocked",
                                            "stars",         "seals",
                                            "visits",        "first",
                                            "toppings",      "toppingsrevealed",
                                            "bonuses",       "ribbon",
                                            "medalsEarned",  "medalProgress",
                                            "continuedgame", "visitedshop",
                                            "visitedbadges", "trainchicken",
                                            "traincut",      "traincloser",
                                            "traincritic",   "trainribbon"};

TEST_F(SaveSlotTest, NewSlotWritesTheCreationRecord) {
    user().createNewSlot(2, "Tess", "nolla");
    const Value& record = stored(2);
    EXPECT_EQ(keysOf(record), creationKeys);  // no "hat", no "version"
    EXPECT_EQ(record["playername"], "Tess");
    EXPECT_EQ(record["character"], "nolla");
    EXPECT_EQ(record["rank"], 1);
    EXPECT_EQ(record["day"], 1);
    EXPECT_EQ(record["bonuses"], Value(std::vector<int>(37, 0)));
    EXPECT_EQ(record["medalsEarned"], Value::array());
    EXPECT_EQ(record["medalProgress"], Value::array());
    EXPECT_EQ(record["continuedgame"], false);
    ASSERT_EQ(record["unlocked"].size(), 55u);
    // Customers 1 to 13 are there from the start, with day 1 as their first day; 14 to 54 start
    // locked with a first day of 0.
    for (int n = 1; n <= 54; ++n) {
        const bool starting = n <= 13;
        EXPECT_EQ(record["unlocked"][static_cast<std::size_t>(n)], starting ? 1 : 0) << n;
        EXPECT_EQ(record["first"][static_cast<std::size_t>(n)], starting ? 1 : 0) << n;
    }
    // The first ten items, 0 to 9, start unlocked. The revealed flags start out the same, which is
    // why nothing waits to be revealed in a new career.
    const std::vector<int> items = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(record["toppings"], Value(items));
    EXPECT_EQ(record["toppingsrevealed"], Value(items));
    EXPECT_EQ(user().getToppingToReveal(), "none");

    // The file on disk holds the same record, once the save in flight is written.
    runtime->storage().finishWrites();
    // A second runtime on the same folder has nothing in memory, so what it returns must have come
    // from the disk.
    auto reopened = std::make_unique<host::Runtime>(host::RuntimeConfig{
        .saveDirectory = saveDir, .seed = 1, .params = {}, .debug = {}, .dataFolder = {}});
    EXPECT_EQ(reopened->storage().getLocal("zanbostaqueria_2", "/")->data(), record);
}

TEST_F(SaveSlotTest, DefaultNames) {
    struct Case {
        const char* typed;
        const char* worker;
        const char* stored;
    };
    // An empty name, one space or two spaces are replaced by the worker's own name, Corvin for
    // pelton and Wynna for nolla. Three spaces count as a typed name and are kept.
    for (const Case c :
         {Case{"", "pelton", "Corvin"}, Case{" ", "nolla", "Wynna"}, Case{"  ", "nolla", "Wynna"},
          Case{"   ", "pelton", "   "}, Case{"Tess", "nolla", "Tess"}}) {
        user().createNewSlot(1, c.typed, c.worker);
        EXPECT_EQ(stored(1)["playername"], c.stored) << "[" << c.typed << "]";
    }
}

TEST_F(SaveSlotTest, EveryKeyRoundTrips) {
    user().createNewSlot(3, "Tess", "nolla");
    // The reference stays valid through the slot changes below, since loadData refills the same
    // object instead of replacing it.
    UserData& u = user();
    u.myRank = 4;
    u.currentDay = 9;
    u.totalScore = 2000;
    u.totalTips = 12345;
    u.totalMoneyEarned = 54321;
    u.lastRibbon = 8;
    u.customerStars[9] = 3;
    u.customerSeals[10] = 2;
    u.customerVisits[11] = 5;
    u.customerFirstVisit[19] = 2;
    u.customersUnlocked[19] = 1;
    u.toppingsUnlocked[10] = 1;
    // Bonus 32 goes with the hat set on the next line. A hat whose bonus is not owned would come
    // back as the visor.
    u.bonusUpgrades[32] = 1;
    u.wearingHat = "tacohat";
    u.medalsEarned = {0, 1};
    // Tallies live in the badge manager rather than in the career, yet they are saved in the
    // slot's record under medalProgress.
    badges().badges[13].tally = 7;
    u.hasVisitedUpgradeShop = true;
    u.hasTrainedChicken = u.hasTrainedCut = u.hasTrainedCloser = u.hasTrainedCritic =
        u.hasTrainedRibbon = true;
    u.saveData();

    const Value& record = stored(3);
    std::set<std::string> later = creationKeys;
    later.insert({"hat", "version"});
    EXPECT_EQ(keysOf(record), later);
    EXPECT_EQ(record["version"], "2.0");
    EXPECT_EQ(record["hat"], "tacohat");
    // The record holds one tally for each of the 60 badges, where the one made at creation had an
    // empty list.
    EXPECT_EQ(record["medalProgress"].size(), 60u);
    EXPECT_EQ(record["medalProgress"][13], 7);

    // Open another slot, then come back.
    user().createNewSlot(1, "Other");
    user().loadData(3);
    EXPECT_EQ(u.myName, "Tess");
    EXPECT_EQ(u.whichCharacter, "nolla");
    EXPECT_EQ(u.myRank, 4);
    // The limit has no key of its own and is worked out again from the rank: 150 * (2 + 3 + 4) =
    // 1350 for rank 4.
    EXPECT_EQ(u.lastRankLimit, 150 * (2 + 3 + 4));
    EXPECT_EQ(u.currentDay, 9);
    EXPECT_EQ(u.totalScore, 2000);
    EXPECT_EQ(u.totalTips, 12345);
    EXPECT_EQ(u.totalMoneyEarned, 54321);
    EXPECT_EQ(u.lastRibbon, 8);
    EXPECT_EQ(u.getCustomerStars(9), 3);
    EXPECT_EQ(u.getCustomerSeal(10), 2);
    EXPECT_EQ(u.getCustomerTotalOrders(11), 5);
    EXPECT_EQ(u.getCustomerFirstDay(19), 2);
    EXPECT_TRUE(u.hasTopping("chicken"));
    // Chicken was unlocked without setting its revealed flag, so it still waits after the round
    // trip.
    EXPECT_EQ(u.getToppingToReveal(), "chicken");
    EXPECT_EQ(u.wearingHat, "tacohat");
    EXPECT_TRUE(u.hasBadge(1));
    // medalsEarned is a list of flags by badge number, not a list of earned numbers: {0, 1} means
    // badge 1 alone.
    EXPECT_FALSE(u.hasBadge(0));
    EXPECT_EQ(badges().badges[13].tally, 7);
    EXPECT_TRUE(u.hasVisitedUpgradeShop);
    EXPECT_FALSE(u.hasVisitedBadgesScreen);
    EXPECT_TRUE(u.hasTrainedChicken && u.hasTrainedCut && u.hasTrainedCloser &&
                u.hasTrainedCritic && u.hasTrainedRibbon);
    // Loading an existing slot sets this flag, and the next save stores it; the record made at
    // creation has it false.
    EXPECT_TRUE(u.hasContinuedGame);
    u.saveData();
    EXPECT_EQ(stored(3)["continuedgame"], true);
    EXPECT_EQ(stored(3)["playername"], "Tess");  // written at creation only
}

// Slots the game wrote, loaded and saved again: every stored key comes back as it was, except
// the continued flag, the badge manager's tallies and the two keys only later saves write.
TEST_F(SaveSlotTest, StoredSlotsRoundTripKeyForKey) {
    const std::filesystem::path fixtures =
        std::filesystem::path(TAQUERIA_ASSETS_DIR) / "../tests/scripts/fixtures/saves_day2";
    const auto dir = freshSaveDirectory();
    // The fixtures are copied so that saving changes the copies and leaves the originals as the
    // reference.
    for (const char* file : {"zanbostaqueria_1.json", "zanbostaqueria_3.json"}) {
        std::filesystem::copy_file(fixtures / file, dir / file);
    }
    // Indexed by slot number, so entries 0 and 2 stay unused.
    Value original[4];
    for (int slot : {1, 3}) {
        std::ifstream in(fixtures / ("zanbostaqueria_" + std::to_string(slot) + ".json"));
        original[slot] = Value::parse(in);
    }
    {
        host::Runtime other(host::RuntimeConfig{
            .saveDirectory = dir, .seed = 1, .params = {}, .debug = {}, .dataFolder = {}});
        auto module = std::make_shared<GameModule>(other);
        module->createDataObjects();
        for (int slot : {1, 3}) {
            module->userData->loadData(slot);
            module->userData->saveData();
        }
    }
    host::Runtime reopened(host::RuntimeConfig{
        .saveDirectory = dir, .seed = 1, .params = {}, .debug = {}, .dataFolder = {}});
    for (int slot : {1, 3}) {
        SCOPED_TRACE(slot);
        const Value& before = original[slot];
        const Value& after =
            reopened.storage().getLocal("zanbostaqueria_" + std::to_string(slot), "/")->data();
        // The saved record must have the old keys plus these two and nothing else, so a stray or
        // lost key fails here, before the values are compared.
        std::set<std::string> later = keysOf(before);
        later.insert({"hat", "version"});
        EXPECT_EQ(keysOf(after), later);
        for (const auto& [key, value] : before.items()) {
            if (key == "continuedgame") {
                EXPECT_EQ(after[key], true);
            } else if (key == "medalProgress") {
                // The loaded tallies are written back at full length, 60 zeros for these slots.
                EXPECT_EQ(after[key], Value(std::vector<int>(60, 0)));
            } else {
                EXPECT_EQ(after[key], value) << key;
            }
        }
        EXPECT_EQ(after["hat"], "visor");
        EXPECT_EQ(after["version"], "2.0");
    }
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(dir, ignored);
}

TEST_F(SaveSlotTest, SlotSavedOnlyAtCreationLoadsWithDefaults) {
    user().createNewSlot(1, "Tess");
    // Sets a tally the record does not mention. Loading has to reset it to 0, or progress would
    // leak from one slot into another.
    badges().badges[5].tally = 3;  // from another slot
    user().loadData(1);
    EXPECT_EQ(user().wearingHat, "visor");
    EXPECT_EQ(user().lastRibbon, 0);
    EXPECT_TRUE(user().medalsEarned.empty());
    EXPECT_EQ(badges().badges[5].tally, 0);
    EXPECT_EQ(user().getToppingToReveal(), "none");
}

TEST_F(SaveSlotTest, LabelsAndErase) {
    EXPECT_FALSE(user().loadLabelsForSlot(1));
    user().createNewSlot(1, "Tess");
    user().totalScore = 1234;
    user().totalTips = 500;
    user().myRank = 21;
    user().currentDay = 30;
    user().saveData();
    user().createNewSlot(2, "Nobody");
    const auto labels = user().loadLabelsForSlot(1);
    ASSERT_TRUE(labels);
    // The fields are name, score, tips, rank, rank title and day.
    EXPECT_EQ(*labels, (SlotLabels{"Tess", 1234, 500, 21, "Jalapeño Master", 30}));
    EXPECT_EQ(user().myName, "Nobody");  // labels only read

    // The labels are read from the stored record at each call, so editing it shows at once. A
    // missing name and an empty one both read as "Anonymous".
    stored(1).erase("playername");
    EXPECT_EQ(user().loadLabelsForSlot(1)->name, "Anonymous");
    stored(1)["playername"] = "";
    EXPECT_EQ(user().loadLabelsForSlot(1)->name, "Anonymous");

    user().eraseSlot(1);
    EXPECT_FALSE(user().loadLabelsForSlot(1));
    // Erasing slot 1 must leave its neighbour as it was.
    EXPECT_TRUE(user().loadLabelsForSlot(2));
}

TEST_F(SaveSlotTest, EmptySlotLoadsAFreshCareer) {
    user().createNewSlot(1, "Tess", "nolla");
    user().medalsEarned = {1};
    user().wearingHat = "crown";
    user().totalMoneyEarned = 999;
    // Slot 2 holds nothing, so the live fields go back to those of a new career. The values set
    // just above would still be there if loading merely returned early.
    user().loadData(2);
    EXPECT_TRUE(logged("No Existing Slot, Create New"));
    EXPECT_EQ(user().myName, "Anonymous");
    EXPECT_EQ(user().whichCharacter, "pelton");
    EXPECT_EQ(user().myRank, 1);
    EXPECT_EQ(user().wearingHat, "visor");
    EXPECT_TRUE(user().medalsEarned.empty());
    EXPECT_EQ(user().totalMoneyEarned, 0);
    EXPECT_EQ(user().customersUnlocked.size(), 55u);
    // The fresh career exists in memory only, so the slot still counts as empty.
    EXPECT_FALSE(user().loadLabelsForSlot(2));  // nothing was written
}

TEST_F(SaveSlotTest, RankTitles) {
    struct Case {
        int rank;
        const char* title;
    };
    // Titles run from rank 1 to 44. Higher ranks keep the last title, and 0 or below gives the "!"
    // entry.
    for (const Case c : {Case{0, "!"}, Case{1, "Newbie"}, Case{21, "Jalapeño Master"},
                         Case{44, "Better Than Zanbo!"}, Case{45, "Better Than Zanbo!"},
                         Case{60, "Better Than Zanbo!"}, Case{-2, "!"}}) {
        EXPECT_EQ(UserData::getRankTitle(c.rank), c.title) << c.rank;
    }
}

// Saved records are outside input: each of these opens with the values given, and nothing
// throws, hangs or reads out of range.
struct Hostile {
    const char* what;
    Value patch;  // keys set over a freshly created record
    // Gets the career and the badge manager, because medalProgress ends up in the second. Both are
    // const, so a check can only look.
    std::function<void(const UserData&, const ChallengeManager&)> check;
};

// The parameter is an index into hostileRecords, not the record itself.
class HostileRecordTest : public GameFixture, public ::testing::WithParamInterface<std::size_t> {};

const std::vector<Hostile>& hostileRecords() {
    // Built on the first call and kept, so the test range and the test body refer to the same
    // list. A new row is picked up by the range without further change.
    static const std::vector<Hostile> records = {
        {"short customer arrays are padded",
         {{"unlocked", std::vector<int>(50, 1)},
          {"seals", Value::array()},
          {"bonuses", std::vector<int>(30, 1)}},
         [](const UserData& u, const ChallengeManager&) {
             EXPECT_EQ(u.customersUnlocked.size(), 55u);
             // The 50 stored ones are kept at indices 0 to 49 and the gap up to 55 is filled with
             // 0, so a missing entry reads as locked.
             EXPECT_EQ(u.customersUnlocked[49], 1);
             EXPECT_EQ(u.customersUnlocked[50], 0);
             EXPECT_EQ(u.customerSeals.size(), 55u);
             EXPECT_EQ(u.bonusUpgrades.size(), 37u);
             EXPECT_EQ(u.bonusUpgrades[36], 0);
         }},
        {"allmoney of 0 reads as tips",
         {{"allmoney", 0}, {"tips", 500}},
         [](const UserData& u, const ChallengeManager&) { EXPECT_EQ(u.totalMoneyEarned, 500); }},
        {"day below 1 reads as 1",
         {{"day", 0}},
         [](const UserData& u, const ChallengeManager&) { EXPECT_EQ(u.currentDay, 1); }},
        {"negative day reads as 1",
         {{"day", -40}},
         [](const UserData& u, const ChallengeManager&) {
             // Without the lower bound a day of -40 would also upset the closer's turn, which is
             // worked out from the day.
             EXPECT_EQ(u.currentDay, 1);
             EXPECT_EQ(u.getCloserCustomer(), 1);
         }},
        {"non-whole rank is cut",
         {{"rank", 3.9}},
         [](const UserData& u, const ChallengeManager&) {
             EXPECT_EQ(u.myRank, 3);
             // The limit follows the cut rank: 150 * (2 + 3) = 750.
             EXPECT_EQ(u.lastRankLimit, 750);
         }},
        {"huge rank keeps the last title",
         {{"rank", 1e300}},
         [](const UserData& u, const ChallengeManager&) {
             EXPECT_EQ(u.getRankTitle(), "Better Than Zanbo!");
             // The limit is a sum over the ranks, so a huge rank must neither take forever nor
             // overflow into a negative number.
             EXPECT_GT(u.getPointsUntilNextRank(), 0);
         }},
        {"unknown worker reads as pelton",
         {{"character", "zanbo"}},
         [](const UserData& u, const ChallengeManager&) { EXPECT_EQ(u.whichCharacter, "pelton"); }},
        {"empty worker reads as pelton",
         {{"character", ""}},
         [](const UserData& u, const ChallengeManager&) { EXPECT_EQ(u.whichCharacter, "pelton"); }},
        {"wrong types read as absent",
         {{"score", "lots"},
          {"tips", true},
          {"day", Value::array()},
          {"playername", 12},
          {"hat", 3},
          {"ribbon", "x"},
          {"visitedshop", 1},
          {"toppings", "all"},
          {"bonuses", Value::object()},
          {"unlocked", "yes"},
          {"medalsEarned", 5},
          {"medalProgress", "full"}},
         [](const UserData& u, const ChallengeManager& m) {
             // A value is not converted from another type: tips of true do not become 1, and
             // visitedshop of 1 does not become true.
             EXPECT_EQ(u.totalScore, 0);
             EXPECT_EQ(u.totalTips, 0);
             EXPECT_EQ(u.currentDay, 1);
             EXPECT_EQ(u.myName, "Anonymous");
             EXPECT_EQ(u.wearingHat, "visor");
             EXPECT_EQ(u.lastRibbon, 0);
             EXPECT_FALSE(u.hasVisitedUpgradeShop);
             // Unusable lists fall back to the starting set instead of to nothing: guacamole and
             // customer 13 are there, chicken is not.
             EXPECT_TRUE(u.hasTopping("guacamole"));
             EXPECT_FALSE(u.hasTopping("chicken"));
             EXPECT_EQ(u.bonusUpgrades, std::vector<int>(37, 0));
             EXPECT_EQ(u.customersUnlocked[13], 1);
             EXPECT_TRUE(u.medalsEarned.empty());
             EXPECT_EQ(m.badges[0].tally, 0);
         }},
        {"entries of the wrong type read as 0",
         {{"seals", Value::parse(R"([null, "gold", 3, 2.5, true, {"a": 1}])")},
          {"medalProgress", Value::parse(R"([null, 4, "7", 2.9])")}},
         [](const UserData& u, const ChallengeManager& m) {
             // Entries are judged one by one, so the good 3 survives among bad neighbours. Numbers
             // are cut, 2.5 to 2, while null, texts, true and objects become 0.
             EXPECT_EQ(u.customerSeals[0], 0);
             EXPECT_EQ(u.customerSeals[1], 0);
             EXPECT_EQ(u.customerSeals[2], 3);
             EXPECT_EQ(u.customerSeals[3], 2);
             EXPECT_EQ(u.customerSeals[4], 0);
             EXPECT_EQ(u.customerSeals[5], 0);
             EXPECT_EQ(m.badges[0].tally, 0);
             EXPECT_EQ(m.badges[1].tally, 4);
             EXPECT_EQ(m.badges[2].tally, 0);
             EXPECT_EQ(m.badges[3].tally, 2);
         }},
        {"a hat not owned reads as the visor",
         {{"hat", "crown"}},
         [](const UserData& u, const ChallengeManager&) { EXPECT_EQ(u.wearingHat, "visor"); }},
        {"an owned hat stays",
         {{"hat", "crown"},
          {"bonuses",
           Value::parse(
               "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]")}},
         [](const UserData& u, const ChallengeManager&) { EXPECT_EQ(u.wearingHat, "crown"); }},
        {"short item flags are taken as stored",
         {{"toppings", std::vector<int>{1, 1}}, {"toppingsrevealed", std::vector<int>{1}}},
         [](const UserData& u, const ChallengeManager&) {
             // Unlike the customer arrays, item flags are not replaced by the starting set when
             // the list is short, so cheese, which a new career would have, is locked here.
             EXPECT_TRUE(u.hasTopping("beef"));
             EXPECT_FALSE(u.hasTopping("cheese"));
             EXPECT_EQ(u.getToppingToReveal(), "none");  // beef's flag lies past the end
         }},
        {"longer customer arrays keep customers 53 and 54 in place",
         {{"unlocked", std::vector<int>(70, 1)},
          {"first", std::vector<int>(70, 2)},
          {"seals", std::vector<int>(70, 3)}},
         [](const UserData& u, const ChallengeManager&) {
             // These answers depend on entries 53 and 54. Dropping the surplus from the end keeps
             // them in place.
             EXPECT_TRUE(u.readyToShowZanbo());
             EXPECT_TRUE(u.isEveryoneGold());
             // The first-visit days are all equal, so no regular is newer than another and the
             // lowest number, 8, wins.
             EXPECT_EQ(u.getNewestCustomer(), 8);
         }},
        {"huge and negative numbers",
         {{"score", 1e308},
          {"tips", -5},
          {"ribbon", -3},
          {"visits", Value::parse("[1e300, -1e300]")}},
         [](const UserData& u, const ChallengeManager&) {
             // Numbers too large for an integer must keep their sign: a positive one may not wrap
             // round to a negative one, nor the reverse.
             EXPECT_GT(u.totalScore, 0);
             EXPECT_EQ(u.totalTips, -5);
             EXPECT_FALSE(u.hasRibbon());
             EXPECT_GT(u.getCustomerTotalOrders(0), 0);
             EXPECT_LT(u.getCustomerTotalOrders(1), 0);
         }},
    };
    return records;
}

TEST_P(HostileRecordTest, OpensWithTheDocumentedValues) {
    const Hostile& h = hostileRecords()[GetParam()];
    SCOPED_TRACE(h.what);
    // Starting from a complete record means that only the keys in the patch are out of order.
    user().createNewSlot(1, "Tess");
    // Refers to the record in memory, so the patch is visible to loadData without a write to disk.
    Value& record = stored(1);
    for (const auto& [key, value] : h.patch.items()) {
        record[key] = value;
    }
    ASSERT_NO_THROW(user().loadData(1));
    ASSERT_NO_THROW(user().loadLabelsForSlot(1));
    // Must come before the calls below, which change the live career and would spoil the expected
    // values.
    h.check(user(), badges());

    // The career goes on without faults: orders, the lineup, a close and a save.
    game->meatManager = std::make_unique<MeatManager>(*game);
    // Includes number 0, so the placeholder's order is asked for as well.
    for (int n = 0; n <= 54; ++n) {
        (void)roster().getCustomerOrder(n);
        (void)roster().getCustomerToppingString(n);
    }
    (void)user().getCustomerPool(7);
    (void)user().getNewestCustomer();
    (void)user().getTodayTotalAverage();
    (void)user().getBonusWaitOffset();
    // 54 is the last valid index, so this call would go wrong first if an array had been left
    // short.
    user().addToCustomersToday(54);
    // Closes the day on the repaired career and saves it; the load that follows proves that the
    // written record can be opened again.
    ASSERT_NO_THROW(user().saveScores());
    ASSERT_NO_THROW(user().loadData(1));
}

INSTANTIATE_TEST_SUITE_P(Records, HostileRecordTest,
                         ::testing::Range<std::size_t>(0, hostileRecords().size()));

TEST_F(SaveSlotTest, RankZeroOrNegativeIsAnEmptySlot) {
    // A slot holds a career only if its rank is a number of at least 1 after cutting: 0.4 becomes
    // 0, and the text "5" and null are not numbers.
    for (const Value& rank : {Value(0), Value(-3), Value(0.4), Value("5"), Value()}) {
        user().createNewSlot(1, "Tess");
        stored(1)["rank"] = rank;
        EXPECT_FALSE(user().loadLabelsForSlot(1)) << rank.dump();
        // The message would otherwise still be there from the previous rank, and the check would
        // pass without this load logging anything.
        lines.clear();
        user().loadData(1);
        EXPECT_TRUE(logged("No Existing Slot, Create New")) << rank.dump();
        EXPECT_EQ(user().myName, "Anonymous");
    }
}

// What the player sees: the notice's text, or "" when none is shown.
std::string noticeShown(GameModule& game) {
    auto* notice = game.getChildByName("saveNotice");
    // A notice that exists but is hidden counts as not shown, which lets a test dismiss it with
    // setVisible(false).
    if (notice == nullptr || !notice->visible()) {
        return "";
    }
    auto* text = game.findAs<host::TextField>("saveNotice/message_txt");
    // A visible notice without its text field gives "?", so it cannot pass for no notice at all.
    return text ? text->text() : "?";
}

std::string fileBytes(const std::filesystem::path& p) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save that fails at any step: the old file survives, the player is told on screen, the log
// says why, and the next save works.
TEST_F(SaveSlotTest, AFaultAtEachSaveStepTellsThePlayerAndKeepsTheOldSave) {
    using host::SaveStep;
    user().createNewSlot(1, "Tess");
    user().totalScore = 100;
    user().saveData();
    // The good save has to be on disk before the first fault is set, or the fault could hit this
    // write instead.
    runtime->storage().finishWrites();
    const auto file = saveDir / "zanbostaqueria_1.json";
    for (const SaveStep failing : {SaveStep::CreateFolder, SaveStep::CreateTemp, SaveStep::Write,
                                   SaveStep::Sync, SaveStep::Close, SaveStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Read again in each round, since the successful save at the end of the previous round
        // changed the file.
        const std::string before = fileBytes(file);
        // The hook is asked at each step of a save and makes the one for which it returns true
        // fail.
        runtime->storage().setSaveFault([failing](SaveStep s) { return s == failing; });
        // Makes the new record differ from the file; with the same score an unwanted write could
        // go unnoticed.
        user().totalScore += 50;
        lines.clear();
        // saveData only hands the record over, so the fault does not show here but once the write
        // has been tried.
        ASSERT_NO_THROW(user().saveData());
        EXPECT_EQ(noticeShown(*game), "") << "the player hears of it once the writer has failed";
        runtime->storage().finishWrites();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_EQ(noticeShown(*game), SaveNotice::saveFailed);
        EXPECT_TRUE(logged("Error Saving Data."));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Storage: cannot save") != std::string::npos;
        }));
        // An empty hook lets saves through again.
        runtime->storage().setSaveFault({});
        // The notice stays up until it is hidden. Hiding it lets the last check tell whether the
        // good save raised a new one.
        game->findAs<host::Sprite>("saveNotice")->setVisible(false);
        user().saveData();
        runtime->storage().finishWrites();
        EXPECT_EQ(noticeShown(*game), "");
    }
    // A slot that cannot be created says so.
    runtime->storage().setSaveFault([](SaveStep s) { return s == SaveStep::CreateTemp; });
    user().createNewSlot(2, "Ana");
    runtime->storage().finishWrites();
    EXPECT_EQ(noticeShown(*game), SaveNotice::slotNotCreated);
    // The failed step comes before the rename, so no file with the slot's name may be left behind.
    EXPECT_FALSE(std::filesystem::exists(saveDir / "zanbostaqueria_2.json"));
}

TEST_F(SaveSlotTest, NewKeepsAsideAFileWhoseKeysReadAsNoCareer) {
    const std::string old = R"({"rank":"12","playername":"Old","score":900})";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the slot is looked at.
    std::ofstream(saveDir / "zanbostaqueria_1.json") << old;
    // The rank is a text, so the slot reads as empty although the file holds a name and a score.
    // That is how a player could choose to start a new career here.
    ASSERT_FALSE(user().loadLabelsForSlot(1));
    user().createNewSlot(1, "Tess");
    // The old file is kept byte for byte under another name before the new one takes its place. As
    // the creation succeeds, no notice appears.
    EXPECT_EQ(fileBytes(saveDir / "zanbostaqueria_1.json.corrupt-1"), old);
    EXPECT_EQ(user().loadLabelsForSlot(1)->name, "Tess");
    EXPECT_EQ(noticeShown(*game), "");
}

// A slot edited by hand with lists longer than the game has entries for (here "stars" with
// 560,000 more, nearly 4 MiB): it loads, and is written back with each list at its known length,
// so every later save still fits. What lies past those lengths names nothing the game has.
TEST_F(SaveSlotTest, ListsAreReadToTheirKnownLengthsSoTheSaveAlwaysFits) {
    const struct {
        const char* key;
        std::size_t known;
        std::size_t extra;
    } lists[] = {
        {"unlocked", 55, 100},         {"stars", 55, 560'000}, {"seals", 55, 100},
        {"visits", 55, 100},           {"first", 55, 100},     {"toppings", 24, 100},
        {"toppingsrevealed", 24, 100}, {"bonuses", 37, 100},   {"medalsEarned", 60, 100},
        {"medalProgress", 60, 100},
    };
    user().createNewSlot(1, "Tess");
    Value& record = stored(1);
    for (const auto& list : lists) {
        // The kept entries hold 1 + i % 2 and must come back as they were; the rest 123456.
        std::vector<int> entries(list.known + list.extra, 123456);
        for (std::size_t i = 0; i < list.known; ++i) {
            entries[i] = 1 + static_cast<int>(i % 2);
        }
        record[list.key] = entries;
    }
    // flush writes at once and reports success, so the size below is that of the long record.
    ASSERT_TRUE(runtime->storage().getLocal("zanbostaqueria_1", "/")->flush());
    // The surplus stars alone take 560,000 * 7 = 3,920,000 bytes, six digits and a comma each.
    // This makes sure the test really starts from a huge file.
    ASSERT_GT(std::filesystem::file_size(saveDir / "zanbostaqueria_1.json"), 3'900'000u);

    {
        host::Runtime other(host::RuntimeConfig{
            .saveDirectory = saveDir, .seed = 1, .params = {}, .debug = {}, .dataFolder = {}});
        auto module = std::make_shared<GameModule>(other);
        module->createDataObjects();
        module->userData->loadData(1);
        EXPECT_EQ(module->userData->customerStars.size(), 55u);
        module->userData->saveData();
        EXPECT_EQ(noticeShown(*module), "");
    }
    // Measured after the block, when the runtime that saved is gone. About 480 short entries
    // remain, far below the bound.
    EXPECT_LT(std::filesystem::file_size(saveDir / "zanbostaqueria_1.json"), 100'000u);
    host::Runtime reopened(host::RuntimeConfig{
        .saveDirectory = saveDir, .seed = 1, .params = {}, .debug = {}, .dataFolder = {}});
    const Value& after = reopened.storage().getLocal("zanbostaqueria_1", "/")->data();
    for (const auto& list : lists) {
        SCOPED_TRACE(list.key);
        ASSERT_EQ(after[list.key].size(), list.known);
        for (std::size_t i = 0; i < list.known; ++i) {
            EXPECT_EQ(after[list.key][i], 1 + static_cast<int>(i % 2)) << i;
        }
    }
}

TEST_F(SaveSlotTest, ASlotThatCannotBeReadIsNeverWrittenOver) {
    // A directory stands under the slot's file name, so it cannot be read as a save. The folder
    // inside it keeps it from being empty, which a plain remove would need.
    std::filesystem::create_directories(saveDir / "zanbostaqueria_2.json" / "inside");
    EXPECT_TRUE(user().isSlotUnreadable(2));
    EXPECT_FALSE(user().isSlotUnreadable(1));
    // The labels look the same as for an empty slot; isSlotUnreadable is what tells the two apart.
    EXPECT_FALSE(user().loadLabelsForSlot(2));
    user().createNewSlot(2, "Ana");
    // No finishWrites is needed here: the slot is refused on the spot, before a write is started.
    EXPECT_EQ(noticeShown(*game), SaveNotice::slotNotCreated);
    EXPECT_TRUE(std::filesystem::is_directory(saveDir / "zanbostaqueria_2.json" / "inside"));
    user().eraseSlot(2);
    EXPECT_TRUE(std::filesystem::is_directory(saveDir / "zanbostaqueria_2.json" / "inside"));
}

TEST_F(SaveSlotTest, FailedWritesAreLogged) {
    user().createNewSlot(1, "Tess");
    // A write still running could otherwise create the folder again after it has been removed.
    runtime->storage().finishWrites();  // the slot's first save is on disk before it goes
    // Make the slot's file impossible to write: a directory stands where its temporary goes.
    std::filesystem::remove_all(saveDir);
    // A plain file now has the folder's name, so nothing can be created below it and the saves of
    // all three calls fail.
    std::ofstream(saveDir) << "not a directory";
    lines.clear();
    user().saveData();
    user().createNewSlot(2, "Tess");
    user().loadData(3);
    // The messages come from failed writes, so they can be looked for only after the writer is
    // done.
    runtime->storage().finishWrites();
    EXPECT_TRUE(logged("Error Saving Data."));
    EXPECT_TRUE(logged("Error saving new slot."));
    EXPECT_TRUE(logged("Error Saving Data to Slot."));
    // Takes the plain file away again, so the path is free after the test.
    std::filesystem::remove(saveDir);
}

}  // namespace
}  // namespace tacoGame::testing
