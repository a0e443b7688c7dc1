// The pause menu over a built day: its information page and hat chooser, the badge pages, the
// manual, the credits, the customer gallery, and the two ways out.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/support/ScratchDir.h"
#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/HeadlessRunner.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/SimpleButton.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "quendral/api/utils/StringUtility.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/ChallengeManager.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/MainMenuScreen.h"
#include "tacoGame/screens/OrderScreen.h"
#include "tacoGame/screens/Stations.h"
#include "tacoGame/utils/APIHelper.h"

namespace {

using tacoGame::GameModule;
using tacoGame::MainMenuScreen;

// Plays the pause menu inside a real GameModule on a headless stage, with its saves in a scratch
// directory. A test builds a day with startDay, changes the user data, and then calls open, since
// the menu takes up that data when it is built; later changes to owned items need the menu closed
// and opened again. Input comes two ways: steps runs a script through the runner, which also lets
// time pass, while clickPart sends a click straight to a part. The menu and clip helpers look the
// screen up on each call, so they work only while the menu is open.
class MainMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test saves under its own name, and the directory is emptied first in case an
        // earlier run ended before its TearDown.
        saves = tacoGame::testing::scratchDir() / (std::string("mainmenu_") + info->name());
        std::filesystem::remove_all(saves);
        host::RuntimeConfig config;
        config.saveDirectory = saves;
        // A fixed seed makes the day's random choices the same on each run.
        config.seed = 5;
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        config.debug = host::DebugOutput([](std::string_view) {});
        runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadBuiltInArt(runtime->dataFolder());
        stage = std::make_unique<host::Stage>();
        game = std::make_shared<GameModule>(*runtime);
        stage->addChild(game);
        runner = std::make_unique<host::HeadlessRunner>(*stage, out);
        // The game gets a moment on the stage first; the calls below then take it past its loading
        // and logo screens without player input.
        steps("wait 1");
        game->removeLoadingScreen();
        game->initializeModule();
        game->removeLicenseLogoScreen();
        // Slot 1 is the one the quit test reads back from storage as "zanbostaqueria_1".
        game->userData->createNewSlot(1, "Menu");
    }

    void TearDown() override {
        // Things are released in the reverse of the order they were built: the game and the runner
        // hold on to the stage or the runtime, so those two go last, and the save directory is
        // removed once nothing can write to it.
        game->removeGame();
        stage->removeChildren();
        game.reset();
        runner.reset();
        stage.reset();
        runtime.reset();
        std::filesystem::remove_all(saves);
    }

    void steps(const std::string& text) {
        // Clearing the output first keeps a failure message to the script that failed. A failed
        // ASSERT in this helper returns from the helper only, so the calling test carries on with
        // its next line.
        out.str("");
        ASSERT_TRUE(runner->run(host::Script::parse(text))) << out.str();
    }

    // A later day built and started, as the start-of-day animation leaves it.
    void startDay(std::int64_t day = 2) {
        // The day number has to be set before setupGame builds the day.
        game->userData->currentDay = day;
        game->setupGame();
        api().removeScreen("StartDayPanel");
        game->startGame();
        steps("wait 2");
    }

    // The reference returned is valid only until the menu is removed; a test that looks at parts
    // after closing must hold them itself.
    MainMenuScreen& open() {
        game->showMenuScreen();
        EXPECT_TRUE(api().hasScreen("MainMenu"));
        return menu();
    }
    MainMenuScreen& menu() {
        // Casting to a reference throws if the screen's content is of another type, so a wrong
        // screen cannot pass unnoticed.
        return dynamic_cast<MainMenuScreen&>(*api().getScreen("MainMenu")->content());
    }
    host::MovieClip& clip() { return *menu().clip; }
    std::string text(const std::string& path) {
        return host::requirePart<host::TextField>(clip(), path).text();
    }
    // Reads the part's own flag, not its parents': a badge button can report true while the whole
    // badges section is hidden.
    bool visible(const std::string& path) { return host::requirePart(clip(), path).visible(); }
    // The click goes to the part without any hit test, so it also reaches parts of sections that
    // are not shown. Use a script click where it matters whether the player could reach the
    // button.
    void clickPart(const std::string& path) {
        host::MouseEvent e(host::ev::click);
        host::requirePart(clip(), path).dispatchEvent(e);
    }

    quendral::QuendralAPI& api() { return *game->apiHelper->api; }
    tacoGame::UserData& user() { return *game->userData; }

    std::filesystem::path saves;
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<GameModule> game;
    std::ostringstream out;
    std::unique_ptr<host::HeadlessRunner> runner;
};

// ---- Information page --------------------------------------------------------------------

TEST_F(MainMenuTest, InformationPageReadsTheDayAsItStands) {
    struct Case {
        std::int64_t day;
        const char* dayText;
        const char* payday;
    };
    // Paydays fall on multiples of seven: day 14 is one, day 13 is a day short and takes the
    // singular "Day", and day 1006 is two short of 1008. The last case also shows the comma in a
    // four-figure day.
    for (const Case& c :
         {Case{14, "Day 14", "Payday Today!"}, Case{13, "Day 13", "Payday in 1 Day!"},
          Case{8, "Day 8", "Payday in 6 Days!"}, Case{1006, "Day 1,006", "Payday in 2 Days!"}}) {
        startDay(c.day);
        // Tips are in cents, and both totals include today's share. Tips come to 123456 + 250 =
        // 123706, shown as "$1,237.06", and points to 20 + 1234 = 1254.
        user().todayScore = 1234;
        user().todayTips = 250;
        user().totalTips = 123456;
        user().totalScore = 20;
        open();
        EXPECT_EQ(text("info/day/inside/day_txt"), c.dayText);
        EXPECT_EQ(text("info/tips/payday_txt"), c.payday) << c.day;
        EXPECT_EQ(text("info/tips/today_txt"), "$2.50");
        EXPECT_EQ(text("info/tips/total_txt"), "$1,237.06");
        EXPECT_EQ(text("info/tips/wage_txt"), "$100.00");
        EXPECT_EQ(text("info/points/today_txt"), "1,234");
        EXPECT_EQ(text("info/points/total_txt"), "1,254");
        EXPECT_EQ(text("info/points/rank_txt"), "1");
        EXPECT_EQ(text("info/points/rank_title"), "Newbie");
        // Today's points already pass the next rank (given only when the day ends): "0".
        EXPECT_EQ(text("info/points/nextrank/nextrank_txt"), "0");
        // Both the menu and the day are taken down so that the next case builds its day from
        // nothing.
        game->removeMenuScreen();
        game->removeGame();
    }
    startDay(3);
    user().todayScore = 40;
    user().totalScore = 0;
    open();
    // Forty points today on an empty total leave 260 to go, so the first step up lies at 300. The
    // 1,254 points in the cases above are past it, and the page shows "0" rather than a negative
    // number.
    EXPECT_EQ(text("info/points/nextrank/nextrank_txt"), "260");
}

TEST_F(MainMenuTest, HatChooserWalksTheOwnedHatsAndDressesTheStations) {
    startDay();
    open();
    // A new slot owns just the visor, so there is nothing to step to and both arrows are hidden.
    EXPECT_EQ(text("info/hat_tally_txt"), "1/1");
    EXPECT_FALSE(visible("info/hat_left_btn"));
    EXPECT_FALSE(visible("info/hat_right_btn"));
    game->removeMenuScreen();

    // Visor, sombrero, viking and crown owned; the crown worn.
    for (int item : {33, 35, 36}) {
        user().bonusUpgrades[static_cast<std::size_t>(item)] = 1;
    }
    user().wearingHat = "crown";
    open();
    // The crown is the last of the four, so the chooser opens at "4/4" on the worn hat, not on the
    // first one.
    EXPECT_EQ(menu().hatsOwned, (std::vector<std::string>{"visor", "sombrero", "viking", "crown"}));
    EXPECT_EQ(text("info/hat_tally_txt"), "4/4");
    EXPECT_TRUE(visible("info/hat_right_btn"));
    // The chooser wraps at both ends: right from 4 of 4 goes to 1, left from 1 goes back to 4, and
    // left again to 3, the viking hat. Each step changes the worn hat in the user data at once.
    clickPart("info/hat_right_btn");
    EXPECT_EQ(user().wearingHat, "visor");
    EXPECT_EQ(text("info/hat_tally_txt"), "1/4");
    clickPart("info/hat_left_btn");
    EXPECT_EQ(user().wearingHat, "crown");
    clickPart("info/hat_left_btn");
    EXPECT_EQ(user().wearingHat, "viking");
    EXPECT_EQ(text("info/hat_tally_txt"), "3/4");

    // The information page's worker and the counter's wear the new hat at once.
    const std::string worker = user().whichCharacter;
    // Held, since closing releases the menu's art.
    auto holder = host::requirePart(clip(), "info/" + worker + "/hat_front").shared();
    auto& front = *holder->asContainer();
    // The pieces are looked for only if the art library has this hat's front picture.
    if (runtime->art().has("hat_viking_front")) {
        // The hat has changed three times by now, so a single child shows that the old pieces are
        // taken off rather than stacked up.
        ASSERT_EQ(front.numChildren(), 1);
        EXPECT_EQ(front.getChildAt(0)->symbolName(), "hat_viking_front");
        auto& counter = host::requirePart<host::DisplayObjectContainer>(*game->orderScreen->clip,
                                                                        worker + "/hat_front");
        ASSERT_EQ(counter.numChildren(), 1);
        EXPECT_EQ(counter.getChildAt(0)->symbolName(), "hat_viking_front");
    }
    // Closing takes the hat pieces off the page's worker.
    game->removeMenuScreen();
    EXPECT_EQ(front.numChildren(), 0);
}

// ---- Sections, title and leaving ------------------------------------------------------

TEST_F(MainMenuTest, SectionsShowOneAtATimeAndTheFirstBadgesVisitIsRemembered) {
    startDay();
    open();
    steps("wait 20");
    EXPECT_TRUE(visible("info"));
    EXPECT_EQ(api().getScreen("MainMenu")->titleField()->text(), "INFO");
    auto& fader = host::requirePart<host::MovieClip>(clip(), "fader");
    // The fader is parked on its first frame so that any fade started by a click can be told from
    // no fade at all.
    fader.gotoAndStop(1);
    // The shown section's own button changes nothing.
    steps("click \"gameOverlay/MainMenu/bottomPanel/buttonStrip/INFO\"\nwait 1");
    EXPECT_EQ(fader.currentFrame(), 1);

    // Read before the round of clicks, so that the flag found set afterwards must come from the
    // visit to the badges.
    EXPECT_FALSE(user().hasVisitedBadgesScreen);
    struct Case {
        const char* button;
        const char* section;
        const char* title;
    };
    // INFO comes last because it is already showing at the start and its button would do nothing
    // then. A button's name need not match its section: BADGES opens "medals".
    for (const Case& c : {Case{"CUSTOMERS", "customers", "CUSTOMERS"},
                          Case{"BADGES", "medals", "BADGES"}, Case{"HELP", "help", "HELP"},
                          Case{"CREDITS", "credits", "CREDITS"}, Case{"INFO", "info", "INFO"}}) {
        steps(std::string("click \"gameOverlay/MainMenu/bottomPanel/buttonStrip/") + c.button +
              "\"\nwait 1");
        EXPECT_EQ(menu().currentSection, c.section);
        // Goes through the whole table, so a section left visible behind the new one fails as well
        // as a missing one.
        for (const auto& s : tacoGame::menuSections) {
            EXPECT_EQ(visible(std::string(s.id)), s.id == c.section) << c.button << " " << s.id;
        }
        EXPECT_EQ(api().getScreen("MainMenu")->titleField()->text(), c.title);
        // The fade may still be running or may already have come to rest further on; either shows
        // that it was started.
        EXPECT_TRUE(fader.isPlaying() || fader.currentFrame() > 1) << c.button;
    }
    EXPECT_TRUE(user().hasVisitedBadgesScreen);
    // A section name outside the table is accepted and its title falls back to the name in
    // capitals.
    menu().setSection("odd");
    EXPECT_EQ(menu().getSectionTitle(), "ODD");
}

TEST_F(MainMenuTest, BackdropKeepsTheMenuFromOpeningTwice) {
    startDay();
    open();
    steps("wait 20");
    // Every point of the stage belongs to the menu: nothing of the day below, the HUD's pause
    // and menu buttons included, takes a press while it is open.
    for (double x = 4; x < 640; x += 48) {
        for (double y = 4; y < 480; y += 36) {
            host::InteractiveObject* hit = stage->hitTarget(x, y);
            ASSERT_NE(hit, nullptr) << x << "," << y;
            EXPECT_TRUE(api().getScreen("MainMenu")->clip().contains(*hit)) << x << "," << y;
        }
    }
    // Unlike clickPart, this press is placed by stage position, so it goes to whatever is on top
    // at that point.
    steps("press 600 22\nrelease\nwait 1");
    // Screens are counted one by one because hasScreen gives the same answer for two menus as for
    // one.
    int open = 0;
    for (const auto& s : api().screenSet()) {
        open += s->getLabel() == "MainMenu" ? 1 : 0;
    }
    EXPECT_EQ(open, 1);
}

TEST_F(MainMenuTest, BackToGameRestoresPauseAndLeavesNoListeners) {
    startDay();
    // Held, since closing releases the screen and its container.
    auto held = open().container.shared();
    auto& container = *held;
    steps("wait 20");
    // The listeners are checked while the menu is open, so that finding none later means they were
    // removed and not that they were never added.
    for (const auto& s : tacoGame::menuSections) {
        EXPECT_TRUE(container.hasEventListener(std::string(s.eventType))) << s.eventType;
    }
    // Kept from before the closing, since menu() can no longer find the screen afterwards.
    auto menuClip = menu().clip;
    game->removeMenuScreen();
    EXPECT_FALSE(game->isPaused);
    for (const auto& s : tacoGame::menuSections) {
        EXPECT_FALSE(container.hasEventListener(std::string(s.eventType))) << s.eventType;
    }
    EXPECT_FALSE(container.hasEventListener("clickBackToGame"));
    EXPECT_FALSE(container.hasEventListener("clickQuit"));
    EXPECT_EQ(menuClip->parent(), nullptr);
}

TEST_F(MainMenuTest, QuitAsksFirstAndYesLeavesTheSlotAsLastSaved) {
    startDay(3);
    user().saveData();
    // The stored slot is kept as text right after saving. Everything changed from here on lives
    // only in memory.
    const std::string before = runtime->storage().getLocal("zanbostaqueria_1", "/")->data().dump();
    user().todayScore = 500;
    user().todayTips = 900;
    user().bonusUpgrades[33] = 1;
    open();
    steps("wait 20");
    // With item 33 the slot owns the visor and the sombrero, so one step right puts the sombrero
    // on. A hat chosen inside the menu is thereby among the unsaved changes too.
    clickPart("info/hat_right_btn");
    // An ASSERT, because the comparison at the end says nothing about hats if this change did not
    // happen.
    ASSERT_EQ(user().wearingHat, "sombrero");
    steps("click gameOverlay/MainMenu/topPanel/QUIT\nwait 1");
    EXPECT_TRUE(visible("confirmquit"));
    // The menu's own buttons are off while the question stands.
    steps("click \"gameOverlay/MainMenu/bottomPanel/Back to Game\"\nwait 1");
    EXPECT_TRUE(api().hasScreen("MainMenu"));
    // NO only takes the question away: the menu stays open and the game stays paused.
    steps("click gameOverlay/MainMenu/**/confirmquit/**/NO\nwait 1");
    EXPECT_FALSE(visible("confirmquit"));
    EXPECT_TRUE(api().hasScreen("MainMenu"));
    EXPECT_TRUE(game->isPaused);

    // Asked a second time and answered YES, the menu closes, the day and its HUD are taken down
    // and the splash screen comes up.
    steps(
        "click gameOverlay/MainMenu/topPanel/QUIT\nwait 1\nclick "
        "gameOverlay/MainMenu/**/confirmquit/**/YES\nwait 1");
    EXPECT_FALSE(api().hasScreen("MainMenu"));
    EXPECT_TRUE(api().hasScreen("SplashScreen"));
    EXPECT_FALSE(game->isPaused);
    EXPECT_EQ(game->hud, nullptr);
    // Comparing the whole text covers all the changes at once: the 500 points, the 900 cents in
    // tips, item 33 and the sombrero must all be absent from the stored slot.
    EXPECT_EQ(runtime->storage().getLocal("zanbostaqueria_1", "/")->data().dump(), before);
}

TEST_F(MainMenuTest, NoWithTheSecondConfirmationLetsTheButtonsWorkAgain) {
    startDay();
    open();
    // The counterpart of the blocked click in the quit test: the same Back to Game button, ignored
    // while the question stands, has to close the menu once NO has been clicked.
    steps(
        "wait 20\nclick gameOverlay/MainMenu/topPanel/QUIT\nwait 1\n"
        "click gameOverlay/MainMenu/**/confirmquit/**/NO\nwait 1\n"
        "click \"gameOverlay/MainMenu/bottomPanel/Back to Game\"\nwait 1");
    EXPECT_FALSE(api().hasScreen("MainMenu"));
    EXPECT_FALSE(game->isPaused);
}

// ---- Badge pages -------------------------------------------------------------------------

TEST_F(MainMenuTest, BadgePagesShowTheTableTenAtATime) {
    startDay();
    auto& badges = *game->challengeManager;
    // Badges count from 0, so this one belongs in the fourth panel of the first page.
    user().earnBadge(3);
    open();
    EXPECT_EQ(text("medals/total_txt"), "1/60");
    EXPECT_EQ(text("medals/page_txt"), "1 / 6");
    EXPECT_FALSE(visible("medals/prev_btn"));
    // On the first page, badge k has its text in panel k + 1 and its picture on frame k + 1; badge
    // 3 thus uses panel4 and frame 4.
    for (int k = 0; k < 10; ++k) {
        const std::string p = "medals/panel/panel" + std::to_string(k + 1);
        EXPECT_EQ(text(p + "/title_txt"), badges.getChallengeTitle(k));
        EXPECT_EQ(text(p + "/description_txt"),
                  badges.getChallengeDescription(k) + " " + badges.getBadgeTallyString(k));
        auto& thumb = host::requirePart<host::MovieClip>(clip(), p + "/thumb");
        EXPECT_EQ(thumb.currentFrame(), k + 1);
        // The earned mark and the filter exclude each other: a badge not yet earned carries a
        // filter, and the earned one has none.
        EXPECT_EQ(visible(p + "/earned"), k == 3);
        EXPECT_EQ(thumb.filters().empty(), k == 3) << k;
    }
    // Page turns wait for the arrival; a click meanwhile only clicks.
    clickPart("medals/next_btn");
    EXPECT_EQ(menu().medalsPage, 0);
    steps("wait 10");
    EXPECT_FALSE(menu().medalsTransitioning);
    // Starts from page 0, the first of six, and turns five times. If the second click of a round
    // counted, the page would run ahead of the loop's number.
    for (int page = 1; page <= 5; ++page) {
        clickPart("medals/next_btn");
        EXPECT_TRUE(menu().medalsTransitioning);
        clickPart("medals/next_btn");  // ignored during the turn
        steps("wait 20");
        EXPECT_EQ(menu().medalsPage, page);
        EXPECT_FALSE(menu().medalsTransitioning);
    }
    EXPECT_EQ(text("medals/page_txt"), "6 / 6");
    // The last page has nothing after it, so only the way back is offered.
    EXPECT_FALSE(visible("medals/next_btn"));
    EXPECT_TRUE(visible("medals/prev_btn"));
    // The last page starts at 5 * 10 = 50, so its ten panels show badges 50 to 59.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(text("medals/panel/panel" + std::to_string(k + 1) + "/title_txt"),
                  badges.getChallengeTitle(50 + k));
    }
    clickPart("medals/prev_btn");
    steps("wait 20");
    EXPECT_EQ(menu().medalsPage, 4);
    // The direction is kept after the turn has ended.
    EXPECT_EQ(menu().medalsDirection, "prev");
}

TEST_F(MainMenuTest, EarnedTallyCountsOnlyTheTablesBadges) {
    startDay();
    // A tampered slot with flags past the sixty badges.
    user().medalsEarned.assign(64, 1);
    open();
    // Counting every set flag would read 64 here; the tally stops at the size of the table.
    EXPECT_EQ(text("medals/total_txt"), "60/60");
}

TEST_F(MainMenuTest, RewardTextAndDesaturation) {
    startDay();
    open();
    auto& badges = *game->challengeManager;
    for (int k = 0; k < 10; ++k) {
        // Rewards are held in cents. The division is done on a double so that an amount that is
        // not a whole number of dollars keeps its fraction.
        const auto cents = badges.getChallengeRewardAmount(k);
        const std::string expected =
            "+ $" + quendral::StringUtility::addCommasToNumber(static_cast<double>(cents) / 100);
        EXPECT_EQ(text("medals/panel/panel" + std::to_string(k + 1) + "/reward_txt"), expected);
    }
    EXPECT_EQ(text("medals/total_txt"), "0/60");
    // The matrix has four rows of five, one row per output channel: weights for red, green, blue
    // and alpha, then an offset. The three colour rows are alike, so every pixel turns grey, and
    // since 0.212671 + 0.71516 + 0.072169 = 1, white stays white.
    const auto m = MainMenuScreen::getDesaturatedFilter().matrix;
    for (int row = 0; row < 3; ++row) {
        EXPECT_DOUBLE_EQ(m[static_cast<std::size_t>(row * 5)], 0.212671);
        EXPECT_DOUBLE_EQ(m[static_cast<std::size_t>(row * 5 + 1)], 0.71516);
        EXPECT_DOUBLE_EQ(m[static_cast<std::size_t>(row * 5 + 2)], 0.072169);
        EXPECT_DOUBLE_EQ(m[static_cast<std::size_t>(row * 5 + 4)], 0);
    }
    // Index 18 is 3 * 5 + 3, the alpha weight in the alpha row: at 1 it keeps each pixel's
    // transparency.
    EXPECT_DOUBLE_EQ(m[18], 1);
}

// ---- Manual and credits ----------------------------------------------------------------

TEST_F(MainMenuTest, ManualPagesWrapAndTopicsOpenTheirFirstPage) {
    startDay();
    open();
    auto& inside = host::requirePart<host::MovieClip>(clip(), "help/inside");
    EXPECT_EQ(inside.currentFrameLabel(), "menu");
    // The pages form a ring: back from the first goes to the last, and forward from the last goes
    // to the first. The main button returns to the menu page from wherever the manual stands.
    clickPart("help/panel/prev_btn");
    EXPECT_EQ(inside.currentFrame(), inside.totalFrames());
    clickPart("help/panel/next_btn");
    EXPECT_EQ(inside.currentFrame(), 1);
    clickPart("help/panel/next_btn");
    EXPECT_EQ(inside.currentFrame(), 2);
    clickPart("help/panel/main_btn");
    EXPECT_EQ(inside.currentFrameLabel(), "menu");
    for (auto topic : tacoGame::helpTopics) {
        clickPart("help/inside/" + std::string(topic) + "_btn");
        // A topic's button goes to the frame labelled with that topic and stops there.
        EXPECT_EQ(inside.currentFrameLabel(), topic);
        EXPECT_FALSE(inside.isPlaying());
        // Returns to the menu page so that the next topic is also opened from there.
        clickPart("help/panel/main_btn");
    }
}

TEST_F(MainMenuTest, CreditsOnlyClickAndTheFiguresLookOnEveryVisit) {
    startDay();
    open();
    // These two are already settled when the menu opens, before the credits have been visited.
    EXPECT_FALSE(visible("credits/tesk_btn"));
    EXPECT_DOUBLE_EQ(host::requirePart(clip(), "credits/links").x(), 238);
    steps("wait 20\nclick \"gameOverlay/MainMenu/bottomPanel/buttonStrip/CREDITS\"\nwait 1");
    auto& dovan = host::requirePart<host::MovieClip>(clip(), "credits/dovan");
    EXPECT_EQ(dovan.currentLabel(), "lookatcredits");
    // This click is on the button of the section already showing. The figure keeps its label and
    // is not left standing at the start of the look.
    steps("wait 30\nclick \"gameOverlay/MainMenu/bottomPanel/buttonStrip/CREDITS\"\nwait 1");
    EXPECT_EQ(dovan.currentLabel(), "lookatcredits");
    EXPECT_TRUE(dovan.isPlaying() || dovan.currentFrame() > 2);
    // A credits button leaves the menu as it is.
    steps("click gameOverlay/MainMenu/**/credits/quendral1_btn\nwait 1");
    EXPECT_TRUE(api().hasScreen("MainMenu"));
}

// ---- Customer gallery ---------------------------------------------------------------------

TEST_F(MainMenuTest, GalleryPutsMetCustomersFirstNewestFirst) {
    startDay();
    // Being met goes by the unlocked flag. These three have it along with two visits each, while
    // customer 20 below has a visit and no flag, and so stays out of the front group.
    for (int n : {3, 12, 40}) {
        user().customersUnlocked[static_cast<std::size_t>(n)] = 1;
        user().customerVisits[static_cast<std::size_t>(n)] = 2;
    }
    user().customerVisits[20] = 1;  // served but not unlocked: not met
    user().customerSeals[12] = 1;
    open();
    auto& m = menu();
    ASSERT_EQ(m.customerThumbClips.size(), 54u);
    // The met customers lead, from the highest number down. The rest follow in rising order from
    // 1, with 3 left out of its usual place because it has already been listed.
    EXPECT_EQ(std::vector<int>(m.thumbCustomers.begin(), m.thumbCustomers.begin() + 8),
              (std::vector<int>{40, 12, 3, 1, 2, 4, 5, 6}));
    // The picture is the first child inside the thumbnail, and its symbol name tells which image
    // was used.
    auto imageOf = [&](std::size_t i) {
        return m.customerThumbClips[i]->find("inside")->asContainer()->getChildAt(0)->symbolName();
    };
    EXPECT_EQ(imageOf(0), "customer_" + game->customerData->getCustomerClipName(40) + "_t1.png");
    EXPECT_EQ(imageOf(3), "customer_" + game->customerData->getCustomerClipName(1) + "_t2.png");
    // The button is hidden on a customer not yet met, so there is nothing on that thumbnail to
    // click.
    EXPECT_TRUE(m.customerThumbClips[0]->find("btn")->visible());
    EXPECT_FALSE(m.customerThumbClips[3]->find("btn")->visible());
    // The star marks a customer with a seal: customer 12, second in the strip, has one, and
    // customer 40 in front does not.
    EXPECT_TRUE(m.customerThumbClips[1]->find("star")->visible());
    EXPECT_FALSE(m.customerThumbClips[0]->find("star")->visible());
    // Positions: 8 columns 41 apart, two rows, pages 328 apart.
    EXPECT_DOUBLE_EQ(m.customerThumbClips[9]->x(), 41);
    EXPECT_DOUBLE_EQ(m.customerThumbClips[9]->y(), 55);
    EXPECT_DOUBLE_EQ(m.customerThumbClips[17]->x(), 328 + 41);
    EXPECT_DOUBLE_EQ(m.customerThumbClips[53]->x(), 3 * 328 + 5 * 41);
    EXPECT_DOUBLE_EQ(m.customerThumbClips[53]->y(), 0);
    // The details show the newest met customer.
    EXPECT_EQ(text("customers/name_txt"), game->customerData->getCustomerName(40));
    EXPECT_EQ(text("customers/orders_txt"), "2");
    // A click on a met thumbnail shows that customer.
    host::MouseEvent e(host::ev::click);
    // Index 2 in the strip is customer 3, so this also shows that a thumbnail opens its customer
    // and not its position.
    m.customerThumbClips[2]->find("btn")->dispatchEvent(e);
    EXPECT_EQ(text("customers/name_txt"), game->customerData->getCustomerName(3));
    auto& type = host::requirePart<host::MovieClip>(clip(), "customers/typelabel");
    EXPECT_TRUE(type.visible());
    EXPECT_EQ(type.currentFrame(), 1);
}

TEST_F(MainMenuTest, GalleryWithNobodyMetShowsCustomerNine) {
    startDay();
    // Gives the first-visit line a known value, read below as "Day 0".
    user().customerFirstVisit[9] = 0;
    open();
    // The strip's order and the details are separate: with nobody met the strip begins at customer
    // 1, yet the details show customer 9.
    EXPECT_EQ(menu().thumbCustomers.front(), 1);
    EXPECT_EQ(text("customers/name_txt"), game->customerData->getCustomerName(9));
    EXPECT_EQ(text("customers/firstvisit_txt"), "Day 0");
    EXPECT_EQ(text("customers/orders_txt"), "0");
    EXPECT_FALSE(visible("customers/sealMC"));
    EXPECT_FALSE(visible("customers/typelabel"));
    for (int k = 1; k <= 5; ++k) {
        // Stars rest on frame 1 when the customer shown has earned none.
        EXPECT_EQ(host::requirePart<host::MovieClip>(clip(), "customers/star_" + std::to_string(k))
                      .currentFrame(),
                  1);
    }
    // Details can be asked for directly, without a thumbnail, even for a customer who has not been
    // met. The type label, hidden for customer 9, then stands on its second frame.
    menu().showCustomerDetails(1);
    EXPECT_EQ(text("customers/favorites_txt"), "Trying everything!");
    EXPECT_EQ(host::requirePart<host::MovieClip>(clip(), "customers/typelabel").currentFrame(), 2);
}

TEST_F(MainMenuTest, GalleryPagesComeFromTheRoster) {
    startDay();
    // A stored slot with longer per-customer lists still has four pages.
    user().customersUnlocked.resize(90, 0);
    user().customerVisits.resize(90, 0);
    open();
    auto& m = menu();
    EXPECT_EQ(m.totalCustomerPages, 4);
    auto& strip = host::requirePart(clip(), "customers/thumbholder");
    EXPECT_FALSE(visible("customers/left_btn"));
    // Two quick clicks: the strip eases straight toward page 3.
    clickPart("customers/right_btn");
    steps("wait 1");
    // The second click arrives while the strip is still moving. Its goal therefore has to come
    // from the page number: one worked out from the strip's position at that moment would land
    // between pages.
    clickPart("customers/right_btn");
    steps("wait 60");
    // A page is 328 wide, so page 3 lies two widths left of the start: 155 - 656 = -501. Page 4
    // lies one further, at -829.
    EXPECT_DOUBLE_EQ(strip.x(), -501);
    clickPart("customers/right_btn");
    steps("wait 60");
    EXPECT_EQ(m.currentCustomerPage, 4);
    EXPECT_DOUBLE_EQ(strip.x(), -829);
    // On the last page just the way back is offered, the reverse of the first page.
    EXPECT_FALSE(visible("customers/right_btn"));
    EXPECT_TRUE(visible("customers/left_btn"));
    clickPart("customers/left_btn");
    steps("wait 60");
    EXPECT_DOUBLE_EQ(strip.x(), -501);
}

TEST_F(MainMenuTest, GalleryOpenedTwiceStillShowsItsPictures) {
    startDay();
    open();
    // Held across the closing so that the picture can still be asked whether it was disposed; its
    // width is noted while it still has one.
    const auto first = menu().customerThumbBMP.front();
    const int width = first->width();
    game->removeMenuScreen();
    EXPECT_TRUE(first->disposed());  // given back at closing
    open();
    const auto again = menu().customerThumbBMP.front();
    // An ASSERT, since the pixels are read below.
    ASSERT_FALSE(again->disposed());
    EXPECT_EQ(again->width(), width);
    // The picture has pixels.
    bool any = false;
    for (int y = 0; y < again->height() && !any; ++y) {
        for (int x = 0; x < again->width() && !any; ++x) {
            // The top byte of the 32-bit value is the alpha, so one pixel that is not fully
            // transparent is enough. The width alone would not tell a drawn picture from an empty
            // one of the right size.
            any = (again->getPixel32(x, y) >> 24) != 0;
        }
    }
    EXPECT_TRUE(any);
}

}  // namespace

namespace {

TEST_F(MainMenuTest, BackToGameBringsBackTheShownStationsMusic) {
    using tacoGame::Music;
    startDay();
    steps("wait 30");
    auto& sound = *game->soundManager;
    // An ASSERT, because the return of this track means nothing unless it was playing before the
    // menu opened.
    ASSERT_EQ(sound.playingWhichTrack, Music::OrderScreen);
    // The music fades over a few frames.
    open();
    // Opening the menu silences the station; the wait covers the fade.
    steps("wait 40");
    EXPECT_EQ(sound.playingWhichTrack, Music::None);
    steps("click \"gameOverlay/MainMenu/bottomPanel/Back to Game\"\nwait 40");
    EXPECT_EQ(sound.playingWhichTrack, Music::OrderScreen);

    // The serving station has no music: it stays silent.
    game->hud->startTransition(tacoGame::StationId::giveOrder);
    steps("wait 30");
    // The rest of the test holds only if the game has really moved on to the serving station.
    ASSERT_TRUE(game->giveOrderScreen->isActive());
    open();
    steps("wait 40\nclick \"gameOverlay/MainMenu/bottomPanel/Back to Game\"\nwait 40");
    // Closing goes by the station now showing. If it simply resumed the last track heard, the
    // order station's music would come back here.
    EXPECT_EQ(sound.playingWhichTrack, Music::None);
}

}  // namespace
