/*
 * Builds one menu screen from its definition: a top and a bottom panel that carry the title,
 * buttons, logos and notice, with the optional content class drawn beneath them. The constructor
 * does the whole layout through setupScreen and puts the finished clip on the library's container
 * last. From then on an enterFrame listener moves the panels towards topTargetY_ and
 * bottomTargetY_ until both arrive; startTransitionOut merely sets new targets and restarts it.
 * destroy() undoes the wiring and may be called more than once. The static "ahead" functions build
 * the same kinds of pieces without a screen.
 */
#include "quendral/api/assets/MenuScreen.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "host/MovieClip.h"
#include "host/Release.h"
#include "host/SimpleButton.h"
#include "host/TextField.h"
#include "quendral/api/QuendralAPI.h"
#include "quendral/api/assets/SmartButton.h"
#include "quendral/api/data/MenuScreenData.h"

namespace quendral {

// Word order doesn't matter and unknown words are ignored. If words conflict, top wins over
// bottom, and left over right over center. "center" acts on the horizontal axis alone, so "top
// right" gives Top and Right, while "center" by itself leaves the vertical at its default.
MenuScreen::Placement MenuScreen::parsePosition(std::string_view words) {
    Placement place;
    bool top = false, bottom = false, left = false, right = false, center = false;
    std::istringstream in{std::string(words)};
    std::string word;
    while (in >> word) {
        top = top || word == "top";
        bottom = bottom || word == "bottom";
        left = left || word == "left";
        right = right || word == "right";
        center = center || word == "center";
    }
    if (top) {
        place.vertical = Placement::Vertical::Top;
    } else if (bottom) {
        place.vertical = Placement::Vertical::Bottom;
    }
    if (left) {
        place.horizontal = Placement::Horizontal::Left;
    } else if (right) {
        place.horizontal = Placement::Horizontal::Right;
    } else if (center) {
        place.horizontal = Placement::Horizontal::Center;
    }
    return place;
}

// Covers a fixed fraction of the remaining distance per call, so the slide slows down as it nears
// the target. Within 1 unit it returns the target itself: 99.5 towards 100 gives exactly 100,
// whereas 90 towards 100 gives 90 + 10 / easeSpeed. animatePanels relies on that exact arrival to
// stop.
double MenuScreen::easeStep(double position, double target) {
    const double d = target - position;
    if (std::abs(d) > 1) {
        return position + d / easeSpeed;
    }
    return target;
}

// Splash is tested first, so a definition marked both splash and slim gets the splash bands.
MenuScreen::Bands MenuScreen::bandsFor(const MenuScreenData& data) {
    if (data.isSplash) {
        return {splashTopHeight, splashBottomHeight};
    }
    if (data.isSlim) {
        return {slimTopHeight, slimBottomHeight};
    }
    return {normalTopHeight, normalBottomHeight};
}

host::TextFormat MenuScreen::getTextFormat() {
    host::TextFormat format;
    format.font = QuendralAPI::BUTTON_FONT_FAMILY;
    format.size = 30;
    format.color = 0xAEAEAE;
    format.align = host::TextAlign::Center;
    format.kerning = true;
    format.letterSpacing = -0.5;
    return format;
}

host::TextFormat MenuScreen::getNoticeTextFormat() {
    host::TextFormat format;
    format.font = QuendralAPI::NOTICE_FONT_FAMILY;
    format.size = QuendralAPI::NOTICE_FONT_SIZE;
    format.bold = QuendralAPI::NOTICE_FONT_BOLD;
    format.color = QuendralAPI::NOTICE_FONT_COLOR;
    format.align = host::TextAlign::Center;
    format.kerning = true;
    format.letterSpacing = 0;
    return format;
}

namespace {

// Common to the title, the notice and the font samples. Mouse input is turned off so that a line
// of text doesn't catch clicks meant for what lies under it. The text is in place on return, so
// callers can measure it and size the box.
std::shared_ptr<host::TextField> makeLineField(const host::TextFormat& format,
                                               const std::string& text) {
    auto field = std::make_shared<host::TextField>();
    field->setDefaultTextFormat(format);
    field->setEmbedFonts(true);
    field->setMultiline(false);
    field->setWordWrap(false);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setTabEnabled(false);
    field->setText(text);
    return field;
}

// The title line, as wide as the game, and the notice line, as wide as its text.
std::shared_ptr<host::TextField> makeTitleField(std::string title, double gameWidth) {
    auto field = makeLineField(MenuScreen::getTextFormat(), std::move(title));
    // A box as wide as the game, with the format's centre alignment, centres any title without
    // computing an x, so a later change of text needs just a new height.
    field->setWidth(gameWidth);
    field->setHeight(field->textHeight() + 4);
    return field;
}

// A hidden title still gets a field, with empty text, so titleField_ exists on every screen and
// setTitle can fill it later.
std::shared_ptr<host::TextField> makeTitleField(const MenuScreenData& data, double gameWidth) {
    return makeTitleField(data.showTitle ? data.titleLabel : "", gameWidth);
}

std::shared_ptr<host::TextField> makeNoticeField(const MenuScreenData& data) {
    auto field = makeLineField(MenuScreen::getNoticeTextFormat(), data.noticeText);
    field->setHeight(field->textHeight() + 4);
    field->setWidth(field->textWidth() + 6);
    return field;
}

// Any size other than "small", including an empty one, selects the large logo.
const char* devLogoName(const MenuScreenData& data) {
    return data.quendralLogoSize == "small" ? "quen_logo_small" : "quen_logo_large";
}

const char* licenseLogoName(const MenuScreenData& data) {
    return data.licenseLogoSize == "small" ? "license_logo_small" : "license_logo_large";
}

// With mouse children off, a click on a nested piece counts as a click on the clip itself, where
// the listener sits.
void makeClickable(host::MovieClip& clip) {
    clip.setButtonMode(true);
    clip.setUseHandCursor(true);
    clip.setMouseChildren(false);
}

}  // namespace

// One field for each of the four formats listed: title, notice and the two button label formats.
// They go through makeLineField so that their settings match real lines; a format added to the
// menus has to be added here to be covered.
std::vector<std::shared_ptr<host::DisplayObject>> MenuScreen::fontSamples() {
    static constexpr const char* characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 .,:;!?'$%&()+-/";
    std::vector<std::shared_ptr<host::DisplayObject>> samples;
    for (const host::TextFormat& format :
         {getTextFormat(), getNoticeTextFormat(), SmartButton::labelFormat(false),
          SmartButton::labelFormat(true)}) {
        auto field = makeLineField(format, characters);
        field->setWidth(field->textWidth() + 4);
        field->setHeight(field->textHeight() + 4);
        samples.push_back(std::move(field));
    }
    return samples;
}

// Goes through the same helper as setupScreen, so the field has the size and format the real title
// would have.
std::shared_ptr<host::DisplayObject> MenuScreen::titleAhead(const QuendralAPI& api,
                                                            std::string title) {
    return makeTitleField(std::move(title), api.gameWidth);
}

std::vector<std::shared_ptr<host::DisplayObject>> MenuScreen::disabledButtonsAhead(
    const QuendralAPI& api, const MenuScreenData& data) {
    std::vector<std::shared_ptr<host::DisplayObject>> buttons;
    // Taken by value on purpose: the flag is set on the copy and the definition keeps its own
    // setting.
    for (MenuButtonData record : data.menuButtons) {
        record.disabledAtStart = true;
        buttons.push_back(SmartButton::create(api.util, record));
    }
    return buttons;
}

// Follows the choices setupScreen makes from the definition, but adds no positions, listeners or
// content and attaches nothing to a parent. A change to the art names or conditions there needs
// the same change here.
std::vector<std::shared_ptr<host::DisplayObject>> MenuScreen::partsAhead(
    const QuendralAPI& api, const MenuScreenData& data) {
    const APIUtility& util = api.util;
    std::vector<std::shared_ptr<host::DisplayObject>> parts{
        util.getNewClip("api_menu_top_panel"), util.getNewClip("api_menu_bottom_panel"),
        makeTitleField(data, api.gameWidth)};
    for (const MenuButtonData& record : data.menuButtons) {
        parts.push_back(SmartButton::create(util, record));
        if (record.isRaised) {
            parts.push_back(util.getNewClip("startgame_bg"));
        }
    }
    if (data.showMute) {
        // Just the button that the current mute state would show; setupScreen creates both.
        parts.push_back(util.getNewStateButton(api.isMuted ? "api_unmute_btn" : "api_mute_btn"));
    }
    if (data.showGetThisGame) {
        parts.push_back(util.getNewClip("api_getthisgame_button"));
    }
    if (data.showNoticeMessage) {
        parts.push_back(makeNoticeField(data));
    }
    if (data.showQuendralLogo) {
        parts.push_back(util.getNewClip(devLogoName(data)));
        if (data.showDevTag) {
            parts.push_back(util.getNewClip("developedby_tag"));
        }
    }
    if (data.showLicenseLogo) {
        parts.push_back(util.getNewClip(licenseLogoName(data)));
    }
    return parts;
}

// If setupScreen throws, ~MenuScreen doesn't run, but the members already built are released.
// Since the container gets the clip in the last step, a failed build leaves nothing on it.
MenuScreen::MenuScreen(QuendralAPI& api, const MenuScreenData& data, host::Value params)
    : api_(api), data_(data), paramsForClass_(std::move(params)) {
    setupScreen();
}

// After destroy() there is nothing left to take down here. Otherwise the clip has to be taken off
// explicitly, since the container may still hold it.
MenuScreen::~MenuScreen() {
    if (destroyed_) {
        return;
    }
    // Dropped without destroy() (the library going away): the handles take the listeners.
    if (clip_) {
        clip_->removeFromParent();
    }
}

const std::string& MenuScreen::getLabel() const {
    return data_.label;
}

// For the mute pair, the logos and the get-this-game button. The callbacks capture this, so they
// are kept in clickListeners_, which destroy() clears in one go.
void MenuScreen::listen(host::EventDispatcher& target, const char* type, std::function<void()> fn) {
    clickListeners_.add(target, type, [fn = std::move(fn)](host::Event&) { fn(); });
}

// The order of the steps matters: panel heights come before anything placed by them, the strip is
// centred after it is filled, and the content is created before the panels are added over it.
void MenuScreen::setupScreen() {
    const APIUtility& util = api_.util;
    const double W = api_.gameWidth;
    const double H = api_.gameHeight;

    // 1. Container and panels.
    // Instance names only help tools and test scripts find the pieces.
    clip_ = std::make_shared<host::MovieClip>();
    clip_->setName(data_.label);
    topPanel_ = util.getNewClip("api_menu_top_panel");
    topPanel_->setName("topPanel");
    bottomPanel_ = util.getNewClip("api_menu_bottom_panel");
    bottomPanel_->setName("bottomPanel");

    // 2. Bands, targets and where the panels start.
    const Bands bands = bandsFor(data_);
    const double T = bands.top;
    const double B = bands.bottom;
    const double h = topPanel_->height();
    const double topBand = h - T;  // top of the top band, in the top panel
    // Only the lowest T units of the top panel stay on the stage. With a panel 300 high and a band
    // of 60, topBand is 240 and the panel rests at y -240, so a child at 240 plus padding appears
    // just below the stage's top edge. The bottom panel shows its first B units: with H 480 and B
    // 50 it rests at 430.
    topTargetY_ = -(h - T);
    bottomTargetY_ = H - B;
    // A splash screen starts nearly closed and opens outwards: with H 480 the panels begin at 210
    // and 270, a gap of 60 around the middle. Other screens start with both panels just outside
    // the stage and slide in.
    if (data_.isSplash) {
        topPanel_->setY(-h + H / 2 - 30);
        bottomPanel_->setY(H / 2 + 30);
    } else {
        topPanel_->setY(-h);
        bottomPanel_->setY(H);
    }
    // Splash outranks slim here as it does in bandsFor, so the button positions agree with the
    // bands.
    const bool slimStyle = !data_.isSplash && data_.isSlim;

    // 3. Title.
    titleField_ = makeTitleField(data_, W);
    titleField_->setName("titleField");
    titleField_->setX(0);
    titleField_->setY(topBand + titlePaddingTop);
    topPanel_->addChild(titleField_);

    // 4. Strip holder.
    buttonStrip_ = std::make_shared<host::MovieClip>();
    buttonStrip_->setName("buttonStrip");
    buttonStrip_->setY(data_.isSplash ? splashStripY : normalStripY);

    // 5. Buttons, in definition order.
    for (const MenuButtonData& record : data_.menuButtons) {
        auto button = SmartButton::create(util, record);
        // Checked before the size, so a top button goes to the top panel even if its size is
        // "large". A single handle is kept for the top button and one for the large button, so the
        // layout expects at most one of each.
        if (record.isTopButton) {
            button->setX(logoPaddingX);
            button->setY(topBand + topButtonPadTop);
            topPanel_->addChild(button);
            topButton_ = button;
        } else if (record.size == "large") {
            // Rounded down to whole units: a button 181 wide in a game 640 wide gets 229, not
            // 229.5.
            const double bx = std::floor((W - button->width()) / 2);
            const double by =
                record.isRaised ? splashLargeY : (slimStyle ? slimLargeY : normalLargeY);
            button->setPosition(bx, by);
            if (record.isRaised) {
                // Added before its button so that the button is drawn over it. The flag makes
                // startTransitionOut move the bottom panel further out.
                raisedButtonBG_ = util.getNewClip("startgame_bg");
                raisedButtonBG_->setPosition(bx + largeRaisedXoffset, by + largeRaisedYoffset);
                bottomPanel_->addChild(raisedButtonBG_);
                hasRaisedButton_ = true;
            }
            bottomPanel_->addChild(button);
            largeButton_ = button;
        } else {
            // Reads the strip's width before the new button joins it: the first button sits at 0,
            // and one that follows a strip 80 wide sits at 80 + buttonPadding. Without the test
            // for an empty strip, the row would start with a gap.
            const double sx =
                buttonStrip_->numChildren() == 0 ? 0 : buttonStrip_->width() + buttonPadding;
            button->setX(sx);
            buttonStrip_->addChild(button);
            stripButtons_.push_back(button);
        }
    }

    // 6. The strip, centred, above the large button.
    bottomPanel_->addChild(buttonStrip_);
    // Possible only now, since the width is final once the last button is in. With no strip
    // buttons, the empty strip stays in the panel.
    buttonStrip_->setX(std::floor((W - buttonStrip_->width()) / 2));

    // 7. Mute pair.
    if (data_.showMute) {
        // Both buttons are created at the same spot and exactly one is visible, chosen at first by
        // the library's mute flag and then swapped by the click handlers.
        muteButton_ = util.getNewStateButton("api_mute_btn");
        unmuteButton_ = util.getNewStateButton("api_unmute_btn");
        muteButton_->setName("muteButton");
        unmuteButton_->setName("unmuteButton");
        listen(*muteButton_, host::ev::click, [this] { clickMuteButton(); });
        listen(*unmuteButton_, host::ev::click, [this] { clickUnmuteButton(); });
        unmuteButton_->setVisible(api_.isMuted);
        muteButton_->setVisible(!api_.isMuted);

        const Placement place = parsePosition(data_.mutePosition);
        // The mute button's size places both, so the two pieces of art are expected to be equally
        // large.
        const double bw = muteButton_->width();
        const double bh = muteButton_->height();
        double mx = 0, my = 0;
        switch (place.horizontal) {
            case Placement::Horizontal::Left:
                mx = mutePadX;
                break;
            case Placement::Horizontal::Right:
                mx = W - mutePadX - bw;
                break;
            case Placement::Horizontal::Center:
                mx = (W - bw) / 2;
                break;
            case Placement::Horizontal::None:
                break;
        }
        host::MovieClip* panel = nullptr;
        if (place.vertical == Placement::Vertical::Top) {
            my = topBand + mutePadTop;
            panel = topPanel_.get();
        } else if (place.vertical == Placement::Vertical::Bottom) {
            // Measured in the bottom panel, whose first B units are the visible band: with B 50, a
            // button 20 high and a padding of 5, y is 25.
            my = B - bh - mutePadBottom;
            panel = bottomPanel_.get();
        }
        muteButton_->setPosition(mx, my);
        unmuteButton_->setPosition(mx, my);
        // If the position names no panel, the pair is created but doesn't appear on the screen.
        if (panel != nullptr) {
            panel->addChild(unmuteButton_);
            panel->addChild(muteButton_);
        }
    }

    // 8. Get-this-game button.
    if (data_.showGetThisGame) {
        getThisGameButton_ = util.getNewClip("api_getthisgame_button");
        makeClickable(*getThisGameButton_);
        listen(*getThisGameButton_, host::ev::click, [this] { clickGetThisGame(); });
        getThisGameButton_->setPosition((W - getThisGameButton_->width()) / 2, getThisGamePadY);
        bottomPanel_->addChild(getThisGameButton_);
    }

    // 9. Notice line.
    if (data_.showNoticeMessage) {
        noticeField_ = makeNoticeField(data_);
        noticeField_->setName("noticeField");
        // The box is already sized to its text, so centring the box centres the line: a text 200
        // wide gives a box of 206 and x 217 in a game 640 wide.
        noticeField_->setPosition((W - noticeField_->boxWidth()) / 2,
                                  B - noticeField_->boxHeight() - noticePadY);
        bottomPanel_->addChild(noticeField_);
    }

    // 10. Maker logo (with its tag).
    if (data_.showQuendralLogo) {
        devLogo_ = util.getNewClip(devLogoName(data_));
        // Without an address the logo is plain art: no hand cursor and no listener.
        if (!data_.quendralLogoURL.empty()) {
            makeClickable(*devLogo_);
            listen(*devLogo_, host::ev::click, [this] { clickDevLogo(); });
        }
        if (data_.showDevTag) {
            devTag_ = util.getNewClip("developedby_tag");
        }
        placeLogo(*devLogo_, data_.quendralLogoPosition, devTag_.get());
    }

    // 11. Licensee logo.
    if (data_.showLicenseLogo) {
        licenseLogo_ = util.getNewClip(licenseLogoName(data_));
        if (!data_.licenseLogoURL.empty()) {
            makeClickable(*licenseLogo_);
            listen(*licenseLogo_, host::ev::click, [this] { clickLicenseLogo(); });
        }
        placeLogo(*licenseLogo_, data_.licenseLogoPosition, nullptr);
    }

    // 12. Content, into the still empty, unshown container.
    if (!data_.gameClass.empty()) {
        // The content receives clip_ while it is empty, so art it adds during construction ends up
        // below the panels. A throw from here still leaves the container untouched.
        gameClass_ = util.getClassInstance(data_.gameClass, api_.gameRoot, *clip_, paramsForClass_);
    }

    // 13. Panels above the content's art.
    clip_->addChild(topPanel_);
    clip_->addChild(bottomPanel_);

    // 14. Easing, from the next frame on.
    startEasing();

    // 15. Shown above everything on the library's container.
    api_.container.addChild(clip_);
}

// Places a logo by the same band arithmetic as the mute pair. The tag may be null; if given, it
// sits directly on top of the logo.
void MenuScreen::placeLogo(host::MovieClip& logo, std::string_view position, host::MovieClip* tag) {
    const double W = api_.gameWidth;
    const Bands bands = bandsFor(data_);
    const double topBand = topPanel_->height() - bands.top;
    const Placement place = parsePosition(position);
    const double lw = logo.width();
    const double lh = logo.height();

    double lx = 0, ly = 0;
    switch (place.horizontal) {
        case Placement::Horizontal::Left:
            lx = logoPaddingX;
            break;
        case Placement::Horizontal::Right:
            lx = W - lw - logoPaddingX;
            break;
        case Placement::Horizontal::Center:
            lx = (W - lw) / 2;
            break;
        case Placement::Horizontal::None:
            break;
    }
    host::MovieClip* panel = nullptr;
    if (place.vertical == Placement::Vertical::Top) {
        ly = topBand + logoPaddingTop;
        panel = topPanel_.get();
    } else if (place.vertical == Placement::Vertical::Bottom) {
        ly = bands.bottom - lh - logoPaddingBottom;
        panel = bottomPanel_.get();
    }
    logo.setPosition(lx, ly);

    if (tag != nullptr) {
        const double tw = tag->width();
        // The tag lines up with the logo's own side: for a logo at x 500 that is 100 wide and a
        // tag 60 wide, x is 540 for Right, 520 for Center and 500 otherwise.
        double tx = lx;
        if (place.horizontal == Placement::Horizontal::Center) {
            tx = lx + (lw - tw) / 2;
        } else if (place.horizontal == Placement::Horizontal::Right) {
            tx = lx + lw - tw;
        }
        tag->setPosition(tx, ly - tag->height());
    }
    // As with the mute pair, a position that names no panel leaves both logo and tag undisplayed.
    if (panel != nullptr) {
        if (tag != nullptr) {
            panel->addChild(tag->shared());
        }
        panel->addChild(logo.shared());
    }
}

// Only the height is measured again, with the same margin of 4 as in makeTitleField; width and
// position suit any text. This also fills in a title that the definition left hidden.
void MenuScreen::setTitle(std::string text) {
    titleField_->setText(std::move(text));
    titleField_->setHeight(titleField_->textHeight() + 4);
}

// The labels select among the strip buttons alone; the large and the top button are disabled on
// every call. No list means all strip buttons, while an empty list matches none of them.
void MenuScreen::disableButtons(const std::optional<std::vector<std::string>>& labels) {
    if (largeButton_) {
        largeButton_->disable();
    }
    if (topButton_) {
        topButton_->disable();
    }
    for (const auto& button : stripButtons_) {
        if (!labels ||
            std::find(labels->begin(), labels->end(), button->getLabel()) != labels->end()) {
            button->disable();
        }
    }
}

// Selects buttons exactly as disableButtons does, so passing the same labels reverses that call.
void MenuScreen::enableButtons(const std::optional<std::vector<std::string>>& labels) {
    if (largeButton_) {
        largeButton_->enable();
    }
    if (topButton_) {
        topButton_->enable();
    }
    for (const auto& button : stripButtons_) {
        if (!labels ||
            std::find(labels->begin(), labels->end(), button->getLabel()) != labels->end()) {
            button->enable();
        }
    }
}

// Buttons are disabled first so that they can't be used during the slide. This moves the panels
// out but doesn't close the screen: it stays open until it is removed.
void MenuScreen::startTransitionOut() {
    disableButtons();
    topTargetY_ = -topPanel_->height();
    // The raised button's background is placed relative to the button and moves with the panel, so
    // a panel with one goes 20 units further: 500 instead of 480 in a game 480 high.
    bottomTargetY_ = api_.gameHeight + (hasRaisedButton_ ? 20 : 0);
    startEasing();
}

void MenuScreen::startEasing() {
    // While a slide is running, its listener reads the targets afresh on each frame, so new
    // targets are picked up without a second listener, which would double the speed.
    if (easingListener_.active()) {
        return;
    }
    easingListener_ = host::ScopedListener(*topPanel_, host::ev::enterFrame,
                                           [this](host::Event&) { animatePanels(); });
}

void MenuScreen::stopEasing() {
    easingListener_.reset();
}

void MenuScreen::animatePanels() {
    topPanel_->setY(easeStep(topPanel_->y(), topTargetY_));
    bottomPanel_->setY(easeStep(bottomPanel_->y(), bottomTargetY_));
    // Exact comparison works because easeStep ends on the target value itself. A panel that
    // arrives first simply stays there until the other catches up. Stopping comes last, as it
    // drops the listener whose callback is running.
    if (topPanel_->y() == topTargetY_ && bottomPanel_->y() == bottomTargetY_) {
        stopEasing();
    }
}

// The buttons are swapped by hand because changing the library's flag doesn't touch them; the
// pairs on other open screens keep their state. destroy() doesn't reset the two button pointers,
// so they are still set if a listener closes this screen during setSoundMute().
void MenuScreen::clickMuteButton() {
    api_.trackCustomMetric("ClickMute", "Screens", true);
    api_.setSoundMute();
    muteButton_->setVisible(false);
    unmuteButton_->setVisible(true);
}

void MenuScreen::clickUnmuteButton() {
    api_.trackCustomMetric("ClickUnmute", "Screens", true);
    api_.setSoundUnmute();
    muteButton_->setVisible(true);
    unmuteButton_->setVisible(false);
}

void MenuScreen::clickDevLogo() {
    if (!data_.quendralLogoURL.empty()) {
        api_.goToLink(data_.quendralLogoURL, "QuendralLogo", "LogoLinks");
    }
}

void MenuScreen::clickLicenseLogo() {
    if (!data_.licenseLogoURL.empty()) {
        api_.goToLink(data_.licenseLogoURL, "LicenseLogo", "LogoLinks");
    }
}

// This button is clickable whether or not an address is set, so the test here is what makes a
// click without one do nothing.
void MenuScreen::clickGetThisGame() {
    if (!data_.getThisGameURL.empty()) {
        api_.goToLink(data_.getThisGameURL, "GetThisGame", "LogoLinks");
    }
}

void MenuScreen::destroy() {
    if (destroyed_) {
        return;
    }
    // Set before anything else runs, so that a destroy() reached again from the content's own
    // cleanup returns at once.
    destroyed_ = true;
    // 1. The content first; it may be running one of its own handlers.
    if (gameClass_) {
        // The panels, buttons and clip are all still in place during this call. The object is then
        // handed over for later release instead of being deleted under a handler that may still be
        // running.
        gameClass_->destroy();
        host::releaseLater(std::move(gameClass_));
    }
    // 2, 3. Buttons.
    for (const auto& button : stripButtons_) {
        button->destroy();
    }
    // Dropping the handles, here and for the large and top button below, means that a later
    // disableButtons or enableButtons finds nothing to act on.
    stripButtons_.clear();
    if (largeButton_) {
        largeButton_->destroy();
        largeButton_.reset();
    }
    if (topButton_) {
        topButton_->destroy();
        topButton_.reset();
    }
    // 4. Click handlers of the logos, the mute pair and the get-this-game button.
    clickListeners_.clear();
    // The easing handler goes too, so a screen removed mid-slide leaves nothing running.
    stopEasing();
    // 5. Off the library's container.
    if (clip_) {
        clip_->removeFromParent();
    }
}

}  // namespace quendral
