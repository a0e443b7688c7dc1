/*
 * Keeps the fixed numbers and colours of each topping as compile-time data: colour ramps and
 * thickness lists first, then the row type, then the 18 rows that refer to them. A row owns
 * nothing: its strings are views of literals, and its lists are spans over the arrays above, which
 * live as long as the program. ToppingOf<Row> picks a row by position and copies it into a
 * topping, so moving a row changes which index makes which topping. Six rows are sauces, one is a
 * meat and eleven are neither.
 */
#pragma once
// Parameters of every topping and sauce, one row each; each row makes the class Topping_<id>
// (Toppings.h).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tacoGame::toppingTable {

// Just the middle byte moves, from 0xB1 to 0xD1 in steps of 2, which gives (0xD1 - 0xB1) / 2 + 1 =
// 17 colours. The count in the type must match the list: too few values still compile and leave
// zeros, meaning black, at the end.
inline constexpr std::array<std::uint32_t, 17> verdeRamp = {
    0x61B118, 0x61B318, 0x61B518, 0x61B718, 0x61B918, 0x61BB18, 0x61BD18, 0x61BF18, 0x61C118,
    0x61C318, 0x61C518, 0x61C718, 0x61C918, 0x61CB18, 0x61CD18, 0x61CF18, 0x61D118};
// The upper two bytes rise together here while the last stays at 0xFF. With 8 colours this ramp is
// shorter than the others, so code that picks a colour must use the list's own size.
inline constexpr std::array<std::uint32_t, 8> sourcreamRamp = {
    0xEEEEFF, 0xF0F0FF, 0xF2F2FF, 0xF4F4FF, 0xF6F6FF, 0xF8F8FF, 0xFAFAFF, 0xFCFCFF};
inline constexpr std::array<std::uint32_t, 17> hotRamp = {
    0xDF3200, 0xDF3400, 0xDF3600, 0xDF3800, 0xDF3A00, 0xDF3C00, 0xDF3E00, 0xDF4000, 0xDF4200,
    0xDF4400, 0xDF4600, 0xDF4800, 0xDF4A00, 0xDF4C00, 0xDF4E00, 0xDF5000, 0xDF5200};
inline constexpr std::array<std::uint32_t, 16> specialRamp = {
    0xA35084, 0xA35284, 0xA35484, 0xA35684, 0xA35884, 0xA35A84, 0xA35C84, 0xA35E84,
    0xA36084, 0xA36284, 0xA36484, 0xA36684, 0xA36884, 0xA36A84, 0xA36C84, 0xA36E84};
inline constexpr std::array<std::uint32_t, 17> nachoRamp = {
    0xFFC71C, 0xFFC91C, 0xFFCB1C, 0xFFCD1C, 0xFFCF1C, 0xFFD11C, 0xFFD31C, 0xFFD51C, 0xFFD71C,
    0xFFD91C, 0xFFDB1C, 0xFFDD1C, 0xFFDF1C, 0xFFE11C, 0xFFE31C, 0xFFE51C, 0xFFE71C};
// The step is 2 except from 0x6F to 0x72, where it is 3, so these values cannot be rebuilt from
// the first one with a fixed step.
inline constexpr std::array<std::uint32_t, 17> mildRamp = {
    0xFF5F11, 0xFF6111, 0xFF6311, 0xFF6511, 0xFF6711, 0xFF6911, 0xFF6B11, 0xFF6D11, 0xFF6F11,
    0xFF7211, 0xFF7411, 0xFF7611, 0xFF7811, 0xFF7A11, 0xFF7C11, 0xFF7E11, 0xFF8011};

inline constexpr std::array<double, 6> thin = {5, 6, 7, 8, 9, 10};
// Each value is 4 less than the one at the same index in thin: 5 pairs with 1, 10 with 6. Keep the
// two lists equally long.
inline constexpr std::array<double, 6> thinFalling = {1, 2, 3, 4, 5, 6};
// Each value is 2 more than in thin. The sourcream and nacho rows use this list.
inline constexpr std::array<double, 6> thick = {7, 8, 9, 10, 11, 12};
inline constexpr std::array<double, 6> thickFalling = {3, 4, 5, 6, 7, 8};

// Rows are written with designated initialisers, so a new field must be named in the rows in the
// order it is declared here. A number without a default that a row leaves out becomes 0 without an
// error.
struct ToppingRow {
    std::string_view id;
    // Not derivable from the id: the six sauces share one piece and differ by colour, and beef
    // uses another prefix.
    std::string_view pieceName;  // the art of one piece
    double rotationMin;
    double rotationMax;
    double collisionPaddingX;
    double collisionPaddingY;
    double maxSpeed;
    double nudgeAmount;
    double dropRate;
    // BuildScreen::setNewTopping() copies this into both the capacity and the remaining amount, so
    // each new selection starts full.
    double capacity;  // pieces one selection pours
    double radius;
    // Decides the tool in BuildScreen: a sauce is handled with its bottle, any other topping with
    // a spoon.
    bool isSauce = false;
    bool isMeat = false;
    std::uint32_t sauceGlowColor = 0x000000;
    // Empty unless the row is a sauce, so test for that before picking a colour.
    std::span<const std::uint32_t> sauceColors = {};
    // The default also applies to rows that are not sauces, so a filled list does not mark a
    // sauce.
    std::span<const double> thicknessDone = thin;
    // Override this together with thicknessDone, as sourcream and nacho do, or the pairing of the
    // two lists is lost.
    std::span<const double> thicknessFall = thinFalling;
};

// clang-format off
inline constexpr std::array<ToppingRow, 18> toppingRows = {{
    {.id = "jalapenos",  .pieceName = "topping_jalapenos_chunk",  .rotationMin = -40, .rotationMax = 40,  .collisionPaddingX = 6, .collisionPaddingY = 5, .maxSpeed = 8, .nudgeAmount = 8, .dropRate = 2, .capacity = 50,  .radius = 7},
    {.id = "tomatoes",   .pieceName = "topping_tomatoes_chunk",   .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 6, .collisionPaddingY = 5, .maxSpeed = 8, .nudgeAmount = 8, .dropRate = 2, .capacity = 50,  .radius = 7},
    {.id = "whiterice",  .pieceName = "topping_whiterice_chunk",  .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 6, .collisionPaddingY = 5, .maxSpeed = 8, .nudgeAmount = 4, .dropRate = 1, .capacity = 50,  .radius = 6},
    {.id = "lettuce",    .pieceName = "topping_lettuce_chunk",    .rotationMin = -40, .rotationMax = 40,  .collisionPaddingX = 7, .collisionPaddingY = 7, .maxSpeed = 8, .nudgeAmount = 6, .dropRate = 2, .capacity = 50,  .radius = 5},
    {.id = "peppers",    .pieceName = "topping_peppers_chunk",    .rotationMin = -40, .rotationMax = 40,  .collisionPaddingX = 8, .collisionPaddingY = 4, .maxSpeed = 8, .nudgeAmount = 6, .dropRate = 2, .capacity = 30,  .radius = 5},
    {.id = "blackbeans", .pieceName = "topping_blackbeans_chunk", .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 6, .collisionPaddingY = 5, .maxSpeed = 8, .nudgeAmount = 4, .dropRate = 2, .capacity = 50,  .radius = 8},
    {.id = "guacamole",  .pieceName = "topping_guacamole_chunk",  .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 8, .collisionPaddingY = 8, .maxSpeed = 6, .nudgeAmount = 3, .dropRate = 1, .capacity = 50,  .radius = 8},
    {.id = "cheese",     .pieceName = "topping_cheese_chunk",     .rotationMin = -40, .rotationMax = 40,  .collisionPaddingX = 8, .collisionPaddingY = 3, .maxSpeed = 8, .nudgeAmount = 5, .dropRate = 1, .capacity = 60,  .radius = 5},
    {.id = "pintobeans", .pieceName = "topping_pintobeans_chunk", .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 6, .collisionPaddingY = 5, .maxSpeed = 8, .nudgeAmount = 4, .dropRate = 2, .capacity = 50,  .radius = 8},
    {.id = "onions",     .pieceName = "topping_onions_chunk",     .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 6, .collisionPaddingY = 4, .maxSpeed = 8, .nudgeAmount = 6, .dropRate = 2, .capacity = 50,  .radius = 7},
    {.id = "brownrice",  .pieceName = "topping_brownrice_chunk",  .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 6, .collisionPaddingY = 5, .maxSpeed = 8, .nudgeAmount = 4, .dropRate = 1, .capacity = 50,  .radius = 6},
    {.id = "verde",      .pieceName = "topping_sauce_chunk",      .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 3, .collisionPaddingY = 3, .maxSpeed = 9, .nudgeAmount = 1, .dropRate = 1, .capacity = 100, .radius = 6, .isSauce = true, .sauceGlowColor = 0x244209, .sauceColors = verdeRamp},
    {.id = "sourcream",  .pieceName = "topping_sauce_chunk",      .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 3, .collisionPaddingY = 3, .maxSpeed = 7, .nudgeAmount = 1, .dropRate = 1, .capacity = 100, .radius = 6, .isSauce = true, .sauceGlowColor = 0x333333, .sauceColors = sourcreamRamp, .thicknessDone = thick, .thicknessFall = thickFalling},
    {.id = "hot",        .pieceName = "topping_sauce_chunk",      .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 3, .collisionPaddingY = 3, .maxSpeed = 9, .nudgeAmount = 1, .dropRate = 1, .capacity = 100, .radius = 6, .isSauce = true, .sauceGlowColor = 0x481D00, .sauceColors = hotRamp},
    {.id = "special",    .pieceName = "topping_sauce_chunk",      .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 3, .collisionPaddingY = 3, .maxSpeed = 9, .nudgeAmount = 1, .dropRate = 1, .capacity = 100, .radius = 6, .isSauce = true, .sauceGlowColor = 0x432136, .sauceColors = specialRamp},
    {.id = "nacho",      .pieceName = "topping_sauce_chunk",      .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 3, .collisionPaddingY = 3, .maxSpeed = 7, .nudgeAmount = 1, .dropRate = 1, .capacity = 100, .radius = 6, .isSauce = true, .sauceGlowColor = 0x58350E, .sauceColors = nachoRamp, .thicknessDone = thick, .thicknessFall = thickFalling},
    {.id = "mild",       .pieceName = "topping_sauce_chunk",      .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 3, .collisionPaddingY = 3, .maxSpeed = 9, .nudgeAmount = 1, .dropRate = 1, .capacity = 100, .radius = 6, .isSauce = true, .sauceGlowColor = 0x481D00, .sauceColors = mildRamp},
    {.id = "beef",       .pieceName = "meat_beef_chunk",          .rotationMin = 0,   .rotationMax = 360, .collisionPaddingX = 8, .collisionPaddingY = 8, .maxSpeed = 6, .nudgeAmount = 4, .dropRate = 1, .capacity = 50,  .radius = 8, .isMeat = true},
}};
// clang-format on

}  // namespace tacoGame::toppingTable
