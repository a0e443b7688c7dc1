/*
 * Measures text in two ways: by arithmetic with a fixed advance per character, and through Pango
 * layouts. The Pango side takes its layout from laidOutText, the one drawing shares, and reads
 * width, height and line count from it. One process-wide slot holds the measurer in use; it is
 * filled with a PangoMeasurer on first use unless setTextMeasurer has put another there.
 */
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/CairoHandles.h"
#include "host/HostInternal.h"
#include "host/PangoContext.h"
#include "host/TextField.h"
#include "host/TextLayout.h"

namespace host {

TextMeasurer::~TextMeasurer() = default;

namespace {
// "\r\n" counts as one break, a lone "\r" or "\n" as one each. The result has at least one line:
// empty text gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::u32string> splitLines(std::u32string_view text) {
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}
}  // namespace

TextMetrics FixedAdvanceMeasurer::measure(std::string_view utf8, const TextFormat& format,
                                          std::optional<double> wrapWidth, bool) const {
    // Letter spacing goes between characters, as Pango lays it out.
    const double per = format.size * advance_ + format.letterSpacing;
    // n characters have n - 1 gaps, so one spacing is taken off: size 10, advance 0.5 and spacing
    // 2 make `per` 7, and three characters 19 wide.
    auto lineWidth = [&](std::size_t n) {
        return n == 0 ? 0.0 : static_cast<double>(n) * per - format.letterSpacing;
    };
    std::vector<double> widths;
    for (const auto& para : splitLines(detail::decodeUtf8(utf8))) {
        // Without a finite width and a positive advance no column count can be worked out, so the
        // paragraph stays on one line.
        if (!wrapWidth || !(per > 0) || !std::isfinite(*wrapWidth) || !std::isfinite(per)) {
            widths.push_back(lineWidth(para.size()));
            continue;
        }
        // Greedy word wrap; a word longer than the line breaks between characters.
        const double columns = std::clamp(*wrapWidth / per, 1.0, 1e9);
        // At least one column, so each pass below consumes a character and the loop ends; the
        // upper bound keeps the cast in range.
        const auto fit = static_cast<std::size_t>(columns);
        std::size_t start = 0;
        if (para.empty()) {
            widths.push_back(0);
        }
        while (start < para.size()) {
            std::size_t end = std::min(para.size(), start + fit);
            if (end < para.size()) {
                // The search includes the character at `end`, so a word that exactly fills the
                // line stays whole: with 5 columns "hello world" breaks at index 5 into "hello"
                // and "world".
                const auto space = para.rfind(U' ', end);
                if (space != std::u32string::npos && space > start) {
                    end = space;
                }
            }
            // Spaces at the break count towards neither line's width.
            std::size_t last = end;
            while (last > start && para[last - 1] == U' ') {
                --last;
            }
            widths.push_back(lineWidth(last - start));
            start = end;
            while (start < para.size() && para[start] == U' ') {
                ++start;
            }
        }
    }
    TextMetrics m;
    m.lines = static_cast<int>(widths.size());
    for (double w : widths) {
        m.width = std::max(m.width, w);
    }
    // Leading goes between lines only, hence one less than the line count.
    m.height = m.lines * format.size * lineHeight_ + (m.lines - 1) * format.leading;
    return m;
}

namespace detail {

// One font map and context per thread, owned by the holder, so callers must not unref the result.
// At 72 dpi a point equals a pixel, and with hinting off glyph advances are not rounded to whole
// pixels.
PangoContext* textContext() {
    struct Holder {
        pango::FontMap map{pango_cairo_font_map_new()};
        pango::Context context;
        Holder() {
            pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map.get()), 72.0);
            context.reset(pango_font_map_create_context(map.get()));
            const cairo::FontOptions opts(cairo_font_options_create());
            cairo_font_options_set_hint_metrics(opts.get(), CAIRO_HINT_METRICS_OFF);
            cairo_font_options_set_hint_style(opts.get(), CAIRO_HINT_STYLE_NONE);
            pango_cairo_context_set_font_options(context.get(), opts.get());
        }
    };
    thread_local const Holder holder;
    return holder.context.get();
}

}  // namespace detail

struct PangoMeasurer::Impl {
    PangoContext* context = detail::textContext();
};

PangoMeasurer::PangoMeasurer() : impl_(std::make_unique<Impl>()) {}
PangoMeasurer::~PangoMeasurer() = default;

// The comma ends the family list, so Pango does not read the family's last word as a style. "Arial
// Black" at size 12 becomes "Liberation Sans, Bold 12px".
std::string PangoMeasurer::fontDescription(const TextFormat& format) {
    std::string family = format.font;
    bool bold = format.bold;
    if (family == "Arial") {
        family = "Liberation Sans";
    } else if (family == "Arial Black") {
        family = "Liberation Sans";
        bold = true;
    }
    std::string d = family + ",";
    if (bold) {
        d += " Bold";
    }
    if (format.italic) {
        d += " Italic";
    }
    char size[32];
    std::snprintf(size, sizeof size, " %gpx", format.size);
    return d + size;
}

TextMetrics PangoMeasurer::measure(std::string_view utf8, const TextFormat& format,
                                   std::optional<double> wrapWidth, bool) const {
    const detail::LaidOutText& laid = detail::laidOutText(utf8, format, wrapWidth);
    TextMetrics m;
    m.width = static_cast<double>(laid.logical.width) / PANGO_SCALE;
    m.height = static_cast<double>(laid.logical.height) / PANGO_SCALE;
    m.lines = pango_layout_get_line_count(laid.layout.get());
    // Empty text has no width but keeps the layout's height and line count.
    if (utf8.empty()) {
        m.width = 0;
    }
    return m;
}

namespace {
std::shared_ptr<const TextMeasurer>& measurerSlot() {
    static std::shared_ptr<const TextMeasurer> slot;
    return slot;
}
}  // namespace

namespace detail {
// Goes up with every setTextMeasurer call, so results kept from an earlier measurer can be told
// apart.
std::uint64_t measurerGeneration = 1;
}

const TextMeasurer& textMeasurer() {
    auto& slot = measurerSlot();
    if (!slot) {
        slot = std::make_shared<PangoMeasurer>();
    }
    return *slot;
}

// A null measurer empties the slot, and the next textMeasurer() call makes a PangoMeasurer again.
void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    measurerSlot() = std::move(measurer);
    ++detail::measurerGeneration;
}

}  // namespace host
