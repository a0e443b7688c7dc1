/*
 * Builds the customer records and answers questions about them, from names and colours to what a
 * customer orders today. Index 0 of the record list is the placeholder, so customer numbers are
 * used as indexes directly. An order starts from the stored list and is fitted to the items
 * unlocked in the current save, except for customer 1, whose order is drawn from a generator
 * seeded with the day. The gallery text and the topping searches go through getCustomerOrder, so
 * they see the fitted order. Drawing the critic's order resets the shared randomSeed.
 */
#include "tacoGame/data/CustomerData.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/Workers.h"
#include "tacoGame/data/customers/Customers.h"
#include "tacoGame/managers/MeatManager.h"

namespace tacoGame {

namespace {

constexpr double kParkMillerModulus = 2147483647.0;

// Compares the first id of an entry only; the empty test must come first because front() on an
// empty vector is undefined.
bool orderHolds(const Order& order, std::string_view id) {
    return std::any_of(order.begin(), order.end(), [&](const std::vector<std::string>& entry) {
        return !entry.empty() && entry.front() == id;
    });
}

}  // namespace

CustomerData::CustomerData(GameModule& game)
    : customersIncluded(customerClassNames().begin(), customerClassNames().end()), gameObj(game) {
    setupCustomerData();
}

// The placeholder goes in first so that row 1 of the roster lands at index 1. Clearing first lets
// a second call rebuild the list instead of doubling it.
void CustomerData::setupCustomerData() {
    customerDataFiles.clear();
    customerDataFiles.push_back(std::make_unique<CustomerDataFile>());
    const auto& classes = customerClasses();
    for (std::string_view name : customersIncluded) {
        customerDataFiles.push_back(classes.create(name));
    }
}

// Relies on setupCustomerData having run, since front() needs at least the placeholder.
const CustomerDataFile& CustomerData::record(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= customerDataFiles.size()) {
        return *customerDataFiles.front();
    }
    return *customerDataFiles[static_cast<std::size_t>(n)];
}

// Without user data the player counts as the first worker, so the second worker's name comes back.
std::string CustomerData::otherWorkerName() const {
    const std::string_view worker =
        gameObj.userData ? std::string_view(gameObj.userData->whichCharacter) : firstWorker;
    // "corvin", the first worker's name, counts as the first worker's id.
    const bool first = worker == workerRows[0].id || worker == "corvin";
    return std::string(workerRows[first ? 1 : 0].name);
}

std::string CustomerData::getCustomerName(int n) const {
    const auto& r = record(n);
    return r.customerName == workerTwinName ? otherWorkerName() : r.customerName;
}

std::string CustomerData::getCustomerClipName(int n) const {
    const auto& r = record(n);
    // The test is on customerName, not on the clip name, so both getters switch to the other
    // worker for the same row.
    return r.customerName == workerTwinName ? otherWorkerName() : r.customerClipName;
}

std::string CustomerData::getCustomerFirstGame(int n) const {
    return record(n).customerFirstGame;
}

std::string CustomerData::getCustomerColor(int n) const {
    return record(n).thumbColor;
}

bool CustomerData::isCloser(int n) const {
    return record(n).isCloser;
}

int CustomerData::getCustomerIndex(std::string_view name) const {
    // Starts at 1, so "Placeholder" is not found. The twin row is found by workerTwinName, not by
    // the name getCustomerName gives for it.
    for (std::size_t i = 1; i < customerDataFiles.size(); ++i) {
        if (customerDataFiles[i]->customerName == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// With no user data everything counts as locked.
bool CustomerData::unlocked(std::string_view id) const {
    return gameObj.userData && gameObj.userData->hasTopping(id);
}

Order CustomerData::getCustomerOrder(int n) {
    Order result;
    if (n == 1) {
        result = getFoodCriticOrder();
    } else {
        for (const auto& entry : record(n).customerOrder) {
            if (entry.empty()) {
                continue;
            }
            const std::string& id = entry.front();
            if (unlocked(id)) {
                result.push_back(entry);
            } else if (id == "soft" || id == "pita" || id == "hard") {
                // "hard" is a starting item; a slot that stores it locked still gets a shell.
                result.push_back({"hard"});
            } else if (MeatManager::isMeat(id)) {
                // Locked pork becomes chicken if that is unlocked, else beef; locked steak becomes
                // beef directly.
                const bool chicken = id == "pork" && unlocked("chicken");
                result.push_back({chicken ? "chicken" : "beef"});
            }
        }
    }
    // Only an order of exactly two entries is filled up: customer 6 gets tomatoes, 4 gets mild, 5
    // gets lettuce. The filler is not checked against the unlocked items.
    if (result.size() == 2) {
        result.push_back({n % 3 == 0 ? "tomatoes" : n % 2 == 0 ? "mild" : "lettuce"});
    }
    return result;
}

double CustomerData::randomize() {
    // The product stays below 2^53, so the double arithmetic is exact. From seed 1 the next state
    // is 16807 and the draw about 0.0000078.
    randomSeed = std::fmod(randomSeed * 16807.0, kParkMillerModulus);
    return randomSeed / kParkMillerModulus + 2.33e-10;
}

// Reseeding on each call makes the order repeatable within a day, as long as the unlocked items
// stay the same.
Order CustomerData::getFoodCriticOrder() {
    // A state of 0 (or a multiple of the modulus) would stay 0 for ever; the day is at least 1
    // in every slot, and a day past the modulus wraps.
    const double day = gameObj.userData ? static_cast<double>(gameObj.userData->currentDay) : 1;
    double seed = std::fmod(std::trunc(day), kParkMillerModulus);
    if (seed < 1) {
        seed = 1;
    }
    setRandomSeed(seed);

    auto candidates = [this](std::span<const std::string_view> list) {
        std::vector<std::string_view> out;
        for (std::string_view id : list) {
            if (unlocked(id)) {
                out.push_back(id);
            }
        }
        return out;
    };
    auto pick = [this](const std::vector<std::string_view>& list, std::string_view fallback) {
        // The number is drawn before the empty check, so a pick uses up one draw even when it
        // falls back.
        const double r = randomize();
        if (list.empty()) {
            return fallback;
        }
        const auto index =
            static_cast<std::size_t>(std::floor(r * static_cast<double>(list.size())));
        return list[std::min(index, list.size() - 1)];
    };

    const auto shells = candidates(criticShells);
    const auto meats = candidates(criticMeats);
    const auto toppings = candidates(criticToppings);

    // Draw order is shell, meat, then five toppings; changing it would change the order a given
    // day produces.
    Order order;
    order.push_back({std::string(pick(shells, "hard"))});
    order.push_back({std::string(pick(meats, "beef"))});
    // "none" is no candidate, so the first topping is accepted as drawn. Only neighbours must
    // differ; a topping may return later.
    std::string_view previous = "none";
    for (int i = 0; i < 5; ++i) {
        std::string_view topping = pick(toppings, "tomatoes");
        // Drawing again can only give something else when there are two candidates or more.
        while (topping == previous && toppings.size() > 1) {
            topping = pick(toppings, "tomatoes");
        }
        order.push_back({std::string(topping)});
        previous = topping;
    }

    std::string line = "Food Critic's Order: ";
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        line += order[i].front();
    }
    quendral::Tracer::log(line);
    return order;
}

// For customer 1 the order is still drawn, which reseeds the generator and logs a line, though the
// text is fixed.
std::string CustomerData::getCustomerToppingString(int n) {
    const Order order = getCustomerOrder(n);
    if (n == 1) {
        return "Trying everything!";
    }
    std::vector<std::string> names;
    for (const auto& entry : order) {
        if (entry.empty()) {
            continue;
        }
        const auto shown = UserData::shownNameOf(entry.front());
        if (!shown) {
            continue;
        }
        // Repeated items are named once, in order of first appearance.
        if (std::find(names.begin(), names.end(), *shown) == names.end()) {
            names.emplace_back(*shown);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += i + 1 == names.size() ? " and " : ", ";
        }
        text += names[i];
    }
    return text;
}

bool CustomerData::customersHaveTopping(int n, std::string_view id) {
    return customersHaveTopping(std::vector<int>{n}, id);
}

bool CustomerData::customersHaveTopping(const std::vector<int>& customers, std::string_view id) {
    return std::any_of(customers.begin(), customers.end(),
                       [&](int n) { return orderHolds(getCustomerOrder(n), id); });
}

// Returns the customer number itself, not its position in `customers`; the first match in list
// order wins.
int CustomerData::getCustomerWithTopping(std::string_view id, const std::vector<int>& customers) {
    for (int n : customers) {
        if (orderHolds(getCustomerOrder(n), id)) {
            return n;
        }
    }
    return -1;
}

}  // namespace tacoGame
