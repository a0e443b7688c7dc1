#pragma once
// Helpers shared by UserData's files: per-customer and per-item lists read and written by number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tacoGame::entries {

// Stored counts are held below this, so adding one more can never overflow.
inline constexpr int entryLimit = 1000000000;

// The entry at n, or 0 past either end.
inline int entryAt(const std::vector<int>& list, int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= list.size()) {
        return 0;
    }
    return list[static_cast<std::size_t>(n)];
}

// Sets an entry, extending the list with zeros up to it; indexes far past any roster or table
// size are ignored.
inline void setEntry(std::vector<int>& list, int n, int value) {
    constexpr int maxIndex = 4096;
    if (n < 0 || n > maxIndex) {
        return;
    }
    const auto index = static_cast<std::size_t>(n);
    if (index >= list.size()) {
        list.resize(index + 1, 0);
    }
    list[index] = value;
}

inline void padTo(std::vector<int>& list, std::size_t size) {
    if (list.size() < size) {
        list.resize(size, 0);
    }
}

inline std::string text(std::int64_t n) {
    return std::to_string(n);
}

}  // namespace tacoGame::entries
