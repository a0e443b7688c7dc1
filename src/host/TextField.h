#pragma once
// Text fields: a box with one format, measured through a TextMeasurer; dynamic or input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/DisplayObject.h"

namespace host {

enum class TextAlign { Left, Center, Right };
enum class TextFieldType { Dynamic, Input };
enum class AutoSize { None, Left, Center, Right };

struct TextFormat {
    std::string font = "Arial";  // "Arial" or "Arial Black"
    double size = 12;
    bool bold = false;
    bool italic = false;
    std::uint32_t color = 0x000000;
    TextAlign align = TextAlign::Left;
    double letterSpacing = 0;
    bool kerning = false;
    double leading = 0;  // extra space between lines
    bool operator==(const TextFormat&) const = default;
};

struct TextMetrics {
    double width = 0;   // the widest line
    double height = 0;  // all lines
    int lines = 0;
};

// Text layout measurement. `wrapWidth`: break lines at that width (word wrap). Newlines
// ("\n", "\r" or "\r\n") always break lines; `multiline` is passed for measurers that care.
// Empty text measures 0 wide and one line high.
class TextMeasurer {
  public:
    virtual ~TextMeasurer();
    virtual TextMetrics measure(std::string_view utf8, const TextFormat& format,
                                std::optional<double> wrapWidth, bool multiline) const = 0;
};

// Every character advances size * advance, letterSpacing goes between characters; lines
// are size * lineHeight high. Deterministic, for unit tests.
class FixedAdvanceMeasurer : public TextMeasurer {
  public:
    explicit FixedAdvanceMeasurer(double advance = 0.5, double lineHeight = 1.25)
        : advance_(advance), lineHeight_(lineHeight) {}
    TextMetrics measure(std::string_view utf8, const TextFormat& format,
                        std::optional<double> wrapWidth, bool multiline) const override;

  private:
    double advance_, lineHeight_;
};

// Pango with the Liberation fonts: "Arial" is Liberation Sans, "Arial Black" is Liberation
// Sans Bold.
class PangoMeasurer : public TextMeasurer {
  public:
    PangoMeasurer();
    ~PangoMeasurer() override;
    TextMetrics measure(std::string_view utf8, const TextFormat& format,
                        std::optional<double> wrapWidth, bool multiline) const override;
    // The Pango font description string for a format ("Liberation Sans Bold 12px" ...).
    static std::string fontDescription(const TextFormat& format);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process-wide measurer (a PangoMeasurer unless a test sets another).
const TextMeasurer& textMeasurer();
void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);  // null: back to Pango

class TextField : public InteractiveObject {
  public:
    static constexpr double gutter = 2;  // px between the box and the text on each side

    TextField();

    const std::string& text() const { return text_; }
    // Text set by code is never filtered by restrict or maxChars. The new text takes
    // defaultTextFormat (so set that first, or setTextFormat after).
    void setText(std::string utf8);
    void appendText(std::string_view utf8);
    std::size_t length() const;  // in characters (code points)

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(TextFormat f) { defaultFormat_ = std::move(f); }
    const TextFormat& getTextFormat() const { return format_; }
    // The whole text's format (one format per field).
    void setTextFormat(TextFormat f);

    // The box (own coordinates). Setting width/height sizes the box, not the scale.
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double w) override;
    void setHeight(double h) override;
    // Left: the box follows the text, the left edge stays; Center/Right keep the centre or the
    // right edge (x moves). With wordWrap only the height follows.
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    // How far auto-sizing has moved the box's left edge from where the box last given by
    // setWidth would have it (negative: left). A timeline key adds it, so the centre (Center) or
    // the right edge (Right) of an art text stays where the art put it.
    double anchorOffset() const;
    double timelineXOffset() const override { return anchorOffset(); }

    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t) { type_ = t; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; }
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t c) { backgroundColor_ = c; }
    // 0: no limit. Counts characters.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n; }
    // Allowed characters: ranges "A-Z", "^" excludes what follows, "\\" escapes; none = all.
    const std::optional<std::string>& restrict() const { return restrict_; }
    void setRestrict(std::optional<std::string> r) { restrict_ = std::move(r); }
    bool allows(char32_t c) const;

    // Measured text size, without the gutters.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    // Typed or pasted text (input fields): filtered by restrict and maxChars, then "change".
    // Returns the text actually inserted.
    std::string insertTyped(std::string_view utf8);
    // Backspace on an input field; sends "change" when something was removed.
    void deleteBackward();

    std::optional<Rect> contentBounds() const override;
    bool hitTestLocal(Point p, bool visibleOnly) const override;

  private:
    const TextMetrics& metrics() const;
    void relayout();
    std::string text_;
    TextFormat defaultFormat_, format_;
    double boxWidth_ = 100, boxHeight_ = 100;
    double givenWidth_ = 100;  // the width last set by setWidth
    AutoSize autoSize_ = AutoSize::None;
    bool multiline_ = false, wordWrap_ = false, selectable_ = true, embedFonts_ = false;
    bool border_ = false, background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    TextFieldType type_ = TextFieldType::Dynamic;
    int maxChars_ = 0;
    std::optional<std::string> restrict_;
    mutable std::optional<TextMetrics> metrics_;
    mutable std::uint64_t metricsGeneration_ = 0;
};

}  // namespace host
