/*
 * Puts the chosen worker in the worn hat, with names built from the user data's whichCharacter and
 * wearingHat. The two clip fields are the sole record of what was added, so undress works from
 * them alone.
 */
#include "tacoGame/screens/WorkerHat.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"

namespace tacoGame {

void WorkerHat::dress(GameModule& game, host::DisplayObjectContainer& root) {
    // Clears the previous hat first, so dressing twice neither stacks clips nor leaves one on the
    // other worker.
    undress();
    const std::string& worker = game.userData->whichCharacter;
    for (const char* name : {"pelton", "nolla"}) {
        host::requirePart(root, name).setVisible(worker == name);
    }
    auto& workerClip = host::requirePart<host::DisplayObjectContainer>(root, worker);
    const host::ArtLibrary& art = game.runtime().art();
    const std::string hat = "hat_" + game.userData->wearingHat;
    auto put = [&](const char* side, std::shared_ptr<host::MovieClip>& field) {
        auto& holder =
            host::requirePart<host::DisplayObjectContainer>(workerClip, std::string("hat_") + side);
        // With wearingHat "x" the back art is "hat_x_back". Each side is tested separately, so a
        // hat may have just one.
        if (!art.has(hat + "_" + side)) {
            return;
        }
        field = art.createClip(hat + "_" + side);
        holder.addChild(field);
        field->tryGotoAndPlay("front");
    };
    put("back", hatClipBack);
    put("front", hatClipFront);
}

void WorkerHat::undress() {
    for (auto* field : {&hatClipFront, &hatClipBack}) {
        if (*field) {
            (*field)->removeFromParent();
            field->reset();
        }
    }
}

}  // namespace tacoGame
