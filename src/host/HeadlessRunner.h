#pragma once
// Drives a stage without a window: ticks, pointer and keyboard input, and the script steps of
// host/Script.h, with readable messages when an expectation fails.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Script.h"
#include "host/Value.h"

namespace host {

class DisplayObject;
class Stage;

// Finds a script path from `from`: segments joined by "/", each an instance name, "@symbol"
// (made from that library symbol) or "**" (any depth); the first match in display order
// (depth first, bottom child first). "" or "." is `from` itself. On a miss, `whyNot` says how
// far the path got.
DisplayObject* findPath(DisplayObject& from, std::string_view path, std::string* whyNot = nullptr);

// A path that finds the object from `from` ("hud/score", "#3" for an unnamed child).
std::string describePath(const DisplayObject& obj, const DisplayObject* from);

// A readable subtree: one line per object with name, symbol, kind, frame, position, text.
std::string dumpTree(const DisplayObject& obj);

class HeadlessRunner {
  public:
    // Writes a PNG of the stage; returns an error message, or none on success.
    using ShotHook = std::function<std::optional<std::string>(const std::filesystem::path&)>;

    HeadlessRunner(Stage& stage, std::ostream& out);

    // The colour (0xRRGGBB) of the drawn stage's pixel at a document point.
    using PixelHook = std::function<std::uint32_t(double x, double y)>;
    // The names of the sounds started since the last call.
    using SoundLog = std::function<std::vector<std::string>()>;

    // What the save file of a name holds on disk now; nullopt with the reason in `why`.
    using SavedReader =
        std::function<std::optional<Value>(const std::string& name, std::string& why)>;

    void setShotHook(ShotHook hook) { shot_ = std::move(hook); }
    void setSavedReader(SavedReader reader) { saved_ = std::move(reader); }
    void setPixelHook(PixelHook hook) { pixel_ = std::move(hook); }
    void setSoundLog(SoundLog log) { sounds_ = std::move(log); }
    // Runs after every frame (the application advances the sound system there).
    void setAfterTick(std::function<void()> hook) { afterTick_ = std::move(hook); }
    // Draws every frame after its logic, as a window would (--draw-size).
    void setDrawHook(std::function<void()> hook) { draw_ = std::move(hook); }

    // One frame's wall time: its logic (the tick, what runs after it, and the input given
    // since the frame before) and its drawing, in microseconds.
    struct FrameTime {
        int frame = 0;
        double logicUs = 0;
        double drawUs = 0;
    };
    // Times every frame from now on (off, nothing is timed).
    void recordFrameTimes() { timing_ = true; }
    const std::vector<FrameTime>& frameTimes() const { return times_; }
    // Writes the times, one line per frame after a "#" header; false with the reason in `why`.
    bool writeFrameTimes(const std::filesystem::path& file, std::string& why) const;

    // One frame.
    void tick();
    void runFrames(int n);
    int frames() const { return frames_; }

    // Runs every step; stops at the first failure, printing "script:LINE: ..." with what was
    // found. `scriptFolder` resolves relative shot files. Returns true when every step passed.
    bool run(const Script& script, const std::filesystem::path& scriptFolder = {});

    // The object paths start from: the stage's first child (the document object).
    DisplayObject* document() const;

  private:
    struct Failure {
        std::string message;
    };
    void runStep(const ScriptStep& step, const std::filesystem::path& folder);
    DisplayObject& resolve(const ScriptStep& step);
    // The point a press on the object uses; fails when that point does not reach the object.
    std::pair<double, double> pressPoint(const ScriptStep& step, DisplayObject& obj);
    void checkSaved(const ScriptStep& step) const;
    [[noreturn]] void fail(const std::string& message) const;
    // Runs input (pointer, keys) for the next frame, counting its time as that frame's logic.
    template <class Input>
    void input(const Input& give);
    // Each character as key down, text input and key up.
    void typeText(const std::string& text);

    Stage& stage_;
    std::ostream& out_;
    ShotHook shot_;
    PixelHook pixel_;
    SoundLog sounds_;
    SavedReader saved_;
    std::function<void()> afterTick_;
    std::function<void()> draw_;
    int frames_ = 0;
    bool timing_ = false;
    double inputUs_ = 0;  // input given since the last frame
    std::vector<FrameTime> times_;
};

}  // namespace host
