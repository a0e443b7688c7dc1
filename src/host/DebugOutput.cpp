/*
 * Passes each traced line to a replaceable sink function: stderr, a file or a list of strings. The
 * sinks add the line break themselves where one is needed, so callers pass text without it.
 */
#include "host/DebugOutput.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace host {

DebugOutput::DebugOutput()
    : sink_([](std::string_view text) {
          std::fwrite(text.data(), 1, text.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

DebugOutput::DebugOutput(Sink sink) : sink_(std::move(sink)) {}

void DebugOutput::line(std::string_view text) {
    // An empty sink drops the line; calling an empty std::function would throw.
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
    // Shared because std::function must be copyable; the file closes when the last copy of the
    // sink goes.
    std::shared_ptr<std::FILE> out(raw, [](std::FILE* f) { std::fclose(f); });
    // A full disk or a lost device: said once on stderr, not for every line after.
    auto reported = std::make_shared<bool>(false);
    return DebugOutput([out, reported, name = file.string()](std::string_view text) {
        // Cleared so that an old error is not reported as the reason for this failure.
        errno = 0;
        const bool ok = std::fwrite(text.data(), 1, text.size(), out.get()) == text.size() &&
                        std::fputc('\n', out.get()) != EOF && std::fflush(out.get()) == 0;
        if (!ok && !*reported) {
            *reported = true;
            const int err = errno;
            std::clearerr(out.get());
            const std::string why =
                err != 0 ? std::error_code(err, std::generic_category()).message() : "write error";
            std::fprintf(stderr, "taqueria: cannot write the trace file %s: %s\n", name.c_str(),
                         why.c_str());
        }
    });
}

DebugOutput DebugOutput::capturing(std::vector<std::string>& lines) {
    // The list is held by reference, so it must outlive this object and its copies.
    return DebugOutput([&lines](std::string_view text) { lines.emplace_back(text); });
}

}  // namespace host
