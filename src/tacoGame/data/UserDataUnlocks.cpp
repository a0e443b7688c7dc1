// The unlock rules of a day's close and the lineup helpers.
#include "tacoGame/data/UserData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserDataEntries.h"

namespace tacoGame {

using entries::entryAt;
using entries::entryLimit;
using entries::setEntry;
using entries::text;
using quendral::Tracer;

void UserData::unlockCustomerAndTopping(bool rankRose) {
    // Tested before the unlocks below, so it judges the state the day ended with.
    if (readyToShowZanbo() && isEveryoneGold()) {
        Tracer::debug(">> Unlock Zanbo Ferrick!");
        setEntry(customersUnlocked, finalCustomer, 1);
    }
    if (currentDay == 1) {
        // The first number after the closers, the starters and the fillers, so this customer is
        // not one the filler loop hands out.
        const int customer = closerCustomers + initialCustomers + fillerCustomers + 1;
        setEntry(toppingsUnlocked, 10, 1);
        setEntry(customersUnlocked, customer, 1);
        Tracer::debug(">> Unlock Customer " + text(customer) + " and Chicken!");
    }
    if (rankRose) {
        // Stays empty for ranks without a customer of their own, such as 3 or 5; up to rank 14
        // those bring a topping only.
        std::optional<int> customer;
        switch (myRank) {
            case 2:
                customer = 20;
                break;
            case 4:
                customer = 21;
                break;
            case 8:
                customer = 22;
                break;
            case 10:
                customer = 23;
                break;
            case 12:
                customer = 24;
                break;
            default:
                break;
        }
        if (customer) {
            setEntry(customersUnlocked, *customer, 1);
            Tracer::debug(">> Unlock Customer " + text(*customer) + "!");
        } else if (myRank >= 15) {
            // Rank 15 gives customer 25, rank 16 gives 26. The sum is made in 64 bits so that a
            // huge stored rank can't overflow, and the limit leaves finalCustomer to the gold
            // check above.
            const std::int64_t candidate = std::int64_t{myRank} + 10;
            if (candidate < finalCustomer) {
                setEntry(customersUnlocked, static_cast<int>(candidate), 1);
                Tracer::debug(">> Unlock Customer " + text(candidate) + "!");
            } else {
                Tracer::debug(">> Ran out of customers, there is no Customer " + text(candidate) +
                              " to unlock here.");
            }
        }
        // Rank 2 unlocks topping 11 and rank 14 topping 23; topping 10 already came with day 1.
        if (myRank >= 2 && myRank <= 14) {
            const int item = myRank + 9;
            setEntry(toppingsUnlocked, item, 1);
            Tracer::debug(">> Unlock Topping " + text(item) + "!");
        }
    } else if (myRank != 1) {
        // A close without a new rank releases at most one filler, the lowest still locked. At rank
        // 1 there is none.
        const int first = closerCustomers + initialCustomers + 1;
        for (int n = first; n < first + fillerCustomers; ++n) {
            if (entryAt(customersUnlocked, n) != 1) {
                setEntry(customersUnlocked, n, 1);
                // The logged filler number counts from 1 only while closerCustomers +
                // initialCustomers is 13.
                Tracer::debug(">> Filler Customer " + text(n - 13) + " -- Unlock Customer " +
                              text(n) + "!");
                break;
            }
        }
    }
}

// Being unlocked is not enough: the last regular must also have a recorded first visit.
bool UserData::readyToShowZanbo() const {
    return entryAt(customersUnlocked, lastRegularBeforeFinal) == 1 &&
           entryAt(customerFirstVisit, lastRegularBeforeFinal) > 0;
}

// Closers are left out. One regular below three seals, locked or not, makes the answer false.
bool UserData::isEveryoneGold() const {
    for (int n = closerCustomers + 1; n <= lastRegularBeforeFinal; ++n) {
        if (entryAt(customerSeals, n) < 3) {
            return false;
        }
    }
    return true;
}

bool UserData::isRegularUnlocked(int n) const {
    return entryAt(customersUnlocked, n) == 1;
}

// Takes every unlocked regular below three seals, then tops up at random from the gold ones. The
// result can be longer than wanted, or shorter when too few customers are unlocked.
std::vector<int> UserData::getCustomerPool(int wanted) {
    std::vector<int> pool;
    std::vector<int> candidates;
    for (int n = closerCustomers + 1; n <= finalCustomer; ++n) {
        if (!isRegularUnlocked(n)) {
            continue;
        }
        (entryAt(customerSeals, n) < 3 ? pool : candidates).push_back(n);
    }
    if (static_cast<int>(pool.size()) < wanted) {
        Tracer::debug("Not Enough Non-Gold Customers! Grab from the full pool.");
        auto& random = gameObj.runtime().random();
        while (static_cast<int>(pool.size()) < wanted && !candidates.empty()) {
            const auto count = static_cast<double>(candidates.size());
            auto position = static_cast<std::size_t>(std::floor(random.next() * count));
            // With 4 candidates a draw of 0.99 gives position 3. A draw of 1.0 would give 4, one
            // past the end, and is pulled back to 3.
            position = std::min(position, candidates.size() - 1);
            pool.insert(pool.begin(), candidates[position]);
            // Removing the pick keeps the same customer from being drawn twice.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(position));
        }
    }
    std::sort(pool.begin(), pool.end());
    return pool;
}

// An unlocked customer without a first visit wins at once, lowest number first. Otherwise the
// latest first-visit day wins, ties going to the lower number; 0 means nobody is unlocked.
int UserData::getNewestCustomer() const {
    int kept = 0;
    int keptDay = std::numeric_limits<int>::min();
    for (int n = closerCustomers + 1; n <= finalCustomer; ++n) {
        if (!isRegularUnlocked(n)) {
            continue;
        }
        const int day = entryAt(customerFirstVisit, n);
        if (day == 0) {
            return n;
        }
        if (kept == 0 || day > keptDay) {
            kept = n;
            keptDay = day;
        }
    }
    return kept;
}

int UserData::getCloserCustomer() const {
    // Rotates through the closers by day: with 7 of them, day 8 gives 1 and day 7 gives remainder
    // 0, which stands for closer 7. The second modulo keeps a negative day in range.
    const auto closer =
        static_cast<int>(((currentDay % closerCustomers) + closerCustomers) % closerCustomers);
    return closer == 0 ? closerCustomers : closer;
}

bool UserData::alreadyEarnedCustomer(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= customersUnlocked.size() ||
        static_cast<std::size_t>(n) >= customerFirstVisit.size()) {
        return false;
    }
    return isRegularUnlocked(n) && entryAt(customerFirstVisit, n) > 0;
}

// Counts the visitor even when the number is no customer's, but touches the lists only for a valid
// one, unlocking a customer who is still locked.
void UserData::addToCustomersToday(int n) {
    ++todayCustomers;
    if (!isCustomerNumber(n)) {
        return;
    }
    if (!isRegularUnlocked(n)) {
        setEntry(customersUnlocked, n, 1);
    }
    // Testing the visits too lets a starter's preset first day be replaced by the real one. Once
    // both entries are nonzero the day stays fixed.
    if (entryAt(customerFirstVisit, n) == 0 || entryAt(customerVisits, n) == 0) {
        setEntry(customerFirstVisit, n,
                 static_cast<int>(std::clamp<std::int64_t>(currentDay, 0, entryLimit)));
    }
}

}  // namespace tacoGame
