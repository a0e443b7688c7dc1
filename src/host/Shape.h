#pragma once
// A drawn shape: not interactive (a hit on it targets its parent).
#include "host/DisplayObject.h"
#include "host/Graphics.h"

namespace host {

class Shape : public DisplayObject {
  public:
    Shape();
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    Graphics* graphicsIfAny() override { return &graphics_; }
    const Graphics* graphicsIfAny() const override { return &graphics_; }
    std::optional<Rect> contentBounds() const override;
    bool hitTestLocal(Point p, bool visibleOnly) const override;

  private:
    Graphics graphics_;
};

}  // namespace host
