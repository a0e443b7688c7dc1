#pragma once
// The day's customers: the lineup decided when the day is built, the three lines and the
// arrival pacing.
#include <memory>
#include <vector>

namespace tacoGame {

class GameModule;
class Customer;

class CustomerManager {
  public:
    explicit CustomerManager(GameModule& game);
    ~CustomerManager();
    CustomerManager(const CustomerManager&) = delete;
    CustomerManager& operator=(const CustomerManager&) = delete;

    void startSpawningCustomers();
    void updateManager();
    void spawnCustomer();
    bool outOfCustomers() const;
    void updateCustomersForBonuses();
    void destroy();

    GameModule& gameObj;
    std::vector<int> customerLineup;  // roster numbers, in order of arrival
    int nextCustomerIndex = 0;
    std::vector<std::shared_ptr<Customer>> orderline;  // front first
    std::vector<std::shared_ptr<Customer>> waitline;
    std::vector<std::shared_ptr<Customer>> leaveline;
    bool showNewCustomer = false;
    int showNewCustomerNum = 0;
    bool showNoZanbo = false;

    int dayLength = 0;        // frames
    int spawnSpacing = 0;     // frames between regular arrivals
    int minSpawnSpacing = 0;  // frames
    bool spawningStarted = false;
};

}  // namespace tacoGame
