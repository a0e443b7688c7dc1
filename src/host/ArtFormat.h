#pragma once
// The art files' data model: what one JSON art file says, checked and with families expanded,
// before the library turns it into timelines. The format itself is described in
// assets/art/README.md.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "host/Filter.h"
#include "host/Printable.h"

namespace host::art {

// Limits on what one art file may ask for; past them loading fails with a message.
inline constexpr std::size_t kMaxArtFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxArtDepth = 64;                     // nesting of [ and {
inline constexpr std::size_t kMaxSymbolsPerFile = 100'000;  // families expanded
inline constexpr std::size_t kMaxFamilySymbols = 10'000;    // symbols one family makes
inline constexpr std::size_t kMaxFamilyValues = 2'000'000;  // JSON values one family makes
inline constexpr int kMaxSymbolNesting = 100;  // symbols inside symbols, the library's check

// A load failure: names the file, the symbol and the fault (the file's own texts printable).
class ArtError : public std::runtime_error {
  public:
    explicit ArtError(const std::string& message) : std::runtime_error(printable(message)) {}
};

struct Style {
    std::optional<std::uint32_t> fill;  // none: not filled
    double fillAlpha = 1.0;
    std::optional<std::uint32_t> stroke;  // none: no outline
    double strokeWidth = 1.0;
    double strokeAlpha = 1.0;
};

enum class ShapeKind { Rect, RoundRect, Ellipse, Circle, Polygon, Line, Polyline, Wedge };

// One drawn figure. `args` by kind: rect [x, y, w, h]; roundRect [x, y, w, h, ellipseW,
// ellipseH]; ellipse [x, y, w, h]; circle [cx, cy, r]; polygon/polyline [x1, y1, x2, y2, ...];
// line [x1, y1, x2, y2]; wedge [cx, cy, r, startDeg, sweepDeg].
struct DrawCommand {
    ShapeKind kind = ShapeKind::Rect;
    std::vector<double> args;
    Style style;
};

struct TextSpec {
    std::string text;
    double x = 0, y = 0, width = 100, height = 20;
    std::string font = "Arial";
    double size = 12;
    bool bold = false;
    std::uint32_t color = 0x000000;
    std::string align = "left";  // left, center, right
    double letterSpacing = 0;
    bool kerning = false;
    bool multiline = false;
    bool wordWrap = false;
    bool input = false;
    bool selectable = false;
    int maxChars = 0;               // 0: no limit
    std::string restrict;           // empty: any character
    std::string autoSize = "none";  // none, left, center, right
};

// The placement's transform from its frame on (every field filled in).
struct Key {
    int frame = 1;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    std::optional<bool> visible;  // only where the key states it
    bool tween = false;           // interpolate linearly to the next key
};

// Looks an object carries from the art: filters, blend mode, button mode.
struct Looks {
    std::vector<Filter> filters;
    BlendMode blendMode = BlendMode::Normal;
    std::optional<bool> buttonMode;  // clips only
    bool any() const { return !filters.empty() || blendMode != BlendMode::Normal || buttonMode; }
};

struct Placement {
    enum class Kind { Symbol, Shape, Text };
    Kind kind = Kind::Symbol;
    std::string name;               // instance name, may be empty
    std::string symbol;             // Kind::Symbol
    std::vector<DrawCommand> draw;  // Kind::Shape
    TextSpec text;                  // Kind::Text
    int first = 1, last = 1;
    std::vector<Key> keys;  // at least one, the first at `first`, increasing frames
    bool mouseEnabled = true;
    Looks looks;
    std::string mask;  // instance name of the sibling that masks this child ("" none)
};

struct ClipSymbol {
    int frames = 1;
    std::vector<std::pair<std::string, int>> labels;  // in frame order
    std::vector<int> stops;                           // ascending
    std::vector<DrawCommand> draw;                    // the clip's own drawing, every frame
    std::vector<Placement> children;                  // bottom to top
    Looks looks;                                      // every instance's own
    std::string hitArea;  // instance name of the child that is the clip's hit area ("" none)
};

// A button state: a library symbol, or drawing of its own.
struct ButtonState {
    std::string symbol;
    std::vector<DrawCommand> draw;
};

struct ButtonSymbol {
    ButtonState up, over, down, hit;
};

// A library bitmap image; the drawing layer turns it into image data.
struct BitmapSymbol {
    std::filesystem::path file;  // absolute, resolved against the art file's folder
};

struct Symbol {
    std::string name;
    std::string file;  // the art file it came from, for messages
    std::variant<ClipSymbol, ButtonSymbol, BitmapSymbol> body;
};

// Parses one art file's text (families expanded). Throws ArtError naming `fileLabel`.
std::vector<Symbol> parseArtFile(const std::string& text, const std::string& fileLabel,
                                 const std::filesystem::path& folder);

// The symbol names a symbol refers to (children, button states), for checking and cycles.
std::vector<std::string> referencedSymbols(const Symbol& symbol);

}  // namespace host::art
