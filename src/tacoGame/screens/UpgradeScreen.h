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
    static constexpr const char* artSymbol = "upgradeShopMC";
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
    // The shop's art as its first page will show it, handed to the stage to draw ahead while
    // the screen before it leaves; nothing of the screen is built.
    static void drawAhead(GameModule& game);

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
    // The parts of the shop's art that change.
    struct Parts {
        host::TextField* tips;
        host::SimpleButton* next;
        host::SimpleButton* prev;
        host::MovieClip* panels;
        std::vector<Panel> panel;
    };
    static Parts lookUpParts(host::MovieClip& art);
    // The art's first look: the player's money, the page turners hidden, the first page. True
    // when a page follows.
    static bool showFirstPage(GameModule& game, const Parts& parts, const std::vector<int>& entries,
                              const std::vector<int>& bought);
    // The panels of page `set`, from the entries of the bonus list; what was bought in this
    // visit covered. True when a page follows.
    static bool fillPanels(const GameModule& game, const std::vector<Panel>& panels,
                           const std::vector<int>& entries, const std::vector<int>& bought,
                           int set);

    GameModule& gameObj;
    host::Sprite& container;
    Parts parts_;
    host::ListenerGroup listeners_;
};

}  // namespace tacoGame
