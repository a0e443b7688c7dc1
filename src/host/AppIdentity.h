#pragma once
// What the host calls the application it runs. The application supplies it; the host itself
// names no product.
#include <string>

namespace host {

struct AppIdentity {
    std::string program;      // prefixes the host's messages and names the program in the help
    std::string windowTitle;  // the window's title bar
    std::string description;  // the help text's one-line summary
    // Where saves go without --save-dir: the folder the environment variable `saveDirVariable`
    // names, else `saveFolder` under $XDG_DATA_HOME, else under ~/.local/share.
    std::string saveDirVariable;
    std::string saveFolder;
};

}  // namespace host
