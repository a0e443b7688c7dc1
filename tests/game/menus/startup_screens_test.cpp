// The start-up chain, the slot screen and the intro inside the whole game, driven by pointer
// and keyboard steps of the headless runner, with save slots prepared beforehand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/support/DrawingsAhead.h"
#include "game/support/ScratchDir.h"
#include "host/HeadlessRunner.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/Script.h"
#include "host/Stage.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/MenuScreen.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/IntroScreen.h"
#include "tacoGame/screens/SlotSelectScreen.h"
#include "tacoGame/utils/APIHelper.h"
#include "top/introMC.h"

namespace {

using tacoGame::GameModule;
using tacoGame::Music;

// Holds one whole game with its stage and a script runner. A test can drop the game and make
// another in the same save folder, which is how the tests with several cases start each one afresh
// or with slot files prepared by hand.
class StartupScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the suite and test name, so no two tests share save slots, and it is
        // emptied in case an earlier run stopped half way.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        saves = tacoGame::testing::scratchDir() /
                (std::string("startup_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(saves);
        makeGame();
    }

    void TearDown() override {
        dropGame();
        std::filesystem::remove_all(saves);
    }

    // The save folder is deliberately not emptied here: a caller may have put slot files in it for
    // the new game to find.
    void makeGame() {
        host::RuntimeConfig config;
        config.saveDirectory = saves;
        config.seed = 11;
        config.dataFolder = TAQUERIA_GENERATED_DIR;
        // The lines are copied into the log, since the view passed in need not outlive the call.
        config.debug = host::DebugOutput([this](std::string_view line) { log.emplace_back(line); });
        runtime = std::make_unique<host::Runtime>(std::move(config));
        runtime->art().loadBuiltInArt(runtime->dataFolder());
        stage = std::make_unique<host::Stage>();
        game = std::make_shared<GameModule>(*runtime);
        stage->addChild(game);
        runner = std::make_unique<host::HeadlessRunner>(*stage, out);
    }

    // Takes things down in the reverse order of makeGame, because the runner works on the stage
    // and the game refers to the runtime. It may be called again after the game is gone, as
    // TearDown does at the end of a test.
    void dropGame() {
        if (game) {
            game->removeGame();
            stage->removeChildren();
            game.reset();
        }
        runner.reset();
        stage.reset();
        runtime.reset();
    }

    // Runs script steps; fails the test with the runner's message.
    void steps(const std::string& text) {
        // The text of earlier runs is cleared, so a failure shows just the steps that led to it.
        out.str("");
        // The assertion leaves this helper and not the calling test, which goes on with its next
        // line after a failed step.
        ASSERT_TRUE(runner->run(host::Script::parse(text))) << out.str();
    }

    // Straight to the title: the logo chain is the boot script's business.
    void toTitle() {
        // One frame has to pass first, because the game sets itself up on its first tick and the
        // calls below use what it makes there.
        steps("wait 1");
        game->removeLoadingScreen();
        game->initializeModule();
        game->removeLicenseLogoScreen();
        game->apiHelper->api->showScreen("SplashScreen");
        // The title is given time to come in, so that its buttons can be clicked by the next
        // steps.
        steps("wait 30");
    }

    void toSlots() {
        toTitle();
        // The wait lets the title leave and the slot list arrive; the check after it stops a test
        // early, before it clicks on slots that are not there.
        steps("click \"**/Start Game!\"\nwait 41");
        ASSERT_TRUE(api().hasScreen("SlotSelect"));
    }

    // This goes through the live game on each call. A stored reference would be left pointing at
    // the old game after dropGame and makeGame.
    quendral::QuendralAPI& api() { return *game->apiHelper->api; }

    std::filesystem::path saves;
    std::unique_ptr<host::Runtime> runtime;
    std::unique_ptr<host::Stage> stage;
    std::shared_ptr<GameModule> game;
    // Declared ahead of the runner that writes to it, so it is destroyed after it.
    std::ostringstream out;
    std::vector<std::string> log;  // the debug output
    std::unique_ptr<host::HeadlessRunner> runner;
};

TEST_F(StartupScreensTest, MakerLogoRunsAt24AndEverythingAfterAt30) {
    int soundManagers = 0;
    // The address last seen is remembered, so a second sound manager made in the course of
    // start-up would be counted as another one.
    tacoGame::SoundManager* seen = nullptr;
    double logoRate = 0;
    bool gap = false;
    for (int frame = 1; frame <= 260; ++frame) {
        stage->tick();
        if (game->soundManager && game->soundManager.get() != seen) {
            seen = game->soundManager.get();
            ++soundManagers;
            // Made on the loading clip's last frame, before the loading screen goes.
            EXPECT_EQ(game->loadingScreen, nullptr);
            // The check comes after the whole tick, so the change of screens in that same frame is
            // already complete: loading gone, license logo up.
            EXPECT_NE(game->licenseLogoScreen, nullptr);
        }
        if (game->quendralLogoScreen) {
            // The rate is sampled as long as the logo exists and the last sample is kept. The
            // check after the loop then shows that the rate went back up.
            logoRate = stage->frameRate();
        }
        const bool any = game->loadingScreen || game->licenseLogoScreen ||
                         game->quendralLogoScreen || api().hasScreen("SplashScreen");
        // Once set, the flag stays set, so a single empty frame anywhere in the chain fails the
        // test. The first frame is exempt.
        gap = gap || (frame > 1 && !any);
    }
    EXPECT_EQ(soundManagers, 1);
    EXPECT_EQ(logoRate, 24);
    EXPECT_EQ(stage->frameRate(), 30);
    EXPECT_TRUE(api().hasScreen("SplashScreen"));
    EXPECT_FALSE(gap) << "a frame without any start-up screen";
    EXPECT_EQ(game->soundManager->playingWhichTrack, Music::Title);
}

TEST_F(StartupScreensTest, StoredSlotsShowTheirLabels) {
    toTitle();
    // The name is left empty on purpose: the slot takes the name of the worker "nolla", which is
    // shown as "Wynna".
    game->userData->createNewSlot(1, "", "nolla");
    game->userData->totalScore = 1234567;
    // Saving writes the slot in use, so the score has to be saved before the next line makes slot
    // 3 the current one.
    game->userData->saveData();
    game->userData->createNewSlot(3, "Ana");
    steps("click \"**/Start Game!\"\nwait 61");
    // The score 1234567 must come out grouped by thousands. Slot 2 was never made, so it has to
    // read as empty between two filled ones, and slot 3 shows that the score of slot 1 did not
    // leak into it.
    steps(R"(
expect **/slot1MC/name_txt text "Wynna"
expect **/slot1MC/textclip/points_txt text "1,234,567 POINTS"
expect **/slot1MC/textclip/rank_txt text "1"
expect **/slot1MC/textclip/rank_title text "Newbie"
expect **/slot1MC/select_btn visible
expect **/slot1MC/delete_btn visible
expect **/slot1MC/new_btn hidden
expect **/slot2MC/name_txt text "Empty Slot"
expect **/slot2MC/textclip hidden
expect **/slot3MC/name_txt text "Ana"
expect **/slot3MC/textclip/points_txt text "0 POINTS"
)");
}

// A slot file that is there but cannot be read must not look empty: it offers nothing, says
// why on its second line, and the log names the file.
TEST_F(StartupScreensTest, AnUnreadableSlotIsShownAsSuchWithWhyAndOffersNothing) {
    namespace fs = std::filesystem;
    // Each case puts a different obstacle where the file of slot 2 belongs and gives the reason
    // the player should read.
    const struct {
        const char* what;
        std::function<void(const fs::path& slot)> make;
        const char* why;
    } cases[] = {
        {"a folder", [](const fs::path& slot) { fs::create_directories(slot / "keep"); },
         "Cannot be read: a folder is in its place"},
        {"a symbolic link",
         [](const fs::path& slot) {
             // The link leads to a file with valid contents, so the refusal has to come from the
             // link itself and not from what it points at.
             std::ofstream(slot.string() + ".real") << R"({"rank": 2})";
             fs::create_symlink(slot.string() + ".real", slot);
         },
         "Cannot be read: it is a symbolic link"},
        {"no permission",
         [](const fs::path& slot) {
             // The contents are valid here too; taking every permission away is the one thing
             // wrong with the file.
             std::ofstream(slot) << R"({"rank": 2})";
             fs::permissions(slot, fs::perms::none);
         },
         "Cannot be read: permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no permission" && ::geteuid() == 0) {
            continue;  // root reads it anyway
        }
        // SetUp has already made a game. It is dropped first, and the obstacle is put in place
        // before the next game is made.
        dropGame();
        fs::remove_all(saves);
        fs::create_directories(saves);
        const fs::path slot = saves / "zanbostaqueria_2.json";
        c.make(slot);
        // Messages from the previous round would otherwise satisfy the search in the log below.
        log.clear();
        makeGame();
        toTitle();
        game->userData->createNewSlot(1, "One");
        steps("click \"**/Start Game!\"\nwait 61");
        // The reason is spliced into the script: the first part ends with an opening quote, and
        // the second begins with the closing one. Slots 1 and 3 are checked as well, since one bad
        // file must not spoil its neighbours.
        steps(std::string(R"(
expect **/slot2MC/name_txt text "Unreadable Slot"
expect **/slot2MC/why_txt text ")") +
              c.why + R"("
expect **/slot2MC/new_btn hidden
expect **/slot2MC/select_btn hidden
expect **/slot2MC/delete_btn hidden
expect **/slot2MC/textclip hidden
expect **/slot1MC/name_txt text "One"
expect **/slot1MC/why_txt text ""
expect **/slot3MC/name_txt text "Empty Slot"
)");
        // Other messages may come before or after, so the whole log is searched for the full path
        // of the slot.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.find("cannot read " + slot.string()) != std::string::npos;
        }));
        // symlink_status looks at the entry itself without following a link, so the check holds
        // for the link and the folder as well as for the plain file.
        EXPECT_TRUE(fs::exists(fs::symlink_status(slot)));  // left as it was
    }
}

TEST_F(StartupScreensTest, DeleteAsksFirstAndErasesOnlyThatSlot) {
    toTitle();
    game->userData->createNewSlot(1, "One");
    game->userData->createNewSlot(2, "Two");
    steps("click \"**/Start Game!\"\nwait 61");
    // The question is opened on both slots at once, so that "no" and "yes" can be tested with
    // another question still waiting. Either answer closes both, but "yes" on slot 2 must leave
    // slot 1 with its name.
    steps(R"(
click **/slot1MC/delete_btn
click **/slot2MC/delete_btn
expect **/slot1MC/confirmMC visible
expect **/slot2MC/confirmMC visible
# "no" on either hides both; nothing is erased.
click **/slot2MC/confirmMC/no_btn
expect **/slot1MC/confirmMC hidden
expect **/slot2MC/confirmMC hidden
expect **/slot1MC/name_txt text "One"
click **/slot1MC/delete_btn
click **/slot2MC/delete_btn
click **/slot2MC/confirmMC/yes_btn
expect **/slot1MC/confirmMC hidden
expect **/slot2MC/confirmMC hidden
expect **/slot2MC/name_txt text "Empty Slot"
expect **/slot2MC/new_btn visible
expect **/slot1MC/name_txt text "One"
# The list plays in again.
expect **/slots label show
)");
    // The panel could show an empty slot while the data stayed, so the stored labels are asked for
    // directly as well.
    EXPECT_FALSE(game->userData->loadLabelsForSlot(2));
    EXPECT_TRUE(game->userData->loadLabelsForSlot(1));
}

TEST_F(StartupScreensTest, LoadingALaterDaySetsUpThatDayWithItsPanel) {
    toTitle();
    game->userData->createNewSlot(2, "Cook");
    // Day 3 is saved while slot 2 is current. Slot 1 is made afterwards and becomes the current
    // career, so the name "Cook" after the click can only come from loading slot 2.
    game->userData->currentDay = 3;
    game->userData->saveData();
    game->userData->createNewSlot(1, "Other");
    steps("click \"**/Start Game!\"\nwait 61\nclick **/slot2MC/select_btn");
    auto* content =
        dynamic_cast<tacoGame::SlotSelectScreen*>(api().getScreen("SlotSelect")->content());
    ASSERT_NE(content, nullptr);
    // The career is loaded at the click, while the list itself is still on its way out and goes a
    // few frames later.
    EXPECT_TRUE(content->isClosing());
    EXPECT_EQ(game->userData->myName, "Cook");
    // While the list slides away, a delete or another load is ignored.
    steps("click **/slot2MC/delete_btn\nexpect **/slot2MC/confirmMC hidden");
    // Without the guard this second click would replace the career that has just been loaded, and
    // the day would start with the wrong one.
    steps("click **/slot1MC/select_btn");
    EXPECT_EQ(game->userData->myName, "Cook");
    steps("wait 12");
    EXPECT_FALSE(api().hasScreen("SlotSelect"));
    // A loaded career goes directly to its day, without the intro film, and on day 3 there is no
    // training either.
    EXPECT_EQ(game->introScreen, nullptr);
    EXPECT_NE(game->hud, nullptr);
    EXPECT_TRUE(api().hasScreen("StartDayPanel"));
    EXPECT_FALSE(game->training);
    EXPECT_TRUE(game->userData->loadLabelsForSlot(2));
}

TEST_F(StartupScreensTest, LoadedSlotStillOnDay1GoesStraightToTheDay) {
    toTitle();
    // A slot just made is still on day 1. Loading it skips the film in the same way, but the
    // training stays on because it goes with the first day.
    game->userData->createNewSlot(1, "Again");
    steps("click \"**/Start Game!\"\nwait 61\nclick **/slot1MC/select_btn\nwait 12");
    EXPECT_EQ(game->introScreen, nullptr);
    EXPECT_NE(game->hud, nullptr);
    EXPECT_TRUE(game->training);
}

TEST_F(StartupScreensTest, NewSlotNamesFallBackToTheWorkerAndAreWrittenOnce) {
    struct Case {
        const char* typed;
        const char* worker;
        const char* stored;
    };
    // The fallback covers an empty name and names of one or two spaces. Three spaces are taken as
    // a real name and stored unchanged, so this is not a general test for blank text.
    for (const Case& c :
         {Case{"", "pelton_panel", "Corvin"}, Case{" ", "nolla_panel", "Wynna"},
          Case{"  ", "pelton_panel", "Corvin"}, Case{"   ", "nolla_panel", "   "}}) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        // Each case needs empty slots, because the button for a new career is used on slot 1 every
        // time.
        dropGame();
        std::filesystem::remove_all(saves);
        makeGame();
        toSlots();
        steps(std::string("click **/slot1MC/new_btn\nwait 20\nclick **/") + c.worker +
              "/select_btn\nwait 20");
        // For the empty case the typing step is left out altogether, and the name panel is
        // confirmed untouched.
        if (*c.typed != '\0') {
            steps(std::string("type \"") + c.typed + "\"");
        }
        // Enter confirms on the name step; later confirmations are ignored.
        steps("key Enter\nkey Enter\nclick \"**/input_holder/CONTINUE >\"");
        const auto labels = game->userData->loadLabelsForSlot(1);
        ASSERT_TRUE(labels);
        EXPECT_EQ(labels->name, c.stored);
        // The worker is set from the panel that was clicked, whether or not the typed name was
        // used.
        EXPECT_EQ(game->userData->whichCharacter,
                  std::string(c.worker) == "nolla_panel" ? "nolla" : "pelton");
        steps("wait 12");
        // A new career goes to the film first, so the HUD must not exist yet; loading a slot does
        // it the other way round.
        ASSERT_NE(game->introScreen, nullptr);
        EXPECT_EQ(game->hud, nullptr);
    }
}

TEST_F(StartupScreensTest, IntroMusicCuesAndSkip) {
    toSlots();
    steps(R"(
click **/slot1MC/new_btn
wait 20
click **/nolla_panel/select_btn
wait 20
type "Mo"
key Enter
wait 12
)");
    ASSERT_NE(game->introScreen, nullptr);
    auto& sound = *game->soundManager;
    // The track asked for last (a cross-fade may still run towards it).
    auto music = [&] {
        // During a cross-fade the playing track is still the old one, so the target of the fade
        // takes precedence when there is one.
        return sound.fadingWhichTrack != Music::None ? sound.fadingWhichTrack
                                                     : sound.playingWhichTrack;
    };
    EXPECT_EQ(music(), Music::BuildScreen);
    // A plain pointer into the intro screen, good until the film ends; the checks after the last
    // tick no longer use it.
    auto* film = game->introScreen->clip.get();
    auto until = [&](int frame) {
        // Ticks until the film has reached the frame. The number must lie within the film, as the
        // loop has no other way out.
        while (film->currentFrame() < frame) {
            stage->tick();
        }
    };
    // Checking the frame before the cue as well as the cue itself pins the change of music to
    // frame 542.
    until(541);
    EXPECT_EQ(music(), Music::BuildScreen);
    until(542);
    EXPECT_EQ(music(), Music::Other);
    until(770);
    EXPECT_EQ(music(), Music::GrillScreen);
    until(1060);
    EXPECT_EQ(music(), Music::OrderScreen);
    // The worker "nolla" is on frame 2 of every scene that shows the worker.
    EXPECT_EQ(film->child<host::MovieClip>("intro_screen13")->currentFrame(), 2);
    // Skip: the film goes to its last frame and ends on the next frame, music unchanged.
    steps("click gameStage/@introMC/skip_btn\nclick gameStage/@introMC/skip_btn");
    // Skip was clicked twice with no frame between, and the second click must change nothing. The
    // jump to the last frame happens at once, but the HUD is not built until the next tick.
    EXPECT_TRUE(game->introScreen->didSkip());
    EXPECT_EQ(film->currentFrame(), film->totalFrames());
    EXPECT_EQ(game->hud, nullptr);
    stage->tick();
    EXPECT_EQ(game->introScreen, nullptr);
    EXPECT_NE(game->hud, nullptr);
    // Skipping from here would pass no further cue, so the track asked for last is still the one
    // in force.
    EXPECT_EQ(music(), Music::OrderScreen);
}

// A new career's first frames find their art drawn ahead: the film's first scene with the
// chosen worker while the name panel closes, and the training card, shown under the start of
// day 1 when the film ends, while the film plays. Nothing of them is built early.
TEST_F(StartupScreensTest, TheIntroAndTheTrainingCardAreDrawnAheadOfTheirFirstFrames) {
    toSlots();
    steps("click **/slot1MC/new_btn\nwait 20\nclick **/nolla_panel/select_btn\nwait 20");
    // A multiset, because the same drawing can be needed more than once and the number of copies
    // matters.
    std::multiset<std::string> ahead;
    auto takeAhead = [&] {
        // Called after each tick, so the drawings handed out in different frames add up in one
        // collection.
        for (const std::string& line : tacoGame::testing::drawingsOf(stage->takeDrawingsAhead())) {
            ahead.insert(line);
        }
    };
    // Each of `shown`'s drawings and texts has its twin among those made ahead.
    auto expectDrawnAhead = [&](const host::DisplayObject& shown) {
        // The object is sent through the same drawing-ahead path in its present state, which gives
        // a list of what it needs now in the same form as the lines collected before.
        stage->drawAheadInPlace(shown);
        const auto lines = tacoGame::testing::drawingsOf(stage->takeDrawingsAhead());
        // An object that needed next to nothing would pass the loop below without proving
        // anything.
        EXPECT_GE(lines.size(), 3u);
        for (const std::string& line : lines) {
            // A drawing used twice by the object must have been made ahead at least twice.
            EXPECT_GE(ahead.count(line), lines.count(line)) << line;
        }
    };
    steps("type \"Mo\"\nkey Enter");
    // The name panel is closing during these frames, and the film's first scene should be drawn
    // ahead within them.
    while (game->introScreen == nullptr) {
        stage->tick();
        takeAhead();
    }
    introMC& film = *game->introScreen->clip;
    EXPECT_EQ(game->hud, nullptr);
    // One more frame brings the film from its creation to the first frame that shows a scene; its
    // needs are compared at that point.
    stage->tick();
    takeAhead();
    ASSERT_EQ(film.currentFrame(), tacoGame::IntroScreen::firstSceneFrame);
    expectDrawnAhead(film);
    // The training card is drawn ahead in this stretch of the film. The HUD check after the loop
    // shows that the card's owner had not been built to do it.
    for (int frame = 0; frame < 30; ++frame) {
        stage->tick();
        takeAhead();
    }
    EXPECT_EQ(game->hud, nullptr);
    steps("click gameStage/@introMC/skip_btn");
    // The drawings of this last tick are not collected, so the card must be covered by what was
    // made ahead while the film was still playing.
    stage->tick();
    ASSERT_NE(game->hud, nullptr);
    ASSERT_NE(game->hud->trainingClip, nullptr);
    expectDrawnAhead(*game->hud->trainingClip);
}

TEST_F(StartupScreensTest, SkipBeforeTheFirstCueKeepsBuildMusic) {
    toSlots();
    // No name is typed here, so Enter alone has to be enough to leave the name step. The skip
    // comes soon after the film starts, and one frame later the first day is set up with training.
    steps(R"(
click **/slot2MC/new_btn
wait 20
click **/pelton_panel/select_btn
wait 20
key Enter
wait 12
click gameStage/@introMC/skip_btn
wait 1
)");
    EXPECT_EQ(game->introScreen, nullptr);
    EXPECT_NE(game->startDayScreen, nullptr);
    EXPECT_TRUE(game->training);
}

// ---- The least career screens: they open and close ------------------------------------------

TEST_F(StartupScreensTest, CareerShellsOpenAndHandOver) {
    toTitle();
    game->userData->createNewSlot(1, "Shell");
    game->userData->currentDay = 4;
    game->userData->saveData();
    // The title is taken away by hand and the slot loaded directly, so the test begins at the
    // day's panel without going through the slot list.
    api().removeScreen("SplashScreen");
    game->userData->loadData(1);
    game->setupGame();
    ASSERT_TRUE(api().hasScreen("StartDayPanel"));
    steps(R"(
wait 12
click "gameOverlay/StartDayPanel/bottomPanel/buttonStrip/Upgrade Shop"
wait 20
)");
    EXPECT_FALSE(api().hasScreen("StartDayPanel"));
    ASSERT_TRUE(api().hasScreen("UpgradeScreen"));
    steps("wait 20\nclick \"gameOverlay/UpgradeScreen/bottomPanel/Back to Game\"");
    // The upgrade screen closes and the day's panel comes back, so the player returns to the
    // choice he left and not straight into the day.
    EXPECT_FALSE(api().hasScreen("UpgradeScreen"));
    EXPECT_NE(game->startDayScreen, nullptr);

    // The day's end: saved, retitled on the first frame, and Continue builds the next day.
    game->removeStartDayScreen();
    // No customers are served; ending the day right after its start screen is enough to reach the
    // closing screen.
    game->startEndOfDay();
    ASSERT_TRUE(api().hasScreen("EndOfDay"));
    // The day is already counted up from 4 to 5 when the screen opens, so the title has to name
    // the day before the current one.
    EXPECT_EQ(game->userData->currentDay, 5);
    // Continue starts disabled in this screen's definition, so the script waits 240 frames before
    // clicking it.
    steps(R"(
wait 1
expect gameOverlay/EndOfDay/topPanel/titleField text "DAY 4 COMPLETE!"
wait 240
click gameOverlay/EndOfDay/bottomPanel/Continue
wait 20
)");
    EXPECT_FALSE(api().hasScreen("EndOfDay"));
    EXPECT_TRUE(api().hasScreen("StartDayPanel"));
    steps("wait 20\nclick gameOverlay/StartDayPanel/topPanel/QUIT\nwait 20");
    EXPECT_TRUE(api().hasScreen("SplashScreen"));
    EXPECT_FALSE(api().hasScreen("StartDayPanel"));
    // Quitting to the title has to take down the day as well as its panel; a HUD left behind would
    // belong to a career that is no longer being played.
    EXPECT_EQ(game->hud, nullptr);
}

TEST_F(StartupScreensTest, PauseMenuShellTakesEveryClickAndResumes) {
    toTitle();
    api().removeScreen("SplashScreen");
    game->userData->createNewSlot(1, "Pause");
    game->userData->currentDay = 2;
    game->setupGame();
    // The panel that opens with the day is removed, so the pause menu is the one screen over the
    // game and the hit test below cannot land on another.
    game->apiHelper->api->removeScreen("StartDayPanel");
    game->showMenuScreen();
    ASSERT_TRUE(api().hasScreen("MainMenu"));
    EXPECT_TRUE(game->isPaused);
    steps("wait 20");
    // The middle of the stage belongs to the backdrop, not to the day below.
    host::InteractiveObject* hit = stage->hitTarget(320, 240);
    ASSERT_NE(hit, nullptr);
    // The target may be any part inside the menu, so the check asks whether the menu's clip
    // contains it. A click that fell through would reach the paused day underneath.
    EXPECT_TRUE(api().getScreen("MainMenu")->clip().contains(*hit));
    steps("click \"gameOverlay/MainMenu/bottomPanel/Back to Game\"");
    EXPECT_FALSE(api().hasScreen("MainMenu"));
    // Resuming belongs to closing the menu: both must have happened right after the click, with no
    // frame in between.
    EXPECT_FALSE(game->isPaused);
}

// ---- The game's six menu-screen definitions ------------------------------------------------

struct Stub : quendral::MenuScreenContent {
    // Takes the three arguments that the class table passes to a content and ignores them, so a
    // screen can be built with nothing of the game in it.
    Stub(host::DisplayObject&, host::Sprite&, const host::Value&) {}
    void destroy() override {}
};

TEST_F(StartupScreensTest, SixDefinitionsInOrderWithTheirBandsTitlesAndMutePlaces) {
    steps("wait 1");
    const auto& defs = api().screenDataFiles();
    struct Expect {
        const char* label;
        const char* path;
        bool showTitle;
        const char* title;
        const char* mute;
        bool splash, slim;
    };
    const Expect expected[] = {
        {"SplashScreen", "tacoGame.screens.SplashScreen", false, "", "bottom right", true, false},
        {"SlotSelect", "tacoGame.screens.SlotSelectScreen", true, "CHOOSE A SLOT", "top right",
         false, false},
        {"EndOfDay", "tacoGame.screens.EndOfDayScreen", true, "TODAY'S SERVICE", "top right", false,
         false},
        {"StartDayPanel", "tacoGame.screens.StartDayPanel", false, "", "top right", false, false},
        {"UpgradeScreen", "tacoGame.screens.UpgradeScreen", true, "UPGRADES", "top right", false,
         true},
        {"MainMenu", "tacoGame.screens.MainMenuScreen", true, "INFO", "top right", false, false}};
    // This has to be an assertion and not an expectation, because the loop below indexes both
    // lists up to 5.
    ASSERT_EQ(defs.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& d = *defs[i];
        const Expect& e = expected[i];
        EXPECT_EQ(d.label, e.label);
        EXPECT_EQ(d.gameClass, e.path);
        EXPECT_EQ(d.showTitle, e.showTitle) << e.label;
        EXPECT_EQ(d.titleLabel, e.title) << e.label;
        EXPECT_TRUE(d.showMute) << e.label;
        EXPECT_EQ(d.mutePosition, e.mute) << e.label;
        EXPECT_EQ(d.isSplash, e.splash) << e.label;
        EXPECT_EQ(d.isSlim, e.slim) << e.label;
        // Every class path names a content class the library can make.
        EXPECT_TRUE(api().util.classes().has(d.gameClass)) << d.gameClass;
        for (const auto& b : d.menuButtons) {
            // Red is tied to the top button in both directions: each top button is red and no
            // other is. In the same way "Start Game!" is the one raised button.
            EXPECT_EQ(b.isRed, b.isTopButton) << e.label << " " << b.label;
            EXPECT_EQ(b.isRaised, b.label == "Start Game!") << b.label;
            EXPECT_FALSE(b.useAnalytics);
        }
    }
    // Puts each button into one string, so that order, event name and starting state are compared
    // together: a Continue button that starts disabled reads "Continue:clickContinue:off".
    auto labels = [&](std::size_t i) {
        std::vector<std::string> found;
        for (const auto& b : defs[i]->menuButtons) {
            found.push_back(b.label + ":" + b.eventLabel + (b.disabledAtStart ? ":off" : ""));
        }
        return found;
    };
    EXPECT_EQ(labels(0), (std::vector<std::string>{
                             "HIGH SCORES:clickHighScores", "CREDITS:clickCredits",
                             "MORE GAMES:", "TIPS AND TRICKS:", "Start Game!:clickStart"}));
    EXPECT_EQ(labels(2),
              (std::vector<std::string>{"QUIT:clickQuit", "Submit Score:clickSubmitScore:off",
                                        "Continue:clickContinue:off"}));
    EXPECT_EQ(labels(3),
              (std::vector<std::string>{"QUIT:clickQuit", "Upgrade Shop:clickUpgradeShop:off",
                                        "Continue:clickContinue:off"}));
    EXPECT_EQ(labels(5), (std::vector<std::string>{"Back to Game:clickBackToGame", "INFO:clickInfo",
                                                   "CUSTOMERS:clickCustomers", "BADGES:clickMedals",
                                                   "HELP:clickHelp", "CREDITS:clickCredits",
                                                   "QUIT:clickQuit"}));
    EXPECT_TRUE(defs[0]->showGetThisGame && defs[0]->showNoticeMessage && defs[0]->showDevTag);
    EXPECT_EQ(defs[0]->quendralLogoSize, "large");
    EXPECT_EQ(defs[0]->licenseLogoPosition, "top right");
    // These are EndOfDay, StartDayPanel and MainMenu, which share the same places for the two
    // logos; the title has its own, checked above.
    for (std::size_t i : {2u, 3u, 5u}) {
        EXPECT_TRUE(defs[i]->showQuendralLogo && defs[i]->showLicenseLogo);
        EXPECT_EQ(defs[i]->quendralLogoPosition, "bottom left");
        EXPECT_EQ(defs[i]->licenseLogoPosition, "bottom right");
        EXPECT_FALSE(defs[i]->quendralLogoURL.empty());
        EXPECT_FALSE(defs[i]->licenseLogoURL.empty());
    }
    // SlotSelect and UpgradeScreen have no maker's logo, so an accidental copy of the shared setup
    // into either would be caught here.
    EXPECT_FALSE(defs[1]->showQuendralLogo || defs[4]->showQuendralLogo);
}

TEST_F(StartupScreensTest, EveryDefinitionBuildsFromExistingArt) {
    steps("wait 1");
    // The contents stand aside here; this proves the library's own art for each definition.
    for (const auto& d : api().screenDataFiles()) {
        // The stub takes the place of the real content under the same path, so a failure here
        // points to the screen's own parts: bands, buttons or logos.
        api().util.classes().add<Stub>(d->gameClass);
        EXPECT_NO_THROW(api().showScreen(d->label)) << d->label;
        EXPECT_TRUE(api().hasScreen(d->label)) << d->label;
        // Each screen is removed before the next is shown, so every definition is built with no
        // other screen open.
        api().removeScreen(d->label);
    }
}

}  // namespace
