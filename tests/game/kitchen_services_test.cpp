// What the counter and the pause menu rely on of the kitchen, one test per service: the meat
// manager's tables, the meat record, the taco's fields, layers, hooks and checks, the topping
// capacities and the build station's current taco, after-serving step and shown flag.
#include <gtest/gtest.h>

#include <numeric>

#include "game/support/KitchenFixture.h"
#include "host/Sprite.h"
#include "tacoGame/data/MeatData.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/managers/TicketManager.h"
#include "tacoGame/models/Spoon.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/TicketTray.h"
#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/screens/GameHUD.h"
#include "tacoGame/screens/GiveOrderScreen.h"

namespace tacoGame::testing {
namespace {

using tacoGame::CookAction;
using tacoGame::MeatAction;
using tacoGame::MeatManager;
using tacoGame::Taco;
using tacoGame::Ticket;

class KitchenServices : public KitchenFixture {
  protected:
    // Lands `n` pieces of `id` side by side from x, `gap` apart, each left to land alone.
    void land(Taco& taco, const std::string& id, double x, double gap, int n) {
        // The station and the taco are both given the id before getToppingData runs, so the pieces
        // added below belong to this topping.
        station().setNewTopping(id);
        taco.currentTopping = id;
        taco.getToppingData(true);
        for (int i = 0; i < n; ++i) {
            // Piece i goes in at x + gap * i, so a call with x 20, gap 30 and n 3 adds pieces at
            // 20, 50 and 80.
            taco.addBlob(x + gap * i, 150, 0);
            // A fatal assertion leaves only this helper, not the calling test; it also guards
            // back(), which needs a non-empty list.
            ASSERT_FALSE(taco.coords.empty());
            taco.coords.back().end = true;
            // coords empties once the piece has landed. The cap of 40 updates keeps a piece that
            // never lands from hanging the test.
            for (int f = 0; f < 40 && !taco.coords.empty(); ++f) {
                taco.screenUpdate();
            }
        }
    }
};

TEST(KitchenMeat, IsMeatKnowsTheFourMeats) {
    for (const char* id : {"beef", "chicken", "pork", "steak"}) {
        EXPECT_TRUE(MeatManager::isMeat(id)) << id;
    }
    // The match is exact: a shell, other toppings, a capital letter and the empty text are all
    // refused.
    for (const char* id : {"hard", "cheese", "mild", "Beef", ""}) {
        EXPECT_FALSE(MeatManager::isMeat(id)) << id;
    }
}

TEST_F(KitchenServices, CookActionTriggersTargetsAndCookTimes) {
    startKitchenDay();
    const MeatManager& meats = *game->meatManager;
    using A = CookAction;
    // Each schedule entry pairs a time with the action due then, and the other columns agree with
    // it: steak has cuts at 900 and 1800 and Remove at 2700, hence 0 flips, 2 cuts and a time of
    // 2700. An id that is no meat gets an empty schedule and zeros.
    const struct {
        const char* id;
        std::vector<MeatAction> schedule;
        int flips, cuts, time;
    } rows[] = {
        {"beef", {{900, A::Flip}, {1800, A::Remove}}, 1, 0, 1800},
        {"chicken", {{800, A::Cut}, {1600, A::Flip}, {2400, A::Remove}}, 1, 1, 2400},
        {"pork", {{800, A::Flip}, {1600, A::Cut}, {2400, A::Remove}}, 1, 1, 2400},
        {"steak", {{900, A::Cut}, {1800, A::Cut}, {2700, A::Remove}}, 0, 2, 2700},
        {"cheese", {}, 0, 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(meats.getCookActionTriggers(r.id), r.schedule) << r.id;
        EXPECT_EQ(meats.getTargetFlips(r.id), r.flips) << r.id;
        EXPECT_EQ(meats.getTargetCuts(r.id), r.cuts) << r.id;
        EXPECT_EQ(meats.getTargetCookTime(r.id), r.time) << r.id;
    }
}

TEST(KitchenMeat, TheMeatRecordLogsInOrderAndCountsEveryFlipAndCut) {
    tacoGame::MeatData meat("pork");
    meat.trackAction(CookAction::Flip, 810);
    meat.addFlip();
    meat.addFlip();  // a flip out of turn counts but is not logged
    meat.trackAction(CookAction::Cut, 1620);
    meat.addCut();
    meat.trackAction(CookAction::Remove, 2430);
    EXPECT_EQ(meat.meatType, "pork");
    // trackAction writes the log while addFlip and addCut raise the counters, independently of
    // each other. Two addFlip calls with one tracked flip therefore leave one Flip in the log and
    // a count of 2.
    EXPECT_EQ(meat.actionLog,
              (std::vector<MeatAction>{
                  {810, CookAction::Flip}, {1620, CookAction::Cut}, {2430, CookAction::Remove}}));
    EXPECT_EQ(meat.getFlips(), 2);
    EXPECT_EQ(meat.getCuts(), 1);
}

TEST_F(KitchenServices, TheTacoFieldsTicketsAndServingRead) {
    startKitchenDay();
    auto taco = tacoAtStation("soft");
    EXPECT_EQ(taco->holderClip->parent(), &station().tacoholder());
    EXPECT_FALSE(taco->trayClip);
    EXPECT_FALSE(taco->attachedTicket);
    EXPECT_FALSE(taco->animatingTrayIn);
    EXPECT_FALSE(taco->animatingTrayOut);
    EXPECT_EQ(taco->shellType, "soft");
    EXPECT_EQ(taco->meatData->meatType, "beef");
    taco->finishTaco();
    ASSERT_TRUE(taco->trayClip);
    ASSERT_TRUE(taco->trayTicketClip);
    EXPECT_EQ(taco->trayTicketClip->parent(), taco->holderClip.get());
    EXPECT_TRUE(taco->animatingTrayIn);
}

TEST_F(KitchenServices, LayersCountPiecesByBinAndAnItemCanFormSeveralLayers) {
    startKitchenDay();
    auto taco = tacoAtStation();
    land(*taco, "cheese", 20, 30, 3);   // bin 0
    land(*taco, "onions", 250, 20, 2);  // bin 3
    land(*taco, "cheese", 400, 25, 4);  // bin 5
    // The poured beef is layer 0, and cheese appears twice because the onions between the two
    // pours end the first cheese layer.
    ASSERT_EQ(taco->layerTypes, (std::vector<std::string>{"beef", "cheese", "onions", "cheese"}));
    // Entries share the layer's index. Beef has no dropped pieces, so its tally is 0; for the
    // others the tally equals the sum of that layer's bins, such as 4 for the last cheese, whose
    // pieces at 400, 425, 450 and 475 all fall in bin 5.
    EXPECT_EQ(taco->layerNodeTallies, (std::vector<int>{0, 3, 2, 4}));
    EXPECT_EQ(taco->layerNodeDistributions[1], (tacoGame::Bins{3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(taco->layerNodeDistributions[2], (tacoGame::Bins{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(taco->layerNodeDistributions[3], (tacoGame::Bins{0, 0, 0, 0, 0, 4}));
}

TEST_F(KitchenServices, AttachTicketHidesTheTabsAndKeepsTheTicket) {
    startKitchenDay();
    auto taco = tacoAtStation();
    ASSERT_TRUE(hudChild("build_btn")->visible());
    auto ticket = newTicket();
    taco->attachTicket(ticket);
    EXPECT_EQ(taco->attachedTicket, ticket);
    for (const char* tab : {"order_btn", "grill_btn", "build_btn"}) {
        EXPECT_FALSE(hudChild(tab)->visible()) << tab;
    }
}

TEST_F(KitchenServices, StartDeliveringTraySlidesOutThenAsksForServing) {
    startKitchenDay();
    auto taco = tacoAtStation();
    taco->finishTaco();
    // Gives the tray time to slide in before a ticket is attached and the slide out begins.
    ticks(40);
    taco->attachTicket(newTicket());
    taco->startDeliveringTray();
    EXPECT_TRUE(taco->animatingTrayOut);
    ticks(30);
    EXPECT_FALSE(taco->animatingTrayOut);
    // The slide out ends first and only then does the station change; the extra ticks let that
    // transition reach giveOrder.
    ticks(12);
    EXPECT_EQ(game->hud->currentStation, tacoGame::StationId::giveOrder);
}

TEST_F(KitchenServices, MoveToGiveOrderPlacesTheHolderOnTheServingStation) {
    startKitchenDay();
    auto taco = tacoAtStation();
    taco->finishTaco();
    // Called directly, without ticket or delivery, so the placement is checked apart from the
    // slide and the transition.
    taco->moveToGiveOrder();
    const auto* holder = game->giveOrderScreen->clip->getChildByName("burger_holder");
    EXPECT_EQ(taco->holderClip->parent(), holder);
    EXPECT_DOUBLE_EQ(taco->holderClip->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(taco->holderClip->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(taco->holderClip->x(), 50);
    EXPECT_DOUBLE_EQ(taco->holderClip->y(), 180);
    EXPECT_EQ(taco->trayClip->parent(), taco->holderClip.get());  // the tray comes along
}

TEST_F(KitchenServices, ValidToppingsKeepRepeatsInLayerOrder) {
    startKitchenDay();
    auto taco = tacoAtStation();
    // The layers are set by hand to hold one item the order lacks and one repeat. The result
    // follows the layers, not the order: onions drop out, both cheeses stay though the order names
    // cheese once, and hard is absent because no layer has it.
    taco->layerTypes = {"beef", "cheese", "onions", "cheese", "mild"};
    const tacoGame::Order order = {{"hard"}, {"beef"}, {"cheese"}, {"mild"}};
    EXPECT_EQ(taco->getValidToppings(order),
              (std::vector<std::string>{"beef", "cheese", "cheese", "mild"}));
}

TEST_F(KitchenServices, ValidShellAndMeatOrTheEmptyText) {
    startKitchenDay();
    auto taco = tacoAtStation("pita");
    // Shell and meat are judged apart: the pita counts although this order's pork does not match
    // the beef in the taco.
    EXPECT_EQ(taco->getValidShell({{"pita"}, {"pork"}}), "pita");
    EXPECT_EQ(taco->getValidShell({{"hard"}, {"beef"}}), "");
    EXPECT_EQ(taco->getValidMeat({{"hard"}, {"beef"}}), "beef");
    EXPECT_EQ(taco->getValidMeat({{"hard"}, {"pork"}}), "");
}

TEST_F(KitchenServices, DestroyingTheTacoRemovesItsTicket) {
    startKitchenDay();
    auto taco = tacoAtStation();
    auto ticket = newTicket();
    taco->attachTicket(ticket);
    taco->destroy();
    auto& left = game->ticketManager->tickets;
    EXPECT_EQ(std::count(left.begin(), left.end(), ticket), 0);
}

TEST(KitchenToppings, CapacityIsAFullLayer) {
    const std::pair<const char*, double> rows[] = {
        {"jalapenos", 50}, {"peppers", 30}, {"cheese", 60}, {"onions", 50},
        {"mild", 100},     {"verde", 100},  {"nacho", 100}};
    for (const auto& [id, capacity] : rows) {
        EXPECT_EQ(tacoGame::Topping::create(id)->capacity, capacity) << id;
    }
}

TEST_F(KitchenServices, CurrentTacoIsTheTacoOnTheStationAndWhileServed) {
    startKitchenDay();
    EXPECT_FALSE(station().currentTaco);
    auto taco = tacoAtStation();
    EXPECT_EQ(station().currentTaco, taco);
    taco->finishTaco();
    ticks(40);
    taco->attachTicket(newTicket());
    taco->startDeliveringTray();
    ticks(45);
    ASSERT_EQ(game->hud->currentStation, tacoGame::StationId::giveOrder);
    // The taco stays the build station's current one during serving; restoreAfterServing is what
    // moves on to the next.
    EXPECT_EQ(station().currentTaco, taco);
}

TEST_F(KitchenServices, RestoreAfterServingTakesTheNextTacoOrHidesTheBins) {
    startKitchenDay();
    auto served = tacoAtStation();
    auto ticket = newTicket();
    served->attachTicket(ticket);
    // A pour is started on the served taco and left running, so the restore has to clear the
    // selected topping and the pending pour as well as the taco.
    pressBin("cheese");
    pointer(240, 120);
    ticks(4);
    release();
    ticks(3);
    ASSERT_TRUE(served->isPouring);
    // Two tacos wait: pita first, soft behind it. The first restore brings in the pita and leaves
    // one in the queue.
    auto next = pourTaco("pita", "pork");
    pourTaco("soft", "chicken");
    station().restoreAfterServing();
    EXPECT_TRUE(served->destroyed());
    auto& left = game->ticketManager->tickets;
    EXPECT_EQ(std::count(left.begin(), left.end(), ticket), 0);
    EXPECT_EQ(station().selectedTopping, "none");
    EXPECT_FALSE(station().shouldStartPouring);
    EXPECT_EQ(station().currentTaco, next);
    EXPECT_FALSE(station().binsAreHidden);
    EXPECT_EQ(next->holderClip->parent(), &station().tacoholder());
    EXPECT_TRUE(station().queuePanel()->visible());  // one waiting behind it
    // The second call moves on to the soft taco and the third finds the queue empty, so there is
    // no current taco and the bins and the queue panel are hidden.
    station().restoreAfterServing();
    station().restoreAfterServing();
    EXPECT_FALSE(station().currentTaco);
    EXPECT_TRUE(station().binsAreHidden);
    EXPECT_FALSE(station().queuePanel()->visible());
}

TEST_F(KitchenServices, IsActiveWhileTheStationIsShown) {
    startKitchenDay();
    EXPECT_FALSE(game->grillScreen->isActive());
    EXPECT_FALSE(station().isActive());
    goToBuild();
    EXPECT_TRUE(station().isActive());
    game->hud->startTransition(tacoGame::StationId::grill);
    // Twelve ticks carry the transition past the point where the shown station changes; from then
    // on the grill reports active and the build station does not.
    ticks(12);
    EXPECT_TRUE(game->grillScreen->isActive());
    EXPECT_FALSE(station().isActive());
}

}  // namespace
}  // namespace tacoGame::testing

namespace tacoGame::testing {
namespace {

// The ticket's view of the tray and its two calls reach the taco whose tray took the drop.
TEST_F(KitchenServices, TheTicketsTrayViewAndCallsReachTheTaco) {
    startKitchenDay();
    auto taco = tacoAtStation();
    auto view = tacoGame::currentTray(*game);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->ticketClip, nullptr);  // no tray before Finish
    taco->finishTaco();
    view = tacoGame::currentTray(*game);
    EXPECT_EQ(view->ticketClip, taco->trayTicketClip.get());
    EXPECT_TRUE(view->slidingIn);
    EXPECT_FALSE(view->taken);
    auto ticket = newTicket();
    tacoGame::acceptTicketOn(*taco, ticket);
    EXPECT_TRUE(tacoGame::currentTray(*game)->taken);
    // Once a ticket is accepted, throwing away must not remove the taco, because the delivery
    // still needs it.
    station().clickThrowAway();
    EXPECT_EQ(station().currentTaco, taco);
    tacoGame::attachAndDeliver(*taco, ticket);
    EXPECT_EQ(taco->attachedTicket, ticket);
    EXPECT_TRUE(taco->animatingTrayOut);
}

}  // namespace
}  // namespace tacoGame::testing
