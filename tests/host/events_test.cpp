/*
 * Checks how events travel, both on a plain dispatcher and through a small display tree. The tests
 * register listeners that append to a log or count calls, dispatch an event by hand, and compare
 * the order or the number of calls. The harder cases change things from inside a listener: adding
 * and removing listeners, detaching objects, and even destroying the dispatcher that is running.
 * The last tests cover cancelling an event and the events that the tree itself sends when objects
 * join or leave the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/EventDispatcher.h"
#include "host/Release.h"
#include "host/Sprite.h"
#include "host/Stage.h"

namespace {

using host::Event;
using host::EventPhase;
using host::Sprite;

// A chain of stage, root, mid and leaf. The handles are open to the tests so that a listener can
// drop them in the middle of a dispatch.
struct Tree {
    host::Stage stage;
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> mid = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();
    Tree() {
        stage.addChild(root);
        root->addChild(mid);
        mid->addChild(leaf);
    }
};

TEST(Events, PlainDispatcherDeliversCustomDataInPriorityThenAddedOrder) {
    host::EventDispatcher d;
    std::vector<std::string> order;
    d.addEventListener("ping", [&](Event& e) {
        order.push_back(std::string("a").append(std::any_cast<std::string>(e.data)));
    });
    // The false asks for the normal, non-capturing phase and the 5 is the priority. It runs first
    // although it was added second.
    d.addEventListener(
        "ping", [&](Event&) { order.push_back("high"); }, false, 5);
    d.addEventListener("ping", [&](Event&) { order.push_back("b"); });
    d.addEventListener("other", [&](Event&) { order.push_back("wrong"); });
    Event e("ping");
    // The std::string has to be spelled out: a bare literal would be stored as a char pointer and
    // the any_cast in the listener would throw.
    e.data = std::string("!");
    EXPECT_TRUE(d.dispatchEvent(e));
    EXPECT_EQ(order, (std::vector<std::string>{"high", "a!", "b"}));
    EXPECT_EQ(e.target(), &d);
    EXPECT_TRUE(d.hasEventListener("other"));
    EXPECT_FALSE(d.hasEventListener("none"));
}

TEST(Events, RemoveReportsWhetherTheListenerWasThere) {
    host::EventDispatcher d;
    const auto id = d.addEventListener("x", [](Event&) {});
    // Id 0 is never handed out, so it can stand for no listener, as the removal of 0 below relies
    // on.
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(d.removeEventListener(id));
    EXPECT_FALSE(d.removeEventListener(id));
    EXPECT_FALSE(d.removeEventListener(0));
    EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(Events, RemovingAListOfListenersSkipsOnesAlreadyGoneAndEmptiesIt) {
    host::EventDispatcher d;
    int heard = 0;
    std::vector<host::ListenerId> ids{d.addEventListener("x", [&](Event&) { ++heard; }),
                                      d.addEventListener("y", [&](Event&) { ++heard; })};
    const auto kept = d.addEventListener("x", [&](Event&) { heard += 10; });
    // Leaves an id in the list that no longer belongs to a listener, which the call below has to
    // pass over.
    d.removeEventListener(ids[1]);
    d.removeEventListeners(ids);
    EXPECT_TRUE(ids.empty());
    Event x("x"), y("y");
    d.dispatchEvent(x);
    d.dispatchEvent(y);
    // Exactly 10 means that only the kept listener ran; either of the others would have added 1.
    EXPECT_EQ(heard, 10);
    EXPECT_TRUE(d.removeEventListener(kept));
}

TEST(Events, CaptureTargetBubbleOrderWithCurrentTargets) {
    Tree t;
    std::vector<std::string> log;
    auto note = [&](const char* who) {
        // who is captured by value because note has returned by the time the listener runs; log is
        // captured by reference and outlives every dispatch.
        return [&log, who](Event& e) {
            const char* phase = e.phase() == EventPhase::Capturing  ? "capture"
                                : e.phase() == EventPhase::AtTarget ? "target"
                                                                    : "bubble";
            log.push_back(std::string(who) + ":" + phase);
        };
    };
    t.stage.addEventListener("hit", note("stage-c"), true);
    t.root->addEventListener("hit", note("root-c"), true);
    t.leaf->addEventListener("hit", note("leaf-c"), true);  // capture listeners skip the target
    t.leaf->addEventListener("hit", note("leaf"));
    t.mid->addEventListener("hit", note("mid"));
    t.stage.addEventListener("hit", note("stage"));
    // The second argument makes the event bubble.
    Event e("hit", true);
    t.leaf->dispatchEvent(e);
    // Capture runs from the stage down, then comes the target, then bubbling goes back up. Root
    // has only a capture listener, so the way up goes from mid to stage.
    EXPECT_EQ(log, (std::vector<std::string>{"stage-c:capture", "root-c:capture", "leaf:target",
                                             "mid:bubble", "stage:bubble"}));
    EXPECT_EQ(e.target(), t.leaf.get());

    log.clear();
    Event quiet("hit", false);
    t.leaf->dispatchEvent(quiet);
    // An event that does not bubble still goes through the capture phase; only the way back up is
    // dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"stage-c:capture", "root-c:capture", "leaf:target"}));
}

TEST(Events, StopPropagationFinishesTheCurrentObjectStopImmediateDoesNot) {
    Tree t;
    std::vector<std::string> log;
    t.mid->addEventListener("hit", [&](Event& e) {
        log.push_back("mid1");
        EXPECT_EQ(e.currentTarget(), t.mid.get());
        e.stopPropagation();
    });
    t.mid->addEventListener("hit", [&](Event&) { log.push_back("mid2"); });
    t.root->addEventListener("hit", [&](Event&) { log.push_back("root"); });
    Event e("hit", true);
    t.leaf->dispatchEvent(e);
    // mid2 sits on the same object and still runs, while root, further up, hears nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"mid1", "mid2"}));

    log.clear();
    host::EventDispatcher d;
    d.addEventListener("x", [&](Event& ev) {
        log.push_back("1");
        ev.stopImmediatePropagation();
    });
    d.addEventListener("x", [&](Event&) { log.push_back("2"); });
    Event x("x");
    d.dispatchEvent(x);
    EXPECT_EQ(log, (std::vector<std::string>{"1"}));
}

TEST(Events, ListenersAddedDuringDispatchWaitRemovedOnesAreSkipped) {
    host::EventDispatcher d;
    int added = 0, second = 0;
    // Filled in only after the first listener is registered. That listener captures it by
    // reference and so sees the real id when it runs.
    host::ListenerId secondId = 0;
    d.addEventListener("x", [&](Event&) {
        d.addEventListener("x", [&](Event&) { ++added; });
        d.removeEventListener(secondId);
    });
    secondId = d.addEventListener("x", [&](Event&) { ++second; });
    Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(added, 0);
    // The second listener was removed before its turn came, so it must be skipped although it was
    // registered when the dispatch began.
    EXPECT_EQ(second, 0);
    Event again("x");
    d.dispatchEvent(again);
    // The first listener adds another one on every dispatch. Only the one from the first round
    // runs here; the one added in this round waits again.
    EXPECT_EQ(added, 1);
}

// The snapshot is per object: a listener added during a dispatch on an object the event has not
// reached yet is called when it gets there.
TEST(Events, AListenerAddedFurtherAlongThePathIsCalledByTheSameDispatch) {
    Tree t;
    std::vector<std::string> log;
    t.leaf->addEventListener("x", [&](Event&) {
        log.push_back("leaf");
        t.leaf->addEventListener("x", [&](Event&) { log.push_back("leaf late"); });
        t.root->addEventListener("x", [&](Event&) { log.push_back("root late"); });
    });
    Event e("x", true);
    t.leaf->dispatchEvent(e);
    // Leaf's own listeners were already fixed, so its late one stays silent, while root's are
    // looked up only when the event arrives there.
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "root late"}));
}

TEST(Events, TargetNamesWithoutACast) {
    Tree t;
    t.leaf->setName("bin3");
    t.mid->setName("bins");
    std::vector<std::string> seen;
    t.mid->addEventListener(
        "x", [&](Event& e) { seen.push_back(e.targetName() + " via " + e.currentTargetName()); });
    Event e("x", true);
    t.leaf->dispatchEvent(e);
    host::EventDispatcher plain;
    std::string plainName = "?";
    plain.addEventListener("x", [&](Event& ev) { plainName = ev.targetName(); });
    Event p("x");
    plain.dispatchEvent(p);
    EXPECT_EQ(seen, (std::vector<std::string>{"bin3 via bins"}));
    // A plain dispatcher has no name to give. The question mark being replaced shows that the
    // listener did run.
    EXPECT_EQ(plainName, "");
}

TEST(Events, RemovingTargetOrParentInsideOwnHandlerIsSafe) {
    Tree t;
    // Weak pointers let the test see when the objects are really gone without keeping them alive
    // itself.
    std::weak_ptr<Sprite> weakLeaf = t.leaf;
    std::weak_ptr<Sprite> weakMid = t.mid;
    int bubbledToMid = 0;
    t.mid->addEventListener("hit", [&](Event&) { ++bubbledToMid; });
    t.leaf->addEventListener("hit", [&](Event& e) {
        // Drop every owner of the target and its parent, then keep using the target.
        t.root->removeChild(*t.mid);
        t.mid.reset();
        t.leaf.reset();
        auto* self = static_cast<Sprite*>(e.target());
        self->setX(5);
        // This also removes the listener that is running now, and its body must still be able to
        // finish.
        self->removeAllEventListeners();
        EXPECT_EQ(self->x(), 5);
    });
    Event e("hit", true);
    // The temporary from lock() owns the leaf only until this statement ends, so the test itself
    // keeps nothing alive for the checks below.
    weakLeaf.lock()->dispatchEvent(e);
    // The path was fixed when the dispatch began: the old parent still hears the bubble.
    EXPECT_EQ(bubbledToMid, 1);
    // Whatever the dispatch held to stay valid must be let go once it returns.
    EXPECT_TRUE(weakLeaf.expired());
    EXPECT_TRUE(weakMid.expired());
}

TEST(Events, DestroyingAPlainDispatcherInsideItsHandlerIsSafe) {
    auto d = std::make_unique<host::EventDispatcher>();
    int later = 0;
    // Destroys the dispatcher while its own dispatchEvent is still running; that call must not
    // touch it again, and the listener after this one is not run.
    d->addEventListener("x", [&](Event&) { d.reset(); });
    d->addEventListener("x", [&](Event&) { ++later; });
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(d, nullptr);
}

TEST(Events, ReleaseLaterHoldsUntilTheOutermostDispatchReturns) {
    host::EventDispatcher outer, inner;
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> weak = owned;
    bool aliveAfterInner = false;
    inner.addEventListener("x", [&](Event&) { host::releaseLater(std::move(owned)); });
    outer.addEventListener("x", [&](Event&) {
        Event e("x");
        inner.dispatchEvent(e);
        // The inner dispatch has returned but the outer one is still running, so the object must
        // still be alive at this point.
        aliveAfterInner = !weak.expired();
    });
    Event e("x");
    outer.dispatchEvent(e);
    EXPECT_TRUE(aliveAfterInner);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(host::insideDispatch());
}

TEST(Events, PreventDefaultOnlyForCancelableEvents) {
    host::EventDispatcher d;
    d.addEventListener("x", [](Event& e) { e.preventDefault(); });
    Event plain("x");
    // The result is false only if the default was prevented, and an event not marked cancelable
    // ignores the request.
    EXPECT_TRUE(d.dispatchEvent(plain));
    Event cancelable("x", false, true);
    EXPECT_FALSE(d.dispatchEvent(cancelable));
}

TEST(Events, TreeChangeEventsReachListeners) {
    host::Stage stage;
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    // Done before any listener is registered, so this step leaves nothing in the log.
    parent->addChild(child);
    std::vector<std::string> log;
    child->addEventListener(host::ev::addedToStage, [&](Event&) { log.push_back("child+stage"); });
    child->addEventListener(host::ev::removedFromStage,
                            [&](Event&) { log.push_back("child-stage"); });
    parent->addEventListener(host::ev::added, [&](Event& e) {
        // The listener would also hear the event bubbling up from a child, so the target tells the
        // two apart.
        log.push_back(e.target() == parent.get() ? "parent added" : "bubbled added");
    });
    stage.addChild(parent);
    stage.removeChild(*parent);
    // One addChild first tells the parent that it was added, then tells the child below it that it
    // reached the stage.
    EXPECT_EQ(log, (std::vector<std::string>{"parent added", "child+stage", "child-stage"}));
}

}  // namespace
