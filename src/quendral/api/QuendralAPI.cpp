/*
 * Keeps the menu definitions, the open screens in opening order, the mute flag and the one score
 * panel, and routes calls to them by label. A definition has to be added before showScreen can
 * build a MenuScreen from it; later calls find that screen through getScreen or addressed. Closing
 * a screen or the panel runs its destroy() first and hands the object to host::releaseLater,
 * because the request may come from code inside the very object being closed. Mute changes travel
 * both ways: outwards as dispatched events, inwards through the listeners set by
 * initMuteListeners.
 */
#include "quendral/api/QuendralAPI.h"

#include <algorithm>

#include "host/Release.h"
#include "quendral/api/assets/MenuScreen.h"
#include "quendral/api/assets/Scoreboard.h"
#include "quendral/api/utils/Tracer.h"

namespace quendral {

// The root and the container are kept as references, so both must outlive this object.
QuendralAPI::QuendralAPI(const host::ArtLibrary& art, host::DisplayObject& gameRoot_,
                         host::DisplayObjectContainer& container_, double gameWidth_,
                         double gameHeight_)
    : gameRoot(gameRoot_),
      container(container_),
      util(art),
      gameWidth(gameWidth_),
      gameHeight(gameHeight_) {
    initAPI();
}

// Defined here because the header only forward-declares MenuScreen and Scoreboard, and destroying
// the unique_ptr members needs the complete types.
QuendralAPI::~QuendralAPI() = default;

void QuendralAPI::initAPI() {
    debugTrace("API Initialized");
}

// Definitions are held by pointer, so the returned reference stays valid as more are added. Labels
// aren't checked for duplicates: getScreenData returns the first match, which hides a later
// definition with the same label.
MenuScreenData& QuendralAPI::defineScreen(std::string label, std::string gameClass, bool showTitle,
                                          std::string titleLabel, bool showMute,
                                          std::string mutePosition, bool isSplash, bool isSlim) {
    screenDataFiles_.push_back(std::make_unique<MenuScreenData>(
        *this, std::move(label), std::move(gameClass), showTitle, std::move(titleLabel), showMute,
        std::move(mutePosition), isSplash, isSlim));
    return *screenDataFiles_.back();
}

const MenuScreenData* QuendralAPI::getScreenData(std::string_view label) const {
    for (const auto& data : screenDataFiles_) {
        if (data->label == label) {
            return data.get();
        }
    }
    return nullptr;
}

// An unknown label is traced and otherwise ignored. Opening a label that is already open adds a
// second screen, and lookups by label keep finding the earlier one.
void QuendralAPI::showScreen(std::string_view label, host::Value params) {
    if (screenDataFiles_.empty()) {
        debugTrace("No Menu Screens are set up!");
        return;
    }
    const MenuScreenData* data = getScreenData(label);
    if (data == nullptr) {
        debugTrace("Could not find a Menu Screen for " + std::string(label) + ".");
        return;
    }
    // The screen joins the open list only once it (and its content) is fully built.
    auto screen = std::make_unique<MenuScreen>(*this, *data, std::move(params));
    screenSet_.push_back(std::move(screen));
}

MenuScreen* QuendralAPI::getScreen(std::string_view label) const {
    for (const auto& screen : screenSet_) {
        if (screen->getLabel() == label) {
            return screen.get();
        }
    }
    return nullptr;
}

void QuendralAPI::removeFirstWithLabel(std::string_view label) {
    MenuScreen* screen = getScreen(label);
    if (screen == nullptr) {
        return;
    }
    // The screen is still in the list while this runs. A nested removal of the same label
    // therefore finds it, gets an immediate return from the second destroy() and erases it, which
    // is why the search below compares addresses afresh instead of reusing an earlier position.
    screen->destroy();
    // destroy() runs the content's own code, which may open or close other screens.
    auto it = std::find_if(screenSet_.begin(), screenSet_.end(),
                           [&](const auto& open) { return open.get() == screen; });
    if (it == screenSet_.end()) {
        return;
    }
    std::unique_ptr<MenuScreen> removed = std::move(*it);
    screenSet_.erase(it);
    // The removal may come from one of the screen's own handlers.
    host::releaseLater(std::move(removed));
}

void QuendralAPI::removeScreen(std::string_view label) {
    // Copy: the key may live in the screen being removed.
    removeFirstWithLabel(std::string(label));
}

void QuendralAPI::removeScreen(const MenuScreenData& definition) {
    removeFirstWithLabel(std::string(definition.label));
}

void QuendralAPI::removeScreen(const MenuScreen& screen) {
    removeFirstWithLabel(std::string(screen.getLabel()));
}

bool QuendralAPI::hasScreen(std::string_view label) const {
    return getScreen(label) != nullptr;
}

// Returns a separate list, so a screen opened while a caller loops over it can't invalidate that
// loop. An unknown label gives an empty list, which turns the calls below into no-ops.
std::vector<MenuScreen*> QuendralAPI::addressed(std::string_view label) const {
    std::vector<MenuScreen*> out;
    if (label == "all") {
        for (const auto& screen : screenSet_) {
            out.push_back(screen.get());
        }
    } else if (MenuScreen* screen = getScreen(label)) {
        out.push_back(screen);
    }
    return out;
}

void QuendralAPI::disableButtons(std::string_view label, const ButtonLabels& buttons) {
    for (MenuScreen* screen : addressed(label)) {
        screen->disableButtons(buttons);
    }
}

void QuendralAPI::enableButtons(std::string_view label, const ButtonLabels& buttons) {
    for (MenuScreen* screen : addressed(label)) {
        screen->enableButtons(buttons);
    }
}

void QuendralAPI::setScreenTitle(std::string_view title, std::string_view label) {
    for (MenuScreen* screen : addressed(label)) {
        screen->setTitle(std::string(title));
    }
}

void QuendralAPI::transitionScreenOut(std::string_view label) {
    for (MenuScreen* screen : addressed(label)) {
        screen->startTransitionOut();
    }
}

// These handlers set the flag and send nothing back, so a report from the source can't bounce
// between the two sides.
void QuendralAPI::initMuteListeners(host::EventDispatcher& source) {
    muteListeners_.add(source, "soundIsMuted", [this](host::Event&) { getSoundIsMuted(); });
    muteListeners_.add(source, "soundIsNotMuted", [this](host::Event&) { getSoundIsNotMuted(); });
}

void QuendralAPI::setSoundMute() {
    // The event goes out before the flag changes: a listener that reads isMuted during the
    // dispatch still sees the previous value.
    host::Event event("muteSound", true);
    dispatchEvent(event);
    isMuted = true;
}

void QuendralAPI::setSoundUnmute() {
    host::Event event("unmuteSound", true);
    dispatchEvent(event);
    isMuted = false;
}

void QuendralAPI::debugTrace(std::string_view message) const {
    Tracer::debug(std::string("[Quendral API]: ") + std::string(message));
}

void QuendralAPI::showScoreboard(std::string tableName, CloseCallback closeCallback, bool submit,
                                 bool requireName, bool showPlace, std::string playerName,
                                 double score, host::Value customData) {
    // With a panel already open, a call without submit just closes it and opens nothing; a call
    // with submit replaces it.
    if (scoreboard_) {
        Tracer::log("Scoreboard Already Existed, Remove.");
        removeScoreboard();
        if (!submit) {
            return;
        }
    }
    scoreboard_ = std::make_unique<Scoreboard>(
        *this, std::move(tableName), std::move(closeCallback), submit, requireName, showPlace,
        std::move(playerName), score, std::move(customData));
}

void QuendralAPI::removeScoreboard() {
    if (!scoreboard_) {
        return;
    }
    // Moved out first, so scoreboardIsOpen() is already false while destroy() runs and a nested
    // removeScoreboard() returns at once.
    std::unique_ptr<Scoreboard> panel = std::move(scoreboard_);
    panel->destroy();
    // The panel's own close button may be the caller.
    host::releaseLater(std::move(panel));
}

void QuendralAPI::initAnalytics(double, std::string_view) {}
void QuendralAPI::trackLevelMetric(std::string_view, double, std::string_view, double) {}
void QuendralAPI::trackCustomMetric(std::string_view, std::string_view, bool) {}
void QuendralAPI::trackStartPlay() {}
void QuendralAPI::trackingForceSend() {}
void QuendralAPI::goToLink(std::string_view, std::string_view, std::string_view) {}

}  // namespace quendral
