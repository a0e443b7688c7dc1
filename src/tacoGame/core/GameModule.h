#pragma once
// The game module: the document object and the hub through whose fields every part reaches the
// others. It runs the start-up, holds the display layers and the long-lived objects, hands
// over between screens through its show and remove operations, and builds, starts and tears
// down the working day.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/ScopedListener.h"

namespace host {
class Sprite;
class StartParams;
}  // namespace host

namespace quendral {
class MenuScreenData;
}  // namespace quendral

namespace tacoGame {

class CustomerData;
class UserData;
class GameData;
class ChallengeManager;
class APIHelper;
class SoundManager;
class MeatManager;
class GameControls;
class CustomerManager;
class TicketManager;
class GameHUD;
class OrderScreen;
class GrillScreen;
class BuildScreen;
class TakeOrderScreen;
class GiveOrderScreen;
class LoadingScreen;
class LicenseLogoScreen;
class QuendralLogoScreen;
class IntroScreen;
class StartDayScreen;
class PayDayScreen;
class NewCustomerScreen;
class NewToppingScreen;
class BadgeBanner;

class GameModule : public host::MovieClip {
  public:
    // Only starts waiting to be placed on the display; initGame runs one frame after that.
    explicit GameModule(host::Runtime& runtime);
    ~GameModule() override;
    GameModule(const GameModule&) = delete;
    GameModule& operator=(const GameModule&) = delete;

    host::Runtime& runtime() { return runtime_; }

    // --- Start-up ---------------------------------------------------------------------------
    void initGame();
    void setupLogging();
    void initializeModule();
    // Creates CustomerData, UserData, GameData and ChallengeManager, in that order (the data
    // steps of the start-up).
    void createDataObjects();
    // The logging level the start parameters ask for (NaN: all output off).
    static double traceLevelFor(const host::StartParams& params);

    // --- Drawing ahead ----------------------------------------------------------------------
    // The title's art and its menu's parts, to be drawn in the frames' spare time before it
    // shows (the way back to it has begun); nothing of the title is built.
    void drawTitleAhead();
    // The art of the screen that comes next (`symbol` names it), likewise: made on a later
    // frame, handed over and dropped.
    void drawScreenAhead(std::string_view symbol);
    // A step that makes art and hands it to the stage to draw ahead, run on a later frame.
    void drawAhead(std::function<void()> step);

    // --- Screen hand-over -------------------------------------------------------------------
    void showLoadingScreen();
    void removeLoadingScreen();
    void showLicenseLogoScreen();
    void removeLicenseLogoScreen();
    void showQuendralLogoScreen();
    void removeQuendralLogoScreen();
    void showIntroScreen();
    void removeIntroScreen();
    void showStartDayScreen();
    void removeStartDayScreen();
    void showPayDayScreen();
    void removePayDayScreen();
    void showNewCustomerScreen();
    void removeNewCustomerScreen();
    void showNewToppingScreen();
    void removeNewToppingScreen();
    void showStartDayPanel();
    void removeStartDayPanel();
    void showUpgradeScreen();
    void removeUpgradeScreen();
    void showMenuScreen();
    void removeMenuScreen();
    void showSplashScreen();

    // --- The working day --------------------------------------------------------------------
    void setupGame();
    void startGame();
    void startEndOfDay();
    void removeGame();
    void quitToTitle();
    void nextTrainingStep();

    // Display layers, bottom to top under the border art.
    std::shared_ptr<host::Sprite> gameStage;
    std::shared_ptr<host::Sprite> gameOverlay;

    // Long-lived objects, made at start-up and kept for the whole run.
    std::unique_ptr<CustomerData> customerData;
    std::unique_ptr<UserData> userData;
    std::unique_ptr<GameData> gameData;
    std::unique_ptr<ChallengeManager> challengeManager;
    // Made by initGame right after the badge manager; shows its banners for the whole run.
    std::unique_ptr<BadgeBanner> badgeBanner;
    std::unique_ptr<APIHelper> apiHelper;
    std::unique_ptr<SoundManager> soundManager;

    // Screens, each between its show and remove operation.
    std::unique_ptr<LoadingScreen> loadingScreen;
    std::unique_ptr<LicenseLogoScreen> licenseLogoScreen;
    std::unique_ptr<QuendralLogoScreen> quendralLogoScreen;
    std::unique_ptr<IntroScreen> introScreen;
    std::unique_ptr<StartDayScreen> startDayScreen;
    std::unique_ptr<PayDayScreen> paydayScreen;
    std::unique_ptr<NewCustomerScreen> newCustomerScreen;
    std::unique_ptr<NewToppingScreen> newToppingScreen;

    // The day's objects, in order of creation; empty outside a working day.
    std::unique_ptr<GameControls> controls;
    std::unique_ptr<MeatManager> meatManager;
    std::unique_ptr<CustomerManager> customerManager;
    std::unique_ptr<TicketManager> ticketManager;
    std::unique_ptr<GameHUD> hud;
    std::unique_ptr<OrderScreen> orderScreen;
    std::unique_ptr<GrillScreen> grillScreen;
    std::unique_ptr<BuildScreen> buildScreen;
    std::unique_ptr<TakeOrderScreen> takeOrderScreen;
    std::unique_ptr<GiveOrderScreen> giveOrderScreen;

    bool isPaused = false;
    bool dayIsOver = false;
    static constexpr int timePerDay = 9000;  // frames
    bool training = false;
    int trainingStep = 1;
    static constexpr int totalTrainingSteps = 25;

  private:
    void placedOnStage();
    void drawScreensAhead();
    void takeAheadSteps();
    void drawArtAhead(std::string_view symbol);
    void drawMenuAhead(const quendral::MenuScreenData& menu);

    host::Runtime& runtime_;
    bool wasPaused = false;
    host::ScopedListener waitListener_;
    host::ScopedListener aheadListener_;
    std::deque<std::function<void()>> aheadSteps_;  // art to make for drawing ahead
};

}  // namespace tacoGame
