/*
 * Checks what one Stage::tick does and in which order: timers that fall due fire before the
 * enterFrame listeners, clips have already moved when those listeners run, and frame scripts come
 * last. Apart from one addChild, clips, dispatchers and timers are not handed to the stage; they
 * are created after it and the tick reaches them all the same. Handlers write to locals captured
 * by reference, and the tests compare those after the ticks. Time is the stage's virtual clock, so
 * no test has to sleep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/MovieClip.h"
#include "host/Release.h"
#include "host/Stage.h"
#include "host/Timer.h"

namespace {

using host::Event;
using host::MovieClip;

std::shared_ptr<host::TimelineDef> frames(int count) {
    auto t = std::make_shared<host::TimelineDef>();
    t->frameCount = count;
    return t;
}

TEST(StageTick, ClipsAdvanceThenEnterFrameThenFrameScripts) {
    host::Stage stage;
    std::vector<std::string> log;
    auto clip = std::make_shared<MovieClip>(frames(3));
    clip->addFrameScript(2, [&] { log.push_back("script2"); });
    host::EventDispatcher offList;  // not displayed at all
    offList.addEventListener(host::ev::enterFrame, [&](Event&) {
        log.push_back("enter@" + std::to_string(clip->currentFrame()));
    });
    stage.tick();
    stage.tick();
    // A clip made before the first tick still shows frame 1 in that tick, so the listener sees 1
    // and then 2. script2 comes after enter@2 because scripts wait until the listeners have run.
    EXPECT_EQ(log, (std::vector<std::string>{"enter@1", "enter@2", "script2"}));
}

TEST(StageTick, EnterFrameInRegistrationOrderWithSnapshotRules) {
    host::Stage stage;
    std::vector<std::string> log;
    auto a = std::make_shared<host::Sprite>();
    auto b = std::make_shared<host::Sprite>();
    host::ListenerId bId = 0;
    b->addEventListener(host::ev::enterFrame, [&](Event&) { log.push_back("b-first"); });
    a->addEventListener(host::ev::enterFrame, [&](Event& e) {
        log.push_back("a");
        EXPECT_EQ(e.target(), a.get());
        b->removeEventListener(bId);  // removed: not called this tick
        a->addEventListener(host::ev::enterFrame, [&](Event&) { log.push_back("late"); });
    });
    bId = b->addEventListener(
        host::ev::enterFrame, [&](Event&) { log.push_back("b-second"); }, false,
        100);           // priority does not reorder the per-frame event
    stage.addChild(a);  // being on the list or not makes no difference
    stage.tick();
    // b-second was due after a in this same tick, but a's handler removed it first; late was added
    // during the dispatch and is not called in it.
    EXPECT_EQ(log, (std::vector<std::string>{"b-first", "a"}));
    log.clear();
    // Takes away late as well as a, so only b-first is left for the second tick.
    a->removeAllEventListeners();
    stage.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"b-first"}));
}

TEST(StageTick, ADeadListenerOwnerIsNeverReached) {
    host::Stage stage;
    int calls = 0;
    // The only reference to the sprite, so reset() in the first listener destroys it while its own
    // listener is still due in the same tick. In the second tick reset() acts on an empty pointer
    // and does nothing.
    std::shared_ptr<host::Sprite> owner;
    host::EventDispatcher first;  // registered before the owner, so it runs first
    first.addEventListener(host::ev::enterFrame, [&](Event&) { owner.reset(); });
    owner = std::make_shared<host::Sprite>();
    owner->addEventListener(host::ev::enterFrame, [&](Event&) { ++calls; });
    stage.tick();
    stage.tick();
    EXPECT_EQ(calls, 0);
}

TEST(StageTick, VirtualClockAdvancesByFrameTimeAndTimersFireInDueOrderBetweenTicks) {
    host::Stage stage(640, 480, 25);  // 40 ms frames
    stage.tick();
    const double t0 = stage.clockMs();
    std::vector<std::string> log;
    host::Timer fast(15, 3), slow(50);
    fast.addEventListener(host::ev::timer, [&](Event&) {
        log.push_back("fast@" + std::to_string(std::lround(host::clockMs() - t0)));
    });
    fast.addEventListener(host::ev::timerComplete, [&](Event&) { log.push_back("fast done"); });
    slow.addEventListener(host::ev::timer, [&](Event&) {
        log.push_back("slow@" + std::to_string(std::lround(host::clockMs() - t0)));
    });
    host::EventDispatcher frame;
    frame.addEventListener(host::ev::enterFrame, [&](Event&) {
        log.push_back("frame@" + std::to_string(std::lround(host::clockMs() - t0)));
    });
    fast.start();
    slow.start();
    stage.tick();
    stage.tick();
    // The tick to 40 covers the fast timer at 15 and 30; the tick to 80 covers 45, its third and
    // last, then the slow one at 50. timerComplete follows directly after the last timer event,
    // before the slow timer gets its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"fast@15", "fast@30", "frame@40", "fast@45",
                                             "fast done", "slow@50", "frame@80"}));
    EXPECT_FALSE(fast.running());
    EXPECT_EQ(fast.currentCount(), 3);
    EXPECT_TRUE(slow.running());
    stage.setFrameRate(24);
    stage.tick();
    EXPECT_NEAR(stage.clockMs() - t0, 80 + 1000.0 / 24, 1e-3);  // whole microseconds
}

// The sound manager's cross-fade timer: 100 ms at 30 fps is exactly every third frame, however
// long the run, also after the rate changed from 24.
TEST(StageTick, ATimerKeepsInStepWithTheFramesForever) {
    // Seven frames of 1000/24 ms leave the clock off any round value, so the run below starts from
    // a fraction. If each 30 fps frame were cut to 33.333 ms, three would make 99.999 and a 100 ms
    // timer would slip to the fourth frame.
    host::Stage stage(640, 480, 24);
    for (int i = 0; i < 7; ++i) {
        stage.tick();
    }
    stage.setFrameRate(30);
    stage.tick();
    host::Timer fade(100);
    std::vector<int> firedOn;
    int frame = 0;
    fade.addEventListener(host::ev::timer, [&](Event&) { firedOn.push_back(frame); });
    fade.start();
    for (frame = 1; frame <= 600; ++frame) {
        stage.tick();
    }
    ASSERT_EQ(firedOn.size(), 200u);
    for (std::size_t i = 0; i < firedOn.size(); ++i) {
        ASSERT_EQ(firedOn[i], static_cast<int>(3 * (i + 1))) << "fire " << i;
    }
}

TEST(StageTick, TimerStopResetAndDestroyInsideHandler) {
    host::Stage stage(640, 480, 10);  // 100 ms frames
    auto timer = std::make_unique<host::Timer>(30);
    int fired = 0;
    timer->addEventListener(host::ev::timer, [&](Event&) {
        if (++fired == 2) {
            // This is unique_ptr::reset, not Timer::reset. The timer was due at 30 and 60 ms of
            // this 100 ms frame and once more at 90; that third fire must not come, nor one in the
            // next tick.
            timer.reset();  // destroyed by its own handler
        }
    });
    timer->start();
    stage.tick();
    stage.tick();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(timer, nullptr);

    host::Timer t(10);
    int n = 0;
    t.addEventListener(host::ev::timer, [&](Event&) { ++n; });
    t.start();
    stage.tick();
    // Fires at 10, 20 and so on up to 100: one due exactly at the frame's end belongs to that
    // tick.
    EXPECT_EQ(n, 10);
    t.stop();
    stage.tick();
    EXPECT_EQ(n, 10);
    EXPECT_EQ(t.currentCount(), 10);
    t.reset();
    EXPECT_EQ(t.currentCount(), 0);
}

TEST(StageTick, ClipsCreatedDuringATickStartOnFrameOne) {
    host::Stage stage;
    std::shared_ptr<MovieClip> made;
    std::vector<int> ran;
    host::EventDispatcher spawner;
    spawner.addEventListener(host::ev::enterFrame, [&](Event&) {
        if (made) {
            return;
        }
        made = std::make_shared<MovieClip>(frames(3));
        made->addFrameScript(1, [&] { ran.push_back(1); });
        made->addFrameScript(2, [&] { ran.push_back(2); });
    });
    stage.tick();
    EXPECT_EQ(made->currentFrame(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1}));  // frame 1's script runs in the same tick
    stage.tick();
    EXPECT_EQ(made->currentFrame(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// However a clip is made during a tick (per-frame handler, frame script), it shows frame 1 for
// the rest of that tick and advances from the next.
TEST(StageTick, ClipsMadeByFrameScriptsAdvanceFromTheNextTickLikeOthers) {
    host::Stage stage;
    auto maker = std::make_shared<MovieClip>(frames(2));
    std::shared_ptr<MovieClip> fromScript, fromHandler;
    std::vector<std::string> ran;
    maker->addFrameScript(2, [&] {
        if (fromScript) {
            return;
        }
        fromScript = std::make_shared<MovieClip>(frames(3));
        fromScript->addFrameScript(1, [&] { ran.push_back("script-made 1"); });
    });
    host::EventDispatcher d;
    d.addEventListener(host::ev::enterFrame, [&](Event&) {
        if (!fromHandler && maker->currentFrame() == 2) {
            fromHandler = std::make_shared<MovieClip>(frames(3));
        }
    });
    stage.tick();
    stage.tick();  // the maker enters frame 2: both are made in this tick
    ASSERT_TRUE(fromScript && fromHandler);
    EXPECT_EQ(ran, (std::vector<std::string>{"script-made 1"}));
    stage.tick();
    EXPECT_EQ(fromHandler->currentFrame(), 2);
    EXPECT_EQ(fromScript->currentFrame(), 2);
}

TEST(StageTick, DestroyingClipsFromScriptsAndListenersIsSafe) {
    host::Stage stage;
    std::vector<std::shared_ptr<MovieClip>> clips;
    for (int i = 0; i < 5; ++i) {
        clips.push_back(std::make_shared<MovieClip>(frames(4)));
    }
    // Destroys all the clips, this one included, while its script is running. The listener has cut
    // the list from 5 to 4 in the first tick and to 3 in the second, before the script clears it;
    // the last two ticks run with no clips.
    clips[0]->addFrameScript(2, [&] { clips.clear(); });
    host::EventDispatcher d;
    d.addEventListener(host::ev::enterFrame, [&](Event&) {
        if (clips.size() > 3) {
            clips.erase(clips.begin() + 3);
        }
    });
    for (int i = 0; i < 4; ++i) {
        stage.tick();
    }
    EXPECT_TRUE(clips.empty());
}

}  // namespace

namespace {

TEST(StageTick, AThrowingFrameScriptLeavesTheNextTickWorking) {
    host::Stage stage;
    auto clip = std::make_shared<MovieClip>(frames(3));
    clip->addFrameScript(2, [&] { clip->gotoAndPlay("no such label"); });
    int frameEvents = 0;
    host::EventDispatcher d;
    d.addEventListener(host::ev::enterFrame, [&](Event&) { ++frameEvents; });
    stage.tick();
    EXPECT_THROW(stage.tick(), host::MissingLabel);
    // The exception passes out through tick(), so the marker of a running dispatch has to be
    // undone on the way.
    EXPECT_FALSE(host::insideDispatch());
    stage.tick();
    EXPECT_EQ(clip->currentFrame(), 3);
    // The throw came from a script, after that tick's enterFrame listeners had run, so all three
    // ticks are counted.
    EXPECT_EQ(frameEvents, 3);
    // Removal after the throw still prunes and stops delivery.
    d.removeAllEventListeners();
    stage.tick();
    EXPECT_EQ(frameEvents, 3);
}

}  // namespace
