/*
 * Feeds pointer, button and key input to a Stage over small trees of drawn objects, then checks
 * which object is hit and which events arrive, in what order. mouseMove sets where the pointer is,
 * and mouseDown and mouseUp act at that place, so a move has to come before a press. Listeners
 * write what they hear to a list that the tests compare whole, which checks the order as well as
 * the content. Hover is worked out again on a move and on tick(), so a tree that changes under a
 * still pointer needs a tick before its roll events are sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/Shape.h"
#include "host/SimpleButton.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace {

using host::Event;
using host::Sprite;

// The filled rectangle is what makes the sprite hittable. It is drawn from the sprite's own
// origin, so x and y are the top left corner, and the default covers 50 by 50. A fillAlpha of 0
// gives an invisible fill that keeps its area.
std::shared_ptr<Sprite> button(const char* name, double x, double y, double w = 50, double h = 50,
                               double fillAlpha = 1) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x00FF00, fillAlpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setPosition(x, y);
    return s;
}

// The fixture puts `doc` on the stage as the document. Tests add their objects to it, and it
// becomes the target of a press that hits nothing else.
struct InputTest : ::testing::Test {
    host::Stage stage;
    std::shared_ptr<Sprite> doc = std::make_shared<Sprite>();
    std::vector<std::string> log;
    InputTest() { stage.addChild(doc); }
    // Logs an event only at its own target, so one that bubbles through several recorded objects
    // appears once: a click on `a` gives "a:click" and no "doc:click". `who` is captured by value
    // because the listeners are called after this function has returned.
    void record(host::EventDispatcher& d, const std::string& who,
                std::initializer_list<const char*> types) {
        for (const char* t : types) {
            d.addEventListener(t, [this, who](Event& e) {
                if (e.currentTarget() == e.target()) {
                    log.push_back(who + ":" + e.type());
                }
            });
        }
    }
    // The press and release take no coordinates, so the pointer has to be moved first.
    void clickAt(double x, double y) {
        stage.mouseMove(x, y);
        stage.mouseDown();
        stage.mouseUp();
    }
};

TEST_F(InputTest, TopmostVisibleMouseEnabledTargetAndTransparentFillsHit) {
    auto under = button("under", 0, 0, 100, 100);
    auto over = button("over", 0, 0, 100, 100, 0.0);  // alpha-0 fill still hits
    doc->addChild(under);
    doc->addChild(over);
    // `over` was added last and lies on top. When it is switched off for the mouse or hidden, the
    // hit falls through to the sibling below it, and where nothing is drawn the result is null.
    EXPECT_EQ(stage.hitTarget(10, 10), over.get());
    over->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget(10, 10), under.get());
    over->setMouseEnabled(true);
    over->setVisible(false);
    EXPECT_EQ(stage.hitTarget(10, 10), under.get());
    EXPECT_EQ(stage.hitTarget(500, 400), nullptr);
}

// A Shape takes no mouse events itself, so a hit on it counts for its parent. The label covers y 0
// to 20 only, which leaves 5,30 to the shape. With mouseChildren off, the label's hits go to the
// panel as well, and with the panel's mouseEnabled also off there is no target left.
TEST_F(InputTest, ShapesBelongToTheirParentAndMouseChildrenMakesTheParentTheTarget) {
    auto panel = std::make_shared<Sprite>();
    auto art = std::make_shared<host::Shape>();
    art->graphics().beginFill(0);
    art->graphics().drawRect(0, 0, 40, 40);
    panel->addChild(art);
    auto label = std::make_shared<host::TextField>();
    label->setWidth(40);
    label->setHeight(20);
    panel->addChild(label);
    doc->addChild(panel);
    EXPECT_EQ(stage.hitTarget(5, 30), panel.get());  // on the shape
    EXPECT_EQ(stage.hitTarget(5, 5), label.get());   // the field is interactive
    panel->setMouseChildren(false);
    EXPECT_EQ(stage.hitTarget(5, 5), panel.get());
    panel->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget(5, 5), nullptr);
}

// The area is a child of the sprite and drawn from 100 to 150 with an invisible fill. A hit there
// is reported as `b`, not as the area.
TEST_F(InputTest, HitAreaDecidesWhereASpriteIsHit) {
    auto b = button("b", 0, 0, 20, 20);
    auto area = std::make_shared<Sprite>();
    area->graphics().beginFill(0, 0);
    area->graphics().drawRect(100, 100, 50, 50);
    b->addChild(area);
    b->setHitArea(area);
    doc->addChild(b);
    EXPECT_EQ(stage.hitTarget(5, 5), nullptr);  // its own drawing no longer counts
    EXPECT_EQ(stage.hitTarget(120, 120), b.get());
    EXPECT_TRUE(area->isHitArea());
}

// The sprite reaches to 100 but its mask only to 10, so 50,50 lies on the drawing and outside the
// part that can be hit.
TEST_F(InputTest, MaskLimitsTheHitArea) {
    auto b = button("b", 0, 0, 100, 100);
    auto m = std::make_shared<host::Shape>();
    m->graphics().beginFill(0);
    m->graphics().drawRect(0, 0, 10, 10);
    doc->addChild(m);
    b->setMask(m);
    doc->addChildAt(b, 0);
    EXPECT_EQ(stage.hitTarget(50, 50), nullptr);
}

// A mask is never drawn, so it takes no hits: not above its content, and not away from it,
// where it would make its parent clickable over nothing.
TEST_F(InputTest, MasksTakeNoHitsTheyOnlyLimitWhatTheyMask) {
    auto under = button("under", 0, 0, 100, 100);
    auto content = button("content", 0, 0, 100, 100);
    auto m = button("m", 0, 0, 100, 100);
    doc->addChild(under);
    doc->addChild(content);
    doc->addChild(m);
    content->setMask(m);
    EXPECT_EQ(stage.hitTarget(50, 50), content.get());
    // The mask now spans x 50 to 150 and shares 50 to 100 with the content. At 75 the content is
    // hit, at 25 the hit passes to the sprite below, and at 125 only the mask is there.
    m->setPosition(50, 0);  // now the mask covers only the content's right half
    EXPECT_EQ(stage.hitTarget(75, 50), content.get());
    EXPECT_EQ(stage.hitTarget(25, 50), under.get());
    EXPECT_EQ(stage.hitTarget(125, 50), nullptr);  // the mask alone is not there for the mouse
    EXPECT_EQ(stage.objectUnder(125, 50), nullptr);

    // The mask is drawn 100 units away from what it masks. If it took hits, the point 410,10 would
    // be reported as the parent, as happens for an ordinary shape.
    auto parent = std::make_shared<Sprite>();
    auto drawn = button("drawn", 300, 0, 20, 20);
    auto farMask = std::make_shared<host::Shape>();
    farMask->graphics().beginFill(0);
    farMask->graphics().drawRect(400, 0, 20, 20);
    parent->addChild(drawn);
    parent->addChild(farMask);
    drawn->setMask(farMask);
    doc->addChild(parent);
    EXPECT_EQ(stage.hitTarget(410, 10), nullptr);
    content->setMask(nullptr);
    EXPECT_FALSE(m->isMask());
    EXPECT_EQ(stage.hitTarget(125, 50), m.get());  // an ordinary sprite again
}

TEST_F(InputTest, PressReleaseClickAndPressOutsideTargetsTheDocument) {
    auto a = button("a", 0, 0);
    auto b = button("b", 100, 0);
    doc->addChild(a);
    doc->addChild(b);
    record(*a, "a", {host::ev::mouseDown, host::ev::mouseUp, host::ev::click});
    record(*b, "b", {host::ev::mouseDown, host::ev::mouseUp, host::ev::click});
    record(*doc, "doc", {host::ev::mouseDown, host::ev::mouseUp, host::ev::click});
    int stageHeard = 0;
    // Counts releases on the stage to show that they bubble there from whichever object was hit.
    // There are four: on `a`, on `b`, on the empty document and far outside.
    stage.addEventListener(host::ev::mouseUp, [&](Event&) { ++stageHeard; });
    clickAt(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"a:mouseDown", "a:mouseUp", "a:click"}));
    log.clear();
    stage.mouseMove(10, 10);
    stage.mouseDown();
    stage.mouseMove(110, 10);
    stage.mouseUp();  // released on another object: no click
    EXPECT_EQ(log, (std::vector<std::string>{"a:mouseDown", "b:mouseUp"}));
    log.clear();
    // Nothing is drawn at 300,300, so the document gets the whole press, release and click, and
    // the press gives it the focus.
    clickAt(300, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"doc:mouseDown", "doc:mouseUp", "doc:click"}));
    EXPECT_EQ(stage.focus(), doc.get());
    log.clear();
    // Held button dragged far outside the game area: the release still arrives.
    stage.mouseMove(10, 10);
    stage.mouseDown();
    stage.mouseMove(-500, 2000);
    stage.mouseUp();
    EXPECT_EQ(log, (std::vector<std::string>{"a:mouseDown", "doc:mouseUp"}));
    EXPECT_EQ(stageHeard, 4);  // every release bubbles to the stage
}

// A stage without children has no document to stand in as the target, so the stage itself receives
// the press, and the focus stays null.
TEST(InputWithoutDocument, PressOnEmptyStageTargetsTheStage) {
    host::Stage stage;
    host::EventDispatcher* target = nullptr;
    stage.addEventListener(host::ev::mouseDown, [&](Event& e) { target = e.target(); });
    stage.mouseMove(5, 5);
    stage.mouseDown();
    EXPECT_EQ(target, &stage);
    EXPECT_EQ(stage.focus(), nullptr);
}

// Local coordinates undo both position and scale: the pointer at 120,70 is 20,20 from the sprite's
// corner at 100,50, and divided by the scale of 2 that gives 10,10. The stage coordinates stay as
// they were sent.
TEST_F(InputTest, MouseEventsCarryStageAndLocalCoordinatesAndBubble) {
    auto a = button("a", 100, 50);
    a->setScale(2);
    doc->addChild(a);
    double lx = 0, ly = 0, sx = 0;
    bool bubbledToDoc = false;
    a->addEventListener(host::ev::mouseDown, [&](Event& e) {
        auto* m = e.as<host::MouseEvent>();
        ASSERT_NE(m, nullptr);
        lx = m->localX;
        ly = m->localY;
        sx = m->stageX;
        EXPECT_TRUE(m->buttonDown);
    });
    // While the event bubbles, its target remains the pressed sprite, even in a listener on the
    // document.
    doc->addEventListener(host::ev::mouseDown,
                          [&](Event& e) { bubbledToDoc = e.target() == a.get(); });
    stage.mouseMove(120, 70);
    stage.mouseDown();
    EXPECT_EQ(lx, 10);
    EXPECT_EQ(ly, 10);
    EXPECT_EQ(sx, 120);
    EXPECT_TRUE(bubbledToDoc);
    EXPECT_NEAR(a->mouseX(), 10, 1e-9);
}

// rollOver and rollOut do not bubble. They go to the objects entered or left, with the parent
// first on the way in and the child first on the way out. mouseOver does bubble, so the group
// hears it once for each child entered. The children span x 0 to 50 and 60 to 110, so moving from
// 10 to 70 stays within the group.
TEST_F(InputTest, RollOverOutToEachObjectEnteredOrLeftAndOverOutBubble) {
    auto group = std::make_shared<Sprite>();
    group->setName("group");
    auto one = button("one", 0, 0);
    auto two = button("two", 60, 0);
    group->addChild(one);
    group->addChild(two);
    doc->addChild(group);
    for (const auto& o : {group, one, two}) {
        const std::string who = o->name();
        o->addEventListener(host::ev::rollOver, [this, who](Event& e) {
            EXPECT_FALSE(e.bubbles());
            log.push_back(who + ":rollOver");
        });
        o->addEventListener(host::ev::rollOut,
                            [this, who](Event&) { log.push_back(who + ":rollOut"); });
    }
    int groupOvers = 0;
    group->addEventListener(host::ev::mouseOver, [&](Event&) { ++groupOvers; });
    stage.mouseMove(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"group:rollOver", "one:rollOver"}));
    log.clear();
    stage.mouseMove(70, 10);  // within the group: only the children change
    EXPECT_EQ(log, (std::vector<std::string>{"one:rollOut", "two:rollOver"}));
    log.clear();
    stage.mouseMove(400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"two:rollOut", "group:rollOut"}));
    EXPECT_EQ(groupOvers, 2);  // mouseOver bubbled from one and from two

    // Something appearing under a still pointer is rolled over on the next tick.
    log.clear();
    // The group's first child now covers 380 to 430 both ways, under the pointer still at 400,400.
    // The events come from tick(), with no further mouse move.
    group->setPosition(380, 380);
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"group:rollOver", "one:rollOver"}));
    EXPECT_EQ(stage.pointerTarget(), one.get());
}

// Held pans and tools move into another layer under a still pointer: the objects left and
// entered are found by the whole chain, not only by the target.
TEST_F(InputTest, MovingTheHoveredObjectToAnotherLayerRollsTheLayersOutAndOver) {
    auto back = std::make_shared<Sprite>();
    auto front = std::make_shared<Sprite>();
    back->setName("back");
    front->setName("front");
    auto pan = button("pan", 0, 0);
    back->addChild(pan);
    doc->addChild(back);
    doc->addChild(front);
    for (const auto& o : {back, front, pan}) {
        const std::string who = o->name();
        o->addEventListener(host::ev::rollOver,
                            [this, who](Event&) { log.push_back(who + ":rollOver"); });
        o->addEventListener(host::ev::rollOut,
                            [this, who](Event&) { log.push_back(who + ":rollOut"); });
    }
    stage.mouseMove(10, 10);
    log.clear();
    // Adding the sprite to `front` takes it out of `back`. It is under the pointer before and
    // after, so it gets no roll events itself, and only the two layers do.
    front->addChild(pan);
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"back:rollOut", "front:rollOver"}));
    log.clear();
    stage.mouseMove(400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"pan:rollOut", "front:rollOut"}));
}

// The pointer target is the button itself and not the `face` or `hit` sprite given to it.
// handCursor() follows the flags at once, without a mouse move.
TEST_F(InputTest, HandCursorOverStateButtonsThatAskForIt) {
    auto face = button("face", 0, 0);
    auto hit = button("hit", 0, 0);
    auto b = std::make_shared<host::SimpleButton>(face, face, face, hit);
    doc->addChild(b);
    stage.mouseMove(5, 5);
    ASSERT_EQ(stage.pointerTarget(), b.get());
    EXPECT_TRUE(stage.handCursor());
    b->setUseHandCursor(false);
    EXPECT_FALSE(stage.handCursor());
    // The flag is set back to true so that the last check depends on `enabled` alone.
    b->setUseHandCursor(true);
    b->setEnabled(false);
    EXPECT_FALSE(stage.handCursor());
}

// Unlike a SimpleButton, a plain sprite shows no hand until buttonMode is on. Even then
// useHandCursor can turn it off.
TEST_F(InputTest, HandCursorOverButtonModeSprites) {
    auto b = button("b", 0, 0);
    doc->addChild(b);
    stage.mouseMove(5, 5);
    EXPECT_FALSE(stage.handCursor());
    b->setButtonMode(true);
    stage.mouseMove(6, 6);
    EXPECT_TRUE(stage.handCursor());
    b->setUseHandCursor(false);
    EXPECT_FALSE(stage.handCursor());
}

// The drag keeps the offset from the press: the pointer at 105,108 is 5,8 from the piece's corner,
// so moving to 205,118 puts the piece at 200,110. The bounds are x, y, width and height, so the
// position is held to x 50 to 350 and y 50 to 150.
TEST_F(InputTest, DraggingKeepsOffsetOrLocksCentreWithinBounds) {
    auto piece = button("piece", 100, 100, 20, 20);
    auto target = button("target", 300, 100, 40, 40);
    doc->addChild(target);
    doc->addChild(piece);
    stage.mouseMove(105, 108);
    piece->startDrag(false, host::Rect{50, 50, 300, 100});
    stage.mouseMove(205, 118);
    EXPECT_EQ(piece->x(), 200);
    EXPECT_EQ(piece->y(), 110);
    stage.mouseMove(2000, -50);  // clamped into the bounds
    EXPECT_EQ(piece->x(), 350);
    EXPECT_EQ(piece->y(), 50);
    stage.mouseMove(310, 110);
    piece->stopDrag();
    // The pointer at 310,110 is over both the piece and the target below it. The dragged piece has
    // to be left out of the search, or it would be its own drop target.
    EXPECT_EQ(piece->dropTarget(), target.get());
    stage.mouseMove(0, 0);
    EXPECT_EQ(piece->x(), 305);  // no longer follows

    // This drag has no bounds, and those of the last one must not carry over: x 0 would have been
    // held at 50. With the centre locked there is no offset either, so the piece sits on the
    // pointer.
    piece->startDrag(true);
    EXPECT_EQ(piece->x(), 0);  // registration point on the pointer at once
    stage.mouseMove(33, 44);
    EXPECT_EQ(piece->x(), 33);
    EXPECT_EQ(piece->y(), 44);
    piece->stopDrag();
}

TEST_F(InputTest, RemovingTheTargetInsideItsClickHandlerIsSafe) {
    auto a = button("a", 0, 0);
    doc->addChild(a);
    // A weak pointer watches the sprite without keeping it alive, so it shows whether the last
    // owner is gone once the click is over.
    std::weak_ptr<Sprite> weak = a;
    bool docHeard = false;
    // `a` is captured by reference on purpose. A copy of the shared pointer inside the sprite's
    // own listener would make the sprite own itself, and it would not expire.
    a->addEventListener(host::ev::click, [&](Event&) {
        doc->removeChild(*a);
        a.reset();
    });
    // The document still hears the click although the sprite was removed from it during dispatch,
    // so the bubbling path must not be read from the parent links after the handler has run.
    doc->addEventListener(host::ev::click, [&](Event&) { docHeard = true; });
    clickAt(10, 10);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(docHeard);
    stage.mouseMove(11, 11);  // the old hover chain is dead: no crash, nothing sent
}

// Without a focus the stage is the target of a key. Once the sprite has the focus it is the
// target, and the stage hears the key by bubbling. An entry reads key code, character code and
// target: 'A' with U'a' gives 65/97, and Space gives 32 for both.
TEST_F(InputTest, KeysGoToTheFocusAndBubbleToTheStage) {
    auto a = button("a", 0, 0);
    doc->addChild(a);
    std::vector<std::string> keys;
    stage.addEventListener(host::ev::keyDown, [&](Event& e) {
        auto* k = e.as<host::KeyboardEvent>();
        keys.push_back(std::to_string(k->keyCode) + "/" + std::to_string(k->charCode) + "@" +
                       (e.target() == &stage ? "stage" : "a"));
    });
    stage.addEventListener(host::ev::keyUp, [&](Event&) { keys.push_back("up"); });
    stage.keyDown('A', U'a');
    stage.keyUp('A', U'a');
    stage.setFocus(a.get());
    EXPECT_EQ(stage.focus(), a.get());
    stage.keyDown(host::key::Space, U' ');
    EXPECT_EQ(keys, (std::vector<std::string>{"65/97@stage", "up", "32/32@a"}));
    EXPECT_TRUE(stage.showsFocusHighlight());
    // The focus itself stays where it is; only its highlight is switched off for the whole stage.
    stage.setStageFocusRect(false);
    EXPECT_FALSE(stage.showsFocusHighlight());
    doc->removeChild(*a);
    EXPECT_EQ(stage.focus(), nullptr);  // focus leaves with the object
}

}  // namespace
