#pragma once
// The serving station's score bubbles: the perfect badge's fireworks start as the reveal
// reaches it, and the reveal holds on its last frame.
#include "host/MovieClip.h"

namespace host {
class ArtLibrary;
}

class giveorder_scorebubbles_183 : public host::MovieClip {
  public:
    static constexpr int fireworksFrame = 93;
    static constexpr int lastFrame = 108;

    giveorder_scorebubbles_183();
    static void bindTo(host::ArtLibrary& art);
};
