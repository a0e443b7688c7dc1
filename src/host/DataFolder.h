#pragma once
// The application's data folder: the art (art/) and the sounds (sounds/) it ships with.
#include <filesystem>
#include <optional>
#include <vector>

namespace host {

struct DataFolderSearch {
    std::optional<std::filesystem::path> folder;  // none: no candidate holds art/
    std::vector<std::filesystem::path> tried;     // every candidate, in order
};

// The first of `candidates` that holds an art/ folder; relative candidates are taken from
// `executableFolder`. With `given` (--data-dir) only that folder is tried.
DataFolderSearch findDataFolder(const std::optional<std::filesystem::path>& given,
                                const std::vector<std::filesystem::path>& candidates,
                                const std::filesystem::path& executableFolder);

// The folder of the running executable (through /proc/self/exe); empty when unknown.
std::filesystem::path executableFolder();

}  // namespace host
