#pragma once
// The save record of a slot: one row per stored key, with the UserData field it holds, the
// records that write it and how a stored value is taken back at load. Creating, saving and
// loading a slot walk this table, so a key is spelled only here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/Value.h"

namespace tacoGame {

class UserData;

namespace save {

// Which records write a key: the one a new slot starts with, the later saves, or both.
enum class Records { Creation, LaterSaves, Both };

// How a stored value becomes the field's value at load. A value of the wrong type counts as
// absent; whole numbers are cut and held to a range later arithmetic cannot overflow; a list is
// read to its known length at most (one entry per customer number, item, shop item or badge).
enum class AtLoad {
    Stored,         // as stored; absent: the row's default (an empty list for lists)
    SlotExists,     // "rank": present and not 0 means the slot exists; read before the rest
    AtLeastOne,     // as stored, but never below 1
    ZeroIsTips,     // absent or 0: the spendable money just read
    Worker,         // "nolla" stays; anything else is "pelton"
    CustomerList,   // absent: a new career's; padded with 0 to one entry per roster number
    ShopList,       // absent: none owned; padded with 0 to one entry per shop item number
    ItemFlags,      // absent: a new career's item flags; present: the announced flags too
    RevealedFlags,  // absent: the item flags just read
    OwnedHat,       // absent, or a hat the player does not own: the row's default
    BadgeFlags,     // as stored; absent: none earned
    BadgeTallies,   // handed to the badge manager; later saves write the manager's tallies
    TrueOnLoad,     // true after any load, whatever is stored
    NotRead,        // written for other readers only
};

using Field = std::variant<std::monostate, std::string UserData::*, int UserData::*,
                           std::int64_t UserData::*, bool UserData::*, std::vector<int> UserData::*,
                           std::vector<std::int64_t> UserData::*>;

// What an absent value reads as, for the rows that name one; for a row without a field, the
// value written.
using Default = std::variant<std::monostate, std::string_view, std::int64_t, bool>;

struct Key {
    std::string_view key;
    Field field;  // none: the key always holds the fallback (the version)
    Records writtenBy;
    AtLoad atLoad = AtLoad::Stored;
    Default fallback = {};
};

// The key that holds a field.
std::string_view keyOf(const Field& field);

// The stored rank, 0 for a slot that does not exist.
int storedRank(const host::Value& record);

// Readers of a stored record; a missing key or a value of the wrong type is none.
std::optional<std::int64_t> readWhole(const host::Value& record, std::string_view key);
std::optional<std::string> readText(const host::Value& record, std::string_view key);

// Writes the keys of one kind of record from the fields (a creation record starts empty; a
// later save keeps the keys it does not write).
void write(const UserData& user, Records which, host::Value& stored);

// Loads every key but "rank", which the caller has read to know the slot exists.
void read(UserData& user, const host::Value& stored);

}  // namespace save
}  // namespace tacoGame
