#pragma once
// A display object that shows a BitmapData (shared: several displays may show one bitmap).
#include <filesystem>
#include <memory>
#include <string>

#include "host/BitmapData.h"
#include "host/DisplayObject.h"

namespace host {

class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true);

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    // Smoothing: filtered when the bitmap is scaled or rotated; off, each screen pixel shows the
    // nearest bitmap pixel.
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }

    // The bitmap's rectangle (0, 0, width, height); none without data.
    std::optional<Rect> contentBounds() const override;
    // Inside the bitmap's rectangle, whatever the pixels.
    bool hitTestLocal(Point p, bool visibleOnly) const override;

  private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_ = true;
};

// The art library's bitmap images: a new Bitmap showing the PNG file's pixels. Each file is
// read once; every instance gets its own copy of the pixels (shared until it is changed), so
// changing or disposing of one instance's data leaves the others and later ones whole. Throws
// MissingArt naming the reason when the file cannot be read.
std::shared_ptr<DisplayObject> makeLibraryBitmap(const std::string& name,
                                                 const std::filesystem::path& file);

}  // namespace host
