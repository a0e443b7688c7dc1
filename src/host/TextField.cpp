/*
 * Keeps a text, its one format and its box consistent with each other. A setter that affects the
 * layout stores its value and then calls relayout(), which drops the cached measurement, refits
 * the box when auto-sizing is on and invalidates the bounds. The measurement is taken on demand
 * through the shared text measurer and reused until the next relayout or measurer change. Text
 * from code goes in unfiltered; typing and backspace also send a change event.
 */
#include "host/TextField.h"

#include <algorithm>

#include "host/HostInternal.h"

namespace host {

TextField::TextField() = default;

void TextField::setText(std::string utf8) {
    text_ = std::move(utf8);
    format_ = defaultFormat_;
    relayout();
}

void TextField::appendText(std::string_view utf8) {
    text_ += utf8;
    relayout();
}

std::size_t TextField::length() const {
    return detail::decodeUtf8(text_).size();
}

void TextField::setTextFormat(TextFormat f) {
    format_ = std::move(f);
    relayout();
}

void TextField::setWidth(double w) {
    boxWidth_ = std::max(0.0, w);
    // Kept apart from boxWidth_, which relayout() may overwrite, so that anchorOffset() can still
    // tell how far auto-sizing went.
    givenWidth_ = boxWidth_;
    relayout();
}

void TextField::setHeight(double h) {
    boxHeight_ = std::max(0.0, h);
    relayout();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    relayout();
}

void TextField::setMultiline(bool v) {
    multiline_ = v;
    relayout();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    relayout();
}

const TextMetrics& TextField::metrics() const {
    // A new measurer can give other sizes for the same text, so a result from another generation
    // is measured again.
    if (!metrics_ || metricsGeneration_ != detail::measurerGeneration) {
        std::optional<double> wrap;
        if (wordWrap_) {
            wrap = std::max(0.0, boxWidth_ - 2 * gutter);
        }
        metrics_ = textMeasurer().measure(text_, format_, wrap, multiline_);
        metricsGeneration_ = detail::measurerGeneration;
    }
    return *metrics_;
}

double TextField::textWidth() const {
    return metrics().width;
}
double TextField::textHeight() const {
    return metrics().height;
}
int TextField::numLines() const {
    return metrics().lines;
}

void TextField::relayout() {
    metrics_.reset();
    if (autoSize_ != AutoSize::None) {
        const double h = textHeight() + 2 * gutter;
        if (wordWrap_) {
            boxHeight_ = h;
        } else {
            const double w = textWidth() + 2 * gutter;
            // Taken while boxWidth_ still holds the old width, and scaled because x is in the
            // parent's units. A box going from 100 to 60 at scale 1 gives -40: Center moves x by
            // +20, Right by +40.
            const double grow = (w - boxWidth_) * scaleX();
            if (autoSize_ == AutoSize::Center) {
                shiftXKeepingTimeline(x() - grow / 2);
            } else if (autoSize_ == AutoSize::Right) {
                shiftXKeepingTimeline(x() - grow);
            }
            boxWidth_ = w;
            boxHeight_ = h;
        }
    }
    invalidateBounds();
}

double TextField::anchorOffset() const {
    if (wordWrap_) {
        return 0;
    }
    const double grow = (boxWidth_ - givenWidth_) * scaleX();
    switch (autoSize_) {
        case AutoSize::Center:
            return -grow / 2;
        case AutoSize::Right:
            return -grow;
        default:
            return 0;
    }
}

bool TextField::allows(char32_t c) const {
    if (!restrict_) {
        return true;
    }
    const std::u32string r = detail::decodeUtf8(*restrict_);
    // The last range that matches decides. A leading ^ starts with everything allowed, so "^0-9"
    // refuses just the digits; "A-Z^Q" accepts Q by its first range and then refuses it. An empty
    // string allows nothing.
    bool allowed = !r.empty() && r.front() == U'^';
    bool excluding = false;
    for (std::size_t i = 0; i < r.size(); ++i) {
        char32_t lo = r[i];
        if (lo == U'^') {
            excluding = !excluding;
            continue;
        }
        if (lo == U'\\' && i + 1 < r.size()) {
            lo = r[++i];
        }
        char32_t hi = lo;
        // A '-' with nothing after it is an ordinary character.
        if (i + 2 < r.size() && r[i + 1] == U'-') {
            hi = r[i + 2];
            i += 2;
            if (hi == U'\\' && i + 1 < r.size()) {
                hi = r[++i];
            }
        }
        if (c >= lo && c <= hi) {
            allowed = !excluding;
        }
    }
    return allowed;
}

std::string TextField::insertTyped(std::string_view utf8) {
    std::u32string current = detail::decodeUtf8(text_);
    std::string inserted;
    for (char32_t c : detail::decodeUtf8(utf8)) {
        if (c == U'\r' || c == U'\n') {
            if (!multiline_) {
                continue;
            }
            c = U'\r';  // the runtime's paragraph separator
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        }
        if (!allows(c)) {
            continue;
        }
        // current already counts what this call accepted: with a limit of 5 and 4 characters
        // present, "abc" adds only the a.
        if (maxChars_ > 0 && current.size() >= static_cast<std::size_t>(maxChars_)) {
            break;
        }
        current.push_back(c);
        detail::appendUtf8(inserted, c);
    }
    if (!inserted.empty()) {
        text_ += inserted;
        relayout();
        Event e(ev::change, true);
        dispatchEvent(e);
    }
    return inserted;
}

void TextField::deleteBackward() {
    // Decoded first so that a whole code point goes, not one byte of it.
    std::u32string current = detail::decodeUtf8(text_);
    if (current.empty()) {
        return;
    }
    current.pop_back();
    text_ = detail::encodeUtf8(current);
    relayout();
    Event e(ev::change, true);
    dispatchEvent(e);
}

std::optional<Rect> TextField::contentBounds() const {
    return Rect{0, 0, boxWidth_, boxHeight_};
}

bool TextField::hitTestLocal(Point p, bool) const {
    // The edges count as inside, and so does empty space around the glyphs.
    return p.x >= 0 && p.y >= 0 && p.x <= boxWidth_ && p.y <= boxHeight_;
}

}  // namespace host
