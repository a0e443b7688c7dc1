/*
 * Runs the game from its placing on the stage to the end of a day, owning the data objects,
 * managers and screens. One frame after placement initGame builds the layers, data and menu API
 * and shows the loading screen; initializeModule then adds sound and the first logo. setupGame
 * makes a day's objects, startGame sets them going and removeGame takes them down. Removed objects
 * are released later, since the call often comes from their own handlers. Beside this, a queue
 * draws coming art ahead, one step a frame.
 */
#include "tacoGame/core/GameModule.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "host/ArtLibrary.h"
#include "host/Release.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/StartParams.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/GameData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/events/GameControls.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/CustomerManager.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/screens/BadgeBanner.h"
#include "tacoGame/screens/BuildScreen.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/GrillScreen.h"
#include "tacoGame/screens/IntroScreen.h"
#include "tacoGame/screens/LicenseLogoScreen.h"
#include "tacoGame/screens/LoadingScreen.h"
#include "tacoGame/screens/NewCustomerScreen.h"
#include "tacoGame/screens/NewToppingScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/PayDayScreen.h"
#include "tacoGame/screens/QuendralLogoScreen.h"
#include "tacoGame/screens/SplashScreen.h"
#include "tacoGame/screens/StartDayScreen.h"
#include "tacoGame/screens/Stations.h"
#include "tacoGame/screens/TakeOrderScreen.h"
#include "tacoGame/utils/APIHelper.h"
#include "top/customerMC.h"
#include "top/hypnoclockMC.h"

namespace tacoGame {

namespace {

// The document's own timeline: it rests on frame 1 until initializeModule moves it to "init".
std::shared_ptr<const host::TimelineDef> documentTimeline() {
    // Built on the first call and shared from then on, which works because nobody can change it
    // through the const pointer.
    static const auto timeline = [] {
        auto t = std::make_shared<host::TimelineDef>();
        t->frameCount = 2;
        t->labels = {{"init", 2}};
        t->stopFrames = {1};
        return t;
    }();
    return timeline;
}

// A start parameter read as a number: surrounding blanks ignored, an empty text is 0; a decimal
// (with a fraction or exponent), an unsigned "0x" hexadecimal or "Infinity", each optionally
// signed, is read; any other text is NaN.
double numberFromText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return 0;
    }
    bool negative = false;
    std::string_view body = text;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // A lone sign leaves the body empty, which must be caught before front() is read further down.
    if (body.empty() || body.front() == '+' || body.front() == '-') {
        return nan;
    }
    double value = 0;
    // At least one character must follow the prefix. "0x" alone is read as a decimal instead,
    // stops at the x and so gives NaN.
    const bool isHex = body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
    if (body == "Infinity") {
        value = std::numeric_limits<double>::infinity();
    } else if (isHex) {
        // The two starts differ only when a sign was cut off above.
        if (body.data() != text.data()) {
            return nan;  // a signed hexadecimal text is no number
        }
        unsigned long long hex = 0;
        const auto* end = body.data() + body.size();
        auto [ptr, ec] = std::from_chars(body.data() + 2, end, hex, 16);
        if (ec != std::errc() || ptr != end) {
            return nan;
        }
        value = static_cast<double>(hex);
    } else {
        // from_chars also reads "inf" and "nan" in any case; only "Infinity" is a number word.
        if (body.front() != '.' && (body.front() < '0' || body.front() > '9')) {
            return nan;
        }
        const auto* end = body.data() + body.size();
        auto [ptr, ec] = std::from_chars(body.data(), end, value, std::chars_format::general);
        // The whole text must be used up and fit a double: "2.5" is read, while "3px" stops at the
        // p and gives NaN.
        if (ec != std::errc() || ptr != end) {
            return nan;
        }
    }
    return negative ? -value : value;
}

// Destroys a screen and lets it go once the handler that asked for it has returned.
template <class Screen>
void removeLater(std::unique_ptr<Screen>& field) {
    if (!field) {
        return;
    }
    // destroy() runs at once and only the release waits, because the running handler may belong to
    // this very screen. Moving the pointer out empties the field, so a new screen can be put there
    // straight away.
    field->destroy();
    host::releaseLater(std::move(field));
}

// Unlike removeLater this doesn't call destroy(): removeGame has already done so for all the day's
// objects before it releases the first.
template <class Object>
void releaseField(std::unique_ptr<Object>& field) {
    if (field) {
        host::releaseLater(std::move(field));
    }
}

}  // namespace

GameModule::GameModule(host::Runtime& runtime)
    : host::MovieClip(documentTimeline()), runtime_(runtime) {
    // Set first, so that the steps below and everything made later can log.
    quendral::Tracer::setOutput(&runtime_.debug());
    // The customer figure and the hypno-clock run their frame scripts wherever they are placed.
    customerMC::bindTo(runtime_.art());
    hypnoclockMC::bindTo(runtime_.art());
    // The target check keeps a child's arrival on the stage from being taken for the module's own.
    waitListener_ = host::ScopedListener(*this, host::ev::addedToStage, [this](host::Event& e) {
        if (e.target() == this) {
            placedOnStage();
        }
    });
}

GameModule::~GameModule() {
    // The day first, then the screens and the long-lived objects, newest first.
    controls.reset();
    hud.reset();
    const auto stations = stationTable();
    for (auto row = stations.rbegin(); row != stations.rend(); ++row) {
        // take() hands over the station and reset() frees it on the spot, in reverse table order.
        // Nothing is deferred here, unlike in removeGame.
        row->object.take(*this).reset();
    }
    // From here on the fields may be empty, depending on how far the game got; resetting an empty
    // one does nothing.
    ticketManager.reset();
    customerManager.reset();
    meatManager.reset();
    newToppingScreen.reset();
    newCustomerScreen.reset();
    paydayScreen.reset();
    startDayScreen.reset();
    introScreen.reset();
    quendralLogoScreen.reset();
    licenseLogoScreen.reset();
    loadingScreen.reset();
    soundManager.reset();
    apiHelper.reset();
    badgeBanner.reset();
    challengeManager.reset();
    gameData.reset();
    userData.reset();
    customerData.reset();
    // Comes last so that the objects freed above can still log. It detaches the output only if it
    // is still this runtime's, so one set since then stays in use.
    quendral::Tracer::clearOutput(&runtime_.debug());
}

// --- Start-up ------------------------------------------------------------------------------

void GameModule::placedOnStage() {
    // Works once: being placed on the stage again doesn't start the game a second time.
    waitListener_.reset();
    if (host::Stage* s = stage()) {
        s->setAlign(host::StageAlign::TopLeft);
        s->setScaleMode(host::StageScaleMode::ExactFit);
    }
    addFrameScript(1, [this] { stop(); });
    // The loading screen's drawings and the menus' fonts are made while the program starts,
    // before the first frame.
    if (host::Stage* s = stage()) {
        // tryCreate gives nothing for missing art, so a missing symbol only skips this head start.
        if (const auto art = runtime().art().tryCreate("loadingMC")) {
            s->drawAhead(*art);
        }
        for (const auto& sample : quendral::MenuScreen::fontSamples()) {
            s->drawAhead(*sample);
        }
    }
    // The game starts on the next frame, not while it is being placed.
    waitListener_ = host::ScopedListener(*this, host::ev::enterFrame, [this](host::Event&) {
        // Dropped before initGame runs, so later frames can't start the game again.
        waitListener_.reset();
        initGame();
    });
}

void GameModule::initGame() {
    setupLogging();

    // The layers are added from the bottom up: the game, then the overlay, then the border.
    gameStage = std::make_shared<host::Sprite>();
    gameStage->setName("gameStage");
    gameStage->setMouseEnabled(false);
    addChild(gameStage);
    gameOverlay = std::make_shared<host::Sprite>();
    gameOverlay->setName("gameOverlay");
    gameOverlay->setMouseEnabled(false);
    addChild(gameOverlay);
    auto border = runtime().art().createClip("border_overlay");
    border->setName("border_overlay");
    // Drawn over everything, but only a frame: clicks go through it.
    border->setMouseEnabled(false);
    border->setMouseChildren(false);
    addChild(border);

    // The order matters: the data objects exist before anything else is handed this module, and
    // the menu API is initialised before the loading screen is made.
    createDataObjects();
    badgeBanner = std::make_unique<BadgeBanner>(*this);
    apiHelper = std::make_unique<APIHelper>(*this);
    apiHelper->initAPI();
    showLoadingScreen();
}

// "traceall" wins over "tracelevel", whatever its value. A number sets the limit directly: "2"
// lets errors and warnings through but no info. An empty text reads as 0, the same as "off", while
// an unknown word such as "Debug" becomes NaN, which writes nothing.
double GameModule::traceLevelFor(const host::StartParams& params) {
    if (params.has("traceall")) {
        return quendral::Tracer::ALL;
    }
    const auto level = params.get("tracelevel");
    if (!level) {
        return quendral::Tracer::ERROR_LEVEL;
    }
    // Keywords are exact, case included.
    const std::string& text = *level;
    if (text == "all") {
        return quendral::Tracer::ALL;
    }
    if (text == "debug") {
        return quendral::Tracer::DEBUG_LEVEL;
    }
    if (text == "error") {
        return quendral::Tracer::ERROR_LEVEL;
    }
    if (text == "warn") {
        return quendral::Tracer::WARN_LEVEL;
    }
    if (text == "none" || text == "off") {
        return quendral::Tracer::OFF;
    }
    return numberFromText(text);
}

void GameModule::setupLogging() {
    // Set before the parameters are read, so that if reading them throws, errors are still let
    // through and the message below can appear.
    quendral::Tracer::setLevel(quendral::Tracer::ERROR_LEVEL);
    try {
        quendral::Tracer::setLevel(traceLevelFor(runtime().params()));
    } catch (...) {
        quendral::Tracer::error("Error checking parameters for trace override.");
    }
}

// Needs initGame to have run, as apiHelper is used unchecked. The sound manager must exist before
// the mute listeners are tied to it, and the logo is made before the drawing ahead is queued.
void GameModule::initializeModule() {
    gotoAndStop("init");
    if (host::Stage* s = stage()) {
        s->setStageFocusRect(false);
    }
    soundManager = std::make_unique<SoundManager>(*this);
    apiHelper->initMuteListeners(*soundManager);
    showLicenseLogoScreen();
    drawScreensAhead();
}

// The destructor frees these four in the reverse order, so keep the two lists in step.
void GameModule::createDataObjects() {
    customerData = std::make_unique<CustomerData>(*this);
    userData = std::make_unique<UserData>(*this);
    gameData = std::make_unique<GameData>(*this);
    challengeManager = std::make_unique<ChallengeManager>(*this);
}

// --- Screen hand-over ----------------------------------------------------------------------

void GameModule::showLoadingScreen() {
    removeLater(loadingScreen);  // a second one replaces the first
    loadingScreen = std::make_unique<LoadingScreen>(*this);
}

void GameModule::removeLoadingScreen() {
    removeLater(loadingScreen);
}

namespace {

// The art of the screens a session opens with, in the order they come, then every station's
// and a ticket's: drawn into the view's cache during the logos, so that their first frames only
// compose what is drawn.
constexpr std::array screensDrawnAhead{SplashScreen::artSymbol, "mainmenuMC", "startDayPanelMC",
                                       StartDayScreen::artSymbol, "hudMC"};

}  // namespace

// One screen's art a frame, then the menu library's panels and buttons of one defined screen a
// frame, made only to hand their drawings to the stage and dropped at once: no screen is built,
// nothing of the art runs.
void GameModule::drawScreensAhead() {
    // The queued steps hold only views of these names, which is enough because the names are
    // constants that last as long as the program.
    for (const std::string_view symbol : screensDrawnAhead) {
        aheadSteps_.push_back([this, symbol] { drawArtAhead(symbol); });
    }
    for (const StationRow& row : stationTable()) {
        aheadSteps_.push_back([this, symbol = row.art] { drawArtAhead(symbol); });
    }
    aheadSteps_.push_back([this] { drawArtAhead(Ticket::artSymbol); });
    for (const auto& menu : apiHelper->api->screenDataFiles()) {
        // The step keeps a bare pointer, so the API must keep this definition alive until its turn
        // in the queue has passed.
        aheadSteps_.push_back([this, data = menu.get()] { drawMenuAhead(*data); });
    }
    takeAheadSteps();
}

void GameModule::drawTitleAhead() {
    // Before initGame there is no menu API, and then nothing is queued, not even the splash art.
    if (!apiHelper) {
        return;
    }
    aheadSteps_.push_back([this] { drawArtAhead(SplashScreen::artSymbol); });
    if (const quendral::MenuScreenData* menu = apiHelper->api->getScreenData("SplashScreen")) {
        aheadSteps_.push_back([this, menu] { drawMenuAhead(*menu); });
    }
    takeAheadSteps();
}

void GameModule::drawScreenAhead(std::string_view symbol) {
    // The caller's text may be gone by the next frame, so the step carries its own copy.
    drawAhead([this, name = std::string(symbol)] { drawArtAhead(name); });
}

void GameModule::drawAhead(std::function<void()> step) {
    aheadSteps_.push_back(std::move(step));
    takeAheadSteps();
}

// Making art takes a while: one step a frame, from the next frame on.
void GameModule::takeAheadSteps() {
    // A running listener takes from the front until the queue is empty, so it reaches newly added
    // steps by itself. A second listener would run two steps a frame.
    if (aheadListener_.active()) {
        return;
    }
    aheadListener_ = host::ScopedListener(*this, host::ev::enterFrame, [this](host::Event&) {
        // The listener outlives the last step by one frame; a step added in between is still
        // picked up by it.
        if (aheadSteps_.empty()) {
            aheadListener_.reset();
            return;
        }
        // The step leaves the queue before it runs, so it may queue further steps itself, and one
        // that throws isn't tried again on the next frame.
        const std::function<void()> step = std::move(aheadSteps_.front());
        aheadSteps_.pop_front();
        step();
    });
}

// Only a head start: with no stage or an unknown symbol the step is used up without drawing and
// without an error.
void GameModule::drawArtAhead(std::string_view symbol) {
    host::Stage* s = stage();
    if (s == nullptr) {
        return;
    }
    if (const auto art = runtime().art().tryCreate(symbol)) {
        s->drawAhead(*art);
    }
}

void GameModule::drawMenuAhead(const quendral::MenuScreenData& menu) {
    host::Stage* s = stage();
    if (s == nullptr) {
        return;
    }
    for (const auto& part : quendral::MenuScreen::partsAhead(*apiHelper->api, menu)) {
        s->drawAhead(*part);
    }
}

// Calling this while a logo is up replaces it with a new one, which starts again from the
// beginning.
void GameModule::showLicenseLogoScreen() {
    removeLater(licenseLogoScreen);
    licenseLogoScreen = std::make_unique<LicenseLogoScreen>(*this);
}

void GameModule::removeLicenseLogoScreen() {
    removeLater(licenseLogoScreen);
}

void GameModule::showQuendralLogoScreen() {
    removeLater(quendralLogoScreen);
    quendralLogoScreen = std::make_unique<QuendralLogoScreen>(*this);
}

void GameModule::removeQuendralLogoScreen() {
    removeLater(quendralLogoScreen);
}

// A second call keeps the screen that is already up, as do the other show calls below that test
// their field first. The loading and logo screens are replaced instead.
void GameModule::showIntroScreen() {
    if (!introScreen) {
        introScreen = std::make_unique<IntroScreen>(*this);
    }
}

void GameModule::removeIntroScreen() {
    removeLater(introScreen);
}

void GameModule::showStartDayScreen() {
    if (!startDayScreen) {
        startDayScreen = std::make_unique<StartDayScreen>(*this);
    }
}

void GameModule::removeStartDayScreen() {
    // Returning early also leaves the key focus alone when there was no such screen to close.
    if (!startDayScreen) {
        return;
    }
    removeLater(startDayScreen);
    // The controls exist only from setupGame to removeGame, so they may be missing here.
    if (controls) {
        controls->resetKeyFocus();
    }
}

void GameModule::showPayDayScreen() {
    if (!paydayScreen) {
        paydayScreen = std::make_unique<PayDayScreen>(*this);
    }
}

void GameModule::removePayDayScreen() {
    removeLater(paydayScreen);
}

void GameModule::showNewCustomerScreen() {
    if (!newCustomerScreen) {
        newCustomerScreen = std::make_unique<NewCustomerScreen>(*this);
    }
}

void GameModule::removeNewCustomerScreen() {
    removeLater(newCustomerScreen);
}

void GameModule::showNewToppingScreen() {
    if (!newToppingScreen) {
        newToppingScreen = std::make_unique<NewToppingScreen>(*this);
    }
}

void GameModule::removeNewToppingScreen() {
    removeLater(newToppingScreen);
}

void GameModule::showStartDayPanel() {
    host::Value params = host::Value::object();
    // True only after a level has been played and from day 4 on: day 3 gives false even then.
    params["showAd"] = userData->playedALevel && userData->currentDay > 3;
    apiHelper->api->showScreen("StartDayPanel", params);
}

void GameModule::removeStartDayPanel() {
    apiHelper->api->removeScreen("StartDayPanel");
}

void GameModule::showUpgradeScreen() {
    apiHelper->api->showScreen("UpgradeScreen");
}

void GameModule::removeUpgradeScreen() {
    apiHelper->api->removeScreen("UpgradeScreen");
}

void GameModule::showMenuScreen() {
    // Remembers whether the game was already paused, so that closing the menu doesn't wake it.
    // Each show needs its own removal: a second show in a row would store true and leave the game
    // paused afterwards.
    wasPaused = isPaused;
    isPaused = true;
    apiHelper->api->showScreen("MainMenu");
}

void GameModule::removeMenuScreen() {
    // Brings back the state saved by showMenuScreen rather than simply unpausing.
    isPaused = wasPaused;
    apiHelper->api->removeScreen("MainMenu");
}

void GameModule::showSplashScreen() {
    apiHelper->api->removeScreen("EndOfDay");
    removeMenuScreen();
    // Cleared after removeMenuScreen, which may have just brought back a paused state. With
    // wasPaused cleared too, closing the menu once more can't pause the title.
    isPaused = false;
    wasPaused = false;
    apiHelper->api->showScreen("SplashScreen");
}

// --- The working day -----------------------------------------------------------------------

void GameModule::setupGame() {
    apiHelper->api->removeScreen("EndOfDay");
    // Day 1 is the training day and starts at the grillTab step; on other days the flag is
    // cleared, in case training was left unfinished.
    if (userData->currentDay == 1) {
        training = true;
        trainingStep = trainingNumber(TrainingStep::grillTab);
    } else {
        training = false;
    }
    // The managers come before the HUD and the stations last. Each gets the whole module, so one
    // that reads another while being made relies on this order.
    controls = std::make_unique<GameControls>(*this);
    meatManager = std::make_unique<MeatManager>(*this);
    customerManager = std::make_unique<CustomerManager>(*this);
    ticketManager = std::make_unique<TicketManager>(*this);
    hud = std::make_unique<GameHUD>(*this);
    for (const StationRow& row : stationTable()) {
        row.object.create(*this);
    }
    // Later days open with the menu library's panel, day 1 with the game's own start screen.
    // Neither starts the day itself; that is left to startGame.
    if (userData->currentDay > 1) {
        showStartDayPanel();
    } else {
        showStartDayScreen();
    }
}

// Needs setupGame first, as the pointers aren't checked. Customers start last, once the cycle, the
// cooking time and the HUD have been set up.
void GameModule::startGame() {
    dayIsOver = false;
    controls->setupGameCycle();
    meatManager->setupCookTime();
    hud->startHUD();
    customerManager->startSpawningCustomers();
}

// The day is taken down before its summary appears. That screen stays until setupGame or
// showSplashScreen removes it.
void GameModule::startEndOfDay() {
    removeGame();
    apiHelper->api->showScreen("EndOfDay");
}

void GameModule::removeGame() {
    // The HUD stands for the whole day: it is made and released together with the other day
    // objects, so without it there is nothing to take down. This lets quitToTitle call in when no
    // day is running.
    if (!hud) {
        return;
    }
    // Every object is destroyed before the first is released, so a destroy() that reaches another
    // one through the module still finds it there.
    controls->destroy();
    customerManager->destroy();
    ticketManager->destroy();
    meatManager->destroy();
    hud->destroy();
    for (const StationRow& row : stationTable()) {
        row.object.screen(*this)->destroy();
    }
    // Their handlers may still be running (the cycle's frame, the HUD's fade).
    releaseField(controls);
    releaseField(meatManager);
    releaseField(customerManager);
    releaseField(ticketManager);
    releaseField(hud);
    for (const StationRow& row : stationTable()) {
        // Taking the station out empties its field at once, leaving room for the next setupGame,
        // while the object itself lives a little longer.
        host::releaseLater(row.object.take(*this));
    }
}

// The splash screen comes last, because showing it also clears both pause flags, whatever removing
// the menu brought back.
void GameModule::quitToTitle() {
    removeUpgradeScreen();
    removeStartDayPanel();
    removeMenuScreen();
    removeGame();
    showSplashScreen();
}

void GameModule::nextTrainingStep() {
    // Counts on even when there is no HUD or training clip to move.
    ++trainingStep;
    if (hud && hud->trainingClip) {
        // One frame for each step, so the clip's frames must follow the order of the training
        // steps.
        hud->trainingClip->nextFrame();
        hud->showTrainingWarning("hidden");
    }
    // The last step still counts as training: with a total of 5, step 5 keeps the flag and moving
    // on to 6 clears it.
    if (trainingStep > totalTrainingSteps) {
        training = false;
    }
}

}  // namespace tacoGame
