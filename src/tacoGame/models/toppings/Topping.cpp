/*
 * Maps item ids to topping classes through a registry keyed by prefixed class name, and picks
 * sauce line widths by segment length. Creation and lookup build the key with className(), as
 * registration does, so they always agree.
 */
#include "tacoGame/models/toppings/Topping.h"

#include <utility>

#include "tacoGame/models/toppings/Toppings.h"

namespace tacoGame {

namespace {
constexpr std::string_view kClassPrefix = "tacoGame.models.toppings.Topping_";
}

std::string Topping::className(std::string_view id) {
    return std::string(kClassPrefix) + std::string(id);
}

namespace {

template <std::size_t... Row>
void registerRows(ToppingClassRegistry& registry, std::index_sequence<Row...>) {
    (registry.add<ToppingOf<Row>>(Topping::className(toppingTable::kToppings[Row].id)), ...);
}

}  // namespace

void registerToppingClasses(ToppingClassRegistry& registry) {
    registerRows(registry, std::make_index_sequence<toppingTable::kToppings.size()>{});
}

const ToppingClassRegistry& toppingClasses() {
    // Filled on first use, so callers need no set-up call.
    static const ToppingClassRegistry registry = [] {
        ToppingClassRegistry r;
        registerToppingClasses(r);
        return r;
    }();
    return registry;
}

std::unique_ptr<Topping> Topping::create(std::string_view id) {
    return toppingClasses().create(className(id));
}

bool Topping::has(std::string_view id) {
    return toppingClasses().has(className(id));
}

// Shorter segments take later entries: with the default lists, length 12 picks entry 3, giving 8
// landed or 4 falling. Lengths from 25 up use entry 0.
double Topping::sauceThicknessFor(double length, bool landed) const {
    const auto& widths = landed ? sauceThicknessDone : sauceThicknessFall;
    std::size_t entry = 0;
    if (length < 5) {
        entry = 5;
    } else if (length < 10) {
        entry = 4;
    } else if (length < 15) {
        entry = 3;
    } else if (length < 20) {
        entry = 2;
    } else if (length < 25) {
        entry = 1;
    }
    if (widths.empty()) {
        return 0;
    }
    // A list with fewer than six widths falls back to its last one.
    return widths[std::min(entry, widths.size() - 1)];
}

}  // namespace tacoGame
