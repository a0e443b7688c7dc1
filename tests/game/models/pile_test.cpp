// The taco's pile: how pieces fall, probe, slide and land, how landings are counted by layer
// and bin, the gap fill, full scoops, the sauce strokes and their bake, and a seeded pour that
// lands the same pieces in the same bins on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "game/support/KitchenFixture.h"
#include "game/support/SamePixels.h"
#include "host/BitmapData.h"
#include "host/Graphics.h"
#include "host/MovieClip.h"
#include "host/Random.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "tacoGame/models/SauceBottle.h"
#include "tacoGame/models/Spoon.h"
#include "tacoGame/models/Taco.h"

namespace tacoGame::testing {
namespace {

using tacoGame::Bins;
using tacoGame::Taco;

int sum(const Bins& bins) {
    return std::accumulate(bins.begin(), bins.end(), 0);
}

using tacoGame::testing::samePixels;

// The composite as a full rebuild from every layer makes it.
std::unique_ptr<host::BitmapData> rebuilt(const Taco& taco) {
    auto full = std::make_unique<host::BitmapData>(640, 300, true, 0);
    for (const auto& bmp : taco.layerBMPs) {
        full->copyPixels(*bmp, bmp->rect(), {0, 0}, true);
    }
    return full;
}

class Pile : public KitchenFixture {
  protected:
    // A taco at the station with `id` selected as the item being poured (no pour running), so
    // pieces can be placed by hand and stepped frame by frame.
    std::shared_ptr<Taco> pouringTaco(const std::string& id) {
        startKitchenDay();
        auto taco = tacoAtStation();
        station().setNewTopping(id);
        taco->currentTopping = id;
        taco->getToppingData(true);
        return taco;
    }
    // Makes a wall of the pile: an opaque block drawn into the meat layer.
    void block(Taco& taco, double x, double y, double w, double h) {
        taco.layerBMPs[0]->fillRect({x, y, w, h}, 0xFF000000);
        taco.redrawMainBitmap();
    }
    // Pours a full scoop of `id` with the pointer sweeping over the taco, and lets it land.
    void pourFullScoop(Taco& taco, const std::string& id, bool bottle = false) {
        if (bottle) {
            tacoGame::SauceBottle* b = station().getSauceBottle(id);
            pressAt(b->spotX, tacoGame::SauceBottle::spotY + 40);
        } else {
            pressBin(id);
        }
        pointer(244, 120);
        ticks(8);
        release();
        for (int f = 0; f < 600 && (taco.isPouring || !taco.coords.empty() ||
                                    station().selectedTopping != "none");
             ++f) {
            pointer(244 + 70 * std::sin(f * 0.11), 110 + 20 * std::cos(f * 0.07));
            ticks(1);
        }
        ticks(2);
    }
};

TEST_F(Pile, APieceFallsFasterEachFrameToTheFloorAndLandsOnItsNextStep) {
    auto taco = pouringTaco("cheese");  // top speed 8
    taco->addBlob(50, 100, 0);
    ASSERT_EQ(taco->coords.size(), 1u);
    const double expected[] = {101, 103, 106, 110, 115, 121, 128, 136, 144, 152, 160, 168, 176,
                               184, 192, 200, 208, 216, 224, 232, 240, 248, 256, 264, 272, 279};
    double before = 100;
    for (double y : expected) {
        taco->screenUpdate();
        ASSERT_EQ(taco->coords.size(), 1u);
        EXPECT_DOUBLE_EQ(taco->coords[0].y, y);
        EXPECT_DOUBLE_EQ(taco->coords[0].clip->y(), before);  // drawn where it was
        before = y;
    }
    EXPECT_EQ(taco->layerTypes.size(), 1u);
    taco->screenUpdate();
    EXPECT_TRUE(taco->coords.empty());
    ASSERT_EQ(taco->layerTypes, (std::vector<std::string>{"beef", "cheese"}));
    EXPECT_EQ(taco->layerNodeTallies[1], 1);
    EXPECT_EQ(taco->layerNodeDistributions[1], (Bins{1, 0, 0, 0, 0, 0}));
    // From the first landing the falling pieces show inside the layer, with its outline.
    EXPECT_EQ(taco->fallingBlobs->parent(), taco->layerMCHolders[1].get());
    EXPECT_TRUE(taco->fallingBlobs->filters().empty());
    EXPECT_TRUE(taco->hitsPile(50, 279));
}

TEST_F(Pile, TheFirstToppingFallsAboveThePileWithTheOutline) {
    auto taco = pouringTaco("cheese");
    taco->addBlob();
    EXPECT_EQ(taco->fallingBlobs->parent(), taco->fallingBlobsHolder.get());
    EXPECT_EQ(taco->fallingBlobs->filters().size(), 1u);
    EXPECT_EQ(taco->fallingBlobLayerType, "cheese");
}

TEST_F(Pile, ProbesDecideLandingSlidingAndTheWallRule) {
    struct Case {
        const char* name;
        const char* topping;
        double x;       // the piece's start, 100 above a block
        double blockX;  // where the block's left edge is (width 20, top at y 110)
        double speed;
        double wantX, wantY, wantSpeed;
        bool lands;
    };
    // Cheese: padding 8 by 3, nudge 5, top speed 8; probes at y + 3.
    const Case cases[] = {
        // all three probes in the pile: lands where it is
        {"all three", "cheese", 200, 190, 0, 200, 108, 0, true},
        // centre and right in, left free: slides left by the nudge, at most half top speed
        {"slope left", "cheese", 200, 195, 6, 195, 108 + 4, 6, false},
        // centre and left in, right free: slides right
        {"slope right", "cheese", 200, 185, 0, 205, 108 + 1, 1, false},
        // only the right probe in: slides left and falls freely
        {"side only", "cheese", 200, 207, 2, 195, 108 + 3, 3, false},
        // both sides in, centre free: falls straight
        {"gap", "cheese", 200, 300, 0, 200, 109, 1, false},
        // in a wall zone with only a side probe in: straight down by the wall rule
        {"wall side", "cheese", 120, 127, 0, 120, 109, 1, false},
        // in a wall zone with the centre in and the left free: the quarter nudge (5/4 -> 1)
        {"wall nudge", "cheese", 120, 115, 0, 119, 109, 1, false},
        // a sauce in a wall zone is only tilted (its nudge 1 gives a step of 0)
        {"sauce wall", "mild", 360, 358, 0, 360, 109, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto taco = pouringTaco(c.topping);
        if (std::string(c.name) == "gap") {
            block(*taco, 182, 110, 12, 60);  // under the left probe
            block(*taco, 203, 110, 12, 60);  // under the right probe
        } else {
            block(*taco, c.blockX, 110, 20, 60);
        }
        taco->addBlob(c.x, 108, c.speed);
        ASSERT_EQ(taco->coords.size(), 1u);
        taco->coords[0].clip->setRotation(0);
        taco->screenUpdate();
        if (c.lands) {
            EXPECT_TRUE(taco->coords.empty() || taco->coords[0].done);
            continue;
        }
        ASSERT_EQ(taco->coords.size(), 1u);
        EXPECT_DOUBLE_EQ(taco->coords[0].x, c.wantX);
        EXPECT_DOUBLE_EQ(taco->coords[0].y, c.wantY);
        EXPECT_DOUBLE_EQ(taco->coords[0].speed, c.wantSpeed);
    }
}

TEST_F(Pile, TiltIsHeldInHalfTurnsAndClampedToTheRange) {
    auto taco = pouringTaco("whiterice");  // 0 to 360
    block(*taco, 195, 110, 20, 60);        // centre and right in: a left nudge
    taco->addBlob(200, 108, 0);
    taco->coords[0].clip->setRotation(300);
    EXPECT_DOUBLE_EQ(taco->coords[0].clip->rotation(), -60);
    taco->screenUpdate();
    EXPECT_DOUBLE_EQ(taco->coords[0].clip->rotation(), 0);

    auto right = pouringTaco("whiterice");
    block(*right, 185, 110, 20, 60);  // centre and left in: a right nudge
    right->addBlob(200, 108, 0);
    right->coords[0].clip->setRotation(300);
    right->screenUpdate();
    EXPECT_DOUBLE_EQ(right->coords[0].clip->rotation(), -58);
}

TEST_F(Pile, GapsBetweenDropsAreFilledEvenly) {
    auto taco = pouringTaco("tomatoes");
    taco->addBlob(200, 100, 6);
    taco->addBlob(240, 100, 0);  // 40 pixels: n = 2, one filler halfway
    ASSERT_EQ(taco->coords.size(), 3u);
    EXPECT_DOUBLE_EQ(taco->coords[1].x, 220);
    EXPECT_DOUBLE_EQ(taco->coords[1].speed, 3);
    EXPECT_DOUBLE_EQ(taco->coords[2].x, 240);
    taco->addBlob(269, 100, 0);  // 29 pixels: none
    EXPECT_EQ(taco->coords.size(), 4u);
    taco->coords.back().end = true;
    taco->addBlob(400, 100, 0);  // a chain end is never filled from
    EXPECT_EQ(taco->coords.size(), 5u);
    // Every piece, fillers too, comes out of the scoop.
    EXPECT_EQ(station().toppingRemaining, 45);
}

TEST_F(Pile, TrainingCheeseHasNoFillers) {
    startKitchenDay(1);
    auto taco = tacoAtStation();
    station().setNewTopping("cheese");
    taco->currentTopping = "cheese";
    taco->getToppingData(true);
    taco->addBlob(150, 100, 0);
    taco->addBlob(300, 100, 0);
    EXPECT_EQ(taco->coords.size(), 2u);
}

TEST_F(Pile, ABlockedPourPointMakesNothingEndsTheChainAndOnlyDelays) {
    startKitchenDay();
    auto taco = tacoAtStation();
    block(*taco, 150, 60, 200, 200);
    pressBin("onions");
    pointer(240, 300);  // below the floor: blocked too
    ticks(6);
    release();
    ticks(3);
    ASSERT_TRUE(taco->isPouring);
    EXPECT_TRUE(taco->coords.empty());
    EXPECT_EQ(station().toppingRemaining, 50);
    EXPECT_EQ(station().getSpoon("onions")->clip->findAs<host::MovieClip>("icon")->currentLabel(),
              "up");
    EXPECT_FALSE(taco->pouringSound);
    pointer(240, 100);  // inside the block
    ticks(6);
    EXPECT_TRUE(taco->coords.empty());
    pointer(240, 40);  // above it: the pour resumes
    ticks(6);
    EXPECT_FALSE(taco->coords.empty());
    EXPECT_LT(station().toppingRemaining, 50);
    EXPECT_TRUE(taco->pouringSound);
}

TEST_F(Pile, APourReadsTheSpoonWhereItStoodTheFrameBefore) {
    startKitchenDay();
    auto taco = tacoAtStation();
    pressBin("whiterice");  // one piece a frame
    pointer(200, 100);
    ticks(10);
    release();
    ticks(2);
    ASSERT_TRUE(taco->isPouring);
    pointer(300, 100);
    const double spoonX = station().getSpoon("whiterice")->clip->x();
    const auto before = taco->coords.size();
    ticks(1);
    ASSERT_GT(taco->coords.size(), before);
    // The cycle's handler runs before the spoon's, so the new piece starts at the old spot.
    EXPECT_DOUBLE_EQ(taco->coords.back().x, spoonX);
    EXPECT_NE(station().getSpoon("whiterice")->clip->x(), spoonX);
}

TEST_F(Pile, AFullScoopLandsExactlyItsCapacityInOneLayer) {
    const std::pair<const char*, int> cases[] = {
        {"cheese", 60}, {"peppers", 30}, {"lettuce", 50}, {"guacamole", 50}};
    for (const auto& [id, capacity] : cases) {
        SCOPED_TRACE(id);
        startKitchenDay();
        auto taco = tacoAtStation();
        pourFullScoop(*taco, id);
        ASSERT_EQ(taco->layerTypes.size(), 2u);
        EXPECT_EQ(taco->layerTypes[1], id);
        EXPECT_EQ(taco->layerNodeTallies[1], capacity);
        EXPECT_EQ(sum(taco->layerNodeDistributions[1]), capacity);
        EXPECT_TRUE(station().finishButton()->visible());
    }
}

TEST_F(Pile, ASqueezeIsDrawnAsStrokesAndBakedIntoItsLayerWithEveryNode) {
    startKitchenDay();
    auto taco = tacoAtStation();
    tacoGame::SauceBottle* bottle = station().getSauceBottle("sourcream");
    pressAt(bottle->spotX, tacoGame::SauceBottle::spotY + 40);
    pointer(244, 120);
    ticks(8);
    release();
    ticks(4);
    ASSERT_TRUE(taco->isPouring);
    // The strokes of this frame: colours walk the 8 of the ramp up and back, wide where close.
    std::vector<std::uint32_t> colours;
    for (const auto& cmd : taco->fallingBlobs->graphics().commands()) {
        if (const auto* style = std::get_if<host::gfx::LineStyle>(&cmd)) {
            if (style->alpha == 1) {
                colours.push_back(style->color);
                EXPECT_GE(*style->width, 3);
                EXPECT_LE(*style->width, 12);
            }
        }
    }
    ASSERT_GE(colours.size(), 3u);
    EXPECT_EQ(colours[0], 0xEEEEFFu);
    EXPECT_EQ(colours[1], 0xF0F0FFu);
    EXPECT_EQ(colours[2], 0xF2F2FFu);

    int bakedAt = -1;
    int finishAt = -1;
    for (int f = 0; f < 600 && bakedAt < 0; ++f) {
        pointer(244 + 60 * std::sin(f * 0.1), 120);
        const bool allLanded =
            !taco->coords.empty() &&
            std::all_of(taco->coords.begin(), taco->coords.end(), [](auto& p) { return p.done; });
        ticks(1);
        if (taco->layerTypes.size() > 1 && taco->layerNodeTallies[1] > 0) {
            EXPECT_TRUE(allLanded);  // baked in the frame after its last node landed
            bakedAt = f;
            finishAt = station().finishButton()->visible() ? f : -1;
        }
    }
    ASSERT_GE(bakedAt, 0);
    EXPECT_EQ(finishAt, bakedAt);  // Finish is offered at the end of that same frame
    EXPECT_EQ(taco->layerTypes[1], "sourcream");
    EXPECT_EQ(taco->layerNodeTallies[1], 100);
    EXPECT_EQ(sum(taco->layerNodeDistributions[1]), 100);
    EXPECT_EQ(taco->sauceNodeTally, 0);
    EXPECT_TRUE(taco->coords.empty());
    EXPECT_TRUE(taco->fallingBlobs->graphics().empty());
    // The baked stroke collides: the layer holds opaque pixels, and the holder glows in the
    // sauce's colour over an inner shadow.
    EXPECT_FALSE(taco->layerBMPs[1]->usedArea().empty());
    EXPECT_EQ(taco->layerMCHolders[1]->filters().size(), 2u);
    EXPECT_TRUE(samePixels(*taco->bakedBMP, *rebuilt(*taco)));
}

TEST_F(Pile, TheColourRampTurnsAtItsEnds) {
    auto taco = pouringTaco("sourcream");
    std::vector<std::uint32_t> walk;
    for (int i = 0; i < 17; ++i) {
        walk.push_back(taco->changeSauceColor());
    }
    const std::vector<std::uint32_t> expected = {
        0xEEEEFF, 0xF0F0FF, 0xF2F2FF, 0xF4F4FF, 0xF6F6FF, 0xF8F8FF, 0xFAFAFF, 0xFCFCFF, 0xFAFAFF,
        0xF8F8FF, 0xF6F6FF, 0xF4F4FF, 0xF2F2FF, 0xF0F0FF, 0xEEEEFF, 0xF0F0FF, 0xF2F2FF};
    EXPECT_EQ(walk, expected);
}

// One seeded pour: two toppings and a sauce, spread by a moving pointer. After every landing
// the composite, rebuilt only where the landing changed it, equals a full rebuild; the bins
// add up to each layer's tally; a second run lands everything in the same bins.
TEST_F(Pile, ASeededPourLandsTheSameBinsAndKeepsTheCompositeExact) {
    startKitchenDay();
    struct Result {
        std::vector<std::string> types;
        std::vector<int> tallies;
        std::vector<Bins> bins;
    };
    const auto run = [&]() {
        auto taco = tacoAtStation();
        runtime->random().seed(2024);
        int landings = 0;
        int compared = 0;
        const auto scoop = [&](const std::string& id, bool bottle) {
            if (bottle) {
                tacoGame::SauceBottle* b = station().getSauceBottle(id);
                pressAt(b->spotX, tacoGame::SauceBottle::spotY + 40);
            } else {
                pressBin(id);
            }
            pointer(230, 110);
            ticks(8);
            release();
            for (int f = 0; f < 700 && (taco->isPouring || !taco->coords.empty() ||
                                        station().selectedTopping != "none");
                 ++f) {
                pointer(240 + 90 * std::sin(f * 0.09), 100 + 30 * std::sin(f * 0.05));
                ticks(1);
                const int now = std::accumulate(taco->layerNodeTallies.begin(),
                                                taco->layerNodeTallies.end(), 0);
                if (now != landings) {
                    landings = now;
                    ++compared;
                    ASSERT_TRUE(samePixels(*taco->bakedBMP, *rebuilt(*taco)))
                        << id << " after landing " << now;
                }
            }
            ticks(3);
        };
        scoop("blackbeans", false);
        scoop("cheese", false);
        scoop("mild", true);
        EXPECT_GT(compared, 60);
        Result r{taco->layerTypes, taco->layerNodeTallies, taco->layerNodeDistributions};
        station().restoreAfterServing();
        return r;
    };
    const Result first = run();
    ASSERT_EQ(first.types, (std::vector<std::string>{"beef", "blackbeans", "cheese", "mild"}));
    EXPECT_EQ(first.tallies, (std::vector<int>{0, 50, 60, 100}));
    for (std::size_t i = 0; i < first.bins.size(); ++i) {
        EXPECT_EQ(sum(first.bins[i]), first.tallies[i]) << i;
    }
    const Result second = run();
    EXPECT_EQ(second.types, first.types);
    EXPECT_EQ(second.tallies, first.tallies);
    EXPECT_EQ(second.bins, first.bins);
}

}  // namespace
}  // namespace tacoGame::testing
