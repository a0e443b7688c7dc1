// Entry point of the game: the host's application loop around the game's document object.
#include <memory>

#include "host/Application.h"
#include "tacoGame/core/GameModule.h"

int main(int argc, char** argv) {
    return host::runApplication(argc, argv, [](host::Runtime& runtime) {
        return std::make_shared<tacoGame::GameModule>(runtime);
    });
}
