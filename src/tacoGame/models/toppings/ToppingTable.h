#pragma once
// Parameters of every topping and sauce, one row each; each row makes the class Topping_<id>.
#include <array>
#include <cstdint>
#include <span>

namespace tacoGame::toppingTable {

inline constexpr std::array<std::uint32_t, 17> verdeRamp = {
    0x61B118, 0x61B318, 0x61B518, 0x61B718, 0x61B918, 0x61BB18, 0x61BD18, 0x61BF18, 0x61C118,
    0x61C318, 0x61C518, 0x61C718, 0x61C918, 0x61CB18, 0x61CD18, 0x61CF18, 0x61D118};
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
inline constexpr std::array<std::uint32_t, 17> mildRamp = {
    0xFF5F11, 0xFF6111, 0xFF6311, 0xFF6511, 0xFF6711, 0xFF6911, 0xFF6B11, 0xFF6D11, 0xFF6F11,
    0xFF7211, 0xFF7411, 0xFF7611, 0xFF7811, 0xFF7A11, 0xFF7C11, 0xFF7E11, 0xFF8011};
inline constexpr std::span<const std::uint32_t> noRamp{};

inline constexpr std::array<double, 6> thin = {5, 6, 7, 8, 9, 10};
inline constexpr std::array<double, 6> thinFalling = {1, 2, 3, 4, 5, 6};
inline constexpr std::array<double, 6> thick = {7, 8, 9, 10, 11, 12};
inline constexpr std::array<double, 6> thickFalling = {3, 4, 5, 6, 7, 8};

}  // namespace tacoGame::toppingTable

// X(id, piece art, rotation min, rotation max, collisionPaddingX, collisionPaddingY, maxSpeed,
//   nudgeAmount, dropRate, capacity, radius, isSauce, isMeat, sauceGlowColor, colour ramp,
//   widths landed, widths falling)
// clang-format off
#define TACO_TOPPING_TABLE(X) \
    X(jalapenos,  "topping_jalapenos_chunk",  -40, 40,  6, 5, 8, 8, 2, 50,  7, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(tomatoes,   "topping_tomatoes_chunk",     0, 360, 6, 5, 8, 8, 2, 50,  7, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(whiterice,  "topping_whiterice_chunk",    0, 360, 6, 5, 8, 4, 1, 50,  6, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(lettuce,    "topping_lettuce_chunk",    -40, 40,  7, 7, 8, 6, 2, 50,  5, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(peppers,    "topping_peppers_chunk",    -40, 40,  8, 4, 8, 6, 2, 30,  5, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(blackbeans, "topping_blackbeans_chunk",   0, 360, 6, 5, 8, 4, 2, 50,  8, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(guacamole,  "topping_guacamole_chunk",    0, 360, 8, 8, 6, 3, 1, 50,  8, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(cheese,     "topping_cheese_chunk",     -40, 40,  8, 3, 8, 5, 1, 60,  5, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(pintobeans, "topping_pintobeans_chunk",   0, 360, 6, 5, 8, 4, 2, 50,  8, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(onions,     "topping_onions_chunk",       0, 360, 6, 4, 8, 6, 2, 50,  7, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(brownrice,  "topping_brownrice_chunk",    0, 360, 6, 5, 8, 4, 1, 50,  6, false, false, 0x000000, noRamp, thin, thinFalling) \
    X(verde,      "topping_sauce_chunk",        0, 360, 3, 3, 9, 1, 1, 100, 6, true,  false, 0x244209, verdeRamp, thin, thinFalling) \
    X(sourcream,  "topping_sauce_chunk",        0, 360, 3, 3, 7, 1, 1, 100, 6, true,  false, 0x333333, sourcreamRamp, thick, thickFalling) \
    X(hot,        "topping_sauce_chunk",        0, 360, 3, 3, 9, 1, 1, 100, 6, true,  false, 0x481D00, hotRamp, thin, thinFalling) \
    X(special,    "topping_sauce_chunk",        0, 360, 3, 3, 9, 1, 1, 100, 6, true,  false, 0x432136, specialRamp, thin, thinFalling) \
    X(nacho,      "topping_sauce_chunk",        0, 360, 3, 3, 7, 1, 1, 100, 6, true,  false, 0x58350E, nachoRamp, thick, thickFalling) \
    X(mild,       "topping_sauce_chunk",        0, 360, 3, 3, 9, 1, 1, 100, 6, true,  false, 0x481D00, mildRamp, thin, thinFalling) \
    X(beef,       "meat_beef_chunk",            0, 360, 8, 8, 6, 4, 1, 50,  8, false, true,  0x000000, noRamp, thin, thinFalling)
// clang-format on
