#pragma once
// Pango layouts of text fields for drawing, built with the same fonts and settings as the text
// measurer (PangoMeasurer), so the drawn text is exactly as wide as the measured text.
#include <pango/pango.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/CairoHandles.h"

namespace host {

class TextField;
struct TextFormat;

namespace detail {

// A text laid out in a format: made once per thread for each content and style and kept, so
// measuring a label and drawing it share one layout. `wrapWidth`: lines break at that width.
struct LaidOutText {
    pango::Layout layout;
    PangoRectangle logical{};  // Pango units
    PangoRectangle caret{};    // after the last character, Pango units
};
const LaidOutText& laidOutText(std::string_view utf8, const TextFormat& format,
                               std::optional<double> wrapWidth);

// Loads the faces of these formats and draws their glyphs once at a drawing scale, so that
// the first screen to show a text finds its font and glyphs ready: the first use of a face
// and the first drawing of a glyph at a size cost a frame's worth of time.
void warmText(const std::vector<TextFormat>& formats, double scaleX, double scaleY);

}  // namespace detail

class TextLayoutCache {
  public:
    struct Entry {
        pango::Layout layout;
        double originX = 0, originY = 0;  // where the layout's top-left goes in field space
        double caretX = 0, caretY = 0, caretHeight = 0;
        double width = 0, height = 0;  // the layout's logical size
    };

    TextLayoutCache();
    ~TextLayoutCache();
    TextLayoutCache(const TextLayoutCache&) = delete;
    TextLayoutCache& operator=(const TextLayoutCache&) = delete;

    // The layout of a field as it is now; valid until the next call.
    const Entry& layout(const TextField& field);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
