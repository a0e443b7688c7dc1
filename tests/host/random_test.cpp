/*
 * Checks that a seed fixes the generator's whole sequence and that its values spread evenly over 0
 * up to, but not including, 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/Random.h"

namespace {

std::vector<double> draws(host::Random& r, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(r.next());
    }
    return v;
}

TEST(Random, SameSeedSameSequenceAndReseedingRestarts) {
    host::Random a(12345);
    host::Random b(12345);
    host::Random c(12346);
    const auto first = draws(a, 100);
    EXPECT_EQ(first, draws(b, 100));
    EXPECT_NE(first, draws(c, 100));
    // a is 100 draws in by now, so only a full reset of its state can match.
    a.seed(12345);
    EXPECT_EQ(first, draws(a, 100));
}

TEST(Random, StaysInTheHalfOpenUnitIntervalAndSpreadsEvenly) {
    host::Random r(7);
    std::vector<int> buckets(10, 0);
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // 0.37 lands in bucket 3; the asserts above keep the index within 0 to 9.
        ++buckets[static_cast<std::size_t>(x * 10)];
    }
    for (int count : buckets) {
        EXPECT_NEAR(count, draws / 10, 600);  // about 6 standard deviations
    }
}

}  // namespace
