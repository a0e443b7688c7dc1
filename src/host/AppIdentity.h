#pragma once
// What the host calls the application it runs. The application supplies it; the host itself
// names no product.
#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct AppIdentity {
    std::string program;      // prefixes the host's messages and names the program in the help
    std::string windowTitle;  // the window's title bar
    std::string description;  // the help text's one-line summary
    // Where saves go without --save-dir: the folder the environment variable `saveDirVariable`
    // names, else `saveFolder` under $XDG_DATA_HOME, else under ~/.local/share.
    std::string saveDirVariable;
    std::string saveFolder;
    // Where the data folder (art/, sounds/) may be, in order, without --data-dir: a relative
    // path is taken from the executable's own folder, an absolute one as it stands.
    std::vector<std::filesystem::path> dataFolders;
};

}  // namespace host
