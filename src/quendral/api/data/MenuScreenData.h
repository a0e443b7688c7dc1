/*
 * Keeps a screen's settings as public values that the setup calls fill in and that can then be
 * read directly. Logos, notice and the get-this-game part are off by default, each with a show
 * flag beside its texts, and buttons gather in one list. The API is needed only while buttons are
 * being added.
 */
#pragma once
// One menu-screen definition: what the overlay builds each time the screen is shown.
#include <string>
#include <vector>

#include "quendral/api/data/MenuButtonData.h"

namespace quendral {

class QuendralAPI;

class MenuScreenData {
  public:
    // The maker's web address; only its being non-empty matters (links open nothing).
    static constexpr const char* kMakerURL = "https://quendral.example/";

    MenuScreenData(const QuendralAPI& api, std::string label_, std::string gameClass_,
                   bool showTitle_, std::string titleLabel_, bool showMute_,
                   std::string mutePosition_, bool isSplash_, bool isSlim_);

    // Called with no arguments, it turns on a small logo at the bottom left with the maker's
    // address and no tag.
    void setupQuendralLogo(bool shown = true, std::string position = "bottom left",
                           std::string url = kMakerURL, bool tagShown = false,
                           std::string size = "small");
    // Unlike the call above this has no defaults, so the caller settles position, address and size
    // each time.
    void setupLicenseLogo(bool shown, std::string position, std::string url, std::string size);
    void setupGetThisGame(bool shown, std::string url);
    void setupNoticeMessage(bool shown, std::string text);

    // The general form behind the shortcuts below; call it directly for a mix they don't offer,
    // such as a large red button or a raised link.
    void setupButton(std::string buttonLabel, std::string size, bool red, bool raised,
                     std::string clickType, std::string eventLabel, std::string linkURL,
                     MenuButtonData::Handler handler, bool disabledAtStart, bool top);
    void setupLargeButton(std::string buttonLabel, std::string eventLabel, bool raised = false,
                          bool disabledAtStart = false);
    void setupTopButton(std::string buttonLabel, std::string eventLabel, bool red = false);
    void setupNormalButton(std::string buttonLabel, std::string eventLabel,
                           bool disabledAtStart = false);
    void setupLinkButton(std::string buttonLabel, std::string linkURL,
                         bool disabledAtStart = false);
    void setupCustomButton(std::string buttonLabel, MenuButtonData::Handler handler,
                           bool disabledAtStart = false);

    std::string label;
    std::string gameClass;  // empty: no content
    bool showTitle = false;
    std::string titleLabel;
    bool showMute = true;
    std::string mutePosition;
    bool showQuendralLogo = false;
    std::string quendralLogoSize = "small";
    std::string quendralLogoPosition;
    std::string quendralLogoURL;
    bool showDevTag = false;
    bool showLicenseLogo = false;
    std::string licenseLogoSize = "small";
    std::string licenseLogoPosition;
    std::string licenseLogoURL;
    bool showGetThisGame = false;
    std::string getThisGameURL;
    bool showNoticeMessage = false;
    std::string noticeText;
    bool isSplash = false;
    bool isSlim = false;
    // In the order the setup calls were made.
    std::vector<MenuButtonData> menuButtons;

  private:
    // Not owned. A copied definition points to the same API object.
    const QuendralAPI* api_;  // read for useAnalytics when a button is added
};

}  // namespace quendral
