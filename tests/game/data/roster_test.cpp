/*
 * Checks the customer roster, a list of 55 records in which index 0 is a placeholder and numbers 1
 * to 54 are the customers. Some checks go through getters that take a customer number and may
 * adapt the answer to the open slot; others read the raw records in customerDataFiles, which hold
 * the stored texts. Name lookup and the class registry work the other way, from a text to a number
 * or a new record. The twin test has to open slots, because customer 37's shown name depends on
 * the worker of the career in memory.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/support/GameFixture.h"
#include "tacoGame/data/customers/Customers.h"

namespace tacoGame::testing {
namespace {

using RosterTest = GameFixture;

TEST_F(RosterTest, FiftyFourCustomersAfterThePlaceholder) {
    // The total leaves out the placeholder and the list counts it, hence 54 against 55. A
    // customer's number is therefore also its index in the list.
    EXPECT_EQ(roster().getCustomerTotal(), 54);
    EXPECT_EQ(roster().customerDataFiles.size(), 55u);
    EXPECT_EQ(roster().getCustomerName(0), "Placeholder");
    EXPECT_EQ(roster().getCustomerClipName(0), "Placeholder");
    EXPECT_EQ(roster().getCustomerFirstGame(0), "Zanbo's Pizzeria");
    EXPECT_EQ(roster().getCustomerColor(0), "lime");
    EXPECT_FALSE(roster().isCloser(0));
    for (int n = 1; n <= 54; ++n) {
        // Closers are numbers 1 to 7, so the expected answer flips between 7 and 8.
        EXPECT_EQ(roster().isCloser(n), n <= 7) << n;
    }
    // Numbers outside the roster answer like the placeholder.
    EXPECT_EQ(roster().getCustomerName(55), "Placeholder");
    EXPECT_EQ(roster().getCustomerName(-4), "Placeholder");
}

TEST_F(RosterTest, RowsHoldTheirTexts) {
    struct Case {
        int n;
        const char* name;
        const char* clip;
        const char* firstGame;
        const char* color;
    };
    // Rows 16 and 27 show how a clip name differs from the shown name: the space goes, and so does
    // the exclamation mark.
    const Case cases[] = {
        {1, "Quib", "Quib", "Zanbo's Taco Vorla!", "emerald"},
        {9, "Sakeo", "Sakeo", "Zanbo's Pizzeria", "lime"},
        {16, "Ilsena Vantucci", "IlsenaVantucci", "Zanbo's Pizzeria", "deepred"},
        {27, "Brigo Fan!", "BrigoFan", "Zanbo's Pizzeria", "purple"},
        {50, "Mirette", "Mirette", "Zanbo's Pizzeria", "forest"},
        {54, "Zanbo Ferrick", "ZanboFerrick", "Zanbo Ferrick", "midblue"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roster().getCustomerName(c.n), c.name);
        EXPECT_EQ(roster().getCustomerClipName(c.n), c.clip);
        EXPECT_EQ(roster().getCustomerFirstGame(c.n), c.firstGame);
        EXPECT_EQ(roster().getCustomerColor(c.n), c.color);
    }
    EXPECT_EQ(roster().customerDataFiles[12]->customerOrder, (Order{{"pita"},
                                                                    {"beef"},
                                                                    {"sourcream"},
                                                                    {"blackbeans"},
                                                                    {"pintobeans"},
                                                                    {"lettuce"},
                                                                    {"guacamole"}}));

    // The expected counts add up to the whole roster, 17 + 19 + 11 + 7 = 54, so moving one
    // customer to another game breaks two entries.
    std::map<std::string, int> firstGames;
    std::set<std::string> colors, names;
    for (int n = 1; n <= 54; ++n) {
        ++firstGames[roster().getCustomerFirstGame(n)];
        colors.insert(roster().getCustomerColor(n));
        // The stored name is used because getCustomerName gives customer 37 a name that follows
        // the open slot.
        names.insert(roster().customerDataFiles[static_cast<std::size_t>(n)]->customerName);
        const auto size =
            roster().customerDataFiles[static_cast<std::size_t>(n)]->customerOrder.size();
        EXPECT_TRUE(size == 6 || size == 7) << n;
    }
    EXPECT_EQ(firstGames, (std::map<std::string, int>{{"Zanbo's Pizzeria", 17},
                                                      {"Zanbo Ferrick", 19},
                                                      {"Zanbo's Sandorio", 11},
                                                      {"Zanbo's Taco Vorla!", 7}}));
    EXPECT_EQ(colors.size(), 17u);
    EXPECT_EQ(names.size(), 54u);
}

// Customer 37 is the twin who is not the player's worker: pelton meets Wynna, nolla meets Corvin.
// Going back to slot 1 must bring Wynna back, so the name may not be kept from an earlier slot.
TEST_F(RosterTest, WorkerTwinFollowsTheOpenSlot) {
    user().createNewSlot(1, "A", "pelton");
    EXPECT_EQ(roster().getCustomerName(37), "Wynna");
    EXPECT_EQ(roster().getCustomerClipName(37), "Wynna");
    user().createNewSlot(2, "B", "nolla");
    EXPECT_EQ(roster().getCustomerName(37), "Corvin");
    EXPECT_EQ(roster().getCustomerClipName(37), "Corvin");
    user().loadData(1);
    EXPECT_EQ(roster().getCustomerName(37), "Wynna");
}

TEST_F(RosterTest, IndexByStoredName) {
    struct Case {
        const char* name;
        int n;
    };
    // The match is exact and on the stored name. A twin's shown name, another letter case, an
    // empty text and the placeholder give -1, so the placeholder is not found as 0.
    for (const Case c : {Case{"CorvinOrWynna", 37}, Case{"Wynna", -1}, Case{"Corvin", -1},
                         Case{"Brigo Fan!", 27}, Case{"Zanbo Ferrick", 54}, Case{"Quib", 1},
                         Case{"quib", -1}, Case{"Placeholder", -1}, Case{"", -1}}) {
        EXPECT_EQ(roster().getCustomerIndex(c.name), c.n) << c.name;
    }
}

TEST_F(RosterTest, ClassesAreFoundByName) {
    const auto& names = customerClassNames();
    EXPECT_EQ(names.front(), "tacoGame.data.customers.CustomerQuib");
    // This list has no placeholder, so customer 37 sits at index 36.
    EXPECT_EQ(names[36], "tacoGame.data.customers.CustomerCorvinOrWynna");
    EXPECT_EQ(names.back(), "tacoGame.data.customers.CustomerZanboFerrick");
    const auto record = customerClasses().create("tacoGame.data.customers.CustomerBrigoFan");
    EXPECT_EQ(record->customerName, "Brigo Fan!");
    EXPECT_EQ(record->customerClipName, "BrigoFan");
    EXPECT_THROW(customerClasses().create("tacoGame.data.customers.CustomerNobody"),
                 host::MissingClass);
}

}  // namespace
}  // namespace tacoGame::testing
