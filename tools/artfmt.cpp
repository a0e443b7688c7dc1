// Formats the art files so that one child, figure, keyframe or table row is one line.
//
// Usage: artfmt FILE...           (rewrites each file in place if its layout differs)
//        artfmt --check FILE...   (changes nothing; exit 1 and names every file not formatted)
//        artfmt --stdout FILE     (prints the formatted file)
//
// Layout: the file and its "symbols" and "families" are opened one entry a line. An entry of a
// list whose members are all numbers, texts or lists of them (a figure, a keyframe, a placed
// symbol, a text field, a table row), or that is drawn by one such figure, is one line however
// long. Anything else is one line when it fits in 100 columns, and opened otherwise. Key order
// and every value are kept: the output is parsed again and must equal the input, or nothing is
// written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kWidth = 100;
constexpr int kIndent = 2;

struct Failure {
    std::string what;
};

// Duplicate keys would silently collapse into one on a rewrite, so they stop the formatter.
Json parseStrict(const std::string& text) {
    std::vector<std::set<std::string>> seen;
    std::string duplicate;
    auto cb = [&](int, Json::parse_event_t ev, Json& parsed) {
        if (ev == Json::parse_event_t::object_start) {
            seen.emplace_back();
        } else if (ev == Json::parse_event_t::object_end) {
            if (!seen.empty()) {
                seen.pop_back();
            }
        } else if (ev == Json::parse_event_t::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!seen.empty() && !seen.back().insert(key).second && duplicate.empty()) {
                duplicate = key;
            }
        }
        return true;
    };
    Json j;
    try {
        j = Json::parse(text, cb);
    } catch (const Json::parse_error& e) {
        throw Failure{std::string("not valid JSON: ") + e.what()};
    }
    if (!duplicate.empty()) {
        throw Failure{"key \"" + duplicate + "\" appears twice in one object"};
    }
    return j;
}

bool isScalar(const Json& j) {
    return !j.is_structured();
}

bool isScalarList(const Json& j) {
    if (!j.is_array()) {
        return false;
    }
    for (const auto& e : j) {
        if (!isScalar(e)) {
            return false;
        }
    }
    return true;
}

bool isFlat(const Json& j) {
    for (const auto& e : j) {
        if (!isScalar(e) && !isScalarList(e)) {
            return false;
        }
    }
    return true;
}

// A figure, keyframe, placed symbol, text field or table row, or a child drawn by one figure:
// never opened.
bool isOneLine(const Json& j) {
    for (const auto& e : j) {
        const bool single = e.is_array() && e.size() == 1 && e[0].is_structured() && isFlat(e[0]);
        if (!isScalar(e) && !isScalarList(e) && !single) {
            return false;
        }
    }
    return true;
}

std::string scalar(const Json& j) {
    return j.dump();
}

std::string inlineForm(const Json& j) {
    if (isScalar(j)) {
        return scalar(j);
    }
    std::string out;
    const bool object = j.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) {
            out += ", ";
        }
        first = false;
        if (object) {
            out += Json(it.key()).dump() + ": ";
        }
        out += inlineForm(it.value());
    }
    out += object ? '}' : ']';
    return out;
}

// `lead` is what stands before the value on its line (indent and key), so the fit counts it.
void emit(const Json& j, int depth, std::size_t lead, bool inList, std::string& out) {
    const std::string one = inlineForm(j);
    const bool opened = depth < 2 && j.is_structured() && !j.empty();
    const bool oneLine = isScalar(j) || j.empty() || isScalarList(j) || (inList && isOneLine(j));
    if (!opened && (oneLine || lead + one.size() <= kWidth)) {
        out += one;
        return;
    }
    const bool object = j.is_object();
    const std::string pad(static_cast<std::size_t>((depth + 1) * kIndent), ' ');
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) {
            out += ",\n";
        }
        first = false;
        out += pad;
        std::size_t used = pad.size();
        if (object) {
            const std::string key = Json(it.key()).dump() + ": ";
            out += key;
            used += key.size();
        }
        // One more for the comma that may follow.
        emit(it.value(), depth + 1, used + 1, !object, out);
    }
    out += '\n';
    out += std::string(static_cast<std::size_t>(depth * kIndent), ' ');
    out += object ? '}' : ']';
}

std::string format(const std::string& text) {
    const Json j = parseStrict(text);
    std::string out;
    emit(j, 0, 0, false, out);
    out += '\n';
    // The dump keeps key order and number kinds, so equal dumps mean equal files.
    if (parseStrict(out).dump() != j.dump()) {
        throw Failure{"the formatted text would not mean the same (a formatter fault)"};
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw Failure{"cannot read the file"};
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".artfmt-tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            throw Failure{"cannot write " + tmp};
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw Failure{"cannot replace the file"};
    }
}

int usage() {
    std::cerr << "usage: artfmt [--check | --stdout] FILE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    enum class Mode { Write, Check, Print } mode = Mode::Write;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            mode = Mode::Check;
        } else if (arg == "--stdout") {
            mode = Mode::Print;
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || (mode == Mode::Print && files.size() != 1)) {
        return usage();
    }

    int status = 0;
    for (const auto& path : files) {
        try {
            const std::string text = readFile(path);
            const std::string formatted = format(text);
            if (mode == Mode::Print) {
                std::cout << formatted;
            } else if (formatted != text) {
                if (mode == Mode::Check) {
                    std::cerr << path << ": not formatted (run tools' artfmt on it)\n";
                    status = 1;
                } else {
                    writeFile(path, formatted);
                }
            }
        } catch (const Failure& f) {
            std::cerr << path << ": " << f.what << '\n';
            status = 2;
        }
    }
    return status;
}
