#pragma once
// The save-slot screen, content of the menu screen "SlotSelect": the three slots, deleting one
// after a confirmation, and a new career (worker, then name). It closes into the intro movie or
// the set-up of the day to play.
#include <functional>
#include <memory>
#include <string>

#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"
#include "tacoGame/data/Workers.h"

namespace host {
class MovieClip;
class Sprite;
class TextField;
}  // namespace host

namespace quendral {
class SmartButton;
}

namespace tacoGame {

class GameModule;

class SlotSelectScreen : public quendral::MenuScreenContent {
  public:
    static constexpr int nameMaxChars = 16;
    // Digits, letters, space, apostrophe and hyphen.
    static constexpr const char* nameRestrict = "0-9A-Za-z '\\-";
    static constexpr double ownButtonWidth = 112;

    SlotSelectScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~SlotSelectScreen() override;

    void destroy() override;

    std::shared_ptr<host::MovieClip> clip;
    bool isClosing() const { return isClosing_; }

  private:
    host::MovieClip& slotClip(int slot) const;
    host::MovieClip& part(std::string_view path) const;
    host::TextField& inputField() const;
    bool onScreen(const host::MovieClip& panel) const;

    void clickBack();
    void clickNewSlot(int slot);
    void clickExistingSlot(int slot);
    void clickDeleteSlot(int slot);
    void clickDeleteYes(int slot);
    void clickDeleteNo();
    void clickPelton();
    void clickNolla();
    void clickEnterNameOK();
    void clickEnterNameCancel();
    void showSlots();
    void showCharacter();
    void showEnterName();
    void getSlotData();
    void animateScreen();
    void keyListener(unsigned keyCode);
    void startClosingScreen();
    void closeSlotSelectScreen();
    // A new career opens with the intro film, any other with the day.
    bool opensIntro() const;
    void playSound(const char* name);
    void setTitle(const char* title);
    // Input handlers run only until the closing starts.
    void listen(host::EventDispatcher& target, const char* type, std::function<void()> fn);
    void makeButton(host::MovieClip& button);

    GameModule& gameObj;
    host::Sprite& container;
    std::string currentMode_ = "slots";
    int selectedSlot_ = 0;
    std::string selectedCharacter_ = std::string(firstWorker);
    bool isNewSlot_ = false;
    bool isClosing_ = false;
    std::shared_ptr<quendral::SmartButton> nameContinueButton_, nameBackButton_;
    host::ListenerGroup listeners_;
    host::ScopedListener frameListener_;
};

}  // namespace tacoGame
