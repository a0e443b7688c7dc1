/*
 * Connects the game to the menu library through a QuendralAPI object that initAPI creates. initAPI
 * registers a factory for each screen class path and then defines the screens by the same path
 * strings, so the two lists must agree. Each screen definition names its buttons' events, such as
 * "clickStart", as plain strings. The mute, scoreboard and button methods go through the same
 * object, which is null until initAPI has run, so initAPI has to come first.
 */
#include "tacoGame/utils/APIHelper.h"

#include "host/Sprite.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/SmartButton.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/EndOfDayScreen.h"
#include "tacoGame/screens/MainMenuScreen.h"
#include "tacoGame/screens/SlotSelectScreen.h"
#include "tacoGame/screens/SplashScreen.h"
#include "tacoGame/screens/StartDayPanel.h"
#include "tacoGame/screens/UpgradeScreen.h"

namespace tacoGame {

namespace {

// One template serves all the screens because their constructors take the same three arguments:
// the game module, the container and the params.
template <class Content>
void addContent(quendral::ContentRegistry& registry, std::string classPath) {
    // The registry gets a factory, not a screen, so a content object is built when the factory is
    // called. The cast is to a reference, so a root that is not a GameModule throws std::bad_cast
    // instead of passing on a null.
    registry.add(std::move(classPath), [](host::DisplayObject& root, host::Sprite& container,
                                          const host::Value& params) {
        // The library's game root is always the game module, the document object.
        return std::make_unique<Content>(dynamic_cast<GameModule&>(root), container, params);
    });
}

}  // namespace

APIHelper::APIHelper(GameModule& game) : gameObj(game) {}

// Defined here because the header only forward-declares QuendralAPI, and the unique_ptr needs the
// complete type to delete it.
APIHelper::~APIHelper() = default;

// Works on the registry it is given and touches no member, so it can run without an APIHelper. A
// new screen needs a line here and a definition in defineScreens with the same path.
void APIHelper::registerContentClasses(quendral::ContentRegistry& registry) {
    addContent<SplashScreen>(registry, "tacoGame.screens.SplashScreen");
    addContent<SlotSelectScreen>(registry, "tacoGame.screens.SlotSelectScreen");
    addContent<EndOfDayScreen>(registry, "tacoGame.screens.EndOfDayScreen");
    addContent<StartDayPanel>(registry, "tacoGame.screens.StartDayPanel");
    addContent<UpgradeScreen>(registry, "tacoGame.screens.UpgradeScreen");
    addContent<MainMenuScreen>(registry, "tacoGame.screens.MainMenuScreen");
}

void APIHelper::initAPI() {
    // Must come first, since the steps below use api. The overlay is dereferenced here, so the
    // game has to have made it before calling initAPI.
    api = std::make_unique<quendral::QuendralAPI>(gameObj.runtime().art(), gameObj,
                                                  *gameObj.gameOverlay, 640, 480);
    registerContentClasses(api->util.classes());
    api->initAnalytics(analyticsId, analyticsKey);
    initPortalServices();
    defineScreens();
}

// Writes a debug line and does nothing else, so the steps after it do not depend on a portal.
void APIHelper::initPortalServices() {
    quendral::Tracer::debug("Portal services are not connected.");
}

// Each defineScreen call returns a reference to the new definition, and the setup calls that
// follow fill it in. The first argument is the screen's own name and the second the class path its
// content was registered under.
void APIHelper::defineScreens() {
    quendral::QuendralAPI& lib = *api;

    auto& splash = lib.defineScreen("SplashScreen", "tacoGame.screens.SplashScreen", false, "",
                                    true, "bottom right", true, false);
    splash.setupNormalButton("HIGH SCORES", "clickHighScores");
    splash.setupNormalButton("CREDITS", "clickCredits");
    // Shares its address with the license logo, so changing licenseURL moves both.
    splash.setupLinkButton("MORE GAMES", licenseURL);
    splash.setupLinkButton("TIPS AND TRICKS", tipsURL);
    splash.setupLargeButton("Start Game!", "clickStart", true);
    splash.setupQuendralLogo(true, "top left", quendralURL, true, "large");
    splash.setupLicenseLogo(true, "top right", licenseURL, "large");
    splash.setupGetThisGame(true, getThisGameURL);
    splash.setupNoticeMessage(true, noticeText);

    auto& slots = lib.defineScreen("SlotSelect", "tacoGame.screens.SlotSelectScreen", true,
                                   "CHOOSE A SLOT", true, "top right", false, false);
    slots.setupTopButton("BACK", "clickBack", true);

    auto& endOfDay = lib.defineScreen("EndOfDay", "tacoGame.screens.EndOfDayScreen", true,
                                      "TODAY'S SERVICE", true, "top right", false, false);
    endOfDay.setupTopButton("QUIT", "clickQuit", true);
    endOfDay.setupNormalButton("Submit Score", "clickSubmitScore", true);
    // This event name is also used by the start-day panel's large button; each belongs to its own
    // screen's definition.
    endOfDay.setupLargeButton("Continue", "clickContinue", false, true);
    endOfDay.setupQuendralLogo();
    endOfDay.setupLicenseLogo(true, "bottom right", licenseURL, "small");

    auto& startDay = lib.defineScreen("StartDayPanel", "tacoGame.screens.StartDayPanel", false, "",
                                      true, "top right", false, false);
    startDay.setupTopButton("QUIT", "clickQuit", true);
    startDay.setupNormalButton("Upgrade Shop", "clickUpgradeShop", true);
    startDay.setupLargeButton("Continue", "clickContinue", false, true);
    startDay.setupQuendralLogo();
    startDay.setupLicenseLogo(true, "bottom right", licenseURL, "small");

    auto& upgrade = lib.defineScreen("UpgradeScreen", "tacoGame.screens.UpgradeScreen", true,
                                     "UPGRADES", true, "top right", false, true);
    upgrade.setupLargeButton("Back to Game", "clickBackToGame");
    upgrade.setupTopButton("QUIT", "clickQuit", true);

    // The name comes from the screen class instead of a literal, so code that uses the constant
    // cannot drift from the definition.
    auto& mainMenu = lib.defineScreen(MainMenuScreen::screenName, "tacoGame.screens.MainMenuScreen",
                                      true, "INFO", true, "top right", false, false);
    mainMenu.setupLargeButton("Back to Game", "clickBackToGame");
    mainMenu.setupNormalButton("INFO", "clickInfo");
    mainMenu.setupNormalButton("CUSTOMERS", "clickCustomers");
    mainMenu.setupNormalButton("BADGES", "clickMedals");
    mainMenu.setupNormalButton("HELP", "clickHelp");
    mainMenu.setupNormalButton("CREDITS", "clickCredits");
    mainMenu.setupTopButton("QUIT", "clickQuit", true);
    mainMenu.setupQuendralLogo();
    mainMenu.setupLicenseLogo(true, "bottom right", licenseURL, "small");
}

void APIHelper::initMuteListeners(SoundManager& soundManager) {
    api->initMuteListeners(soundManager);
}

// The callback, name and custom data are moved on to the library, so nothing of the call is kept
// here. The score goes to the same leaderboard that showLeaderboard opens.
void APIHelper::submitScore(double score, std::string playerName,
                            std::function<void()> closeCallback, host::Value customData) {
    api->showScoreboard(leaderboardName, std::move(closeCallback), true, true, true,
                        std::move(playerName), score, std::move(customData));
}

// Passes no score or player name, leaving the library's defaults for the remaining arguments.
void APIHelper::showLeaderboard(std::function<void()> closeCallback) {
    api->showScoreboard(leaderboardName, std::move(closeCallback));
}

void APIHelper::closeLeaderboard() {
    api->removeScoreboard();
}

std::shared_ptr<quendral::SmartButton> APIHelper::makeButton(std::string label,
                                                             std::string eventLabel,
                                                             double width) const {
    // Fields not set here keep the library's defaults. The caller receives the button and has to
    // place it on a screen itself.
    quendral::SmartButton::Fields fields;
    fields.label = std::move(label);
    fields.eventLabel = std::move(eventLabel);
    fields.fixedWidth = width;
    return quendral::SmartButton::create(api->util, std::move(fields));
}

}  // namespace tacoGame
