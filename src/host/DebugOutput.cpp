#include "host/DebugOutput.h"

#include <cstdio>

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

DebugOutput DebugOutput::capturing(std::vector<std::string>& lines) {
    return DebugOutput([&lines](std::string_view text) { lines.emplace_back(text); });
}

}  // namespace host
