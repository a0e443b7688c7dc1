// The contracts the menu library, the start-up screens and the intro keep with their art.
#include <gtest/gtest.h>

#include <string>

#include "game/support/ArtSuite.h"
#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/testing/ArtContract.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;

// The fixture adds nothing to ArtSuite. Its tests look up every symbol by name through the
// inherited lib, so a renamed symbol has to be renamed here too.
class MenuArtContract : public tacoGame::testing::ArtSuite {};

// The depths are those of the deepest bands a screen settles on, 73 at the top and 120 at the
// bottom. A top panel rests at y = band - height, so art 100 high rests at -27; art shallower than
// 73 would rest below 0 and leave a gap at the stage's upper edge. The art must also start at y 0
// for that sum to hold.
TEST_F(MenuArtContract, PanelsAreFullWidthAndDeepEnoughForEveryBand) {
    auto top = lib->createClip("api_menu_top_panel");
    auto bottom = lib->createClip("api_menu_bottom_panel");
    EXPECT_DOUBLE_EQ(top->width(), 640);
    EXPECT_GE(top->height(), 73);
    EXPECT_DOUBLE_EQ(top->getBounds(nullptr).y, 0);
    EXPECT_DOUBLE_EQ(bottom->width(), 640);
    EXPECT_GE(bottom->height(), 120);
}

TEST_F(MenuArtContract, ButtonPiecesHaveStatesAndThePieceWidths) {
    ArtContract piece;
    // Unlike most labels in these contracts, these two are tied to exact frames, 1 and 2, and the
    // loop below visits the same two by number.
    piece.labels = {{"up", 1}, {"disabled", 2}};
    struct Skin {
        const char* name;
        double width;
        bool overlay;
    };
    for (const Skin& skin : {Skin{"smallbutton", 16, true}, Skin{"largebutton", 23, true},
                             Skin{"redbutton", 16, false}}) {
        for (const char* part : {"left", "middle", "right"}) {
            const std::string name = std::string("api_") + skin.name + "_" + part;
            EXPECT_ART_CONTRACT(*lib, name, piece);
            auto clip = lib->createClip(name);
            // A clip measures what its current frame draws, so both states are visited in turn.
            // Equal widths and a left edge at 0 mean that a button keeps its size and its joints
            // when it is disabled.
            for (int frame : {1, 2}) {
                clip->gotoAndStop(frame);
                EXPECT_DOUBLE_EQ(clip->width(), skin.width) << name << " frame " << frame;
                EXPECT_DOUBLE_EQ(clip->getBounds(nullptr).x, 0) << name;
            }
            // Only the small and large skins come with overlays, named after the piece, as in
            // api_smallbutton_left_overlay. An overlay as wide as its piece covers it without
            // spilling onto the neighbour.
            if (skin.overlay) {
                auto over = lib->createClip(name + "_overlay");
                EXPECT_DOUBLE_EQ(over->width(), skin.width) << name << "_overlay";
            }
        }
    }
}

TEST_F(MenuArtContract, LogosMuteButtonsAndBackgroundsExist) {
    for (const char* clip :
         {"startgame_bg", "quen_logo_small", "quen_logo_large", "license_logo_small",
          "license_logo_large", "developedby_tag", "api_getthisgame_button"}) {
        EXPECT_EQ(lib->kindOf(clip), host::ArtKind::Clip) << clip;
    }
    // The mute pair must be button symbols, not clips like the art above, so the kind is checked
    // as well as the name.
    for (const char* button : {"api_mute_btn", "api_unmute_btn"}) {
        EXPECT_EQ(lib->kindOf(button), host::ArtKind::Button) << button;
    }
    // The raised start button's background covers the 184-wide button 13 left and 5 up.
    auto bg = lib->createClip("startgame_bg");
    // 13 on each side makes 210. With the button at x 228 the background runs from 215 to 425,
    // which is 13 past the button's right edge at 412.
    EXPECT_GE(bg->width(), 184 + 26);
}

TEST_F(MenuArtContract, ScorePanel) {
    ArtContract c;
    // A slash steps into a nested child, so message/message_txt is a field inside the message
    // clip. Entries without a kind, such as close_btn and the tabs, are listed by path alone.
    c.children = {{"bg", ArtKindOf::Clip},
                  {"close_btn"},
                  {"entername", ArtKindOf::Clip},
                  {"entername/input_txt", ArtKindOf::Text},
                  {"message", ArtKindOf::Clip},
                  {"message/message_txt", ArtKindOf::Text},
                  {"message/spinner"},
                  {"content", ArtKindOf::Clip}};
    for (const char* tab :
         {"today_btn", "weekly_btn", "monthly_btn", "alltime_btn", "next_btn", "prev_btn"}) {
        // The prefix is made a std::string first because two character pointers cannot be added.
        c.children.push_back({std::string("content/") + tab});
    }
    EXPECT_ART_CONTRACT(*lib, "quendral_highscoresMC", c);
    ArtContract bg;
    bg.labels = {{"large", 0}, {"small", 0}};
    EXPECT_ART_CONTRACT(*lib, "hs_bgMC", bg);
}

TEST_F(MenuArtContract, LoadingAndLogoClips) {
    ArtContract loading;
    loading.labels = {{"animout", 0}};
    // The third value is the frame to look on. The loader bar is listed a second time for frame
    // 28, so it must still be there, under the same name, that far into the clip.
    loading.children = {{"loader_bar", ArtKindOf::Clip},
                        {"loader_bar/percent_txt", ArtKindOf::Text},
                        {"loader_bar", ArtKindOf::Clip, 28}};
    EXPECT_ART_CONTRACT(*lib, "loadingMC", loading);
    auto clip = lib->createClip("loadingMC");
    EXPECT_GT(clip->totalFrames(), 28);
    const auto animout = clip->timeline()->frameOfLabel("animout");
    // The label may be absent, so this stops the test before the result is dereferenced. The
    // checks that follow then hold the order: frame 28, then animout, then at least one more frame
    // to play.
    ASSERT_TRUE(animout);
    EXPECT_GT(*animout, 28);
    EXPECT_LT(*animout, clip->totalFrames());

    ArtContract license;
    license.children = {{"btn"}};
    EXPECT_ART_CONTRACT(*lib, "licenseLogoMC", license);
    // A single frame would leave the licence logo nothing to play through.
    EXPECT_GT(lib->createClip("licenseLogoMC")->totalFrames(), 1);

    ArtContract maker;
    maker.labels = {{"stopframe", 0}};
    maker.children = {{"btn"}};
    EXPECT_ART_CONTRACT(*lib, "quendralLogoMC", maker);
}

TEST_F(MenuArtContract, LoadingAndLogoClipsReachTheirMarksByPlaying) {
    // No code moves these clips before the frame or label their screens wait for.
    for (const char* name : {"loadingMC", "licenseLogoMC", "quendralLogoMC"}) {
        // Each clip gets a stage of its own. The clip is never added to it: ticking the stage is
        // enough to move it on.
        host::Stage stage;
        auto clip = lib->createClip(name);
        ASSERT_TRUE(clip->isPlaying()) << name;
        int guard = 0;
        // The loop ends on the last frame, before the clip could wrap round to frame 1, or when
        // the clip stops itself. An early stop therefore shows up as a frame short of the last
        // one, and the guard turns a clip that never gets there into a failure, not a hang.
        while (clip->currentFrame() < clip->totalFrames() && clip->isPlaying() && guard++ < 5000) {
            stage.tick();
        }
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames()) << name;
    }
}

TEST_F(MenuArtContract, TitleScreen) {
    ArtContract c;
    // Credits children are addressed through the inside clip, so both levels of nesting are part
    // of the contract. The link buttons are plain clips here, not button symbols.
    c.children = {{"clouds", ArtKindOf::Clip},
                  {"iris", ArtKindOf::Clip},
                  {"fader", ArtKindOf::Clip},
                  {"credits", ArtKindOf::Clip},
                  {"credits/inside/dovan", ArtKindOf::Clip},
                  {"credits/inside/barlo", ArtKindOf::Clip},
                  {"credits/inside/links", ArtKindOf::Clip},
                  {"credits/inside/links/quendral3_btn", ArtKindOf::Clip},
                  {"credits/inside/links/zanboferrick_btn", ArtKindOf::Clip}};
    for (const char* b :
         {"quendral1_btn", "quendral2_btn", "tesk_btn", "facebook_btn", "twitter_btn"}) {
        c.children.push_back({std::string("credits/inside/") + b, ArtKindOf::Clip});
    }
    EXPECT_ART_CONTRACT(*lib, "splashScreenMC", c);
    ArtContract iris;
    iris.labels = {{"irisout", 0}};
    EXPECT_ART_CONTRACT(*lib, "splash_irisMC", iris);
    ArtContract looker;
    looker.labels = {{"lookatcredits", 0}};
    EXPECT_ART_CONTRACT(*lib, "credits_dovanMC", looker);
    // Both credits figures answer to the same label, so one contract serves the two.
    EXPECT_ART_CONTRACT(*lib, "credits_barloMC", looker);
    // The iris rests open on frame 1: nothing there may take the pointer.
    auto irisClip = lib->createClip("splash_irisMC");
    EXPECT_EQ(irisClip->numChildren(), 0);
    // The cloud strip tiles over 640 pixels and the credits panel covers the stage.
    EXPECT_GE(lib->createClip("splash_cloudsMC")->width(), 1280 - 80);
    // The size is exact, unlike the minimum for the clouds: 640 by 480 is the whole stage.
    auto credits = lib->createClip("splash_creditsMC");
    EXPECT_DOUBLE_EQ(credits->width(), 640);
    EXPECT_DOUBLE_EQ(credits->height(), 480);
}

TEST_F(MenuArtContract, SlotScreen) {
    ArtContract c;
    for (const char* panel : {"slots", "character", "entername"}) {
        c.children.push_back({panel, ArtKindOf::Clip});
    }
    // The slots count from 1, giving paths such as slots/slot1MC/textclip/rank_txt. Each of the
    // three must carry the same 11 entries, 4 texts and 7 clips.
    for (int n = 1; n <= 3; ++n) {
        const std::string slot = "slots/slot" + std::to_string(n) + "MC/";
        for (const char* text :
             {"name_txt", "textclip/points_txt", "textclip/rank_txt", "textclip/rank_title"}) {
            c.children.push_back({slot + text, ArtKindOf::Text});
        }
        for (const char* clip : {"textclip", "new_btn", "select_btn", "delete_btn", "confirmMC",
                                 "confirmMC/yes_btn", "confirmMC/no_btn"}) {
            c.children.push_back({slot + clip, ArtKindOf::Clip});
        }
    }
    // Both panels hold both figures, so character/pelton_panel/nolla is required as well as
    // character/pelton_panel/pelton.
    for (const char* worker : {"character/pelton_panel/", "character/nolla_panel/"}) {
        c.children.push_back({std::string(worker) + "select_btn", ArtKindOf::Clip});
        c.children.push_back({std::string(worker) + "name_txt", ArtKindOf::Text});
        c.children.push_back({std::string(worker) + "pelton", ArtKindOf::Clip});
        c.children.push_back({std::string(worker) + "nolla", ArtKindOf::Clip});
    }
    c.children.push_back({"entername/input_holder", ArtKindOf::Clip});
    c.children.push_back({"entername/input_holder/input_txt", ArtKindOf::Text});
    EXPECT_ART_CONTRACT(*lib, "slotSelectMC", c);

    // Panel convention: frame 1 out of sight, "show" rests inside the timeline, "hide" ends on
    // the last frame.
    ArtContract panel;
    // The labels alone do not show where the clips come to rest, so the loop below also plays each
    // panel through both moves.
    panel.labels = {{"show", 0}, {"hide", 0}};
    host::Stage stage;
    for (const char* name : {"slot_listMC", "slot_characterMC", "slot_enternameMC"}) {
        EXPECT_ART_CONTRACT(*lib, name, panel);
        auto clip = lib->createClip(name);
        // Show has to stop by itself within 60 ticks, past frame 1 and short of the end. Without a
        // stop of its own it would run on through the hide frames.
        clip->gotoAndPlay("show");
        for (int i = 0; i < 60 && clip->isPlaying(); ++i) {
            stage.tick();
        }
        EXPECT_GT(clip->currentFrame(), 1) << name;
        EXPECT_LT(clip->currentFrame(), clip->totalFrames()) << name;
        // Hide starts from its label and must halt on the very last frame. A clip that wrapped
        // round would be found on another frame or still playing when the 60 ticks run out.
        clip->gotoAndPlay("hide");
        for (int i = 0; i < 60 && clip->isPlaying(); ++i) {
            stage.tick();
        }
        EXPECT_EQ(clip->currentFrame(), clip->totalFrames()) << name;
    }
    ArtContract figure;
    figure.labels = {{"slotpose", 0}};
    // The two figures are separate symbols but must share the label.
    EXPECT_ART_CONTRACT(*lib, "slot_worker_pelton", figure);
    EXPECT_ART_CONTRACT(*lib, "slot_worker_nolla", figure);
}

TEST_F(MenuArtContract, IntroFilm) {
    ArtContract c;
    // The length is fixed because the scenes below are looked up by absolute frame: inserting or
    // cutting frames in the film shifts each scene after the change.
    c.frames = 1423;
    c.children = {{"skip_btn", ArtKindOf::Button},
                  {"intro_scene01", ArtKindOf::Clip},
                  {"introframe1", ArtKindOf::Clip, 2}};
    // Ties a scene to the film frame it must be found on. A scene marked perWorker has two frames,
    // the others have one.
    struct Span {
        const char* scene;
        int frame;
        bool perWorker;
    };
    const Span scenes[] = {{"intro_screen02", 257, true},   {"intro_screen03", 341, true},
                           {"intro_screen04", 397, true},   {"intro_screen05", 447, true},
                           {"intro_screen06", 494, true},   {"intro_screen07", 542, false},
                           {"intro_screen08", 599, true},   {"intro_screen09", 649, true},
                           {"intro_screen10", 705, true},   {"intro_screen11", 770, false},
                           {"intro_screen11b", 830, false}, {"intro_screen11c", 884, true},
                           {"intro_screen12", 948, true},   {"intro_screen13", 1038, true},
                           {"intro_screen14", 1137, true},  {"intro_screen15", 1191, true},
                           {"intro_screen16", 1237, true},  {"intro_screen17", 1296, true}};
    for (const Span& s : scenes) {
        c.children.push_back({s.scene, ArtKindOf::Clip, s.frame});
        // The scene's own length is checked on a separate clip made from its symbol, which bears
        // the same name as the child in the film.
        EXPECT_EQ(lib->createClip(s.scene)->totalFrames(), s.perWorker ? 2 : 1) << s.scene;
    }
    // The skip button is required again on the last frame, so it has to be there at both ends of
    // the film.
    c.children.push_back({"skip_btn", ArtKindOf::Button, 1423});
    EXPECT_ART_CONTRACT(*lib, "introMC", c);
    // The opening picture has two frames as well, but it is listed with the fixed children above
    // and so misses the loop's check.
    EXPECT_EQ(lib->createClip("introframe1")->totalFrames(), 2);
}

}  // namespace
