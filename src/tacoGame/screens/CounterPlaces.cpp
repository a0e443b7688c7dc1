/*
 * Each function asks the game for the station that exists at the moment of the call and pairs its
 * holder with that station's fixed scale and position. A missing station gives an empty optional,
 * which callers must test before use. The holder is a borrowed pointer into the station, so fetch
 * the place afresh instead of keeping it.
 */
#include "tacoGame/screens/CounterPlaces.h"

#include "tacoGame/core/GameModule.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/TakeOrderScreen.h"

namespace tacoGame {

std::optional<CounterPlace> takeOrderPlace(GameModule& game) {
    const TakeOrderScreen* station = game.takeOrderScreen.get();
    if (station == nullptr) {
        return std::nullopt;
    }
    return CounterPlace{station->customerHolder(), TakeOrderScreen::customerScale,
                        TakeOrderScreen::customerX, TakeOrderScreen::customerY};
}

std::optional<CounterPlace> receiveOrderPlace(GameModule& game) {
    const GiveOrderScreen* station = game.giveOrderScreen.get();
    if (station == nullptr) {
        return std::nullopt;
    }
    return CounterPlace{station->customerHolder(), GiveOrderScreen::customerScale,
                        GiveOrderScreen::customerX, GiveOrderScreen::customerY};
}

// The tray belongs to the same station as the receiving customer, so the two places are present or
// absent together; only the holder and the placing differ.
std::optional<CounterPlace> servingTrayPlace(GameModule& game) {
    const GiveOrderScreen* station = game.giveOrderScreen.get();
    if (station == nullptr) {
        return std::nullopt;
    }
    return CounterPlace{station->trayHolder(), GiveOrderScreen::trayScale, GiveOrderScreen::trayX,
                        GiveOrderScreen::trayY};
}

}  // namespace tacoGame
