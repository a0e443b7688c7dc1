#pragma once
// The parameter record of one topping or sauce: how its pieces look, fall, collide and tilt,
// how a sauce is drawn, and how many pieces one selection pours.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/ClassRegistry.h"

namespace tacoGame {

class Topping {
  public:
    // The defaults; a plain Topping stands for "nothing poured yet". Each Topping_<id> sets its
    // own values in setupVars, which its constructor runs once the defaults are in place.
    Topping() = default;
    virtual ~Topping() = default;
    Topping(const Topping&) = default;
    Topping& operator=(const Topping&) = default;

    virtual void setupVars() {}

    // The record of an item id, made from the class "tacoGame.models.toppings.Topping_" + id.
    // Throws host::MissingClass for an id without a class.
    static std::unique_ptr<Topping> create(std::string_view id);
    static bool has(std::string_view id);
    static std::string className(std::string_view id);

    // Line width of a segment of this length, landed or still falling.
    double sauceThicknessFor(double length, bool landed) const;

    bool operator==(const Topping&) const = default;

    std::string type = "topping";
    std::string pieceName = "movieclipname";
    double radius = 20;
    double collisionPaddingX = 10;
    double collisionPaddingY = 7;
    double rotationMin = 0;
    double rotationMax = 360;
    double nudgeAmount = 5;
    double dropRate = 1;
    double maxSpeed = 12;
    bool isSauce = false;
    bool isMeat = false;
    std::uint32_t sauceGlowColor = 0x000000;
    double capacity = 50;
    std::vector<std::uint32_t> sauceColors;
    std::vector<double> sauceThicknessDone = {5, 6, 7, 8, 9, 10};
    std::vector<double> sauceThicknessFall = {1, 2, 3, 4, 5, 6};
};

using ToppingClassRegistry = host::ClassRegistry<Topping>;

// Registers every Topping_<id> under its class name.
void registerToppingClasses(ToppingClassRegistry& registry);
// The registry with every topping class in it, filled once.
const ToppingClassRegistry& toppingClasses();

}  // namespace tacoGame
