/*
 * Converts a player's UserData to and from the stored record of a save slot. Both directions walk
 * one table, recordKeys, whose rows tie a key to a member, to the saves that write it, and to the
 * rule and fallback used at load. write() copies the members out through valueOf. read() goes
 * through the rows in table order and takes values through the small readers, which turn a missing
 * or wrongly typed value into none or a default and bound numbers and list lengths. Several load
 * rules use members set by earlier rows, so the row order is part of the logic.
 */
#include "tacoGame/data/SaveRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/UserDataEntries.h"
#include "tacoGame/data/Workers.h"
#include "tacoGame/managers/ChallengeManager.h"

namespace tacoGame::save {

namespace {

using R = Records;
using L = AtLoad;
using U = UserData;

// Puts the number into the std::int64_t alternative, the one fallbackAs looks for in whole-number
// rows.
constexpr Default whole(std::int64_t n) {
    return n;
}
// Stores a string_view, which both fallbackAs and the version row in valueOf expect to find.
constexpr Default text(std::string_view s) {
    return s;
}

// Load order: "bonuses" before "hat" (the hat check sees this slot's items), "tips" before
// "allmoney", "toppings" before "toppingsrevealed". "day" is never below 1: day 0 would seed the
// critic's generator with 0 and index tables negatively.
// clang-format off
constexpr std::array recordKeys = {
    Key{.key = "rank",             .field = &U::myRank,                 .writtenBy = R::Both,       .atLoad = L::SlotExists},
    Key{.key = "score",            .field = &U::totalScore,             .writtenBy = R::Both,       .fallback = whole(0)},
    Key{.key = "tips",             .field = &U::totalTips,              .writtenBy = R::Both,       .fallback = whole(0)},
    Key{.key = "day",              .field = &U::currentDay,             .writtenBy = R::Both,       .atLoad = L::AtLeastOne, .fallback = whole(1)},
    Key{.key = "playername",       .field = &U::myName,                 .writtenBy = R::Creation,   .fallback = text("Anonymous")},
    Key{.key = "allmoney",         .field = &U::totalMoneyEarned,       .writtenBy = R::Both,       .atLoad = L::ZeroIsTips},
    Key{.key = "character",        .field = &U::whichCharacter,         .writtenBy = R::Creation,   .atLoad = L::Worker},
    Key{.key = "bonuses",          .field = &U::bonusUpgrades,          .writtenBy = R::Both,       .atLoad = L::ShopList},
    Key{.key = "toppings",         .field = &U::toppingsUnlocked,       .writtenBy = R::Both,       .atLoad = L::ItemFlags},
    Key{.key = "toppingsrevealed", .field = &U::toppingsRevealed,       .writtenBy = R::Both,       .atLoad = L::RevealedFlags},
    Key{.key = "hat",              .field = &U::wearingHat,             .writtenBy = R::LaterSaves, .atLoad = L::OwnedHat, .fallback = text("visor")},
    Key{.key = "ribbon",           .field = &U::lastRibbon,             .writtenBy = R::Both,       .fallback = whole(0)},
    Key{.key = "unlocked",         .field = &U::customersUnlocked,      .writtenBy = R::Both,       .atLoad = L::CustomerList},
    Key{.key = "stars",            .field = &U::customerStars,          .writtenBy = R::Both,       .atLoad = L::CustomerList},
    Key{.key = "seals",            .field = &U::customerSeals,          .writtenBy = R::Both,       .atLoad = L::CustomerList},
    Key{.key = "visits",           .field = &U::customerVisits,         .writtenBy = R::Both,       .atLoad = L::CustomerList},
    Key{.key = "first",            .field = &U::customerFirstVisit,     .writtenBy = R::Both,       .atLoad = L::CustomerList},
    Key{.key = "medalsEarned",     .field = &U::medalsEarned,           .writtenBy = R::Both,       .atLoad = L::BadgeFlags},
    Key{.key = "medalProgress",    .field = &U::medalProgress,          .writtenBy = R::Both,       .atLoad = L::BadgeTallies},
    Key{.key = "trainchicken",     .field = &U::hasTrainedChicken,      .writtenBy = R::Both,       .fallback = false},
    Key{.key = "traincut",         .field = &U::hasTrainedCut,          .writtenBy = R::Both,       .fallback = false},
    Key{.key = "traincloser",      .field = &U::hasTrainedCloser,       .writtenBy = R::Both,       .fallback = false},
    Key{.key = "traincritic",      .field = &U::hasTrainedCritic,       .writtenBy = R::Both,       .fallback = false},
    Key{.key = "trainribbon",      .field = &U::hasTrainedRibbon,       .writtenBy = R::Both,       .fallback = false},
    Key{.key = "continuedgame",    .field = &U::hasContinuedGame,       .writtenBy = R::Both,       .atLoad = L::TrueOnLoad},
    Key{.key = "visitedshop",      .field = &U::hasVisitedUpgradeShop,  .writtenBy = R::Both,       .fallback = false},
    Key{.key = "visitedbadges",    .field = &U::hasVisitedBadgesScreen, .writtenBy = R::Both,       .fallback = false},
    Key{.key = "version",          .field = {},                         .writtenBy = R::LaterSaves, .atLoad = L::NotRead, .fallback = text(U::saveSlotVersion)},
};
// clang-format on

constexpr std::int64_t wholeLimit = std::int64_t{1} << 53;

// Reads a JSON number as a whole number within plus or minus 2^53, the range in which a double
// holds every whole number exactly. Text, booleans and null give none.
std::optional<std::int64_t> wholeOf(const host::Value& v) {
    // is_number_integer is true for unsigned values as well, so they are excluded here and handled
    // below.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        return std::clamp(v.get<std::int64_t>(), -wholeLimit, wholeLimit);
    }
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Compared while still unsigned: a value above the int64_t range would turn negative if it
        // were cast first.
        return u > static_cast<std::uint64_t>(wholeLimit) ? wholeLimit
                                                          : static_cast<std::int64_t>(u);
    }
    if (v.is_number_float()) {
        // Fractions are cut towards zero, so 3.9 reads as 3 and -3.9 as -3. NaN is sorted out
        // because clamp cannot bound it, and infinity ends at the limit. The clamp must precede
        // the cast, as casting an out-of-range double to an integer is undefined.
        const double d = std::trunc(v.get<double>());
        if (std::isnan(d)) {
            return std::nullopt;
        }
        const double limit = static_cast<double>(wholeLimit);
        return static_cast<std::int64_t>(std::clamp(d, -limit, limit));
    }
    return std::nullopt;
}

// A slot that is no object behaves like one without keys. The pointer refers into `record`, so use
// it before the record is changed.
const host::Value* find(const host::Value& record, std::string_view key) {
    if (!record.is_object()) {
        return nullptr;
    }
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// Takes only a real boolean; a stored 1 or "true" gives none, and the caller's fallback applies.
std::optional<bool> readFlag(const host::Value& record, std::string_view key) {
    const auto* v = find(record, key);
    if (v && v->is_boolean()) {
        return v->get<bool>();
    }
    return std::nullopt;
}

// A list of whole numbers, at most `length` entries; entries that are no number read as 0.
std::optional<std::vector<int>> readEntries(const host::Value& record, std::string_view key,
                                            std::size_t length) {
    const auto* v = find(record, key);
    // None means the list is missing or no array; a stored empty array comes back as an empty
    // list. The callers for items and customers treat the two differently.
    if (!v || !v->is_array()) {
        return std::nullopt;
    }
    std::vector<int> out;
    // The reservation is bounded by `length`, so an overlong stored array does not decide how much
    // memory is taken.
    out.reserve(std::min(v->size(), length));
    for (const auto& element : *v) {
        if (out.size() == length) {
            break;
        }
        // An unusable entry keeps its place as 0, because position carries the meaning: [5, "x",
        // 7] reads as 5, 0, 7. Skipping it would shift the 7 onto another customer or item.
        const auto whole = wholeOf(element).value_or(0);
        // Bounded before the cast, so the value still fits when it is narrowed to int.
        out.push_back(static_cast<int>(
            std::clamp<std::int64_t>(whole, -entries::entryLimit, entries::entryLimit)));
    }
    return out;
}

// The counterpart of readEntries for badge tallies: entries stay 64-bit and are bounded only by
// wholeOf, and a missing list reads as empty, not as none.
std::vector<std::int64_t> readTallies(const host::Value& record, std::string_view key,
                                      std::size_t length) {
    const auto* v = find(record, key);
    std::vector<std::int64_t> out;
    if (!v || !v->is_array()) {
        return out;
    }
    out.reserve(std::min(v->size(), length));
    for (const auto& element : *v) {
        if (out.size() == length) {
            break;
        }
        out.push_back(wholeOf(element).value_or(0));
    }
    return out;
}

// The entries a stored list can use: one per customer number, item, shop item number or badge.
// Entries past them name nothing the game has, so dropping them loses nothing, and a slot edited
// by hand to hold more is written back no larger than the game's own saves.
std::size_t knownLength(AtLoad rule, std::size_t customerEntries) {
    switch (rule) {
        case AtLoad::CustomerList:
            return customerEntries;
        case AtLoad::ShopList:
            // One more than the number of upgrades, since shop item numbers start at 1 and entry 0
            // belongs to no item.
            return UserData::totalBonuses + 1;
        case AtLoad::ItemFlags:
        case AtLoad::RevealedFlags:
            return UserData::toppingIndexes.size();
        case AtLoad::BadgeFlags:
        case AtLoad::BadgeTallies:
            return ChallengeManager::badgeTotal();
        default:
            // No other row holds a list.
            return 0;
    }
}

// Gives the row's fallback if it holds the alternative that matches T, else `otherwise`. For the
// "hat" row as a string that is "visor"; a row without a fallback gives what the caller passed.
template <class T>
T fallbackAs(const Key& row, T otherwise) {
    // The branches must be chosen at compile time, because each returns a type that need not
    // convert to the other Ts.
    if constexpr (std::is_same_v<T, std::string>) {
        if (const auto* s = std::get_if<std::string_view>(&row.fallback)) {
            return std::string(*s);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (const auto* b = std::get_if<bool>(&row.fallback)) {
            return *b;
        }
    } else {
        if (const auto* n = std::get_if<std::int64_t>(&row.fallback)) {
            return static_cast<T>(*n);
        }
    }
    return otherwise;
}

host::Value valueOf(const UserData& user, const Key& row, Records which,
                    const ChallengeManager* badges) {
    // Later saves take the badge tallies from the challenge manager, not from user.medalProgress.
    // At creation, or with no manager, the member itself is written.
    if (row.atLoad == AtLoad::BadgeTallies && which == Records::LaterSaves && badges) {
        return host::Value(badges->getMedalProgressArray());
    }
    return std::visit(
        [&](const auto& member) -> host::Value {
            // A row without a member, as "version" is, writes its fallback text as the value. Such
            // a row needs a text fallback, or std::get throws.
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, std::monostate>) {
                return std::string(std::get<std::string_view>(row.fallback));
            } else {
                return host::Value(user.*member);
            }
        },
        row.field);
}

}  // namespace

// Looks a key up by its member, so storedRank need not repeat the spelling from the table. A
// member with no row gives an empty view.
std::string_view keyOf(const Field& field) {
    for (const Key& row : recordKeys) {
        if (row.field == field) {
            return row.key;
        }
    }
    return {};
}

// None covers both a missing key and a value that is no number.
std::optional<std::int64_t> readWhole(const host::Value& record, std::string_view key) {
    const auto* v = find(record, key);
    return v ? wholeOf(*v) : std::nullopt;
}

std::optional<std::string> readText(const host::Value& record, std::string_view key) {
    const auto* v = find(record, key);
    if (v && v->is_string()) {
        return v->get<std::string>();
    }
    return std::nullopt;
}

// Usable on a bare record, without a UserData to load into. A missing or unreadable rank is 0, and
// the bounds are applied before the value is narrowed to int.
int storedRank(const host::Value& record) {
    const auto rank = readWhole(record, keyOf(&UserData::myRank)).value_or(0);
    return static_cast<int>(std::clamp<std::int64_t>(rank, 0, UserData::maxStoredRank));
}

// Later saves update the record in place and skip the creation-only keys "playername" and
// "character", so `stored` must be the slot's existing record for those two to survive. Creation
// starts from an empty object, which drops anything an earlier career left in the slot.
void write(const UserData& user, Records which, host::Value& stored) {
    // May be null, in which case valueOf falls back to the user's own tallies.
    const ChallengeManager* badges = user.gameObj.challengeManager.get();
    if (which == Records::Creation || !stored.is_object()) {
        stored = host::Value::object();
    }
    for (const Key& row : recordKeys) {
        if (row.writtenBy == which || row.writtenBy == Records::Both) {
            stored[std::string(row.key)] = valueOf(user, row, which, badges);
        }
    }
}

void read(UserData& user, const host::Value& stored) {
    // Set once the customer defaults are in place. Setting them up again for a later list could
    // overwrite the lists already read.
    bool customerDefaults = false;
    // Customers are numbered from 1, so a list indexed by number needs one entry more than there
    // are customers.
    const auto customerEntries = static_cast<std::size_t>(user.customerTotal()) + 1;
    for (const Key& row : recordKeys) {
        const std::string_view key = row.key;
        switch (row.atLoad) {
            case AtLoad::SlotExists:
                user.myRank = storedRank(stored);
                break;
            case AtLoad::Stored:
            case AtLoad::AtLeastOne:
                // One body serves text, flag and whole-number members: the visitor gets the member
                // pointer and its type selects the reader. A member of another type matches no
                // branch and would be left unchanged, so it needs its own load rule.
                std::visit(
                    [&](auto member) {
                        using M = std::decay_t<decltype(member)>;
                        if constexpr (std::is_same_v<M, std::string UserData::*>) {
                            user.*member =
                                readText(stored, key).value_or(fallbackAs(row, std::string()));
                        } else if constexpr (std::is_same_v<M, bool UserData::*>) {
                            user.*member = readFlag(stored, key).value_or(fallbackAs(row, false));
                        } else if constexpr (std::is_same_v<M, std::int64_t UserData::*>) {
                            const auto value =
                                readWhole(stored, key).value_or(fallbackAs<std::int64_t>(row, 0));
                            // For "day", a stored 0 or -3 becomes 1, while a "score" of -3 stays
                            // as it is.
                            user.*member = row.atLoad == AtLoad::AtLeastOne
                                               ? std::max<std::int64_t>(1, value)
                                               : value;
                        }
                    },
                    row.field);
                break;
            case AtLoad::ZeroIsTips: {
                // A missing key reads as 0 too, so both cases take over the tips: with tips of 250
                // and no "allmoney", the total earned is 250. The "tips" row must have been read
                // by now.
                const std::int64_t value = readWhole(stored, key).value_or(0);
                user.totalMoneyEarned = value == 0 ? user.totalTips : value;
                break;
            }
            case AtLoad::Worker:
                // Keeps the id of the row that workerRow returns, not the stored text.
                user.whichCharacter = std::string(workerRow(readText(stored, key).value_or("")).id);
                break;
            case AtLoad::ShopList:
                user.bonusUpgrades =
                    readEntries(stored, key, knownLength(row.atLoad, customerEntries))
                        .value_or(std::vector<int>{});
                // A short or missing list is filled up, so it can be indexed by any shop item
                // number.
                entries::padTo(user.bonusUpgrades, UserData::totalBonuses + 1);
                break;
            case AtLoad::ItemFlags:
                if (auto flags =
                        readEntries(stored, key, knownLength(row.atLoad, customerEntries))) {
                    user.toppingsUnlocked = std::move(*flags);
                    // Revealed starts as a copy of unlocked; the "toppingsrevealed" row that
                    // follows replaces it only if the slot holds such a list.
                    user.toppingsRevealed = user.toppingsUnlocked;
                } else {
                    user.setupDefaultToppingData();
                }
                break;
            case AtLoad::RevealedFlags:
                // No else branch: without a list, the value set by the "toppings" row stands.
                if (auto flags =
                        readEntries(stored, key, knownLength(row.atLoad, customerEntries))) {
                    user.toppingsRevealed = std::move(*flags);
                }
                break;
            case AtLoad::OwnedHat: {
                const std::string hat =
                    readText(stored, key).value_or(fallbackAs(row, std::string()));
                // A hat the player does not own is replaced by the visor: a stored "crown" without
                // the crown among the bonuses loads as "visor".
                user.wearingHat = user.ownsHat(hat) ? hat : fallbackAs(row, std::string());
                break;
            }
            case AtLoad::CustomerList: {
                // A missing per-customer list reads as a new career's.
                if (!customerDefaults) {
                    user.setupDefaultCustomerData();
                    customerDefaults = true;
                }
                // std::get throws if the row's member is not a vector<int>, so this rule may only
                // be given to such members.
                auto& list = user.*std::get<std::vector<int> UserData::*>(row.field);
                if (auto stored_ =
                        readEntries(stored, key, knownLength(row.atLoad, customerEntries))) {
                    // A stored list replaces the default list as a whole; the two are not merged.
                    // If it is short, the missing entries come from the padding and not from the
                    // defaults.
                    list = std::move(*stored_);
                }
                entries::padTo(list, customerEntries);
                break;
            }
            case AtLoad::BadgeFlags:
                // Unlike the shop and customer lists, the badge lists are not padded here, so they
                // may be shorter than the number of badges.
                user.medalsEarned =
                    readEntries(stored, key, knownLength(row.atLoad, customerEntries))
                        .value_or(std::vector<int>{});
                break;
            case AtLoad::BadgeTallies:
                user.medalProgress =
                    readTallies(stored, key, knownLength(row.atLoad, customerEntries));
                break;
            case AtLoad::TrueOnLoad:
                // Set whatever the slot holds: having been loaded is what makes the game a
                // continued one.
                user.*std::get<bool UserData::*>(row.field) = true;
                break;
            case AtLoad::NotRead:
                break;
        }
    }
    // 150 x (2 + 3 + ... + rank).
    const std::int64_t r = user.myRank;
    // Needs the rank read by the loop above. For rank 3 the bracket is 3 x 4 / 2 - 1 = 5, which is
    // 2 + 3, so the limit is 750; for rank 1 it is 0.
    user.lastRankLimit = UserData::rankMultiplier * (r * (r + 1) / 2 - 1);
}

}  // namespace tacoGame::save
