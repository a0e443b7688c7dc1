/*
 * Picks the first folder that holds art/ and records each one considered, so that a caller can
 * report where it looked.
 */
#include "host/DataFolder.h"

#include <system_error>

namespace host {

namespace fs = std::filesystem;

DataFolderSearch findDataFolder(const std::optional<fs::path>& given,
                                const std::vector<fs::path>& candidates,
                                const fs::path& executableFolder) {
    DataFolderSearch search;
    if (given) {
        search.tried.push_back(*given);
    } else {
        for (const auto& c : candidates) {
            if (c.is_absolute()) {
                // A relative candidate is dropped when the executable's folder is unknown. From
                // "/opt/app/bin", "../share" becomes "/opt/app/share".
                search.tried.push_back(c);
            } else if (!executableFolder.empty()) {
                search.tried.push_back((executableFolder / c).lexically_normal());
            }
        }
    }
    for (const auto& folder : search.tried) {
        std::error_code ec;
        // With an error code, a missing or unreadable folder counts as no match and does not
        // throw.
        if (fs::is_directory(folder / "art", ec)) {
            search.folder = folder;
            break;
        }
    }
    return search;
}

fs::path executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace host
