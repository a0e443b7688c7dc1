#pragma once
// The 24 items (shells, meats, toppings and sauces) in item-number order: an item's number is
// its row. Orders, tickets, stations, topping classes and art names use the id; the player reads
// the shown name.
#include <array>
#include <cstddef>
#include <string_view>

namespace tacoGame {

struct Item {
    std::string_view id;
    std::string_view shownName;
};

inline constexpr std::array<Item, 24> kItems = {{
    {.id = "hard", .shownName = "Hard Taco"},
    {.id = "beef", .shownName = "Beef"},
    {.id = "pintobeans", .shownName = "Pinto Beans"},
    {.id = "cheese", .shownName = "Cheese"},
    {.id = "lettuce", .shownName = "Lettuce"},
    {.id = "tomatoes", .shownName = "Tomatoes"},
    {.id = "sourcream", .shownName = "Sour Cream"},
    {.id = "mild", .shownName = "Mild Sauce"},
    {.id = "onions", .shownName = "Onions"},
    {.id = "guacamole", .shownName = "Guacamole"},
    {.id = "chicken", .shownName = "Chicken"},
    {.id = "whiterice", .shownName = "White Rice"},
    {.id = "soft", .shownName = "Soft Taco"},
    {.id = "hot", .shownName = "Hot Sauce"},
    {.id = "jalapenos", .shownName = "Jalapeños"},
    {.id = "nacho", .shownName = "Nacho Cheese"},
    {.id = "pita", .shownName = "Pita Bread"},
    {.id = "pork", .shownName = "Pork"},
    {.id = "verde", .shownName = "Verde Sauce"},
    {.id = "peppers", .shownName = "Peppers"},
    {.id = "blackbeans", .shownName = "Black Beans"},
    {.id = "steak", .shownName = "Steak"},
    {.id = "brownrice", .shownName = "Brown Rice"},
    {.id = "special", .shownName = "Loco Sauce"},
}};

// The four meats, in the grill's order, with what the kitchen needs of each.
struct Meat {
    std::string_view id;
    std::string_view alarm;   // the tag of its meat-alarm upgrade
    std::string_view letter;  // the build station's label of its taco
    double shelfX;            // where its pan waits on the grill's shelf
};

inline constexpr std::array<Meat, 4> kMeats = {{
    {.id = "beef", .alarm = "beefalarm", .letter = "B", .shelfX = 137},
    {.id = "chicken", .alarm = "chickenalarm", .letter = "C", .shelfX = 254},
    {.id = "pork", .alarm = "porkalarm", .letter = "P", .shelfX = 371},
    {.id = "steak", .alarm = "steakalarm", .letter = "S", .shelfX = 20},
}};

// The row of a meat id, or null.
constexpr const Meat* findMeat(std::string_view id) {
    for (const Meat& meat : kMeats) {
        if (meat.id == id) {
            return &meat;
        }
    }
    return nullptr;
}

// The three shells, in the grill's order. Shell "x" has the sign upgrade "xsign".
inline constexpr std::array<std::string_view, 3> kShells = {"hard", "pita", "soft"};

// One column of the table, in item-number order.
template <std::string_view Item::*Column>
constexpr std::array<std::string_view, kItems.size()> itemColumn() {
    std::array<std::string_view, kItems.size()> out{};
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        out[i] = kItems[i].*Column;
    }
    return out;
}

}  // namespace tacoGame
