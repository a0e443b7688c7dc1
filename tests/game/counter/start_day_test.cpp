// The start-of-day animation: its art, the day text, the worker and hat, the three figures and
// their random picks, the frame rules and the hand-over to the day.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/counter/CounterFixture.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/testing/ArtContract.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/StartDayScreen.h"
#include "top/customerMC.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;
using tacoGame::StartDayScreen;

// The helpers reach the screen through game->startDayScreen on each call, so they may only be used
// while a screen is up. Once runToTheEnd has seen the hand-over, that pointer is null and figure()
// would dereference it.
class StartDay : public tacoGame::testing::CounterFixture {
  protected:
    StartDayScreen& screen() { return *game->startDayScreen; }
    host::MovieClip* figure(const char* name) {
        return screen().clip->child<host::MovieClip>(name);
    }
    // Tells who a figure shows by the symbol name of the first clip in its body holder. An empty
    // string means that nobody has been dressed onto the rig.
    static std::string bodyOf(host::MovieClip* rig) {
        auto* body = rig->child<host::DisplayObjectContainer>("body");
        return body->numChildren() > 0 ? body->getChildAt(0)->symbolName() : "";
    }
    // Ticks until the animation has handed over to the day.
    int runToTheEnd() {
        int n = 0;
        // The screen pointer going null marks the hand-over. The cap of 1000 ticks turns a scene
        // that never ends into a failed count instead of a test that hangs.
        while (game->startDayScreen && n < 1000) {
            stage->tick();
            ++n;
        }
        return n;
    }
};

TEST_F(StartDay, ArtContract) {
    ArtContract c;
    auto clip = runtime->art().createClip("startDayMC");
    const int last = clip->totalFrames();
    // The overjoyed switch needs a frame of its own before the last one, because the last frame
    // hands over to the day.
    EXPECT_GT(last, StartDayScreen::overjoyedFrame);
    // A stop frame before the end would hold the scene there, and the day would never begin. The
    // last frame is left out of the check.
    for (int frame = 1; frame < last; ++frame) {
        EXPECT_FALSE(clip->timeline()->isStopFrame(frame)) << frame;
    }
    for (int frame : {1, 66, 72, last}) {
        for (const char* name :
             {"dayMC", "dayMC/clip", "pelton", "nolla", "pelton/hat_front", "nolla/hat_back",
              "customercross", "customerpeek", "customerfg", "car", "board"}) {
            c.children.push_back({name, ArtKindOf::Clip, frame});
        }
        c.children.push_back({"dayMC/clip/day_text", ArtKindOf::Text, frame});
        c.children.push_back({"dayMC/clip/day_shadow", ArtKindOf::Text, frame});
    }
    EXPECT_ART_CONTRACT(runtime->art(), "startDayMC", c);
    // A full-stage backdrop takes the mouse, so the HUD under it gets no clicks.
    host::Stage s(640, 480, 30);
    s.addChild(clip);
    // Two points near opposite corners and the centre stand for the whole stage. The hit may be
    // the clip itself or anything inside it.
    for (auto [x, y] : {std::pair{5.0, 5.0}, {635.0, 475.0}, {320.0, 240.0}}) {
        host::DisplayObject* hit = s.hitTarget(x, y);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == clip.get() || clip->contains(*hit)) << x << "," << y;
    }
    EXPECT_GT(runtime->art().createClip("startday_board")->totalFrames(), 1);
}

TEST_F(StartDay, DayTextWorkerAndFigures) {
    buildLaterDay(12);
    game->userData->whichCharacter = "nolla";
    game->userData->wearingHat = "crown";
    // The worker and hat were changed after the day was built, so the scene is opened anew to be
    // dressed from the current values.
    game->removeStartDayPanel();
    game->showStartDayScreen();
    // The highest child index is drawn last, so the scene lies above everything else in the
    // overlay.
    EXPECT_EQ(screen().clip->parent(), game->gameOverlay.get());
    EXPECT_EQ(game->gameOverlay->getChildIndex(*screen().clip),
              game->gameOverlay->numChildren() - 1);
    EXPECT_EQ(screen().clip->findAs<host::TextField>("dayMC/clip/day_text")->text(), "12");
    EXPECT_EQ(screen().clip->findAs<host::TextField>("dayMC/clip/day_shadow")->text(), "12");
    EXPECT_FALSE(figure("pelton")->visible());
    EXPECT_TRUE(figure("nolla")->visible());
    // The worker who is not chosen is hidden but still sent to the walking label. The hat,
    // however, goes only onto the chosen one, as the empty holder below shows.
    EXPECT_EQ(figure("pelton")->currentLabel(), "walkstartday");
    auto* front = screen().clip->findAs<host::DisplayObjectContainer>("nolla/hat_front");
    ASSERT_EQ(front->numChildren(), 1);
    EXPECT_EQ(front->getChildAt(0)->symbolName(), "hat_crown_front");
    EXPECT_EQ(
        screen().clip->findAs<host::DisplayObjectContainer>("pelton/hat_front")->numChildren(), 0);

    // The first lineup entry crosses and the second peeks. The foreground figure comes from a
    // separate draw, which the screen keeps in foregroundCustomer.
    const auto& lineup = manager().customerLineup;
    const auto clipName = [&](int n) { return game->customerData->getCustomerClipName(n); };
    EXPECT_EQ(bodyOf(figure("customercross")), "customer_" + clipName(lineup[0]) + "_body");
    EXPECT_EQ(bodyOf(figure("customerpeek")), "customer_" + clipName(lineup[1]) + "_body");
    const int fg = screen().foregroundCustomer;
    EXPECT_EQ(bodyOf(figure("customerfg")), "customer_" + clipName(fg) + "_body");
    EXPECT_EQ(figure("customercross")->currentLabel(), "walk");
    EXPECT_EQ(figure("customerfg")->currentLabel(), "walk");
    EXPECT_EQ(figure("customerpeek")->currentLabel(), "stand");
    EXPECT_EQ(game->soundManager->fadingWhichTrack, tacoGame::Music::None);
}

// Over many days: the foreground customer is never one of the first two, any roster customer
// can come, and the figures are left out about as often as the draws say.
TEST_F(StartDay, RandomPicks) {
    buildLaterDay(2);
    game->removeStartDayPanel();
    const auto& lineup = manager().customerLineup;
    std::set<int> seen;
    int crossOut = 0, fgOut = 0, peekOut = 0, carShown = 0;
    const int days = 300;
    for (int i = 0; i < days; ++i) {
        game->showStartDayScreen();
        const int fg = screen().foregroundCustomer;
        EXPECT_NE(fg, lineup[0]);
        EXPECT_NE(fg, lineup[1]);
        EXPECT_GE(fg, 1);
        EXPECT_LE(fg, 54);
        seen.insert(fg);
        crossOut += figure("customercross")->visible() ? 0 : 1;
        const bool fgShown = figure("customerfg")->visible();
        fgOut += fgShown ? 0 : 1;
        peekOut += figure("customerpeek")->visible() ? 0 : 1;
        carShown += screen().clip->getChildByName("car")->visible() ? 1 : 0;
        // The car takes the foreground figure's place: exactly one of the two is visible on each
        // day. That is why carShown must equal fgOut exactly, with no margin.
        EXPECT_NE(fgShown, screen().clip->getChildByName("car")->visible());
        const int board = figure("board")->currentFrame();
        EXPECT_GE(board, 1);
        EXPECT_LE(board, figure("board")->totalFrames());
        // The screen is taken apart before its pointer is dropped, so each pass starts with no
        // scene left in the overlay.
        screen().destroy();
        game->startDayScreen.reset();
    }
    // Leaving out the first two of 54 roster numbers gives 52 candidates, so more than 40
    // different ones in 300 days allows for some that never came up.
    EXPECT_GT(seen.size(), 40u);
    // The margin is a share of the days: 0.2 give or take 0.08 means between 36 and 84 hidden days
    // out of 300.
    EXPECT_NEAR(crossOut / double(days), 0.2, 0.08);
    EXPECT_NEAR(fgOut / double(days), 0.6, 0.08);
    EXPECT_NEAR(peekOut / double(days), 0.4, 0.08);
    EXPECT_EQ(carShown, fgOut);
}

TEST_F(StartDay, FrameRulesAndTheHandOver) {
    buildDay(1);
    auto* cross = figure("customercross");
    ASSERT_NE(dynamic_cast<customerMC*>(cross), nullptr);
    cross->setVisible(false);  // hidden figures are sent to their labels all the same
    const int last = screen().clip->totalFrames();
    // Ticks up to the frame itself instead of counting, so the check holds if the constant moves.
    // The label must have changed by the time that frame is reached.
    while (screen().clip->currentFrame() < StartDayScreen::standFrame) {
        stage->tick();
    }
    EXPECT_EQ(cross->currentLabel(), "stand");
    while (screen().clip->currentFrame() < StartDayScreen::overjoyedFrame) {
        stage->tick();
    }
    EXPECT_EQ(cross->currentLabel(), "overjoyed");
    EXPECT_FALSE(game->controls->cycleAttached());  // no arrivals before the last frame
    EXPECT_EQ(manager().totalCustomers, 0);
    // A shared pointer keeps the rig alive past the end of the scene. The raw cross pointer does
    // not own it and is not used after the hand-over.
    auto rig = std::dynamic_pointer_cast<host::MovieClip>(
        screen().clip->getChildByName("customercross")->shared_from_this());
    // One tick advances one frame, so the hand-over falls on the very tick that reaches the last
    // frame.
    EXPECT_EQ(runToTheEnd(), last - StartDayScreen::overjoyedFrame);
    EXPECT_TRUE(game->controls->cycleAttached());
    EXPECT_EQ(game->startDayScreen, nullptr);
    EXPECT_EQ(rig->child<host::DisplayObjectContainer>("body")->numChildren(), 0);
    EXPECT_EQ(rig->root(), rig.get());  // off the overlay
}

// Fails without the mend: a lineup without a second entry read past its end.
TEST_F(StartDay, AFigureWithoutALineupEntryIsHidden) {
    buildLaterDay(2);
    game->removeStartDayPanel();
    manager().customerLineup = {3};
    // The peeking figure is also left out at random on about 0.4 of the days, so a single pass
    // could succeed by chance. Twenty hidden passes in a row by luck alone are next to impossible.
    for (int i = 0; i < 20; ++i) {
        game->showStartDayScreen();
        EXPECT_FALSE(figure("customerpeek")->visible());
        EXPECT_EQ(bodyOf(figure("customerpeek")), "");
        ticks(30);  // stays hidden as the scene plays
        EXPECT_FALSE(figure("customerpeek")->visible());
        EXPECT_NE(screen().foregroundCustomer, 3);
        screen().destroy();
        game->startDayScreen.reset();
    }
}

}  // namespace
