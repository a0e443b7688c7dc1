// Entry point of the game: the host's application loop around the game's document object.
#include <memory>

#include "host/Application.h"
#include "tacoGame/core/GameModule.h"

namespace {

const host::AppIdentity kTaqueria{
    .program = "taqueria",
    .windowTitle = "Taqueria",
    .description = "The taco-shop game.",
    .saveDirVariable = "TAQUERIA_SAVE_DIR",
    .saveFolder = "taqueria",
    // Installed: <prefix>/bin/taqueria and <prefix>/share/taqueria. In the build folder: the
    // generated folder beside the binary. Then the prefix the build was configured for.
    .dataFolders = {TAQUERIA_DATA_FROM_BIN, "generated", TAQUERIA_INSTALL_DATA},
};

}  // namespace

int main(int argc, char** argv) {
    return host::runApplication(argc, argv, kTaqueria, [](host::Runtime& runtime) {
        return std::make_shared<tacoGame::GameModule>(runtime);
    });
}
