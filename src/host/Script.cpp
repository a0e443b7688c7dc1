/*
 * Turns the text of a line-based script into a flat list of checked steps. Script::parse splits
 * the text into lines and gives each to a LineParser, whose cursor parseStep moves through the
 * words after the verb; a malformed line throws ScriptError, so no partial script is returned.
 * Script::load reads a file through ScriptLoader, which parses it the same way and puts the steps
 * of an included file where the include step stood, recursively. Script::parse itself reads no
 * file and leaves include steps in the list.
 */
#include "host/Script.h"

#include "host/InputFile.h"
#include "host/Printable.h"
#include "host/Storage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace host {
namespace {

constexpr int kMaxCount = 10'000'000;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A cursor over one line. It holds a view, so the text must outlive the parser. Reads skip leading
// space and leave the cursor just behind what they took; a value that does not fit throws through
// fail().
class LineParser {
  public:
    LineParser(std::string_view text, int line) : text_(text), line_(line) {}

    // The "script:" prefix is relied on elsewhere: ScriptLoader::read replaces it with the file's
    // name when the line came from an include.
    [[noreturn]] void fail(const std::string& msg) const {
        throw ScriptError("script:" + std::to_string(line_) + ": " + printable(msg) + "\n  " +
                          printable(text_));
    }

    bool atEnd() {
        skipSpace();
        return pos_ >= text_.size();
    }

    // A word, or a "quoted text" with \" and \\ escapes.
    std::string token(const char* what) {
        skipSpace();
        if (pos_ >= text_.size()) {
            fail(std::string("missing ") + what);
        }
        if (text_[pos_] == '"') {
            return quoted();
        }
        const std::size_t start = pos_;
        // A quote inside a bare word is an ordinary character: a"b is one token of three
        // characters. Only a leading quote starts a quoted text.
        while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    bool nextIsQuote() {
        skipSpace();
        return pos_ < text_.size() && text_[pos_] == '"';
    }

    // Takes what is left as it stands, with quotes and backslashes untouched, and trims both ends.
    // The result may be empty, which callers needing a value check themselves.
    std::string rest() {
        skipSpace();
        std::string r(text_.substr(pos_));
        pos_ = text_.size();
        while (!r.empty() && std::isspace(static_cast<unsigned char>(r.back()))) {
            r.pop_back();
        }
        return r;
    }

    // Peeks whether the next two tokens are numbers (press X Y versus press PATH).
    bool nextIsNumber() {
        skipSpace();
        const std::size_t save = pos_;
        if (pos_ >= text_.size() || text_[pos_] == '"') {
            return false;
        }
        const std::string t = token("number");
        // The cursor goes back, so this is only a look ahead and the caller reads the same token
        // again.
        pos_ = save;
        return toNumber(t).has_value();
    }

    double number(const char* what) {
        const std::string t = token(what);
        auto v = toNumber(t);
        if (!v) {
            fail(std::string(what) + ": \"" + t + "\" is not a number");
        }
        return *v;
    }

    // Decimal digits only: "1e3", "0x10" or "2.0" are not counts.
    int count(const char* what, int min) {
        const std::string t = token(what);
        // Nine digits at most keep std::stoi within int (999999999 fits), so an overlong number is
        // refused here and not by an exception. A sign is no digit, so "-5" fails too, and
        // 10000001 converts but is then over kMaxCount.
        const bool digits =
            !t.empty() && t.size() <= 9 &&
            std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int v = digits ? std::stoi(t) : -1;
        if (!digits || v < min || v > kMaxCount) {
            fail(std::string(what) + " must be a whole number from " + std::to_string(min) +
                 " to " + std::to_string(kMaxCount) + ", not \"" + t + "\"");
        }
        return v;
    }

    // A path named by a step; "" names nothing.
    std::string path(const char* what) {
        std::string p = token(what);
        if (p.empty()) {
            fail(std::string(what) + " cannot be empty");
        }
        return p;
    }

    // Refuses leftovers, so "release now" is an error and not a release with a word ignored.
    void end() {
        if (!atEnd()) {
            fail("unexpected \"" + rest() + "\" at the end of the step");
        }
    }

  private:
    // The whole token has to be consumed: "12px" is no number, while "1e3" is 1000. The finite
    // test refuses "inf" and "nan", and also "1e999", which strtod turns into infinity.
    static std::optional<double> toNumber(const std::string& t) {
        if (t.empty()) {
            return std::nullopt;
        }
        char* endp = nullptr;
        const double v = std::strtod(t.c_str(), &endp);
        if (endp != t.c_str() + t.size() || !std::isfinite(v)) {
            return std::nullopt;
        }
        return v;
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }

    // Starts on the opening quote and ends behind the closing one. A backslash followed by n gives
    // a newline; before another character it gives that character, so "a\"b" reads as a"b. A
    // backslash that ends the line is kept, and the text then fails as unclosed.
    std::string quoted() {
        ++pos_;
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return out;
            }
            if (c == '\\' && pos_ < text_.size()) {
                const char e = text_[pos_++];
                out += e == 'n' ? '\n' : e;
            } else {
                out += c;
            }
        }
        fail("a quoted text is not closed");
    }

    std::string_view text_;
    int line_;
    std::size_t pos_ = 0;
};

// A leading number selects the point, so "press 10 20" sets x and y. A path that looks like a
// number has to be quoted: nextIsNumber() answers false for a quote, and "10" is then read as a
// path.
void parsePathOrPoint(LineParser& p, ScriptStep& s) {
    if (p.nextIsNumber()) {
        s.x = p.number("x");
        s.y = p.number("y");
    } else {
        s.path = p.path("path or x y");
    }
}

// Verbs are matched in lower case exactly. The branches fill only the fields their step uses and
// share the end() check at the bottom; the pixel, sound and saved checks return early because they
// deal with the end of the line themselves.
ScriptStep parseStep(std::string_view verbText, LineParser& p) {
    using Op = ScriptStep::Op;
    using Check = ScriptStep::Check;
    ScriptStep s;
    const std::string verb(verbText);
    if (verb == "wait") {
        s.op = Op::Wait;
        s.count = p.count("frames", 0);
    } else if (verb == "move") {
        s.op = Op::Move;
        s.x = p.number("x");
        s.y = p.number("y");
    } else if (verb == "press" || verb == "click") {
        s.op = verb == "press" ? Op::Press : Op::Click;
        parsePathOrPoint(p, s);
    } else if (verb == "release") {
        s.op = Op::Release;
    } else if (verb == "drag") {
        s.op = Op::Drag;
        s.path = p.path("path");
        s.x = p.number("x");
        s.y = p.number("y");
        // The frame count is optional: 5 when the line stops after y, otherwise at least 1.
        s.count = p.atEnd() ? 5 : p.count("frames", 1);
    } else if (verb == "key") {
        s.op = Op::Key;
        s.text = p.token("key name");
        auto k = keyByName(s.text);
        if (!k) {
            p.fail("unknown key \"" + s.text +
                   "\" (Enter, Backspace, Tab, Escape, Space, Delete, Left, Right, Up, Down, "
                   "Home, End, Shift, Control, A-Z, 0-9, F1-F12)");
        }
        s.key = *k;
    } else if (verb == "type") {
        s.op = Op::Type;
        // Bare text runs to the end of the line and loses its outer spaces. Quoting keeps them and
        // allows escapes, but then anything behind the closing quote is refused by end().
        s.text = p.nextIsQuote() ? p.token("text") : p.rest();
        if (s.text.empty()) {
            p.fail("type needs the text to type");
        }
    } else if (verb == "expect") {
        s.op = Op::Expect;
        s.path = p.path("path");
        // "pixel" and "sound" begin checks of their own (a child of that name: "./pixel").
        if (s.path == "pixel") {
            s.check = Check::Pixel;
            // The word chose the check and names no object, so it must not stay behind as a path.
            // The sound and saved checks clear it for the same reason.
            s.path.clear();
            s.x = p.number("x");
            s.y = p.number("y");
            const std::string c = p.token("colour");
            const bool ok =
                c.size() == 7 && c[0] == '#' && std::all_of(c.begin() + 1, c.end(), [](char ch) {
                    return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
                });
            if (!ok) {
                p.fail("expect pixel X Y needs a colour \"#rrggbb\", got \"" + c + "\"");
            }
            // The digit test above guarantees that stoul succeeds: "#ff8000" becomes 0xFF8000,
            // with red in the highest of the three bytes.
            s.color = static_cast<std::uint32_t>(std::stoul(c.substr(1), nullptr, 16));
            s.tolerance = p.atEnd() ? 0 : p.count("tolerance", 0);
            // count() only enforces its own much larger limit, so the range of a colour channel is
            // checked here.
            if (s.tolerance > 255) {
                p.fail("the tolerance is at most 255");
            }
            p.end();
            return s;
        }
        if (s.path == "sound") {
            s.check = Check::Sound;
            s.path.clear();
            // The first name is required and the loop takes any others up to the end of the line,
            // which leaves nothing for end() to find.
            s.names.push_back(p.token("sound name"));
            while (!p.atEnd()) {
                s.names.push_back(p.token("sound name"));
            }
            return s;
        }
        if (s.path == "saved") {
            s.check = Check::Saved;
            s.path.clear();
            s.saveName = p.token("save name");
            const std::string keys = p.token("key path");
            std::string_view rest = keys;
            while (true) {
                const auto slash = rest.find('/');
                // Splits at slashes: "hero/hp" gives hero and hp. Without a slash, substr takes
                // all that remains and the loop ends after this key. A leading, doubled or
                // trailing slash yields an empty key and fails.
                s.names.emplace_back(rest.substr(0, slash));
                if (s.names.back().empty()) {
                    p.fail("expect saved: the key path \"" + keys + "\" has an empty key");
                }
                if (slash == std::string_view::npos) {
                    break;
                }
                rest.remove_prefix(slash + 1);
            }
            // The rest of the line is one JSON value, so texts and arrays may hold spaces.
            const std::string json = p.rest();
            if (json.empty()) {
                p.fail("expect saved needs the value expected, in JSON (7, \"Tess\", true)");
            }
            // The save reader's limits (depth, UTF-8) first, wrapped as a stored object; then the
            // text alone, which must be exactly one value ("1, \"v\": 2" fits the wrapper).
            const bool withinLimits = parseStoredObject("{\"v\":" + json + "\n}").has_value();
            try {
                if (!withinLimits) {
                    // Thrown into the handler below, so text beyond the limits and text that is
                    // not JSON give the same message.
                    throw std::invalid_argument("beyond the save limits");
                }
                s.value = Value::parse(json);
            } catch (const std::exception&) {
                p.fail("expect saved: \"" + json + "\" is not a JSON value");
            }
            return s;
        }
        const std::string what = p.token("what to expect");
        if (what == "exists") {
            s.check = Check::Exists;
        } else if (what == "missing") {
            s.check = Check::Missing;
        } else if (what == "visible") {
            s.check = Check::Visible;
        } else if (what == "hidden") {
            s.check = Check::Hidden;
        } else if (what == "frame") {
            s.check = Check::Frame;
            s.count = p.count("frame", 0);
        } else if (what == "label") {
            s.check = Check::Label;
            s.text = p.token("label");
        } else if (what == "text") {
            s.check = Check::Text;
            // Quotes are compulsory here, which also lets a step expect an empty text by writing
            // "".
            if (!p.nextIsQuote()) {
                p.fail("expect ... text needs a \"quoted text\"");
            }
            s.text = p.token("text");
        } else if (what == "x" || what == "y") {
            s.check = what == "x" ? Check::X : Check::Y;
            s.number = p.number(what.c_str());
        } else if (what == "alpha" || what == "scale" || what == "scaleX" || what == "scaleY" ||
                   what == "rotation" || what == "width" || what == "height") {
            // The condition above admits just these seven words, so the last arm can only be
            // height. A word added there needs an arm here, or it would be checked as a height.
            s.check = what == "alpha"      ? Check::Alpha
                      : what == "scale"    ? Check::Scale
                      : what == "scaleX"   ? Check::ScaleX
                      : what == "scaleY"   ? Check::ScaleY
                      : what == "rotation" ? Check::Rotation
                      : what == "width"    ? Check::Width
                                           : Check::Height;
            s.number = p.number(what.c_str());
        } else {
            p.fail("expect " + s.path + " " + what +
                   ": expected exists, missing, visible, hidden, frame N, label NAME, "
                   "text \"TEXT\", x N, y N, alpha N, scale N, scaleX N, scaleY N, rotation N, "
                   "width N or height N (or: expect pixel X Y #rrggbb, expect sound NAME, "
                   "expect saved NAME KEY VALUE)");
        }
    } else if (verb == "dump") {
        s.op = Op::Dump;
        if (!p.atEnd()) {
            s.path = p.path("path");
        }
    } else if (verb == "shot") {
        s.op = Op::Shot;
        s.text = p.path("file");
    } else if (verb == "include") {
        s.op = Op::Include;
        s.text = p.path("file");
    } else {
        p.fail("unknown step \"" + verb +
               "\" (steps: wait, move, press, release, click, drag, key, type, expect, dump, "
               "shot, include)");
    }
    p.end();
    return s;
}

}  // namespace

// Ignores case and returns nothing for an unknown name. Keys that give no character have ch 0.
std::optional<KeySpec> keyByName(std::string_view name) {
    struct Named {
        const char* name;
        unsigned code;
        char32_t ch;
    };
    static constexpr Named kNamed[] = {
        {"enter", 13, 13},  {"return", 13, 13}, {"backspace", 8, 8}, {"tab", 9, 9},
        {"escape", 27, 27}, {"esc", 27, 27},    {"space", 32, U' '}, {"delete", 46, 127},
        {"left", 37, 0},    {"up", 38, 0},      {"right", 39, 0},    {"down", 40, 0},
        {"home", 36, 0},    {"end", 35, 0},     {"pageup", 33, 0},   {"pagedown", 34, 0},
        {"shift", 16, 0},   {"control", 17, 0}, {"ctrl", 17, 0},
    };
    const std::string n = lower(name);
    for (const auto& k : kNamed) {
        if (n == k.name) {
            return KeySpec{k.code, k.ch};
        }
    }
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        // The code is that of the capital and the character that of the small letter, however the
        // name was written: "A" and "a" both give 65 and 'a'.
        return KeySpec{static_cast<unsigned>(n[0] - 'a' + 65), static_cast<char32_t>(n[0])};
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        return KeySpec{static_cast<unsigned>(n[0]), static_cast<char32_t>(n[0])};
    }
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        const int f = std::atoi(n.c_str() + 1);
        // Converting the number back refuses what atoi lets through: "f05" reads as 5 but is not
        // "5", and "f1x" reads as 1. "f5" passes and gets code 116. A lone "f" was already taken
        // as a letter.
        if (f >= 1 && f <= 12 && std::to_string(f) == n.substr(1)) {
            return KeySpec{static_cast<unsigned>(111 + f), 0};
        }
    }
    return std::nullopt;
}

// Blank lines and lines starting with # give no step but still count, so line numbers match the
// file. A # further along is not a comment: "wait 1 # x" fails, and "type a # b" types all of it.
Script Script::parse(std::string_view text) {
    // A byte-order mark, as some editors write, is not part of the first step.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    Script script;
    int lineNo = 0;
    std::size_t start = 0;
    // The bound is inclusive so that empty text, or the empty piece after a final newline, is
    // visited once as a blank line; the tests against text.size() then leave the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Files with CRLF line ends leave a carriage return here, which would otherwise end up in
        // the step's source text.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        ++lineNo;
        start = end + 1;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        LineParser p(line, lineNo);
        const std::string verb = p.token("step");
        ScriptStep step = parseStep(verb, p);
        step.line = lineNo;
        step.source = printable(line.substr(first));
        script.steps.push_back(std::move(step));
        if (end == text.size()) {
            break;
        }
    }
    return script;
}

namespace {

namespace fs = std::filesystem;

// Expands the includes of one script file into `out`, depth first.
class ScriptLoader {
  public:
    explicit ScriptLoader(fs::path root) : root_(std::move(root)) {}

    // `name`: how messages call the file ("script" for the first one).
    void read(const fs::path& file, const std::string& name, Script& out) {
        const InputFile in = readInputFile(file, kMaxScriptBytes);
        if (!in.ok()) {
            throw ScriptError(printable(
                name + ": " +
                (in.status == InputFile::Status::Missing ? std::string("not found") : in.why)));
        }
        Script parsed;
        try {
            parsed = Script::parse(in.bytes);
        } catch (const ScriptError& e) {
            // The parser names the first script; an included file names itself.
            std::string message = e.what();
            if (name != "script" && message.starts_with("script:")) {
                // Drops the six characters of "script" and keeps the rest, so "script:3: ..."
                // becomes "parts/intro.txt:3: ..." for that file.
                message = name + message.substr(6);
            }
            throw ScriptError(message);
        }
        // Stored in canonical form because include() compares canonical paths, so another spelling
        // of the same file is still recognised. It is removed once its steps are done, so
        // including a file twice in a row is allowed; only a file still being expanded counts as a
        // loop.
        open_.push_back(fs::weakly_canonical(file));
        for (ScriptStep& step : parsed.steps) {
            if (step.op == ScriptStep::Op::Include) {
                include(file, name, step, out);
                continue;
            }
            // `out` is shared by the whole recursion, so the limit covers the steps of all files
            // together. Include steps are replaced and do not count.
            if (out.steps.size() >= kMaxScriptSteps) {
                fail(name, step,
                     "the script holds more than " + std::to_string(kMaxScriptSteps) +
                         " steps with its includes");
            }
            if (name != "script") {
                step.file = name;
            }
            out.steps.push_back(std::move(step));
        }
        open_.pop_back();
    }

  private:
    [[noreturn]] static void fail(const std::string& name, const ScriptStep& step,
                                  const std::string& why) {
        throw ScriptError(
            printable(name + ":" + std::to_string(step.line) + ": " + why + "\n  " + step.source));
    }

    void include(const fs::path& from, const std::string& name, const ScriptStep& step,
                 Script& out) {
        const fs::path wanted(step.text);
        // A root name is tested separately because a Windows path such as "C:x" has a drive and
        // yet is not absolute.
        if (wanted.is_absolute() || wanted.has_root_name()) {
            fail(name, step, "an included file is named relative to the script's folder");
        }
        // Resolved against the folder of the including file but confined to that of the first
        // script: "sub/a.txt" may include "../b.txt", but not "../../b.txt". Links are followed
        // first, so a link is judged by where it leads.
        const fs::path file = fs::weakly_canonical(from.parent_path() / wanted);
        const fs::path inside = file.lexically_relative(root_);
        // An empty result means no relative path exists, as between two drives; a leading ".."
        // means the file lies above or beside the root.
        if (inside.empty() || *inside.begin() == "..") {
            fail(name, step, "\"" + step.text + "\" lies outside the script's folder");
        }
        if (std::find(open_.begin(), open_.end(), file) != open_.end()) {
            fail(name, step, "\"" + step.text + "\" is already being included (a loop)");
        }
        // open_ also holds the first script, so its size is the depth the next file would have: 1
        // for a file the first script includes.
        if (static_cast<int>(open_.size()) > kMaxIncludeDepth) {
            fail(name, step, "includes are nested deeper than " + std::to_string(kMaxIncludeDepth));
        }
        read(file, inside.generic_string(), out);
    }

    // Canonical folder of the first script, fixed for the whole load.
    fs::path root_;
    // The chain of files being expanded, outermost first.
    std::vector<fs::path> open_;
};

}  // namespace

Script Script::load(const std::filesystem::path& file) {
    Script script;
    // Path resolution can throw filesystem_error at any depth of includes. It is turned into
    // ScriptError here, so callers handle one kind of failure for bad paths and bad steps.
    try {
        ScriptLoader(fs::weakly_canonical(file).parent_path()).read(file, "script", script);
    } catch (const fs::filesystem_error& e) {
        throw ScriptError(printable(std::string("script: ") + e.what()));
    }
    return script;
}

}  // namespace host
