#include "host/Bitmap.h"

namespace host {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    data_ = std::move(data);
    invalidateBounds();
}

std::optional<Rect> Bitmap::contentBounds() const {
    if (!data_ || data_->width() == 0 || data_->height() == 0)
        return std::nullopt;
    return data_->rect();
}

bool Bitmap::hitTestLocal(Point p, bool visibleOnly) const {
    if (visibleOnly && !visible())
        return false;
    return data_ && data_->rect().contains(p);
}

}  // namespace host
