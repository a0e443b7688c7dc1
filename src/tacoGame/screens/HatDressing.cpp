/*
 * Dresses the worker clip of the player's chosen character and drives its animation. setupHat runs
 * removeHat, then showWorker, then putOn for each side. The HatClips the caller passes in carries
 * the hat from one dressing to the next, so the same object must come back each time. playHat and
 * playWorkers only move clips already in place.
 */
#include "tacoGame/screens/HatDressing.h"

#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/Workers.h"

namespace tacoGame {

namespace {

void takeOff(std::shared_ptr<host::MovieClip>& hatClip) {
    if (hatClip) {
        hatClip->removeFromParent();
    }
    hatClip.reset();
}

void putOn(const host::ArtLibrary& art, const std::string& hat, std::string_view side,
           host::DisplayObjectContainer& worker, std::shared_ptr<host::MovieClip>& field) {
    auto& holder =
        host::requirePart<host::DisplayObjectContainer>(worker, "hat_" + std::string(side));
    // Without art the field becomes null, which playHat and takeOff both check for.
    field = art.tryCreateClip("hat_" + hat + "_" + std::string(side));
    if (field) {
        holder.addChild(field);
    }
}

}  // namespace

host::MovieClip& showWorker(GameModule& game, host::DisplayObjectContainer& workers) {
    const WorkerRow& chosen = workerRow(game.userData->whichCharacter);
    for (const WorkerRow& row : workerRows) {
        // Rows are matched by address, so workerRow must return a reference into workerRows; a
        // copy would match no row and hide both workers.
        host::requirePart(workers, std::string(row.id)).setVisible(&row == &chosen);
    }
    return host::requirePart<host::MovieClip>(workers, std::string(chosen.id));
}

host::MovieClip& setupHat(GameModule& game, host::DisplayObjectContainer& workers, HatClips& hat) {
    // Must come first: putOn overwrites the fields, and with them the handles needed to take the
    // old clips out of their holders.
    removeHat(hat);
    host::MovieClip& worker = showWorker(game, workers);
    const host::ArtLibrary& art = game.runtime().art();
    putOn(art, game.userData->wearingHat, "back", worker, hat.hatClipBack);
    putOn(art, game.userData->wearingHat, "front", worker, hat.hatClipFront);
    return worker;
}

void removeHat(HatClips& hat) {
    takeOff(hat.hatClipFront);
    takeOff(hat.hatClipBack);
}

void playHat(const HatClips& hat, std::string_view label) {
    for (const auto& clip : {hat.hatClipBack, hat.hatClipFront}) {
        if (clip) {
            clip->tryGotoAndPlay(label);
        }
    }
}

void playWorkers(host::DisplayObjectContainer& workers, std::string_view label) {
    for (const WorkerRow& row : workerRows) {
        host::requirePart<host::MovieClip>(workers, std::string(row.id)).gotoAndPlay(label);
    }
}

}  // namespace tacoGame
