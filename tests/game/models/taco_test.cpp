// The taco made at the grill: its holder, shell and record, and the slide off the grill.
#include <gtest/gtest.h>

#include "../support/StageFixture.h"
#include "host/MovieClip.h"
#include "host/Sprite.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/models/Taco.h"

namespace gametest {
namespace {

using tacoGame::MeatData;
using tacoGame::Taco;

class TacoAtTheGrill : public StageFixture {};

TEST_F(TacoAtTheGrill, IsMadeClosedAtTheGrillScaleAndKeepsTheMeatRecord) {
    boot();
    auto layer = std::make_shared<host::Sprite>();
    stage->addChild(layer);
    auto meat = std::make_shared<MeatData>("beef");
    std::weak_ptr<MeatData> weakMeat = meat;
    auto taco = std::make_unique<Taco>(*game, "soft", meat, *layer, 100, 50);
    meat.reset();  // the pan that poured it goes away

    ASSERT_FALSE(weakMeat.expired());
    EXPECT_EQ(taco->meatData->meatType, "beef");
    EXPECT_EQ(taco->holderClip->parent(), layer.get());
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), 100);
    EXPECT_DOUBLE_EQ(taco->holderClip->scaleX(), 0.61);
    EXPECT_DOUBLE_EQ(taco->clip->x(), 244);
    EXPECT_DOUBLE_EQ(taco->clip->y(), 279);
    EXPECT_EQ(taco->clip->currentLabel(), "closedempty");
    EXPECT_FALSE(taco->holderClip->mouseEnabled());
}

TEST_F(TacoAtTheGrill, SlidesOffToTheRightAndRestsThere) {
    boot();
    auto layer = std::make_shared<host::Sprite>();
    stage->addChild(layer);
    Taco taco(*game, "hard", std::make_shared<MeatData>("pork"), *layer, 0, 0);
    taco.sendOffGrill();
    taco.sendOffGrill();  // a second call adds no second handler
    EXPECT_EQ(taco.holderClip->listenerCount(), 1u);
    // A quarter of the way each frame (0, 160, 280, ...); within one pixel it snaps.
    ticks(1);
    EXPECT_DOUBLE_EQ(taco.holderClip->x(), 160);
    ticks(40);
    EXPECT_DOUBLE_EQ(taco.holderClip->x(), 640);
    EXPECT_FALSE(taco.isGrillSliding);
    EXPECT_EQ(taco.holderClip->listenerCount(), 0u);
}

}  // namespace
}  // namespace gametest
