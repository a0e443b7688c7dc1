/*
 * Hooks one per-frame listener from the clip's first frame script and adds a fixed step to each
 * named child's rotation, skipping a child that is not there.
 */
#include "top/hypnoclockMC.h"

#include "host/ArtLibrary.h"
#include "host/Event.h"

hypnoclockMC::hypnoclockMC() {
    addFrameScript(1, [this] {
        // Frame 1 may be entered again, and the running listener is then kept.
        if (!ticking_.active()) {
            ticking_ =
                host::ScopedListener(*this, host::ev::enterFrame, [this](host::Event&) { turn(); });
        }
    });
}

void hypnoclockMC::bindTo(host::ArtLibrary& art) {
    art.bindClass("lobby_hypnoclock", [] { return std::make_shared<hypnoclockMC>(); });
}

void hypnoclockMC::turn() {
    const std::pair<const char*, double> parts[] = {
        {"clock_hand_small", smallHandStep}, {"clock_hand_big", bigHandStep}, {"swirl", swirlStep}};
    for (const auto& [name, step] : parts) {
        if (auto* part = getChildByName(name)) {
            part->setRotation(part->rotation() + step);
        }
    }
}
