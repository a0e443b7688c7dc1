/*
 * Builds a badge from loosely typed parameters and keeps its running tally. The constructor reads
 * the goal and the keys that belong to the badge's kind, then the texts, reward and tally display
 * shared by all kinds. Afterwards the tally methods compare progress with `targetAmount`.
 */
#include "tacoGame/data/Challenge.h"

namespace tacoGame {

namespace {

// A missing key or a value of the wrong type leaves `into` untouched, so the defaults in the class
// declaration stand. Numbers are read as double and then cast, so 2.9 becomes 2 in an integer
// field.
template <class T>
void take(const host::Value& params, std::string_view key, T& into) {
    if (!params.is_object()) {
        return;
    }
    const auto it = params.find(key);
    if (it == params.end()) {
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) {
            into = it->template get<std::string>();
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) {
            into = it->template get<bool>();
        }
    } else {
        if (it->is_number()) {
            into = static_cast<T>(it->template get<double>());
        }
    }
}

// A list is copied into a new list; any other value is taken as it is.
host::Value listOr(const host::Value& params, std::string_view key, std::string_view fallback) {
    // The value's type is not checked here, so whoever reads the field must handle both a list and
    // a plain string.
    if (params.is_object()) {
        const auto it = params.find(key);
        if (it != params.end()) {
            return *it;
        }
    }
    return host::Value(std::string(fallback));
}

}  // namespace

Challenge::Challenge(std::string_view kind, const host::Value& params_)
    : challengeType(kind), params(params_) {
    // A kind outside this list keeps a `targetAmount` of 0, even if the parameters give one, so a
    // tally of 0 or more already counts as reaching the goal.
    const bool known = kind == RANK || kind == UPGRADES || kind == SEALS || kind == USETOPPING ||
                       kind == SCORE || kind == RIBBON || kind == SERVICEQUALITY ||
                       kind == SERVECUSTOMERS || kind == PAYDAY || kind == UNLOCKTOPPING ||
                       kind == HAT;
    if (known) {
        take(params, "targetAmount", targetAmount);
    }
    if (kind == UPGRADES) {
        upgrades = listOr(params, "upgrades", "any");
    } else if (kind == SEALS) {
        take(params, "sealType", sealType);
    } else if (kind == USETOPPING) {
        take(params, "topping", topping);
    } else if (kind == SCORE) {
        take(params, "customer", customer);
        take(params, "score", score);
        take(params, "scoreType", scoreType);
    } else if (kind == SERVICEQUALITY) {
        take(params, "percentQuality", percentQuality);
    } else if (kind == SERVECUSTOMERS) {
        customers = listOr(params, "customers", "all");
    } else if (kind == UNLOCKTOPPING) {
        toppings = listOr(params, "toppings", "all");
    } else if (kind == HAT) {
        take(params, "hat", hat);
    }
    take(params, "title", title);
    take(params, "description", description);
    take(params, "rewardMoney", rewardMoney);
    take(params, "showTally", showTally);
}

// True on each call at or past the goal, not just on the one that reaches it: with a target of 5
// and a tally of 4, adding 1 twice returns true both times.
bool Challenge::addToTally(std::int64_t amount) {
    tally += amount;
    return tally >= targetAmount;
}

bool Challenge::setTally(std::int64_t value) {
    tally = value;
    return tally >= targetAmount;
}

// Does nothing unless passed true; the default argument is false, so a bare clearTally() keeps the
// tally.
void Challenge::clearTally(bool really) {
    if (really) {
        tally = 0;
    }
}

}  // namespace tacoGame
