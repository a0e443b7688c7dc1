#pragma once
// The counter station: the lobby seen from behind the counter, with the three lines of
// customers, the worker leaning on the counter, the open sign with the day's progress, the
// lobby decorations and the take-order bubble over the first customer of the order line. On
// days after the first it also sends a customer in after an idle stay or repeated tab visits.
#include <string>
#include <utility>
#include <vector>

#include "host/DisplayObjectContainer.h"
#include "host/Event.h"
#include "host/MovieClip.h"
#include "tacoGame/screens/StationScreen.h"

namespace tacoGame {

class OrderScreen : public StationScreen {
  public:
    explicit OrderScreen(GameModule& game);

    void updateScreen() override;
    void showTakeOrderBubble(bool closer = false);
    void hideTakeOrderBubble();
    void clickTakeOrder(host::Event& e);
    // An order-tab visit from another station, counted toward a forced arrival.
    void registerClickForForcing();

    // The lines' geometry (front places, scales, spacing, the entry point right of the stage).
    static constexpr double orderLineTargetX = 125;
    static constexpr double orderLineTargetY = 227;
    static constexpr double orderLineScale = 0.65;
    static constexpr double leaveLineTargetX = 152;
    static constexpr double leaveLineTargetY = 196;
    static constexpr double leaveLineScale = 0.6;
    static constexpr double waitLineTargetX = 171;
    static constexpr double waitLineTargetY = 172;
    static constexpr double waitLineScale = 0.5;
    static constexpr double customerSpacing = 85;
    static constexpr double offScreenX = 675;

    static constexpr int forceCustomerDelay = 300;  // frames at the counter
    static constexpr int clicksToForce = 2;
    static constexpr int clickForceCustomerDelay = 90;  // frames from arming
    static constexpr double signBarWidth = 80;

    // The three lines' holders: a figure newly put in goes below those already there.
    host::DisplayObjectContainer& orderlineHolder;
    host::DisplayObjectContainer& leavelineHolder;
    host::DisplayObjectContainer& waitlineHolder;
    // The open sign's inner sign, played from frame 2 when the day's last customer arrives.
    host::MovieClip& lastCustomerSign;

    int timeEnteredStation = 0;
    int clicksToStation = 0;
    bool willForceCustomer = false;
    int clickForceCustomerTimer = 0;

  protected:
    void onActivate() override;

  private:
    host::DisplayObject& bubble_;
    host::MovieClip& bubbleFace_;
    host::DisplayObject& takeOrderBtn_;
    host::DisplayObject& closerBtn_;
    host::MovieClip& openSign_;
    host::DisplayObject& bar_;
    host::DisplayObject& marker_;
    host::DisplayObject& ribbon_;
    // Each lobby decoration of the catalogue with its part.
    std::vector<std::pair<std::string, host::DisplayObject*>> lobbyDecorations_;

    bool laterDay() const;
    bool customersRemain() const;
    void updateSign() const;
};

}  // namespace tacoGame
