/*
 * Adds two frame scripts at construction: one starts the "perfect" child's fireworks, if that
 * child is present, and the other stops this clip's own timeline.
 */
#include "top/giveorder_scorebubbles_183.h"

#include "host/ArtLibrary.h"

giveorder_scorebubbles_183::giveorder_scorebubbles_183() {
    addFrameScript(fireworksFrame, [this] {
        if (auto* perfect = child<host::MovieClip>("perfect")) {
            perfect->gotoAndPlay("fireworks");
        }
    });
    addFrameScript(lastFrame, [this] { stop(); });
}

void giveorder_scorebubbles_183::bindTo(host::ArtLibrary& art) {
    art.bindClass("giveorder_scorebubbles_183",
                  [] { return std::make_shared<giveorder_scorebubbles_183>(); });
}
