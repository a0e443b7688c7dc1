// The training table: every step in order, and at which steps tickets and pans may be picked
// up, a pan pours into a shell and the bins wait for a portion to fall.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "tacoGame/core/Training.h"

namespace {

using tacoGame::TrainingRow;

TEST(TrainingTable, EachStepAllowsOnlyWhatItsPlayerDoes) {
    struct Column {
        const char* what;
        bool TrainingRow::*flag;
        std::set<int> steps;
    };
    const Column columns[] = {
        {"tickets", &TrainingRow::grabsTicket, {7, 9, 23}},
        {"pans", &TrainingRow::grabsPan, {10, 14}},
        {"pouring into a shell", &TrainingRow::pansPour, {14}},
        {"waiting for a portion", &TrainingRow::portionFalls, {17, 19, 21}},
    };
    for (const Column& c : columns) {
        for (int step = 0; step <= 27; ++step) {
            const TrainingRow* row = tacoGame::trainingRow(step);
            EXPECT_EQ(row != nullptr && row->*c.flag, c.steps.contains(step))
                << c.what << " at step " << step;
        }
    }
}

TEST(TrainingTable, RowsRunInStepOrderWithTheItemsOfTheBuildSteps) {
    const std::map<int, std::string_view> items = {{16, "cheese"}, {17, "cheese"}, {18, "onions"},
                                                   {19, "onions"}, {20, "mild"},   {21, "mild"}};
    ASSERT_EQ(tacoGame::trainingTable().size(), 25u);
    for (int step = 1; step <= 25; ++step) {
        const TrainingRow* row = tacoGame::trainingRow(step);
        ASSERT_NE(row, nullptr) << step;
        EXPECT_EQ(tacoGame::trainingNumber(row->step), step);
        const auto it = items.find(step);
        EXPECT_EQ(row->item, it == items.end() ? std::string_view{} : it->second) << step;
    }
    EXPECT_EQ(tacoGame::trainingRow(0), nullptr);
    EXPECT_EQ(tacoGame::trainingRow(26), nullptr);
}

}  // namespace
