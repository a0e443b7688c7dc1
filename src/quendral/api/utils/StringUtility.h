#pragma once
// Number texts shared by the game and the menu library.
#include <string>

namespace quendral {

class StringUtility {
  public:
    StringUtility() = delete;

    // The ordinary number-to-text form: whole numbers as plain digits (no fraction, no exponent),
    // other numbers in their shortest round-trip form.
    static std::string numberToText(double value);

    // "1234567" -> "1,234,567"; a "," goes before every third character from the right, never
    // straight after a leading "-".
    static std::string addCommasToNumber(double value);
};

}  // namespace quendral
