/*
 * Moves clips along their timelines and keeps their children, tweens and frame scripts in step
 * with the current frame. Both a tick (advance) and a goto (gotoFrame) go through enterFrame,
 * which sets the frame, raises frameSerial_ and lets syncChildren add, remove or update the placed
 * children. A goto then runs the new frame's script at once, while runPendingScript serves the
 * tick and drops a script whose frame has since been left. The registry holds raw pointers to
 * clips, and each clip stores its own index in both lists, so the two must change together.
 */
#include "host/MovieClip.h"

#include <algorithm>

#include "host/HostInternal.h"
#include "host/Release.h"
#include "host/Shape.h"

namespace host {

namespace {
// As registryIndex_ or scriptIndex_ this means that the clip is not in that list.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

const std::vector<FrameLabel>& noLabels() {
    static const std::vector<FrameLabel> none;
    return none;
}

bool inSpan(const Placement& p, int frame) {
    return frame >= p.firstFrame && frame <= p.lastFrame;
}
}  // namespace

// The base class is built first, so the message has copied the label before it is moved into
// label_.
MissingLabel::MissingLabel(std::string symbol, std::string label)
    : std::runtime_error("clip " + (symbol.empty() ? std::string("(code-made)") : symbol) +
                         " has no frame label \"" + label + "\""),
      label_(std::move(label)) {}

namespace detail {
ClipRegistry& clips() {
    static ClipRegistry r;
    return r;
}

void ClipRegistry::add(MovieClip& clip) {
    clip.registryIndex_ = playing.size();
    playing.push_back(&clip);
}

// Entries are set to null, not erased: erasing would shift the later clips away from their stored
// indices and disturb a loop over the list. The destructor relies on this to leave no dangling
// pointer.
void ClipRegistry::forget(MovieClip& clip) {
    if (clip.registryIndex_ != npos) {
        playing[clip.registryIndex_] = nullptr;
        clip.registryIndex_ = npos;
    }
    if (clip.scriptIndex_ != npos) {
        scripts[clip.scriptIndex_] = nullptr;
        clip.scriptIndex_ = npos;
        ++deadScripts;
    }
}

void ClipRegistry::queueScript(MovieClip& clip) {
    if (clip.scriptIndex_ != npos) {
        return;
    }
    // Without ticks (tests, tools) the queue would only grow: squeeze out the dead now and then.
    if (runningScripts == 0 && deadScripts > 256 && deadScripts * 2 > scripts.size()) {
        compactScripts();
    }
    clip.scriptIndex_ = scripts.size();
    scripts.push_back(&clip);
}

// Closes the gaps in place, keeping the order of the queue and rewriting each survivor's index.
void ClipRegistry::compactScripts() {
    std::size_t out = 0;
    for (MovieClip* c : scripts) {
        if (c == nullptr) {
            continue;
        }
        c->scriptIndex_ = out;
        scripts[out++] = c;
    }
    scripts.resize(out);
    deadScripts = 0;
}

void ClipRegistry::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < playing.size(); ++i) {
        MovieClip* c = playing[i];
        if (c == nullptr) {
            continue;
        }
        // A stopped clip leaves the list only here. Resetting its index lets a later play()
        // register it again; until then play() finds the index still set and adds no second entry.
        if (!c->playing_ || c->totalFrames() <= 1) {
            c->registryIndex_ = npos;
            continue;
        }
        c->registryIndex_ = out;
        playing[out++] = c;
    }
    playing.resize(out);
}
}  // namespace detail

MovieClip::MovieClip() {
    playing_ = true;  // a one-frame clip "plays" without ever changing frame
    scriptPending_ = true;
    detail::clips().queueScript(*this);
}

MovieClip::MovieClip(std::shared_ptr<const TimelineDef> timeline) : MovieClip() {
    setTimeline(std::move(timeline));
}

MovieClip::~MovieClip() {
    detail::clips().forget(*this);
}

void MovieClip::setTimeline(std::shared_ptr<const TimelineDef> timeline) {
    // Only children still in this clip are taken off; an object that code moved to another
    // container stays there.
    for (auto& pc : placed_) {
        if (pc.object && pc.object->parent() == this) {
            removeChild(*pc.object);
        }
    }
    placed_.clear();
    hitAreaLinked_ = false;
    timeline_ = std::move(timeline);
    frame_ = 1;
    ++frameSerial_;
    // Ties a script still pending to the new frame 1; with the old serial runPendingScript would
    // drop it. Scripts in scripts_ are kept across a change of timeline.
    pendingSerial_ = frameSerial_;
    if (timeline_) {
        // syncChildren uses one index for placements and placed_, so both must have the same
        // length before it runs.
        placed_.resize(timeline_->placements.size());
    }
    syncChildren(0);
    playing_ = !(timeline_ && timeline_->isStopFrame(1));
    registerPlaying();
}

int MovieClip::totalFrames() const {
    return timeline_ ? std::max(1, timeline_->frameCount) : 1;
}

const std::vector<FrameLabel>& MovieClip::labels() const {
    return timeline_ ? timeline_->labels : noLabels();
}

std::string MovieClip::currentLabel() const {
    std::string found;
    int best = 0;
    for (const auto& l : labels()) {
        // Labels need not be sorted: the highest frame not past the current one wins, and on a tie
        // the later entry. With labels on frames 1, 10 and 20, frame 15 gives the one on 10.
        if (l.frame <= frame_ && l.frame >= best) {
            best = l.frame;
            found = l.name;
        }
    }
    return found;
}

std::optional<std::string> MovieClip::currentFrameLabel() const {
    for (const auto& l : labels()) {
        if (l.frame == frame_) {
            return l.name;
        }
    }
    return std::nullopt;
}

bool MovieClip::hasLabel(std::string_view label) const {
    return timeline_ && timeline_->frameOfLabel(label).has_value();
}

void MovieClip::registerPlaying() {
    if (playing_ && totalFrames() > 1 && registryIndex_ == npos) {
        detail::clips().add(*this);
    }
}

void MovieClip::play() {
    playing_ = true;
    registerPlaying();
}

void MovieClip::stop() {
    playing_ = false;
}

// Throws before anything has changed, which is why a goto to a missing label leaves the clip as it
// was.
int MovieClip::resolveLabel(std::string_view label) const {
    const auto f = timeline_ ? timeline_->frameOfLabel(label) : std::nullopt;
    if (!f) {
        throw MissingLabel(symbolName(), std::string(label));
    }
    return *f;
}

void MovieClip::gotoAndPlay(int frame) {
    gotoFrame(frame, true);
}
void MovieClip::gotoAndPlay(std::string_view label) {
    gotoFrame(resolveLabel(label), true);
}
void MovieClip::gotoAndStop(int frame) {
    gotoFrame(frame, false);
}
void MovieClip::gotoAndStop(std::string_view label) {
    gotoFrame(resolveLabel(label), false);
}

bool MovieClip::tryGotoAndPlay(std::string_view label) {
    const auto f = timeline_ ? timeline_->frameOfLabel(label) : std::nullopt;
    if (f) {
        gotoFrame(*f, true);
    }
    return f.has_value();
}
bool MovieClip::tryGotoAndStop(std::string_view label) {
    const auto f = timeline_ ? timeline_->frameOfLabel(label) : std::nullopt;
    if (f) {
        gotoFrame(*f, false);
    }
    return f.has_value();
}

void MovieClip::nextFrame() {
    if (frame_ < totalFrames()) {
        gotoFrame(frame_ + 1, false);
    } else {
        stop();
    }
}

void MovieClip::prevFrame() {
    if (frame_ > 1) {
        gotoFrame(frame_ - 1, false);
    } else {
        stop();
    }
}

void MovieClip::gotoFrame(int frame, bool play) {
    const int target = std::clamp(frame, 1, totalFrames());
    // Set before enterFrame, which clears it again on a stop frame. The script runs after that and
    // may itself play, stop or go elsewhere, so registerPlaying comes last and acts on the final
    // state.
    playing_ = play;
    if (target != frame_) {
        detail::DispatchScope scope;
        enterFrame(target, true);
        runScript(frame_);
    } else if (timeline_ && timeline_->isStopFrame(target)) {
        playing_ = false;  // landing on a stop frame stops there, moved or not
    }
    registerPlaying();
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (script) {
        scripts_[frame] = std::move(script);
    } else {
        scripts_.erase(frame);
    }
}

// Does not run the frame's script; that is left to the caller. frame_ must change before
// syncChildren, which compares the old frame with frame_.
void MovieClip::enterFrame(int frame, bool /*fromGoto*/) {
    const int old = frame_;
    frame_ = frame;
    ++frameSerial_;
    syncChildren(old);
    if (timeline_ && timeline_->isStopFrame(frame_)) {
        playing_ = false;
    }
}

bool MovieClip::advance() {
    // A newborn clip stays on its first frame until runPendingScript clears born_, so that frame
    // is not skipped by the first tick. After the last frame the clip wraps to 1.
    if (!playing_ || born_ || totalFrames() <= 1) {
        return false;
    }
    enterFrame(frame_ == totalFrames() ? 1 : frame_ + 1, false);
    return true;
}

void MovieClip::runScript(int frame) {
    const auto it = scripts_.find(frame);
    if (it == scripts_.end()) {
        return;
    }
    // Hold the script (it may replace itself) and the clip while it runs.
    const auto script = it->second;
    const auto self = weak_from_this().lock();
    script();
}

void MovieClip::runPendingScript() {
    born_ = false;
    if (!scriptPending_) {
        return;
    }
    scriptPending_ = false;
    // The serial is compared, not the frame number: a goto from 3 to 5 and back to 3 ends on the
    // same frame but has raised the serial by two, and the goto has already run that script.
    if (pendingSerial_ == frameSerial_) {
        runScript(frame_);
    }
}

// Timeline children: made on first entering their span, then kept; outside the span they are
// off the list, and they come back with their state when the span is entered again. A child that
// code took off or moved into another container is the timeline's no more.
void MovieClip::syncChildren(int oldFrame) {
    if (!timeline_) {
        return;
    }
    const auto& ps = timeline_->placements;
    bool made = false;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Placement& p = ps[i];
        PlacedChild& pc = placed_[i];
        // No parent is normal for a child the timeline itself took off; no parent while
        // offByTimeline is false means code removed it. A release lasts until setTimeline rebuilds
        // placed_.
        if (pc.object && !pc.released && pc.object->parent() != this &&
            !(pc.offByTimeline && pc.object->parent() == nullptr)) {
            pc.released = true;
        }
        if (pc.released) {
            continue;
        }
        // For a span of 5 to 10, going from 4 to 5 enters, 5 to 6 stays and 10 to 11 leaves. A
        // goto from 3 to 20 does neither, so a child whose span is jumped over is not made.
        const bool was = oldFrame > 0 && inSpan(p, oldFrame);
        const bool now = inSpan(p, frame_);
        if (now && !was) {
            if (!pc.object) {
                if (p.factory) {
                    pc.object = p.factory();
                } else {
                    auto shape = std::make_shared<Shape>();
                    if (p.graphics) {
                        shape->graphics() = *p.graphics;
                    }
                    pc.object = shape;
                }
                // The factory gave nothing; it is asked again the next time the span is entered.
                if (!pc.object) {
                    continue;
                }
                if (!p.instanceName.empty()) {
                    pc.object->setName(p.instanceName);
                }
                pc.object->codeSet_ = 0;  // what its constructor set is not code's later word
                made = true;
            }
            applyKeyframe(p, pc, true);
            // Code may have put the child back into this clip while its span was over; it then
            // keeps the depth code gave it.
            if (pc.object->parent() == nullptr) {
                addChildAt(pc.object, depthAbovePlacements(i));
            }
            pc.offByTimeline = false;
        } else if (!now && was) {
            if (pc.object && pc.object->parent() == this) {
                removeChild(*pc.object);
                pc.offByTimeline = true;
            }
        } else if (now && pc.object) {
            applyKeyframe(p, pc, false);
        }
    }
    if (made) {
        linkPlacements();
    }
}

// Masks and the hit area named in the art join their objects once, when both exist; code may
// change them afterwards.
void MovieClip::linkPlacements() {
    const auto& ps = timeline_->placements;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const int m = ps[i].maskPlacement;
        PlacedChild& pc = placed_[i];
        // A mask may first appear on a later frame than the object it covers, so an unlinked pair
        // is tried again whenever new children are made.
        if (m < 0 || pc.linked || !pc.object) {
            continue;
        }
        if (const auto& maskObj = placed_[static_cast<std::size_t>(m)].object) {
            pc.object->setMask(maskObj);
            pc.linked = true;
        }
    }
    const int h = timeline_->hitAreaPlacement;
    if (h >= 0 && !hitAreaLinked_) {
        if (const auto& area = placed_[static_cast<std::size_t>(h)].object) {
            setHitArea(area);
            hitAreaLinked_ = true;
        }
    }
}

// A placement's child goes just above the topmost present child of the earlier placements. It
// is searched from the top of the list, where it is when a clip is first built (the answer is
// then the end), so building n children costs O(n), not O(n^3).
int MovieClip::depthAbovePlacements(std::size_t placement) const {
    // With placements A, B, C and a list of A, X, C, where X was added by code, B looks only for
    // A, finds it at 0 and goes in at 1. With no earlier placement present the answer is 0, the
    // bottom.
    const auto& kids = children();
    for (std::size_t k = kids.size(); k-- > 0;) {
        const DisplayObject* c = kids[k].get();
        for (std::size_t j = placement; j-- > 0;) {
            if (placed_[j].object.get() == c) {
                return static_cast<int>(k + 1);
            }
        }
    }
    return 0;
}

void MovieClip::applyKeyframe(const Placement& p, PlacedChild& pc, bool force) {
    const auto& ks = p.keyframes;
    if (ks.empty() || !pc.object) {
        return;
    }
    // Takes the last key at or before the current frame, which relies on the keys being in frame
    // order. Ahead of the first key, the first one is used.
    int k = -1;
    for (std::size_t i = 0; i < ks.size(); ++i) {
        if (ks[i].frame <= frame_) {
            k = static_cast<int>(i);
        }
    }
    if (k < 0) {
        k = 0;
    }
    const Keyframe& kf = ks[static_cast<std::size_t>(k)];
    const bool tweening =
        kf.tween && static_cast<std::size_t>(k) + 1 < ks.size() && frame_ > kf.frame;
    // Between keys without a tween nothing changes, so the setters are not called again.
    if (!force && !tweening && k == pc.lastKeyframe) {
        return;
    }
    const bool newKey = force || k != pc.lastKeyframe;
    pc.lastKeyframe = k;
    DisplayObject& o = *pc.object;
    // This flag is shared by all display objects, so Restore puts back the earlier value on every
    // exit, also when a setter throws.
    const bool saved = DisplayObject::timelineWrites_;
    DisplayObject::timelineWrites_ = true;
    struct Restore {
        bool v;
        ~Restore() { DisplayObject::timelineWrites_ = v; }
    } restore{saved};
    if (!o.transformSetByCode()) {
        double x = kf.x, y = kf.y, sx = kf.scaleX, sy = kf.scaleY, rot = kf.rotation;
        double alpha = kf.alpha;
        if (tweening) {
            const Keyframe& nx = ks[static_cast<std::size_t>(k) + 1];
            // Cannot divide by zero: tweening needs frame_ past this key, and the next key lies
            // past frame_. Keys on 1 and 11 give t = 0.5 on frame 6.
            const double t = static_cast<double>(frame_ - kf.frame) / (nx.frame - kf.frame);
            auto lerp = [t](double a, double b) { return a + (b - a) * t; };
            x = lerp(kf.x, nx.x);
            y = lerp(kf.y, nx.y);
            sx = lerp(kf.scaleX, nx.scaleX);
            sy = lerp(kf.scaleY, nx.scaleY);
            double dr = nx.rotation - kf.rotation;  // the short way round
            // From 170 to -170 the difference is -340, which becomes 20, so the object turns
            // through 180 instead of almost a full circle back.
            if (dr > 180) {
                dr -= 360;
            } else if (dr < -180) {
                dr += 360;
            }
            rot = kf.rotation + dr * t;
            alpha = lerp(kf.alpha, nx.alpha);
        }
        o.setScaleX(sx);
        o.setScaleY(sy);
        o.setRotation(rot);
        o.setAlpha(alpha);
        // An auto-sized text keeps its anchor where the art put the box.
        o.setPosition(x + o.timelineXOffset(), y);
    }
    if (newKey && !o.visibilitySetByCode()) {
        // Entering the span takes the visibility last stated at or before this key.
        std::optional<bool> vis = kf.visible;
        // If keys 0, 1 and 2 state hidden, nothing and nothing, entering at key 2 walks back to
        // key 0 and hides the child. When no key states it, the visibility is left alone.
        for (int i = k; force && !vis && i-- > 0;) {
            vis = ks[static_cast<std::size_t>(i)].visible;
        }
        if (vis) {
            o.setVisible(*vis);
        }
    }
}

}  // namespace host
