#pragma once
// The hat dressing shared by every station and screen that shows the worker: the worn hat's
// front and back clips go into the chosen worker clip's hat_front and hat_back holders.
#include <memory>
#include <string_view>

namespace host {
class ArtLibrary;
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

// Takes off the hat clips made before (a failure is ignored), makes "hat_" + the worn hat +
// "_front" and "_back" and puts them on the worker clip named by the chosen worker, a child of
// `workers`. A hat without art leaves its holder empty.
void setupHat(GameModule& game, host::DisplayObjectContainer& workers, HatClips& hat);
// Takes the hat clips off the chosen worker and forgets them.
void removeHat(HatClips& hat);

}  // namespace tacoGame
