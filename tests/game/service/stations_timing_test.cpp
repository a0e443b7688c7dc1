// The close-ups' pace: the recital's item spacing and the serving steps by seal, the tip jar's
// frames, the backgrounds by time of day, and a serve whose ticket names nobody waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/support/StageFixture.h"
#include "host/ArtParts.h"
#include "host/MovieClip.h"
#include "host/testing/ArtContract.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/screens/GiveOrderScreen.h"
#include "tacoGame/screens/TakeOrderScreen.h"
#include "top/giveorder_scorebubbles_183.h"

namespace {

using tacoGame::GiveOrderScreen;
using tacoGame::ServeStep;
using tacoGame::TakeOrderScreen;

// Checks the pace of the order and serving close-ups, first as plain arithmetic on static
// functions and then on a running stage. The pace tests add up spacings and step lengths into
// frame numbers, so a change to one length shifts the later frames of its row. The art tests hold
// the symbols to the child paths, labels and frame counts listed here. The last two tests run the
// clips and the serving station tick by tick.
TEST(RecitalPace, ItemsFallOnTheirFramesBySeal) {
    struct Case {
        int seal;
        int items;
        std::vector<int> itemFrames;
        int closes;
        int leaves;
    };
    // Counting the activation frame as 1: the first item after 15 frames, then one per spacing;
    // the bubble closes one spacing after the last, the station is left 15 frames later.
    const Case cases[] = {{0, 5, {15, 55, 95, 135, 175}, 215, 230},
                          {3, 7, {15, 25, 35, 45, 55, 65, 75}, 85, 100},
                          {1, 3, {15, 45, 75}, 105, 120},
                          {2, 4, {15, 35, 55, 75}, 95, 110},
                          {9, 1, {15}, 25, 40},    // a stored seal beyond gold counts as gold
                          {-2, 1, {15}, 55, 70}};  // and one below none as none
    for (const auto& c : cases) {
        // The spacing is 40, 30, 20 and 10 frames for seals 0 to 3. Seal 1 with three items gives
        // 15, 45 and 75.
        const int s = TakeOrderScreen::itemSpacingFor(c.seal);
        std::vector<int> frames;
        for (int k = 0; k < c.items; ++k) {
            frames.push_back(TakeOrderScreen::shorterTimingSpacing + k * s);
        }
        EXPECT_EQ(frames, c.itemFrames) << "seal " << c.seal;
        // For seal 1 the bubble closes at 15 + 3 * 30 = 105, and the second 15 in the line below
        // makes the leaving frame 120.
        EXPECT_EQ(TakeOrderScreen::shorterTimingSpacing + c.items * s, c.closes);
        EXPECT_EQ(2 * TakeOrderScreen::shorterTimingSpacing + c.items * s, c.leaves);
    }
}

TEST(ServingPace, StepsEndOnTheirFramesBySeal) {
    // A step ends on the first frame its count exceeds its length; the activation is frame 1.
    const ServeStep steps[] = {ServeStep::look, ServeStep::bubbles,  ServeStep::react,
                               ServeStep::tip,  ServeStep::tipTotal, ServeStep::ending};
    struct Case {
        int seal;
        std::vector<int>
            ends;  // bubbles shown, reaction, coins, jar and tip, back or ending, day over
    };
    // The first four steps shorten as the seal rises: look takes 71, 57, 43 and 29 frames for
    // seals 0 to 3. The last two take 61 frames whatever the seal. Seal 7 repeats the row of seal
    // 3, so values above it are clamped.
    const Case cases[] = {{0, {71, 102, 148, 179, 240, 301}},
                          {1, {57, 82, 119, 144, 205, 266}},
                          {2, {43, 62, 90, 109, 170, 231}},
                          {3, {29, 42, 61, 74, 135, 196}},
                          {7, {29, 42, 61, 74, 135, 196}}};
    for (const auto& c : cases) {
        std::vector<int> ends;
        int frame = 0;
        for (ServeStep step : steps) {
            // The extra 1 is the frame on which the count passes the length. With seal 0, look has
            // length 70 and ends on frame 71, then bubbles has length 30 and ends on 71 + 31 =
            // 102.
            frame += GiveOrderScreen::stepLengthFor(step, c.seal) + 1;
            ends.push_back(frame);
        }
        EXPECT_EQ(ends, c.ends) << "seal " << c.seal;
    }
}

TEST(ServingPace, TheTipJarFillsByTheDaysTips) {
    struct Case {
        long cents;
        int frame;
    };
    // Frame 1 is kept for no tips at all. Frame 2 covers 1 to 600 cents, each later frame covers
    // 300 more, and from 2701 cents the jar stays on frame 10. Each limit belongs to the lower
    // frame, so 600 still shows frame 2 and 601 shows frame 3.
    const Case cases[] = {{0, 1},   {1, 2},    {600, 2},   {601, 3},   {900, 3},
                          {901, 4}, {2700, 9}, {2701, 10}, {3000, 10}, {99999, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(GiveOrderScreen::jarFrameFor(c.cents), c.frame) << c.cents;
    }
}

TEST(ServingPace, BackgroundByTimeOfDay) {
    EXPECT_EQ(TakeOrderScreen::backgroundFrameFor(0), 1);
    // The limits 6750 and 8820 are inclusive: the background changes one tick after each.
    EXPECT_EQ(TakeOrderScreen::backgroundFrameFor(6750), 1);
    EXPECT_EQ(TakeOrderScreen::backgroundFrameFor(6751), 2);
    EXPECT_EQ(TakeOrderScreen::backgroundFrameFor(8820), 2);
    EXPECT_EQ(TakeOrderScreen::backgroundFrameFor(8821), 3);
}

class ServiceArt : public tacoGame::testing::StageFixture {};

TEST_F(ServiceArt, TicketAndCloseUpsKeepTheirContracts) {
    using host::test::ArtKindOf;
    // The ids double as frame labels, so an item added to the game's orders needs its label in the
    // slot, the bubble item and the extras alike.
    const std::vector<std::string> items = {
        "hard",      "beef",    "pintobeans", "cheese",    "lettuce",   "tomatoes",
        "sourcream", "mild",    "onions",     "guacamole", "chicken",   "whiterice",
        "soft",      "hot",     "jalapenos",  "nacho",     "pita",      "pork",
        "verde",     "peppers", "blackbeans", "steak",     "brownrice", "special"};
    host::test::ArtContract slot;
    for (const auto& id : items) {
        slot.labels.emplace_back(id, 0);
    }
    slot.children = {{"extras", ArtKindOf::Clip}};
    EXPECT_ART_CONTRACT(runtime->art(), "ticket_slot", slot);
    // The ticket slot and the bubble item share one contract, so a label missing from either
    // symbol fails.
    EXPECT_ART_CONTRACT(runtime->art(), "bubble_item", slot);
    host::test::ArtContract extras;
    // Only the labels are copied, because the extras clip is itself the nested child and is not
    // required to hold another.
    extras.labels = slot.labels;
    EXPECT_ART_CONTRACT(runtime->art(), "service_item_extras", extras);

    host::test::ArtContract ticket;
    ticket.children = {{"number_txt", ArtKindOf::Text}};
    // Toppings are numbered 0 to 6, while the stars further down are numbered 1 to 5.
    for (int i = 0; i < 7; ++i) {
        ticket.children.push_back({"topping" + std::to_string(i), ArtKindOf::Clip});
        ticket.children.push_back({"topping" + std::to_string(i) + "/extras", ArtKindOf::Clip});
    }
    EXPECT_ART_CONTRACT(runtime->art(), "ticketMC", ticket);

    host::test::ArtContract take;
    // A slash leads into a nested clip, so renaming or regrouping a clip on the way breaks the
    // path even when the last part keeps its name.
    take.children = {{"customer_holder", ArtKindOf::Clip},
                     {"bubble", ArtKindOf::Clip},
                     {"bubble/clip/extras", ArtKindOf::Clip},
                     {"customername_txt", ArtKindOf::Text},
                     {"stars/currentseal", ArtKindOf::Clip},
                     {"stars/award", ArtKindOf::Clip},
                     {"bg", ArtKindOf::Clip},
                     {"pelton/hat_front", ArtKindOf::Clip},
                     {"pelton/hat_back", ArtKindOf::Clip},
                     {"nolla/hat_front", ArtKindOf::Clip},
                     {"nolla/hat_back", ArtKindOf::Clip}};
    for (int i = 1; i <= 5; ++i) {
        take.children.push_back({"stars/star" + std::to_string(i), ArtKindOf::Clip});
    }
    EXPECT_ART_CONTRACT(runtime->art(), "takeOrderMC", take);
    host::test::ArtContract bubble;
    // These two labels are tied to frames 1 and 2, so swapping them in the artwork fails.
    bubble.labels = {{"normal", 1}, {"closer", 2}};
    EXPECT_ART_CONTRACT(runtime->art(), "takeorder_bubble", bubble);
    // Both workers must offer the same labels, so that either one can stand in the close-up and be
    // sent to a pose by the same name.
    for (const char* w : {"takeorder_worker_pelton", "takeorder_worker_nolla"}) {
        host::test::ArtContract worker;
        worker.labels = {{"starttakeorder", 0}, {"takeorder", 0}};
        EXPECT_ART_CONTRACT(runtime->art(), w, worker);
    }
    for (const char* w : {"giveorder_worker_pelton", "giveorder_worker_nolla"}) {
        host::test::ArtContract worker;
        worker.labels = {{"giveorder", 0}, {"turnaround", 0}};
        EXPECT_ART_CONTRACT(runtime->art(), w, worker);
    }

    host::test::ArtContract give;
    give.children = {{"burger_holder", ArtKindOf::Clip},
                     {"customer_holder", ArtKindOf::Clip},
                     {"customername_txt", ArtKindOf::Text},
                     {"stars/award/seal", ArtKindOf::Clip},
                     {"stars/ribbon", ArtKindOf::Clip},
                     {"stars/fireworks", ArtKindOf::Clip},
                     {"bg", ArtKindOf::Clip},
                     {"tips", ArtKindOf::Clip},
                     {"tipjar/clip/coins", ArtKindOf::Clip},
                     {"starburst/burst/money", ArtKindOf::Text},
                     {"bubbles/perfect", ArtKindOf::Clip}};
    // Each of the four scores has its own clip with a text field of the same name, score_txt, and
    // only the parent clip in the path tells them apart.
    for (const char* b : {"order_score", "grill_score", "build_score", "total_score"}) {
        give.children.push_back({std::string("bubbles/") + b + "/score_txt", ArtKindOf::Text});
    }
    EXPECT_ART_CONTRACT(runtime->art(), "giveOrderMC", give);
    host::test::ArtContract coins;
    // Ten frames match the highest frame jarFrameFor returns.
    coins.frames = 10;
    EXPECT_ART_CONTRACT(runtime->art(), "tipjar_coins", coins);
    host::test::ArtContract tips;
    tips.frames = 6;
    EXPECT_ART_CONTRACT(runtime->art(), "giveorder_tips", tips);
    host::test::ArtContract bubbles;
    // The length comes from the clip's class, which keeps its frame constants and the artwork in
    // step.
    bubbles.frames = giveorder_scorebubbles_183::lastFrame;
    bubbles.labels = {{"reveal", 0}};
    EXPECT_ART_CONTRACT(runtime->art(), "giveorder_scorebubbles_183", bubbles);
    host::test::ArtContract perfect;
    perfect.labels = {{"fireworks", 0}};
    EXPECT_ART_CONTRACT(runtime->art(), "scorebubble_perfect", perfect);
}

TEST_F(ServiceArt, TheScoreBubblesFireTheirScriptsWhereverPlaced) {
    buildDay(2);
    auto& bubbles = host::requirePart<host::MovieClip>(*game->giveOrderScreen->clip, "bubbles");
    // The clip placed inside the screen must be an object of the scripted class. A plain MovieClip
    // would play the same frames without the scripts in that class.
    ASSERT_NE(dynamic_cast<giveorder_scorebubbles_183*>(&bubbles), nullptr);
    auto& perfect = host::requirePart<host::MovieClip>(bubbles, "perfect");
    // Playback is started before the screen joins the stage, and the ticks are counted from here.
    bubbles.gotoAndPlay("reveal");
    game->gameStage->addChild(game->giveOrderScreen->clip);
    // One frame fewer than the target is enough because playback already stands on its first
    // frame: to reach frame n it takes n - 1 ticks.
    ticks(giveorder_scorebubbles_183::fireworksFrame - 1);
    EXPECT_EQ(bubbles.currentFrame(), giveorder_scorebubbles_183::fireworksFrame);
    // The nested clip was never started by the test, so its playing here shows that the script of
    // this frame ran.
    EXPECT_TRUE(perfect.isPlaying());
    // These ticks carry playback to the end. The clip must then rest on its last frame, since
    // looping would start the reveal over.
    ticks(30);
    EXPECT_EQ(bubbles.currentFrame(), giveorder_scorebubbles_183::lastFrame);
    EXPECT_FALSE(bubbles.isPlaying());
}

TEST_F(ServiceArt, AServeWithoutAWaitingCustomerRecordsNothingAndEndsOnTheNextUpdate) {
    buildDay(2);
    startDay();
    ticks(10);
    auto& user = *game->userData;
    // Read before the transition, because a serve would be recorded as the station opens.
    const auto tipsBefore = user.getTipsToday();
    // The station is opened directly, with no ticket dropped on a tray, so there is no customer to
    // serve.
    game->hud->startTransition(tacoGame::StationId::giveOrder);
    // The loop stops as soon as the station is active, and the limit of 12 ticks turns a
    // transition that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 12 && !game->giveOrderScreen->isActive(); ++i) {
        ticks(1);
    }
    ASSERT_TRUE(game->giveOrderScreen->isActive());
    EXPECT_EQ(user.getTipsToday(), tipsBefore);
    // The serve ends on the station's next update, as the end of the tip count does: back to
    // the build station, or on to the day's end when the lineup is used up.
    ticks(2);
    const ServeStep step = game->giveOrderScreen->currentStep;
    EXPECT_TRUE(step == ServeStep::returning || step == ServeStep::ending)
        << tacoGame::serveStepText(step);
    // Checked a second time, since the steps after opening must not add a tip either.
    EXPECT_EQ(user.getTipsToday(), tipsBefore);
}

}  // namespace
