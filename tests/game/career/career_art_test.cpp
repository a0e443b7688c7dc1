// The contracts the career screens and the badge banner keep with their art: every part they
// look up, the frames they wait for and the labels they go to.
#include <gtest/gtest.h>

#include <string>

#include "game/support/ArtSuite.h"
#include "host/ArtLibrary.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "host/testing/ArtContract.h"
#include "tacoGame/data/UserData.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;

// Each test works in two steps: an ArtContract on the library symbol checks the parts that are
// looked up by path, then a clip created from that symbol is asked what a list of paths can't
// tell, such as stops, frame order, layer order or height.
class CareerArt : public tacoGame::testing::ArtSuite {
  protected:
    // A path that leads nowhere and a path to something other than a MovieClip both give null
    // here, with the path in the failure text. EXPECT does not end the test, so the null still
    // reaches the caller; where the pointer is used further, an ASSERT on it ends the test.
    static host::MovieClip* part(host::MovieClip& root, const char* path) {
        auto* found = dynamic_cast<host::MovieClip*>(root.find(path));
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Frames count from 1, so 1 and totalFrames() are the first and the last frame to ask for.
    static bool stopsOn(const host::MovieClip& clip, int frame) {
        return clip.timeline()->isStopFrame(frame);
    }
};

TEST_F(CareerArt, ResultsCarryTheRevealFrames) {
    ArtContract eod;
    eod.children = {
        {"taco/customers/customers_txt", ArtKindOf::Text},
        {"taco/waiting/waiting_txt", ArtKindOf::Text},
        {"taco/building/building_txt", ArtKindOf::Text},
        {"taco/grilling/grilling_txt", ArtKindOf::Text},
        {"taco/percent/percent_txt", ArtKindOf::Text},
        {"scoreclip/tips/today_txt", ArtKindOf::Text},
        {"scoreclip/tips/total_txt", ArtKindOf::Text},
        {"scoreclip/tips/wage_txt", ArtKindOf::Text},
        {"scoreclip/tips/payday_txt", ArtKindOf::Text},
        {"scoreclip/tips/fireworks", ArtKindOf::Clip},
        {"scoreclip/points/today_label", ArtKindOf::Any},
        {"scoreclip/points/today_txt", ArtKindOf::Text},
        {"scoreclip/points/total_label", ArtKindOf::Any},
        {"scoreclip/points/total_txt", ArtKindOf::Text},
        {"scoreclip/points/rank_txt", ArtKindOf::Text},
        {"scoreclip/points/rank_title", ArtKindOf::Text},
        {"scoreclip/points/fireworks", ArtKindOf::Clip},
        {"scoreclip/points/nextrank/nextrank_txt", ArtKindOf::Text},
        {"pelton/hat_front", ArtKindOf::Clip},
        {"pelton/hat_back", ArtKindOf::Clip},
        {"nolla/hat_front", ArtKindOf::Clip},
        {"nolla/hat_back", ArtKindOf::Clip},
        {"fader", ArtKindOf::Clip},
    };
    // The paths are relative to the symbol's root. Text, Clip and Button ask for that kind of
    // object; the two labels marked Any have to exist but may be of whatever kind the art uses.
    EXPECT_ART_CONTRACT(*lib, "endOfDayMC", eod);

    auto clip = lib->createClip("endOfDayMC");
    auto taco = part(*clip, "taco");
    auto score = part(*clip, "scoreclip");
    ASSERT_TRUE(taco && score);
    // The averages wait on frame 1 and end on a stop: the score clip starts at that last frame.
    EXPECT_TRUE(stopsOn(*taco, 1));
    EXPECT_TRUE(stopsOn(*taco, taco->totalFrames()));
    // The reveal runs while the score clip rests on 34; "raise" lies after it and plays out to
    // a last frame that ends the screen.
    EXPECT_TRUE(stopsOn(*score, 1));
    EXPECT_TRUE(stopsOn(*score, 34));
    ASSERT_TRUE(score->hasLabel("raise"));
    // Jumping to the label is how the test learns its frame number, which currentFrame() then
    // gives as the start of the loop below.
    score->gotoAndPlay("raise");
    EXPECT_GT(score->currentFrame(), 34);
    // The last frame is left out because it ends the screen and may well stop. A stop on an
    // earlier frame would hold the clip there, and the screen would never be left.
    for (int f = score->currentFrame(); f < score->totalFrames(); ++f) {
        EXPECT_FALSE(stopsOn(*score, f)) << "frame " << f;
    }
    for (const char* worker : {"pelton", "nolla"}) {
        auto w = part(*clip, worker);
        ASSERT_TRUE(w);
        // The three score labels are the strings that EndOfDayScreen::moodFor returns, and
        // "levelup" is the label a worker goes to at a rank-up. Both workers need the full set.
        for (const char* label : {"stand", "score happy", "score ok", "score sad", "levelup"}) {
            EXPECT_TRUE(w->hasLabel(label)) << worker << " " << label;
        }
    }
    EXPECT_TRUE(part(*clip, "fader")->hasLabel("fadeout"));
    // The stop keeps the fireworks still until the rank reveal starts them; without it they would
    // play from the moment the clip is on the stage.
    EXPECT_TRUE(stopsOn(*part(*clip, "scoreclip/points/fireworks"), 1));
}

TEST_F(CareerArt, PreDayPanelRestsOnTenAndHidesAfterIt) {
    ArtContract panel;
    panel.children = {
        {"board/rank_txt", ArtKindOf::Text},     {"board/ranktitle_txt", ArtKindOf::Text},
        {"board/nextrank_txt", ArtKindOf::Text}, {"board/tips_txt", ArtKindOf::Text},
        {"board/payday_txt", ArtKindOf::Text},   {"fader", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "startDayPanelMC", panel);
    auto clip = lib->createClip("startDayPanelMC");
    EXPECT_TRUE(stopsOn(*clip, 10));
    // Nothing may stop the board on its way in: a stop on frame 4, say, would leave it short of
    // its rest on 10.
    for (int f = 1; f < 10; ++f) {
        EXPECT_FALSE(stopsOn(*clip, f)) << "frame " << f;
    }
    ASSERT_TRUE(clip->hasLabel("hide"));
    clip->gotoAndPlay("hide");
    // The label has to lie after the rest frame. Played from frame 10 or earlier, the way out
    // would run into the stop on 10 again.
    EXPECT_GT(clip->currentFrame(), 10);
    // The panel sends frame 21 on to 22; the last frame runs the choice.
    EXPECT_GE(clip->totalFrames(), 22);
    for (int f = clip->currentFrame(); f < clip->totalFrames(); ++f) {
        EXPECT_FALSE(stopsOn(*clip, f)) << "frame " << f;
    }
    EXPECT_TRUE(part(*clip, "fader")->hasLabel("quickfadeout"));
}

TEST_F(CareerArt, PayDayStarburstWaitsOnFrameOne) {
    ArtContract pay;
    pay.children = {{"starburst/burst/money", ArtKindOf::Text},
                    {"pelton/hat_front", ArtKindOf::Clip},
                    {"pelton/hat_back", ArtKindOf::Clip},
                    {"nolla/hat_front", ArtKindOf::Clip},
                    {"nolla/hat_back", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "payday_screen", pay);
    auto clip = lib->createClip("payday_screen");
    EXPECT_GT(clip->totalFrames(), 40);  // the coins come on frame 40
    EXPECT_TRUE(stopsOn(*clip, clip->totalFrames()));
    // The starburst has to hold its first frame while the screen around it plays on to frame 40,
    // where it is opened.
    EXPECT_TRUE(stopsOn(*part(*clip, "starburst"), 1));
    EXPECT_TRUE(part(*clip, "pelton")->hasLabel("payday"));
    EXPECT_TRUE(part(*clip, "nolla")->hasLabel("payday"));
}

TEST_F(CareerArt, NewItemCardHasAPictureLabelPerItem) {
    ArtContract card;
    card.children = {{"circleMC/customername", ArtKindOf::Text},
                     {"circleMC/topping/inside", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "newtopping_screen", card);
    auto clip = lib->createClip("newtopping_screen");
    EXPECT_TRUE(stopsOn(*clip, clip->totalFrames()));
    auto inside = part(*clip, "circleMC/topping/inside");
    ASSERT_TRUE(inside);
    // The ids come from the game's own list, so an id added to toppingIndexes fails here until the
    // art has a picture label for it. EXPECT keeps the loop going, so one run names each missing
    // label.
    for (std::string_view id : tacoGame::UserData::toppingIndexes) {
        EXPECT_TRUE(inside->hasLabel(id)) << id;
    }
}

TEST_F(CareerArt, NewCustomerCardsEndOnAStopAndShowTheGoldSeal) {
    ArtContract card;
    card.children = {{"circleMC/customername", ArtKindOf::Text}};
    EXPECT_ART_CONTRACT(*lib, "newcustomer_screen", card);
    ArtContract notice;
    notice.children = {{"sealMC/seal", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "newcustomer_nozanbo", notice);
    // The two symbols stand in for each other: the first names a customer, the second is the
    // notice with the seal. Both have to come to rest at their end.
    for (const char* name : {"newcustomer_screen", "newcustomer_nozanbo"}) {
        auto clip = lib->createClip(name);
        EXPECT_TRUE(stopsOn(*clip, clip->totalFrames())) << name;
    }
    auto notes = lib->createClip("newcustomer_nozanbo");
    auto seal = part(*notes, "sealMC/seal");
    ASSERT_TRUE(seal);
    EXPECT_GE(seal->totalFrames(), 3);  // frame 3: gold
    // The seal's animation starts from frame 2 and does not loop back.
    auto sealMC = part(*notes, "sealMC");
    EXPECT_TRUE(stopsOn(*sealMC, 1));
    EXPECT_TRUE(stopsOn(*sealMC, sealMC->totalFrames()));
}

TEST_F(CareerArt, ShopPanelsTurnPagesAndShowEveryTag) {
    ArtContract shop;
    shop.children = {{"tips_txt", ArtKindOf::Text},
                     {"next_btn", ArtKindOf::Button},
                     {"prev_btn", ArtKindOf::Button},
                     {"panels", ArtKindOf::Clip}};
    // Six panels with seven parts each add 42 entries to the four above. For k = 1 the prefix is
    // "panels/panel1/", which gives "panels/panel1/title_txt" and so on.
    for (int k = 1; k <= 6; ++k) {
        const std::string p = "panels/panel" + std::to_string(k) + "/";
        for (const char* text : {"title_txt", "info_txt", "effect_txt", "price_txt"}) {
            shop.children.push_back({p + text, ArtKindOf::Text});
        }
        shop.children.push_back({p + "purchase_btn", ArtKindOf::Button});
        shop.children.push_back({p + "thumb", ArtKindOf::Clip});
        shop.children.push_back({p + "cover", ArtKindOf::Clip});
    }
    EXPECT_ART_CONTRACT(*lib, "upgradeShopMC", shop);

    auto clip = lib->createClip("upgradeShopMC");
    auto panels = part(*clip, "panels");
    ASSERT_TRUE(panels);
    // The exact count matters, not just a minimum: the timeline has two stretches, and the second
    // one has its refill on the very last frame.
    EXPECT_EQ(panels->totalFrames(), 22);  // refills on 11 and 22
    EXPECT_TRUE(stopsOn(*panels, 6));
    EXPECT_TRUE(stopsOn(*panels, 17));
    ArtContract pages;
    // Each label sits on the frame right after a stop, 7 after 6 and 18 after 17, so a page turn
    // leaves the rest frame at once. Frames 7 to 17 hold the refill on 11, frames 18 to 22 the one
    // on 22.
    pages.labels = {{"nextset", 7}, {"prevset", 18}};
    EXPECT_ART_CONTRACT(*lib, "shop_panelsMC", pages);
    // (Its thumbnail's labels by tag: career_screens_test, against the catalogue.)
    // The cover lies above the buy button, so a bought panel's button takes no click.
    auto& panel1 = *part(*panels, "panel1");
    // A higher child index is drawn later and gets the mouse first.
    EXPECT_GT(panel1.getChildIndex(*panel1.find("cover")),
              panel1.getChildIndex(*panel1.find("purchase_btn")));
}

TEST_F(CareerArt, BannerHoldsTheBadgeTextsAndSixtyThumbnails) {
    ArtContract banner;
    banner.children = {{"panel/title_txt", ArtKindOf::Text},
                       {"panel/description_txt", ArtKindOf::Text},
                       {"panel/reward_txt", ArtKindOf::Text},
                       {"panel/thumb", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "badgeDropdownMC", banner);
    ArtContract thumbs;
    // Sixty is also the number of entries the pay day test in career_screens_test gives
    // medalsEarned.
    thumbs.frames = 60;
    EXPECT_ART_CONTRACT(*lib, "badge_thumbMC", thumbs);
    auto clip = lib->createClip("badgeDropdownMC");
    // Half a pixel of slack over the drop; a taller banner would not be moved by its full height.
    EXPECT_LE(clip->height(), 48.5);  // it drops by 48 pixels
}

}  // namespace
