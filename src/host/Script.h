#pragma once
// Headless test scripts: one step a line, "#" comments. Parsing checks every line before the
// run starts, so a typo on line 90 fails at once instead of after a long run.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/Value.h"

namespace host {

// The largest script file the runner reads.
inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// A script that cannot be read; the message starts with "script:LINE: ".
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct KeySpec {
    unsigned keyCode = 0;
    char32_t charCode = 0;
};

// A key by its script name ("Enter", "Backspace", "A", "7", "F1", ...), case-insensitive.
std::optional<KeySpec> keyByName(std::string_view name);

struct ScriptStep {
    enum class Op { Wait, Move, Press, Release, Click, Drag, Key, Type, Expect, Dump, Shot };
    enum class Check {
        Exists,
        Missing,
        Visible,
        Hidden,
        Frame,
        Label,
        Text,
        X,
        Y,
        Alpha,
        Scale,  // both axes
        ScaleX,
        ScaleY,
        Rotation,
        Width,
        Height,
        Pixel,  // expect pixel X Y #rrggbb [TOLERANCE]
        Sound,  // expect sound NAME...
        Saved   // expect saved NAME KEY/PATH VALUE
    };

    Op op = Op::Wait;
    int line = 0;
    std::string source;  // the line as written, for messages

    std::string path;  // press/click/drag/expect/dump (empty: a point, or the whole tree)
    double x = 0, y = 0;
    int count = 0;     // wait N, drag ... N, expect frame N
    std::string text;  // type TEXT, key NAME, shot FILE, expect label/text
    KeySpec key;
    Check check = Check::Exists;
    double number = 0;               // expect x/y/alpha/scale/rotation/width/height
    std::uint32_t color = 0;         // expect pixel
    int tolerance = 0;               // expect pixel: per channel
    std::vector<std::string> names;  // expect sound; expect saved: the keys of the path
    std::string saveName;            // expect saved: the stored object's name
    Value value;                     // expect saved: the value expected there
};

struct Script {
    std::vector<ScriptStep> steps;

    // Throws ScriptError naming the line.
    static Script parse(std::string_view text);
};

}  // namespace host
