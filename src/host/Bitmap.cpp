#include "host/Bitmap.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "host/ArtLibrary.h"
#include "host/Png.h"

namespace host {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    data_ = std::move(data);
    invalidateBounds();
}

std::optional<Rect> Bitmap::contentBounds() const {
    if (!data_ || data_->width() == 0 || data_->height() == 0) {
        return std::nullopt;
    }
    return data_->rect();
}

bool Bitmap::hitTestLocal(Point p, bool visibleOnly) const {
    if (visibleOnly && !visible()) {
        return false;
    }
    return data_ && data_->rect().contains(p);
}

std::shared_ptr<DisplayObject> makeLibraryBitmap(const std::string& name,
                                                 const std::filesystem::path& file) {
    static std::mutex lock;
    // Keyed by the path's text, hashed at once (paths compare part by part, slowly).
    static std::unordered_map<std::string, std::shared_ptr<BitmapData>> loaded;
    std::shared_ptr<BitmapData> data;
    {
        const std::lock_guard<std::mutex> guard(lock);
        auto& slot = loaded[file.native()];
        if (!slot) {
            try {
                slot = readPng(file);
            } catch (const std::exception& e) {
                loaded.erase(file.native());
                throw MissingArt(name,
                                 "bitmap art \"" + name + "\" could not be made: " + e.what());
            }
        }
        data = slot;
    }
    // Each instance gets its own copy of the pixels, which it may change or dispose of without
    // emptying the image for the others; the copy shares them until it changes.
    return std::make_shared<Bitmap>(data->sharedCopy());
}

}  // namespace host
