/*
 * Fills in one menu-screen definition step by step: the constructor takes the title, mute and
 * layout settings, and the setup calls add logos, notice and buttons. A logo or notice call
 * overwrites its whole group, so the last call wins, while a button call appends, so menuButtons
 * keeps the order of the calls. The button shortcuts all end in setupButton with their unused
 * settings filled in.
 */
#include "quendral/api/data/MenuScreenData.h"

#include "quendral/api/QuendralAPI.h"

namespace quendral {

// Only the address of api is kept, so the API object must outlive every later setupButton call.
// Logos and notice stay hidden until their own setup call.
MenuScreenData::MenuScreenData(const QuendralAPI& api, std::string label_, std::string gameClass_,
                               bool showTitle_, std::string titleLabel_, bool showMute_,
                               std::string mutePosition_, bool isSplash_, bool isSlim_)
    : label(std::move(label_)),
      gameClass(std::move(gameClass_)),
      showTitle(showTitle_),
      titleLabel(std::move(titleLabel_)),
      showMute(showMute_),
      mutePosition(std::move(mutePosition_)),
      isSplash(isSplash_),
      isSlim(isSlim_),
      api_(&api) {}

void MenuScreenData::setupQuendralLogo(bool shown, std::string position, std::string url,
                                       bool tagShown, std::string size) {
    showQuendralLogo = shown;
    quendralLogoPosition = std::move(position);
    quendralLogoURL = std::move(url);
    showDevTag = tagShown;
    quendralLogoSize = std::move(size);
}

void MenuScreenData::setupLicenseLogo(bool shown, std::string position, std::string url,
                                      std::string size) {
    showLicenseLogo = shown;
    licenseLogoPosition = std::move(position);
    licenseLogoURL = std::move(url);
    licenseLogoSize = std::move(size);
}

void MenuScreenData::setupGetThisGame(bool shown, std::string url) {
    showGetThisGame = shown;
    getThisGameURL = std::move(url);
}

void MenuScreenData::setupNoticeMessage(bool shown, std::string text) {
    showNoticeMessage = shown;
    noticeText = std::move(text);
}

// The analytics flag is copied from the API at this moment; changing it later leaves buttons
// already added as they were. Adding a button can move the earlier ones in memory, so don't hold
// pointers into menuButtons while still adding.
void MenuScreenData::setupButton(std::string buttonLabel, std::string size, bool red, bool raised,
                                 std::string clickType, std::string eventLabel, std::string linkURL,
                                 MenuButtonData::Handler handler, bool disabledAtStart, bool top) {
    menuButtons.emplace_back(std::move(buttonLabel), std::move(size), red, raised,
                             std::move(clickType), std::move(eventLabel), std::move(linkURL),
                             std::move(handler), disabledAtStart, top, api_->useAnalytics);
}

void MenuScreenData::setupLargeButton(std::string buttonLabel, std::string eventLabel, bool raised,
                                      bool disabledAtStart) {
    setupButton(std::move(buttonLabel), "large", false, raised, "button", std::move(eventLabel), "",
                nullptr, disabledAtStart, false);
}

// The one shortcut that sets isTopButton and the one that can be red; the button starts enabled.
void MenuScreenData::setupTopButton(std::string buttonLabel, std::string eventLabel, bool red) {
    setupButton(std::move(buttonLabel), "small", red, false, "button", std::move(eventLabel), "",
                nullptr, false, true);
}

void MenuScreenData::setupNormalButton(std::string buttonLabel, std::string eventLabel,
                                       bool disabledAtStart) {
    setupButton(std::move(buttonLabel), "small", false, false, "button", std::move(eventLabel), "",
                nullptr, disabledAtStart, false);
}

// The event label stays empty, as the address takes its place for this kind.
void MenuScreenData::setupLinkButton(std::string buttonLabel, std::string linkURL,
                                     bool disabledAtStart) {
    setupButton(std::move(buttonLabel), "small", false, false, "link", "", std::move(linkURL),
                nullptr, disabledAtStart, false);
}

void MenuScreenData::setupCustomButton(std::string buttonLabel, MenuButtonData::Handler handler,
                                       bool disabledAtStart) {
    setupButton(std::move(buttonLabel), "small", false, false, "custom", "", "", std::move(handler),
                disabledAtStart, false);
}

}  // namespace quendral
