/*
 * Turns the program's arguments into a filled set of options or a single error text, and builds
 * the help text. One table pairs each option name with whether it takes a value and with a
 * function that checks and stores that value; the parser finds the entry, works out the value and
 * runs the function. Parsing stops at the first problem. The help text is written separately from
 * the table, so a new option has to be added in both places.
 */
#include "host/CommandLine.h"

#include "host/Printable.h"

#include <charconv>
#include <functional>
#include <vector>

namespace host {

namespace {

template <class Int>
std::optional<Int> parseNumber(std::string_view text) {
    Int value{};
    const char* end = text.data() + text.size();
    // from_chars takes no '+' and, for unsigned types, no '-': exactly digits (and '-' for long).
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12a" stops at the 'a', so ptr is short of end and the
    // result is none. A number too large for Int sets ec and is refused too, not wrapped.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

struct OptionSpec {
    std::string_view name;
    bool takesValue;
    // Stores the value; returns an error text, or "" when the value is good.
    std::function<std::string(LaunchOptions&, std::string_view)> apply;
};

// Checks only that a name was given, as "--script=" gives none; whether the path exists is not
// looked at here. The slot keeps its old value on an error.
std::string needPath(std::optional<std::filesystem::path>& slot, std::string_view value) {
    if (value.empty()) {
        return "needs a file or folder name";
    }
    slot = std::filesystem::path(value);
    return "";
}

// Built on the first call and kept for the life of the program, so the parser may hold a pointer
// to an entry.
const std::vector<OptionSpec>& optionTable() {
    static const std::vector<OptionSpec> table = {
        {"--help", false,
         [](LaunchOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
        {"-h", false,
         [](LaunchOptions& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
        {"--headless", false,
         [](LaunchOptions& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", true,
         [](LaunchOptions& o, std::string_view v) {
             // Read as 64 bits and range-checked: a larger count is an error, never cut short.
             const auto n = parseNumber<std::int64_t>(v);
             // The order matters: n may be read only once it is known to hold a number. 2147483648
             // still parses as 64 bits and is then refused by the upper bound.
             if (!n || *n < 0 || *n > kMaxFrames) {
                 return "needs a whole number of frames from 0 to " + std::to_string(kMaxFrames);
             }
             o.frames = *n;
             return std::string();
         }},
        {"--seed", true,
         [](LaunchOptions& o, std::string_view v) {
             // Parsed as unsigned, so "-1" is an error and does not wrap to a huge seed.
             const auto n = parseNumber<std::uint64_t>(v);
             if (!n) {
                 return std::string("needs a whole number from 0 to 18446744073709551615");
             }
             o.seed = *n;
             return std::string();
         }},
        {"--script", true,
         [](LaunchOptions& o, std::string_view v) { return needPath(o.script, v); }},
        {"--save-dir", true,
         [](LaunchOptions& o, std::string_view v) { return needPath(o.saveDir, v); }},
        {"--data-dir", true,
         [](LaunchOptions& o, std::string_view v) { return needPath(o.dataDir, v); }},
        {"--reset-saves", false,
         [](LaunchOptions& o, std::string_view) {
             o.resetSaves = true;
             return std::string();
         }},
        {"--screenshot", true,
         [](LaunchOptions& o, std::string_view v) { return needPath(o.screenshot, v); }},
        {"--trace-file", true,
         [](LaunchOptions& o, std::string_view v) { return needPath(o.traceFile, v); }},
        {"--frame-times", true,
         [](LaunchOptions& o, std::string_view v) { return needPath(o.frameTimes, v); }},
        {"--draw-size", true,
         [](LaunchOptions& o, std::string_view v) {
             // "800x600" splits at index 3 into 800 and 600. "800x600x2" leaves "600x2" for the
             // height, which is not a number and fails.
             const auto x = v.find('x');
             const auto w = parseNumber<int>(v.substr(0, x));
             // Without an 'x' the height must be none: npos + 1 wraps to 0, so the substr would
             // read the whole text again and "800" would pass as 800 by 800.
             const auto h =
                 x == std::string_view::npos ? std::nullopt : parseNumber<int>(v.substr(x + 1));
             if (!w || !h || *w < 1 || *h < 1 || *w > kMaxDrawSide || *h > kMaxDrawSide) {
                 return "needs WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxDrawSide);
             }
             o.drawSize = DrawSize{*w, *h};
             return std::string();
         }},
        {"--param", true,
         [](LaunchOptions& o, std::string_view v) {
             // Only the first '=' splits, so "a=b=c" stores "b=c" under "a". An empty value ("a=")
             // is accepted, an empty key ("=b") is not.
             const auto eq = v.find('=');
             if (eq == std::string_view::npos || eq == 0) {
                 return std::string("needs key=value");
             }
             o.params.set(std::string(v.substr(0, eq)), std::string(v.substr(eq + 1)));
             return std::string();
         }},
        {"--tracelevel", true,
         [](LaunchOptions& o, std::string_view v) {
             o.params.set("tracelevel", std::string(v));
             return std::string();
         }},
        {"--traceall", false,
         [](LaunchOptions& o, std::string_view) {
             o.params.set("traceall", "");
             return std::string();
         }},
    };
    return table;
}

// An argument as shown in a message, cut to a line's worth.
std::string shown(std::string_view arg) {
    // The cut comes before printable runs, so the limit counts bytes of the argument itself.
    return printable(arg.substr(0, 200));
}

}  // namespace

CommandLineResult parseCommandLine(std::span<const std::string_view> args) {
    CommandLineResult result;
    // Returns a copy of the result with the error set; options stored before the failing one
    // remain in it, so callers should test ok() first.
    auto fail = [&result](std::string message) {
        result.error = std::move(message) + " (see --help)";
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> joined;
        // Only long options are split at '=', so "-h=1" is looked up whole and is unknown. The
        // split is at the first '=': "--param=a=b" gives the name "--param" and the value "a=b".
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                joined = arg.substr(eq + 1);
            }
        }
        const OptionSpec* spec = nullptr;
        for (const auto& candidate : optionTable()) {
            // Names must match exactly; a shortened form such as "--head" is unknown.
            if (candidate.name == name) {
                spec = &candidate;
                break;
            }
        }
        if (spec == nullptr) {
            if (!arg.starts_with("-")) {
                return fail("unexpected argument '" + shown(arg) + "'");
            }
            return fail("unknown option '" + shown(name) + "'");
        }
        std::string_view value;
        if (spec->takesValue) {
            // A joined value wins even when it is empty: "--seed=" hands the empty text to the
            // number check, which refuses it, and does not reach for the next argument.
            if (joined) {
                value = *joined;
            } else if (i + 1 < args.size()) {
                // Moves the loop past the value so that it is not read as an option itself. The
                // next argument is taken whatever it looks like: "--script --headless" names a
                // file "--headless".
                value = args[++i];
            } else {
                return fail("option " + std::string(name) + " needs a value");
            }
        } else if (joined) {
            // A switch refuses a joined value, so "--headless=0" is an error and does not turn
            // headless on.
            return fail("option " + std::string(name) + " takes no value");
        }
        // The problem text is worded to finish a sentence: "--seed abc" reports "option --seed
        // needs a whole number from 0 to 18446744073709551615, not 'abc' (see --help)".
        if (auto problem = spec->apply(result.options, value); !problem.empty()) {
            return fail("option " + std::string(name) + " " + problem + ", not '" + shown(value) +
                        "'");
        }
    }
    return result;
}

CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to leave out the program name. The views point into argv and are needed only
    // during the call.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return parseCommandLine(args);
}

std::string helpText(const AppIdentity& app) {
    std::string text = "Usage: " + app.program + " [options]\n\n" + app.description + "\n";
    // The raw string opens with a line break, which leaves a blank line below the description.
    text += R"(
Running:
  --headless             run without a window
  --frames N             stop after N frames
  --script FILE          run the steps of a script file (headless)
  --screenshot FILE      write a PNG of the stage when the run ends
  --seed N               seed the game's random source (reproducible runs)
  --data-dir DIR         read the art and sounds from DIR (default: found next to the program,
                         else at the install prefix)
  --frame-times FILE     time every frame (headless): one line per frame,
                         "FRAME LOGIC_US DRAW_US", written when the run ends
  --draw-size WxH        draw every frame at W by H pixels (headless), as a window
                         of that size would; without it frames are not drawn

Saves:
)";
    // These lines carry the application's own variable and folder names, so they are joined from
    // pieces between the two fixed blocks.
    text +=
        "  --save-dir DIR         keep saves in DIR (default: $" + app.saveDirVariable + ", else\n";
    text += "                         $XDG_DATA_HOME/" + app.saveFolder + ", else ~/.local/share/" +
            app.saveFolder + ")\n";
    text += R"(  --reset-saves          delete the saves (*.json) in the save folder first

Start parameters and tracing:
  --param KEY=VALUE      a start parameter (repeatable)
  --tracelevel LEVEL     the same as --param tracelevel=LEVEL
  --traceall             the same as --param traceall=
  --trace-file FILE      write the debug output to FILE instead of stderr

  -h, --help             show this text
)";
    return text;
}

}  // namespace host
