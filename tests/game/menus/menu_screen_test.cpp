/*
 * Exercises a menu screen from its definition through opening, sliding and clicking to removal.
 * Each fixture test describes its screens on the shared api first, opens them by label, and then
 * reads positions, parents and stacking order from the live display objects; ticks move the slide
 * on and clicks go through the real buttons. The rules for position words and easing need no stage
 * and are tested as plain functions. The last two tests draw a screen's parts before it exists and
 * compare those drawings with what the opened panels show, so the order there is draw, take, open,
 * compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/menus/MenuFixture.h"
#include "game/support/DrawingsAhead.h"
#include "host/Graphics.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"
#include "quendral/api/assets/SmartButton.h"

namespace tacoGame::testing {
namespace {

using quendral::MenuScreen;

// Adds two helpers to MenuFixture, which supplies the api, the stage, the overlay and the content
// log that the tests share.
class MenuScreenTest : public MenuFixture {
  protected:
    // The newest screen is the last in the set, so this must be read straight after showScreen.
    // The reference is good only while the screen is open: a test that looks at parts after
    // removeScreen has to hold shared pointers to them first.
    MenuScreen& open(const std::string& label) {
        api->showScreen(label);
        return *api->screenSet().back();
    }
    // The screen's panels, as its first frame draws them, find each of their drawings among
    // those made ahead, as often as they show it.
    void expectPanelsMadeAhead(MenuScreen& screen, const std::multiset<std::string>& ahead) {
        // The panels go through the same collector as the parts made ahead. A caller must
        // therefore take its own drawings before calling this, or the two sets would mix.
        for (host::MovieClip* panel : {screen.topPanel(), screen.bottomPanel()}) {
            stage->drawAhead(*panel);
        }
        const auto shown = drawingsOf(stage->takeDrawingsAhead());
        // Guards against a pass with nothing to compare: an empty capture would satisfy the loop
        // below.
        EXPECT_GE(shown.size(), 10u);
        for (const std::string& drawing : shown) {
            // Counts matter, not just presence: a drawing shown twice needs at least two made
            // ahead. Spare drawings are allowed, which lets a caller prepare more than one screen
            // state shows.
            EXPECT_TRUE(ahead.count(drawing) >= shown.count(drawing)) << drawing;
        }
    }
};

TEST(MenuScreenRules, PositionWordsAreWholeWordsAndTopWins) {
    using V = MenuScreen::Placement::Vertical;
    using Hz = MenuScreen::Placement::Horizontal;
    struct Case {
        const char* words;
        V v;
        Hz h;
    };
    // A run of spaces still separates words, while "topright" and "Top Right" match nothing
    // because words are compared whole and with their case. In "bottom top" the later word wins
    // only because it is top, and no horizontal word leaves that side at None.
    for (const Case& c :
         {Case{"top right", V::Top, Hz::Right}, Case{"bottom left", V::Bottom, Hz::Left},
          Case{"bottom  center", V::Bottom, Hz::Center}, Case{"bottom top", V::Top, Hz::None},
          Case{"topright", V::None, Hz::None}, Case{"Top Right", V::None, Hz::None},
          Case{"", V::None, Hz::None}}) {
        const auto p = MenuScreen::parsePosition(c.words);
        EXPECT_EQ(p.vertical, c.v) << c.words;
        EXPECT_EQ(p.horizontal, c.h) << c.words;
    }
}

TEST(MenuScreenRules, EasingCoversAQuarterAndSnapsWithinOnePixel) {
    // Each step adds a quarter of what is left: -100 + 43 / 4 = -89.25 going down, and 480 - 101 /
    // 4 = 454.75 going up.
    EXPECT_DOUBLE_EQ(MenuScreen::easeStep(-100, -57), -89.25);
    EXPECT_DOUBLE_EQ(MenuScreen::easeStep(480, 379), 454.75);
    // A distance of exactly 1 already snaps, and so does 0.8 from the other side. At 1.5 the step
    // is an ordinary quarter, 0.375, giving 377.875.
    EXPECT_DOUBLE_EQ(MenuScreen::easeStep(380, 379), 379);
    EXPECT_DOUBLE_EQ(MenuScreen::easeStep(378.2, 379), 379);
    EXPECT_DOUBLE_EQ(MenuScreen::easeStep(377.5, 379), 377.5 + 1.5 / 4);
}

TEST_F(MenuScreenTest, BandsStartAndSettleByStyle) {
    // The top panel art is 100 high.
    api->defineScreen("Splash", "", false, "", true, "bottom right", true, false);
    // The last two flags choose the style: the first makes a splash screen, the second a slim one,
    // and leaving both out gives the normal bands.
    api->defineScreen("Normal", "");
    api->defineScreen("Slim", "", false, "", true, "top right", false, true);
    api->defineScreen("SplashSlim", "", false, "", true, "top right", true, true);

    auto& splash = open("Splash");
    // A splash screen starts with its panels already on stage, their edges at 210 and 270, 30
    // either side of the middle at 240. They then open outwards to bands of 73 and 120.
    EXPECT_DOUBLE_EQ(splash.topPanel()->y() + 100, 210);
    EXPECT_DOUBLE_EQ(splash.bottomPanel()->y(), 270);
    EXPECT_DOUBLE_EQ(splash.topTargetY() + 100, 73);
    EXPECT_DOUBLE_EQ(splash.bottomTargetY(), 480 - 120);

    auto& normal = open("Normal");
    // A normal screen starts with both panels just out of sight, one above the stage and one below
    // it, and slides them in.
    EXPECT_DOUBLE_EQ(normal.topPanel()->y(), -100);
    EXPECT_DOUBLE_EQ(normal.bottomPanel()->y(), 480);
    EXPECT_DOUBLE_EQ(normal.topTargetY() + 100, 43);
    EXPECT_DOUBLE_EQ(normal.bottomTargetY(), 480 - 101);

    auto& slim = open("Slim");
    // Slim changes the bottom band only, from 101 to 60; the top keeps the normal 43.
    EXPECT_DOUBLE_EQ(slim.topTargetY() + 100, 43);
    EXPECT_DOUBLE_EQ(slim.bottomTargetY(), 480 - 60);

    // Splash wins over slim.
    auto& both = open("SplashSlim");
    EXPECT_DOUBLE_EQ(both.bottomTargetY(), 480 - 120);
}

TEST_F(MenuScreenTest, PanelsLandOnTheirTargetsOnAKnownFrame) {
    api->defineScreen("Normal", "");
    auto& screen = open("Normal");
    // Top: 43 px to go, bottom: 101. A quarter each frame, snapping within 1 px: the top lands
    // on frame 15, the bottom on frame 18, and then the easing stops.
    ticks(1);
    EXPECT_DOUBLE_EQ(screen.topPanel()->y(), -100 + 43.0 / 4);
    // After 14 frames the top still has 43 * 0.75^14, about 0.77, to go. That is within the
    // snapping distance, but the snap is made by the next step, so the panel lands on frame 15.
    ticks(13);
    EXPECT_NE(screen.topPanel()->y(), -57);
    ticks(1);
    // Compared exactly, since the snap puts the panel on the target itself and leaves no rounding
    // remainder.
    EXPECT_EQ(screen.topPanel()->y(), -57);
    ticks(2);
    EXPECT_NE(screen.bottomPanel()->y(), 379);
    // The top panel has been at rest for two frames by now, yet the screen counts as easing until
    // the bottom one lands too.
    EXPECT_TRUE(screen.isEasing());
    ticks(1);
    EXPECT_EQ(screen.bottomPanel()->y(), 379);
    EXPECT_FALSE(screen.isEasing());
}

TEST_F(MenuScreenTest, SlideOutHeadsOffStageAndRaisedScreensGo20Further) {
    auto& def = api->defineScreen("Title", "", false, "", true, "bottom right", true);
    def.setupLargeButton("Start Game!", "clickStart", true);
    api->defineScreen("Plain", "");
    // Opening a second screen does not close the first, so both can be run through their slides
    // side by side.
    auto& title = open("Title");
    auto& plain = open("Plain");
    // Both screens have settled by then; the longest way, 101 pixels, takes 18 frames.
    ticks(30);
    title.startTransitionOut();
    plain.startTransitionOut();
    // Sliding out disables the buttons at once, so a screen on its way off takes no more clicks on
    // its large button.
    EXPECT_TRUE(title.largeButton() != nullptr && !title.largeButton()->isEnabled());
    EXPECT_DOUBLE_EQ(title.topTargetY(), -100);
    // The extra 20 clears the raised button's background, which starts 20 above its panel: at 500
    // its top edge is at 480, just off the stage.
    EXPECT_DOUBLE_EQ(title.bottomTargetY(), 500);
    EXPECT_DOUBLE_EQ(plain.bottomTargetY(), 480);
    // The title's bottom panel has 140 pixels to go, from 360 to 500, and lands on the 19th frame,
    // so 40 leaves room.
    ticks(40);
    EXPECT_EQ(title.bottomPanel()->y(), 500);
    EXPECT_EQ(plain.topPanel()->y(), -100);
    // Still open until removed.
    EXPECT_TRUE(api->hasScreen("Title"));
}

TEST_F(MenuScreenTest, StripLargeAndTopButtonsArePlacedFromMeasuredWidths) {
    auto& def = api->defineScreen("Title", "", false, "", true, "bottom right", true);
    // Small buttons are built from 16-wide pieces, so a width goes up to the next multiple of 16:
    // 73.5 becomes 80 and 101 becomes 112.
    def.setupNormalButton("HIGH SCORES", "clickHighScores");  // 80
    def.setupNormalButton("CREDITS", "clickCredits");         // 64
    def.setupLinkButton("MORE GAMES", "x");                   // 55.5 + 18 -> 80
    def.setupLinkButton("TIPS AND TRICKS", "x");              // 83 + 18 -> 112
    def.setupLargeButton("Start Game!", "clickStart", true);
    auto& normal = api->defineScreen("Normal", "", true, "CHOOSE A SLOT");
    normal.setupTopButton("BACK", "clickBack", true);
    normal.setupLargeButton("Continue", "clickContinue");
    auto& slim = api->defineScreen("Slim", "", false, "", true, "top right", false, true);
    slim.setupLargeButton("Continue", "clickContinue");

    auto& title = open("Title");
    std::vector<double> xs;
    for (const auto& b : title.stripButtons()) {
        xs.push_back(b->x());
    }
    // Buttons follow each other with a gap of 4: 80 + 4 = 84, 84 + 64 + 4 = 152, 152 + 80 + 4 =
    // 236. The last one ends at 236 + 112 = 348, and (640 - 348) / 2 = 146 centres the strip.
    EXPECT_EQ(xs, (std::vector<double>{0, 84, 152, 236}));
    EXPECT_DOUBLE_EQ(title.buttonStrip()->width(), 348);
    EXPECT_DOUBLE_EQ(title.buttonStrip()->x(), 146);
    EXPECT_DOUBLE_EQ(title.buttonStrip()->y(), 45);
    // Raised: 184 wide at floor((640 - 184) / 2) = 228, 15 above the band, its background
    // 13 left and 5 up, under the button; the strip above the button.
    EXPECT_DOUBLE_EQ(title.largeButton()->x(), 228);
    EXPECT_DOUBLE_EQ(title.largeButton()->y(), -15);
    ASSERT_NE(title.raisedButtonBG(), nullptr);
    EXPECT_DOUBLE_EQ(title.raisedButtonBG()->x(), 215);
    EXPECT_DOUBLE_EQ(title.raisedButtonBG()->y(), -20);
    auto* bottom = title.bottomPanel();
    // A higher child index is drawn later and so lies on top: background, then button, then strip.
    EXPECT_LT(bottom->getChildIndex(*title.raisedButtonBG()),
              bottom->getChildIndex(*title.largeButton()));
    EXPECT_LT(bottom->getChildIndex(*title.largeButton()),
              bottom->getChildIndex(*title.buttonStrip()));

    auto& plain = open("Normal");
    // This label needs five of the 23-wide pieces, 115 in all. Half of the remaining 525 is 262.5,
    // and the floor keeps the button on a whole pixel, 262.
    EXPECT_DOUBLE_EQ(plain.largeButton()->x(), std::floor((640 - 115) / 2.0));
    EXPECT_DOUBLE_EQ(plain.largeButton()->y(), 45);
    // Without a raised button the order is turned round: the strip sits at 11 and the large button
    // at 45 below it.
    EXPECT_DOUBLE_EQ(plain.buttonStrip()->y(), 11);
    EXPECT_EQ(plain.topButton()->parent(), plain.topPanel());
    EXPECT_DOUBLE_EQ(plain.topButton()->x(), 12);
    // Only the lowest 43 of the panel's 100 pixels are on stage once it settles, so things in the
    // top band are placed from 100 - 43 = 57 down.
    EXPECT_DOUBLE_EQ(plain.topButton()->y(), 100 - 43 + 7);

    // The slim band is only 60 deep, so its large button moves up to 7.
    EXPECT_DOUBLE_EQ(open("Slim").largeButton()->y(), 7);
}

TEST_F(MenuScreenTest, TitleAndNoticeAreSizedFromTheirText) {
    auto& def = api->defineScreen("Normal", "", true, "CHOOSE A SLOT");
    def.setupNoticeMessage(true, "Made by us");
    api->defineScreen("Untitled", "");
    auto& screen = open("Normal");
    auto* title = screen.titleField();
    EXPECT_EQ(title->text(), "CHOOSE A SLOT");
    EXPECT_EQ(title->parent(), screen.topPanel());
    EXPECT_DOUBLE_EQ(title->x(), 0);
    EXPECT_DOUBLE_EQ(title->boxWidth(), 640);
    // The field starts where the visible band does, 100 - 43 = 57 down the panel. Its height is
    // one line of 30 pixel text, 37.5, plus 4.
    EXPECT_DOUBLE_EQ(title->y(), 57);
    EXPECT_DOUBLE_EQ(title->boxHeight(), 30 * 1.25 + 4);
    EXPECT_EQ(title->getTextFormat().font, "Arial Black");
    EXPECT_EQ(title->getTextFormat().align, host::TextAlign::Center);

    // "Made by us": 10 characters of 10 px Arial = 50 wide, 12.5 high.
    auto* notice = screen.noticeField();
    ASSERT_NE(notice, nullptr);
    // The box adds 6 to the measured width and 4 to the measured height. It is then centred at x
    // 292, with its lower edge 3 above the end of the 101 deep band, so y is 81.5.
    EXPECT_DOUBLE_EQ(notice->boxWidth(), 56);
    EXPECT_DOUBLE_EQ(notice->boxHeight(), 16.5);
    EXPECT_DOUBLE_EQ(notice->x(), (640 - 56) / 2.0);
    EXPECT_DOUBLE_EQ(notice->y(), 101 - 16.5 - 3);
    EXPECT_EQ(notice->getTextFormat().color, 0xAFAFAEu);

    auto& untitled = open("Untitled");
    // A screen defined without a title still builds the field, empty, so that a title can be set
    // while the screen is open.
    EXPECT_EQ(untitled.titleField()->text(), "");
    untitled.setTitle("DAY 6 COMPLETE!");
    EXPECT_EQ(untitled.titleField()->text(), "DAY 6 COMPLETE!");
}

TEST_F(MenuScreenTest, MutePairFollowsTheLibraryStateAndPositionWords) {
    api->defineScreen("TopRight", "");
    api->defineScreen("BottomRight", "", false, "", true, "bottom right", true);
    api->defineScreen("Nowhere", "", false, "", true, "left");
    std::vector<std::string> heard;
    api->addEventListener("muteSound", [&](host::Event&) { heard.push_back("mute"); });
    api->addEventListener("unmuteSound", [&](host::Event&) { heard.push_back("unmute"); });

    auto& top = open("TopRight");
    // Both buttons are built and only their visibility is switched, so a click never has to create
    // anything.
    EXPECT_TRUE(top.muteButton()->visible());
    EXPECT_FALSE(top.unmuteButton()->visible());
    EXPECT_DOUBLE_EQ(top.muteButton()->x(), 640 - 10 - 24);
    // The pair sits 3 below the start of the visible band, and 10 in from the right edge given a
    // 24-wide button. No position was passed for this screen, so these are the default words at
    // work.
    EXPECT_DOUBLE_EQ(top.muteButton()->y(), 100 - 43 + 3);
    EXPECT_EQ(top.muteButton()->parent(), top.topPanel());
    auto* panel = top.topPanel();
    EXPECT_LT(panel->getChildIndex(*top.unmuteButton()), panel->getChildIndex(*top.muteButton()));

    click(*top.muteButton());
    // One click changes three things: the flag on the api, the pair's visibility, and the event
    // that listeners on the api receive.
    EXPECT_TRUE(api->isMuted);
    EXPECT_FALSE(top.muteButton()->visible());
    EXPECT_TRUE(top.unmuteButton()->visible());

    // Built while muted: the unmute button shows; a click unmutes.
    auto& bottom = open("BottomRight");
    EXPECT_TRUE(bottom.unmuteButton()->visible());
    EXPECT_FALSE(bottom.muteButton()->visible());
    // In the bottom panel the pair is placed from the lower edge of the splash band: 120 - 24 - 10
    // = 86.
    EXPECT_DOUBLE_EQ(bottom.unmuteButton()->y(), 120 - 24 - 10);
    EXPECT_EQ(bottom.unmuteButton()->parent(), bottom.bottomPanel());
    click(*bottom.unmuteButton());
    EXPECT_FALSE(api->isMuted);
    EXPECT_TRUE(bottom.muteButton()->visible());
    EXPECT_EQ(heard, (std::vector<std::string>{"mute", "unmute"}));
    // The first screen is not refreshed.
    EXPECT_TRUE(top.unmuteButton()->visible());

    auto& nowhere = open("Nowhere");
    // "left" has no vertical word, so neither panel takes the buttons. They still exist, and code
    // that reads them gets a valid pointer.
    ASSERT_NE(nowhere.muteButton(), nullptr);
    EXPECT_EQ(nowhere.muteButton()->parent(), nullptr);
}

TEST_F(MenuScreenTest, LogosTagAndGetThisGameSitWhereTheDefinitionSays) {
    auto& def = api->defineScreen("Title", "", false, "", true, "bottom right", true);
    def.setupQuendralLogo(true, "top left", "https://example.invalid/", true, "large");
    def.setupLicenseLogo(true, "top right", "https://example.invalid/", "large");
    def.setupGetThisGame(true, "https://example.invalid/");
    auto& small = api->defineScreen("Results", "");
    small.setupQuendralLogo();
    small.setupLicenseLogo(true, "bottom right", "", "small");

    auto& title = open("Title");
    auto* logo = title.devLogo();
    EXPECT_EQ(logo->symbolName(), "quen_logo_large");
    EXPECT_EQ(logo->parent(), title.topPanel());
    EXPECT_DOUBLE_EQ(logo->x(), 12);
    // The splash band starts at 100 - 73 = 27 in the panel, and 15 more gives 42.
    EXPECT_DOUBLE_EQ(logo->y(), 100 - 73 + 15);
    EXPECT_TRUE(logo->buttonMode());
    auto* tag = title.devTag();
    ASSERT_NE(tag, nullptr);
    EXPECT_DOUBLE_EQ(tag->x(), logo->x());
    // The tag stands directly on the logo's upper edge, so its place depends on its own height and
    // follows the logo.
    EXPECT_DOUBLE_EQ(tag->y(), logo->y() - tag->height());
    EXPECT_LT(title.topPanel()->getChildIndex(*tag), title.topPanel()->getChildIndex(*logo));
    auto* license = title.licenseLogo();
    EXPECT_EQ(license->symbolName(), "license_logo_large");
    // The right-hand logo keeps the same 12 margin as the left one, measured from its own width.
    EXPECT_DOUBLE_EQ(license->x(), 640 - license->width() - 12);
    auto* get = title.getThisGameButton();
    EXPECT_DOUBLE_EQ(get->x(), (640 - get->width()) / 2);
    EXPECT_DOUBLE_EQ(get->y(), 78);

    auto& results = open("Results");
    EXPECT_EQ(results.devLogo()->symbolName(), "quen_logo_small");
    // With no arguments the logo is small, sits in the bottom panel 10 above the end of the 101
    // deep band, and has no tag.
    EXPECT_EQ(results.devLogo()->parent(), results.bottomPanel());
    EXPECT_DOUBLE_EQ(results.devLogo()->y(), 101 - results.devLogo()->height() - 10);
    EXPECT_TRUE(results.devLogo()->buttonMode());  // the default address is not empty
    // The license logo was given an empty address, and without one it does not act as a button.
    EXPECT_FALSE(results.licenseLogo()->buttonMode());
    EXPECT_EQ(results.devTag(), nullptr);
}

TEST_F(MenuScreenTest, ButtonStatesPickStripButtonsByLabelOnly) {
    auto& def = api->defineScreen("MainMenu", "");
    def.setupLargeButton("Back to Game", "clickBackToGame");
    for (const char* label : {"INFO", "CUSTOMERS", "BADGES", "HELP", "CREDITS"}) {
        def.setupNormalButton(label, label);
    }
    def.setupTopButton("QUIT", "clickQuit", true);
    auto& screen = open("MainMenu");
    // The list narrows down the strip buttons only. The large and top buttons are switched by any
    // call, whatever labels it names.
    screen.disableButtons(std::vector<std::string>{"HELP"});
    EXPECT_FALSE(screen.largeButton()->isEnabled());
    EXPECT_FALSE(screen.topButton()->isEnabled());
    for (const auto& b : screen.stripButtons()) {
        EXPECT_EQ(b->isEnabled(), b->getLabel() != "HELP") << b->getLabel();
    }
    // Labels are matched with their case, so "help" finds no strip button and HELP stays disabled,
    // while the large button comes back on.
    screen.enableButtons(std::vector<std::string>{"help"});
    EXPECT_TRUE(screen.largeButton()->isEnabled());
    EXPECT_FALSE(screen.stripButtons()[3]->isEnabled());
    // Called twice to show that disabling is not a toggle and can be repeated.
    screen.disableButtons();
    screen.disableButtons();
    for (const auto& b : screen.stripButtons()) {
        EXPECT_FALSE(b->isEnabled());
    }
}

TEST_F(MenuScreenTest, ContentLiesUnderThePanelsAndHearsOnlyItsOwnButtons) {
    std::vector<int> heard;
    int built = 0;
    api->defineScreen("A", "test.Probe").setupNormalButton("GO", "clickGo");
    api->defineScreen("B", "test.Probe").setupNormalButton("GO", "clickGo");
    // The hook has to be in place before the first screen opens, since content is constructed
    // during the opening.
    ProbeContent::onConstruct = [&](host::Sprite& container, const host::Value&) {
        EXPECT_EQ(container.parent(), nullptr);  // not shown yet
        // The container is still empty when content is built, so whatever content adds gets the
        // lowest indexes and ends up under the panels added afterwards.
        EXPECT_EQ(container.numChildren(), 0);
        auto drawing = std::make_shared<host::Sprite>();
        drawing->setName("contentArt");
        container.addChild(drawing);
        // The number is captured by value, so each content keeps its own: 0 for A and 1 for B.
        const int which = built++;
        container.addEventListener("clickGo",
                                   [&heard, which](host::Event&) { heard.push_back(which); });
    };
    auto& first = open("A");
    auto& second = open("B");
    EXPECT_EQ(first.clip().getChildIndex(*first.clip().getChildByName("contentArt")), 0);
    EXPECT_EQ(first.clip().getChildAt(1), first.topPanel());
    EXPECT_EQ(first.clip().getChildAt(2), first.bottomPanel());
    // A screen opened later is placed above the earlier one in the overlay.
    EXPECT_EQ(overlay->getChildIndex(second.clip()), 1);
    // Both screens have a GO button that sends the same event name. Only B's content reports it,
    // because the event goes to the container of the screen that was clicked.
    click(*second.stripButtons()[0]);
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST_F(MenuScreenTest, DestroyRunsContentFirstAndLeavesNothingRunning) {
    auto& def = api->defineScreen("MainMenu", "test.Probe");
    for (const char* label : {"INFO", "CUSTOMERS", "BADGES", "HELP", "CREDITS"}) {
        def.setupNormalButton(label, label);
    }
    auto& screen = open("MainMenu");
    // Copies of the shared pointers keep the buttons and the top panel alive after the removal, so
    // their state can still be read.
    std::vector<std::shared_ptr<quendral::SmartButton>> buttons = screen.stripButtons();
    auto top = std::dynamic_pointer_cast<host::MovieClip>(screen.topPanel()->shared());
    ticks(2);
    // The removal has to fall in the middle of the slide; on a settled screen there would be no
    // easing left to stop.
    ASSERT_TRUE(screen.isEasing());
    const double y = top->y();
    api->removeScreen("MainMenu");
    EXPECT_EQ(contentLog.back(), "destroy");
    EXPECT_EQ(overlay->numChildren(), 0);
    for (const auto& b : buttons) {
        EXPECT_EQ(b->parent(), nullptr);
        // Off the display list is not enough: a listener left behind could still be called on a
        // screen that is gone.
        EXPECT_EQ(b->listenerCount(), 0u);
    }
    // Removed mid-slide: its easing handler went with it.
    EXPECT_EQ(top->listenerCount(), 0u);
    // Further frames must not move the panel, which shows in behaviour what the listener count
    // says.
    ticks(3);
    EXPECT_EQ(top->y(), y);
}

// The parts made ahead for a defined screen are the ones it opens with: every drawing and text
// its panels show when it opens has its twin among them, so drawing them ahead leaves the first
// frame only composing. Made ahead, nothing shows, listens or is built.
TEST_F(MenuScreenTest, PartsMadeAheadAreTheOnesTheScreenOpensWith) {
    auto& title = api->defineScreen("Title", "", false, "", true, "bottom right", true);
    title.setupNormalButton("HIGH SCORES", "clickHighScores");
    title.setupLinkButton("MORE GAMES", "x");
    title.setupLargeButton("Start Game!", "clickStart", true);
    title.setupQuendralLogo(true, "top left", "https://example.invalid/", true, "large");
    title.setupLicenseLogo(true, "top right", "https://example.invalid/", "large");
    title.setupGetThisGame(true, "https://example.invalid/");
    title.setupNoticeMessage(true, "Made by us");
    auto& slots = api->defineScreen("Slots", "test.Probe", true, "CHOOSE A SLOT");
    slots.setupTopButton("BACK", "clickBack", true);
    slots.setupLargeButton("Continue", "clickContinue", false, true);
    // Each definition goes through the whole round alone, so a drawing missing for one screen
    // cannot be supplied by another.
    for (const auto& def : api->screenDataFiles()) {
        SCOPED_TRACE(def->label);
        for (const auto& part : MenuScreen::partsAhead(*api, *def)) {
            stage->drawAhead(*part);
        }
        // Taken before the screen opens, so this set holds nothing but the parts made ahead.
        const auto ahead = drawingsOf(stage->takeDrawingsAhead());
        EXPECT_TRUE(api->screenSet().empty());
        EXPECT_TRUE(contentLog.empty());
        auto& screen = open(def->label);
        expectPanelsMadeAhead(screen, ahead);
        api->removeScreen(def->label);
        // Removing a screen with content writes to the log, and a leftover entry would fail the
        // empty check of a following round.
        contentLog.clear();
    }
}

// Retitled and with its buttons disabled (a confirmation over it), a screen shows only what the
// title and the disabled buttons made ahead draw, besides its parts made ahead.
TEST_F(MenuScreenTest, TitlesAndDisabledButtonsMadeAheadAreTheOnesTheScreenThenShows) {
    auto& menu = api->defineScreen("Menu", "", true, "INFO", true, "top right");
    menu.setupTopButton("QUIT", "clickQuit", true);
    menu.setupLargeButton("Back to Game", "clickBack");
    menu.setupNormalButton("CUSTOMERS", "clickCustomers");
    menu.setupNormalButton("BADGES", "clickMedals");
    for (const char* title : {"CUSTOMERS", "BADGES"}) {
        SCOPED_TRACE(title);
        // Looked up again by label in each round, as code that knows only the name of the screen
        // would do.
        const quendral::MenuScreenData& def = *api->getScreenData("Menu");
        for (const auto& part : MenuScreen::partsAhead(*api, def)) {
            stage->drawAhead(*part);
        }
        // The parts come with the title of the definition, INFO, so the new title needs a drawing
        // of its own. The INFO one is then a spare, which the comparison allows.
        stage->drawAhead(*MenuScreen::titleAhead(*api, title));
        for (const auto& button : MenuScreen::disabledButtonsAhead(*api, def)) {
            stage->drawAhead(*button);
        }
        const auto ahead = drawingsOf(stage->takeDrawingsAhead());
        EXPECT_TRUE(api->screenSet().empty());
        auto& screen = open("Menu");
        // Both changes are made before the panels are drawn, so the comparison sees the screen as
        // it looks with its new title and disabled buttons.
        api->setScreenTitle(title);
        api->disableButtons();
        expectPanelsMadeAhead(screen, ahead);
        // The next title starts from a freshly built screen, with INFO in the field and its
        // buttons enabled.
        api->removeScreen("Menu");
    }
}

}  // namespace
}  // namespace tacoGame::testing
