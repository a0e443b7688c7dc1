// The grill's art contracts: the names, labels, frames, children and geometry the station, the
// pans and the tools rely on. Several of them are game timing or game geometry (the actions'
// lengths, the pour's frames, the shell slots' drop ranges), so they are pinned here.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/support/ArtSuite.h"
#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/Timeline.h"
#include "host/testing/ArtContract.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/models/Pan.h"
#include "tacoGame/screens/GrillScreen.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;
using tacoGame::GrillScreen;
using tacoGame::MeatManager;
using tacoGame::Pan;

// Loads the grill's clips from the art library and checks them against what the station, pan and
// meat code relies on. Each test builds its own clips from `lib`, so the tests share only the two
// name lists here and the cut limits read from the cooking table, and their order does not matter.
// Most expected sizes and frames come from constants in Pan, GrillScreen and MeatManager, so
// changing a constant without the art, or the art without the constant, fails here. The shell slot
// test goes furthest: it plays the slots on a stage and then compares their places with where a
// held pan can reach.
const char* const meats[] = {"beef", "chicken", "pork", "steak"};
const char* const shells[] = {"hard", "pita", "soft"};

class GrillArt : public tacoGame::testing::ArtSuite {
  protected:
    // Searches the cooking table row by row. A meat without a row gives -1, so a loop from 0 up to
    // this limit does not run for it, and any clip index found for it is over the limit.
    static int maxCuts(const std::string& meat) {
        for (const auto& row : MeatManager::cookingTable()) {
            if (row.meatId == meat) {
                return row.maxCuts;
            }
        }
        return -1;
    }
};

TEST_F(GrillArt, StationHasItsHolderFlamesCoversAndSlots) {
    ArtContract grill;
    // The flames and shell slots must be movie clips because their timelines are read below. The
    // covers may be any kind of display object.
    grill.children = {{"panholder", ArtKindOf::Clip},
                      {"fast_cover", ArtKindOf::Any},
                      {"slow_cover", ArtKindOf::Any}};
    for (int i = 1; i <= 6; ++i) {
        grill.children.push_back({"flame" + std::to_string(i), ArtKindOf::Clip});
    }
    for (const char* shell : shells) {
        grill.children.push_back({std::string("taco_") + shell, ArtKindOf::Clip});
    }
    EXPECT_ART_CONTRACT(*lib, "grillScreenMC", grill);
    // The flames loop: more than one frame and no stop.
    auto clip = lib->createClip("grillScreenMC");
    for (int i = 1; i <= 6; ++i) {
        auto* flame = clip->child<host::MovieClip>("flame" + std::to_string(i));
        ASSERT_NE(flame, nullptr);
        EXPECT_GT(flame->totalFrames(), 1);
        // A single stop frame would freeze the flame there after its first pass, so none is
        // allowed.
        EXPECT_TRUE(flame->timeline()->stopFrames.empty()) << "flame" << i;
    }
}

TEST_F(GrillArt, ShellSlotsRefillIntoNormalAndKeepOneBoxOnEveryFrame) {
    // The slot's refill animation is played further down by ticking this stage, so the station has
    // to be on it.
    host::Stage stage(640, 480, 30);
    auto grill = lib->createClip("grillScreenMC");
    stage.addChild(grill);
    std::vector<std::pair<double, double>> ranges;
    for (const char* shell : shells) {
        SCOPED_TRACE(shell);
        auto* slot = grill->child<host::MovieClip>(std::string("taco_") + shell);
        ASSERT_NE(slot, nullptr);
        const auto& tl = *slot->timeline();
        for (const char* label : {"refill", "normal", "rollover", "gone"}) {
            EXPECT_TRUE(tl.frameOfLabel(label).has_value()) << label;
        }
        // "refill" is left out because it has to run on into "normal". Frames count from 1, so the
        // fallback 0 stands for no real frame.
        for (const char* label : {"normal", "rollover", "gone"}) {
            EXPECT_TRUE(tl.isStopFrame(tl.frameOfLabel(label).value_or(0))) << label;
        }
        // Registration top-left and one box on every frame, "gone" included.
        std::optional<host::Rect> first;
        for (int f = 1; f <= slot->totalFrames(); ++f) {
            slot->gotoAndStop(f);
            // Measured in the slot's own coordinates, so where the slot sits on the station does
            // not affect the box. Frame 1 sets the size that the later frames must match.
            const host::Rect b = slot->getBounds(slot);
            EXPECT_DOUBLE_EQ(b.x, 0) << "frame " << f;
            EXPECT_DOUBLE_EQ(b.y, 0) << "frame " << f;
            if (!first) {
                first = b;
            }
            EXPECT_DOUBLE_EQ(b.width, first->width) << "frame " << f;
            EXPECT_DOUBLE_EQ(b.height, first->height) << "frame " << f;
        }
        // A fresh shell runs from "refill" into "normal" and stays there.
        slot->gotoAndPlay("refill");
        // As many ticks as the slot has frames, plus two, carry it past "normal" if the stop there
        // fails to hold, and the label check then shows it.
        for (int i = 0; i < slot->totalFrames() + 2; ++i) {
            stage.tick();
        }
        EXPECT_EQ(slot->currentLabel(), "normal");
        EXPECT_FALSE(slot->isPlaying());
        // Taken while the slot rests on "normal"; the loop above has shown that the width is the
        // same on the other frames, so the range holds for them too.
        ranges.emplace_back(slot->x(), slot->x() + slot->width());
    }
    // The drop test uses the slots' x ranges: apart from each other, and each within what a held
    // pan's centre reaches before the trash rule takes it.
    const double reachLeft = Pan::collisionWidth / 2;  // clip x 0
    // With the numbers used by the drop tests, the grill starts at 130 and has three columns of
    // 117, which gives clip x 481. Adding half a pan, 70, puts the centre at 551, and the extra 1
    // makes the bound 552.
    const double reachRight = GrillScreen::grillStartX +
                              GrillScreen::grillSizingX * GrillScreen::grillAmountWide +
                              Pan::collisionWidth / 2 + 1;  // clip x 481 still pours
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_GE(ranges[i].first, reachLeft) << shells[i];
        EXPECT_LE(ranges[i].second, reachRight) << shells[i];
        for (std::size_t j = i + 1; j < ranges.size(); ++j) {
            // Two ranges are apart when one ends at or before the start of the other, so touching
            // edges pass. An overlap would let one pan centre match two shells. Starting j after i
            // compares each pair once.
            EXPECT_TRUE(ranges[i].second <= ranges[j].first || ranges[j].second <= ranges[i].first)
                << shells[i] << " and " << shells[j] << " overlap";
        }
    }
}

TEST_F(GrillArt, PansHaveTheirLabelsChildrenAndDropBox) {
    for (const char* meat : meats) {
        SCOPED_TRACE(meat);
        const std::string name = std::string("pan_") + meat;
        ArtContract pan;
        pan.labels = {{"wait", 0}, {"movetogrill", 0}, {"movetowait", 0}, {"pour", 0}};
        // A slash leads into a nested clip: "timer/masker" is the child "masker" inside "timer".
        for (const char* child :
             {"meatholder", "timer", "timer/inside", "timer/bginside", "timer/masker",
              "timer/bgmasker", "timer/symbols", "alarm", "alarm/bells", "hilite", "flames",
              "flipbubble", "cutbubble", "donebubble"}) {
            pan.children.push_back({child, ArtKindOf::Clip});
        }
        EXPECT_ART_CONTRACT(*lib, name, pan);
        auto clip = lib->createClip(name);
        const auto& tl = *clip->timeline();
        // The pour starts before the meat leaves at frame 10 and stops on frame 25.
        EXPECT_LT(tl.frameOfLabel("pour").value_or(99), Pan::pouringNoMeatFrame);
        EXPECT_GE(clip->totalFrames(), Pan::pouringFinishFrame);
        EXPECT_TRUE(tl.isStopFrame(Pan::pouringFinishFrame));
        // A pour also ends when its clip is found stopped, so a stop before the finish frame would
        // cut it short.
        for (int f = tl.frameOfLabel("pour").value_or(1); f < Pan::pouringFinishFrame; ++f) {
            EXPECT_FALSE(tl.isStopFrame(f)) << "the pour stops early on frame " << f;
        }
        // Without this stop a waiting pan would play on into the frames that follow.
        EXPECT_TRUE(tl.isStopFrame(tl.frameOfLabel("wait").value_or(0)));
        // The drop box, registration at its top-left.
        const host::Rect box = clip->getBounds(clip.get());
        EXPECT_DOUBLE_EQ(box.x, 0);
        EXPECT_DOUBLE_EQ(box.y, 0);
        // Drops are judged by the pan's centre, worked out as the clip's position plus half of
        // this size. Art with another box would look out of line with the burner or shell it lands
        // on.
        EXPECT_DOUBLE_EQ(box.width, Pan::collisionWidth);
        EXPECT_DOUBLE_EQ(box.height, Pan::collisionHeight);
        // The alarm's bells ring at "on" and stand still at "off".
        auto* bells = clip->findAs<host::MovieClip>("alarm/bells");
        ASSERT_NE(bells, nullptr);
        EXPECT_TRUE(bells->hasLabel("on"));
        EXPECT_TRUE(
            bells->timeline()->isStopFrame(bells->timeline()->frameOfLabel("off").value_or(0)));
        for (const char* bubble : {"flipbubble", "cutbubble", "donebubble"}) {
            EXPECT_TRUE(clip->child<host::MovieClip>(bubble)->hasLabel("show")) << bubble;
        }
    }
}

TEST_F(GrillArt, DialMarksHaveTheirFrames) {
    ArtContract endpoint;
    endpoint.children = {{"inside", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(*lib, "pan_timer_endpoint", endpoint);
    auto end = lib->createClip("pan_timer_endpoint");
    EXPECT_GE(end->child<host::MovieClip>("inside")->totalFrames(), 2);
    for (const char* marker : {"pan_timer_flipmarker", "pan_timer_cutmarker"}) {
        auto m = lib->createClip(marker);
        EXPECT_GE(m->totalFrames(), 2) << marker;
        // Both frames must hold, so that a marker set to either one stays on it.
        EXPECT_TRUE(m->timeline()->isStopFrame(1)) << marker;
        EXPECT_TRUE(m->timeline()->isStopFrame(2)) << marker;
    }
}

// Every meat clip the pan plays, exactly for the cut-art indices each meat has.
TEST_F(GrillArt, MeatClipsExistForEveryCutIndexAndNoMore) {
    // The groups are the meat, the kind of clip and the cut index. The whole name has to match, so
    // names with anything before or after this form are ignored.
    const std::regex pattern("meat_([a-z]+)_(cook|flip|cut)([0-9]+)");
    std::set<std::string> found;
    for (const std::string& name : lib->names()) {
        std::smatch m;
        if (std::regex_match(name, m, pattern)) {
            found.insert(name);
            EXPECT_LE(std::stoi(m[3]), maxCuts(m[1])) << name;
        }
    }
    std::set<std::string> expected;
    for (const char* meat : meats) {
        // The limit is included: a meat with at most one cut needs indices 0 and 1, which makes
        // six clips over the three kinds.
        for (int k = 0; k <= maxCuts(meat); ++k) {
            for (const char* kind : {"cook", "flip", "cut"}) {
                expected.insert(std::string("meat_") + meat + "_" + kind + std::to_string(k));
            }
        }
    }
    // Comparing whole sets catches both a missing clip and one that no meat uses.
    EXPECT_EQ(found, expected);
    // Three kinds times eight meat and index pairs. The expected set follows the cooking table, so
    // if table and art changed together only this fixed count would notice.
    EXPECT_EQ(found.size(), 24u);
}

TEST_F(GrillArt, MeatClipsPlaceTheirPartsOnAllSevenFramesStoppedOnTheFirst) {
    struct Kind {
        const char* kind;
        std::vector<const char*> children;
        const char* tool;
        int insideFrames;  // the action's length in updates depends on it
    };
    // The tool is also listed among the children, so its presence on each frame is checked before
    // its own timeline is read. "cook" has no tool, and its 0 is not used.
    const std::vector<Kind> kinds = {{"cook", {"sizzle"}, nullptr, 0},
                                     {"flip", {"sizzle", "inside", "spatula"}, "spatula", 12},
                                     {"cut", {"sizzle", "inside", "knife"}, "knife", 16}};
    for (const char* meat : meats) {
        for (int k = 0; k <= maxCuts(meat); ++k) {
            for (const Kind& kind : kinds) {
                const std::string name =
                    std::string("meat_") + meat + "_" + kind.kind + std::to_string(k);
                SCOPED_TRACE(name);
                auto clip = lib->createClip(name);
                EXPECT_EQ(clip->totalFrames(), MeatManager::meatLevels);
                std::optional<host::Rect> bounds;
                // The outer clip has one frame for each meat level, while the action plays on the
                // nested timelines. Those must therefore be present and at rest on frame 1
                // whichever level is shown.
                for (int f = 1; f <= MeatManager::meatLevels; ++f) {
                    clip->gotoAndStop(f);
                    for (const char* child : kind.children) {
                        auto* c = clip->child<host::MovieClip>(child);
                        ASSERT_NE(c, nullptr) << child << " missing on frame " << f;
                        EXPECT_EQ(c->currentFrame(), 1) << child;
                        EXPECT_FALSE(c->isPlaying()) << child << " does not stop on frame 1";
                    }
                    const host::Rect b = clip->getBounds(clip.get());
                    if (!bounds) {
                        bounds = b;
                    }
                    // Wrapped in a string so that the text is compared and not the pointers. Flip
                    // and cut clips are not held to one size.
                    if (std::string(kind.kind) == "cook") {
                        EXPECT_EQ(b, *bounds) << "bounds change on frame " << f;
                    }
                }
                if (kind.tool != nullptr) {
                    // The clip still stands on the last meat level here, so these are the children
                    // placed on that frame.
                    auto* inside = clip->child<host::MovieClip>("inside");
                    auto* tool = clip->child<host::MovieClip>(kind.tool);
                    EXPECT_EQ(inside->totalFrames(), kind.insideFrames);
                    // The tool may run longer than the meat's action but not shorter, or it would
                    // finish before the meat does.
                    EXPECT_GE(tool->totalFrames(), inside->totalFrames());
                    // This "inside" belongs to the tool and is not the meat's "inside" above.
                    auto* look = tool->child<host::MovieClip>("inside");
                    ASSERT_NE(look, nullptr) << kind.tool << "/inside";
                    EXPECT_GE(look->totalFrames(), 2);
                    // Plain and gold: the tool's look stands still on whichever is chosen.
                    EXPECT_TRUE(look->timeline()->isStopFrame(1));
                    EXPECT_TRUE(look->timeline()->isStopFrame(2));
                }
            }
        }
    }
}

TEST_F(GrillArt, ToolsHaveTheirLabelsAndParts) {
    ArtContract spatula;
    spatula.labels = {{"grab", 0}, {"return", 0}};
    // Only the spatula needs a "hitclip"; the knife's contract below does not ask for one.
    spatula.children = {{"inside", ArtKindOf::Clip},
                        {"inside/hilite", ArtKindOf::Any},
                        {"inside/hitclip", ArtKindOf::Any}};
    EXPECT_ART_CONTRACT(*lib, "spatulaMC", spatula);
    ArtContract knife;
    knife.labels = {{"grab", 0}, {"return", 0}};
    knife.children = {{"inside", ArtKindOf::Clip}, {"inside/hilite", ArtKindOf::Any}};
    EXPECT_ART_CONTRACT(*lib, "knifeMC", knife);
    for (const char* tool : {"spatulaMC", "knifeMC"}) {
        auto clip = lib->createClip(tool);
        auto* inside = clip->child<host::MovieClip>("inside");
        EXPECT_GE(inside->totalFrames(), 2) << tool;
        EXPECT_TRUE(inside->timeline()->isStopFrame(2)) << tool;
        // A newly made tool has to rest until it is told to play, or it would run through its
        // frames unasked.
        EXPECT_FALSE(clip->isPlaying()) << tool;
    }
}

}  // namespace
