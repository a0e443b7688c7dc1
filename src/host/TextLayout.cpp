/*
 * Turns a text and its format into a shaped Pango layout and works out where that sits in a
 * field's box. laidOutText() keeps finished layouts in a store per thread, keyed by the inputs
 * that shape them, so equal texts share one. TextLayoutCache::layout() takes its own reference to
 * such a layout and adds what depends on the field: origin and caret position, in pixels.
 * warmText() fills the same store ahead of use by drawing sample characters.
 */
#include "host/TextLayout.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>

#include "host/CairoHandles.h"
#include "host/PangoContext.h"
#include "host/TextField.h"

namespace host {

namespace {

// "\r\n" and a lone "\r" both end a line, as the measurer reads them.
std::string normalizedNewlines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // A pair counts as one break: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

namespace detail {

namespace {

struct LayoutStore {
    PangoContext* context = textContext();
    std::unordered_map<std::string, LaidOutText> entries;
};

}  // namespace

// The returned reference points into the calling thread's store and lasts until a later call
// empties it, so a caller that keeps the layout must take its own reference.
const LaidOutText& laidOutText(std::string_view utf8, const TextFormat& f,
                               std::optional<double> wrapWidth) {
    thread_local LayoutStore store;
    const std::string desc = PangoMeasurer::fontDescription(f);
    std::string key;
    key.reserve(utf8.size() + desc.size() + 64);
    key += desc;
    key += '\x1f';
    for (double v :
         {f.letterSpacing, f.leading, wrapWidth.value_or(-1.0), static_cast<double>(f.align)}) {
        char buf[32];
        // 17 significant digits keep any two different finite doubles apart in the key.
        std::snprintf(buf, sizeof buf, "%.17g|", v);
        key.append(buf);
    }
    key.push_back(f.kerning ? 'k' : '-');
    // Tells no wrapping from a wrap width of -1, which print the same number above.
    key.push_back(wrapWidth ? 'w' : '-');
    key += '\x1f';
    key += utf8;
    if (auto it = store.entries.find(key); it != store.entries.end()) {
        return it->second;
    }
    if (store.entries.size() > 4096) {
        store.entries.clear();
    }

    LaidOutText e;
    e.layout.reset(pango_layout_new(store.context));
    PangoLayout* layout = e.layout.get();
    const std::string text = normalizedNewlines(std::string(utf8));
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    const pango::FontDescription fd(pango_font_description_from_string(desc.c_str()));
    pango_layout_set_font_description(layout, fd.get());
    const pango::AttrList attrs(pango_attr_list_new());
    if (f.letterSpacing != 0) {
        pango_attr_list_insert(attrs.get(),
                               pango_attr_letter_spacing_new(pangoUnits(f.letterSpacing)));
    }
    if (!f.kerning) {
        pango_attr_list_insert(attrs.get(), pango_attr_font_features_new("kern 0"));
    }
    pango_layout_set_attributes(layout, attrs.get());
    if (f.leading != 0) {
        pango_layout_set_spacing(layout, pangoUnits(f.leading));
    }
    if (wrapWidth) {
        pango_layout_set_width(layout, pangoUnits(*wrapWidth));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    const PangoAlignment align = f.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                 : f.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                               : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout, align);
    pango_layout_get_extents(layout, nullptr, &e.logical);
    // The index counts bytes of the normalised text, which is shorter than utf8 when a "\r\n" was
    // folded: "a\r\nb" ends at 3, not 4.
    pango_layout_get_cursor_pos(layout, static_cast<int>(text.size()), &e.caret, nullptr);
    return store.entries.emplace(std::move(key), std::move(e)).first->second;
}

void warmText(const std::vector<TextFormat>& formats, double scaleX, double scaleY) {
    // What the game's texts are made of.
    static constexpr std::string_view kCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,:;!?'\"$%&()+-/#*=@"
        "\u00f1\u00e9\u00e1\u00ed\u00f3\u00fa\u00d1";
    const cairo::Surface surface = cairo::imageSurface(CAIRO_FORMAT_ARGB32, 16, 16);
    const cairo::Context cr = cairo::contextFor(surface.get());
    // Rendered glyphs are cached per scale, so warming helps only at the scale later drawn with.
    cairo_scale(cr.get(), scaleX, scaleY);
    for (const TextFormat& f : formats) {
        pango_cairo_show_layout(cr.get(), laidOutText(kCharacters, f, std::nullopt).layout.get());
    }
}

}  // namespace detail

struct TextLayoutCache::Impl {
    // One entry per cache: each layout() call overwrites what an earlier returned reference shows.
    Entry last;
};

TextLayoutCache::TextLayoutCache() : impl_(std::make_unique<Impl>()) {}
TextLayoutCache::~TextLayoutCache() = default;

const TextLayoutCache::Entry& TextLayoutCache::layout(const TextField& field) {
    const TextFormat& f = field.getTextFormat();
    const double avail = std::max(0.0, field.boxWidth() - 2 * TextField::gutter);
    const bool wrap = field.wordWrap();
    const detail::LaidOutText& laid =
        detail::laidOutText(field.text(), f, wrap ? std::optional<double>(avail) : std::nullopt);
    Entry e;
    // The extra reference keeps the layout alive when the store is emptied.
    e.layout.reset(PANGO_LAYOUT(g_object_ref(laid.layout.get())));
    const PangoRectangle& logical = laid.logical;
    e.width = static_cast<double>(logical.width) / PANGO_SCALE;
    e.height = static_cast<double>(logical.height) / PANGO_SCALE;
    e.originX = TextField::gutter;
    e.originY = TextField::gutter;
    if (!wrap) {
        // Unwrapped lines align among themselves within the widest; the block then aligns in
        // the box.
        const double k = f.align == TextAlign::Center  ? 0.5
                         : f.align == TextAlign::Right ? 1.0
                                                       : 0.0;
        // With 100 available and a text 40 wide, Center adds 30 and Right 60; a text 120 wide
        // gives -10 for Center and overhangs both sides. Subtracting logical.x cancels the offset
        // Pango itself gave the block. Wrapped text skips this, since Pango already aligned it
        // within the wrap width.
        e.originX += (avail - e.width) * k - static_cast<double>(logical.x) / PANGO_SCALE;
    }
    const PangoRectangle& caret = laid.caret;
    e.caretX = e.originX + static_cast<double>(caret.x) / PANGO_SCALE;
    e.caretY = e.originY + static_cast<double>(caret.y) / PANGO_SCALE;
    e.caretHeight = static_cast<double>(caret.height) / PANGO_SCALE;
    // A caret without height gets one from the font size: 12 gives 13.8.
    if (e.caretHeight <= 0) {
        e.caretHeight = f.size * 1.15;
    }
    impl_->last = std::move(e);
    return impl_->last;
}

}  // namespace host
