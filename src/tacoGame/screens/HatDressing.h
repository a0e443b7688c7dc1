#pragma once
// The one worker dressing, used by every station and screen that shows the worker: the chosen
// worker's clip shows and the other hides, and the worn hat's front and back clips go into the
// chosen clip's hat_front and hat_back holders.
#include <memory>
#include <string_view>

namespace host {
class DisplayObjectContainer;
class MovieClip;
}  // namespace host

namespace tacoGame {

class GameModule;

// The two clips of the worn hat, as dressed (none before the first dressing).
struct HatClips {
    std::shared_ptr<host::MovieClip> hatClipFront;
    std::shared_ptr<host::MovieClip> hatClipBack;
};

// Shows the chosen worker among `workers`' two worker clips and hides the other; returns it.
host::MovieClip& showWorker(GameModule& game, host::DisplayObjectContainer& workers);
// Shows the chosen worker among `workers`' two worker clips (named by the worker ids), hides the
// other, takes off the hat clips made before, and puts "hat_" + the worn hat + "_front" and
// "_back" on the chosen one. A hat without art leaves its holder empty. Returns the worker clip.
host::MovieClip& setupHat(GameModule& game, host::DisplayObjectContainer& workers, HatClips& hat);
// Takes the hat clips off the worker and forgets them; nothing to take off is no fault.
void removeHat(HatClips& hat);
// Both hat clips play from `label`, where they have it.
void playHat(const HatClips& hat, std::string_view label);
// Both worker clips play from `label`, the hidden one too, so a change of worker shows no lag.
void playWorkers(host::DisplayObjectContainer& workers, std::string_view label);

}  // namespace tacoGame
