#pragma once
// The day's customers: who comes (the lineup and its announcement flags, decided when the day
// is built), when each is sent in, and the lobby's three lines: the order line in front of the
// counter, the leave line of customers walking off after ordering and the wait line of those
// waiting for their taco.
#include <array>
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

    void setupManager();
    void trainingLineup();
    void decideLineup();
    void startSpawningCustomers();
    void updateManager();
    void spawnCustomer();
    // The customer with that roster number waiting for a taco; one still walking off is moved
    // into the wait line at once. Null when there is none.
    std::shared_ptr<Customer> getWaitingCustomer(int type);
    void deleteCustomer(Customer& customer);
    bool outOfCustomers() const;
    void shiftCustomersInOrderLine();
    void shiftCustomersInWaitLine(std::size_t from = 0);
    void updateCustomersForBonuses();
    void destroy();

    int lineupLength() const { return static_cast<int>(customerLineup.size()); }

    GameModule& gameObj;
    std::vector<int> customerLineup;  // roster numbers in order of arrival; the closer last
    // Lineup size by rank (index min(rank, 10)).
    static constexpr std::array<int, 11> numberOfCustomers = {4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8};
    int totalCustomers = 0;
    std::vector<std::shared_ptr<Customer>> orderline;  // front first
    std::vector<std::shared_ptr<Customer>> leaveline;  // in the order they left
    std::vector<std::shared_ptr<Customer>> waitline;   // front first
    int totalTime = 0;
    int spawnTiming = 0;
    int minSpawnTiming = 0;
    static constexpr int firstSpawnTiming = 750;
    int lastSpawnTime = 0;
    bool showNewCustomer = false;
    int showNewCustomerNum = 1;
    bool showNoZanbo = false;

    // Spacing of a lineup too short to space by the day's length.
    static constexpr int longestSpawnTiming = 1500;
    static constexpr int minimumSpawnTiming = 1200;
};

}  // namespace tacoGame
