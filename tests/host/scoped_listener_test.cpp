// Owned listeners: a handle or a group removes what it added, and never touches a dispatcher
// that has gone first.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "host/EventDispatcher.h"
#include "host/ScopedListener.h"
#include "host/Sprite.h"
#include "host/Stage.h"

namespace {

using host::Event;
using host::EventDispatcher;
using host::ListenerGroup;
using host::ScopedListener;

// Builds the event on the stack and dispatches it before returning, so a test can read its
// counters on the next line.
void fire(EventDispatcher& d, const char* type = "ping") {
    Event e(type);
    d.dispatchEvent(e);
}

TEST(ScopedListener, RemovesItsListenerOnDestroyAndReset) {
    EventDispatcher d;
    int calls = 0;
    {
        ScopedListener h(d, "ping", [&](Event&) { ++calls; });
        EXPECT_TRUE(h.active());
        EXPECT_NE(h.id(), 0U);
        fire(d);
        EXPECT_EQ(calls, 1);
    }
    // The handle's scope has ended, so this dispatch must find nothing. The count below also
    // proves that the record is gone from the dispatcher, not merely silent.
    fire(d);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.listenerCount(), 0U);

    ScopedListener h(d, "ping", [&](Event&) { ++calls; });
    h.reset();
    EXPECT_FALSE(h.active());
    EXPECT_EQ(h.id(), 0U);
    fire(d);
    EXPECT_EQ(calls, 1);
    h.reset();  // twice is harmless
}

TEST(ScopedListener, MoveHandsOverAndAssignmentRemovesTheOldListener) {
    EventDispatcher d;
    int a = 0;
    int b = 0;
    ScopedListener first(d, "ping", [&](Event&) { ++a; });
    ScopedListener moved(std::move(first));
    EXPECT_FALSE(first.active());  // NOLINT(bugprone-use-after-move): moved-from is empty
    first.reset();                 // removes nothing
    fire(d);
    EXPECT_EQ(a, 1);

    // The temporary registers its listener before the assignment drops the old one, so the
    // dispatcher briefly holds two and ends with one. The temporary then dies empty; if it still
    // owned the listener, b would stay 0.
    moved = ScopedListener(d, "ping", [&](Event&) { ++b; });
    fire(d);
    EXPECT_EQ(a, 1);  // the listener held before the assignment is gone
    EXPECT_EQ(b, 1);
    EXPECT_EQ(d.listenerCount(), 1U);
    // An assignment that released its own listener before taking the source's would lose it here,
    // and b would stay at 1.
    moved = std::move(moved);  // self-move keeps it
    fire(d);
    EXPECT_EQ(b, 2);
}

TEST(ScopedListener, AnIdRemovedByHandLeavesOtherListenersAlone) {
    EventDispatcher d;
    int kept = 0;
    ScopedListener h(d, "ping", [](Event&) {});
    EXPECT_TRUE(d.removeEventListener(h.id()));
    // The removal went through the dispatcher, not through h, yet h must report it.
    EXPECT_FALSE(h.active());
    // Added before h.reset(), so that a reset acting on the stale id would have a live listener to
    // hit by mistake.
    ScopedListener other(d, "ping", [&](Event&) { ++kept; });
    h.reset();
    fire(d);
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(other.active());
}

TEST(ScopedListener, OutlivesItsDispatcherSafely) {
    // Under the sanitizers a handle that touched its dead dispatcher would fail here, for
    // plain events and for per-frame listeners, whose records the frame list still holds.
    ScopedListener plain;
    // Both handles are declared outside the block so that they outlive the sprite.
    ScopedListener frame;
    {
        auto sprite = std::make_shared<host::Sprite>();
        plain = ScopedListener(*sprite, "ping", [](Event&) {});
        frame = ScopedListener(*sprite, host::ev::enterFrame, [](Event&) {});
        EXPECT_TRUE(frame.active());
    }
    EXPECT_FALSE(plain.active());
    EXPECT_FALSE(frame.active());
    plain.reset();
    // Assigning an empty handle takes the release path of move assignment, where plain used
    // reset().
    frame = ScopedListener();
    host::Stage stage(100, 100, 30);
    stage.tick();
}

TEST(ScopedListener, MayBeResetInsideItsOwnListener) {
    host::Stage stage(100, 100, 30);
    auto sprite = std::make_shared<host::Sprite>();
    int calls = 0;
    // Declared empty first because the listener captures h by reference and resets it from inside
    // the call.
    ScopedListener h;
    h = ScopedListener(*sprite, host::ev::enterFrame, [&](Event&) {
        ++calls;
        h.reset();
    });
    // The first tick raises calls to 1 and removes the listener in mid-call; the second must not
    // reach it. The sprite gets the frame event without being added to the stage.
    stage.tick();
    stage.tick();
    EXPECT_EQ(calls, 1);
}

TEST(ListenerGroup, ClearAndDestructorRemoveEveryListenerOnEveryTarget) {
    EventDispatcher one;
    EventDispatcher two;
    int calls = 0;
    {
        ListenerGroup group;
        group.add(one, "ping", [&](Event&) { ++calls; });
        group.add(two, "ping", [&](Event&) { ++calls; });
        group.add(ScopedListener(two, "pong", [&](Event&) { ++calls; }));
        EXPECT_EQ(group.size(), 3U);
        fire(one);
        fire(two);
        fire(two, "pong");
        EXPECT_EQ(calls, 3);

        ListenerGroup taken = std::move(group);
        EXPECT_TRUE(group.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
        // Clearing the moved-from group must not reach the listeners that taken now owns, so the
        // next dispatch still raises calls from 3 to 4.
        group.clear();
        fire(one);
        EXPECT_EQ(calls, 4);
        taken.clear();
        EXPECT_TRUE(taken.empty());
        fire(one);
        fire(two);
        EXPECT_EQ(calls, 4);

        // A moved-from group can be used again. This listener is left for the group's destructor
        // to remove at the end of the block.
        group.add(one, "ping", [&](Event&) { ++calls; });
    }
    fire(one);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(one.listenerCount(), 0U);
    EXPECT_EQ(two.listenerCount(), 0U);
}

TEST(ListenerGroup, TargetsDestroyedFirstAreSkipped) {
    ListenerGroup group;
    auto gone = std::make_unique<EventDispatcher>();
    EventDispatcher kept;
    int calls = 0;
    group.add(*gone, "ping", [](Event&) {});
    const host::ListenerId id = group.add(kept, "ping", [&](Event&) { ++calls; });
    EXPECT_NE(id, 0U);
    // The group still holds an entry for this target, which clear() must pass over and still
    // remove the one on kept.
    gone.reset();
    fire(kept);
    EXPECT_EQ(calls, 1);
    group.clear();
    fire(kept);
    EXPECT_EQ(calls, 1);
}

TEST(ListenerGroup, MoveAssignmentRemovesWhatTheTargetHeld) {
    EventDispatcher d;
    int old = 0;
    ListenerGroup a;
    ListenerGroup b;
    a.add(d, "ping", [&](Event&) { ++old; });
    b.add(d, "ping", [](Event&) {});
    // Of the two registered listeners, a's goes and b's survives under a, hence old stays 0 and
    // the count is 1.
    a = std::move(b);
    fire(d);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(d.listenerCount(), 1U);
}

}  // namespace
