#pragma once
// Host-internal registries: per-frame listeners, playing clips, frame scripts to run, timers,
// the virtual clock and the last pointer position. Not for game code.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/EventDispatcher.h"
#include "host/Geometry.h"

namespace host {
class MovieClip;
class Timer;
}  // namespace host

namespace host::detail {

struct ListenerRecord {
    ListenerId id = 0;
    std::string type;
    Listener fn;
    bool capture = false;
    int priority = 0;
    bool removed = false;
    EventDispatcher* owner = nullptr;  // valid while !removed
};

// "enterFrame" listeners of every dispatcher, in the order added.
struct FrameListeners {
    std::vector<std::shared_ptr<ListenerRecord>> list;
    std::size_t dead = 0;
    int running = 0;  // ticks in progress (no pruning while > 0)
    void prune();
};
FrameListeners& frameListeners();

// Counts of listeners for the tree-change events, so attaching and detaching skip dispatch
// when nobody listens.
struct TreeEventCounts {
    int added = 0, removed = 0, addedToStage = 0, removedFromStage = 0;
    int* slot(std::string_view type);
};
TreeEventCounts& treeEventCounts();

// Clips that may advance: playing ones register; stopped and dead entries are pruned.
struct ClipRegistry {
    std::vector<MovieClip*> playing;
    // Clips with a frame script to run in step 3 (and newborn clips).
    std::vector<MovieClip*> scripts;
    std::size_t deadScripts = 0;
    int runningScripts = 0;  // step 3 in progress: the queue must not move
    void add(MovieClip& clip);
    void queueScript(MovieClip& clip);
    void forget(MovieClip& clip);  // on destruction
    void compact();
    void compactScripts();
};
ClipRegistry& clips();

struct TimerQueue {
    std::vector<Timer*> active;
    std::uint64_t nextOrder = 1;
    void remove(Timer* t);
};
TimerQueue& timers();

// The virtual clock in whole microseconds, so that sums of frame times never drift.
std::int64_t& clockUs();
// Moves the clock to `untilUs` (never back), firing due timers in due order.
void advanceClockTo(std::int64_t untilUs);
inline std::int64_t toMicros(double ms) {
    return static_cast<std::int64_t>(std::llround(ms * 1000.0));
}

Point& lastPointer();

// Bumped when the process measurer changes (text fields re-measure).
extern std::uint64_t measurerGeneration;

// UTF-8 helpers. Only well-formed UTF-8 counts (no overlongs, surrogates or code points past
// U+10FFFF); each byte of anything else decodes as U+FFFD.
std::u32string decodeUtf8(std::string_view s);
bool isValidUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view s);
void appendUtf8(std::string& out, char32_t c);

}  // namespace host::detail
