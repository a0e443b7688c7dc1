#pragma once
// Where the close-up stations place what they receive: the customer at the order-taking and the
// serving counter, the served taco on the serving tray. Only the places, so that the customer and
// the taco need not know the stations.
#include <optional>

namespace host {
class DisplayObjectContainer;
}

namespace tacoGame {

class GameModule;

struct CounterPlace {
    host::DisplayObjectContainer* holder = nullptr;
    double scale = 1;
    double x = 0;
    double y = 0;
};

// None outside a day.
std::optional<CounterPlace> takeOrderPlace(GameModule& game);
std::optional<CounterPlace> receiveOrderPlace(GameModule& game);
std::optional<CounterPlace> servingTrayPlace(GameModule& game);

}  // namespace tacoGame
