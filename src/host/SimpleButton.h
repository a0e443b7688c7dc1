#pragma once
// A state button: shows its up, over or down state object as the pointer moves over it and
// presses it; the pointer is tested against the hit state, which is never drawn.
#include <memory>

#include "host/DisplayObjectContainer.h"

namespace host {

class SimpleButton : public DisplayObjectContainer {
  public:
    enum class State { Up, Over, Down };

    // Any state may be null (nothing shown; a null hit state never takes the pointer).
    SimpleButton(std::shared_ptr<DisplayObject> up = nullptr,
                 std::shared_ptr<DisplayObject> over = nullptr,
                 std::shared_ptr<DisplayObject> down = nullptr,
                 std::shared_ptr<DisplayObject> hit = nullptr);
    ~SimpleButton() override;

    const std::shared_ptr<DisplayObject>& upState() const { return up_; }
    const std::shared_ptr<DisplayObject>& overState() const { return over_; }
    const std::shared_ptr<DisplayObject>& downState() const { return down_; }
    const std::shared_ptr<DisplayObject>& hitTestState() const { return hit_; }
    void setUpState(std::shared_ptr<DisplayObject> s);
    void setOverState(std::shared_ptr<DisplayObject> s);
    void setDownState(std::shared_ptr<DisplayObject> s);
    void setHitTestState(std::shared_ptr<DisplayObject> s);

    State state() const { return state_; }
    // The state object shown now (the button's only child), or null.
    DisplayObject* shownState() const;

    // A disabled button shows its up state and stays there.
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    // The pointer hits the hit state's drawing (placed in the button's space by its own
    // transform), not the shown state.
    bool hitTestLocal(Point p, bool visibleOnly) const override;
    // The shown state's bounds united with the hit state's, so that a hit area larger than
    // the face is reached by the stage's hit test (which rejects by bounds first).
    std::optional<Rect> contentBounds() const override;

  private:
    void show(State s);
    void onRollOver();
    void onRollOut();
    void onMouseDown();
    void onMouseUp();

    std::shared_ptr<DisplayObject> up_, over_, down_, hit_;
    State state_ = State::Up;
    bool enabled_ = true;
    bool useHandCursor_ = true;
    bool pressedHere_ = false;
};

}  // namespace host
