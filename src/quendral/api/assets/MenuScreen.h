#pragma once
// One shown menu screen: a container holding a content object's art under two panels that ease
// in from outside the game area until their bands show. The top band carries the title and the
// top button; the bottom band the large button, the strip of small buttons, the get-this-game
// button and the notice line; the mute pair and the logos sit where the position words say.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ScopedListener.h"
#include "host/Value.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class DisplayObject;
class MovieClip;
class SimpleButton;
class TextField;
struct TextFormat;
}  // namespace host

namespace quendral {

class QuendralAPI;
class MenuScreenData;
class SmartButton;

class MenuScreen {
  public:
    static constexpr double splashTopHeight = 73, splashBottomHeight = 120;
    static constexpr double normalTopHeight = 43, normalBottomHeight = 101;
    static constexpr double slimTopHeight = 43, slimBottomHeight = 60;
    static constexpr double titlePaddingTop = 0;
    static constexpr double topButtonPadTop = 7;
    static constexpr double logoPaddingX = 12;
    static constexpr double logoPaddingTop = 15;
    static constexpr double logoPaddingBottom = 10;
    static constexpr double mutePadTop = 3;
    static constexpr double mutePadBottom = 10;
    static constexpr double mutePadX = 10;
    static constexpr double buttonPadding = 4;
    static constexpr double splashStripY = 45, normalStripY = 11;
    static constexpr double splashLargeY = -15, normalLargeY = 45, slimLargeY = 7;
    static constexpr double largeRaisedXoffset = -13, largeRaisedYoffset = -5;
    static constexpr double getThisGamePadY = 78;
    static constexpr double noticePadY = 3;
    static constexpr double easeSpeed = 4;

    // The whole words of a position text such as "top right".
    struct Placement {
        enum class Vertical { None, Top, Bottom } vertical = Vertical::None;
        enum class Horizontal { None, Left, Right, Center } horizontal = Horizontal::None;
    };
    static Placement parsePosition(std::string_view words);
    // One frame of panel easing towards `target`.
    static double easeStep(double position, double target);

    struct Bands {
        double top, bottom;
    };
    static Bands bandsFor(const MenuScreenData& data);

    static host::TextFormat getTextFormat();
    static host::TextFormat getNoticeTextFormat();

    // The panels, title, buttons and logos a defined screen opens with, made only so that
    // their drawings and texts can be made ahead: nothing is placed, listened to or shown, and
    // no content is made.
    static std::vector<std::shared_ptr<host::DisplayObject>> partsAhead(const QuendralAPI& api,
                                                                        const MenuScreenData& data);

    // The title line as a screen titled `title` shows it (`setTitle`), likewise made only to
    // be drawn ahead.
    static std::shared_ptr<host::DisplayObject> titleAhead(const QuendralAPI& api,
                                                           std::string title);

    // Its buttons as `disableButtons` shows them (a confirmation over the screen), likewise.
    static std::vector<std::shared_ptr<host::DisplayObject>> disabledButtonsAhead(
        const QuendralAPI& api, const MenuScreenData& data);

    // A line in each of the menus' text styles holding the characters their texts use: drawn
    // ahead before the first frame, so that no screen's first frame loads a font.
    static std::vector<std::shared_ptr<host::DisplayObject>> fontSamples();

    MenuScreen(QuendralAPI& api, const MenuScreenData& data, host::Value params = nullptr);
    ~MenuScreen();
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

    const std::string& getLabel() const;
    void setTitle(std::string text);
    void disableButtons(const std::optional<std::vector<std::string>>& labels = std::nullopt);
    void enableButtons(const std::optional<std::vector<std::string>>& labels = std::nullopt);
    void startTransitionOut();
    void destroy();

    // For the content and for tests.
    host::MovieClip& clip() const { return *clip_; }
    host::MovieClip* topPanel() const { return topPanel_.get(); }
    host::MovieClip* bottomPanel() const { return bottomPanel_.get(); }
    host::MovieClip* buttonStrip() const { return buttonStrip_.get(); }
    SmartButton* largeButton() const { return largeButton_.get(); }
    SmartButton* topButton() const { return topButton_.get(); }
    const std::vector<std::shared_ptr<SmartButton>>& stripButtons() const { return stripButtons_; }
    host::MovieClip* devLogo() const { return devLogo_.get(); }
    host::MovieClip* licenseLogo() const { return licenseLogo_.get(); }
    host::MovieClip* devTag() const { return devTag_.get(); }
    host::SimpleButton* muteButton() const { return muteButton_.get(); }
    host::SimpleButton* unmuteButton() const { return unmuteButton_.get(); }
    host::MovieClip* getThisGameButton() const { return getThisGameButton_.get(); }
    host::MovieClip* raisedButtonBG() const { return raisedButtonBG_.get(); }
    host::TextField* titleField() const { return titleField_.get(); }
    host::TextField* noticeField() const { return noticeField_.get(); }
    MenuScreenContent* content() const { return gameClass_.get(); }
    bool hasRaisedButton() const { return hasRaisedButton_; }
    double topTargetY() const { return topTargetY_; }
    double bottomTargetY() const { return bottomTargetY_; }
    bool isEasing() const { return easingListener_.active(); }

  private:
    void setupScreen();
    void placeLogo(host::MovieClip& logo, std::string_view position, host::MovieClip* tag);
    void startEasing();
    void stopEasing();
    void animatePanels();
    void clickMuteButton();
    void clickUnmuteButton();
    void clickDevLogo();
    void clickLicenseLogo();
    void clickGetThisGame();
    void listen(host::EventDispatcher& target, const char* type, std::function<void()> fn);

    QuendralAPI& api_;
    const MenuScreenData& data_;
    host::Value paramsForClass_;
    std::shared_ptr<host::MovieClip> clip_;
    std::shared_ptr<host::MovieClip> topPanel_, bottomPanel_, buttonStrip_;
    std::shared_ptr<SmartButton> largeButton_, topButton_;
    std::vector<std::shared_ptr<SmartButton>> stripButtons_;
    std::shared_ptr<host::MovieClip> devLogo_, devTag_, licenseLogo_, getThisGameButton_;
    std::shared_ptr<host::SimpleButton> muteButton_, unmuteButton_;
    std::shared_ptr<host::MovieClip> raisedButtonBG_;
    std::shared_ptr<host::TextField> titleField_, noticeField_;
    std::unique_ptr<MenuScreenContent> gameClass_;
    bool hasRaisedButton_ = false;
    double topTargetY_ = 0, bottomTargetY_ = 0;
    host::ScopedListener easingListener_;
    // Click handlers on the logos, the mute pair and the get-this-game button.
    host::ListenerGroup clickListeners_;
    bool destroyed_ = false;
};

}  // namespace quendral
