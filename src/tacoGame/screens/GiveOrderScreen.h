#pragma once
// The serving close-up: the taco whose tray carried a ticket is handed to the customer named
// on it, graded at once, and a timed presentation shows the grades, the reaction, the stars
// and the tip before handing back to the build station or ending the day.
#include <array>
#include <memory>
#include <string>

#include "tacoGame/screens/CloseUpParts.h"
#include "tacoGame/screens/ServeGrading.h"
#include "tacoGame/screens/StationScreen.h"

namespace host {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class SoundChannel;
class TextField;
}  // namespace host

namespace tacoGame {

class Customer;
class Taco;

enum class ServeStep { look, bubbles, react, tip, tipTotal, returning, ending, closeending };
std::string_view serveStepText(ServeStep step);

class GiveOrderScreen : public StationScreen {
  public:
    explicit GiveOrderScreen(GameModule& game);

    void startPresentation();
    void determineAccuracy();
    void updateScreen() override;
    void adjustJarCoins();
    void finishGivingOrder();
    host::DisplayObjectContainer* customerHolder() const { return closeUp_.customerHolder; }
    // Where the served taco's holder goes.
    host::DisplayObjectContainer* trayHolder() const { return parts_.burgerHolder; }

    // The steps' lengths shortened by the customer's seal (clamped to 0..3).
    static int stepLengthFor(ServeStep step, int seal);
    // The jar's frame for the day's tips in cents.
    static int jarFrameFor(std::int64_t tipsCents);

    // Scale and place of the served taco's holder inside burger_holder.
    static constexpr double trayScale = 0.5;
    static constexpr double trayX = 50;
    static constexpr double trayY = 180;
    static constexpr double customerScale = 1;
    static constexpr double customerX = 245;
    static constexpr double customerY = 109;
    static constexpr int waitLookMax = 70;
    static constexpr int waitBubblesMax = 30;
    static constexpr int waitReactMax = 45;
    static constexpr int waitTipMax = 30;
    static constexpr int waitTipTotalMax = 60;
    static constexpr int waitEndingMax = 60;
    static constexpr std::array<double, 4> sealWaitPercent = {1, 0.8, 0.6, 0.4};

    std::shared_ptr<Customer> currentCustomer;
    bool isPresentingOrder = false;
    ServeStep currentStep = ServeStep::look;
    int waitTimer = 0;
    int currentWaitMax = 90;
    double useWaitPercent = 1;
    std::shared_ptr<host::SoundChannel> drumrollSound;

    // The serve's results, kept until the next serve.
    int waitScore = 0;
    int grillScore = 0;
    int buildScore = 0;
    int totalScore = 0;
    grading::Reaction customerReaction = grading::Reaction::pissed;
    int earnStarNumber = 0;
    int loseStarNumber = 0;
    int coinFrame = 1;
    int tipCents = 0;
    // No waiting customer was found for the ticket: nothing was graded or recorded.
    bool servedNobody = false;

  protected:
    void onActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

  private:
    void endStep();
    void endBubbles();
    void endTipTotal();
    void setStep(ServeStep step);
    void playWorkers(const char* label) const;
    // The parts of the station's art the presentation drives, looked up once when it is made.
    struct Parts {
        host::MovieClip* coins = nullptr;
        host::MovieClip* tipjar = nullptr;
        host::MovieClip* tips = nullptr;
        host::MovieClip* starburst = nullptr;
        host::TextField* money = nullptr;
        host::MovieClip* bubbles = nullptr;
        host::TextField* orderScore = nullptr;
        host::TextField* grillScore = nullptr;
        host::TextField* buildScore = nullptr;
        host::TextField* totalScore = nullptr;
        host::DisplayObject* perfect = nullptr;
        host::MovieClip* awardSeal = nullptr;
        host::MovieClip* ribbon = nullptr;
        host::MovieClip* fireworks = nullptr;
        host::DisplayObjectContainer* burgerHolder = nullptr;
    };
    void lookUpParts();

    CloseUpParts closeUp_;
    // The build station's current taco, held from activation to deactivation.
    std::shared_ptr<Taco> servedTaco_;
    Parts parts_;
    int customerType_ = 0;
    int sealBefore_ = 0;
    int starsBefore_ = 0;
};

}  // namespace tacoGame
