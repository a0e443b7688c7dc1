#pragma once
// Headless test scripts: one step a line, "#" comments. Parsing checks every line before the
// run starts, so a typo on line 90 fails at once instead of after a long run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/Value.h"

namespace host {

// The largest script file the runner reads.
inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
// The most steps a script holds with its includes, and the deepest nesting of includes.
inline constexpr std::size_t kMaxScriptSteps = 100'000;
inline constexpr int kMaxIncludeDepth = 16;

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
    // Include is only seen in a parsed text: Script::load puts the named file's steps in its place.
    enum class Op {
        Wait,
        Move,
        Press,
        Release,
        Click,
        Drag,
        Key,
        Type,
        Expect,
        Dump,
        Shot,
        Include
    };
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
    std::string file;    // the included file it comes from (its path from the script's folder)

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
    // Reads the script file and puts the steps of each file that an `include FILE` step names in
    // place of that step. FILE is relative to the folder of the file that includes it and must
    // lie inside the first script's folder; including a file that is being included is a loop.
    // Throws ScriptError naming the file and line (InputFile's reasons for an unreadable file).
    static Script load(const std::filesystem::path& file);
};

}  // namespace host
