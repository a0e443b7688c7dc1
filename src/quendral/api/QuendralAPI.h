#pragma once
// The menu-screen library: defines, opens, addresses and closes the game's menu screens, relays
// the mute state between their mute buttons and the sound manager, and holds at most one score
// panel. Tracking and link operations are inert.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/EventDispatcher.h"
#include "host/ScopedListener.h"
#include "host/Value.h"
#include "quendral/api/data/MenuScreenData.h"
#include "quendral/api/utils/APIUtility.h"

namespace host {
class ArtLibrary;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace host

namespace quendral {

class MenuScreen;
class Scoreboard;

class QuendralAPI : public host::EventDispatcher {
  public:
    static constexpr const char* BUTTON_FONT_FAMILY = "Arial Black";
    static constexpr std::uint32_t BUTTON_FONT_COLOR = 0x6E3B0A;
    static constexpr std::uint32_t BUTTON_FONT_DISABLED_COLOR = 0x333333;
    static constexpr std::uint32_t RED_BUTTON_FONT_COLOR = 0x972121;
    static constexpr double SMALL_BUTTON_FONT_SIZE = 12;
    static constexpr double LARGE_BUTTON_FONT_SIZE = 24;
    static constexpr bool BUTTON_TEXT_BOLD = false;
    static constexpr const char* NOTICE_FONT_FAMILY = "Arial";
    static constexpr std::uint32_t NOTICE_FONT_COLOR = 0xAFAFAE;
    static constexpr double NOTICE_FONT_SIZE = 10;
    static constexpr bool NOTICE_FONT_BOLD = false;

    using ButtonLabels = std::optional<std::vector<std::string>>;
    using CloseCallback = std::function<void()>;

    // `art` is where every piece of menu art comes from.
    QuendralAPI(const host::ArtLibrary& art, host::DisplayObject& gameRoot,
                host::DisplayObjectContainer& container, double gameWidth, double gameHeight);
    ~QuendralAPI() override;

    MenuScreenData& defineScreen(std::string label, std::string gameClass, bool showTitle = false,
                                 std::string titleLabel = "", bool showMute = true,
                                 std::string mutePosition = "top right", bool isSplash = false,
                                 bool isSlim = false);

    // A missing art piece or content class throws (host::MissingArt, host::MissingClass) before
    // anything is shown.
    void showScreen(std::string_view label, host::Value params = host::Value::object());
    void removeScreen(std::string_view label);
    void removeScreen(const MenuScreenData& definition);
    void removeScreen(const MenuScreen& screen);
    bool hasScreen(std::string_view label) const;

    void disableButtons(std::string_view label = "all", const ButtonLabels& buttons = std::nullopt);
    void enableButtons(std::string_view label = "all", const ButtonLabels& buttons = std::nullopt);
    void setScreenTitle(std::string_view title, std::string_view label = "all");
    void transitionScreenOut(std::string_view label = "all");

    void initMuteListeners(host::EventDispatcher& source);
    void setSoundMute();
    void setSoundUnmute();
    void getSoundIsMuted() { isMuted = true; }
    void getSoundIsNotMuted() { isMuted = false; }

    void debugTrace(std::string_view message) const;

    void showScoreboard(std::string tableName, CloseCallback closeCallback, bool submit = false,
                        bool requireName = false, bool showPlace = false,
                        std::string playerName = "Anonymous", double score = 0,
                        host::Value customData = nullptr);
    void removeScoreboard();
    bool scoreboardIsOpen() const { return scoreboard_ != nullptr; }
    Scoreboard* scoreboard() const { return scoreboard_.get(); }

    // Inert: nothing is tracked, sent or opened.
    void initAnalytics(double gameId, std::string_view key);
    void trackLevelMetric(std::string_view metric, double level, std::string_view kind = "counter",
                          double value = -1);
    void trackCustomMetric(std::string_view metric, std::string_view group = "",
                           bool unique = false);
    void trackStartPlay();
    void trackingForceSend();
    void goToLink(std::string_view address, std::string_view linkName,
                  std::string_view group = "Links");

    const std::vector<std::unique_ptr<MenuScreenData>>& screenDataFiles() const {
        return screenDataFiles_;
    }
    const std::vector<std::unique_ptr<MenuScreen>>& screenSet() const { return screenSet_; }
    // The first open screen with that label, or null.
    MenuScreen* getScreen(std::string_view label) const;
    const MenuScreenData* getScreenData(std::string_view label) const;

    host::DisplayObject& gameRoot;
    host::DisplayObjectContainer& container;
    APIUtility util;
    double gameWidth, gameHeight;
    bool isMuted = false;
    bool useAnalytics = false;

  private:
    void initAPI();
    // The screens a label addresses: every open screen for "all", else the first match.
    std::vector<MenuScreen*> addressed(std::string_view label) const;
    void removeFirstWithLabel(std::string_view label);

    std::unique_ptr<Scoreboard> scoreboard_;
    std::vector<std::unique_ptr<MenuScreenData>> screenDataFiles_;
    std::vector<std::unique_ptr<MenuScreen>> screenSet_;
    host::ListenerGroup muteListeners_;
};

}  // namespace quendral
