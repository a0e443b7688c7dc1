#pragma once
// Can the player read what a frame shows? Checks every visible text of the stage as drawn:
// - it lies wholly inside the stage and its own box does not cut it;
// - contrast: its colour against the 10th-percentile pixel under its box, drawn with the text
//   left out, is at least 3 to 1 by relative luminance;
// - nothing of its own screen drawn above it hides more than 2% of its glyph pixels.
// And for pointing help (a card that says where to click): a target lies clear of the card.
// What a "screen" is comes from the caller: an object is a screen root or belongs to the
// nearest root above it; a root drawn over another screen's text is not a fault.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Geometry.h"

namespace host {
class DisplayObject;
class Stage;
class TextField;
}  // namespace host

namespace legibility {

struct Fault {
    std::string screen;
    std::string path;  // from the stage's document
    std::string what;
};

struct Limits {
    double minContrast = 3.0;
    double maxCoveredShare = 0.02;
};

// The relative luminance of a 0xRRGGBB colour (sRGB, 0 black to 1 white).
double relativeLuminance(unsigned rgb);
// (lighter + 0.05) / (darker + 0.05).
double contrastRatio(unsigned rgbA, unsigned rgbB);

// The union, in stage space, of what the object draws and is shown: hidden parts, masks and
// parts without content (an empty clip's registration point) leave it unchanged.
std::optional<host::Rect> shownBounds(const host::DisplayObject& obj);

class Checker {
  public:
    using IsScreenRoot = std::function<bool(const host::DisplayObject&)>;

    Checker(host::Stage& stage, IsScreenRoot isScreenRoot, Limits limits = {});

    // Checks every visible text of the stage as it stands; the faults name `screen`.
    void checkScreen(const std::string& screen);

    // A fault unless `target` (shown or not) lies clear of what `card` shows.
    void checkClear(const std::string& screen, const host::DisplayObject& target,
                    const host::DisplayObject& card);
    // The same for a stage area that nothing draws (a drop zone), named by `what`.
    void checkClear(const std::string& screen, const std::string& what, const host::Rect& area,
                    const host::DisplayObject& card);

    void addFault(Fault fault) { faults_.push_back(std::move(fault)); }

    int screens() const { return screens_; }
    int texts() const { return texts_; }
    const std::vector<Fault>& faults() const { return faults_; }

  private:
    struct Impl;
    host::Stage& stage_;
    IsScreenRoot isScreenRoot_;
    Limits limits_;
    int screens_ = 0;
    int texts_ = 0;
    std::vector<Fault> faults_;
};

// "screen: path: what", one fault a line.
std::string describe(const Fault& fault);

}  // namespace legibility
