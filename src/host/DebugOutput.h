#pragma once
// The debug output line: every line the game traces goes here (stderr by default).
#include <filesystem>
#include <functional>
#include <optional>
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

    // A DebugOutput writing to `file` (created or emptied), each line flushed as written so a
    // crash loses nothing. None, with the reason in `error`, when the file cannot be opened.
    static std::optional<DebugOutput> toFile(const std::filesystem::path& file,
                                             std::string* error = nullptr);

    // Test helper: a DebugOutput that keeps its lines.
    static DebugOutput capturing(std::vector<std::string>& lines);

  private:
    Sink sink_;
};

}  // namespace host
