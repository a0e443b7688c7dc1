/*
 * Chooses the day's customers when constructed and then sends them in one by one.
 * startSpawningCustomers derives the spacing from the lineup's length and must run before
 * updateManager, which compares the frames since the last arrival with it. spawnCustomer takes the
 * next number from the lineup, with totalCustomers serving as both the count so far and the next
 * index. The order, wait and leave lines hold the customers present; they influence the timing,
 * the standing positions and the end of the day.
 */
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/core/Training.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/MovieClip.h"
#include "host/Random.h"
#include "host/Runtime.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/models/Customer.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/OrderScreen.h"
#include "top/customerMC.h"

namespace tacoGame {

namespace {

using quendral::Tracer;

bool contains(const std::vector<int>& list, int n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}

void removeValue(std::vector<int>& list, int n) {
    list.erase(std::remove(list.begin(), list.end(), n), list.end());
}

// The lobby item that gives a waiting place its animation, by place.
struct WaitingActivity {
    const char* item;
    const char* label;
};
// The index is the place in waitline, so an item animates whoever stands there. Customers beyond
// the sixth place are left alone.
constexpr std::array<WaitingActivity, 6> waitingActivities = {{
    {"newspaper", "readpaper"},
    {"tv", "watchtv"},
    {"arcade", "playgame"},
    {"gumball", "chewgum"},
    {"jukebox", "dance"},
    {"coffee", "drinkcoffee"},
}};

}  // namespace

// Setup reads userData, and customerData on any day but the first, so both must exist before
// construction.
CustomerManager::CustomerManager(GameModule& game) : gameObj(game) {
    totalCustomers = 0;
    setupManager();
}

CustomerManager::~CustomerManager() = default;

void CustomerManager::setupManager() {
    orderline.clear();
    leaveline.clear();
    waitline.clear();
    customerLineup.clear();
    // The arrival rules are the day's, not the training flag's.
    if (gameObj.userData->currentDay == 1) {
        trainingLineup();
    } else {
        decideLineup();
    }
}

void CustomerManager::trainingLineup() {
    customerLineup = {9, 12};
}

void CustomerManager::decideLineup() {
    UserData& user = *gameObj.userData;
    CustomerData& roster = *gameObj.customerData;
    const int rank = std::clamp(user.getRank(), 1, 10);
    // One place is held back for the closer. With 6 customers k is 5: the newest and a topping
    // customer take two, three are drawn at random, and the closer makes six.
    int k = numberOfCustomers[static_cast<std::size_t>(rank)] - 1;
    std::vector<int> pool = user.getCustomerPool(k);
    const int newest = user.getNewestCustomer();
    const int closer = user.getCloserCustomer();
    Tracer::debug("Customer pool:", pool);
    Tracer::debug("Newest customer:", newest);
    Tracer::debug("Closer:", closer);

    if (newest > 0) {
        customerLineup.push_back(newest);
        removeValue(pool, newest);
        --k;
        if (user.alreadyEarnedCustomer(newest)) {
            showNewCustomer = false;
        } else {
            showNewCustomer = true;
            showNewCustomerNum = newest;
        }
    }
    const std::string reveal = user.getToppingToReveal();
    // No extra customer is needed when the newest one already orders the topping to reveal.
    if (reveal != "none" && !(newest > 0 && roster.customersHaveTopping(newest, reveal))) {
        const int c = roster.getCustomerWithTopping(reveal, pool);
        if (c > 0 && !contains(customerLineup, c)) {
            customerLineup.push_back(c);
            removeValue(pool, c);
            --k;
        }
    }
    host::Random& random = gameObj.runtime().random();
    // An exhausted pool ends the draws: a short lineup beats a missing customer.
    for (int i = 0; i < k && !pool.empty(); ++i) {
        // A draw of 0.5 from a pool of 7 gives index 3. The chosen entry is then erased, so it
        // cannot be drawn again.
        const auto j =
            static_cast<std::size_t>(std::floor(random.next() * static_cast<double>(pool.size())));
        customerLineup.push_back(pool[j]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(j));
    }
    customerLineup.push_back(closer);
    showNoZanbo = user.readyToShowZanbo() && !user.isEveryoneGold();
    Tracer::debug("Lineup:", customerLineup);
}

void CustomerManager::startSpawningCustomers() {
    totalTime = GameModule::timePerDay;
    const int gaps = lineupLength() - 1;
    // A lineup of one (or none) has nothing to space out; it waits as long as the longest
    // regular spacing.
    spawnTiming = gaps > 0 ? std::min(totalTime / gaps, longestSpawnTiming) : longestSpawnTiming;
    // Keeps the early-arrival gap from exceeding the regular one on a crowded day.
    minSpawnTiming = std::min(minimumSpawnTiming, spawnTiming);
    // Day 1 sends its first customer in at a training step instead.
    if (gameObj.userData->currentDay != 1) {
        spawnCustomer();
    }
}

void CustomerManager::updateManager() {
    if (gameObj.userData->currentDay == 1) {
        if (gameObj.training) {
            // The training step can last many frames; the empty order line keeps it from sending
            // in another customer on each of them.
            if (trainingAt(gameObj, TrainingStep::firstCustomer) && orderline.empty()) {
                spawnCustomer();
            }
        } else {
            // Attempted every frame after training; the length check in spawnCustomer ends it once
            // the lineup is used up.
            spawnCustomer();
        }
        return;
    }
    if (totalCustomers >= lineupLength()) {
        return;
    }
    const int now = gameObj.controls->gameplayTimer;
    const int since = now - lastSpawnTime;
    // A customer comes at once into an empty lobby, early when nobody is ordering and a shorter
    // gap has passed, or at the full spacing regardless of the lines.
    if ((orderline.empty() && waitline.empty() && leaveline.empty()) ||
        (since >= minSpawnTiming && orderline.empty()) ||
        (since >= firstSpawnTiming && orderline.empty() && totalCustomers == 1) ||
        since >= spawnTiming) {
        spawnCustomer();
    }
}

void CustomerManager::spawnCustomer() {
    if (totalCustomers >= lineupLength()) {
        return;
    }
    const int number = customerLineup[static_cast<std::size_t>(totalCustomers)];
    OrderScreen& counter = *gameObj.orderScreen;
    counter.clicksToStation = 0;
    // Must precede the increment, while totalCustomers is still the index of the customer about to
    // enter.
    if (totalCustomers == lineupLength() - 1) {
        counter.lastCustomerSign.gotoAndPlay(2);
    }
    ++totalCustomers;
    Customer::create(gameObj, number);
    gameObj.hud->showCustomerAlert();
    lastSpawnTime = gameObj.controls->gameplayTimer;
}

std::shared_ptr<Customer> CustomerManager::getWaitingCustomer(int type) {
    for (const auto& c : waitline) {
        if (c->customerType == type) {
            return c;
        }
    }
    for (const auto& c : leaveline) {
        if (c->customerType == type) {
            // `c` refers into leaveline, which the move may change, so a copy keeps the customer
            // alive for the return.
            auto found = c;
            found->moveToWaitLine();
            return found;
        }
    }
    return nullptr;
}

void CustomerManager::deleteCustomer(Customer& customer) {
    auto it = std::find_if(waitline.begin(), waitline.end(),
                           [&](const auto& c) { return c.get() == &customer; });
    if (it == waitline.end()) {
        // Not waiting: only destroyed. Its entry elsewhere keeps it alive until tear-down.
        customer.destroy();
        return;
    }
    // Ownership is taken before the erase so that the customer survives until destroy. Removing
    // place 1 of 4 moves up only the two behind it.
    auto entry = std::move(*it);
    const auto from = static_cast<std::size_t>(it - waitline.begin());
    waitline.erase(it);
    shiftCustomersInWaitLine(from);
    entry->destroy();
}

// One customer still in the wait line counts as out of customers; any in the other lines do not.
bool CustomerManager::outOfCustomers() const {
    return totalCustomers == lineupLength() && waitline.size() <= 1 && leaveline.empty() &&
           orderline.empty();
}

void CustomerManager::shiftCustomersInOrderLine() {
    // A copy: a bubble shown on the way may reach back into the line.
    const auto line = orderline;
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i]->shiftInOrderLine(OrderScreen::orderLineTargetX +
                                  OrderScreen::customerSpacing * static_cast<double>(i));
    }
}

void CustomerManager::shiftCustomersInWaitLine(std::size_t from) {
    for (std::size_t i = from; i < waitline.size(); ++i) {
        waitline[i]->shiftInWaitLine(OrderScreen::waitLineTargetX +
                                     OrderScreen::customerSpacing * static_cast<double>(i));
    }
}

void CustomerManager::updateCustomersForBonuses() {
    const UserData& user = *gameObj.userData;
    for (std::size_t i = 0; i < waitline.size() && i < waitingActivities.size(); ++i) {
        Customer& c = *waitline[i];
        if (c.isWalking || !c.clip) {
            continue;
        }
        if (user.hasBonus(waitingActivities[i].item)) {
            c.clip->gotoAndPlay(waitingActivities[i].label);
        } else {
            const int frame = c.clip->currentFrame();
            // A customer already inside the standing loop is left there, since jumping to "stand"
            // on each call would restart the animation.
            if (frame < customerMC::standLoopFirst || frame > customerMC::standLoopLast) {
                c.clip->gotoAndPlay("stand");
            }
        }
    }
}

void CustomerManager::destroy() {
    for (auto* line : {&waitline, &leaveline, &orderline}) {
        for (const auto& c : *line) {
            c->destroy();
        }
    }
    waitline.clear();
    leaveline.clear();
    orderline.clear();
}

}  // namespace tacoGame
