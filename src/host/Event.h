#pragma once
// Events: a string type, an optional payload and the propagation state a dispatch fills in.
#include <any>
#include <cstdint>
#include <string>

namespace host {

class EventDispatcher;
class DisplayObject;

enum class EventPhase { None, Capturing, AtTarget, Bubbling };

class Event {
  public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
    virtual ~Event();
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase phase() const { return phase_; }
    // The object the event was dispatched to, and the one whose listener runs now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    // Their instance names when they are display objects ("" otherwise), without a cast.
    const std::string& targetName() const;
    const std::string& currentTargetName() const;

    // No further objects on the path; listeners of the current object still run.
    void stopPropagation() { stopped_ = true; }
    // Not even the remaining listeners of the current object.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    // Only for cancelable events (a "textInput" that must not reach the field).
    void preventDefault() {
        if (cancelable_) {
            prevented_ = true;
        }
    }
    bool isDefaultPrevented() const { return prevented_; }

    std::any data;  // custom payload (e.g. a button label)

    template <class T>
    T* as() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(this);
    }

  private:
    friend class EventDispatcher;
    friend class Stage;
    std::string type_;
    bool bubbles_ = false;
    bool cancelable_ = false;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    bool prevented_ = false;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

class MouseEvent : public Event {
  public:
    explicit MouseEvent(std::string type, bool bubbles = true);
    double stageX = 0, stageY = 0;  // document coordinates
    double localX = 0, localY = 0;  // in the target's own coordinates
    bool buttonDown = false;
    // rollOver/mouseOver: the object left; rollOut/mouseOut: the object entered (may be null).
    DisplayObject* relatedObject = nullptr;
};

class KeyboardEvent : public Event {
  public:
    explicit KeyboardEvent(std::string type, unsigned keyCode = 0, char32_t charCode = 0);
    unsigned keyCode = 0;
    char32_t charCode = 0;  // 0 for keys without a character
    bool shiftKey = false, ctrlKey = false, altKey = false;
};

class TextEvent : public Event {
  public:
    explicit TextEvent(std::string type, std::string text = {});
    std::string text;  // UTF-8
};

// Key codes of the keys the game and the runner name.
namespace key {
inline constexpr unsigned Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Control = 17, Escape = 27,
                          Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37,
                          Up = 38, Right = 39, Down = 40, Delete = 46;
// Letters and digits use their upper-case ASCII code ('A' == 65, '0' == 48).
}  // namespace key

namespace ev {
inline constexpr const char* enterFrame = "enterFrame";
inline constexpr const char* mouseDown = "mouseDown";
inline constexpr const char* mouseUp = "mouseUp";
inline constexpr const char* click = "click";
inline constexpr const char* rollOver = "rollOver";
inline constexpr const char* rollOut = "rollOut";
inline constexpr const char* mouseOver = "mouseOver";
inline constexpr const char* mouseOut = "mouseOut";
inline constexpr const char* mouseMove = "mouseMove";
inline constexpr const char* keyDown = "keyDown";
inline constexpr const char* keyUp = "keyUp";
inline constexpr const char* textInput = "textInput";
inline constexpr const char* change = "change";
inline constexpr const char* added = "added";
inline constexpr const char* removed = "removed";
inline constexpr const char* addedToStage = "addedToStage";
inline constexpr const char* removedFromStage = "removedFromStage";
inline constexpr const char* timer = "timer";
inline constexpr const char* timerComplete = "timerComplete";
inline constexpr const char* soundComplete = "soundComplete";
inline constexpr const char* focusIn = "focusIn";
inline constexpr const char* focusOut = "focusOut";
}  // namespace ev

}  // namespace host
