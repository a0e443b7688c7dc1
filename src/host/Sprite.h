#pragma once
// A container with its own drawing (drawn below its children), button flags and dragging.
#include <memory>
#include <optional>

#include "host/DisplayObjectContainer.h"
#include "host/Graphics.h"

namespace host {

class Sprite : public DisplayObjectContainer {
  public:
    Sprite();
    ~Sprite() override;

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }
    // With a hit area, this sprite is hit where the hit area's drawing is (wherever it sits,
    // shown or hidden); its own content no longer counts. The hit area is never a target
    // itself. Not owned.
    DisplayObject* hitArea() const;
    void setHitArea(const std::shared_ptr<DisplayObject>& area);

    // Follow the pointer: with lockCenter the registration point sits on the pointer, else the
    // offset at the start is kept. Bounds (in the parent's space) limit x and y.
    void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void stopDrag();
    // After stopDrag: the topmost object under the pointer other than this one and its children.
    DisplayObject* dropTarget() const;

    Sprite* asSprite() override { return this; }
    Graphics* graphicsIfAny() override { return &graphics_; }
    const Graphics* graphicsIfAny() const override { return &graphics_; }
    std::optional<Rect> contentBounds() const override;
    bool hitTestLocal(Point p, bool visibleOnly) const override;

  private:
    friend class Stage;
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
    std::weak_ptr<DisplayObject> hitArea_;
    std::weak_ptr<DisplayObject> dropTarget_;
};

}  // namespace host
