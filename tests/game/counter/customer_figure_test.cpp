// The customer figure: the rig's art contract, its parts for every roster customer, filling and
// emptying a rig, and the frame scripts that drive the faces.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/ArtLibrary.h"
#include "host/DisplayObjectContainer.h"
#include "host/MovieClip.h"
#include "host/Runtime.h"
#include "host/Stage.h"
#include "host/testing/ArtContract.h"
#include "quendral/api/utils/Tracer.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "top/customerMC.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;

// Every test makes its own rigs from one loaded art library and collects the tracer's output in
// lines, so that it can check which messages filling or emptying a rig gives, or that there are
// none.
class CustomerFigure : public ::testing::Test {
  protected:
    // The art is loaded once for a whole suite. FigureScripts inherits this pair, so its suite
    // loads the library anew after the other has released it.
    static void SetUpTestSuite() {
        lib = std::make_unique<host::ArtLibrary>();
        customerMC::bindTo(*lib);
        lib->loadDirectory(std::string(TAQUERIA_ASSETS_DIR) + "/art");
    }
    static void TearDownTestSuite() { lib.reset(); }

    void SetUp() override {
        quendral::Tracer::setOutput(&out);
        quendral::Tracer::setLevel(quendral::Tracer::ALL);
    }
    void TearDown() override {
        // The tracer keeps pointing at this fixture's output until told otherwise, and the fixture
        // dies after each test, so the output has to be cleared here.
        quendral::Tracer::clearOutput(&out);
        quendral::Tracer::setLevel(quendral::Tracer::OFF);
    }

    std::shared_ptr<customerMC> rig() const {
        auto r = std::dynamic_pointer_cast<customerMC>(lib->createClip("customerMC"));
        // EXPECT is used because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_NE(r, nullptr) << "customerMC is not bound to its class";
        return r;
    }
    // Gives the part that fills a holder, or null when the holder is missing or empty or its first
    // child is not a movie clip.
    static host::MovieClip* part(host::MovieClip& r, const char* holder) {
        auto* box = r.child<host::DisplayObjectContainer>(holder);
        if (box == nullptr || box->numChildren() == 0) {
            return nullptr;
        }
        return dynamic_cast<host::MovieClip*>(box->getChildAt(0));
    }
    static int frameOf(host::MovieClip& r, const char* holder) {
        auto* p = part(r, holder);
        // Frames count from 1, so -1 cannot be mistaken for a real frame and a missing part fails
        // the comparison.
        return p == nullptr ? -1 : p->currentFrame();
    }

    static inline std::unique_ptr<host::ArtLibrary> lib;
    host::Stage stage{640, 480, 30};
    std::vector<std::string> lines;
    host::DebugOutput out{[this](std::string_view l) { lines.emplace_back(l); }};
};

TEST_F(CustomerFigure, RigHasItsLabelsStopsAndHolders) {
    ArtContract c;
    c.frames = customerMC::totalFrameCount;
    c.labels = {{"walk", 10},          {"stand", 45},      {"takeorder", 323},
                {"look", 395},         {"overjoyed", 435}, {"happy", 482},
                {"decent", 529},       {"worried", 589},   {"upset", 667},
                {"pissed", 762},       {"chewgum", 817},   {"watchtv", 905},
                {"readpaper", 991},    {"playgame", 1177}, {"dance", 1253},
                {"drinkcoffee", 1294}, {"portrait", 1511}, {"overjoyedposter", 1512}};
    for (const CustomerHolder& h : customerHolders) {
        // The holders must be there on frames from all over the timeline, since a holder absent
        // from one action would take its part out of view. Besides frame 1 these are the starts of
        // walk, stand, overjoyed, drinkcoffee and overjoyedposter.
        for (int frame : {1, 10, 45, 435, 1294, 1512}) {
            c.children.push_back({std::string(h.holder), ArtKindOf::Clip, frame});
        }
    }
    EXPECT_ART_CONTRACT(*lib, "customerMC", c);

    // One-shots and stills stop on their last frame; loops do not stop.
    auto r = rig();
    stage.tick();  // a new clip spends its first tick where it is
    // Each number is the frame before the next label, so 434 ends "look" and 481 ends "overjoyed".
    // Starting one frame earlier and ticking once shows that the stop works when the clip plays
    // into it. The rig is not on the stage, yet it advances with the tick.
    for (int last : {434, 481, 528, 588, 666, 761, 816}) {
        r->gotoAndPlay(last - 1);
        stage.tick();
        EXPECT_EQ(r->currentFrame(), last);
        EXPECT_FALSE(r->isPlaying()) << last;
    }
    // A still is a single frame, so it must stop on arrival, without a tick.
    for (const char* still : {"portrait", "overjoyedposter"}) {
        r->gotoAndPlay(still);
        EXPECT_FALSE(r->isPlaying()) << still;
    }
}

// Every roster customer, with either worker chosen (entry 37 is the worker not chosen), fills a
// rig completely: every holder holds one part named "clip" with the frames the scripts use.
TEST_F(CustomerFigure, EveryCustomerFillsARigWithEitherWorker) {
    // This runtime and game serve the customer names and the worker's choice; the rigs and parts
    // come from the suite's library. The debug output is swallowed.
    host::RuntimeConfig config;
    config.debug = host::DebugOutput([](std::string_view) {});
    host::Runtime runtime(std::move(config));
    tacoGame::GameModule game(runtime);
    game.createDataObjects();
    // Holders whose parts are switched by frame, with the number of frames each part must have.
    // The other holders are checked for their single part only.
    const std::map<std::string, int> partFrames = {{"eyes", 10},      {"mouth", 22},
                                                   {"front_shoe", 3}, {"back_shoe", 3},
                                                   {"fronthand", 2},  {"backhand", 3}};
    for (const char* worker : {"pelton", "nolla"}) {
        game.userData->whichCharacter = worker;
        std::set<std::string> names;
        for (int n = 1; n <= game.customerData->getCustomerTotal(); ++n) {
            const std::string clipName = game.customerData->getCustomerClipName(n);
            names.insert(clipName);
            auto r = rig();
            // A thrown error ends the test here, since the checks below need a filled rig.
            ASSERT_NO_THROW(setupCustomerModel(*lib, *r, clipName)) << n << " " << clipName;
            for (const CustomerHolder& h : customerHolders) {
                auto* box = r->child<host::DisplayObjectContainer>(h.holder);
                ASSERT_NE(box, nullptr);
                ASSERT_EQ(box->numChildren(), 1) << clipName << " " << h.holder;
                auto* p = box->getChildAt(0);
                EXPECT_EQ(p->name(), "clip");
                // The symbol is built from the customer's name and the holder's suffix, as in
                // "customer_Bald_eyes" for the eyes of a customer named Bald.
                EXPECT_EQ(p->symbolName(), "customer_" + clipName + std::string(h.suffix));
                if (auto it = partFrames.find(std::string(h.holder)); it != partFrames.end()) {
                    auto* clip = dynamic_cast<host::MovieClip*>(p);
                    ASSERT_NE(clip, nullptr);
                    EXPECT_EQ(clip->totalFrames(), it->second) << clipName << " " << h.holder;
                }
            }
            auto* body = part(*r, "body");
            ASSERT_NE(body, nullptr);
            // The logo sits inside the body part, not in a holder of its own, so it is checked
            // apart from the loop above.
            auto* logo = body->child<host::MovieClip>("logo");
            ASSERT_NE(logo, nullptr) << clipName;
            EXPECT_EQ(logo->totalFrames(), 2);
        }
        // The set drops duplicates, so 54 means that no two entries share a clip name. The next
        // check covers the one entry that follows the chosen worker.
        EXPECT_EQ(names.size(), 54u) << worker;
        EXPECT_TRUE(names.count(std::string(worker) == "pelton" ? "Wynna" : "Corvin"));
    }
}

// The parts come from one table of looks: every customer's colours differ from every other's.
TEST_F(CustomerFigure, CustomersLookDifferent) {
    std::ifstream in(std::string(TAQUERIA_ASSETS_DIR) + "/art/customers.json");
    const auto doc = nlohmann::json::parse(in);
    const auto& table = doc.at("families").at(0).at("table");
    // One row more than the 54 names seen with either worker, because the two workers' choices
    // each bring in a name that the other lacks.
    ASSERT_EQ(table.size(), 55u);
    std::set<std::string> looks;
    for (const auto& row : table) {
        // Skin, hair and shirt count together: two customers may share one or two of these
        // colours, but not all three.
        looks.insert(row.at("skin").get<std::string>() + row.at("hair").get<std::string>() +
                     row.at("shirt").get<std::string>());
    }
    EXPECT_EQ(looks.size(), table.size());
}

TEST_F(CustomerFigure, FillWithoutHairAndEmptyingTwice) {
    // A library of its own keeps the made-up customer out of the art that the other tests share.
    host::ArtLibrary small;
    customerMC::bindTo(small);
    small.loadDirectory(std::string(TAQUERIA_ASSETS_DIR) + "/art");
    std::string parts = R"({"symbols": {)";
    bool first = true;
    // Ten part suffixes, with none for the hair at the front or back, make a customer whose hair
    // symbols do not exist.
    for (const char* suffix : {"_body", "_head", "_eyes", "_mouth", "_neck", "_foot", "_hand",
                               "_hand2", "_upperarm", "_forearm"}) {
        // All parts get 22 frames, as many as the mouth needs, so the face scripts have the frames
        // they ask for.
        parts +=
            std::string(first ? "" : ",") + "\"customer_Bald" + suffix + "\": {\"frames\": 22}";
        first = false;
    }
    small.loadText(parts + "}}", "bald.json");
    auto r = std::dynamic_pointer_cast<customerMC>(small.createClip("customerMC"));
    ASSERT_NE(r, nullptr);
    setupCustomerModel(small, *r, "Bald");
    EXPECT_EQ(part(*r, "hair"), nullptr);
    EXPECT_EQ(part(*r, "back_hair"), nullptr);
    EXPECT_NE(part(*r, "eyes"), nullptr);
    // Missing hair is allowed: its holders stay empty and no message is written.
    EXPECT_TRUE(lines.empty());

    // The rig is set playing first so that the stop made by emptying it can be seen.
    r->gotoAndPlay("walk");
    destroyCustomerModel(*r);
    EXPECT_FALSE(r->isPlaying());
    EXPECT_TRUE(lines.empty());
    for (const CustomerHolder& h : customerHolders) {
        EXPECT_EQ(r->child<host::DisplayObjectContainer>(h.holder)->numChildren(), 0);
    }
    // The second emptying finds nothing to remove. It reports that in one line and does not throw.
    destroyCustomerModel(*r);
    EXPECT_EQ(lines, std::vector<std::string>{"Error removing parts of customer"});
}

// A holder found empty ends the mandatory removals there; the hair is still taken off.
TEST_F(CustomerFigure, EmptyingStopsAtTheFirstEmptyHolder) {
    auto r = rig();
    setupCustomerModel(*lib, *r, "Sakeo");
    // The neck lies in the middle of the removal order, so the test sees both sides: the head
    // comes before it and is gone, the front shoe comes after it and stays.
    r->child<host::DisplayObjectContainer>("neck")->removeChildAt(0);
    destroyCustomerModel(*r);
    EXPECT_EQ(lines, std::vector<std::string>{"Error removing parts of customer"});
    EXPECT_EQ(part(*r, "head"), nullptr);
    EXPECT_NE(part(*r, "front_shoe"), nullptr);  // after the neck: kept
    EXPECT_EQ(part(*r, "hair"), nullptr);
    EXPECT_EQ(part(*r, "back_hair"), nullptr);
}

// Adds a filled rig that is on the stage and has used up its first tick, so from a label on,
// ticks(n) moves it exactly n frames unless a script jumps or stops it.
class FigureScripts : public CustomerFigure {
  protected:
    void SetUp() override {
        CustomerFigure::SetUp();
        r = rig();
        setupCustomerModel(*lib, *r, "Brisley");
        stage.addChild(r);
        stage.tick();  // a new clip spends its first tick where it is
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            stage.tick();
        }
    }
    std::shared_ptr<customerMC> r;
};

TEST_F(FigureScripts, TakeOrderTalksInA72FrameLoop) {
    r->gotoAndPlay("takeorder");
    EXPECT_EQ(r->currentFrame(), 323);
    ticks(5);  // 328
    EXPECT_EQ(frameOf(*r, "mouth"), 15);
    // From 328 this takes 66 ticks to reach 394, where the script jumps back to 323 and closes the
    // mouth to frame 1.
    ticks(394 - 328);
    EXPECT_EQ(r->currentFrame(), 323);  // 394 played on from the label
    EXPECT_EQ(frameOf(*r, "mouth"), 1);
    // Frame 394's script moves to 323 within the same tick, so one loop takes 71 ticks.
    ticks(71);
    EXPECT_EQ(r->currentFrame(), 323);
    EXPECT_TRUE(r->isPlaying());
}

TEST_F(FigureScripts, StandFromMidStepResetsShoesAndHands) {
    r->gotoAndPlay("walk");
    ticks(7);  // frame 17: the back shoe is mid-step
    EXPECT_EQ(frameOf(*r, "back_shoe"), 2);
    // No tick follows: the script of the frame jumped to must itself put all six parts back to
    // frame 1, or a step broken off would leave a shoe bent while standing.
    r->gotoAndPlay("stand");
    for (const char* p : {"front_shoe", "back_shoe", "fronthand", "backhand", "mouth", "eyes"}) {
        EXPECT_EQ(frameOf(*r, p), 1) << p;
    }
}

TEST_F(FigureScripts, WalkStepsTheShoesAndLoops) {
    r->gotoAndPlay("walk");
    struct Row {
        int frame, back, front;
    };
    // The back shoe goes through 2, 3, 2, 1 at frames 15, 20, 22 and 23, and the front shoe does
    // the same 15 frames later, at 30, 35, 37 and 38.
    const Row rows[] = {{15, 2, 1}, {20, 3, 1}, {22, 2, 1}, {23, 1, 1},
                        {30, 1, 2}, {35, 1, 3}, {37, 1, 2}, {38, 1, 1}};
    for (const Row& row : rows) {
        // Ticks only the distance to the next row, first 15 - 10 = 5, so the rows must be in
        // rising order and stay below frame 40.
        ticks(row.frame - r->currentFrame());
        ASSERT_EQ(r->currentFrame(), row.frame);
        EXPECT_EQ(frameOf(*r, "back_shoe"), row.back) << row.frame;
        EXPECT_EQ(frameOf(*r, "front_shoe"), row.front) << row.frame;
    }
    // Two ticks lead from 38 to 40, whose script jumps back to the label at 10 within the same
    // tick.
    ticks(40 - 38);
    EXPECT_EQ(r->currentFrame(), 10);
}

TEST_F(FigureScripts, ReactionsEndOnTheirFace) {
    r->gotoAndPlay("overjoyed");
    // It takes 46 ticks to get from 435 to 481; the five more show that the figure stays there.
    ticks(481 - 435 + 5);
    EXPECT_EQ(r->currentFrame(), 481);
    EXPECT_FALSE(r->isPlaying());
    EXPECT_EQ(frameOf(*r, "mouth"), 11);
    EXPECT_EQ(frameOf(*r, "eyes"), 8);
    EXPECT_EQ(frameOf(*r, "fronthand"), 2);
    EXPECT_EQ(frameOf(*r, "backhand"), 2);

    // Blinks: the worried face's first blink ends on eyes 9, its second on eyes 5.
    r->gotoAndPlay("worried");
    // Traced by frame: eyes 2 at 599, 3 at 600 and 9 at 603. The 29 ticks further down lead to
    // 632, four frames after 628, where the second blink has ended on 5.
    ticks(599 - 589);
    EXPECT_EQ(frameOf(*r, "eyes"), 2);
    ticks(1);
    EXPECT_EQ(frameOf(*r, "eyes"), 3);
    ticks(3);
    EXPECT_EQ(frameOf(*r, "eyes"), 9);
    ticks(628 + 4 - 603);
    EXPECT_EQ(frameOf(*r, "eyes"), 5);
}

TEST_F(FigureScripts, LongBlinkAndCoffeeHand) {
    r->gotoAndPlay("drinkcoffee");
    // The hands are set by the label's own frame, so they are right before the first tick.
    EXPECT_EQ(frameOf(*r, "backhand"), 2);
    EXPECT_EQ(frameOf(*r, "fronthand"), 1);
    // The 61 ticks lead to 1355, where the eyes start to close. They are still on 3 at 1358, then
    // open through 2 at 1359 to 1 at 1360.
    ticks(1355 - 1294);
    EXPECT_EQ(frameOf(*r, "eyes"), 2);
    ticks(3);  // 1358: still closed in a long blink
    EXPECT_EQ(frameOf(*r, "eyes"), 3);
    ticks(1);
    EXPECT_EQ(frameOf(*r, "eyes"), 2);
    ticks(1);
    EXPECT_EQ(frameOf(*r, "eyes"), 1);
    // The 150 ticks lead to 1510, whose script starts the coffee loop again at 1294.
    ticks(1510 - 1360);
    EXPECT_EQ(r->currentFrame(), 1294);
}

TEST_F(FigureScripts, StillsShowAWholeFace) {
    // This still comes first on purpose of the check below: it leaves the mouth on 11 and the eyes
    // on 8, so the portrait has to reset the parts and cannot pass by finding them on frame 1
    // already.
    r->gotoAndStop("overjoyedposter");
    EXPECT_EQ(frameOf(*r, "mouth"), 11);
    EXPECT_EQ(frameOf(*r, "eyes"), 8);
    r->gotoAndStop("portrait");
    for (const char* p : {"front_shoe", "back_shoe", "fronthand", "backhand", "mouth", "eyes"}) {
        EXPECT_EQ(frameOf(*r, p), 1) << p;
    }
}

// Rigs placed inside other art are made by the class too.
TEST_F(CustomerFigure, PlacedRigsRunTheScripts) {
    host::ArtLibrary l;
    customerMC::bindTo(l);
    l.loadDirectory(std::string(TAQUERIA_ASSETS_DIR) + "/art");
    // A symbol with a rig as its named child. The library builds that child itself, so the cast
    // below shows that the binding to customerMC also holds for nested clips, not just for
    // createClip("customerMC").
    l.loadText(
        R"({"symbols": {"holder_of_rig": {"children": [{"symbol": "customerMC", "name": "fig"}]}}})",
        "placed.json");
    auto holder = l.createClip("holder_of_rig");
    EXPECT_NE(dynamic_cast<customerMC*>(holder->getChildByName("fig")), nullptr);
}

}  // namespace
