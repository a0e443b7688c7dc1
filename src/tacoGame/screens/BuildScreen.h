#pragma once
// The build station: eleven topping bins with their spoons, six sauce bottles, the taco queue
// with its panel, Finish and throw-away. Its mouse handlers decide what is in hand; releases
// only record requests (pour, put back) that the next frame carries out, and the current taco
// makes, drops and counts the pieces.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tacoGame/screens/StationScreen.h"
#include "tacoGame/utils/Ease.h"

namespace host {
class DisplayObject;
class DisplayObjectContainer;
class Event;
class MovieClip;
class Sprite;
class TextField;
}  // namespace host

namespace tacoGame {

class SauceBottle;
class Spoon;
class Taco;
class Topping;

class BuildScreen : public StationScreen {
  public:
    explicit BuildScreen(GameModule& game);
    ~BuildScreen() override;

    void updateScreen() override;
    // The path of a taco: the grill queues each poured taco here; the front of the queue becomes
    // the current taco, which is built, finished, takes a ticket and is served; after serving
    // it goes and the next queued taco comes.
    void queueTaco(std::shared_ptr<Taco> taco);
    // The current taco (null when none).
    const std::shared_ptr<Taco>& taco() const { return currentTaco; }
    // After serving: the served taco goes, the next queued taco comes.
    void restoreAfterServing();
    // The current taco allows Finish (once per taco).
    void showFinishButton();
    Spoon* getSpoon(std::string_view id) const;
    SauceBottle* getSauceBottle(std::string_view id) const;
    // Sends the item in hand home: a sauce's bottle to its shelf, a topping's spoon to its bin.
    void handlePreviousTopping();
    void setNewTopping(const std::string& id);
    // A spoon back in its bin: the bin plays "rollout" (unless asked not to or the bins refuse)
    // and the spoon goes.
    void restoreSpoonInBin(std::string_view id, bool rollout = true);
    void deselectToppings();
    void checkForReadyTaco();
    void refreshQueuePanel();
    // The end of a thrown taco's slide: it has destroyed itself and is let go here.
    void forgetThrownTaco(const Taco& taco);

    // Mouse handlers.
    void clickBin(const std::string& id);
    void rolloverBin(const std::string& id);
    void rolloutBin(const std::string& id);
    void clickScreen();
    void releaseScreen();
    void releaseBin();
    void releaseBottle();
    void clickFinish();
    void clickThrowAway();
    void clickQueueButton();
    void stepQueuePanel();

    // The station's own layers inside its clip.
    host::DisplayObjectContainer& tacoholder() const { return *tacoholder_; }
    host::DisplayObjectContainer& topholder() const { return *topholder_; }
    host::DisplayObjectContainer& bottleholder() const { return *bottleholder_; }
    host::MovieClip* bin(std::string_view id) const;
    host::MovieClip* queuePanel() const { return queue_; }
    host::MovieClip* finishButton() const { return finish_; }

    std::shared_ptr<Taco> currentTaco;
    // Tacos poured at the grill wait here, oldest first; only this station takes them.
    std::deque<std::shared_ptr<Taco>> tacoQueue;
    // Thrown tacos still sliding out; each leaves at the end of its slide.
    std::vector<std::shared_ptr<Taco>> thrownTacos;

    std::string selectedTopping = "none";
    std::unique_ptr<Topping> toppingData;
    double toppingCapacity = 5;
    double toppingRemaining = 5;
    bool binsAreHidden = false;
    bool isSelectingBin = false;
    bool isSelectingBottle = false;
    bool shouldStartPouring = false;
    bool shouldDeselect = false;

    int visibleInQueue = 6;
    bool queueIsOpen = false;
    bool queueIsMoving = false;
    static constexpr double queueMoveSpeed = 2;
    static constexpr Ease queueEase{.divisor = queueMoveSpeed, .within = 1};

    std::vector<std::unique_ptr<SauceBottle>> bottles;
    std::vector<std::shared_ptr<Spoon>> spoons;

    // Where a taco's shell sits inside its holder at this station.
    static constexpr double tacoX = 244;
    static constexpr double tacoY = 279;
    // A spoon released below this y goes back to its bin.
    static constexpr double binLineY = 340;
    static constexpr std::array<std::string_view, 11> toppingTypes = {
        "jalapenos", "tomatoes", "whiterice",  "lettuce", "peppers",  "blackbeans",
        "guacamole", "cheese",   "pintobeans", "onions",  "brownrice"};
    static constexpr std::array<std::string_view, 6> bottleTypes = {"verde",   "sourcream", "hot",
                                                                    "special", "nacho",     "mild"};

  protected:
    void onActivate() override;
    void onDestroy() override;

  private:
    void setupBins();
    void setupButtons();
    void destroyTaco(const std::shared_ptr<Taco>& taco);

    host::DisplayObjectContainer* tacoholder_ = nullptr;
    host::DisplayObjectContainer* topholder_ = nullptr;
    host::DisplayObjectContainer* bottleholder_ = nullptr;
    host::MovieClip* queue_ = nullptr;
    host::MovieClip* finish_ = nullptr;
    host::MovieClip* throwaway_ = nullptr;
    host::MovieClip* throwawayHandle_ = nullptr;
    std::array<host::MovieClip*, toppingTypes.size()> bins_{};
    // The queue panel's parts: its button, icon, the closed view and the open title, and one
    // slot with its label for each taco shown.
    struct QueueSlot {
        host::MovieClip* clip = nullptr;
        host::TextField* label = nullptr;
    };
    struct QueueParts {
        host::DisplayObject* btn = nullptr;
        host::MovieClip* icon = nullptr;
        host::DisplayObject* view = nullptr;
        host::DisplayObject* title = nullptr;
        std::array<QueueSlot, 6> slots{};
    };
    QueueParts queueParts_;
    // The slots the panel uses: visibleInQueue, within the art's.
    int queueSlotCount() const;
    void showInSlot(int place, const Taco& taco, const std::string& text) const;
};

}  // namespace tacoGame
