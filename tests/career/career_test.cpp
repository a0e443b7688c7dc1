// Whole days played from the title by the career player, with the slot on disk checked after
// each day against what the results screen showed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "CareerPlayer.h"
#include "host/DisplayObject.h"
#include "host/Runtime.h"
#include "host/Storage.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/CustomerManager.h"

namespace {

std::filesystem::path freshFolder(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("taqueria_career_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

double meanGrade(const std::vector<career::DayReport>& days) {
    std::vector<int> all;
    for (const auto& d : days) {
        all.insert(all.end(), d.grades.begin(), d.grades.end());
    }
    return all.empty()
               ? 0
               : std::accumulate(all.begin(), all.end(), 0.0) / static_cast<double>(all.size());
}

struct Case {
    const char* name;
    career::Skill skill;
    std::uint64_t seed;
    int days;
};

class CareerDays : public ::testing::TestWithParam<Case> {};

// The slot on disk after a day's results: the next day, and the totals, rank and money the
// screen showed (the save pays a rank's or an unlock's badge after the total it shows).
void expectSlotAsShown(career::CareerPlayer& player, const career::DayReport& d) {
    player.expectSaved("day", std::to_string(d.day + 1));
    player.expectSaved("score", std::to_string(d.totalPoints));
    player.expectSaved("tips", std::to_string(d.moneyCents + d.savedRewardCents));
    player.expectSaved("rank", std::to_string(d.rank));
    EXPECT_EQ(static_cast<int>(d.grades.size()), d.customers) << career::dayLine(d);
}

career::CareerPlayer::Options optionsFor(career::Skill skill, std::uint64_t seed,
                                         const std::filesystem::path& saves) {
    career::CareerPlayer::Options options;
    options.skill = skill;
    options.seed = seed;
    options.saveDir = saves;
    return options;
}

// Every day ends in its results; the slot then holds what they showed; every customer of the
// day was served and graded.
TEST_P(CareerDays, EachDaySavesWhatItsResultsShow) {
    const Case c = GetParam();
    const auto saves = freshFolder(c.name);
    career::CareerPlayer player(optionsFor(c.skill, c.seed, saves));
    std::vector<career::DayReport> days;
    const bool played = player.play(c.days, [&](const career::DayReport& d) {
        days.push_back(d);
        expectSlotAsShown(player, d);
    });
    ASSERT_TRUE(played) << player.failure();
    ASSERT_EQ(static_cast<int>(days.size()), c.days);
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].day, static_cast<std::int64_t>(i + 1));
        EXPECT_GT(days[i].customers, 0);
    }
    EXPECT_EQ(player.summary().stuck, 0);
    // The two hands sit at the two ends of the grading.
    if (c.skill == career::Skill::careful) {
        EXPECT_GE(meanGrade(days), 90);
    } else {
        EXPECT_LT(meanGrade(days), 90);
    }
    std::filesystem::remove_all(saves);
}

INSTANTIATE_TEST_SUITE_P(Skills, CareerDays,
                         ::testing::Values(Case{"careful", career::Skill::careful, 5, 3},
                                           Case{"sloppy", career::Skill::sloppy, 3, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

// Two days of a career at rank 44, the last rank title, with every item, customer and shop
// entry of the late game: lineups of eight, served and saved, the title still the top one.
TEST(TopRank, TwoDays) {
    const auto saves = freshFolder("toprank");
    std::filesystem::copy_file(
        std::filesystem::path(TAQUERIA_CAREER_FIXTURES) / "rank44" / "zanbostaqueria_1.json",
        saves / "zanbostaqueria_1.json");
    career::CareerPlayer player(optionsFor(career::Skill::careful, 44, saves));
    std::vector<career::DayReport> days;
    const bool played = player.play(2, [&](const career::DayReport& d) {
        days.push_back(d);
        expectSlotAsShown(player, d);
    });
    ASSERT_TRUE(played) << player.failure();
    ASSERT_EQ(days.size(), 2u);
    const std::string top(tacoGame::UserData::rankTitles.back());
    for (std::size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].day, static_cast<std::int64_t>(115 + i));
        EXPECT_EQ(days[i].customers, tacoGame::CustomerManager::numberOfCustomers.back());
        EXPECT_GE(days[i].rank, 44);
        EXPECT_EQ(days[i].rankTitle, top) << career::dayLine(days[i]);
    }
    std::filesystem::remove_all(saves);
}

// The player runs the game's own per-frame work: a save that fails on disk comes back, as in
// the game, as its notice on screen (the new slot's save, early on the first day).
TEST(CareerRun, AFailedSaveShowsTheGamesNotice) {
    const auto saves = freshFolder("failedsave");
    struct NoticeShown {};
    career::CareerPlayer* watched = nullptr;
    career::CareerPlayer::Options options = optionsFor(career::Skill::careful, 5, saves);
    options.afterFrame = [&watched] {
        const host::DisplayObject* notice =
            watched != nullptr ? watched->game().getChildByName("saveNotice") : nullptr;
        if (notice != nullptr && notice->visible()) {
            throw NoticeShown{};
        }
    };
    career::CareerPlayer player(options);
    watched = &player;
    player.runtime().storage().setSaveFault(
        [](host::SaveStep s) { return s == host::SaveStep::Write; });
    EXPECT_THROW(player.play(1), NoticeShown)
        << "the day ended without the notice: " << player.failure();
    std::filesystem::remove_all(saves);
}

// The lines the career command prints.
TEST(CareerLines, DayAndSummary) {
    const career::DayReport d{.day = 3,
                              .customers = 2,
                              .grades = {95, 61},
                              .pointsToday = 156,
                              .totalPoints = 900,
                              .rank = 2,
                              .rankTitle = "Taco Trainee",
                              .moneyCents = 123456,
                              .badges = 4};
    EXPECT_EQ(career::dayLine(d),
              "day 3: customers 2, grades 95 61, points 156, rank 2, money $1,234.56, badges 4");
    const career::Summary s{.days = 3,
                            .rank = 2,
                            .score = 900,
                            .moneyCents = 5,
                            .badges = 4,
                            .customersMet = 7,
                            .items = 13,
                            .stuck = 0};
    EXPECT_EQ(career::summaryLine(s),
              "career: 3 days, rank 2, score 900, money $0.05, badges 4, customers met 7, items "
              "13, stuck 0");
}

TEST(CareerLines, MoneyAsShown) {
    struct Row {
        const char* text;
        std::optional<std::int64_t> cents;
    };
    for (const Row& r :
         {Row{"$0.00", 0}, Row{" $0.00 ", 0}, Row{"$1,234.56", 123456}, Row{"$12.05", 1205},
          Row{"12.05", std::nullopt}, Row{"$12", std::nullopt}, Row{"", std::nullopt}}) {
        EXPECT_EQ(career::parseMoney(r.text), r.cents) << r.text;
    }
}

}  // namespace
