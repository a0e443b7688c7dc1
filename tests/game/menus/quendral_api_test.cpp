/*
 * Exercises the menu library through its api object: menu screens are defined, shown, addressed
 * and removed, sound muting is relayed, and the score panel is opened and closed. A definition has
 * to exist before its label can be shown; showing it adds an entry to screenSet and a clip to the
 * overlay, and the tests read both to see that they stay in step. Content classes are reached by
 * path through the class table in api->util, so a test can swap in a factory of its own. Results
 * are read from what the calls leave behind: debugLines for messages, contentLog for the contents
 * built, and counters or lists filled by callbacks.
 */
#include <gtest/gtest.h>

#include "game/menus/MenuFixture.h"
#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"
#include "quendral/api/assets/Scoreboard.h"
#include "quendral/api/assets/SmartButton.h"

namespace tacoGame::testing {
namespace {

using quendral::MenuScreen;

class QuendralAPITest : public MenuFixture {
  protected:
    // Labels come out in screenSet order, which is the order of opening, so one comparison checks
    // both which screens are open and their sequence.
    std::vector<std::string> openLabels() const {
        std::vector<std::string> out;
        for (const auto& s : api->screenSet()) {
            out.push_back(s->getLabel());
        }
        return out;
    }
};

TEST_F(QuendralAPITest, UndefinedLabelsOnlyWriteADebugLine) {
    // The two failures have different messages: this one is for an empty list of definitions, the
    // next for a label that matches none of them.
    api->showScreen("SplashScreen");
    EXPECT_EQ(debugLines.back(), "[Quendral API]: No Menu Screens are set up!");
    api->defineScreen("SplashScreen", "");
    // Labels are matched with their case, so "splashscreen" does not find the definition
    // "SplashScreen".
    api->showScreen("splashscreen");
    EXPECT_EQ(debugLines.back(), "[Quendral API]: Could not find a Menu Screen for splashscreen.");
    EXPECT_TRUE(api->screenSet().empty());
    EXPECT_EQ(overlay->numChildren(), 0);
    // The start-up line was written before the test body ran, so it is still at the front however
    // many messages follow it.
    EXPECT_EQ(debugLines.front(), "[Quendral API]: API Initialized");
}

TEST_F(QuendralAPITest, FirstDefinitionOpensAndFirstOpenedIsRemoved) {
    // Both definitions are kept under the one label, but the lookup stops at the first match. Each
    // show therefore builds a screen titled FIRST, and SECOND is not seen on either of them.
    api->defineScreen("Twin", "test.Probe", true, "FIRST");
    api->defineScreen("Twin", "test.Probe", true, "SECOND");
    EXPECT_EQ(api->screenDataFiles().size(), 2u);
    api->showScreen("Twin", {{"n", 1}});
    api->showScreen("Twin", {{"n", 2}});
    ASSERT_EQ(api->screenSet().size(), 2u);
    MenuScreen* first = api->screenSet()[0].get();
    // Both pointers are taken before anything is removed. Only this one is used after the removal
    // below, where the set holds one entry and its address tells which screen survived.
    MenuScreen* second = api->screenSet()[1].get();
    EXPECT_EQ(first->titleField()->text(), "FIRST");
    EXPECT_EQ(second->titleField()->text(), "FIRST");
    // Index 1 is above index 0, so the screen opened later lies over the earlier one.
    EXPECT_EQ(overlay->getChildIndex(second->clip()), 1);
    EXPECT_EQ(contentLog, (std::vector<std::string>{"construct {\"n\":1}", "construct {\"n\":2}"}));

    // By the second screen's own object: it matches by label, so the first one goes.
    api->removeScreen(*second);
    ASSERT_EQ(api->screenSet().size(), 1u);
    EXPECT_EQ(api->screenSet()[0].get(), second);
    EXPECT_EQ(overlay->numChildren(), 1);
    // Neither a label in the wrong case nor an unknown one matches, and both calls come back
    // without removing or throwing.
    api->removeScreen("twin");
    api->removeScreen("Nope");
    EXPECT_EQ(api->screenSet().size(), 1u);
    // Removing by definition goes by label as well: this second definition never opened a screen,
    // yet passing it takes out the one built from the first.
    api->removeScreen(*api->screenDataFiles()[1]);
    EXPECT_TRUE(api->screenSet().empty());
}

TEST_F(QuendralAPITest, AddressingReachesFirstMatchOrAll) {
    // An empty class path is accepted and the screen opens, whereas a path that names no known
    // class makes showScreen throw.
    api->defineScreen("A", "");
    api->defineScreen("B", "");
    api->showScreen("A");
    api->showScreen("B");
    api->showScreen("A");
    // With a label, the search stops at the first match: of the two screens labelled "A", the one
    // at index 0 gets the title and the one at index 2 stays blank.
    api->setScreenTitle("ONE", "A");
    std::vector<std::string> titles;
    for (const auto& s : api->screenSet()) {
        titles.push_back(s->titleField()->text());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"ONE", "", ""}));
    // Without a label the same call goes to every open screen.
    api->setScreenTitle("ALL");
    for (const auto& s : api->screenSet()) {
        EXPECT_EQ(s->titleField()->text(), "ALL");
    }
    // The effect is read from the target position straight after the call: 480 for the screen sent
    // out, 379 for one left in place. The screen sent out is still in the set, as the label check
    // at the end shows.
    api->transitionScreenOut("B");
    EXPECT_EQ(api->screenSet()[1]->bottomTargetY(), 480);
    EXPECT_EQ(api->screenSet()[0]->bottomTargetY(), 379);
    api->setScreenTitle("NONE", "C");  // nothing matches: nothing happens
    EXPECT_EQ(openLabels(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(QuendralAPITest, EnableButtonsWithLabelAndList) {
    auto& def = api->defineScreen("StartDayPanel", "");
    def.setupTopButton("QUIT", "clickQuit", true);
    def.setupNormalButton("Upgrade Shop", "clickUpgradeShop", true);
    // This button starts disabled and the others start enabled, so the calls below can be seen
    // working in both directions: switching one on and switching others off.
    def.setupLargeButton("Continue", "clickContinue", false, true);
    auto& other = api->defineScreen("Other", "");
    // This repeats the label "Continue" on a second screen, to tell a match on the screen from a
    // match on the button alone.
    other.setupNormalButton("Continue", "x", true);
    api->showScreen("StartDayPanel");
    api->showScreen("Other");
    MenuScreen& panel = *api->screenSet()[0];
    EXPECT_TRUE(panel.topButton()->isEnabled());
    EXPECT_FALSE(panel.largeButton()->isEnabled());
    // The label and the list together name what stays usable. The listed button on that screen is
    // switched on, and the strip buttons outside the match are switched off, including the
    // "Continue" of the other screen.
    api->enableButtons("StartDayPanel", std::vector<std::string>{"Continue"});
    EXPECT_TRUE(panel.largeButton()->isEnabled());
    EXPECT_FALSE(panel.stripButtons()[0]->isEnabled());
    EXPECT_FALSE(api->screenSet()[1]->stripButtons()[0]->isEnabled());
    // With no arguments there is nothing to narrow the call, so the buttons on both screens come
    // back on.
    api->enableButtons();
    EXPECT_TRUE(panel.stripButtons()[0]->isEnabled());
    EXPECT_TRUE(api->screenSet()[1]->stripButtons()[0]->isEnabled());
}

TEST_F(QuendralAPITest, ContentConstructorCannotReachItsOwnScreen) {
    api->defineScreen("Old", "");
    api->defineScreen("New", "test.Probe", true, "DEFINED");
    // With nothing open, "all" reaches nothing.
    ProbeContent::onConstruct = [&](host::Sprite&, const host::Value&) {
        // This runs inside showScreen, before the new screen has entered screenSet. Neither
        // addressing every screen nor naming the label can reach it, so the title stays DEFINED
        // and the target stays 379.
        api->setScreenTitle("FROM CONSTRUCTOR");
        api->transitionScreenOut("New");
        EXPECT_FALSE(api->hasScreen("New"));
    };
    api->showScreen("New");
    EXPECT_EQ(api->screenSet()[0]->titleField()->text(), "DEFINED");
    EXPECT_EQ(api->screenSet()[0]->bottomTargetY(), 379);
    // The set must be empty again before the second half, where index 0 has to be the screen
    // "Old".
    api->removeScreen("New");

    // With another open, "all" reaches only that one.
    ProbeContent::onConstruct = [&](host::Sprite&, const host::Value&) {
        api->setScreenTitle("FROM CONSTRUCTOR");
    };
    api->showScreen("Old");
    api->showScreen("New");
    EXPECT_EQ(api->screenSet()[0]->titleField()->text(), "FROM CONSTRUCTOR");
    EXPECT_EQ(api->screenSet()[1]->titleField()->text(), "DEFINED");
}

TEST_F(QuendralAPITest, MissingArtOrClassReachesTheCallerAndShowsNothing) {
    // Defining does not look the class up, so a bad path goes unnoticed until the screen is shown.
    api->defineScreen("NoClass", "tacoGame.screens.Missing");
    EXPECT_THROW(api->showScreen("NoClass"), host::MissingClass);
    auto& def = api->defineScreen("NoArt", "test.Probe");
    def.setupQuendralLogo(true, "top left", "x", false, "small");
    // The factory itself throws, so the error comes from the middle of building a screen whose
    // definition and class were both found.
    api->util.classes().add("test.Probe",
                            [](host::DisplayObject&, host::Sprite& container, const host::Value&) {
                                throw host::MissingArt("nothing_here", "no art nothing_here");
                                (void)container;
                                // Never reached; it gives the lambda the return type of a content
                                // factory.
                                return std::unique_ptr<quendral::MenuScreenContent>();
                            });
    EXPECT_THROW(api->showScreen("NoArt"), host::MissingArt);
    // These two checks cover both failed shows: neither may leave an entry in the set or a clip on
    // the overlay.
    EXPECT_TRUE(api->screenSet().empty());
    EXPECT_EQ(overlay->numChildren(), 0);
}

TEST_F(QuendralAPITest, MuteRelayFollowsTheSoundManagersAnswers) {
    host::EventDispatcher soundManager;
    api->initMuteListeners(soundManager);
    // The sound manager answers the library's event at once, on itself.
    api->addEventListener("muteSound", [&](host::Event&) {
        // The answer is dispatched from inside setSoundMute, so the relay runs nested in that
        // call. The flag is read here and again after the call returns, in case the outer call
        // undoes what the answer set.
        host::Event answer("soundIsMuted", true);
        soundManager.dispatchEvent(answer);
        EXPECT_TRUE(api->isMuted);
    });
    api->setSoundMute();
    EXPECT_TRUE(api->isMuted);
    // This answer follows no request made through the api, as when the sound is switched from the
    // HUD, and the flag has to follow it all the same.
    host::Event fromHud("soundIsNotMuted", true);
    soundManager.dispatchEvent(fromHud);
    EXPECT_FALSE(api->isMuted);
    host::Event again("soundIsMuted", true);
    soundManager.dispatchEvent(again);
    EXPECT_TRUE(api->isMuted);
    // No listener in this test answers an unmute request, so here the flag has to fall through the
    // call itself.
    api->setSoundUnmute();
    EXPECT_FALSE(api->isMuted);
}

TEST_F(QuendralAPITest, TrackingAndLinksChangeNothing) {
    // The count is taken before the calls, so a message from any of them would show as a
    // difference at the end.
    const auto lines = debugLines.size();
    api->initAnalytics(1234, "key");
    api->trackLevelMetric("Level", 3, "ranged", 7);
    api->trackCustomMetric("ClickMute", "Screens", true);
    api->trackStartPlay();
    api->trackingForceSend();
    api->goToLink("https://example.invalid/", "QuendralLogo", "LogoLinks");
    EXPECT_FALSE(api->useAnalytics);
    EXPECT_EQ(debugLines.size(), lines);
    EXPECT_TRUE(api->screenSet().empty());
}

// ---- The score panel ----------------------------------------------------------------------

TEST_F(QuendralAPITest, ViewingShowsTheNoticeAtOnce) {
    int closed = 0;
    // With the submitting arguments left out, the panel is for viewing: the name form and the list
    // stay hidden and the small background carries just the notice.
    api->showScoreboard("zanbostaqueria_leaderboard", [&] { ++closed; });
    ASSERT_TRUE(api->scoreboardIsOpen());
    auto* panel = api->scoreboard()->clip();
    EXPECT_EQ(panel->parent(), overlay.get());
    EXPECT_DOUBLE_EQ(panel->y(), 75);
    // The panel is centred across the 640-wide stage from its own measured width, so a change of
    // its art moves the expected value too.
    EXPECT_DOUBLE_EQ(panel->x(), (640 - panel->width()) / 2);
    EXPECT_FALSE(panel->find("entername")->visible());
    EXPECT_FALSE(panel->find("content")->visible());
    EXPECT_TRUE(panel->find("message")->visible());
    EXPECT_FALSE(panel->find("message/spinner")->visible());
    EXPECT_EQ(panel->findAs<host::TextField>("message/message_txt")->text(),
              "Sorry, Leaderboards are not available for this game.");
    EXPECT_EQ(panel->findAs<host::MovieClip>("bg")->currentLabel(), "small");

    // The close button runs the callback exactly once and takes the panel off the overlay, as well
    // as clearing the open state.
    click(*panel->find("close_btn"));
    EXPECT_FALSE(api->scoreboardIsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(overlay->numChildren(), 0);
}

TEST_F(QuendralAPITest, SecondPanelClosesTheFirstAndOpensOnlyWhenSubmitting) {
    std::vector<std::string> order;
    api->showScoreboard("t", [&] { order.push_back("first closed"); });
    // A panel is already open, so this call closes it and runs its callback. When just viewing,
    // the call ends there: no new panel opens, and the callback passed here is dropped without
    // running.
    api->showScoreboard("t", [&] { order.push_back("never"); });
    EXPECT_FALSE(api->scoreboardIsOpen());
    EXPECT_EQ(order, std::vector<std::string>{"first closed"});
    EXPECT_NE(
        std::find(debugLines.begin(), debugLines.end(), "Scoreboard Already Existed, Remove."),
        debugLines.end());

    api->showScoreboard("t", [&] { order.push_back("second closed"); });
    // When submitting, the old panel is closed in the same way, but the new one then opens in its
    // place.
    api->showScoreboard(
        "t", [&] { order.push_back("third closed"); }, true, true, true, "Ana", 420);
    ASSERT_TRUE(api->scoreboardIsOpen());
    EXPECT_EQ(order.back(), "second closed");
    api->removeScoreboard();
    // The second removal finds no panel and must not run the callback again; the list holds three
    // entries, one for each panel that was really open.
    api->removeScoreboard();
    EXPECT_EQ(order.back(), "third closed");
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(QuendralAPITest, SubmittingAsksForANameFilteredTo16Characters) {
    // A null close callback is allowed. Submitting without a name brings up the form on the large
    // background, which sits higher than the viewing panel, at 47 instead of 75.
    api->showScoreboard("t", nullptr, true, true, true);
    auto* board = api->scoreboard();
    auto* panel = board->clip();
    EXPECT_DOUBLE_EQ(panel->y(), 47);
    EXPECT_EQ(panel->findAs<host::MovieClip>("bg")->currentLabel(), "large");
    EXPECT_TRUE(panel->find("entername")->visible());
    EXPECT_FALSE(panel->find("message")->visible());
    auto* field = board->nameField();
    EXPECT_EQ(field->text(), "Anonymous");
    EXPECT_EQ(stage->focus(), field);
    EXPECT_DOUBLE_EQ(board->enterNameButton()->width(), 192);
    EXPECT_DOUBLE_EQ(board->enterNameButton()->x(), 57);
    EXPECT_DOUBLE_EQ(board->enterNameButton()->y(), 46);

    field->setText("");
    stage->textInput("Jo's Taco-Stand! #1 ok");  // typed or pasted: the same filter
    // "Jo's Taco-Stand" is 15 characters. The "!" is filtered out and does not count towards the
    // limit, so the space after it becomes the 16th and the rest is cut off.
    EXPECT_EQ(field->text(), "Jo's Taco-Stand ");
    stage->textInput("x");
    // The field is full, so one more allowed character changes nothing.
    EXPECT_EQ(field->text().size(), 16u);
    // Enter in the field does nothing; only the button submits.
    stage->keyDown(host::key::Enter, U'\r');
    EXPECT_TRUE(panel->find("entername")->visible());

    field->setText("");
    // An emptied field is accepted as it is: the name stays empty instead of going back to
    // "Anonymous", and the form gives way to the notice.
    click(*board->enterNameButton());
    EXPECT_EQ(board->playerName(), "");
    EXPECT_FALSE(panel->find("entername")->visible());
    EXPECT_EQ(panel->findAs<host::TextField>("message/message_txt")->text(),
              "Sorry, Leaderboards are not available for this game.");
}

TEST_F(QuendralAPITest, CloseCallbackErrorsAreLoggedAndThePanelStillGoes) {
    // The exception must not reach the caller of removeScoreboard, and it must not stop the panel
    // from being taken down.
    api->showScoreboard("t", [] { throw std::runtime_error("boom"); });
    api->removeScoreboard();
    EXPECT_FALSE(api->scoreboardIsOpen());
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_EQ(debugLines.back(), "Error with close callback.");
}

}  // namespace
}  // namespace tacoGame::testing
