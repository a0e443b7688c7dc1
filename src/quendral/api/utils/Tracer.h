#pragma once
// Levelled logger: one debug output line per call, the values joined by "," and nothing added.
// The output goes to the host's debug line set once at start-up (setOutput).
#include <concepts>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "host/DebugOutput.h"
#include "host/Value.h"
#include "quendral/api/utils/StringUtility.h"

namespace quendral {

class Tracer {
  public:
    Tracer() = delete;

    static constexpr double OFF = 0;
    static constexpr double ERROR_LEVEL = 1;
    static constexpr double WARN_LEVEL = 2;
    static constexpr double INFO_LEVEL = 3;
    static constexpr double DEBUG_LEVEL = 4;
    static constexpr double OUTPUT_LEVEL = 5;
    static constexpr double ALL = 99;

    // The debug line written to; nullptr writes nowhere. Not owned: whoever sets it clears it
    // before the output goes away (clearOutput).
    static void setOutput(host::DebugOutput* output) { output_ = output; }
    // Detaches `output` if it is the one in use.
    static void clearOutput(const host::DebugOutput* output) {
        if (output_ == output) {
            output_ = nullptr;
        }
    }

    static void setLevel(double level) { level_ = level; }
    static double level() { return level_; }

    template <class... Values>
    static void error(const Values&... values) {
        write(ERROR_LEVEL, values...);
    }
    template <class... Values>
    static void warn(const Values&... values) {
        write(WARN_LEVEL, values...);
    }
    template <class... Values>
    static void info(const Values&... values) {
        write(INFO_LEVEL, values...);
    }
    template <class... Values>
    static void debug(const Values&... values) {
        write(DEBUG_LEVEL, values...);
    }
    template <class... Values>
    static void log(const Values&... values) {
        write(DEBUG_LEVEL, values...);
    }
    template <class... Values>
    static void output(const Values&... values) {
        write(OUTPUT_LEVEL, values...);
    }
    static void msg(std::string_view text, double threshold = ALL) { write(threshold, text); }

    // The text of one value as the logger writes it (lists joined by ",").
    template <class T>
    static std::string toText(const T& value) {
        std::string out;
        append(out, value);
        return out;
    }

  private:
    // A NaN level fails every comparison, so it writes nothing.
    static bool passes(double threshold) { return level_ >= threshold; }

    template <class... Values>
    static void write(double threshold, const Values&... values) {
        if (!passes(threshold) || output_ == nullptr) {
            return;
        }
        std::string line;
        [[maybe_unused]] bool first = true;
        ((appendSeparated(line, values, first)), ...);
        output_->line(line);
    }

    template <class T>
    static void appendSeparated(std::string& out, const T& value, bool& first) {
        if (!first) {
            out.push_back(',');
        }
        first = false;
        append(out, value);
    }

    static void appendValue(std::string& out, const host::Value& value);

    template <class T>
    static void append(std::string& out, const T& value) {
        if constexpr (std::is_same_v<T, host::Value>) {
            appendValue(out, value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            out.append(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            out.append(value ? "true" : "false");
        } else if constexpr (std::is_same_v<T, char>) {
            out.push_back(value);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            if constexpr (std::is_integral_v<T>) {
                out.append(std::to_string(value));
            } else if constexpr (std::is_enum_v<T>) {
                out.append(std::to_string(static_cast<std::underlying_type_t<T>>(value)));
            } else {
                out.append(StringUtility::numberToText(static_cast<double>(value)));
            }
        } else if constexpr (std::ranges::range<T>) {
            bool first = true;
            for (const auto& element : value) {
                appendSeparated(out, element, first);
            }
        } else {
            static_assert(sizeof(T) == 0, "Tracer cannot write this type");
        }
    }

    static inline double level_ = ALL;
    static inline host::DebugOutput* output_ = nullptr;
};

}  // namespace quendral
