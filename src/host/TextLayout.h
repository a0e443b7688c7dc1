#pragma once
// Pango layouts of text fields for drawing, built with the same fonts and settings as the text
// measurer (PangoMeasurer), so the drawn text is exactly as wide as the measured text.
#include <pango/pango.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "host/CairoHandles.h"

namespace host {

class TextField;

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
