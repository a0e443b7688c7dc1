// Entry point of the game: the host's application loop around the game's document object.
#include <memory>

#include "host/Application.h"
#include "host/MovieClip.h"

int main(int argc, char** argv) {
    // The game module takes this place once it lands; until then an empty document.
    return host::runApplication(argc, argv,
                                [](host::Runtime&) { return std::make_shared<host::MovieClip>(); });
}
