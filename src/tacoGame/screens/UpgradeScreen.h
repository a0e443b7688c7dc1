#pragma once
// The upgrade shop, content of the menu screen "UpgradeScreen": the items not owned yet, six a
// page, sold against the player's money. "Back to Game" goes on into the between-day chain at
// once; QUIT returns to the title.
#include <memory>
#include <vector>

#include "host/ScopedListener.h"
#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class MovieClip;
class SimpleButton;
class Sprite;
class TextField;
}  // namespace host

namespace tacoGame {

class GameModule;

class UpgradeScreen : public quendral::MenuScreenContent {
  public:
    UpgradeScreen(GameModule& game, host::Sprite& container, const host::Value& params);
    ~UpgradeScreen() override;

    void clickNext();
    void clickPrevious();
    // `panel` is 1 to 6.
    void clickPurchase(int panel);
    void clickBackToGame();
    void clickQuit();
    void updateScreen();
    void destroy() override;

    void populatePanels();
    // The panels rest on a page (not turning).
    bool panelsAtRest() const;
    // "$1000.00": the price's dollars without separators.
    static std::string priceText(std::int64_t cents);

    // Frames of the panels' page animation.
    static constexpr int firstRestFrame = 6;
    static constexpr int secondRestFrame = 17;
    static constexpr int firstRefillFrame = 11;
    static constexpr int secondRefillFrame = 22;
    static constexpr int panelsPerSet = 6;

    std::shared_ptr<host::MovieClip> clip;
    int whichSet = 1;
    bool shouldShowNext = false;
    bool shouldShowPrev = false;
    std::vector<int> workingArray;
    std::vector<int> purchasedToday;

  private:
    struct Panel {
        host::MovieClip* clip;
        host::TextField* title;
        host::TextField* info;
        host::TextField* effect;
        host::TextField* price;
        host::SimpleButton* purchase;
        host::MovieClip* thumb;
        host::DisplayObject* cover;
    };

    GameModule& gameObj;
    host::Sprite& container;
    host::MovieClip* panels_ = nullptr;
    host::TextField* tips_ = nullptr;
    host::SimpleButton* next_ = nullptr;
    host::SimpleButton* prev_ = nullptr;
    std::vector<Panel> panelParts_;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
