#include "tacoGame/managers/CustomerManager.h"

#include <algorithm>
#include <cmath>

#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"

namespace tacoGame {

CustomerManager::CustomerManager(GameModule& game) : gameObj(game) {
    orderline.clear();
    waitline.clear();
    leaveline.clear();
    if (gameObj.userData->currentDay == 1) {
        customerLineup = {9, 12};  // the training day
    }
}

CustomerManager::~CustomerManager() = default;

void CustomerManager::startSpawningCustomers() {
    dayLength = GameModule::timePerDay;
    const auto gaps = static_cast<double>(customerLineup.size()) - 1;
    const double spacing = gaps > 0 ? std::floor(dayLength / gaps) : 1500;
    spawnSpacing = static_cast<int>(std::min(spacing, 1500.0));
    minSpawnSpacing = std::min(1200, spawnSpacing);
    spawningStarted = true;
    if (!gameObj.training) {
        spawnCustomer();
    }
}

void CustomerManager::updateManager() {}

void CustomerManager::spawnCustomer() {}

bool CustomerManager::outOfCustomers() const {
    return nextCustomerIndex >= static_cast<int>(customerLineup.size()) && orderline.empty() &&
           waitline.empty();
}

void CustomerManager::updateCustomersForBonuses() {}

void CustomerManager::destroy() {
    orderline.clear();
    waitline.clear();
    leaveline.clear();
}

}  // namespace tacoGame
