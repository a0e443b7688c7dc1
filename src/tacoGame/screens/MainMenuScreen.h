#pragma once
// The pause menu, content of the menu screen "MainMenu": five sections shown one at a time
// (information with the hat chooser, the customer gallery, the badge pages, the manual, the
// credits), "Back to Game" to resume and QUIT, with a confirmation, to drop the day for the
// title. Its art lies on a full-stage backdrop, so nothing of the paused day below (the HUD's
// pause button included) takes a click while it is open. Made anew at every opening.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Filter.h"
#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"
#include "tacoGame/screens/HatDressing.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Sprite;
class TextField;
}  // namespace host

namespace quendral {
class SmartButton;
}

namespace tacoGame {

class GameModule;

// The five sections: id, the event of its menu button, and its title.
struct MenuSection {
    std::string_view id;
    std::string_view eventType;
    std::string_view title;
};
inline constexpr std::array<MenuSection, 5> menuSections = {{
    {"info", "clickInfo", "INFO"},
    {"customers", "clickCustomers", "CUSTOMERS"},
    {"medals", "clickMedals", "BADGES"},
    {"help", "clickHelp", "HELP"},
    {"credits", "clickCredits", "CREDITS"},
}};

// The manual's contents page: each topic button is its first page's label plus "_btn".
inline constexpr std::array<std::string_view, 14> helpTopics = {
    "orders",  "tickets",    "grilling", "building",       "finishing", "ranking", "customers",
    "closers", "foodcritic", "rewards",  "unlocktoppings", "upgrades",  "payday",  "badges"};

// The seven credit buttons, each found by its path in the credits section.
inline constexpr std::array<std::string_view, 7> creditButtons = {
    "quendral1_btn",       "quendral2_btn",         "tesk_btn", "facebook_btn", "twitter_btn",
    "links/quendral3_btn", "links/zanboferrick_btn"};

class MainMenuScreen : public quendral::MenuScreenContent {
  public:
    static constexpr const char* screenName = "MainMenu";
    static constexpr const char* artSymbol = "mainmenuMC";

    MainMenuScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~MainMenuScreen() override;

    // The menu's art as it would open now on its information page, with the day's values so
    // far, and the menu library's parts of it, handed to the stage to draw ahead on the next
    // frames (a step each); nothing of the menu is built. Not while training runs.
    static void drawAhead(GameModule& game);

    void destroy() override;

    // --- Frame ---------------------------------------------------------------------------
    void setSection(std::string_view id);
    std::string getSectionTitle() const;
    void closeMainMenuScreen(bool quit = false);

    // --- Information page and hat chooser -------------------------------------------------
    void setupInfo(bool build);
    void changeHat(int step);
    void setupHat();
    void setupConfirmQuit(bool build);

    // --- Customer gallery ------------------------------------------------------------------
    void setupCustomers(bool build);
    void showCustomerDetails(int n);
    void buildCustomerPhoto(int n, int sealLevel);
    void destroyPreviousPhoto();
    void clickCustomerNext();
    void clickCustomerPrev();
    void animateCustomerPanel();
    // A customer is met once unlocked and served at least once.
    bool isCustomerMet(int n) const;

    // --- Badge, help and credits pages ----------------------------------------------------
    void setupMedals(bool build);
    void populateMedals();
    static host::ColorMatrixFilter getDesaturatedFilter();
    void clickNextMedals();
    void clickPrevMedals();
    void animateMedalsTransition();
    // Earned badges among the table's ids only: a stored flag past the table counts for nothing.
    int earnedBadgeCount() const;
    void setupHelp(bool build);
    void clickHelpSection(std::string_view topicButton);
    void clickHelpNext();
    void clickHelpPrevious();
    void clickHelpMain();
    void setupCredits(bool build);

    GameModule& gameObj;
    host::Sprite& container;
    std::shared_ptr<host::MovieClip> clip;
    std::string currentSection;

    std::vector<std::string> hatsOwned;
    int currentHatIndex = 0;
    HatClips hat;  // hatClipFront, hatClipBack
    std::shared_ptr<quendral::SmartButton> confirmYesButton;
    std::shared_ptr<quendral::SmartButton> confirmNoButton;

    std::vector<std::shared_ptr<host::MovieClip>> customerThumbClips;
    std::vector<std::shared_ptr<host::DisplayObject>> customerThumbBitmaps;
    std::vector<std::shared_ptr<host::BitmapData>> customerThumbBMP;
    std::vector<int> thumbCustomers;  // whichCustomer of each thumbnail, in gallery order
    int currentCustomerPage = 1;
    int totalCustomerPages = 0;
    static constexpr int customersPerPage = 16;
    static constexpr int thumbColumns = 8;
    static constexpr double thumbSpacingX = 41;
    static constexpr double thumbRowY = 55;
    static constexpr double customerPageWidth = thumbColumns * thumbSpacingX;
    static constexpr double customerTweenSpeed = 4;
    static constexpr Ease customerStripEase{.divisor = customerTweenSpeed, .within = 1};
    static constexpr double customerStartX = 155;
    static constexpr int customerShownWhenNoneMet = 9;
    std::shared_ptr<host::MovieClip> customerClip;

    int medalsPage = 0;
    static constexpr int medalsPerPage = 10;
    std::string medalsDirection = "next";
    bool medalsTransitioning = true;

  private:
    host::MovieClip& section(std::string_view id) const;
    void drawSectionsAhead();
    void drawQuitAhead();
    static constexpr int sectionsAheadFrame = 2;
    static constexpr int quitAheadFrame = 24;
    void showHatTally();
    void showCustomerPageButtons();
    void turnMedalsPage(int step, std::string_view direction, const char* outLabel);

    host::ListenerGroup listeners_;      // the seven menu button events on the container
    host::ListenerGroup infoListeners_;  // the hat arrows
    host::ListenerGroup quitListeners_;  // YES and NO
    host::ListenerGroup galleryListeners_;
    host::ScopedListener customerEase_;
    host::ListenerGroup medalsListeners_;
    host::ScopedListener medalsFrames_;
    host::ListenerGroup helpListeners_;
    host::ListenerGroup creditsListeners_;
    host::ScopedListener sectionsAhead_;  // until the menu's drawings ahead are all asked for
    int framesShown_ = 0;
};

}  // namespace tacoGame
