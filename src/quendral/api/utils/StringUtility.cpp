#include "quendral/api/utils/StringUtility.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quendral {

std::string StringUtility::numberToText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Whole numbers in the range where every integer is exact print as plain digits.
    constexpr double kExact = 9007199254740992.0;  // 2^53
    if (value == std::trunc(value) && std::fabs(value) <= kExact) {
        if (value == 0) {
            return "0";  // also for -0
        }
        return std::to_string(static_cast<std::int64_t>(value));
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string StringUtility::addCommasToNumber(double value) {
    const std::string text = numberToText(value);
    std::string built;
    built.reserve(text.size() + text.size() / 3);
    // Walk from the right; position 0 is the last character.
    std::size_t position = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it, ++position) {
        if (position > 0 && position % 3 == 0 && *it != '-') {
            built.push_back(',');
        }
        built.push_back(*it);
    }
    return std::string(built.rbegin(), built.rend());
}

}  // namespace quendral
