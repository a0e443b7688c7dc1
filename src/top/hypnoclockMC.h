#pragma once
// The lobby's hypno-clock: from its first frame it turns its hands backwards and its swirl
// forwards on every frame, paused or not, shown or not, for as long as it lives.
#include "host/MovieClip.h"
#include "host/ScopedListener.h"

namespace host {
class ArtLibrary;
}

class hypnoclockMC : public host::MovieClip {
  public:
    static constexpr double smallHandStep = -0.25;  // degrees a frame
    static constexpr double bigHandStep = -1;
    static constexpr double swirlStep = 2;

    hypnoclockMC();

    // Makes this class the class of the lobby decoration "lobby_hypnoclock".
    static void bindTo(host::ArtLibrary& art);

  private:
    void turn();
    host::ScopedListener ticking_;
};
