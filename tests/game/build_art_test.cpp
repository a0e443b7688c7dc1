// The art contracts of the build station, the taco and its pile: names, labels and named
// children the code drives, and the geometry that decides results (bins below the release line,
// holders at the origin, queue slots right to left, opaque pieces and meat whose outline is the
// same on every frame).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/ArtLibrary.h"
#include "host/BitmapData.h"
#include "host/MovieClip.h"
#include "host/Stage.h"
#include "host/TextField.h"
#include "host/testing/ArtContract.h"
#include "support/ArtSuite.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/managers/MeatManager.h"
#include "tacoGame/models/SauceBottle.h"
#include "tacoGame/models/Ticket.h"
#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/screens/BuildScreen.h"

namespace {

using host::test::ArtContract;
using host::test::ArtKindOf;
using tacoGame::BuildScreen;

class BuildArt : public gametest::ArtSuite {
  protected:
    // The pixels a clip's frame covers, drawn with its registration at (x, y).
    static std::set<std::pair<int, int>> covered(host::MovieClip& clip, int frame, double x,
                                                 double y, int w, int h, bool& partial) {
        clip.gotoAndStop(frame);
        host::BitmapData bmp(w, h, true, 0);
        bmp.draw(clip, host::Matrix::compose(x, y, 1, 1, 0));
        std::set<std::pair<int, int>> pixels;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const auto a = bmp.alphaAt(i, j);
                if (a == 255) {
                    pixels.insert({i, j});
                } else if (a != 0) {
                    partial = true;
                }
            }
        }
        return pixels;
    }
};

TEST_F(BuildArt, StationHasItsBinsLayersButtonsAndQueue) {
    ArtContract screen;
    for (std::string_view id : BuildScreen::toppingTypes) {
        const std::string bin = "bin_" + std::string(id);
        screen.children.push_back({bin, ArtKindOf::Clip});
        screen.children.push_back({bin + "/hitclip", ArtKindOf::Clip});
    }
    for (const char* c : {"bottleholder", "topholder", "tacoholder", "finish_btn", "throwaway_btn",
                          "throwaway_btn/hitclip", "throwaway_btn/handle", "queue", "queue/btn",
                          "queue/icon", "queue/viewMC", "queue/titleMC"}) {
        screen.children.push_back({c, ArtKindOf::Clip});
    }
    for (int k = 1; k <= 6; ++k) {
        const std::string slot = "queue/taco_" + std::to_string(k);
        screen.children.push_back({slot, ArtKindOf::Clip});
        screen.children.push_back({slot + "/label_txt", ArtKindOf::Text});
    }
    EXPECT_ART_CONTRACT(*lib, "buildScreenMC", screen);

    auto clip = lib->createClip("buildScreenMC");
    for (std::string_view id : BuildScreen::toppingTypes) {
        auto* bin = clip->child<host::MovieClip>("bin_" + std::string(id));
        ArtContract tub;
        tub.labels = {
            {"locked", 0}, {"unlocked", 0}, {"clicked", 0}, {"rollover", 0}, {"rollout", 0}};
        EXPECT_ART_CONTRACT(*lib, bin->symbolName(), tub);
        // A spoon released over a bin goes back: every bin lies below the release line, and
        // the spoon's spot lies inside it.
        const host::Rect r = bin->getBounds(clip.get());
        EXPECT_GT(r.y, BuildScreen::binLineY) << id;
        EXPECT_TRUE(r.contains({bin->x() + 34, bin->y() + 14})) << id;
    }
    for (const char* holder : {"tacoholder", "topholder"}) {
        const auto* h = clip->getChildByName(holder);
        EXPECT_EQ(h->x(), 0);
        EXPECT_EQ(h->y(), 0);
        EXPECT_EQ(h->scaleX(), 1);
        EXPECT_EQ(h->scaleY(), 1);
    }
    // The taco and spoons above the shelf layer, the spoons above the taco.
    EXPECT_LT(clip->getChildIndex(*clip->getChildByName("bottleholder")),
              clip->getChildIndex(*clip->getChildByName("tacoholder")));
    EXPECT_EQ(clip->getChildAt(clip->numChildren() - 1), clip->getChildByName("topholder"));

    ArtContract handle;
    handle.frames = 2;
    EXPECT_ART_CONTRACT(*lib, clip->find("throwaway_btn/handle")->symbolName(), handle);
    EXPECT_GE(clip->child<host::MovieClip>("throwaway_btn")->totalFrames(), 2);
}

// The ticket hangs above the stations, read while building: it must leave Finish and the trash
// in sight and clickable, or day 1's training could not go past its Finish step.
TEST_F(BuildArt, FinishAndTrashLieClearOfTheTicketOnTheHanger) {
    auto station = lib->createClip("buildScreenMC");
    auto ticket = lib->createClip("ticketMC");
    ticket->setX(tacoGame::Ticket::hangerX);
    ticket->setY(tacoGame::Ticket::hangerY);
    ticket->setScaleX(tacoGame::Ticket::hangerScale);
    ticket->setScaleY(tacoGame::Ticket::hangerScale);
    host::Stage stage(640, 480, 30);
    stage.addChild(station);
    stage.addChild(ticket);  // the HUD's ticket holder lies at the stage's origin
    const host::Rect hanging = ticket->getBounds(&stage);
    for (const char* name : {"finish_btn", "throwaway_btn"}) {
        const host::Rect button = station->child<host::MovieClip>(name)->getBounds(&stage);
        EXPECT_FALSE(button.isEmpty()) << name;
        EXPECT_FALSE(button.intersects(hanging))
            << name << " " << button.x << "," << button.y << " " << button.width << "x"
            << button.height << "; ticket " << hanging.x << "," << hanging.y << " " << hanging.width
            << "x" << hanging.height;
    }
    const host::Rect finish = station->child<host::MovieClip>("finish_btn")->getBounds(&stage);
    const host::Rect trash = station->child<host::MovieClip>("throwaway_btn")->getBounds(&stage);
    EXPECT_FALSE(finish.intersects(trash));
}

TEST_F(BuildArt, QueueSlotsLieRightToLeftOneSixthOfThePanelEach) {
    auto clip = lib->createClip("buildScreenMC");
    auto* queue = clip->child<host::MovieClip>("queue");
    const double w = queue->getBounds(queue).width;
    const double s = w / 6;
    EXPECT_DOUBLE_EQ(w, 300);
    for (int k = 1; k <= 6; ++k) {
        auto* slot = queue->child<host::MovieClip>("taco_" + std::to_string(k));
        EXPECT_DOUBLE_EQ(slot->x(), w - s * k) << k;
        EXPECT_LE(slot->getBounds(slot).width, s) << k;
        ArtContract labels;
        labels.labels = {{"hard", 0}, {"soft", 0}, {"pita", 0}};
        EXPECT_ART_CONTRACT(*lib, slot->symbolName(), labels);
    }
    ArtContract icon;
    icon.labels = {{"view", 0}, {"close", 0}};
    EXPECT_ART_CONTRACT(*lib, queue->getChildByName("icon")->symbolName(), icon);
}

TEST_F(BuildArt, SpoonBottlesTrayAndShells) {
    ArtContract spoon;
    spoon.labels = {{"pour", 0}, {"pouring", 0}, {"release", 0}, {"up", 0}};
    spoon.children = {{"holder", ArtKindOf::Clip},       {"holder/inside", ArtKindOf::Clip},
                      {"masker", ArtKindOf::Clip},       {"icon", ArtKindOf::Clip},
                      {"timer", ArtKindOf::Clip},        {"timer/inside", ArtKindOf::Clip},
                      {"timer/masker", ArtKindOf::Clip}, {"timer_txt", ArtKindOf::Text}};
    EXPECT_ART_CONTRACT(*lib, "spoonMC", spoon);
    auto clip = lib->createClip("spoonMC");
    // "pour" runs on into "pouring" and stops there; "release" runs on into "up".
    host::Stage stage(640, 480, 30);
    stage.addChild(clip);
    clip->gotoAndPlay("pour");
    for (int i = 0; i < 10; ++i) {
        stage.tick();
    }
    EXPECT_EQ(clip->currentLabel(), "pouring");
    clip->gotoAndPlay("release");
    for (int i = 0; i < 10; ++i) {
        stage.tick();
    }
    EXPECT_EQ(clip->currentLabel(), "up");
    auto* inside = clip->findAs<host::MovieClip>("holder/inside");
    for (std::string_view id : BuildScreen::toppingTypes) {
        EXPECT_TRUE(inside->hasLabel(id)) << id;
    }
    ArtContract icon;
    icon.labels = {{"start", 0}, {"none", 0}, {"up", 0}};
    EXPECT_ART_CONTRACT(*lib, clip->getChildByName("icon")->symbolName(), icon);

    for (const auto& spot : tacoGame::bottleSpots) {
        ArtContract bottle;
        bottle.labels = {{"static", 0}, {"squeeze", 0}};
        bottle.children = {{"icon", ArtKindOf::Clip}, {"timer_txt", ArtKindOf::Text}};
        EXPECT_ART_CONTRACT(*lib, "sauce_" + std::string(spot.sauce), bottle);
    }
    EXPECT_ART_CONTRACT(*lib, "foodtrayMC", ArtContract{});
    EXPECT_ART_CONTRACT(*lib, "foodtrayticketMC", ArtContract{});
    for (const char* shell : {"hard", "soft", "pita"}) {
        ArtContract back;
        back.labels = {{"closedempty", 0}, {"open", 0}, {"close", 0}};
        EXPECT_ART_CONTRACT(*lib, std::string("taco_") + shell, back);
        ArtContract lid;
        lid.labels = {{"closed", 0}, {"open", 0}, {"close", 0}};
        EXPECT_ART_CONTRACT(*lib, std::string("taco_") + shell + "_close", lid);
    }
}

// Two items can share a colour, so every bin and bottle names its item as the ticket does.
TEST_F(BuildArt, BinsAndBottlesCarryTheirItemsShownName) {
    auto station = lib->createClip("buildScreenMC");
    std::vector<std::pair<std::string, std::string_view>> labelled;
    for (std::string_view id : BuildScreen::toppingTypes) {
        labelled.emplace_back(
            station->child<host::MovieClip>("bin_" + std::string(id))->symbolName(), id);
    }
    for (const auto& spot : tacoGame::bottleSpots) {
        labelled.emplace_back("sauce_" + std::string(spot.sauce), spot.sauce);
    }
    for (const auto& [symbol, id] : labelled) {
        auto clip = lib->createClip(symbol);
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            auto* name = clip->child<host::TextField>("name_txt");
            ASSERT_NE(name, nullptr) << symbol << " frame " << frame;
            EXPECT_EQ(name->text(), tacoGame::UserData::shownNameOf(id).value_or("?"))
                << symbol << " frame " << frame;
        }
    }
}

// A piece is game geometry: wholly opaque, no partial alpha, the same outline on every frame,
// and solid across more than twice its side padding whichever way it is turned.
TEST_F(BuildArt, ToppingPiecesAreOpaqueWithOneOutline) {
    const char* ids[] = {"jalapenos",  "tomatoes",   "whiterice", "lettuce",
                         "peppers",    "blackbeans", "guacamole", "cheese",
                         "pintobeans", "onions",     "brownrice", "mild"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const auto record = tacoGame::Topping::create(id);
        auto piece = lib->createClip(record->pieceName);
        EXPECT_TRUE(piece->filters().empty());
        bool partial = false;
        const auto first = covered(*piece, 1, 40, 40, 80, 80, partial);
        ASSERT_FALSE(first.empty());
        for (int f = 2; f <= piece->totalFrames(); ++f) {
            EXPECT_EQ(covered(*piece, f, 40, 40, 80, 80, partial), first) << "frame " << f;
        }
        EXPECT_FALSE(partial);
        if (record->isSauce) {
            continue;  // never shown or drawn
        }
        const int pad = static_cast<int>(record->collisionPaddingX);
        for (int d = -pad; d <= pad; ++d) {
            EXPECT_TRUE(first.count({40 + d, 40})) << "across at " << d;
            EXPECT_TRUE(first.count({40, 40 + d})) << "down at " << d;
        }
    }
}

// The meat in the taco: registered at the floor point with its body above it, inside the
// shell's walls, opaque, one outline on every frame and every cut art of a meat.
TEST_F(BuildArt, MeatInTheTacoHasOneOutlineAboveTheFloor) {
    for (const auto& meat : tacoGame::MeatManager::cookingTable()) {
        SCOPED_TRACE(std::string(meat.meatId));
        std::set<std::pair<int, int>> outline;
        for (int k = 0; k <= meat.maxCuts; ++k) {
            const std::string name =
                "meat_" + std::string(meat.meatId) + "_intaco" + std::to_string(k);
            auto art = lib->createClip(name);
            ASSERT_EQ(art->totalFrames(), tacoGame::MeatManager::meatLevels) << name;
            for (int f = 1; f <= art->totalFrames(); ++f) {
                bool partial = false;
                const auto pixels = covered(*art, f, 244, 279, 640, 300, partial);
                EXPECT_FALSE(partial) << name << " frame " << f;
                if (outline.empty()) {
                    outline = pixels;
                }
                EXPECT_EQ(pixels, outline) << name << " frame " << f;
            }
        }
        ASSERT_FALSE(outline.empty());
        for (const auto& [x, y] : outline) {
            EXPECT_LT(y, 279);
            EXPECT_GT(x, 244 - 109);
            EXPECT_LT(x, 244 + 109);
        }
    }
}

}  // namespace
