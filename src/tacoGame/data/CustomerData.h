#pragma once
// The roster of 54 customers (numbered 1 to 54; 0 is the placeholder) and today's orders.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tacoGame/data/CustomerDataFile.h"

namespace tacoGame {

class GameModule;

class CustomerData {
  public:
    explicit CustomerData(GameModule& game);

    void setupCustomerData();

    int getCustomerTotal() const { return static_cast<int>(customerDataFiles.size()) - 1; }
    // Numbers outside 0..54 answer like the placeholder (0).
    std::string getCustomerName(int n) const;
    std::string getCustomerClipName(int n) const;
    std::string getCustomerFirstGame(int n) const;
    std::string getCustomerColor(int n) const;
    bool isCloser(int n) const;
    // The first customer whose stored name is exactly `name`, else -1.
    int getCustomerIndex(std::string_view name) const;

    // Today's order of customer n: locked shells and meats replaced, locked toppings left out,
    // completed to three entries. A new list on every call.
    Order getCustomerOrder(int n);
    // The food critic's order for the current day (seeded with the day number).
    Order getFoodCriticOrder();
    void setRandomSeed(double seed) { randomSeed = seed; }
    // Park-Miller step; the draw lies strictly between 0 and 1.
    double randomize();

    // The gallery's favourites line: "A, B and C".
    std::string getCustomerToppingString(int n);
    bool customersHaveTopping(int n, std::string_view id);
    bool customersHaveTopping(const std::vector<int>& customers, std::string_view id);
    int getCustomerWithTopping(std::string_view id, const std::vector<int>& customers);

    // The critic's candidates, in draw order.
    static constexpr std::string_view criticShells[] = {"soft", "hard", "pita"};
    static constexpr std::string_view criticMeats[] = {"beef", "chicken", "pork", "steak"};
    static constexpr std::string_view criticToppings[] = {
        "tomatoes",  "lettuce", "cheese",  "pintobeans", "guacamole", "blackbeans",
        "jalapenos", "onions",  "peppers", "whiterice",  "brownrice", "hot",
        "mild",      "nacho",   "verde",   "sourcream",  "special"};

    // Worker twin: the roster row whose names follow the worker the player did not choose.
    static constexpr std::string_view workerTwinName = "CorvinOrWynna";

    // The roster's class names, row 1 first.
    std::vector<std::string_view> customersIncluded;
    std::vector<std::unique_ptr<CustomerDataFile>> customerDataFiles;
    double randomSeed = 1;

  private:
    const CustomerDataFile& record(int n) const;
    bool unlocked(std::string_view id) const;
    std::string otherWorkerName() const;

    GameModule& gameObj;
};

}  // namespace tacoGame
