/*
 * Turns a table row into a topping class at compile time. Constructing a ToppingOf<Row> runs
 * setupVars(), which copies the row into the members inherited from Topping.
 */
#pragma once
// The classes Topping_<id>, one per row of ToppingTable.h, registered under
// "tacoGame.models.toppings.Topping_<id>".
#include <cstddef>
#include <string>

#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/models/toppings/ToppingTable.h"

namespace tacoGame {

// The class of topping row `Row`.
template <std::size_t Row>
class ToppingOf final : public Topping {
  public:
    // The base constructor cannot reach this override, so the call has to be made here.
    ToppingOf() { ToppingOf::setupVars(); }
    void setupVars() override {
        // Row must be below the table's size, as this index is not checked at run time.
        const toppingTable::ToppingRow& row = toppingTable::toppingRows[Row];
        type = std::string(row.id);
        pieceName = std::string(row.pieceName);
        rotationMin = row.rotationMin;
        rotationMax = row.rotationMax;
        collisionPaddingX = row.collisionPaddingX;
        collisionPaddingY = row.collisionPaddingY;
        maxSpeed = row.maxSpeed;
        nudgeAmount = row.nudgeAmount;
        dropRate = row.dropRate;
        capacity = row.capacity;
        radius = row.radius;
        isSauce = row.isSauce;
        isMeat = row.isMeat;
        sauceGlowColor = row.sauceGlowColor;
        // assign() replaces the old contents, so a repeated setupVars() does not lengthen the
        // lists.
        sauceColors.assign(row.sauceColors.begin(), row.sauceColors.end());
        sauceThicknessDone.assign(row.thicknessDone.begin(), row.thicknessDone.end());
        sauceThicknessFall.assign(row.thicknessFall.begin(), row.thicknessFall.end());
    }
};

}  // namespace tacoGame
