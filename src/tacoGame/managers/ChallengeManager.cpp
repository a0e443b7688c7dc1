/*
 * Keeps a tally for each badge and awards the badge when its goal is met. Game events enter
 * through the record methods, which scan the whole table for rows of their type, update the
 * tallies and pass the outcome to awardIfReached. That method checks the earned flag in UserData,
 * pays out, saves and queues the banner. Some types count events one by one, while topping unlocks
 * and served customers are recounted from UserData on each call. Badge ids are positions in
 * `badges`, so the table's order ties together tallies, saves and awards.
 */
#include "tacoGame/managers/ChallengeManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"

namespace tacoGame {

using host::Value;
using Strings = std::vector<std::string>;

namespace {

// Adds the fields common to every badge on top of the type's own parameters. The common keys are
// written last, so they would replace a key of the same name in kindParams.
Value row(std::int64_t goal, std::int64_t reward, std::string_view title,
          std::string_view description, bool showTally, Value kindParams = Value::object()) {
    Value params = std::move(kindParams);
    params["targetAmount"] = goal;
    params["rewardMoney"] = reward;
    params["title"] = std::string(title);
    params["description"] = std::string(description);
    params["showTally"] = showTally;
    return params;
}

Value with(std::string_view key, Value value) {
    Value params = Value::object();
    params[std::string(key)] = std::move(value);
    return params;
}

// The scoreType must be one of the names in gradeNames; recordServeTaco skips a badge whose name
// is not found there, and its tally would never move.
Value score(std::string_view scoreType) {
    return Value{{"customer", "any"}, {"score", 100}, {"scoreType", std::string(scoreType)}};
}

// The serve's numbers a score badge can count, by the name its "scoreType" gives.
enum class Grade { Waiting, Grilling, Building, Overall, Points };

// A new grade needs an entry here, a larger array size and a case in recordServeTaco's switch.
constexpr std::array<std::pair<std::string_view, Grade>, 5> gradeNames = {{
    {"Waiting", Grade::Waiting},
    {"Grilling", Grade::Grilling},
    {"Building", Grade::Building},
    {"Overall", Grade::Overall},
    {"Points", Grade::Points},
}};

std::optional<Grade> gradeNamed(std::string_view name) {
    for (const auto& [text, grade] : gradeNames) {
        if (text == name) {
            return grade;
        }
    }
    return std::nullopt;
}

// Gives false for anything but an array, so callers test for words such as "any" themselves. The
// type check comes before get_ref, so an entry that is not a string simply fails to match.
bool listed(const Value& list, std::string_view name) {
    return list.is_array() && std::any_of(list.begin(), list.end(), [&](const Value& v) {
               return v.is_string() && v.get_ref<const std::string&>() == name;
           });
}

}  // namespace

// Rows must keep their positions: inserting or reordering them would attach saved tallies and
// earned flags to other badges. Where a row names a list, its goal equals the list's length.
// Topping unlocks and served customers are awarded by list length while the tally text uses the
// goal, so the two numbers must be changed together.
std::vector<Challenge> ChallengeManager::badgeTable() {
    using C = Challenge;
    // clang-format off
    return {
        {C::RANK, row(5, 3000, "Work up the Ranks", "Reach Rank 5", false)},
        {C::RANK, row(10, 5000, "Taco Career", "Reach Rank 10", false)},
        {C::RANK, row(44, 20000, "Better Than Zanbo!", "Reach Rank 44", false)},
        {C::UPGRADES, row(10, 1000, "Spending Spree", "Buy any 10 Upgrades from the Upgrade Shop", true, with("upgrades", "any"))},
        {C::UPGRADES, row(6, 1500, "Poster Motivation", "Buy all of the Posters", true, with("upgrades", Strings{"guacposter", "beansposter", "mysteryposter", "sandorioposter", "vantucciposter", "onionposter"}))},
        {C::UPGRADES, row(8, 4000, "Grilling Gear", "Buy all of the Grill Upgrades", true, with("upgrades", Strings{"goldspatula", "goldknife", "beefalarm", "chickenalarm", "porkalarm", "steakalarm", "topburner", "bottomburner"}))},
        {C::UPGRADES, row(5, 10000, "Serving in Style", "Buy all of the hats", true, with("upgrades", Strings{"tacohat", "sombrero", "chefhat", "viking", "crown"}))},
        {C::SEALS, row(5, 3000, "Bronze Beginning", "Earn 5 Bronze Customer Awards", true, with("sealType", "bronze"))},
        {C::SEALS, row(15, 5000, "Customer Service", "Earn 15 Bronze Customer Awards", true, with("sealType", "bronze"))},
        {C::SEALS, row(10, 7000, "Silver Medal", "Earn 10 Silver Customer Awards", true, with("sealType", "silver"))},
        {C::SEALS, row(15, 10000, "Coming Back For More", "Earn 15 Gold Customer Awards", true, with("sealType", "gold"))},
        {C::SEALS, row(54, 50000, "Go For the Gold", "Earn Gold Customer Awards on all customers!", true, with("sealType", "gold"))},
        {C::USETOPPING, row(10, 1000, "Tomato Time", "Serve 10 Tacos with Tomatoes", true, with("topping", "tomatoes"))},
        {C::USETOPPING, row(30, 1000, "Cheese Please", "Serve 30 Tacos with Cheese", true, with("topping", "cheese"))},
        {C::USETOPPING, row(30, 1500, "Lettuce Lover", "Serve 30 Tacos with Lettuce", true, with("topping", "lettuce"))},
        {C::USETOPPING, row(40, 1500, "Pinto Prize", "Serve 40 Tacos with Pinto Beans", true, with("topping", "pintobeans"))},
        {C::USETOPPING, row(20, 1500, "Guac Attack", "Serve 20 Tacos with Guacamole", true, with("topping", "guacamole"))},
        {C::USETOPPING, row(20, 1500, "Onion Fun", "Serve 20 Tacos with Onions", true, with("topping", "onions"))},
        {C::USETOPPING, row(30, 2500, "Some Like It Hot", "Serve 30 Tacos with Jalapeños", true, with("topping", "jalapenos"))},
        {C::USETOPPING, row(30, 2500, "Fajita!", "Serve 30 Tacos with Peppers", true, with("topping", "peppers"))},
        {C::USETOPPING, row(30, 2500, "Beans, Beans", "Serve 30 Tacos with Black Beans", true, with("topping", "blackbeans"))},
        {C::USETOPPING, row(30, 2500, "Rice Wrangler", "Serve 30 Tacos with White Rice", true, with("topping", "whiterice"))},
        {C::USETOPPING, row(30, 2500, "Whole Grain", "Serve 30 Tacos with Brown Rice", true, with("topping", "brownrice"))},
        {C::USETOPPING, row(40, 2500, "Wild for Mild", "Serve 40 Tacos with Mild Sauce", true, with("topping", "mild"))},
        {C::USETOPPING, row(40, 2500, "Cool it Down", "Serve 40 Tacos with Sour Cream", true, with("topping", "sourcream"))},
        {C::USETOPPING, row(40, 2500, "Taco en Fuego", "Serve 40 Tacos with Hot Sauce", true, with("topping", "hot"))},
        {C::USETOPPING, row(30, 2500, "Cheese Whiz", "Serve 30 Tacos with Nacho Cheese", true, with("topping", "nacho"))},
        {C::USETOPPING, row(30, 2500, "Go Green", "Serve 30 Tacos with Verde Sauce", true, with("topping", "verde"))},
        {C::USETOPPING, row(30, 2500, "Solve the Mystery", "Serve 30 Tacos with Loco Mystery Sauce", true, with("topping", "special"))},
        {C::USETOPPING, row(4, 500, "Getting Started", "Serve 4 Tacos in Hard Shells", true, with("topping", "hard"))},
        {C::USETOPPING, row(30, 2500, "Hard Shell Hero", "Serve 30 Tacos in Hard Shells", true, with("topping", "hard"))},
        {C::USETOPPING, row(30, 2500, "Serve Softly", "Serve 30 Tacos in Soft Shells", true, with("topping", "soft"))},
        {C::USETOPPING, row(30, 2500, "Pita Pro", "Serve 30 Tacos in Pita Shells", true, with("topping", "pita"))},
        {C::USETOPPING, row(50, 5000, "Big Beef", "Serve 50 Beef Tacos", true, with("topping", "beef"))},
        {C::USETOPPING, row(50, 5000, "Chicken Champ", "Serve 50 Chicken Tacos", true, with("topping", "chicken"))},
        {C::USETOPPING, row(50, 5000, "Carnitas", "Serve 50 Pork Tacos", true, with("topping", "pork"))},
        {C::USETOPPING, row(50, 5000, "Steak House", "Serve 50 Steak Tacos", true, with("topping", "steak"))},
        {C::SCORE, row(20, 7000, "Grill Expert", "Get a 100% Grilling Score on 20 orders", true, score("Grilling"))},
        {C::SCORE, row(20, 7000, "Build Expert", "Get a 100% Building Score on 20 orders", true, score("Building"))},
        {C::SCORE, row(20, 7000, "Order Expert", "Get a 100% Waiting Score on 20 orders", true, score("Waiting"))},
        {C::SCORE, row(30, 10000, "Perfect!", "Get a Perfect Score on 30 orders", true, score("Overall"))},
        {C::RIBBON, row(1, 4000, "Critically Acclaimed", "Get a Blue Ribbon from Quib the Food Critic", false)},
        {C::RIBBON, row(5, 10000, "Best Restaurant", "Get 5 Blue Ribbons from Quib the Food Critic", true)},
        {C::SERVICEQUALITY, row(5, 5000, "Quality Assurance", "Get 90% Service Quality or higher on five different days", true, with("percentQuality", 90))},
        {C::SERVICEQUALITY, row(20, 10000, "High Quality", "Get 95% Service Quality or higher on 20 different days", true, with("percentQuality", 95))},
        {C::SERVECUSTOMERS, row(4, 15000, "Vantucci Family", "Serve everyone in the Vantucci Family Quartet", true, with("customers", Strings{"Ilsena Vantucci", "Albrecco Vantucci", "Settivo Vantucci", "Little Tazzino"}))},
        {C::SERVECUSTOMERS, row(3, 15000, "Franchise Friends", "Serve the employees of Zanbo's Pizzeria and Sandorio!", true, with("customers", Strings{"Nolla", "Norric", "Pelton"}))},
        {C::SERVECUSTOMERS, row(2, 15000, "The Competition", "Serve Caddock and Pellam from the Taco-Eating Contest", true, with("customers", Strings{"Pellam", "Caddock"}))},
        {C::SERVECUSTOMERS, row(2, 15000, "Meet the Creators", "Serve Dovan and Barlo from Quendral Studios!", true, with("customers", Strings{"Dovan", "Barlo"}))},
        {C::SERVECUSTOMERS, row(54, 30000, "The Gang's All Here", "Serve all of the customers!", true, with("customers", "all"))},
        {C::PAYDAY, row(1, 1000, "First Paycheck", "Get your first paycheck on Pay Day", false)},
        {C::PAYDAY, row(4, 5000, "Month's Pay", "Receive your wages on four Pay Days", true)},
        {C::UNLOCKTOPPING, row(6, 2500, "Sauce Sampler", "Unlock all of the Sauces", true, with("toppings", Strings{"hot", "mild", "sourcream", "verde", "nacho", "special"}))},
        {C::UNLOCKTOPPING, row(3, 2000, "Shell Selection", "Unlock all of the Taco Shells", true, with("toppings", Strings{"soft", "hard", "pita"}))},
        {C::UNLOCKTOPPING, row(4, 2500, "Meat Mania", "Unlock all of the Meats", true, with("toppings", Strings{"beef", "chicken", "pork", "steak"}))},
        {C::HAT, row(30, 5000, "Pico de Gallo", "Serve 30 Customers while wearing the Taco Hat", true, with("hat", "tacohat"))},
        {C::HAT, row(45, 6500, "Mariachi", "Serve 45 Customers while wearing the Sombrero", true, with("hat", "sombrero"))},
        {C::HAT, row(60, 7500, "Culinary Cap", "Serve 60 Customers while wearing the Chef Hat", true, with("hat", "chefhat"))},
        {C::HAT, row(75, 9000, "Tacos from the North", "Serve 75 Customers while wearing the Viking Helmet", true, with("hat", "viking"))},
        {C::HAT, row(100, 15000, "Taco Royale", "Serve 100 Customers while wearing the Crown", true, with("hat", "crown"))},
    };
    // clang-format on
}

std::size_t ChallengeManager::badgeTotal() {
    // The table is built once just to be measured; later calls reuse the number.
    static const std::size_t total = badgeTable().size();
    return total;
}

ChallengeManager::ChallengeManager(GameModule& game) : badges(badgeTable()), gameObj(game) {}

// Turns an id into a row, or nullptr when it is negative or past the end, which lets the getters
// accept their default of -1. The pointer refers into `badges` and is valid only until that vector
// is resized.
const Challenge* ChallengeManager::badge(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= badges.size()) {
        return nullptr;
    }
    return &badges[static_cast<std::size_t>(id)];
}

std::string ChallengeManager::getChallengeTitle(int id) const {
    const auto* b = badge(id);
    return b ? b->title : "";
}

std::string ChallengeManager::getChallengeDescription(int id) const {
    const auto* b = badge(id);
    return b ? b->description : "";
}

// An unknown id yields 0, the same as a badge without a reward.
std::int64_t ChallengeManager::getChallengeRewardAmount(int id) const {
    const auto* b = badge(id);
    return b ? b->rewardMoney : 0;
}

std::string ChallengeManager::getBadgeTallyString(int id) const {
    const auto* b = badge(id);
    // Tallies can go on rising after the badge is earned, so reaching or passing the goal hides
    // the text: 7 of 30 gives "(7/30)", while 30 or 31 of 30 gives nothing.
    if (!b || !b->showTally || b->tally >= b->targetAmount) {
        return "";
    }
    return "(" + std::to_string(b->tally) + "/" + std::to_string(b->targetAmount) + ")";
}

void ChallengeManager::resetAllTallies() {
    for (auto& b : badges) {
        b.clearTally(true);
    }
}

// The entries carry no ids. Their order is the table's order, which is what populateMedalProgress
// relies on when it reads them back.
std::vector<std::int64_t> ChallengeManager::getMedalProgressArray() const {
    std::vector<std::int64_t> out;
    out.reserve(badges.size());
    for (const auto& b : badges) {
        out.push_back(b.tally);
    }
    return out;
}

void ChallengeManager::populateMedalProgress(const std::vector<std::int64_t>& saved) {
    // The shorter length wins: 50 saved entries fill badges 0 to 49, and surplus entries are
    // ignored. To load over another slot's progress, call resetAllTallies first, or the later
    // badges keep the old slot's tallies.
    const std::size_t count = std::min(saved.size(), badges.size());
    for (std::size_t k = 0; k < count; ++k) {
        badges[k].setTally(saved[k]);
    }
}

// The single gate to an award. Callers may report a reached goal again and again, since the earned
// flag lets only the first one through. Without user data nothing is awarded, although the
// caller's tally may already have moved.
void ChallengeManager::awardIfReached(std::size_t id, bool reached) {
    if (!reached || !gameObj.userData) {
        return;
    }
    const int badgeId = static_cast<int>(id);
    UserData& user = *gameObj.userData;
    if (user.hasBadge(badgeId)) {
        return;
    }
    const Challenge& b = badges[id];
    // The badge is earned before the save so that the save can include it, and the banner comes
    // last.
    user.earnBadge(badgeId, b.title, b.rewardMoney);
    user.saveAfterBadge();
    showEarningBadge(badgeId);
}

// Works from the rank itself and leaves the tally alone. Rank 12 satisfies the goals 5 and 10 but
// not 44, so a jump over several ranks still awards every badge it passed.
void ChallengeManager::recordRank(int rank) {
    for (std::size_t id = 0; id < badges.size(); ++id) {
        if (badges[id].challengeType == Challenge::RANK) {
            awardIfReached(id, badges[id].targetAmount <= rank);
        }
    }
}

// Recounts the unlocked toppings from UserData instead of adding one, so repeated calls cannot
// inflate the tally. The unlock must already be stored there when this is called.
void ChallengeManager::recordUnlockTopping() {
    if (!gameObj.userData) {
        return;
    }
    const UserData& user = *gameObj.userData;
    for (std::size_t id = 0; id < badges.size(); ++id) {
        Challenge& b = badges[id];
        if (b.challengeType != Challenge::UNLOCKTOPPING) {
            continue;
        }
        std::vector<std::string> items;
        if (b.toppings.is_array()) {
            for (const auto& v : b.toppings) {
                // An entry that is not a string still takes a place in `items`, so it cannot
                // shrink the number of toppings required.
                items.push_back(v.is_string() ? v.get<std::string>() : std::string());
            }
        } else if (b.toppings == "all") {
            // The word "all" stands for the full topping index of UserData, so the requirement
            // follows that list's length.
            items.assign(UserData::toppingIndexes.begin(), UserData::toppingIndexes.end());
        } else {
            continue;  // not a list: nothing to count
        }
        const auto count = std::count_if(items.begin(), items.end(), [&](const std::string& id_) {
            return user.hasTopping(id_);
        });
        b.setTally(count);
        // The goal is the list's length, not targetAmount. An empty list would count as reached at
        // once, because 0 >= 0.
        awardIfReached(id, count >= static_cast<std::int64_t>(items.size()));
    }
}

// One purchase can move several badges: "tacohat" counts for the "any" badge and for the list of
// hats. Earlier tags are not remembered, so each purchase must be reported once.
void ChallengeManager::recordUpgrade(std::string_view tag) {
    for (std::size_t id = 0; id < badges.size(); ++id) {
        Challenge& b = badges[id];
        if (b.challengeType == Challenge::UPGRADES &&
            (b.upgrades == "any" || listed(b.upgrades, tag))) {
            awardIfReached(id, b.addToTally());
        }
    }
}

void ChallengeManager::recordCustomerSeal(int level, std::string_view gradeName) {
    // Levels 1 to 3 choose the name themselves and override gradeName, which matters only for
    // other levels. Level 1 moves both bronze badges, the one for 5 and the one for 15.
    const std::string_view grade = level == 1   ? "bronze"
                                   : level == 2 ? "silver"
                                   : level == 3 ? "gold"
                                                : gradeName;
    for (std::size_t id = 0; id < badges.size(); ++id) {
        Challenge& b = badges[id];
        if (b.challengeType == Challenge::SEALS && b.sealType == grade) {
            awardIfReached(id, b.addToTally());
        }
    }
}

// Each call moves all ribbon badges together, so the first ribbon meets the goal of 1 and also
// brings the goal of 5 to one.
void ChallengeManager::recordRibbon() {
    for (std::size_t id = 0; id < badges.size(); ++id) {
        if (badges[id].challengeType == Challenge::RIBBON) {
            awardIfReached(id, badges[id].addToTally());
        }
    }
}

// Call once per pay day, since every call counts as another one for both the goal of 1 and the
// goal of 4.
void ChallengeManager::recordPayDay() {
    for (std::size_t id = 0; id < badges.size(); ++id) {
        if (badges[id].challengeType == Challenge::PAYDAY) {
            awardIfReached(id, badges[id].addToTally());
        }
    }
}

void ChallengeManager::recordServiceQuality(double percent) {
    for (std::size_t id = 0; id < badges.size(); ++id) {
        Challenge& b = badges[id];
        // The limit is inclusive and each badge has its own: a day at 92 counts for the 90 badge
        // but not for the 95 badge. Call once per day, as the goals count days.
        if (b.challengeType == Challenge::SERVICEQUALITY && b.percentQuality <= percent) {
            awardIfReached(id, b.addToTally());
        }
    }
}

// Applies one serve to four badge types in a single pass. Toppings, hats and scores add one per
// matching badge, while served customers are recounted from UserData.
void ChallengeManager::recordServeTaco(std::string_view customerName, double waiting,
                                       double grilling, double building, double points,
                                       const std::vector<std::string>& layerItems,
                                       std::string_view shell, std::string_view meat,
                                       std::string_view hat) {
    // The mean is rounded down, so 100, 100 and 98 average 99.33 and become 99, short of the 100
    // that the "Overall" badge asks for.
    const double overall = std::floor((waiting + grilling + building) / 3.0);
    // These are views into the caller's strings, valid for the length of this call. Shell and meat
    // join the layers so that one search covers every topping badge.
    std::vector<std::string_view> items(layerItems.begin(), layerItems.end());
    items.push_back(shell);
    items.push_back(meat);

    const CustomerData* roster = gameObj.customerData.get();
    const UserData* user = gameObj.userData.get();
    // Stays -1 without a roster, and any value below 1 keeps the served-customer badges out of
    // this serve.
    const int served = roster ? roster->getCustomerIndex(customerName) : -1;

    for (std::size_t id = 0; id < badges.size(); ++id) {
        Challenge& b = badges[id];
        if (b.challengeType == Challenge::USETOPPING) {
            // Tests presence, not quantity: two layers of cheese count as one taco, and meat that
            // appears both in the layers and in `meat` is not counted twice. A hard shell moves
            // both hard shell badges.
            if (std::find(items.begin(), items.end(), b.topping) != items.end()) {
                awardIfReached(id, b.addToTally());
            }
        } else if (b.challengeType == Challenge::HAT) {
            if (b.hat == hat) {
                awardIfReached(id, b.addToTally());
            }
        } else if (b.challengeType == Challenge::SCORE) {
            // A badge may be tied to one customer; "any" lifts that limit.
            if (b.customer != "any" && b.customer != customerName) {
                continue;
            }
            const auto kind = gradeNamed(b.scoreType);
            if (!kind) {
                continue;
            }
            double compared = 0;
            switch (*kind) {
                case Grade::Waiting:
                    compared = waiting;
                    break;
                case Grade::Grilling:
                    compared = grilling;
                    break;
                case Grade::Building:
                    compared = building;
                    break;
                case Grade::Overall:
                    compared = overall;
                    break;
                case Grade::Points:
                    compared = points;
                    break;
            }
            // The score is a minimum, so a higher value counts as well.
            if (compared >= b.score) {
                awardIfReached(id, b.addToTally());
            }
        } else if (b.challengeType == Challenge::SERVECUSTOMERS) {
            if (!roster || !user || served < 1) {
                continue;
            }
            // Customer numbers that the badge requires, either the whole roster counted from 1 or
            // the listed names looked up one by one.
            std::vector<int> numbers;
            if (b.customers == "all") {
                for (int n = 1; n <= roster->getCustomerTotal(); ++n) {
                    numbers.push_back(n);
                }
            } else if (b.customers.is_array()) {
                for (const auto& v : b.customers) {
                    // The placeholder -1 can never equal `served`, which is at least 1 here, yet
                    // it still adds to the number required.
                    numbers.push_back(v.is_string() ? roster->getCustomerIndex(v.get<std::string>())
                                                    : -1);
                }
            }
            // A serve to someone outside the badge's group cannot change its count, so the recount
            // is skipped.
            if (std::find(numbers.begin(), numbers.end(), served) == numbers.end()) {
                continue;
            }
            // Counts different customers with at least one order, so serving the same one again
            // adds nothing. The current serve is included only if UserData recorded its order
            // before this call.
            const auto count = std::count_if(numbers.begin(), numbers.end(), [&](int n) {
                return user->getCustomerTotalOrders(n) > 0;
            });
            b.setTally(count);
            // As with the toppings, the award needs everyone in `numbers`; the row's goal affects
            // only the tally text.
            awardIfReached(id, count >= static_cast<std::int64_t>(numbers.size()));
        }
    }
}

// With a banner attached the id goes straight to it. Otherwise it waits in badgeQueue until
// setBannerQueue hands it over.
void ChallengeManager::showEarningBadge(int id) {
    quendral::Tracer::debug("EARN BADGE #" + std::to_string(id) + ". ADD TO QUEUE!");
    if (banner_) {
        banner_->queueBadge(id);
    } else {
        badgeQueue.push_back(id);
    }
}

void ChallengeManager::setBannerQueue(BadgeBannerQueue* banner) {
    banner_ = banner;
    // The banner is tested on every round and each id leaves the queue before it is handed over.
    // If queueBadge detaches the banner, the loop stops, the remaining ids stay queued and none is
    // delivered twice.
    while (banner_ && !badgeQueue.empty()) {
        const int id = badgeQueue.front();
        badgeQueue.pop_front();
        banner_->queueBadge(id);
    }
}

}  // namespace tacoGame
