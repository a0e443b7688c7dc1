#pragma once
// The menu library's text button: a left cap, repeated middle pieces and a right cap around a
// one-line label, sized to the label (or to a fixed width), with enabled, rolled-over and
// disabled looks. A click on an enabled "button" sends a bubbling MenuButtonEvent.
#include <memory>
#include <string>
#include <vector>

#include "host/MovieClip.h"
#include "host/ScopedListener.h"
#include "quendral/api/data/MenuButtonData.h"

namespace host {
class TextField;
struct TextFormat;
}  // namespace host

namespace quendral {

class APIUtility;

class SmartButton : public host::MovieClip {
  public:
    static constexpr double smallSkinWidths = 16;
    static constexpr double largeSkinWidths = 23;
    static constexpr double textPaddingTopSmall = 3;
    static constexpr double textPaddingTopLarge = 3;
    static constexpr double insidePaddingX = 7;
    static constexpr double raisedWidth = 184;

    struct Fields {
        std::string label;
        std::string size = "small";
        std::string type = "button";
        std::string eventLabel;
        std::string linkURL;
        bool isRed = false;
        bool isRaised = false;
        bool isTopButton = false;
        MenuButtonData::Handler customClickHandler;
        bool disabledAtStart = false;
        double fixedWidth = 0;
    };

    // Built from a definition (a fixed width has no say) or from plain fields.
    static std::shared_ptr<SmartButton> create(const APIUtility& util, const MenuButtonData& data);
    static std::shared_ptr<SmartButton> create(const APIUtility& util, Fields fields);

    // The button's width for a label `textWidth` wide: the text plus gutters and margins, or the
    // fixed width, rounded up to whole pieces of the size's rounding step.
    // A label's style, before its colour is set.
    static host::TextFormat labelFormat(bool large);
    static double buttonWidth(double textWidth, double fixedWidth, bool large);
    // Middle pieces for a label field `fieldWidth` wide and pieces `pieceWidth` wide.
    static int middleCount(double fieldWidth, double pieceWidth);

    void enable();
    void disable();
    const std::string& getLabel() const { return label; }
    void destroy();

    bool isEnabled() const { return enabled_; }
    host::TextField* labelField() const { return labelField_.get(); }
    host::MovieClip* skinLayer() const { return skinParts_mc.get(); }
    host::MovieClip* overlayLayer() const { return overlayParts_mc.get(); }
    double fixedWidth() const { return fixedWidth_; }

    std::string label;
    std::string size;
    std::string type;
    std::string eventLabel;
    std::string linkURL;
    bool isRed = false;
    bool isRaised = false;
    bool isTopButton = false;
    MenuButtonData::Handler customClickHandler;
    bool disabledAtStart = false;
    bool useAnalytics = false;

    // Use create(); public for make_shared.
    SmartButton() = default;

  private:
    void setupButton(const APIUtility& util);
    void applyLabelStyle();
    void setPieces(const char* frameLabel);
    void onClick();

    bool enabled_ = true;
    double fixedWidth_ = 0;
    std::shared_ptr<host::MovieClip> skinParts_mc;
    std::shared_ptr<host::MovieClip> overlayParts_mc;
    std::shared_ptr<host::TextField> labelField_;
    std::vector<std::shared_ptr<host::MovieClip>> pieces_;
    host::ListenerGroup listeners_;
};

}  // namespace quendral
