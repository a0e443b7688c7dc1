// The art contracts the HUD, the training overlay and the day's shells rely on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/support/ArtSuite.h"
#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/testing/ArtContract.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;

class HudArt : public tacoGame::testing::ArtSuite {};

TEST_F(HudArt, HudHasEveryNamedChildOfItsKind) {
    ArtContract hud;
    for (const char* b : {"order_btn", "grill_btn", "build_btn", "pause_btn", "menu_btn",
                          "mute_btn", "unmute_btn"}) {
        hud.children.push_back({b, ArtKindOf::Button});
    }
    for (const char* c : {"order_ring", "grill_ring", "build_ring", "transition", "doorchime_alert",
                          "blue_timer", "yellow_timer", "red_timer", "pausedBG", "ticket_holder"}) {
        hud.children.push_back({c, ArtKindOf::Clip});
    }
    // A slash steps into a child, so this asks for num_txt inside the doorchime_alert clip.
    hud.children.push_back({"doorchime_alert/num_txt", ArtKindOf::Text});
    hud.children.push_back({"fps_txt", ArtKindOf::Text});
    EXPECT_ART_CONTRACT(*lib, "hudMC", hud);
}

TEST_F(HudArt, CoverAlertsAndRingsLetClicksThrough) {
    auto hud = lib->createClip("hudMC");
    for (const char* name :
         {"transition", "pausedBG", "doorchime_alert", "blue_timer", "yellow_timer", "red_timer",
          "order_ring", "grill_ring", "build_ring", "fps_txt"}) {
        auto* obj = hud->getChildByName(name);
        // Both assertions are fatal because mouseEnabled can only be asked of a child that exists
        // and is interactive; a null would crash instead of failing with the child's name.
        ASSERT_NE(obj, nullptr) << name;
        ASSERT_NE(obj->asInteractive(), nullptr) << name;
        EXPECT_FALSE(obj->asInteractive()->mouseEnabled()) << name;
    }
    // The other half of the rule: switching the mouse off for the whole HUD would pass the loop
    // above, so the buttons must still take it.
    for (const char* name : {"order_btn", "grill_btn", "build_btn", "pause_btn", "menu_btn",
                             "mute_btn", "unmute_btn"}) {
        EXPECT_TRUE(hud->getChildByName(name)->asInteractive()->mouseEnabled()) << name;
    }
}

TEST_F(HudArt, TrainingClipHasAFramePerStepThenTheTips) {
    ArtContract training;
    training.frames = 31;
    // The labels name the last five frames, 27 to 31; frames 1 to 26 have none in this list.
    training.labels = {
        {"chicken", 27}, {"cut", 28}, {"ribbon", 29}, {"critic", 30}, {"closer", 31}};
    // The third value is the frame on which the child is looked for. The sample takes both ends
    // and both sides of the step from 26 to 27, where the labelled frames start.
    for (int frame : {1, 13, 25, 26, 27, 31}) {
        training.children.push_back({"warningMC", ArtKindOf::Clip, frame});
    }
    EXPECT_ART_CONTRACT(*lib, "trainingMC", training);

    auto clip = lib->createClip("trainingMC");
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());  // rests on frame 1 until a step moves it

    ArtContract warning;
    warning.labels = {{"hidden", 0}, {"waitmove", 0}, {"waitflip", 0}};
    EXPECT_ART_CONTRACT(*lib, "warningMC", warning);
    auto w = lib->createClip("warningMC");
    // A fresh clip must rest on the hidden label, otherwise a warning would show as soon as the
    // clip is placed.
    EXPECT_EQ(w->currentLabel(), "hidden");
    EXPECT_FALSE(w->isPlaying());
}

TEST_F(HudArt, BorderAndStationShells) {
    EXPECT_ART_CONTRACT(*lib, "border_overlay", ArtContract{});
    for (const char* station : {"orderScreenMC", "takeOrderMC", "giveOrderMC"}) {
        ArtContract c;
        // Two workers with two hat parts each make four paths per station, from pelton/hat_front
        // to nolla/hat_back.
        for (const char* worker : {"pelton", "nolla"}) {
            c.children.push_back({std::string(worker) + "/hat_front", ArtKindOf::Clip});
            c.children.push_back({std::string(worker) + "/hat_back", ArtKindOf::Clip});
        }
        EXPECT_ART_CONTRACT(*lib, station, c);
    }
    ArtContract give;
    // giveOrderMC is checked a second time because the loop's contract asks only for hats;
    // burger_holder is the clip a finished taco is placed in for serving.
    give.children = {{"burger_holder", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "giveOrderMC", give);
    EXPECT_ART_CONTRACT(*lib, "grillScreenMC", ArtContract{});
    EXPECT_ART_CONTRACT(*lib, "buildScreenMC", ArtContract{});
}

}  // namespace
