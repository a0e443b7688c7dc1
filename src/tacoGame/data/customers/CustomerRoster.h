/*
 * Keeps the customers' fixed facts as compile-time constants, and a row's position is what ties
 * them to the rest of the code. Customers.h has one class for each index, whose initCustomerData
 * hands the row's fields to setRecord, so rosterRows[0] becomes customer 1 and rosterRows[53]
 * customer 54. Customers.cpp builds the class names from the same index, which keeps name and
 * class paired. The unlock rules in UserDataUnlocks.cpp address customers by number alone and do
 * not look here. Nothing in the table changes at run time; what a player has earned is held in
 * UserData.
 */
#pragma once
// The roster: one row per customer, in customer-number order (row 1 first). Saved progress is
// stored by this number, so a row never moves. Each row makes the class Customer<clipName>
// (Customers.h); the clip name is also the customer's art name.
#include <array>
#include <string_view>

namespace tacoGame {

// A plain aggregate, so that rows can be written with designated initializers. Those must follow
// the order of the fields below, so moving a field means reordering the rows too. setRecord
// receives the fields by position and five of the six are string views: swapping two of them there
// would still compile and show only as wrong data. The views own nothing; they point at string
// literals, which last as long as the program. The array's length is written out as 54, so a row
// too many is refused by the compiler, while a row too few leaves an empty last one.
struct RosterRow {
    // Becomes part of an identifier: row 20's BigDruvo is registered as
    // tacoGame.data.customers.CustomerBigDruvo. It is therefore written without spaces or
    // punctuation, and it has to be unique, being the only part of the class name that differs
    // between rows. Changing it changes the name a lookup must use, while the customer number
    // stays, since that comes from the position. The worker ids pelton and nolla in Workers.h are
    // lower case, so they do not equal the clip names Pelton and Nolla letter for letter.
    std::string_view clipName;
    // Free text without the clip name's limits: Ilsena Vantucci has a space and Brigo Fan! a mark.
    // No class name is built from it, so it can be reworded without touching the registry or the
    // customer numbers. Row 37 holds CorvinOrWynna in both name fields, which joins the two names
    // in workerRows, Corvin and Wynna.
    std::string_view shownName;
    // True for rows 1 to 7 and false from row 8 on, so the closers form one block at the front.
    // The block matters because UserDataUnlocks.cpp works from the constant closerCustomers and
    // not from this flag: getCloserCustomer returns a number from 1 to closerCustomers, and
    // getCustomerPool starts at the next one. Flag and constant have to agree. Setting the flag on
    // row 8 alone would mark the record as a closer while the pool still treated that customer as
    // a regular.
    bool closer;
    // A full title, spelled alike in the rows that share it; four titles cover the table. One of
    // them, Zanbo Ferrick, is also the shown name of row 54, so that row holds the same text in
    // both fields.
    std::string_view firstGame;
    // Text and not a colour value, and no key to a customer: six rows share lime, from Kendrith in
    // row 4 to Onorio in row 47. The compiler can't catch a misspelt label, because the field
    // accepts any string.
    std::string_view color;  // the gallery thumbnail's colour label
    // Ids are parted by single spaces, so an id can't contain one: brownrice is a single word. The
    // first is the shell (hard, soft or pita), the second the meat (beef, chicken, pork or steak),
    // and four or five fillings and sauces follow. Row 1 is thus a soft shell with chicken, then
    // mild, pintobeans, tomatoes and onions on top. An id may repeat, as in row 15, where tomatoes
    // comes three times with cheese and mild between, so the order must be kept as a sequence and
    // not reduced to a set.
    std::string_view order;  // the favourite order, item ids bottom to top
};

// clang-format off
inline constexpr std::array<RosterRow, 54> rosterRows = {{
    {.clipName = "Quib",             .shownName = "Quib",              .closer = true,  .firstGame = "Zanbo's Taco Vorla!", .color = "emerald",      .order = "soft chicken mild pintobeans tomatoes onions"},
    {.clipName = "Gustin",           .shownName = "Gustin",            .closer = true,  .firstGame = "Zanbo Ferrick",       .color = "lightred",     .order = "hard pork sourcream blackbeans guacamole onions special"},
    {.clipName = "Sayomi",           .shownName = "Sayomi",            .closer = true,  .firstGame = "Zanbo's Sandorio",    .color = "yellow",       .order = "pita chicken verde peppers cheese onions sourcream"},
    {.clipName = "Kendrith",         .shownName = "Kendrith",          .closer = true,  .firstGame = "Zanbo Ferrick",       .color = "lime",         .order = "soft steak special jalapenos pintobeans brownrice"},
    {.clipName = "Parro",            .shownName = "Parro",             .closer = true,  .firstGame = "Zanbo's Taco Vorla!", .color = "purple",       .order = "pita pork hot peppers lettuce sourcream"},
    {.clipName = "Meko",             .shownName = "Meko",              .closer = true,  .firstGame = "Zanbo's Taco Vorla!", .color = "yelloworange", .order = "hard chicken blackbeans whiterice tomatoes special"},
    {.clipName = "Yvolde",           .shownName = "Yvolde",            .closer = true,  .firstGame = "Zanbo's Taco Vorla!", .color = "pink",         .order = "pita steak brownrice lettuce tomatoes peppers"},
    {.clipName = "Brisley",          .shownName = "Brisley",           .closer = false, .firstGame = "Zanbo Ferrick",       .color = "midred",       .order = "hard beef lettuce whiterice mild cheese sourcream"},
    {.clipName = "Sakeo",            .shownName = "Sakeo",             .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "lime",         .order = "soft beef brownrice cheese peppers onions mild"},
    {.clipName = "Drommel",          .shownName = "Drommel",           .closer = false, .firstGame = "Zanbo Ferrick",       .color = "brown",        .order = "soft chicken mild onions whiterice tomatoes mild"},
    {.clipName = "Nolla",            .shownName = "Nolla",             .closer = false, .firstGame = "Zanbo Ferrick",       .color = "lime",         .order = "soft chicken nacho tomatoes lettuce sourcream"},
    {.clipName = "Emilo",            .shownName = "Emilo",             .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "yelloworange", .order = "pita beef sourcream blackbeans pintobeans lettuce guacamole"},
    {.clipName = "Ulvana",           .shownName = "Ulvana",            .closer = false, .firstGame = "Zanbo Ferrick",       .color = "dustyblue",    .order = "hard chicken lettuce cheese onions verde"},
    {.clipName = "Selwen",           .shownName = "Selwen",            .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "skyblue",      .order = "soft beef sourcream pintobeans onions lettuce"},
    {.clipName = "Torvil",           .shownName = "Torvil",            .closer = false, .firstGame = "Zanbo Ferrick",       .color = "lime",         .order = "hard beef tomatoes cheese tomatoes mild tomatoes"},
    {.clipName = "IlsenaVantucci",   .shownName = "Ilsena Vantucci",   .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "deepred",      .order = "hard chicken nacho whiterice cheese onions mild"},
    {.clipName = "Wendle",           .shownName = "Wendle",            .closer = false, .firstGame = "Zanbo Ferrick",       .color = "fire",         .order = "soft beef cheese lettuce onions cheese mild"},
    {.clipName = "Pivessa",          .shownName = "Pivessa",           .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "lime",         .order = "soft chicken mild whiterice tomatoes peppers lettuce"},
    {.clipName = "Fenna",            .shownName = "Fenna",             .closer = false, .firstGame = "Zanbo's Taco Vorla!", .color = "yellow",       .order = "hard chicken lettuce special cheese sourcream"},
    {.clipName = "BigDruvo",         .shownName = "Big Druvo",         .closer = false, .firstGame = "Zanbo Ferrick",       .color = "lightred",     .order = "pita beef whiterice tomatoes pintobeans cheese guacamole"},
    {.clipName = "Welma",            .shownName = "Welma",             .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "skyblue",      .order = "hard chicken tomatoes cheese jalapenos hot"},
    {.clipName = "Jassel",           .shownName = "Jassel",            .closer = false, .firstGame = "Zanbo's Taco Vorla!", .color = "lightred",     .order = "pita pork hot whiterice onions tomatoes"},
    {.clipName = "Caddock",          .shownName = "Caddock",           .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "skyblue",      .order = "hard pork brownrice onions peppers cheese sourcream"},
    {.clipName = "Ramiello",         .shownName = "Ramiello",          .closer = false, .firstGame = "Zanbo's Taco Vorla!", .color = "emerald",      .order = "soft steak peppers onions blackbeans sourcream"},
    {.clipName = "Jebbert",          .shownName = "Jebbert",           .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "brown",        .order = "pita pork blackbeans whiterice pintobeans brownrice hot"},
    {.clipName = "Fernella",         .shownName = "Fernella",          .closer = false, .firstGame = "Zanbo Ferrick",       .color = "seafoam",      .order = "soft steak peppers verde tomatoes pintobeans mild"},
    {.clipName = "BrigoFan",         .shownName = "Brigo Fan!",        .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "purple",       .order = "pita pork onions pintobeans onions special sourcream"},
    {.clipName = "Kvetla",           .shownName = "Kvetla",            .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "pink",         .order = "hard chicken onions verde cheese onions nacho"},
    {.clipName = "Ambrin",           .shownName = "Ambrin",            .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "bluepurple",   .order = "pita steak blackbeans guacamole special cheese jalapenos"},
    {.clipName = "Gudrane",          .shownName = "Gudrane",           .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "fire",         .order = "soft pork mild cheese lettuce guacamole"},
    {.clipName = "Dovan",            .shownName = "Dovan",             .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "emerald",      .order = "hard chicken whiterice hot cheese jalapenos lettuce"},
    {.clipName = "Rosamel",          .shownName = "Rosamel",           .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "midred",       .order = "soft steak brownrice cheese onions sourcream"},
    {.clipName = "LittleTazzino",    .shownName = "Little Tazzino",    .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "deepred",      .order = "hard pork hot nacho lettuce hot jalapenos"},
    {.clipName = "Elspa",            .shownName = "Elspa",             .closer = false, .firstGame = "Zanbo Ferrick",       .color = "seafoam",      .order = "hard beef guacamole cheese whiterice guacamole blackbeans"},
    {.clipName = "AlbreccoVantucci", .shownName = "Albrecco Vantucci", .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "deepred",      .order = "hard steak special jalapenos peppers tomatoes cheese"},
    {.clipName = "Briska",           .shownName = "Briska",            .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "yelloworange", .order = "pita chicken blackbeans verde whiterice onions"},
    {.clipName = "CorvinOrWynna",    .shownName = "CorvinOrWynna",     .closer = false, .firstGame = "Zanbo Ferrick",       .color = "dustyblue",    .order = "hard beef lettuce onions sourcream tomatoes hot"},
    {.clipName = "SettivoVantucci",  .shownName = "Settivo Vantucci",  .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "deepred",      .order = "pita steak pintobeans guacamole brownrice sourcream"},
    {.clipName = "Corla",            .shownName = "Corla",             .closer = false, .firstGame = "Zanbo Ferrick",       .color = "purple",       .order = "hard beef whiterice jalapenos tomatoes verde"},
    {.clipName = "Bratch",           .shownName = "Bratch",            .closer = false, .firstGame = "Zanbo Ferrick",       .color = "yellow",       .order = "soft pork lettuce cheese blackbeans onions mild"},
    {.clipName = "Orlenna",          .shownName = "Orlenna",           .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "yelloworange", .order = "pita chicken nacho whiterice blackbeans peppers"},
    {.clipName = "Norric",           .shownName = "Norric",            .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "lightred",     .order = "hard steak onions guacamole cheese brownrice sourcream"},
    {.clipName = "Pelton",           .shownName = "Pelton",            .closer = false, .firstGame = "Zanbo Ferrick",       .color = "midred",       .order = "hard pork verde cheese special peppers jalapenos"},
    {.clipName = "Barlo",            .shownName = "Barlo",             .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "dustyblue",    .order = "pita steak whiterice cheese hot whiterice hot"},
    {.clipName = "Lumo",             .shownName = "Lumo",              .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "midblue",      .order = "hard chicken brownrice pintobeans nacho onions sourcream"},
    {.clipName = "Wrenna",           .shownName = "Wrenna",            .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "seafoam",      .order = "pita beef lettuce verde peppers guacamole verde"},
    {.clipName = "Onorio",           .shownName = "Onorio",            .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "lime",         .order = "hard pork whiterice brownrice whiterice blackbeans special"},
    {.clipName = "Gwenna",           .shownName = "Gwenna",            .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "dustyblue",    .order = "soft steak brownrice sourcream tomatoes cheese"},
    {.clipName = "Ravick",           .shownName = "Ravick",            .closer = false, .firstGame = "Zanbo's Sandorio",    .color = "skyblue",      .order = "hard chicken blackbeans jalapenos onions cheese hot"},
    {.clipName = "Mirette",          .shownName = "Mirette",           .closer = false, .firstGame = "Zanbo's Pizzeria",    .color = "forest",       .order = "hard beef lettuce peppers special tomatoes guacamole"},
    {.clipName = "Tobbrek",          .shownName = "Tobbrek",           .closer = false, .firstGame = "Zanbo Ferrick",       .color = "dustyblue",    .order = "pita pork pintobeans tomatoes brownrice nacho"},
    {.clipName = "Constavia",        .shownName = "Constavia",         .closer = false, .firstGame = "Zanbo Ferrick",       .color = "bluepurple",   .order = "soft chicken whiterice blackbeans lettuce verde"},
    {.clipName = "Pellam",           .shownName = "Pellam",            .closer = false, .firstGame = "Zanbo Ferrick",       .color = "midred",       .order = "hard steak peppers cheese peppers guacamole peppers"},
    {.clipName = "ZanboFerrick",     .shownName = "Zanbo Ferrick",     .closer = false, .firstGame = "Zanbo Ferrick",       .color = "midblue",      .order = "hard pork blackbeans cheese special whiterice sourcream"},
}};
// clang-format on

}  // namespace tacoGame
