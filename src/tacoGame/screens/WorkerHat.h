#pragma once
// The hat dressing of a between-day screen that shows the worker: the chosen worker shows, the
// other hides, and the worn hat's two clips go into the worker's hat_front and hat_back holders.
#include <memory>

namespace host {
class DisplayObjectContainer;
class MovieClip;
}  // namespace host

namespace tacoGame {

class GameModule;

class WorkerHat {
  public:
    // `root` holds the two worker clips `pelton` and `nolla` (required art). A hat without
    // art leaves the holders empty.
    void dress(GameModule& game, host::DisplayObjectContainer& root);
    // Takes the hat clips off the worker and forgets them; nothing to take off is no fault.
    void undress();

    std::shared_ptr<host::MovieClip> hatClipFront;
    std::shared_ptr<host::MovieClip> hatClipBack;
};

}  // namespace tacoGame
