/*
 * Binds one close-up clip's art to plain pointers once, then writes a customer's standing and the
 * time of day through them. The pointers lead into the clip's own tree and own nothing, so this
 * object is usable only while that clip lives.
 */
#include "tacoGame/screens/CloseUpParts.h"

#include "host/ArtParts.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/screens/TakeOrderScreen.h"

namespace tacoGame {

CloseUpParts::CloseUpParts(const host::DisplayObjectContainer& clip)
    : customerName(&host::requirePart<host::TextField>(clip, "customername_txt")),
      currentSeal(&host::requirePart<host::MovieClip>(clip, "stars/currentseal")),
      award(&host::requirePart<host::MovieClip>(clip, "stars/award")),
      bg(&host::requirePart<host::MovieClip>(clip, "bg")),
      customerHolder(&host::requirePart<host::DisplayObjectContainer>(clip, "customer_holder")) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        stars[i] = &host::requirePart<host::MovieClip>(clip, "stars/star" + std::to_string(i + 1));
    }
}

// Numbers count from 1 but the array from 0. Anything outside 1 to 5 makes at() throw; 0 does too,
// since -1 turns into a huge index.
host::MovieClip& CloseUpParts::star(int number) const {
    return *stars.at(static_cast<std::size_t>(number - 1));
}

void CloseUpParts::showStanding(const std::string& name, bool closer, int starCount,
                                int seal) const {
    customerName->setText(name);
    // The art's glow keeps its other settings; only its colour says closer or not.
    host::GlowFilter glow;
    if (!customerName->filters().empty()) {
        if (const auto* first = std::get_if<host::GlowFilter>(&customerName->filters().front())) {
            glow = *first;
        }
    }
    glow.color = closer ? TakeOrderScreen::closerGlow : TakeOrderScreen::normalGlow;
    // This replaces the whole filter list, so a filter after the first is dropped. A name whose
    // first filter is no glow gets GlowFilter's defaults with the chosen colour.
    customerName->setFilters({glow});
    // With starCount 3, stars 1 to 3 go to frame 2 and stars 4 and 5 to frame 1.
    for (int i = 1; i <= static_cast<int>(stars.size()); ++i) {
        star(i).gotoAndStop(starCount >= i ? 2 : 1);
    }
    currentSeal->setVisible(seal > 0);
    if (seal > 0) {
        currentSeal->gotoAndStop(seal);
    }
    award->gotoAndStop(1);
}

void CloseUpParts::showTimeOfDay(int gameplayTimer) const {
    bg->gotoAndStop(TakeOrderScreen::backgroundFrameFor(gameplayTimer));
}

}  // namespace tacoGame
