#include "host/DebugOutput.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace host {

DebugOutput::DebugOutput()
    : sink_([](std::string_view text) {
          std::fwrite(text.data(), 1, text.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

DebugOutput::DebugOutput(Sink sink) : sink_(std::move(sink)) {}

void DebugOutput::line(std::string_view text) {
    if (sink_) {
        sink_(text);
    }
}

std::optional<DebugOutput> DebugOutput::toFile(const std::filesystem::path& file,
                                               std::string* error) {
    // "e": not inherited by child processes.
    std::FILE* raw = std::fopen(file.c_str(), "we");
    if (raw == nullptr) {
        if (error != nullptr) {
            *error = std::error_code(errno, std::generic_category()).message();
        }
        return std::nullopt;
    }
    std::shared_ptr<std::FILE> out(raw, [](std::FILE* f) { std::fclose(f); });
    return DebugOutput([out](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), out.get());
        std::fputc('\n', out.get());
        std::fflush(out.get());
    });
}

DebugOutput DebugOutput::capturing(std::vector<std::string>& lines) {
    return DebugOutput([&lines](std::string_view text) { lines.emplace_back(text); });
}

}  // namespace host
