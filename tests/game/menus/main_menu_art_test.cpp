// The pause menu's art keeps what MainMenuScreen looks up and waits for: its sections and their
// parts, the badge pages' rest frames, a stop on every page of the manual, the gallery's
// thumbnail, and a thumbnail image pair for every clip name a customer can have.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/ArtLibrary.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/testing/ArtContract.h"
#include "tacoGame/data/customers/CustomerRoster.h"
#include "tacoGame/screens/MainMenuScreen.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;

// Compares the generated menu art with written-out expectations. Each test fills an ArtContract
// with the child paths, kinds, labels or frame counts a symbol must have and passes it to
// EXPECT_ART_CONTRACT, then creates the clip itself where behaviour such as resting, bounds or hit
// areas matters. Several lists are built from the game's own tables (menuSections, helpTopics,
// creditButtons, rosterRows), so a new entry there needs matching art before these tests pass. The
// fixture loads a fresh library for each test, so no clip or state carries over.
ArtContract framesOnly(int frames) {
    ArtContract c;
    c.frames = frames;
    return c;
}

class MainMenuArt : public ::testing::Test {
  protected:
    void SetUp() override {
        lib = std::make_unique<host::ArtLibrary>();
        lib->loadBuiltInArt(TAQUERIA_GENERATED_DIR);
    }
    std::unique_ptr<host::ArtLibrary> lib;
};

TEST_F(MainMenuArt, FrameSectionsAndInformationPage) {
    ArtContract menu;
    // A section's id doubles as the instance name of its clip, so a section added to the table
    // without such a child fails here.
    for (const auto& s : tacoGame::menuSections) {
        menu.children.push_back({std::string(s.id), ArtKindOf::Clip});
    }
    menu.children.push_back({"fader", ArtKindOf::Clip});
    menu.children.push_back({"confirmquit", ArtKindOf::Clip});
    menu.children.push_back({"confirmquit/buttons", ArtKindOf::Clip});
    // Paths are relative to the info page; the prefix is added below, giving for example
    // "info/tips/today_txt", and each slash steps into a nested child.
    for (const char* t :
         {"day/inside/day_txt", "tips/today_txt", "tips/total_txt", "tips/wage_txt",
          "tips/payday_txt", "points/today_txt", "points/total_txt", "points/rank_txt",
          "points/rank_title", "points/nextrank/nextrank_txt", "hat_tally_txt"}) {
        menu.children.push_back({std::string("info/") + t, ArtKindOf::Text});
    }
    menu.children.push_back({"info/points/fireworks", ArtKindOf::Clip});
    menu.children.push_back({"info/hat_left_btn", ArtKindOf::Button});
    menu.children.push_back({"info/hat_right_btn", ArtKindOf::Button});
    // Two workers with two holders each give four paths, from "info/pelton/hat_front" to
    // "info/nolla/hat_back".
    for (const char* worker : {"pelton", "nolla"}) {
        for (const char* holder : {"hat_front", "hat_back"}) {
            menu.children.push_back(
                {std::string("info/") + worker + "/" + holder, ArtKindOf::Clip});
        }
    }
    EXPECT_ART_CONTRACT(*lib, "mainmenuMC", menu);

    ArtContract fader;
    fader.labels = {{"fadein", 0}};
    EXPECT_ART_CONTRACT(*lib, "menu_fader", fader);
    for (const char* worker : {"menu_worker_pelton", "menu_worker_nolla"}) {
        ArtContract w;
        w.labels = {{"stand", 0}};
        EXPECT_ART_CONTRACT(*lib, worker, w);
    }
    // The fader and the fireworks rest until played; the backdrop covers the whole stage, so
    // nothing of the day below (the HUD's pause button included) takes a click.
    auto clip = lib->createClip("mainmenuMC");
    auto& fireworks = *clip->findAs<host::MovieClip>("info/points/fireworks");
    EXPECT_FALSE(fireworks.isPlaying());
    EXPECT_FALSE(clip->findAs<host::MovieClip>("fader")->isPlaying());
    // Measured in the clip's own coordinates. The far edges are compared as x + width and y +
    // height, because the art may start left of or above zero.
    const host::Rect b = clip->getBounds(clip.get());
    EXPECT_LE(b.x, 0);
    EXPECT_LE(b.y, 0);
    EXPECT_GE(b.x + b.width, 640);
    EXPECT_GE(b.y + b.height, 480);
    // A bounding box says nothing about gaps inside it, so nine points are also tried one by one:
    // near the edges and in the middle, three across by three down.
    for (double x : {5.0, 320.0, 635.0}) {
        for (double y : {5.0, 240.0, 475.0}) {
            EXPECT_TRUE(clip->hitTestPoint(x, y, true)) << x << "," << y;
        }
    }
}

TEST_F(MainMenuArt, GalleryPartsAndThumbnail) {
    ArtContract page;
    for (const char* c : {"thumbholder", "holder", "topfader", "sealMC", "typelabel"}) {
        page.children.push_back({c, ArtKindOf::Clip});
    }
    // Only the presence of the masker is required, not its kind.
    page.children.push_back({"masker", ArtKindOf::Any});
    for (const char* b : {"right_btn", "left_btn", "playnow_btn"}) {
        page.children.push_back({b, ArtKindOf::Button});
    }
    for (const char* t :
         {"name_txt", "firstvisit_txt", "orders_txt", "firstgame_txt", "favorites_txt"}) {
        page.children.push_back({t, ArtKindOf::Text});
    }
    for (int k = 1; k <= 5; ++k) {
        page.children.push_back({"star_" + std::to_string(k), ArtKindOf::Clip});
    }
    EXPECT_ART_CONTRACT(*lib, "menu_customersMC", page);

    ArtContract holder;
    // One frame for each of the seventeen colour names listed below; adding a colour means
    // changing both the number and the list.
    holder.frames = 17;
    for (const char* colour : {"bluepurple", "brown", "deepred", "dustyblue", "emerald", "fire",
                               "forest", "lightred", "lime", "midblue", "midred", "pink", "purple",
                               "seafoam", "skyblue", "yellow", "yelloworange"}) {
        holder.labels.emplace_back(colour, 0);
    }
    EXPECT_ART_CONTRACT(*lib, "menu_customer_holder", holder);
    // Every roster colour has its frame.
    for (const auto& row : tacoGame::rosterRows) {
        // The list above pins the art and this loop pins the data, so a roster row given a colour
        // the art lacks fails even while the contract passes.
        EXPECT_TRUE(lib->createClip("menu_customer_holder")->hasLabel(row.color)) << row.color;
    }
    EXPECT_ART_CONTRACT(*lib, "menu_customer_seal", framesOnly(3));
    EXPECT_ART_CONTRACT(*lib, "menu_customer_star", framesOnly(2));
    EXPECT_ART_CONTRACT(*lib, "menu_customer_typelabel", framesOnly(2));

    ArtContract thumb;
    thumb.children = {
        {"inside", ArtKindOf::Clip}, {"star", ArtKindOf::Clip}, {"btn", ArtKindOf::Button}};
    EXPECT_ART_CONTRACT(*lib, "menu_customer_thumb", thumb);
    // The contract for the thumbnail only requires that a star clip exists, so its two frames are
    // checked on the nested clip itself.
    EXPECT_EQ(
        lib->createClip("menu_customer_thumb")->findAs<host::MovieClip>("star")->totalFrames(), 2);
    // The strip starts where page 1 shows.
    EXPECT_DOUBLE_EQ(lib->createClip("menu_customersMC")->find("thumbholder")->x(),
                     tacoGame::MainMenuScreen::customerStartX);
}

TEST_F(MainMenuArt, BothThumbnailImagesForEveryClipName) {
    std::vector<std::string> names;
    for (const auto& row : tacoGame::rosterRows) {
        // This clip name stands for either of two customers and has no picture of its own name, so
        // it is replaced by both of theirs.
        if (row.clipName == "CorvinOrWynna") {
            names.emplace_back("Corvin");
            names.emplace_back("Wynna");
        } else {
            names.emplace_back(row.clipName);
        }
    }
    for (const std::string& name : names) {
        // The gallery shows the _t1 picture for a met customer and _t2 for one not met yet, so a
        // name needs both, for example "customer_Corvin_t1.png" and "customer_Corvin_t2.png".
        for (const char* suffix : {"_t1.png", "_t2.png"}) {
            const std::string image = "customer_" + name + suffix;
            // These two are ASSERTs because the size checks below dereference the bitmap and its
            // data.
            ASSERT_TRUE(lib->has(image)) << image;
            auto bitmap = std::dynamic_pointer_cast<host::Bitmap>(lib->create(image));
            ASSERT_TRUE(bitmap && bitmap->bitmapData()) << image;
            // Small enough for the grid: thumbnails stand 41 apart, rows 55.
            EXPECT_LE(bitmap->bitmapData()->width(), 36) << image;
            // Both limits leave a gap of five between neighbours: 41 - 36 across and 55 - 50 down.
            EXPECT_LE(bitmap->bitmapData()->height(), 50) << image;
        }
    }
}

TEST_F(MainMenuArt, BadgePagesRestOnTheirLastFrames) {
    ArtContract medals;
    medals.children = {{"next_btn", ArtKindOf::Button},
                       {"prev_btn", ArtKindOf::Button},
                       {"total_txt", ArtKindOf::Text},
                       {"page_txt", ArtKindOf::Text},
                       {"panel", ArtKindOf::Clip}};
    // A page shows ten badges in panels numbered from 1, so badge 0 of a page sits in panel1.
    for (int k = 1; k <= 10; ++k) {
        const std::string p = "panel/panel" + std::to_string(k);
        for (const char* t : {"/title_txt", "/description_txt", "/reward_txt"}) {
            medals.children.push_back({p + t, ArtKindOf::Text});
        }
        medals.children.push_back({p + "/thumb", ArtKindOf::Clip});
        medals.children.push_back({p + "/earned", ArtKindOf::Any});
    }
    EXPECT_ART_CONTRACT(*lib, "menu_medalsMC", medals);
    // One frame for each of the sixty badges: the menu shows badge k on frame k + 1.
    EXPECT_ART_CONTRACT(*lib, "badge_thumbMC", framesOnly(60));

    // Each arrival and departure runs to its labelled last frame and rests there.
    host::Stage stage;
    // The clip is put on a stage so that the ticks below move it forward.
    auto panel = lib->createClip("menu_badge_pages");
    stage.addChild(panel);
    for (const auto& [from, to] :
         std::vector<std::pair<const char*, const char*>>{{"innext", "innextframe"},
                                                          {"inprev", "inprevframe"},
                                                          {"outnext", "outnextframe"},
                                                          {"outprev", "outprevframe"}}) {
        panel->gotoAndPlay(from);
        // The cap of thirty ticks ends the loop for an animation that never stops; the check after
        // it then reports the label instead of the test hanging.
        for (int i = 0; i < 30 && panel->isPlaying(); ++i) {
            stage.tick();
        }
        EXPECT_FALSE(panel->isPlaying()) << from;
        EXPECT_EQ(panel->currentLabel(), to) << from;
        // The current label still holds on frames after the labelled one, so this second check
        // pins the clip to the very frame that carries the label.
        EXPECT_EQ(panel->currentFrameLabel(), to) << from;
    }
}

TEST_F(MainMenuArt, ManualStopsOnEveryPageAndCreditsHaveTheirButtons) {
    ArtContract help;
    help.children = {{"panel/next_btn", ArtKindOf::Button},
                     {"panel/prev_btn", ArtKindOf::Button},
                     {"panel/main_btn", ArtKindOf::Button},
                     {"inside", ArtKindOf::Clip}};
    for (auto topic : tacoGame::helpTopics) {
        help.children.push_back({"inside/" + std::string(topic) + "_btn", ArtKindOf::Button});
    }
    EXPECT_ART_CONTRACT(*lib, "menu_helpMC", help);

    auto inside = lib->createClip("menu_help_inside");
    // A new manual clip has to show its menu page without being sent there.
    EXPECT_EQ(inside->currentFrameLabel(), "menu");
    for (auto topic : tacoGame::helpTopics) {
        EXPECT_TRUE(inside->hasLabel(std::string(topic))) << topic;
    }
    // Frames count from 1. Each is entered with gotoAndPlay, so a page without a stop of its own
    // shows up as still playing.
    for (int f = 1; f <= inside->totalFrames(); ++f) {
        inside->gotoAndPlay(f);
        EXPECT_FALSE(inside->isPlaying()) << "page " << f;
    }

    ArtContract credits;
    for (const char* figure : {"dovan", "barlo"}) {
        credits.children.push_back({figure, ArtKindOf::Clip});
    }
    for (auto b : tacoGame::creditButtons) {
        credits.children.push_back({std::string(b), ArtKindOf::Any});
    }
    credits.children.push_back({"links", ArtKindOf::Clip});
    EXPECT_ART_CONTRACT(*lib, "menu_creditsMC", credits);
    for (const char* figure : {"credits_dovanMC", "credits_barloMC"}) {
        // The menu test expects a figure to be on this label once the credits have been opened.
        EXPECT_TRUE(lib->createClip(figure)->hasLabel("lookatcredits")) << figure;
    }
}

}  // namespace
