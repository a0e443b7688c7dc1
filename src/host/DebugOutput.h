#pragma once
// The debug output line: every line the game traces goes here (stderr by default).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class DebugOutput {
public:
    using Sink = std::function<void(std::string_view)>;

    DebugOutput();  // writes to stderr
    explicit DebugOutput(Sink sink);

    void line(std::string_view text);
    void setSink(Sink sink) { sink_ = std::move(sink); }

    // Test helper: a DebugOutput that keeps its lines.
    static DebugOutput capturing(std::vector<std::string>& lines);

private:
    Sink sink_;
};

}  // namespace host
