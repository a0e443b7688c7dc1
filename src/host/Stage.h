#pragma once
// The stage: root of the display list, the frame tick, the clock and input injection.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/DisplayObjectContainer.h"

namespace host {

class Sprite;
class MovieClip;
class TextField;

enum class StageAlign { TopLeft, Top, Center };

// A drawing or text to draw ahead into the renderer's cache: `object` (a shape or a text field,
// no container) as placed in document space by `toDocument`.
struct DrawingAhead {
    std::shared_ptr<const DisplayObject> object;
    Matrix toDocument;
};
enum class StageScaleMode { NoScale, ShowAll, ExactFit, NoBorder };

class Stage : public DisplayObjectContainer {
  public:
    explicit Stage(double width = 640, double height = 480, double frameRate = 24);
    ~Stage() override;

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);  // clamped to 0.01..1000
    StageAlign align() const { return align_; }
    void setAlign(StageAlign a) { align_ = a; }
    StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode m) { scaleMode_ = m; }
    std::string quality = "high";

    // Keyboard focus: null means the stage itself (the whole game).
    InteractiveObject* focus() const;
    void setFocus(InteractiveObject* obj);
    // The host's focus highlight (a yellow box around the focused object) on or off.
    bool stageFocusRect() const { return stageFocusRect_; }
    void setStageFocusRect(bool v) { stageFocusRect_ = v; }
    // Should the renderer draw a focus highlight around the focused object now?
    bool showsFocusHighlight() const;

    // The pointer in document coordinates.
    double mouseX() const { return pointer_.x; }
    double mouseY() const { return pointer_.y; }
    bool buttonDown() const { return buttonDown_; }

    // One frame: (0) from the second tick on, the clock moves 1000/frameRate ms, firing the
    // timers due on the way in due order; (1) every live playing clip advances one frame;
    // (2) "enterFrame" reaches every listener in the order added; (3) the frame scripts of the
    // clips that entered a new frame in (1) run. The caller then draws.
    void tick();
    std::uint64_t tickCount() const { return ticks_; }
    // The wall time the last frame's tick took: what is left of the frame for drawing.
    std::chrono::steady_clock::duration lastTickTook() const { return tickTook_; }
    double clockMs() const;

    // Input, in document coordinates (outside the stage is fine while a button is held).
    void mouseMove(double px, double py);
    void mouseDown();
    void mouseUp();
    void keyDown(unsigned keyCode, char32_t charCode = 0);
    void keyUp(unsigned keyCode, char32_t charCode = 0);
    // Typed or pasted characters, to the focused input field (after a cancelable "textInput").
    void textInput(std::string_view utf8);

    // The document object: the stage's bottom child (when interactive). Presses, releases and
    // moves over no object go to it (and bubble on to the stage); without one, to the stage.
    InteractiveObject* document() const;

    // The mouse target under a document point: topmost visible, mouse-enabled, honouring
    // mouseChildren and hit areas. Null when nothing is there (a press then targets the document).
    InteractiveObject* hitTarget(double px, double py);
    // The object under the pointer now (the stage when nothing else).
    InteractiveObject* pointerTarget() const;
    // Should the pointer show a hand (over a buttonMode sprite with useHandCursor)?
    bool handCursor() const;

    // Topmost visible object under a point (any kind), skipping `exclude` and its children.
    DisplayObject* objectUnder(double px, double py, const DisplayObject* exclude = nullptr);

    void setStageSize(double w, double h);

    // Asks the views of this stage to draw `art`'s drawings and texts into their caches ahead,
    // in the frames' spare time, as they will show once `art` stands at the document's origin
    // (the next screen's art, during a loading screen or a fade). What it shows now is taken
    // at once, so `art` itself need not live on (nor run: make it, ask, drop it).
    void drawAhead(const DisplayObject& art);
    // The same for a part of what is built now, shown or hidden (a menu's other pages): its
    // drawings and texts as they will show where it stands, once it is shown.
    void drawAheadInPlace(const DisplayObject& part);
    // Asks for the filtered and masked layers of such a part (greyed-out badges on a page not
    // shown yet, a strip seen through its window) to be made ahead, held weakly: each is made
    // as it stands when made, if it still does.
    void drawLayersAheadInPlace(const DisplayObject& part);
    // The drawings asked for since the last call (for the view that draws them). Those not
    // taken by the end of the next frame are dropped.
    std::vector<DrawingAhead> takeDrawingsAhead();
    // The same for the layers asked for.
    std::vector<std::weak_ptr<const DisplayObject>> takeLayersAhead();

    // Host-internal (Sprite::startDrag).
    void beginDrag(Sprite& s, bool lockCenter, std::optional<Rect> bounds);
    void endDrag(Sprite& s);

  private:
    void updateHover(bool sendMove);
    void updateDrag();
    void dispatchMouse(InteractiveObject& target, const char* type, DisplayObject* related,
                       bool bubbles);
    void changeFocus(InteractiveObject* obj, bool highlight);
    EventDispatcher& keyTarget();
    InteractiveObject& fallbackTarget();

    double width_, height_, frameRate_;
    StageAlign align_ = StageAlign::TopLeft;
    StageScaleMode scaleMode_ = StageScaleMode::NoScale;
    bool stageFocusRect_ = true;
    std::weak_ptr<DisplayObject> focus_;
    bool focusFromKeyboard_ = false;
    Point pointer_;
    bool buttonDown_ = false;
    std::uint64_t ticks_ = 0;
    std::chrono::steady_clock::duration tickTook_{};
    // The clock counts frames at one rate from a base (microseconds).
    double clockRate_ = 0;
    std::int64_t clockBase_ = 0, clockLast_ = -1;
    std::int64_t clockFrames_ = 0;
    // Hover chain (target first, then its ancestors) and the pressed object.
    std::vector<std::weak_ptr<DisplayObject>> hover_;
    std::weak_ptr<DisplayObject> pressed_;
    bool pressedStage_ = false;
    bool pointerKnown_ = false;
    int tickDepth_ = 0;
    std::vector<DrawingAhead> drawingsAhead_;
    std::vector<std::weak_ptr<const DisplayObject>> layersAhead_;
    std::size_t layersUntaken_ = 0;
    std::size_t aheadUntaken_ = 0;  // of those, how many were there when the last tick began
    std::weak_ptr<Sprite> dragged_;
    bool dragLock_ = false;
    std::optional<Rect> dragBounds_;
    Point dragOffset_;
};

}  // namespace host
