/*
 * Exercises the display tree: child order and parent links, lookup by name, transforms, bounds,
 * hit tests, and the drawings that shapes hold. Small sprites and filled boxes are owned by
 * shared_ptr, so a test can still inspect a child after its parent has let go of it. Changes to
 * the tree are read back through the parent, stage and root links, and geometry is compared with
 * hand-computed numbers. The tests at the end work on Graphics directly, including how copies
 * share one drawing until one of them changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/Sprite.h"
#include "host/Stage.h"

namespace {

using host::Point;
using host::Rect;
using host::Shape;
using host::Sprite;

std::shared_ptr<Sprite> named(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

// The rectangle is drawn at x, y in the shape's own space and the shape itself stays at 0, 0.
// Moving the shape later adds to these numbers.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

// The small tolerance absorbs the rounding of matrix arithmetic.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(DisplayTree, OrderedChildrenAddAtRemoveSetIndexSwap) {
    Sprite p;
    auto a = named("a"), b = named("b"), c = named("c");
    p.addChild(a);
    p.addChild(b);
    p.addChildAt(c, 0);  // c a b
    EXPECT_EQ(p.getChildAt(0), c.get());
    EXPECT_EQ(p.getChildIndex(*b), 2);
    // The index is the place the child has once the move is done: c leaves the front, a and b
    // close up, and c ends at 2.
    p.setChildIndex(*c, 2);  // a b c
    EXPECT_EQ(p.getChildAt(2), c.get());
    p.swapChildren(*a, *c);  // c b a
    EXPECT_EQ(p.getChildAt(0), c.get());
    p.addChild(c);  // re-adding moves to the top: b a c
    // Still three: adding a child again moves it and does not list it twice.
    EXPECT_EQ(p.numChildren(), 3);
    EXPECT_EQ(p.getChildAt(2), c.get());
    auto removed = p.removeChildAt(0);
    EXPECT_EQ(removed, b);
    EXPECT_EQ(b->parent(), nullptr);
    // Removing something that is no longer a child is an error, not a silent no-op.
    EXPECT_THROW(p.removeChild(*b), host::DisplayListError);
    EXPECT_THROW(p.getChildAt(5), host::DisplayListError);
    EXPECT_THROW(p.addChildAt(b, 9), host::DisplayListError);
    p.removeChildren();
    EXPECT_EQ(p.numChildren(), 0);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayTree, AddingMovesBetweenParentsAndRefusesCycles) {
    auto p1 = named("p1"), p2 = named("p2"), kid = named("kid");
    p1->addChild(kid);
    p2->addChild(kid);
    // A child has one parent at a time, so adding it to p2 also takes it off p1.
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(kid->parent(), p2.get());
    // p2 already holds kid. Accepting this would close a loop in which each owns the other and
    // neither is ever freed.
    EXPECT_THROW(kid->addChild(p2), host::DisplayListError);
    EXPECT_THROW(p2->addChild(p2), host::DisplayListError);
    EXPECT_TRUE(p2->contains(*kid));
    // An object counts as containing itself.
    EXPECT_TRUE(p2->contains(*p2));
    EXPECT_FALSE(p1->contains(*kid));
}

TEST(DisplayTree, ChildOutlivesParentAndParentPointerIsCleared) {
    auto kid = named("kid");
    {
        auto p = named("p");
        p->addChild(kid);
    }
    // The parent died at the end of the block while kid lived on; a parent pointer left in place
    // would now dangle.
    EXPECT_EQ(kid->parent(), nullptr);
}

TEST(DisplayTree, LookupByNameAndPath) {
    Sprite top;
    auto a = named("a"), b = named("b"), b2 = named("b");
    auto clip = std::make_shared<host::MovieClip>();
    clip->setName("clip");
    top.addChild(a);
    a->addChild(b);
    a->addChild(b2);
    b->addChild(clip);
    EXPECT_EQ(top.getChildByName("a"), a.get());
    EXPECT_EQ(a->getChildByName("b"), b.get());  // first in display order
    EXPECT_EQ(top.find("a/b/clip"), clip.get());
    // A missing step anywhere in the path gives null for the whole lookup and does not throw.
    EXPECT_EQ(top.find("a/missing/clip"), nullptr);
    EXPECT_EQ(top.find("a/b/clip/deeper"), nullptr);
    EXPECT_EQ(b->child<host::MovieClip>("clip"), clip.get());
    // The name exists but belongs to a Sprite, so the typed lookup gives null and not a wrongly
    // cast pointer.
    EXPECT_EQ(a->child<host::MovieClip>("b"), nullptr);  // other kind
    EXPECT_EQ(top.findAs<Sprite>("a/b"), b.get());
}

TEST(DisplayTree, RotationIsNormalisedIntoHalfOpenRange) {
    struct Case {
        double in, out;
    };
    // The range is above -180 up to and including 180, so -180 turns into 180. Whole turns are
    // added or taken away: 190 - 360 = -170, 725 - 720 = 5, -540 + 720 = 180.
    const Case cases[] = {{0, 0},      {180, 180}, {-180, 180},   {190, -170},
                          {-190, 170}, {360, 0},   {540, 180},    {-540, 180},
                          {725, 5},    {-90, -90}, {179.5, 179.5}};
    for (const auto& c : cases) {
        Sprite s;
        s.setRotation(c.in);
        EXPECT_NEAR(s.rotation(), c.out, 1e-9) << c.in;
    }
    Sprite s;
    s.setRotation(std::nan(""));
    // A NaN angle must read back as 0; if it were kept, it would spread into every point the
    // matrix transforms.
    EXPECT_EQ(s.rotation(), 0);
}

TEST(DisplayTree, MatrixLocalGlobalAndMirroring) {
    host::Stage stage;
    auto outer = named("outer");
    auto inner = named("inner");
    stage.addChild(outer);
    outer->addChild(inner);
    outer->setPosition(100, 50);
    outer->setScale(2);
    inner->setPosition(10, 0);
    inner->setRotation(90);
    const Point g = inner->localToGlobal({5, 0});  // rotated to (0,5), +10 → (10,5), *2 +100,50
    EXPECT_NEAR(g.x, 120, 1e-9);
    EXPECT_NEAR(g.y, 60, 1e-9);
    const Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    Sprite m;
    m.setScaleX(-1);
    const Point mirrored = m.matrix().transformPoint({3, 4});
    EXPECT_EQ(mirrored, (Point{-3, 4}));

    Sprite fromMatrix;
    // The arguments are x, y, horizontal scale, vertical scale and rotation.
    fromMatrix.setMatrix(host::Matrix::compose(7, 8, 2, -3, 30));
    EXPECT_NEAR(fromMatrix.x(), 7, 1e-9);
    EXPECT_NEAR(fromMatrix.scaleX(), 2, 1e-9);
    // The same matrix could also be read as scales -2 and 3 with a rotation of -150. The mirroring
    // has to come back on the vertical axis, with the rotation still 30.
    EXPECT_NEAR(fromMatrix.scaleY(), -3, 1e-9);
    EXPECT_NEAR(fromMatrix.rotation(), 30, 1e-9);
}

TEST(DisplayTree, BoundsInAnyObjectsSpaceIncludeHiddenChildren) {
    host::Stage stage;
    auto holder = named("holder");
    stage.addChild(holder);
    holder->setPosition(100, 100);
    auto a = box(0, 0, 10, 10);
    auto b = box(0, 0, 10, 10);
    b->setPosition(30, 20);
    b->setVisible(false);  // hidden children count
    holder->addChild(a);
    holder->addChild(b);
    // The boxes cover 0 to 10 and 30 to 40 across, and 0 to 10 and 20 to 30 down, so together they
    // span 40 by 30.
    expectRect(holder->getBounds(holder.get()), 0, 0, 40, 30);
    expectRect(holder->getBounds(&stage), 100, 100, 40, 30);
    // Neither box is an ancestor of the other; the result goes through the space they share, and
    // swapping the two flips the sign of the offset.
    expectRect(b->getBounds(a.get()), 30, 20, 10, 10);
    expectRect(a->getBounds(b.get()), -30, -20, 10, 10);
    EXPECT_NEAR(holder->width(), 40, 1e-9);

    // Cached bounds follow later changes below.
    b->setX(90);
    // The right edge is now 90 + 10 = 100. Moving a child must also refresh what its parent has
    // cached.
    EXPECT_NEAR(holder->width(), 100, 1e-9);
    a->graphics().beginFill(0);
    a->graphics().drawRect(-10, 0, 5, 5);
    // Drawing more inside a child has to reach the parent's cached bounds as well, not only moving
    // it.
    EXPECT_NEAR(holder->getBounds(holder.get()).x, -10, 1e-9);

    holder->setScaleX(-2);  // mirrored bounds stay positive-sized
    // Inside the holder the content runs from -10 to 100. Times -2 plus 100 gives 120 and -100, so
    // the left edge is -100 and the width 220.
    expectRect(holder->getBounds(&stage), 100 - 200, 100, 220, 30);

    Sprite empty;
    empty.setPosition(5, 6);
    // With nothing drawn, the bounds are a zero-sized rectangle at the sprite's own position, even
    // though it was never added to the stage.
    expectRect(empty.getBounds(&stage), 5, 6, 0, 0);
}

TEST(DisplayTree, WidthSetterScalesAndStrokesCount) {
    auto s = std::make_shared<Shape>();
    s->graphics().lineStyle(2, 0);
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 20, 10);
    EXPECT_NEAR(s->width(), 22, 1e-9);  // half the line on each side
    s->setWidth(44);
    // The scale comes from the present width, stroke included: 44 / 22 = 2.
    EXPECT_NEAR(s->scaleX(), 2, 1e-9);
    Sprite nothing;
    nothing.setWidth(50);
    // An empty sprite is 0 wide, so no scale could make it 50; the scale stays 1 and is not
    // divided by zero.
    EXPECT_EQ(nothing.scaleX(), 1);
}

TEST(DisplayTree, HitTestPointBoundsVersusShapeAndObjectOverlap) {
    host::Stage stage;
    auto ring = std::make_shared<Shape>();
    ring->graphics().beginFill(0, 0);  // a fully transparent fill still hits
    ring->graphics().drawCircle(50, 50, 50);
    ring->graphics().drawCircle(50, 50, 20);  // even-odd: a hole
    stage.addChild(ring);
    // The point is 45 from the centre, between the hole's radius of 20 and the outer 50.
    EXPECT_TRUE(ring->hitTestPoint(5, 50, true));
    EXPECT_FALSE(ring->hitTestPoint(50, 50, true));  // in the hole
    EXPECT_TRUE(ring->hitTestPoint(50, 50, false));  // but inside the box
    EXPECT_FALSE(ring->hitTestPoint(3, 3, true));    // a corner outside the circle
    EXPECT_TRUE(ring->hitTestPoint(3, 3, false));

    auto other = box(90, 90, 20, 20);
    stage.addChild(other);
    // Only the bounding boxes overlap: the near corner of the other box, 90, 90, is about 57 from
    // the centre, outside the circle.
    EXPECT_TRUE(ring->hitTestObject(*other));
    other->setX(20);
    // The box is drawn from 90, so moving it by 20 puts its left edge at 110, past the ring's box,
    // which ends at 100.
    EXPECT_FALSE(ring->hitTestObject(*other));
}

TEST(DisplayTree, StageAndRootFollowTheList) {
    host::Stage stage;
    auto doc = named("doc");
    auto kid = named("kid");
    doc->addChild(kid);
    EXPECT_EQ(kid->stage(), nullptr);
    // Without a stage the root is the topmost ancestor.
    EXPECT_EQ(kid->root(), doc.get());
    stage.addChild(doc);
    EXPECT_EQ(kid->stage(), &stage);
    // On a stage the root is the stage's direct child, not the stage itself.
    EXPECT_EQ(kid->root(), doc.get());
    doc->removeChild(*kid);
    EXPECT_EQ(kid->stage(), nullptr);
    // Once cut loose, an object without a parent is its own root.
    EXPECT_EQ(kid->root(), kid.get());
}

TEST(DisplayTree, StoredPresentationProperties) {
    Sprite s;
    s.setFilters({host::GlowFilter{0x00FF00, 0.5, 8, 8, 2, 1, false, false}});
    s.setBlendMode(host::BlendMode::Multiply);
    auto m = box(0, 0, 5, 5);
    s.setMask(m);
    EXPECT_EQ(s.filters().size(), 1u);
    EXPECT_EQ(std::get<host::GlowFilter>(s.filters()[0]).color, 0x00FF00u);
    EXPECT_EQ(s.blendMode(), host::BlendMode::Multiply);
    // The mask is a shared handle and needs no place in the tree.
    EXPECT_EQ(s.mask(), m);
}

}  // namespace

namespace {

TEST(Graphics, DegenerateInputGivesNoCrashAndNoHit) {
    host::Graphics g;
    g.beginFill(0);
    g.drawCircle(0, 0, std::nan(""));
    g.drawWedge(0, 0, 10, 0, std::nan(""));
    g.drawRect(0, 0, 0, 0);
    EXPECT_FALSE(g.hitTest(5, 5));
    host::Graphics lines;
    lines.lineStyle(4, 0);
    lines.moveTo(0, 0);
    lines.lineTo(100, 0);  // an open outline: hit along it, not across it
    EXPECT_TRUE(lines.hitTest(50, 1.5));
    EXPECT_FALSE(lines.hitTest(50, 3));
    lines.lineStyle();  // outline off: the next lines are not drawn
    lines.lineTo(100, 100);
    // This point lies right on the segment just added, so a miss shows that it was left out.
    EXPECT_FALSE(lines.hitTest(100, 50));
}

// Copies (every instance of a symbol) share a drawing and its worked-out bounds until one
// draws on: then only that one changes, and its owner's bounds follow, the others' do not.
TEST(Graphics, CopiesShareADrawingUntilOneDrawsOn) {
    host::Graphics symbol;
    symbol.beginFill(0x336699);
    symbol.drawRect(0, 0, 10, 10);
    auto first = std::make_shared<host::Shape>();
    auto second = std::make_shared<host::Shape>();
    first->graphics() = symbol;
    second->graphics() = symbol;
    EXPECT_DOUBLE_EQ(first->width(), 10);  // worked out through the first copy
    // Comparing addresses and not contents proves that the paths are shared, not merely equal.
    EXPECT_EQ(&first->graphics().paths(), &second->graphics().paths());
    // No new beginFill is needed, since the copied drawing brings its current fill along. This is
    // the write that must separate second from the other two.
    second->graphics().drawRect(30, 0, 10, 10);
    EXPECT_DOUBLE_EQ(second->width(), 40);
    EXPECT_TRUE(second->hitTestPoint(35, 5, true));
    EXPECT_DOUBLE_EQ(first->width(), 10);
    EXPECT_FALSE(first->hitTestPoint(35, 5, true));
    // Still the beginFill and the drawRect from the start; drawing on a copy does not reach back
    // to its source.
    EXPECT_EQ(symbol.commands().size(), 2u);
    host::Graphics copy(symbol);
    // Sharing has to hold the other way too: clearing the source leaves the copy's two commands
    // alone.
    symbol.clear();
    EXPECT_TRUE(symbol.empty());
    EXPECT_FALSE(symbol.bounds());
    EXPECT_EQ(copy.commands().size(), 2u);
    EXPECT_TRUE(copy.hitTest(5, 5));
}

TEST(Graphics, WedgeCoversItsSweepOnly) {
    host::Graphics g;
    g.beginFill(0);
    g.drawWedge(0, 0, 10, 0, 90);  // from +x clockwise (y down) to +y
    EXPECT_TRUE(g.hitTest(5, 5));
    EXPECT_FALSE(g.hitTest(-5, 5));
    EXPECT_FALSE(g.hitTest(5, -5));
    const auto b = g.bounds();
    ASSERT_TRUE(b);
    // A quarter circle of radius 10 fits a 10 by 10 box; bounds taken from the full circle would
    // give 20.
    EXPECT_NEAR(b->width, 10, 1e-9);
    EXPECT_NEAR(b->height, 10, 1e-9);
}

}  // namespace
