#pragma once
// The command line of the game: runner options, the save folder and the start parameters.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/AppIdentity.h"
#include "host/StartParams.h"

namespace host {

// A window size in device pixels.
struct DrawSize {
    int width = 0;
    int height = 0;
    bool operator==(const DrawSize&) const = default;
};

// The largest side --draw-size takes.
inline constexpr int kMaxDrawSide = 8192;

struct LaunchOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;  // stop after this many frames, up to kMaxFrames
    std::optional<std::uint64_t> seed;   // none: a random seed
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::filesystem::path> dataDir;  // the data folder (art/, sounds/) to use
    bool resetSaves = false;  // delete the save folder's *.json before running (tests)
    std::optional<std::filesystem::path> screenshot;  // a PNG of the stage when the run ends
    std::optional<std::filesystem::path> traceFile;   // debug output to this file, not stderr
    std::optional<std::filesystem::path> frameTimes;  // headless: each frame's times to this file
    std::optional<DrawSize> drawSize;                 // headless: draw every frame at this size
    StartParams params;
    bool help = false;
};

struct CommandLineResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// The most frames one run may be asked for (the runner counts them in an int).
inline constexpr std::int64_t kMaxFrames = 2'147'483'647;

// The exit code for a command line that was not understood.
inline constexpr int kUsageExitCode = 2;

// `args` excludes the program name. An option's value follows it or is joined with "="
// ("--frames 10", "--frames=10"); a repeated option keeps its last value.
CommandLineResult parseCommandLine(std::span<const std::string_view> args);
CommandLineResult parseCommandLine(int argc, const char* const* argv);

std::string helpText(const AppIdentity& app);

}  // namespace host
