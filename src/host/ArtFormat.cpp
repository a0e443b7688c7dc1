/*
 * Turns the JSON text of an art file into a list of checked symbols, or throws an ArtError that
 * says where the fault lies. The text is first built into a document that refuses deep nesting and
 * repeated keys; then plain symbols are parsed, and families are expanded by filling variables
 * into templates whose results go through the same symbol parser. A Ctx travels through the
 * parsing functions and holds the file, the current symbol and the path inside it, so a failing
 * check deep down can still name its place. Each level rejects keys it does not know, so a
 * misspelt setting is an error instead of being ignored. Links to symbols by name are not resolved
 * here; referencedSymbols lists them for a later check.
 */
#include "host/ArtFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "host/Value.h"

namespace host::art {
namespace {

using Json = nlohmann::json;

// A value as shown in a message: short, whatever the file holds.
std::string shown(const Json& j) {
    // The replace handler matters: with the default one, dump throws on invalid UTF-8, and the
    // error message itself would fail.
    std::string out = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (out.size() > 60) {
        // 57 bytes and three dots make 60. If a three-byte character fills bytes 56 to 58, byte 57
        // is a continuation byte, so the cut moves to 56 and the whole character is dropped.
        std::size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
            --cut;  // not inside a UTF-8 sequence
        }
        out.resize(cut);
        out += "...";
    }
    return out;
}

// Names the kind of value in words for "expected ..., got ..." messages. The three JSON number
// types all end in the default case.
std::string describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// Where we are, for messages: "hud.json: symbol "hudMC": children[2] "bar": ..."
class Ctx {
  public:
    // The file label opens each message, as the symbol and the path are still empty at the start.
    explicit Ctx(std::string file) : file_(std::move(file)) {}

    void setSymbol(std::string symbol) { symbol_ = std::move(symbol); }
    void push(std::string where) { where_.push_back(std::move(where)); }
    void pop() { where_.pop_back(); }

    // Joins file, symbol and path with ": " and throws. It is marked noreturn so that
    // value-returning functions may end with a call to it.
    [[noreturn]] void fail(const std::string& fault) const {
        std::string msg = file_ + ": ";
        if (!symbol_.empty()) {
            msg += symbol_ + ": ";
        }
        for (const auto& w : where_) {
            msg += w + ": ";
        }
        throw ArtError(msg + fault);
    }

  private:
    std::string file_;
    std::string symbol_;
    std::vector<std::string> where_;
};

// Adds one step to the path for as long as it lives, and takes it off on return or exception. The
// steps therefore nest like the calls. Copying is deleted because a copy would pop the same step
// twice.
struct Scope {
    Scope(Ctx& c, std::string where) : ctx(c) { ctx.push(std::move(where)); }
    ~Scope() { ctx.pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Ctx& ctx;
};

// "[json.exception.parse_error.101] parse error at line 1, ...": the part after "] ".
std::string jsonFault(const std::exception& e) {
    // Drops the library's bracketed prefix. A message without "] " is returned whole.
    const std::string what = e.what();
    const auto pos = what.find("] ");
    return pos == std::string::npos ? what : what.substr(pos + 2);
}

// Keys starting with "//" hold notes, since JSON has no comments. Key checks skip them, and they
// may repeat within an object.
bool isComment(std::string_view key) {
    return key.substr(0, 2) == "//";
}

// Expects an object; callers run requireObject first. The list of known keys is put together only
// on failure, for the message.
void checkKeys(const Json& j, std::initializer_list<std::string_view> known, const Ctx& ctx) {
    for (const auto& [key, value] : j.items()) {
        if (isComment(key)) {
            continue;
        }
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            std::string list;
            for (auto k : known) {
                list += (list.empty() ? "" : ", ") + std::string(k);
            }
            ctx.fail("unknown key \"" + key + "\" (known here: " + list + ")");
        }
    }
}

// Comes before the key lookups in the parsers, as looking up a key by name throws a library error
// on a list or a number.
void requireObject(const Json& j, const Ctx& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected an object, got " + describe(j));
    }
}

// Takes whole and fractional numbers alike and returns a double. The key is there only for the
// message.
double number(const Json& j, std::string_view key, const Ctx& ctx) {
    if (!j.is_number()) {
        ctx.fail(std::string(key) + ": expected a number, got " + describe(j));
    }
    const double v = j.get<double>();
    if (!std::isfinite(v)) {
        ctx.fail(std::string(key) + ": not a finite number");
    }
    return v;
}

// Accepts -1000000 to 1000000 and refuses a value written with a fraction, even 5.0, because the
// library stores that as a float.
int integer(const Json& j, std::string_view key, const Ctx& ctx) {
    if (!j.is_number_integer()) {
        ctx.fail(std::string(key) + ": expected a whole number, got " +
                 (j.is_number() ? shown(j) : describe(j)));
    }
    // Unsigned values past the signed range would wrap in get<int64_t>.
    const bool huge = j.is_number_unsigned() && j.get<std::uint64_t>() > 1'000'000;
    // An unsigned 18446744073709551615 would turn into -1 here and pass the range test, so huge
    // values are replaced by 0 and refused by the flag instead.
    const auto v = huge ? std::int64_t{0} : j.get<std::int64_t>();
    if (huge || v < -1'000'000 || v > 1'000'000) {
        ctx.fail(std::string(key) + ": " + shown(j) + " is out of range");
    }
    return static_cast<int>(v);
}

bool boolean(const Json& j, std::string_view key, const Ctx& ctx) {
    if (!j.is_boolean()) {
        ctx.fail(std::string(key) + ": expected true or false, got " + describe(j));
    }
    return j.get<bool>();
}

std::string text(const Json& j, std::string_view key, const Ctx& ctx) {
    if (!j.is_string()) {
        ctx.fail(std::string(key) + ": expected a text, got " + describe(j));
    }
    return j.get<std::string>();
}

// Wants exactly "#" and six hex digits, in either case; short forms such as "#fff" are refused.
// "#ff8000" becomes 0xff8000, with red in the high byte.
std::uint32_t color(const Json& j, std::string_view key, const Ctx& ctx) {
    const std::string s = text(j, key, ctx);
    const bool ok = s.size() == 7 && s[0] == '#' && std::all_of(s.begin() + 1, s.end(), [](char c) {
                        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                    });
    if (!ok) {
        ctx.fail(std::string(key) + ": \"" + s + "\" is not a colour of the form \"#rrggbb\"");
    }
    // Cannot throw, because the test above has left exactly six hex digits.
    return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
}

// Both ends are allowed. Values outside are an error and are not clamped.
double unitInterval(const Json& j, std::string_view key, const Ctx& ctx) {
    const double v = number(j, key, ctx);
    if (v < 0 || v > 1) {
        ctx.fail(std::string(key) + ": " + shown(j) + " is outside 0 to 1");
    }
    return v;
}

// Family names are checked here after their variables are filled in, so a value with a space or a
// slash makes the symbol's name invalid.
bool validSymbolName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    });
}

// ---- drawing ----

struct ShapeInfo {
    // Both the JSON key that selects the figure and the name used in its messages.
    std::string_view key;
    ShapeKind kind;
    // Closed figures can be filled and start with a black fill; open ones start with a black
    // stroke and refuse a fill.
    bool closed;
};

// parseDraw looks for these keys in the entry. A new figure needs a row here, a case in
// checkArgCount and its key in parseDraw's list of known keys.
constexpr ShapeInfo kShapes[] = {
    {"rect", ShapeKind::Rect, true},          {"roundRect", ShapeKind::RoundRect, true},
    {"ellipse", ShapeKind::Ellipse, true},    {"circle", ShapeKind::Circle, true},
    {"polygon", ShapeKind::Polygon, true},    {"line", ShapeKind::Line, false},
    {"polyline", ShapeKind::Polyline, false}, {"wedge", ShapeKind::Wedge, true},
};

// Each case leaves want empty when the count fits, and otherwise sets it to the expected form for
// the message. A polygon with 7 numbers fails because they do not pair up, and one with 4 because
// two points enclose nothing.
void checkArgCount(const ShapeInfo& info, const std::vector<double>& a, const Ctx& ctx) {
    const std::size_t n = a.size();
    std::string want;
    switch (info.kind) {
        case ShapeKind::Rect:
        case ShapeKind::Ellipse:
            want = n == 4 ? "" : "[x, y, width, height]";
            break;
        case ShapeKind::RoundRect:
            want = (n == 5 || n == 6) ? ""
                                      : "[x, y, width, height, corner] or [..., cornerW, cornerH]";
            break;
        case ShapeKind::Circle:
            want = n == 3 ? "" : "[centreX, centreY, radius]";
            break;
        case ShapeKind::Polygon:
            want = (n >= 6 && n % 2 == 0) ? "" : "at least three x, y pairs";
            break;
        case ShapeKind::Line:
            want = n == 4 ? "" : "[x1, y1, x2, y2]";
            break;
        case ShapeKind::Polyline:
            want = (n >= 4 && n % 2 == 0) ? "" : "at least two x, y pairs";
            break;
        case ShapeKind::Wedge:
            want = n == 5 ? "" : "[centreX, centreY, radius, startDegrees, sweepDegrees]";
            break;
    }
    if (!want.empty()) {
        ctx.fail(std::string(info.key) + ": expected " + want + ", got " + std::to_string(n) +
                 " numbers");
    }
    // Tests the index first, since figures differ in length: a rect has no entries 4 and 5, which
    // are the corner sizes of a roundRect.
    auto negative = [&](std::size_t i) { return i < n && a[i] < 0; };
    const bool sized = info.kind == ShapeKind::Rect || info.kind == ShapeKind::Ellipse ||
                       info.kind == ShapeKind::RoundRect;
    // Only sizes are limited. Positions may be negative, and so may a wedge's start and sweep
    // angles.
    if ((sized && (negative(2) || negative(3) || negative(4) || negative(5))) ||
        ((info.kind == ShapeKind::Circle || info.kind == ShapeKind::Wedge) && negative(2))) {
        ctx.fail(std::string(info.key) + ": sizes cannot be negative");
    }
}

// Finds the one figure key, reads and checks its numbers, then works out the style. The defaults
// depend on whether the figure is closed, so they are set before the explicit settings are
// applied.
DrawCommand parseDraw(const Json& j, Ctx& ctx) {
    requireObject(j, ctx);
    checkKeys(j,
              {"rect", "roundRect", "ellipse", "circle", "polygon", "line", "polyline", "wedge",
               "fill", "fillAlpha", "stroke", "strokeWidth", "strokeAlpha"},
              ctx);
    const ShapeInfo* info = nullptr;
    // Goes on after the first match, so that a second figure in the same entry is reported rather
    // than dropped.
    for (const auto& s : kShapes) {
        if (j.contains(s.key)) {
            if (info != nullptr) {
                ctx.fail("one figure per entry: both \"" + std::string(info->key) + "\" and \"" +
                         std::string(s.key) + "\"");
            }
            info = &s;
        }
    }
    if (info == nullptr) {
        ctx.fail(
            "a drawing entry needs one of rect, roundRect, ellipse, circle, polygon, line, "
            "polyline, wedge");
    }
    DrawCommand cmd;
    cmd.kind = info->kind;
    const Json& args = j.at(std::string(info->key));
    if (!args.is_array()) {
        ctx.fail(std::string(info->key) + ": expected a list of numbers, got " + describe(args));
    }
    for (const auto& a : args) {
        cmd.args.push_back(number(a, info->key, ctx));
    }
    // The count must be right before the command is kept, as the meaning of each number depends on
    // its position.
    checkArgCount(*info, cmd.args, ctx);

    // A bare {"rect": [0, 0, 10, 5]} is thus a black rectangle.
    if (info->closed) {
        cmd.style.fill = 0x000000;
    } else if (j.contains("fill")) {
        ctx.fail(std::string(info->key) + " is a line and cannot be filled");
    }
    if (j.contains("fill")) {
        // "none" is tested before color(), which would refuse it as a malformed colour.
        if (j["fill"] == "none") {
            cmd.style.fill.reset();
        } else {
            cmd.style.fill = color(j["fill"], "fill", ctx);
        }
    }
    if (j.contains("fillAlpha")) {
        cmd.style.fillAlpha = unitInterval(j["fillAlpha"], "fillAlpha", ctx);
    }
    if (!info->closed) {
        cmd.style.stroke = 0x000000;
    }
    if (j.contains("stroke")) {
        if (j["stroke"] == "none") {
            cmd.style.stroke.reset();
        } else {
            cmd.style.stroke = color(j["stroke"], "stroke", ctx);
        }
    }
    if (j.contains("strokeWidth")) {
        cmd.style.strokeWidth = number(j["strokeWidth"], "strokeWidth", ctx);
        if (cmd.style.strokeWidth < 0) {
            ctx.fail("strokeWidth cannot be negative");
        }
        // A width given alone is enough to get an outline, drawn in black.
        if (!cmd.style.stroke) {
            cmd.style.stroke = 0x000000;
        }
    }
    if (j.contains("strokeAlpha")) {
        cmd.style.strokeAlpha = unitInterval(j["strokeAlpha"], "strokeAlpha", ctx);
    }
    // Comes last because fill and stroke are final only now. A rect with fill "none" and no stroke
    // settings would be invisible, so it is taken as a mistake.
    if (!cmd.style.fill && !cmd.style.stroke) {
        ctx.fail(std::string(info->key) + " has neither fill nor stroke: nothing to draw");
    }
    return cmd;
}

// Keeps the list's order. The index in the scope makes a fault read like "draw[2]: ...".
std::vector<DrawCommand> parseDrawList(const Json& j, Ctx& ctx) {
    if (!j.is_array()) {
        ctx.fail("draw: expected a list of figures, got " + describe(j));
    }
    std::vector<DrawCommand> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Scope s(ctx, "draw[" + std::to_string(i) + "]");
        out.push_back(parseDraw(j[i], ctx));
    }
    return out;
}

// ---- looks: filters, blend modes, button mode ----

struct BlendName {
    // The spelling used in the art file, matched exactly.
    std::string_view name;
    BlendMode mode;
};
constexpr BlendName kBlendModes[] = {
    {"normal", BlendMode::Normal},         {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen},         {"add", BlendMode::Add},
    {"overlay", BlendMode::Overlay},       {"layer", BlendMode::Layer},
    {"erase", BlendMode::Erase},           {"alpha", BlendMode::Alpha},
    {"darken", BlendMode::Darken},         {"lighten", BlendMode::Lighten},
    {"difference", BlendMode::Difference}, {"subtract", BlendMode::Subtract},
    {"invert", BlendMode::Invert},         {"hardlight", BlendMode::HardLight},
};

// Collects the names while searching, so a failed search already has the complete list for its
// message.
BlendMode parseBlendMode(const Json& j, const Ctx& ctx) {
    const std::string name = text(j, "blendMode", ctx);
    std::string list;
    for (const auto& b : kBlendModes) {
        if (b.name == name) {
            return b.mode;
        }
        list += (list.empty() ? "" : ", ") + std::string(b.name);
    }
    ctx.fail("blendMode: \"" + name + "\" is not one of " + list);
}

// Blur sizes: "blur" sets both, "blurX"/"blurY" one each.
void readBlur(const Json& j, double& bx, double& by, const Ctx& ctx) {
    // The short form excludes the single ones, as otherwise one of the two values would silently
    // win.
    if (j.contains("blur")) {
        if (j.contains("blurX") || j.contains("blurY")) {
            ctx.fail("give either blur or blurX/blurY");
        }
        bx = by = number(j["blur"], "blur", ctx);
    }
    if (j.contains("blurX")) {
        bx = number(j["blurX"], "blurX", ctx);
    }
    if (j.contains("blurY")) {
        by = number(j["blurY"], "blurY", ctx);
    }
    // Also covers values the caller had set before, since sizes left out keep them.
    if (bx < 0 || by < 0 || bx > 255 || by > 255) {
        ctx.fail("blur sizes lie between 0 and 255");
    }
}

// Works for both filter types because they share these field names. A key left out keeps the
// filter's own default.
template <class F>
void readGlowLike(const Json& j, F& f, const Ctx& ctx) {
    if (j.contains("color")) {
        f.color = color(j["color"], "color", ctx);
    }
    if (j.contains("alpha")) {
        f.alpha = unitInterval(j["alpha"], "alpha", ctx);
    }
    readBlur(j, f.blurX, f.blurY, ctx);
    if (j.contains("strength")) {
        f.strength = number(j["strength"], "strength", ctx);
        if (f.strength < 0 || f.strength > 1000) {
            ctx.fail("strength lies between 0 and 1000");
        }
    }
    if (j.contains("quality")) {
        f.quality = integer(j["quality"], "quality", ctx);
        if (f.quality < 1 || f.quality > 15) {
            ctx.fail("quality lies between 1 and 15");
        }
    }
    if (j.contains("inner")) {
        f.inner = boolean(j["inner"], "inner", ctx);
    }
    if (j.contains("knockout")) {
        f.knockout = boolean(j["knockout"], "knockout", ctx);
    }
}

// Reads the type first and then checks the keys against that type, so a "distance" on a glow is
// refused instead of being ignored.
Filter parseFilter(const Json& j, const Ctx& ctx) {
    requireObject(j, ctx);
    if (!j.contains("type")) {
        ctx.fail("a filter needs its \"type\": \"glow\" or \"dropShadow\"");
    }
    const std::string type = text(j["type"], "type", ctx);
    if (type == "glow") {
        checkKeys(j,
                  {"type", "color", "alpha", "blur", "blurX", "blurY", "strength", "quality",
                   "inner", "knockout"},
                  ctx);
        GlowFilter g;
        readGlowLike(j, g, ctx);
        return g;
    }
    if (type == "dropShadow") {
        checkKeys(j,
                  {"type", "distance", "angle", "color", "alpha", "blur", "blurX", "blurY",
                   "strength", "quality", "inner", "knockout", "hideObject"},
                  ctx);
        DropShadowFilter d;
        readGlowLike(j, d, ctx);
        if (j.contains("distance")) {
            d.distance = number(j["distance"], "distance", ctx);
        }
        if (j.contains("angle")) {
            d.angle = number(j["angle"], "angle", ctx);
        }
        if (j.contains("hideObject")) {
            d.hideObject = boolean(j["hideObject"], "hideObject", ctx);
        }
        return d;
    }
    ctx.fail("filter type \"" + type + "\" is not glow or dropShadow");
}

// The looks keys of a symbol or a child; `clipLike` allows buttonMode.
Looks parseLooks(const Json& j, bool clipLike, Ctx& ctx) {
    // What is not given stays at the default of Looks. Filters keep the order of the file.
    Looks l;
    if (j.contains("filters")) {
        const Json& fs = j["filters"];
        if (!fs.is_array()) {
            ctx.fail("filters: expected a list of filters, got " + describe(fs));
        }
        for (std::size_t i = 0; i < fs.size(); ++i) {
            Scope s(ctx, "filters[" + std::to_string(i) + "]");
            l.filters.push_back(parseFilter(fs[i], ctx));
        }
    }
    if (j.contains("blendMode")) {
        l.blendMode = parseBlendMode(j["blendMode"], ctx);
    }
    if (j.contains("buttonMode")) {
        // Refused with its own message; parsePlacement lets this key through for all kinds of
        // children so that this one is shown.
        if (!clipLike) {
            ctx.fail("buttonMode: only clips (symbol children) have a button mode");
        }
        l.buttonMode = boolean(j["buttonMode"], "buttonMode", ctx);
    }
    return l;
}

// ---- clips ----

constexpr std::string_view kTextKeys[] = {"box",       "font",     "size",          "bold",
                                          "color",     "align",    "letterSpacing", "kerning",
                                          "multiline", "wordWrap", "input",         "selectable",
                                          "maxChars",  "restrict", "autoSize"};

// Overwrites only what the entry gives, so the caller chooses what a missing key means: defaults
// for a child's first key, the previous key's values for later ones.
void readTransform(const Json& j, Key& k, const Ctx& ctx) {
    if (j.contains("x")) {
        k.x = number(j["x"], "x", ctx);
    }
    if (j.contains("y")) {
        k.y = number(j["y"], "y", ctx);
    }
    if (j.contains("scale")) {
        // Giving both forms would leave it unclear which scale counts.
        if (j.contains("scaleX") || j.contains("scaleY")) {
            ctx.fail("give either scale or scaleX/scaleY");
        }
        k.scaleX = k.scaleY = number(j["scale"], "scale", ctx);
    }
    if (j.contains("scaleX")) {
        k.scaleX = number(j["scaleX"], "scaleX", ctx);
    }
    if (j.contains("scaleY")) {
        k.scaleY = number(j["scaleY"], "scaleY", ctx);
    }
    if (j.contains("rotation")) {
        k.rotation = number(j["rotation"], "rotation", ctx);
    }
    if (j.contains("alpha")) {
        k.alpha = unitInterval(j["alpha"], "alpha", ctx);
    }
    if (j.contains("visible")) {
        k.visible = boolean(j["visible"], "visible", ctx);
    }
    // Unlike the other settings this is assigned on each call, so a tween is not inherited: a key
    // without "tween" has none, whatever the key before it said.
    k.tween = j.contains("tween") && boolean(j["tween"], "tween", ctx);
}

// Returns the first and last frame, both included. A single number such as 5 means [5, 5].
std::pair<int, int> parseSpan(const Json& j, const Ctx& ctx) {
    int first = 0;
    int last = 0;
    if (j.is_number()) {
        first = last = integer(j, "span", ctx);
    } else if (j.is_array() && j.size() == 2) {
        first = integer(j[0], "span", ctx);
        last = integer(j[1], "span", ctx);
    } else {
        ctx.fail("span: expected [first, last] or a single frame, got " + shown(j));
    }
    // Runs after both forms are read, so a single frame 0 is refused too.
    if (first < 1 || last < first) {
        ctx.fail("span " + shown(j) + ": frames count from 1 and the last is not before the first");
    }
    return {first, last};
}

// The text settings sit in the child's own object, beside its transform. "box" gives the field's
// own rectangle, and the child's "x" and "y" are read separately by readTransform.
TextSpec parseText(const Json& j, const Ctx& ctx) {
    TextSpec t;
    // Looked up without a test because parsePlacement calls this only for children that have
    // "text". On a const document the lookup needs the key to exist, which is why optional keys
    // are tested with contains first.
    t.text = text(j["text"], "text", ctx);
    if (j.contains("box")) {
        const Json& b = j["box"];
        if (!b.is_array() || b.size() != 4) {
            ctx.fail("box: expected [x, y, width, height], got " + shown(b));
        }
        t.x = number(b[0], "box", ctx);
        t.y = number(b[1], "box", ctx);
        t.width = number(b[2], "box", ctx);
        t.height = number(b[3], "box", ctx);
        if (t.width < 0 || t.height < 0) {
            ctx.fail("box: width and height cannot be negative");
        }
    }
    if (j.contains("font")) {
        t.font = text(j["font"], "font", ctx);
    }
    if (j.contains("size")) {
        t.size = number(j["size"], "size", ctx);
        // Zero is refused as well as negative sizes.
        if (t.size <= 0) {
            ctx.fail("size must be above 0");
        }
    }
    if (j.contains("bold")) {
        t.bold = boolean(j["bold"], "bold", ctx);
    }
    if (j.contains("color")) {
        t.color = color(j["color"], "color", ctx);
    }
    if (j.contains("align")) {
        t.align = text(j["align"], "align", ctx);
        if (t.align != "left" && t.align != "center" && t.align != "right") {
            ctx.fail("align: \"" + t.align + "\" is not left, center or right");
        }
    }
    if (j.contains("letterSpacing")) {
        t.letterSpacing = number(j["letterSpacing"], "letterSpacing", ctx);
    }
    if (j.contains("kerning")) {
        t.kerning = boolean(j["kerning"], "kerning", ctx);
    }
    if (j.contains("multiline")) {
        t.multiline = boolean(j["multiline"], "multiline", ctx);
    }
    if (j.contains("wordWrap")) {
        t.wordWrap = boolean(j["wordWrap"], "wordWrap", ctx);
    }
    if (j.contains("input")) {
        t.input = boolean(j["input"], "input", ctx);
    }
    // An input field is selectable unless told otherwise, so this must follow "input" and come
    // before the explicit setting.
    t.selectable = t.input;
    if (j.contains("selectable")) {
        t.selectable = boolean(j["selectable"], "selectable", ctx);
    }
    if (j.contains("maxChars")) {
        t.maxChars = integer(j["maxChars"], "maxChars", ctx);
        if (t.maxChars < 0) {
            ctx.fail("maxChars cannot be negative");
        }
    }
    if (j.contains("restrict")) {
        t.restrict = text(j["restrict"], "restrict", ctx);
    }
    if (j.contains("autoSize")) {
        t.autoSize = text(j["autoSize"], "autoSize", ctx);
        if (t.autoSize != "none" && t.autoSize != "left" && t.autoSize != "center" &&
            t.autoSize != "right") {
            ctx.fail("autoSize: \"" + t.autoSize + "\" is not none, left, center or right");
        }
    }
    return t;
}

// Parses one child of a clip: its kind, the keys that kind allows, its looks, the frames it covers
// and its keyframes. The frames argument is empty when the clip states no length, and limits are
// then checked by parseClip once the length is known.
Placement parsePlacement(const Json& j, std::optional<int> frames, Ctx& ctx) {
    requireObject(j, ctx);
    Placement p;
    if (j.contains("name")) {
        p.name = text(j["name"], "name", ctx);
        if (p.name.find('/') != std::string::npos || p.name.starts_with('@') || p.name == "**") {
            ctx.fail("name \"" + p.name + "\" cannot hold \"/\" or start with \"@\"");
        }
    }
    // Counting the three keys catches both none and several with one test, and lets the branches
    // below assume exactly one.
    const int kinds = int(j.contains("symbol")) + int(j.contains("draw")) + int(j.contains("text"));
    if (kinds != 1) {
        ctx.fail("a child needs exactly one of \"symbol\", \"draw\" or \"text\"");
    }
    static constexpr std::string_view common[] = {
        "name",     "span",  "x",       "y",     "scale", "scaleX",      "scaleY",
        "rotation", "alpha", "visible", "tween", "keys",  "mouseEnabled"};
    // The allowed keys depend on the kind, so the list is built here. The search is written out
    // instead of using checkKeys so that a text setting on another kind of child gets a hint.
    std::vector<std::string_view> known(std::begin(common), std::end(common));
    known.insert(known.end(), {"filters", "blendMode", "buttonMode", "mask"});
    if (j.contains("symbol")) {
        p.kind = Placement::Kind::Symbol;
        known.push_back("symbol");
        p.symbol = text(j["symbol"], "symbol", ctx);
    } else if (j.contains("draw")) {
        p.kind = Placement::Kind::Shape;
        known.push_back("draw");
    } else {
        p.kind = Placement::Kind::Text;
        known.push_back("text");
        known.insert(known.end(), std::begin(kTextKeys), std::end(kTextKeys));
    }
    for (const auto& [key, value] : j.items()) {
        if (!isComment(key) && std::find(known.begin(), known.end(), key) == known.end()) {
            const bool textKey =
                std::find(std::begin(kTextKeys), std::end(kTextKeys), key) != std::end(kTextKeys);
            ctx.fail("unknown key \"" + key + "\"" +
                     (textKey ? " (only text children take text settings)" : ""));
        }
    }
    if (p.kind == Placement::Kind::Shape) {
        p.draw = parseDrawList(j["draw"], ctx);
    } else if (p.kind == Placement::Kind::Text) {
        p.text = parseText(j, ctx);
    }
    if (j.contains("mouseEnabled")) {
        // Drawn children have no mouse setting to change, so the key is refused instead of having
        // no effect.
        if (p.kind == Placement::Kind::Shape) {
            ctx.fail("mouseEnabled: a drawn child never takes the mouse itself (its clip does)");
        }
        p.mouseEnabled = boolean(j["mouseEnabled"], "mouseEnabled", ctx);
    }
    p.looks = parseLooks(j, p.kind == Placement::Kind::Symbol, ctx);
    if (j.contains("mask")) {
        // Only the name is stored. Whether that sibling exists is checked in checkLinks, because
        // it may come later in the list.
        p.mask = text(j["mask"], "mask", ctx);
        if (p.mask.empty()) {
            ctx.fail("mask: expected the instance name of a sibling");
        }
    }

    // A span left out covers the whole clip; it is filled in once the frame count is known.
    if (j.contains("span")) {
        std::tie(p.first, p.last) = parseSpan(j["span"], ctx);
    } else {
        // A last frame of 0 marks an open span, which no written span can produce since frames
        // count from 1.
        p.first = 1;
        p.last = 0;
    }
    // An open span passes, as 0 is not above a frame count of at least 1. The message may
    // therefore look up "span", which is present whenever this fails.
    if (frames && p.last > *frames) {
        ctx.fail("span " + shown(j["span"]) + " runs past the clip's last frame " +
                 std::to_string(*frames));
    }
    // The child's own transform is its first key, so the key list is never empty and keys.back()
    // below has something to refer to.
    Key first;
    first.frame = p.first;
    readTransform(j, first, ctx);
    p.keys.push_back(first);
    if (j.contains("keys")) {
        const Json& keys = j["keys"];
        if (!keys.is_array()) {
            ctx.fail("keys: expected a list of keyframes, got " + describe(keys));
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Scope s(ctx, "keys[" + std::to_string(i) + "]");
            const Json& kj = keys[i];
            requireObject(kj, ctx);
            checkKeys(kj,
                      {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
                       "visible", "tween"},
                      ctx);
            if (!kj.contains("frame")) {
                ctx.fail("a keyframe needs its \"frame\"");
            }
            // Starts from the key before, so only changes need to be written: after x 10 and y 5,
            // a key with only x 20 gives x 20 and y 5.
            Key k = p.keys.back();
            k.visible.reset();  // never carried over: a key shows or hides only when it says so
            k.frame = integer(kj["frame"], "frame", ctx);
            readTransform(kj, k, ctx);
            // Frame 1 in "keys" for a child that starts at frame 1 is allowed and replaces the
            // first key instead of breaking the rising order.
            if (k.frame == p.keys.back().frame && p.keys.size() == 1 && k.frame == p.first) {
                if (!k.visible) {
                    // Visibility was cleared above, so a restated first frame that does not
                    // mention it would otherwise lose the child's own setting.
                    k.visible = p.keys.back().visible;
                }
                p.keys.back() = k;  // restates the span's first frame
                continue;
            }
            // Frames must strictly rise, which keeps the list sorted without a sort.
            if (k.frame <= p.keys.back().frame) {
                ctx.fail("keyframe at frame " + std::to_string(k.frame) +
                         " does not come after frame " + std::to_string(p.keys.back().frame));
            }
            // With an open span there is no last frame to compare with yet; parseClip makes this
            // check later.
            if (p.last != 0 && k.frame > p.last) {
                ctx.fail("keyframe at frame " + std::to_string(k.frame) + " lies outside span [" +
                         std::to_string(p.first) + ", " + std::to_string(p.last) + "]");
            }
            p.keys.push_back(k);
        }
    }
    return p;
}

// A mask or hit area names a child of the same clip (another one, for a mask).
void checkLinks(const Json& j, ClipSymbol& clip, Ctx& ctx) {
    // Returns the first child with that name, or end(). It works on the finished child list, so a
    // link may point forwards.
    auto named = [&](const std::string& n) {
        return std::find_if(clip.children.begin(), clip.children.end(),
                            [&](const Placement& p) { return p.name == n; });
    };
    for (std::size_t i = 0; i < clip.children.size(); ++i) {
        const Placement& p = clip.children[i];
        if (p.mask.empty()) {
            continue;
        }
        Scope s(ctx, "children[" + std::to_string(i) + "]");
        // Tested before the search, which would find the child itself and accept it.
        if (p.mask == p.name) {
            ctx.fail("mask: a child cannot mask itself");
        }
        if (named(p.mask) == clip.children.end()) {
            ctx.fail("mask: no child named \"" + p.mask + "\" in this clip");
        }
    }
    if (j.contains("hitArea")) {
        clip.hitArea = text(j["hitArea"], "hitArea", ctx);
        if (named(clip.hitArea) == clip.children.end()) {
            ctx.fail("hitArea: no child named \"" + clip.hitArea + "\" in this clip");
        }
    }
}

// Reads the children, labels and stops while tracking the highest frame that they mention. That
// becomes the clip's length when "frames" is left out, and only then can open spans be closed.
ClipSymbol parseClip(const Json& j, Ctx& ctx) {
    checkKeys(j,
              {"kind", "frames", "labels", "stops", "draw", "children", "filters", "blendMode",
               "buttonMode", "hitArea"},
              ctx);
    ClipSymbol clip;
    clip.looks = parseLooks(j, true, ctx);
    std::optional<int> frames;
    if (j.contains("frames")) {
        frames = integer(j["frames"], "frames", ctx);
        if (*frames < 1) {
            ctx.fail("frames must be at least 1, got " + std::to_string(*frames));
        }
    }
    // Counts the frames the content asks for. A child with span [3, 12] and a label on frame 20
    // give a clip of 20 frames; a clip with neither has one.
    int needed = 1;
    if (j.contains("draw")) {
        clip.draw = parseDrawList(j["draw"], ctx);
    }
    if (j.contains("children")) {
        const Json& kids = j["children"];
        if (!kids.is_array()) {
            ctx.fail("children: expected a list, got " + describe(kids));
        }
        // Adds the name to the path only if it is a text, because a malformed child gets its
        // proper message from parsePlacement.
        std::set<std::string> names;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            std::string where = "children[" + std::to_string(i) + "]";
            if (kids[i].is_object() && kids[i].contains("name") && kids[i]["name"].is_string()) {
                where += " \"" + kids[i]["name"].get<std::string>() + "\"";
            }
            Scope s(ctx, where);
            Placement p = parsePlacement(kids[i], frames, ctx);
            // The last key counts too, since a child with an open span still has last 0 and would
            // not lengthen the clip by itself.
            needed = std::max({needed, p.last, p.keys.back().frame});
            clip.children.push_back(std::move(p));
        }
    }
    if (j.contains("labels")) {
        const Json& labels = j["labels"];
        if (!labels.is_object()) {
            ctx.fail("labels: expected an object of label: frame, got " + describe(labels));
        }
        // Keyed by frame, which puts the labels in frame order and shows up two labels on the same
        // frame.
        std::map<int, std::string> byFrame;
        for (const auto& [label, frame] : labels.items()) {
            if (isComment(label)) {
                continue;
            }
            const int f = integer(frame, "labels." + label, ctx);
            if (f < 1 || (frames && f > *frames)) {
                ctx.fail("label \"" + label + "\" on frame " + std::to_string(f) +
                         ", outside the clip's frames");
            }
            if (label.empty()) {
                ctx.fail("a label cannot be empty");
            }
            // emplace leaves an existing entry alone, so the message can still name the label that
            // was there first.
            auto [it, fresh] = byFrame.emplace(f, label);
            if (!fresh) {
                ctx.fail("labels \"" + it->second + "\" and \"" + label + "\" both on frame " +
                         std::to_string(f));
            }
            needed = std::max(needed, f);
        }
        for (auto& [f, label] : byFrame) {
            clip.labels.emplace_back(label, f);
        }
    }
    if (j.contains("stops")) {
        const Json& stops = j["stops"];
        if (!stops.is_array()) {
            ctx.fail("stops: expected a list of frames, got " + describe(stops));
        }
        for (const auto& s : stops) {
            const int f = integer(s, "stops", ctx);
            if (f < 1 || (frames && f > *frames)) {
                ctx.fail("stop on frame " + std::to_string(f) + ", outside the clip's frames");
            }
            clip.stops.push_back(f);
            needed = std::max(needed, f);
        }
        // Sorted and freed of repeats: [9, 3, 9] becomes [3, 9]. A stop listed twice is harmless
        // and not an error, unlike two labels on one frame.
        std::sort(clip.stops.begin(), clip.stops.end());
        clip.stops.erase(std::unique(clip.stops.begin(), clip.stops.end()), clip.stops.end());
    }
    // A stated length wins, even when the content needs fewer frames. The checks against it have
    // been made along the way, except for keys in open spans.
    clip.frames = frames.value_or(needed);
    // Needs all children parsed, because masks and the hit area refer to them by name.
    checkLinks(j, clip, ctx);
    // Closes the open spans. With "frames" 10, a child without a span and with a key on frame 15
    // got through parsePlacement and is stopped here.
    for (std::size_t i = 0; i < clip.children.size(); ++i) {
        auto& p = clip.children[i];
        if (p.last == 0) {
            p.last = clip.frames;
            if (p.keys.back().frame > p.last) {
                Scope s(ctx, "children[" + std::to_string(i) + "]");
                ctx.fail("keyframe at frame " + std::to_string(p.keys.back().frame) +
                         " lies past the clip's last frame " + std::to_string(clip.frames));
            }
        }
    }
    return clip;
}

// A state is either the name of a symbol or a list of figures drawn in place. Whether the named
// symbol exists is not checked here.
ButtonState parseState(const Json& j, Ctx& ctx) {
    ButtonState s;
    if (j.is_string()) {
        s.symbol = j.get<std::string>();
    } else if (j.is_array()) {
        s.draw = parseDrawList(j, ctx);
    } else {
        ctx.fail("expected a symbol name or a list of figures, got " + describe(j));
    }
    return s;
}

// Only "up" is required; each other state left out becomes a copy of it.
ButtonSymbol parseButton(const Json& j, Ctx& ctx) {
    checkKeys(j, {"kind", "up", "over", "down", "hit"}, ctx);
    if (!j.contains("up")) {
        ctx.fail("a button needs its \"up\" state");
    }
    ButtonSymbol b;
    {
        // In its own block so that the scope ends before the other states add theirs to the path.
        Scope s(ctx, "up");
        b.up = parseState(j["up"], ctx);
    }
    // The scope is opened only for a state that is present, so a fault is reported under the key
    // it was written for.
    auto state = [&](const char* key) {
        if (!j.contains(key)) {
            return b.up;
        }
        Scope s(ctx, key);
        return parseState(j[key], ctx);
    };
    b.over = state("over");
    b.down = state("down");
    b.hit = state("hit");
    return b;
}

// Checks the path and that the file exists, but does not open or decode the image.
BitmapSymbol parseBitmap(const Json& j, const std::filesystem::path& folder, const Ctx& ctx) {
    checkKeys(j, {"kind", "file"}, ctx);
    if (!j.contains("file")) {
        ctx.fail("a bitmap needs its \"file\"");
    }
    const std::filesystem::path rel = text(j["file"], "file", ctx);
    // Compares whole path components, so "a/../b.png" is refused while a name such as "a..b.png"
    // is fine.
    for (const auto& part : rel) {
        if (part == "..") {
            ctx.fail("file \"" + rel.string() + "\" may not leave the art folder");
        }
    }
    if (rel.is_absolute() || rel.empty()) {
        ctx.fail("file \"" + rel.string() + "\" must be a path relative to the art file");
    }
    BitmapSymbol b;
    b.file = folder / rel;
    // The error_code form returns false instead of throwing when the path cannot be examined, and
    // that is then reported as not found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(b.file, ec)) {
        ctx.fail("image file \"" + rel.string() + "\" not found");
    }
    return b;
}

// Checks the name, then lets "kind" choose the parser; a symbol without a kind is a clip. Plain
// symbols and expanded family rows both pass through here, so the same rules hold for both.
Symbol parseSymbol(const std::string& name, const Json& j, const std::string& fileLabel,
                   const std::filesystem::path& folder, Ctx& ctx) {
    if (!validSymbolName(name)) {
        ctx.fail("\"" + name + "\" is not a valid symbol name (letters, digits, _ - . only)");
    }
    requireObject(j, ctx);
    std::string kind = "clip";
    if (j.contains("kind")) {
        kind = text(j["kind"], "kind", ctx);
    }
    Symbol sym;
    sym.name = name;
    // The label of the art file the symbol came from, kept with the symbol.
    sym.file = fileLabel;
    if (kind == "clip") {
        sym.body = parseClip(j, ctx);
    } else if (kind == "button") {
        sym.body = parseButton(j, ctx);
    } else if (kind == "bitmap") {
        sym.body = parseBitmap(j, folder, ctx);
    } else {
        ctx.fail("kind \"" + kind + "\" is not clip, button or bitmap");
    }
    return sym;
}

// ---- families ----

using Vars = std::map<std::string, Json>;

// A text is used as it stands, because dump would put quotes around it. The number 3 becomes "3".
std::string varText(const Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// Replaces every "{name}" by its variable; a whole string "{name}" takes the variable's value
// as it is, so numbers stay numbers.
Json substitute(const Json& j, const Vars& vars, const Ctx& ctx) {
    // Copies the value with variables filled in, going through lists and objects. With n = 3,
    // "{n}" becomes the number 3 and "pan_{n}" the text "pan_3". Inserted values are not searched
    // again, so a variable holding "{n}" stays as it is.
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.find('{') == std::string::npos) {
            return j;
        }
        std::string out;
        std::size_t i = 0;
        while (i < s.size()) {
            const std::size_t open = s.find('{', i);
            if (open == std::string::npos) {
                out += s.substr(i);
                break;
            }
            const std::size_t close = s.find('}', open);
            // An opening brace without a closing one is ordinary text, and the rest of the string
            // is copied unchanged.
            if (close == std::string::npos) {
                out += s.substr(i);
                break;
            }
            const std::string var = s.substr(open + 1, close - open - 1);
            // Braces around something other than letters, digits and underscores are kept
            // literally, so "{a b}" is not a variable. Empty braces are kept too.
            const bool ident = !var.empty() && std::all_of(var.begin(), var.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
            });
            if (!ident) {
                out += s.substr(i, close + 1 - i);
                i = close + 1;
                continue;
            }
            auto it = vars.find(var);
            // An unknown name is an error, as a misspelt variable would otherwise end up as text
            // in the art.
            if (it == vars.end()) {
                ctx.fail("\"{" + var + "}\" is not a variable of this family");
            }
            // Returns the value itself and keeps its type, which settings that need a number
            // depend on: text is refused there.
            if (open == 0 && close == s.size() - 1) {
                return it->second;
            }
            out += s.substr(i, open - i) + varText(it->second);
            i = close + 1;
        }
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const auto& e : j) {
            out.push_back(substitute(e, vars, ctx));
        }
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : j.items()) {
            // Only values are filled in; a key with braces is kept as written.
            out[k] = substitute(v, vars, ctx);
        }
        return out;
    }
    return j;
}

// Values in a document (its depth is bounded, so the recursion is too).
std::size_t countValues(const Json& j) {
    // Lists and objects count as one value besides their contents: {"a": [1, 2]} has 4, the
    // object, the list and two numbers.
    std::size_t n = 1;
    if (j.is_structured()) {
        for (const auto& e : j) {
            n += countValues(e);
        }
    }
    return n;
}

// Builds the rows of variables from "table" and "values", checks the size of the result, then
// makes one symbol per row and template. A table of 3 rows with value lists of 2 and 4 gives 24
// rows, and two templates then make 48 symbols. The limits are tested before the expansion, so an
// oversized family fails without first using the memory.
void expandFamily(const Json& fam, const std::string& fileLabel,
                  const std::filesystem::path& folder, Ctx& ctx, std::vector<Symbol>& out) {
    requireObject(fam, ctx);
    checkKeys(fam, {"name", "values", "table", "symbol", "symbols"}, ctx);
    // Either one template ("name" and "symbol") or several over the same rows ("symbols":
    // pattern -> template), so one table can feed every part of a figure.
    std::vector<std::pair<std::string, const Json*>> templates;
    if (fam.contains("symbols")) {
        if (fam.contains("name") || fam.contains("symbol")) {
            ctx.fail("a family has either \"symbols\" or \"name\" and \"symbol\", not both");
        }
        const Json& many = fam["symbols"];
        if (!many.is_object() || many.empty()) {
            ctx.fail("symbols: expected a non-empty object of name pattern: symbol");
        }
        for (const auto& [p, body] : many.items()) {
            if (!isComment(p)) {
                // Points into the family's document, which stays unchanged while the templates are
                // in use.
                templates.emplace_back(p, &body);
            }
        }
    } else {
        if (!fam.contains("name") || !fam.contains("symbol")) {
            ctx.fail("a family needs \"name\" (a pattern such as \"pan_{meat}\") and \"symbol\"");
        }
        templates.emplace_back(text(fam["name"], "name", ctx), &fam["symbol"]);
    }
    // Only for messages: a family with several templates is named after the first one. The list is
    // empty if "symbols" held nothing but notes.
    const std::string pattern = templates.empty() ? std::string() : templates.front().first;
    ctx.setSymbol("family \"" + pattern + "\"");
    // Starts with one empty row, so a family without a table can still be multiplied by "values".
    // The count never falls to zero, which the divisions below rely on.
    std::vector<Vars> rows{Vars{}};
    if (fam.contains("table")) {
        const Json& table = fam["table"];
        if (!table.is_array() || table.empty()) {
            ctx.fail("table: expected a non-empty list of rows");
        }
        rows.clear();
        for (const auto& row : table) {
            if (!row.is_object()) {
                ctx.fail("table: each row is an object of variable: value");
            }
            Vars v;
            for (const auto& [k, val] : row.items()) {
                // Lists, objects and null are refused because a variable may have to be put into
                // the middle of a text.
                if (!val.is_string() && !val.is_number() && !val.is_boolean()) {
                    ctx.fail("table: variable \"" + k + "\" must be a text or a number");
                }
                v[k] = val;
            }
            rows.push_back(std::move(v));
        }
    }
    if (rows.size() > kMaxFamilySymbols) {
        ctx.fail("table: more than " + std::to_string(kMaxFamilySymbols) + " rows");
    }
    if (fam.contains("values")) {
        const Json& values = fam["values"];
        if (!values.is_object()) {
            ctx.fail("values: expected an object of variable: [values]");
        }
        for (const auto& [var, list] : values.items()) {
            if (!list.is_array() || list.empty()) {
                ctx.fail("values." + var + ": expected a non-empty list");
            }
            // Checked before the rows are made: a small file can ask for billions.
            if (list.size() > kMaxFamilySymbols / rows.size()) {
                ctx.fail("expands to more than " + std::to_string(kMaxFamilySymbols) + " symbols");
            }
            std::vector<Vars> next;
            for (const auto& row : rows) {
                // Catches a variable that is both in the table and in "values", where one would
                // replace the other.
                if (row.count(var)) {
                    ctx.fail("variable \"" + var + "\" given twice");
                }
                for (const auto& val : list) {
                    if (!val.is_string() && !val.is_number()) {
                        ctx.fail("values." + var + ": each value must be a text or a number");
                    }
                    // Each old row is copied once per value, so 3 rows and 2 values make 6 rows,
                    // with the values of this variable changing fastest.
                    Vars r = row;
                    r[var] = val;
                    next.push_back(std::move(r));
                }
            }
            rows = std::move(next);
        }
    }
    // Bounds the amount of JSON copied, not just the number of symbols: a few rows with a very
    // large template could still be too much. The size is that of the templates before filling in,
    // which replaces single values by single values.
    std::size_t valuesPerRow = 0;
    for (const auto& [namePattern, templ] : templates) {
        valuesPerRow += countValues(*templ);
    }
    if (valuesPerRow > kMaxFamilyValues / rows.size()) {
        ctx.fail("expands to more than " + std::to_string(kMaxFamilyValues) +
                 " JSON values in all");
    }
    // Every row makes one symbol of each template.
    if (templates.size() > kMaxFamilySymbols / rows.size()) {
        ctx.fail("expands to more than " + std::to_string(kMaxFamilySymbols) + " symbols");
    }
    // Also counts the plain symbols and the families before this one, as all of them share the
    // same output list.
    if (out.size() + rows.size() * templates.size() > kMaxSymbolsPerFile) {
        ctx.fail("the file would hold more than " + std::to_string(kMaxSymbolsPerFile) +
                 " symbols");
    }
    for (const auto& vars : rows) {
        for (const auto& [namePattern, templ] : templates) {
            // The pattern is wrapped as JSON to reuse substitute. A pattern that is just "{n}" may
            // come back as a number, hence varText.
            const Json nameJson = substitute(Json(namePattern), vars, ctx);
            const std::string name = varText(nameJson);
            // Lists the row's variables, so a fault in one of many generated symbols can be traced
            // to its row.
            std::string label = "symbol \"" + name + "\" (family \"" + namePattern + "\"";
            for (const auto& [k, v] : vars) {
                label += ", " + k + "=" + varText(v);
            }
            ctx.setSymbol(label + ")");
            // Filled in after the label is set, so an unknown variable in the template is reported
            // with its row.
            const Json body = substitute(*templ, vars, ctx);
            out.push_back(parseSymbol(name, body, fileLabel, folder, ctx));
        }
    }
    // Cleared so that later faults about the file as a whole do not name this family's last
    // symbol.
    ctx.setSymbol("");
}

// Builds the document while it is read, without recursion: rejects nesting past the limit
// before going deeper, and a key given twice in one object (the library would silently keep
// the last) by looking it up in the object being built, so loading stays linear.
class StrictBuilder : public nlohmann::json_sax<Json> {
  public:
    // The finished document, to be used only if parsing succeeded.
    Json root;
    // The first fault found, or empty.
    std::string fault;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return put(Json(v)); }
    bool string(string_t& v) override { return put(Json(std::move(v))); }
    // JSON text has no binary values; this is here because the interface demands it.
    bool binary(binary_t&) override { return refuse("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        Json& object = *stack_.back();
        // The key is looked up in the object being filled, the innermost open one. A repeated note
        // is let through, and its later value replaces the earlier one.
        if (!isComment(k) && object.contains(k)) {
            return refuse("key \"" + k + "\" appears twice in one object");
        }
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return refuse("not valid JSON: " + jsonFault(e));
    }

  private:
    // Returning false tells the library to stop. The first fault is kept, as a later one would
    // only be a consequence.
    bool refuse(std::string why) {
        if (fault.empty()) {
            fault = std::move(why);
        }
        return false;
    }
    // Stores a value where the parse stands now and returns its address: as the root, at the end
    // of the open list, or under the key last read.
    Json* place(Json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    bool put(Json v) {
        place(std::move(v));
        return true;
    }
    bool open(Json v) {
        // Tested before the new level is added, so at most kMaxArtDepth lists and objects are open
        // at once. The later recursive walks rely on this bound.
        if (stack_.size() >= static_cast<std::size_t>(kMaxArtDepth)) {
            return refuse("nested deeper than " + std::to_string(kMaxArtDepth) + " levels");
        }
        stack_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // Addresses of the open lists and objects, outermost first. They stay valid because only the
    // innermost one grows; its parents gain no elements, and so do not move their contents, until
    // it is closed.
    std::vector<Json*> stack_;
    // One key is enough: place uses it for a nested object before any key inside that object is
    // read.
    std::string key_;
};

// Returns the document or fails with the builder's fault.
Json parseStrict(const std::string& textIn, Ctx& ctx) {
    StrictBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(textIn, &builder);
    } catch (const Json::exception& e) {
        // Passes a thrown library error through the same path as a reported one. As ok is still
        // false, the failure below is raised either way.
        builder.parse_error(0, "", e);
    }
    if (!ok) {
        ctx.fail(builder.fault.empty() ? std::string("not valid JSON") : builder.fault);
    }
    return std::move(builder.root);
}

// Declared ahead because parseArtFile, which comes first, wraps it.
std::vector<Symbol> parseChecked(const std::string& textIn, const std::string& fileLabel,
                                 const std::filesystem::path& folder);

}  // namespace

// The way in for callers. An ArtError from the checks passes through unchanged, since it already
// names its place; a library error gets the file label only.
std::vector<Symbol> parseArtFile(const std::string& textIn, const std::string& fileLabel,
                                 const std::filesystem::path& folder) {
    // Every fault of the JSON library is one message too, wherever in the walk it comes from.
    try {
        return parseChecked(textIn, fileLabel, folder);
    } catch (const Json::exception& e) {
        throw ArtError(fileLabel + ": " + jsonFault(e));
    }
}

namespace {

// Plain symbols come before families in the result. Both sections are optional, so an object
// without them gives an empty list.
std::vector<Symbol> parseChecked(const std::string& textIn, const std::string& fileLabel,
                                 const std::filesystem::path& folder) {
    Ctx ctx(fileLabel);
    const Json root = parseStrict(textIn, ctx);
    requireObject(root, ctx);
    checkKeys(root, {"symbols", "families"}, ctx);
    std::vector<Symbol> out;
    if (root.contains("symbols")) {
        const Json& symbols = root["symbols"];
        if (!symbols.is_object()) {
            ctx.fail("symbols: expected an object of name: symbol");
        }
        // Checked before parsing; expandFamily applies the same limit to the growing total.
        if (symbols.size() > kMaxSymbolsPerFile) {
            ctx.fail("symbols: more than " + std::to_string(kMaxSymbolsPerFile) + " symbols");
        }
        for (const auto& [name, body] : symbols.items()) {
            if (isComment(name)) {
                continue;
            }
            ctx.setSymbol("symbol \"" + name + "\"");
            out.push_back(parseSymbol(name, body, fileLabel, folder, ctx));
        }
        ctx.setSymbol("");
    }
    if (root.contains("families")) {
        const Json& families = root["families"];
        if (!families.is_array()) {
            ctx.fail("families: expected a list");
        }
        for (std::size_t i = 0; i < families.size(); ++i) {
            // Families have no name until their pattern is read, so the index stands in for it.
            // expandFamily replaces it.
            ctx.setSymbol("families[" + std::to_string(i) + "]");
            expandFamily(families[i], fileLabel, folder, ctx, out);
        }
    }
    // A name repeated among the plain symbols was already refused as a repeated key. This finds
    // clashes between a family and the plain symbols, between families, or between rows that give
    // the same name.
    std::set<std::string> names;
    for (const auto& s : out) {
        if (!names.insert(s.name).second) {
            ctx.fail("symbol \"" + s.name + "\" is defined twice");
        }
    }
    return out;
}

}  // namespace

// Lists the symbol names that this symbol places or shows, in order and with repeats. A button
// with only an "up" symbol lists it four times, because the missing states are copies of it. Drawn
// and text children add nothing, and a bitmap returns an empty list.
std::vector<std::string> referencedSymbols(const Symbol& symbol) {
    std::vector<std::string> refs;
    if (const auto* clip = std::get_if<ClipSymbol>(&symbol.body)) {
        for (const auto& p : clip->children) {
            if (p.kind == Placement::Kind::Symbol) {
                refs.push_back(p.symbol);
            }
        }
    } else if (const auto* b = std::get_if<ButtonSymbol>(&symbol.body)) {
        for (const auto* s : {&b->up, &b->over, &b->down, &b->hit}) {
            // An empty name means the state is drawn in place.
            if (!s->symbol.empty()) {
                refs.push_back(s->symbol);
            }
        }
    }
    return refs;
}

}  // namespace host::art
