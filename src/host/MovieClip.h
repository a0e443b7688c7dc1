#pragma once
// A sprite with a timeline: numbered frames (1-based), labels, frame scripts and children per
// frame span. Every live playing clip advances one frame per tick, on or off the display list.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/Sprite.h"
#include "host/Timeline.h"

namespace host {

namespace detail {
struct ClipRegistry;
}

// A goto to a label the clip does not have.
class MissingLabel : public std::runtime_error {
  public:
    MissingLabel(std::string symbol, std::string label);
    const std::string& label() const { return label_; }

  private:
    std::string label_;
};

class MovieClip : public Sprite {
  public:
    // A single-frame clip (a code-made clip).
    MovieClip();
    // A clip on a shared timeline: shows frame 1 and plays, unless frame 1 is a stop frame.
    explicit MovieClip(std::shared_ptr<const TimelineDef> timeline);
    ~MovieClip() override;

    // Art-made classes receive their timeline after construction (bound classes).
    void setTimeline(std::shared_ptr<const TimelineDef> timeline);
    const std::shared_ptr<const TimelineDef>& timeline() const { return timeline_; }

    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // The last label at or before the current frame ("" when none).
    std::string currentLabel() const;
    // The label exactly on the current frame.
    std::optional<std::string> currentFrameLabel() const;
    const std::vector<FrameLabel>& labels() const;
    bool hasLabel(std::string_view label) const;
    bool isPlaying() const { return playing_; }

    void play();
    void stop();
    // Move at once (frames are clamped into 1..totalFrames, so frame 0 shows frame 1) and run the
    // destination frame's script when the frame changes. Landing on a stop frame stops the clip,
    // whether the frame changed or not. A label the clip lacks throws MissingLabel and leaves the
    // clip as it was.
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    // The same for a label that may be missing: false (and nothing changes) when it is.
    bool tryGotoAndPlay(std::string_view label);
    bool tryGotoAndStop(std::string_view label);
    void nextFrame();  // stops; no effect on the last frame
    void prevFrame();  // stops; no effect on frame 1

    // Frames are 1-based. One script per frame (a later one replaces it); an empty function
    // removes it. Runs after "enterFrame" in the tick in which the clip enters the frame, and at
    // once on a goto from code.
    void addFrameScript(int frame, std::function<void()> script);

    bool enabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }

    // Tick step 1: advance one frame if playing. Returns true when a new frame was entered.
    bool advance();
    // Tick step 3 (host-internal): run the script of the frame entered in step 1, unless a goto
    // moved the clip since.
    void runPendingScript();

  private:
    friend class Stage;
    friend struct detail::ClipRegistry;
    struct PlacedChild {
        std::shared_ptr<DisplayObject> object;  // made on first entering the span
        int lastKeyframe = -1;                  // index of the keyframe last applied
        bool offByTimeline = true;              // off the list because its span ended
        bool released = false;                  // code took it away: the timeline lets go
        bool linked = false;                    // its art mask has been set
    };
    void enterFrame(int frame, bool fromGoto);
    void syncChildren(int oldFrame);  // 0: nothing was placed yet
    int depthAbovePlacements(std::size_t placement) const;
    void linkPlacements();
    void applyKeyframe(const Placement& p, PlacedChild& pc, bool force);
    void runScript(int frame);
    void gotoFrame(int frame, bool play);
    int resolveLabel(std::string_view label) const;
    void registerPlaying();

    std::shared_ptr<const TimelineDef> timeline_;
    std::vector<PlacedChild> placed_;
    std::map<int, std::function<void()>> scripts_;
    int frame_ = 1;
    bool playing_ = false;
    bool enabled_ = true;
    bool hitAreaLinked_ = false;
    bool born_ = true;               // not yet through a tick: frame 1's script still pending
    std::uint64_t frameSerial_ = 0;  // counts frame changes
    std::uint64_t pendingSerial_ = 0;
    bool scriptPending_ = false;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
    std::size_t scriptIndex_ = static_cast<std::size_t>(-1);  // place in the script queue
};

}  // namespace host
