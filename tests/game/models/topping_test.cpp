/*
 * Checks that a topping's id leads to a record with the right parameters. Topping::create is the
 * way in: each test asks it for records by id and reads their fields, and the last one also calls
 * sauceThicknessFor, which turns a segment's length into a width from the record's lists. An id
 * without a record is refused by has() and makes create() throw. The records are plain values with
 * no state shared between the tests, so no stage or kitchen is started.
 */
#include <gtest/gtest.h>

#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/models/toppings/Toppings.h"

namespace tacoGame {
namespace {

// Beef is listed with the toppings because a meat is a layer with a record of its own. Shells are
// not: "hard" serves below as the id that must be refused.
const char* const kIds[] = {"jalapenos",  "tomatoes",  "whiterice", "lettuce",    "peppers",
                            "blackbeans", "guacamole", "cheese",    "pintobeans", "onions",
                            "brownrice",  "verde",     "sourcream", "hot",        "special",
                            "nacho",      "mild",      "beef"};

TEST(ToppingTest, EveryIdHasItsClass) {
    for (const char* id : kIds) {
        // Asserted rather than expected, because create() throws for an id that has() does not
        // know.
        ASSERT_TRUE(Topping::has(id)) << id;
        const auto record = Topping::create(id);
        EXPECT_EQ(record->type, id);
        EXPECT_EQ(*record, *Topping::create(id));  // records of one id are equal
    }
    EXPECT_EQ(Topping::className("cheese"), "tacoGame.models.toppings.Topping_cheese");
    EXPECT_FALSE(Topping::has("hard"));
    EXPECT_THROW(Topping::create("hard"), host::MissingClass);
}

TEST(ToppingTest, CapacitiesAndKinds) {
    struct Case {
        const char* id;
        double capacity;
        bool sauce;
    };
    for (const Case c :
         {Case{"peppers", 30, false}, Case{"cheese", 60, false}, Case{"lettuce", 50, false},
          Case{"onions", 50, false}, Case{"verde", 100, true}, Case{"nacho", 100, true},
          Case{"beef", 50, false}}) {
        const auto record = Topping::create(c.id);
        EXPECT_EQ(record->capacity, c.capacity) << c.id;
        EXPECT_EQ(record->isSauce, c.sauce) << c.id;
    }
    // A plain Topping holds placeholder texts, so a record that failed to set its own type or
    // piece name would show it.
    const Topping base;
    EXPECT_FALSE(base.isSauce);
    EXPECT_EQ(base.type, "topping");
    EXPECT_EQ(base.pieceName, "movieclipname");
    EXPECT_TRUE(Topping::create("beef")->isMeat);
}

TEST(ToppingTest, RowsHoldTheirParameters) {
    const auto jalapenos = Topping::create("jalapenos");
    EXPECT_EQ(jalapenos->pieceName, "topping_jalapenos_chunk");
    EXPECT_EQ(jalapenos->rotationMin, -40);
    EXPECT_EQ(jalapenos->rotationMax, 40);
    EXPECT_EQ(jalapenos->collisionPaddingX, 6);
    EXPECT_EQ(jalapenos->collisionPaddingY, 5);
    EXPECT_EQ(jalapenos->maxSpeed, 8);
    EXPECT_EQ(jalapenos->nudgeAmount, 8);
    EXPECT_EQ(jalapenos->dropRate, 2);
    EXPECT_EQ(jalapenos->radius, 7);

    const auto sourcream = Topping::create("sourcream");
    EXPECT_EQ(sourcream->pieceName, "topping_sauce_chunk");
    EXPECT_EQ(sourcream->sauceGlowColor, 0x333333u);
    EXPECT_EQ(sourcream->maxSpeed, 7);
    EXPECT_EQ(sourcream->sauceThicknessDone, (std::vector<double>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(sourcream->sauceThicknessFall, (std::vector<double>{3, 4, 5, 6, 7, 8}));
    // Each landed width of hot is 2 below the one of sourcream at the same place, so the widths
    // belong to the single sauce and not to sauces in general.
    EXPECT_EQ(Topping::create("hot")->sauceThicknessDone, (std::vector<double>{5, 6, 7, 8, 9, 10}));

    struct Ramp {
        const char* id;
        std::size_t size;
        std::uint32_t first, last;
    };
    for (const Ramp r :
         {Ramp{"verde", 17, 0x61B118, 0x61D118}, Ramp{"sourcream", 8, 0xEEEEFF, 0xFCFCFF},
          Ramp{"hot", 17, 0xDF3200, 0xDF5200}, Ramp{"special", 16, 0xA35084, 0xA36E84},
          Ramp{"nacho", 17, 0xFFC71C, 0xFFE71C}, Ramp{"mild", 17, 0xFF5F11, 0xFF8011}}) {
        const auto record = Topping::create(r.id);
        // The size is asserted first because front() and back() need a list that is not empty.
        ASSERT_EQ(record->sauceColors.size(), r.size) << r.id;
        EXPECT_EQ(record->sauceColors.front(), r.first) << r.id;
        EXPECT_EQ(record->sauceColors.back(), r.last) << r.id;
    }
    // The middle byte climbs from 5F to 80, 33 in 16 steps, so the steps cannot all be equal.
    // Entry 9 stands 19 above the start, a value the two ends alone would not pin down.
    EXPECT_EQ(Topping::create("mild")->sauceColors[9], 0xFF7211u);
}

// Longer segments are thinner. Every 5 units of length move one place down from the widest entry:
// 12 is two places down, so landed hot sauce gives 10 - 2 = 8 and falling gives 6 - 2 = 4. From 25
// on the thinnest entry holds, so 300 gives the same as 25.
TEST(ToppingTest, SegmentWidthsByLength) {
    const auto hot = Topping::create("hot");
    struct Case {
        double length;
        double landed, falling;
    };
    for (const Case c : {Case{0, 10, 6}, Case{4.9, 10, 6}, Case{5, 9, 5}, Case{12, 8, 4},
                         Case{19.9, 7, 3}, Case{24, 6, 2}, Case{25, 5, 1}, Case{300, 5, 1}}) {
        EXPECT_EQ(hot->sauceThicknessFor(c.length, true), c.landed) << c.length;
        EXPECT_EQ(hot->sauceThicknessFor(c.length, false), c.falling) << c.length;
    }
}

}  // namespace
}  // namespace tacoGame
