/*
 * Draws a button of variable width from a row of fixed-width art pieces, with a label on top and a
 * hover overlay above both. The create functions fill in the fields and then run setupButton,
 * which measures the label, rounds the width to whole pieces and lays out the row. The enabled
 * flag ties the rest together: it picks the label style and the frame of the pieces, and it gates
 * hover and clicks. A click on an enabled button of type "button" becomes an event named by its
 * eventLabel, which owners listen for on the button. destroy() detaches the button and drops its
 * layers and listeners.
 */
#include "quendral/api/assets/SmartButton.h"

#include <cmath>

#include "host/Filter.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/events/MenuButtonEvent.h"
#include "quendral/api/utils/APIUtility.h"

namespace quendral {

namespace {

// Library names for one look: three pieces for the row and three for the hover overlay. pieceWidth
// is the distance from one piece to the next, so the art has to match it for the row to join up.
struct Skin {
    const char* left;
    const char* middle;
    const char* right;
    const char* overLeft;
    const char* overMiddle;
    const char* overRight;
    double pieceWidth;
};

constexpr Skin kSmallSkin{"api_smallbutton_left",           "api_smallbutton_middle",
                          "api_smallbutton_right",          "api_smallbutton_left_overlay",
                          "api_smallbutton_middle_overlay", "api_smallbutton_right_overlay",
                          SmartButton::smallSkinWidths};
constexpr Skin kLargeSkin{"api_largebutton_left",           "api_largebutton_middle",
                          "api_largebutton_right",          "api_largebutton_left_overlay",
                          "api_largebutton_middle_overlay", "api_largebutton_right_overlay",
                          SmartButton::largeSkinWidths};
// Has its own row pieces but shares the small skin's overlays and piece width.
constexpr Skin kRedSkin{"api_redbutton_left",
                        "api_redbutton_middle",
                        "api_redbutton_right",
                        "api_smallbutton_left_overlay",
                        "api_smallbutton_middle_overlay",
                        "api_smallbutton_right_overlay",
                        SmartButton::smallSkinWidths};

}  // namespace

// The button is made as a shared_ptr because destroy() calls shared_from_this(). setupButton has
// to come last, since it reads the fields copied here.
std::shared_ptr<SmartButton> SmartButton::create(const APIUtility& util,
                                                 const MenuButtonData& data) {
    auto button = std::make_shared<SmartButton>();
    button->label = data.label;
    button->size = data.size;
    button->type = data.clickType;
    button->eventLabel = data.eventLabel;
    button->linkURL = data.linkURL;
    button->isRed = data.isRed;
    button->isRaised = data.isRaised;
    button->isTopButton = data.isTopButton;
    button->customClickHandler = data.customClickHandler;
    button->disabledAtStart = data.disabledAtStart;
    button->useAnalytics = data.useAnalytics;
    button->setupButton(util);
    return button;
}

// Takes its fields by value and moves the strings and the handler out of them. Only this overload
// can ask for a fixed width.
std::shared_ptr<SmartButton> SmartButton::create(const APIUtility& util, Fields fields) {
    auto button = std::make_shared<SmartButton>();
    button->label = std::move(fields.label);
    button->size = std::move(fields.size);
    button->type = std::move(fields.type);
    button->eventLabel = std::move(fields.eventLabel);
    button->linkURL = std::move(fields.linkURL);
    button->isRed = fields.isRed;
    button->isRaised = fields.isRaised;
    button->isTopButton = fields.isTopButton;
    button->customClickHandler = std::move(fields.customClickHandler);
    button->disabledAtStart = fields.disabledAtStart;
    button->fixedWidth_ = fields.fixedWidth;
    button->setupButton(util);
    return button;
}

// Sets no colour: that depends on the enabled state and is added by applyLabelStyle.
host::TextFormat SmartButton::labelFormat(bool large) {
    host::TextFormat format;
    format.font = QuendralAPI::BUTTON_FONT_FAMILY;
    format.size = large ? QuendralAPI::LARGE_BUTTON_FONT_SIZE : QuendralAPI::SMALL_BUTTON_FONT_SIZE;
    format.bold = QuendralAPI::BUTTON_TEXT_BOLD;
    format.align = host::TextAlign::Center;
    format.kerning = true;
    format.letterSpacing = -0.5;
    return format;
}

// A fixedWidth above zero wins over the measured text; zero or less means fit the text. The result
// is rounded up to a whole number of steps: with a step of 20, a wanted 93 gives ceil(4.65) * 20 =
// 100, while a wanted 100 stays 100.
double SmartButton::buttonWidth(double textWidth, double fixedWidth, bool large) {
    const double wanted = fixedWidth > 0 ? fixedWidth : textWidth + 4 + 2 * insidePaddingX;
    const double step = large ? largeSkinWidths : smallSkinWidths;
    return std::ceil(wanted / step) * step;
}

// The pieces needed to cover the field, less the left and right ends. A field 100 wide with pieces
// of 20 gives 5 - 2 = 3. A field of two pieces gives 0 and one of a single piece gives -1, so
// callers have to take anything below 1 as no middle.
int SmartButton::middleCount(double fieldWidth, double pieceWidth) {
    return static_cast<int>(std::ceil(fieldWidth / pieceWidth)) - 2;
}

void SmartButton::setupButton(const APIUtility& util) {
    setName(label);  // lets tools and test scripts find a button by its label
    // Set before the label and the pieces are made, because both take their first look from it.
    enabled_ = !disabledAtStart;
    if (isRaised) {
        // A raised button has one set width, which replaces any fixed width the caller gave.
        fixedWidth_ = raisedWidth;
    }
    const bool large = size == "large";

    setButtonMode(true);
    setUseHandCursor(true);
    // Makes the button itself the target of the mouse, not the label or a piece of art inside it.
    setMouseChildren(false);
    setTabEnabled(false);
    listeners_.add(*this, host::ev::click, [this](host::Event&) { onClick(); });
    listeners_.add(*this, host::ev::rollOver, [this](host::Event&) {
        if (enabled_) {
            overlayParts_mc->setVisible(true);
        }
    });
    listeners_.add(*this, host::ev::rollOut, [this](host::Event&) {
        if (enabled_) {
            overlayParts_mc->setVisible(false);
        }
    });

    labelField_ = std::make_shared<host::TextField>();
    labelField_->setDefaultTextFormat(labelFormat(large));
    labelField_->setEmbedFonts(true);
    labelField_->setSelectable(false);
    labelField_->setMouseEnabled(false);
    labelField_->setTabEnabled(false);
    labelField_->setText(label);
    applyLabelStyle();
    labelField_->setHeight(labelField_->textHeight() + 4);

    // The text is measured before the field gets its final width. The field then spans the whole
    // button, so the centred format puts the label in the middle.
    const double width = buttonWidth(labelField_->textWidth(), fixedWidth_, large);
    labelField_->setWidth(width);
    labelField_->setX(0);
    labelField_->setY(large ? textPaddingTopLarge : textPaddingTopSmall);

    skinParts_mc = std::make_shared<host::MovieClip>();
    overlayParts_mc = std::make_shared<host::MovieClip>();
    // The order of adding is the drawing order: the overlay goes last so that it blends over the
    // label as well as the skin.
    addChild(skinParts_mc);
    addChild(labelField_);
    addChild(overlayParts_mc);
    overlayParts_mc->setBlendMode(host::BlendMode::Overlay);
    overlayParts_mc->setAlpha(0.5);
    overlayParts_mc->setVisible(false);

    // Red is tested first, so a red button uses the red skin whatever its size.
    const Skin& skin = isRed ? kRedSkin : (large ? kLargeSkin : kSmallSkin);
    const double p = skin.pieceWidth;
    const int n = middleCount(labelField_->boxWidth(), p);

    // Each piece goes into the layer that shows it and into pieces_, which setPieces walks to
    // change frames.
    auto addPiece = [&](const char* name, double x) {
        auto piece = util.getNewClip(name);
        piece->setX(x);
        skinParts_mc->addChild(piece);
        pieces_.push_back(piece);
    };
    addPiece(skin.left, 0);
    for (int i = 1; i <= n; ++i) {
        addPiece(skin.middle, i * p);
    }
    // With 3 middles of width 20 the pieces stand at 0, 20, 40, 60 and 80, this one being the
    // last.
    addPiece(skin.right, (n + 1) * p);
    setPieces(enabled_ ? "up" : "disabled");

    auto overLeft = util.getNewClip(skin.overLeft);
    overlayParts_mc->addChild(overLeft);
    auto overMiddle = util.getNewClip(skin.overMiddle);
    overMiddle->setX(p);
    overlayParts_mc->addChild(overMiddle);
    // One middle overlay is stretched over all the middles instead of being repeated: 3 pieces of
    // 20 make it 60 wide, from 20 to 80, where the right overlay begins. With no middles it is
    // hidden.
    if (n > 0) {
        overMiddle->setWidth(n * p);
    } else {
        overMiddle->setVisible(false);
    }
    auto overRight = util.getNewClip(skin.overRight);
    overRight->setX((n + 1) * p);
    overlayParts_mc->addChild(overRight);
}

// Starts from the field's current format, so font, size and spacing survive and only the colour
// changes. The glow belongs to the enabled look, so disabling clears the filters. The format is
// set both as the default and on the text already in the field.
void SmartButton::applyLabelStyle() {
    host::TextFormat format = labelField_->defaultTextFormat();
    if (!enabled_) {
        format.color = QuendralAPI::BUTTON_FONT_DISABLED_COLOR;
        labelField_->setFilters({});
    } else {
        format.color = isRed ? QuendralAPI::RED_BUTTON_FONT_COLOR : QuendralAPI::BUTTON_FONT_COLOR;
        host::GlowFilter glow;
        glow.color = isRed ? 0xE8D3D3 : 0xFFF6A2;
        glow.alpha = 1;
        glow.blurX = 2;
        glow.blurY = 2;
        glow.strength = 255;
        labelField_->setFilters({glow});
    }
    labelField_->setDefaultTextFormat(format);
    labelField_->setTextFormat(format);
}

// Every row piece needs a frame with the given label; the code here uses "up" and "disabled". The
// overlays are not in pieces_ and keep their frame.
void SmartButton::setPieces(const char* frameLabel) {
    for (const auto& piece : pieces_) {
        piece->gotoAndStop(frameLabel);
    }
}

// Before setup there is no label, so only the flag changes, and setupButton then sets it anew from
// disabledAtStart.
void SmartButton::enable() {
    enabled_ = true;
    if (!labelField_) {
        return;
    }
    applyLabelStyle();
    setPieces("up");
}

void SmartButton::disable() {
    enabled_ = false;
    if (!labelField_) {
        return;
    }
    // Hidden here because the rollOut handler ignores a disabled button; otherwise one disabled
    // under the pointer would keep its highlight.
    overlayParts_mc->setVisible(false);
    applyLabelStyle();
    setPieces("disabled");
}

// The listeners stay attached while the button is disabled, so this test is what stops its clicks.
void SmartButton::onClick() {
    if (!enabled_) {
        return;
    }
    if (type == "button") {
        MenuButtonEvent event(eventLabel, true, false);
        dispatchEvent(event);
    }
    // "link": the tracked link is never switched on; "custom" and others: nothing.
}

// Requires that a shared_ptr owns the button, as create() provides. The local reference keeps the
// object alive until the end of the function, even if removing it from its parent drops the last
// other one.
void SmartButton::destroy() {
    // The parent may hold the last reference.
    const auto self = shared_from_this();
    if (auto* owner = parent()) {
        owner->removeChild(*this);
    }
    for (host::DisplayObject* layer : {static_cast<host::DisplayObject*>(skinParts_mc.get()),
                                       static_cast<host::DisplayObject*>(labelField_.get()),
                                       static_cast<host::DisplayObject*>(overlayParts_mc.get())}) {
        // Passes over a layer that was never made or that no longer sits in this button.
        if (layer != nullptr && layer->parent() == this) {
            removeChild(*layer);
        }
    }
    skinParts_mc.reset();
    overlayParts_mc.reset();
    pieces_.clear();
    listeners_.clear();
}

}  // namespace quendral
