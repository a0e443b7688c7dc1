/*
 * Checks how a movie clip moves through its frames and what each frame does on the way: stops,
 * labels, scripts, and the children that placements put on and take off. A test fills a
 * TimelineDef, builds the clip from it, then moves it either at once with a goto or step by step
 * with stage ticks. A new clip already stands on frame 1 with that frame's children, and its first
 * tick leaves it there, so n ticks of free play from the start reach frame n. No clip here is
 * added to the stage, yet the ticks still drive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/MovieClip.h"
#include "host/Shape.h"
#include "host/Stage.h"

namespace {

using host::MovieClip;
using host::TimelineDef;

// Frames are numbered from 1, in labels and stops too. With no stops given the clip plays through
// and loops.
std::shared_ptr<TimelineDef> frames(int count, std::vector<host::FrameLabel> labels = {},
                                    std::vector<int> stops = {}) {
    auto t = std::make_shared<TimelineDef>();
    t->frameCount = count;
    t->labels = std::move(labels);
    t->stopFrames = std::move(stops);
    return t;
}

struct TimelineTest : ::testing::Test {
    host::Stage stage;
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage.tick();
        }
    }
};

TEST_F(TimelineTest, NewClipShowsFrameOneForATickThenPlaysAndLoops) {
    auto clip = std::make_shared<MovieClip>(frames(3));
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    ticks(1);
    EXPECT_EQ(clip->currentFrame(), 1);  // its first tick is spent on frame 1
    ticks(1);
    EXPECT_EQ(clip->currentFrame(), 2);
    // The first of these ticks enters frame 3, the second wraps to 1.
    ticks(2);
    EXPECT_EQ(clip->currentFrame(), 1);  // looped (clips off the list play too)
}

TEST_F(TimelineTest, StopFramesStopOnEntryAndOnFrameOne) {
    // A stop on frame 1 holds from construction, before any tick.
    auto stopsAtOne = std::make_shared<MovieClip>(frames(4, {}, {1}));
    EXPECT_FALSE(stopsAtOne->isPlaying());
    auto clip = std::make_shared<MovieClip>(frames(5, {}, {3}));
    // Frames 1, 2 and 3 take three ticks; the two left over would reach 5 if the stop did not
    // hold.
    ticks(5);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(stopsAtOne->currentFrame(), 1);
    clip->gotoAndPlay(2);
    ticks(1);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());
    // A stop acts when the frame is entered, so play() can leave it on the next tick.
    clip->play();
    ticks(1);
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(TimelineTest, LabelsCurrentLabelAndMissingLabel) {
    auto clip = std::make_shared<MovieClip>(frames(10, {{"idle", 1}, {"walk", 4}, {"end", 9}}));
    clip->setSymbolName("walker");
    EXPECT_EQ(clip->currentLabel(), "idle");
    EXPECT_EQ(clip->currentFrameLabel(), "idle");
    clip->gotoAndStop(6);
    // The current label is the nearest one at or before the frame, here "walk" from frame 4; the
    // frame label exists only on the very frame that carries it.
    EXPECT_EQ(clip->currentLabel(), "walk");
    EXPECT_EQ(clip->currentFrameLabel(), std::nullopt);
    clip->gotoAndStop("end");
    EXPECT_EQ(clip->currentFrame(), 9);
    EXPECT_TRUE(clip->hasLabel("walk"));
    try {
        // Unlike a frame number out of range, which is clamped, an unknown label throws, and the
        // message names the clip's symbol. The lookup fails before anything changes, so the clip
        // is neither moved nor set playing.
        clip->gotoAndPlay("run");
        FAIL() << "no throw";
    } catch (const host::MissingLabel& e) {
        EXPECT_EQ(e.label(), "run");
        EXPECT_NE(std::string(e.what()).find("walker"), std::string::npos);
    }
    EXPECT_EQ(clip->currentFrame(), 9);  // unchanged
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(TimelineTest, GotoClampsFrameZeroToOneAndNextPrevStop) {
    auto clip = std::make_shared<MovieClip>(frames(4));
    clip->gotoAndStop(3);
    clip->gotoAndStop(0);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 4);
    // Playing again first, so that the check below shows nextFrame itself stopping the clip. On
    // the last frame it stays put, where a tick would loop to 1.
    clip->play();
    clip->nextFrame();  // last frame: stays, stops
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->gotoAndStop(1);
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(TimelineTest, GotoRunsTheDestinationScriptAtOnceAndOnlyOnChange) {
    auto clip = std::make_shared<MovieClip>(frames(5));
    std::vector<int> ran;
    for (int f = 1; f <= 5; ++f) {
        // f is captured by value because the scripts run after the loop variable is gone.
        clip->addFrameScript(f, [&ran, f] { ran.push_back(f); });
    }
    clip->gotoAndStop(4);
    // The script has run by the time the goto returns, and the frames jumped over, 2 and 3, run
    // nothing.
    EXPECT_EQ(ran, (std::vector<int>{4}));
    clip->gotoAndStop(4);
    EXPECT_EQ(ran, (std::vector<int>{4}));
    // The newborn frame-1 script is skipped: a goto moved the clip before its first tick.
    ticks(2);
    EXPECT_EQ(ran, (std::vector<int>{4}));
}

TEST_F(TimelineTest, FrameScriptCanStopAndGotoWithoutDoubleRuns) {
    auto clip = std::make_shared<MovieClip>(frames(6));
    std::vector<int> ran;
    clip->addFrameScript(1, [&] { ran.push_back(1); });
    // The scripts hold the clip by reference. A copied shared_ptr inside a script that the clip
    // itself owns would keep the clip alive for good.
    clip->addFrameScript(3, [&] {
        ran.push_back(3);
        // The goto runs frame 5's script inside the same tick, and its stop keeps the later ticks
        // from moving on.
        clip->gotoAndStop(5);
    });
    clip->addFrameScript(5, [&] { ran.push_back(5); });
    ticks(4);  // 1 (script), 2, 3 (script → goto 5 runs 5), stays on 5
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(clip->currentFrame(), 5);
    ticks(2);
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 5}));
}

TEST_F(TimelineTest, PlacementsKeepOneInstanceWithStateAcrossSpans) {
    auto def = frames(6);
    host::Placement p;
    p.instanceName = "hand";
    p.firstFrame = 2;
    p.lastFrame = 3;
    // In each key the first value is the frame, the second x, the sixth rotation and the seventh
    // alpha; the checks on frames 2 and 3 read these back.
    p.keyframes = {{2, 10, 20, 1, 1, 0, 1, true, false}, {3, 30, 20, 2, 2, 45, 0.5, true, false}};
    int made = 0;
    // Counting the calls shows whether a second visit to the span builds a new child or brings
    // back the first.
    p.factory = [&made] {
        ++made;
        return std::make_shared<MovieClip>(frames(10));
    };
    // Pushed first, so "hand" belongs below the drawing even though it enters a frame later.
    def->placements.push_back(p);
    host::Placement art;  // drawn content under... no: placements are bottom first
    art.firstFrame = 1;
    art.lastFrame = 6;
    auto g = std::make_shared<host::Graphics>();
    g->beginFill(0x123456);
    g->drawRect(0, 0, 5, 5);
    art.graphics = g;
    def->placements.push_back(art);

    auto clip = std::make_shared<MovieClip>(def);
    clip->stop();
    EXPECT_EQ(clip->getChildByName("hand"), nullptr);
    ASSERT_EQ(clip->numChildren(), 1);
    // A placement with graphics and no factory becomes a Shape.
    EXPECT_NE(dynamic_cast<host::Shape*>(clip->getChildAt(0)), nullptr);

    clip->gotoAndStop(2);
    auto* hand = clip->child<MovieClip>("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(clip->getChildIndex(*hand), 0);  // below the later placement
    EXPECT_EQ(hand->x(), 10);
    clip->gotoAndStop(3);
    EXPECT_EQ(hand->x(), 30);
    EXPECT_EQ(hand->rotation(), 45);
    EXPECT_EQ(hand->alpha(), 0.5);

    hand->gotoAndStop(7);  // state it must keep
    bool heard = false;
    hand->addEventListener("poke", [&](host::Event&) { heard = true; });
    // A weak pointer adds no owner, so the child can outlive its span only if the clip keeps hold
    // of it.
    std::weak_ptr<host::DisplayObject> weakHand = hand->shared();
    clip->gotoAndStop(5);
    EXPECT_EQ(clip->getChildByName("hand"), nullptr);
    EXPECT_FALSE(weakHand.expired());  // off the list, still alive
    clip->gotoAndStop(2);
    auto* back = clip->child<MovieClip>("hand");
    EXPECT_EQ(back, hand);
    EXPECT_EQ(back->currentFrame(), 7);
    // Frame 3 had left x at 30. Coming back applies the key's placing again, while the child's own
    // frame and listeners are left alone.
    EXPECT_EQ(back->x(), 10);  // the keyframe again
    host::Event poke("poke");
    back->dispatchEvent(poke);
    EXPECT_TRUE(heard);
    EXPECT_EQ(made, 1);
}

// A placement's child enters just above the topmost present child of the earlier placements:
// below later placements and below what code added above them.
TEST_F(TimelineTest, EnteringChildrenTakeTheirDepthAmongPlacementsAndCodeChildren) {
    // The four placements are listed bottom first. b and d start later than c, so each has to find
    // its place among children already there.
    auto def = frames(3);
    for (const auto& [name, first, last] : std::vector<std::tuple<std::string, int, int>>{
             {"a", 1, 3}, {"b", 2, 3}, {"c", 1, 3}, {"d", 3, 3}}) {
        host::Placement p;
        p.instanceName = name;
        p.firstFrame = first;
        p.lastFrame = last;
        p.factory = [] { return std::make_shared<host::Sprite>(); };
        def->placements.push_back(p);
    }
    auto clip = std::make_shared<MovieClip>(def);
    auto code = std::make_shared<host::Sprite>();
    code->setName("code");
    clip->addChild(code);
    // Lists names from the bottom child up.
    const auto order = [&] {
        std::string out;
        for (int i = 0; i < clip->numChildren(); ++i) {
            out += clip->getChildAt(i)->name() + " ";
        }
        return out;
    };
    EXPECT_EQ(order(), "a c code ");
    clip->gotoAndStop(2);
    // b goes just above a, the only earlier placement present; c, a later one, stays above it.
    EXPECT_EQ(order(), "a b c code ");
    // Takes b off again, so that it has to re-enter after code has changed the order.
    clip->gotoAndStop(1);
    clip->setChildIndex(*clip->getChildByName("a"), 1);  // code lifts a above c
    EXPECT_EQ(order(), "c a code ");
    clip->gotoAndStop(3);
    EXPECT_EQ(order(), "c a b d code ");  // b just above a; d above b, still below code
}

// Visibility is assigned only when given, so a key can say nothing about it, which differs from
// saying false.
host::Keyframe key(int frame, double x = 0, std::optional<bool> visible = std::nullopt) {
    host::Keyframe k;
    k.frame = frame;
    k.x = x;
    if (visible) {
        k.visible = *visible;
    }
    return k;
}

// The span runs from first to last, both included, and the child is a bare sprite.
host::Placement placed(const std::string& name, int first, int last,
                       std::vector<host::Keyframe> keys) {
    host::Placement p;
    p.instanceName = name;
    p.firstFrame = first;
    p.lastFrame = last;
    p.keyframes = std::move(keys);
    p.factory = [] { return std::make_shared<host::Sprite>(); };
    return p;
}

// Code's word on a timeline child is final: later keys move, show or hide it no more, and a child
// moved into another container is not driven, taken off or put back by its old timeline.
TEST_F(TimelineTest, CodeSetTransformAndVisibilityOutlastLaterKeys) {
    // Each placement has a key after frame 1 that would undo what is done below: "moved" would go
    // to x 100, "hidden" would show, "taken" would go to x 50. "keyHidden" is left to the timeline
    // and checks that its later key moves it without showing it.
    auto def = frames(6);
    def->placements.push_back(placed("moved", 1, 6, {key(1), key(4, 100)}));
    def->placements.push_back(placed("hidden", 1, 6, {key(1), key(4, 0, true)}));
    def->placements.push_back(placed("keyHidden", 1, 6, {key(1, 0, false), key(4, 9)}));
    def->placements.push_back(placed("taken", 1, 3, {key(1), key(2, 50)}));
    auto clip = std::make_shared<MovieClip>(def);
    auto* moved = clip->getChildByName("moved");
    auto* hidden = clip->getChildByName("hidden");
    auto* keyHidden = clip->getChildByName("keyHidden");
    // Held as a shared pointer because the child is about to change parents and is later without
    // one.
    auto taken = clip->getChildByName("taken")->shared();
    moved->setX(55);
    hidden->setVisible(false);
    auto elsewhere = std::make_shared<host::Sprite>();
    elsewhere->addChild(taken);
    ticks(6);  // frame 1 for the first tick, then frames 2 to 6 by playing
    ASSERT_EQ(clip->currentFrame(), 6);
    EXPECT_EQ(moved->x(), 55);
    EXPECT_FALSE(hidden->visible());
    EXPECT_EQ(hidden->x(), 0);           // its transform is still the timeline's
    EXPECT_FALSE(keyHidden->visible());  // a key that states no visibility leaves it alone
    EXPECT_EQ(keyHidden->x(), 9);
    EXPECT_EQ(taken->x(), 0);
    EXPECT_EQ(taken->parent(), elsewhere.get());
    // With no parent at all the child could look free to reclaim, so this checks that the clip has
    // given it up for good and not just while another container holds it.
    elsewhere->removeChild(*taken);
    clip->gotoAndStop(2);  // the span again: not put back
    EXPECT_EQ(clip->getChildByName("taken"), nullptr);
    EXPECT_EQ(taken->parent(), nullptr);
}

// The training warning's case: a clip standing on its stop frame 1 sent there again with a
// goto-and-play must stay there, tick after tick.
TEST_F(TimelineTest, AGotoOntoTheStopFrameItStandsOnStopsThere) {
    auto clip = std::make_shared<MovieClip>(
        frames(17, {{"hidden", 1}, {"waitmove", 2}, {"waitflip", 10}}, {1, 9, 17}));
    // A clip that played on would be on frame 2 by now.
    ticks(2);
    ASSERT_EQ(clip->currentFrame(), 1);
    clip->gotoAndPlay("hidden");
    // The goto changes no frame, so a stop tied only to a change of frame would be missed and the
    // clip would play away.
    EXPECT_FALSE(clip->isPlaying());
    ticks(12);
    EXPECT_EQ(clip->currentFrame(), 1);
    // Seven ticks take it from 2 to 9; without the stop there, twelve would take it to 14.
    clip->gotoAndPlay("waitmove");
    ticks(12);
    EXPECT_EQ(clip->currentFrame(), 9);
    clip->gotoAndPlay(9);  // on it already
    ticks(3);
    EXPECT_EQ(clip->currentFrame(), 9);
    clip->gotoAndPlay("hidden");
    ticks(3);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(TimelineTest, TryGotoAnswersFalseForAMissingLabelAndChangesNothing) {
    auto clip = std::make_shared<MovieClip>(frames(5, {{"end", 5}}));
    clip->gotoAndStop(2);
    EXPECT_FALSE(clip->tryGotoAndPlay("nope"));
    EXPECT_FALSE(clip->tryGotoAndStop("nope"));
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(clip->tryGotoAndStop("end"));
    EXPECT_EQ(clip->currentFrame(), 5);
    // Already on frame 5, which is no stop frame here, so the clip plays.
    EXPECT_TRUE(clip->tryGotoAndPlay("end"));
    EXPECT_TRUE(clip->isPlaying());
    // A clip made without a definition has no labels, so the try form answers false where the
    // plain goto throws.
    MovieClip codeMade;
    EXPECT_FALSE(codeMade.tryGotoAndPlay("end"));
}

TEST_F(TimelineTest, TweenedKeyframesInterpolate) {
    auto def = frames(5);
    host::Placement p;
    p.instanceName = "c";
    p.firstFrame = 1;
    p.lastFrame = 5;
    // Frame 3 is (3 - 1) / (5 - 1) = 0.5 of the way. x is 20 and alpha 0.5; from 170 to -170 is 20
    // degrees by the short way, so half of it gives 180, while plain averaging would give 0.
    p.keyframes = {{1, 0, 0, 1, 1, 170, 1, true, true}, {5, 40, 0, 1, 1, -170, 0, true, false}};
    p.factory = [] { return std::make_shared<host::Sprite>(); };
    def->placements.push_back(p);
    auto clip = std::make_shared<MovieClip>(def);
    clip->gotoAndStop(3);
    auto* c = clip->getChildByName("c");
    EXPECT_NEAR(c->x(), 20, 1e-9);
    EXPECT_NEAR(c->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(c->rotation(), 180, 1e-9);  // the short way round through 180
}

TEST_F(TimelineTest, CodeMadeClipIsOneFrame) {
    MovieClip clip;
    EXPECT_EQ(clip.totalFrames(), 1);
    EXPECT_EQ(clip.currentLabel(), "");
    // With a single frame, 3 clamps to 1.
    clip.gotoAndStop(3);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_THROW(clip.gotoAndStop("x"), host::MissingLabel);
}

}  // namespace
