// The legibility check on small scenes: each of its checks finds the fault it is there for, and
// leaves alone what the player can read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Legibility.h"
#include "host/Graphics.h"
#include "host/Sprite.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace {

using legibility::Checker;

// A stage with a document holding two screens, A below B, each a white page.
struct Scene {
    host::Stage stage{640, 480, 30};
    std::shared_ptr<host::Sprite> document = std::make_shared<host::Sprite>();
    std::shared_ptr<host::Sprite> screenA = std::make_shared<host::Sprite>();
    std::shared_ptr<host::Sprite> screenB = std::make_shared<host::Sprite>();

    // Children added later are drawn on top, so adding screenA first puts it below screenB. Only
    // screenA gets a page here; screenB stays empty until a case draws into it.
    Scene() {
        stage.addChild(document);
        screenA->setName("screenA");
        screenB->setName("screenB");
        document->addChild(screenA);
        document->addChild(screenB);
        rect(*screenA, 0, 0, 640, 480, 0xFFFFFF);
    }

    // The position goes into the drawn shape and the sprite itself stays at the origin. Since each
    // call adds a new top child, the order of calls in a case decides what covers what. The sprite
    // is returned so that a test can hide it or use it as a target or card.
    static std::shared_ptr<host::Sprite> rect(host::Sprite& into, double x, double y, double w,
                                              double h, std::uint32_t color) {
        auto s = std::make_shared<host::Sprite>();
        s->graphics().beginFill(color);
        s->graphics().drawRect(x, y, w, h);
        s->graphics().endFill();
        into.addChild(s);
        return s;
    }

    // Each text gets the same name, "label", which the path expected in the first test relies on.
    // The default colour is dark enough to pass on the white page.
    static std::shared_ptr<host::TextField> text(host::Sprite& into, const std::string& words,
                                                 double x, double y, double w, double h,
                                                 std::uint32_t color = 0x202020) {
        auto t = std::make_shared<host::TextField>();
        host::TextFormat f;
        f.size = 16;
        f.bold = true;
        f.color = color;
        t->setDefaultTextFormat(f);
        t->setText(words);
        t->setWidth(w);
        t->setHeight(h);
        t->setPosition(x, y);
        t->setName("label");
        into.addChild(t);
        return t;
    }

    // The checker holds a reference to the stage and its lambda captures this scene, so the scene
    // must outlive it. Direct children of the document, screenA and screenB, count as screen
    // roots.
    Checker checker() {
        return Checker(stage, [this](const host::DisplayObject& obj) {
            return obj.parent() == document.get();
        });
    }
};

struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    const char* fault;  // a piece of the one fault's text, or "" for none
};

const Case kCases[] = {
    {"dark text on white", [](Scene& s) { Scene::text(*s.screenA, "Read me", 100, 100, 200, 30); },
     ""},
    {"text longer than its box",
     [](Scene& s) { Scene::text(*s.screenA, "You'll hear when new customers", 100, 100, 90, 30); },
     "cut by its box"},
    {"text past the stage's right edge",
     [](Scene& s) { Scene::text(*s.screenA, "Read me", 590, 100, 200, 30); }, "outside the stage"},
    {"grey text on white",
     [](Scene& s) { Scene::text(*s.screenA, "Read me", 100, 100, 200, 30, 0xAAAAAA); }, "contrast"},
    {"dark text on a dark patch under half its box",
     [](Scene& s) {
         // The patch fills x 100 to 200 of a box that runs to 300. Half the pixels then match the
         // text's colour, so the 10th-percentile pixel does too and the ratio is 1, though the
         // other half is white.
         Scene::rect(*s.screenA, 100, 100, 100, 30, 0x3E2723);
         Scene::text(*s.screenA, "Read me", 100, 100, 200, 30, 0x3E2723);
     },
     "contrast"},
    {"a panel of the same screen over the text",
     [](Scene& s) {
         Scene::text(*s.screenA, "Read me", 100, 100, 200, 30);
         // Covers x 90 to 150, and the text starts at 100, so its first letters are hidden.
         Scene::rect(*s.screenA, 90, 95, 60, 40, 0xFFFFFF);
     },
     "covered"},
    {"a sliver of the same screen over the text",
     [](Scene& s) {
         Scene::text(*s.screenA, "Read me", 100, 100, 200, 30);
         // One pixel wide: it can hide a single column of the glyphs, which must stay within the
         // 2% allowance.
         Scene::rect(*s.screenA, 160, 95, 1, 40, 0xFFFFFF);
     },
     ""},
    {"another screen over the text",
     [](Scene& s) {
         Scene::text(*s.screenA, "Read me", 100, 100, 200, 30);
         Scene::rect(*s.screenB, 90, 95, 60, 40, 0xFFFFFF);
     },
     ""},
    {"a shadow copy under the text",
     [](Scene& s) {
         // Judged alone, this pale copy would fail on contrast (about 1.6 to 1 on white) and on
         // being covered by the text above it. The case expects neither to be reported.
         Scene::text(*s.screenA, "Read me", 102, 102, 200, 30, 0xCCCCCC);
         Scene::text(*s.screenA, "Read me", 100, 100, 200, 30);
     },
     ""},
    {"a text parked off the stage",
     [](Scene& s) { Scene::text(*s.screenA, "Read me", 700, 100, 200, 30, 0xFFFFFF); }, ""},
};

TEST(LegibilityCheck, FindsTheFaultOfEachSceneAndNoOther) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        c.build(scene);
        Checker checker = scene.checker();
        checker.checkScreen("scene");
        const std::string expected = c.fault;
        if (expected.empty()) {
            // The streamed message is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(checker.faults().empty()) << legibility::describe(checker.faults().front());
            continue;
        }
        // An assertion, not an expectation, because the lines below index the first fault. Its
        // failure ends the whole test, leaving later cases unrun.
        ASSERT_EQ(checker.faults().size(), 1u);
        EXPECT_NE(checker.faults()[0].what.find(expected), std::string::npos)
            << legibility::describe(checker.faults()[0]);
        EXPECT_EQ(checker.faults()[0].path, "screenA/label");
    }
}

TEST(LegibilityCheck, LooksWithoutChangingWhatIsShownOrCodesWordOnIt) {
    Scene scene;
    auto text = Scene::text(*scene.screenA, "Read me", 100, 100, 200, 30);
    auto cover = Scene::rect(*scene.screenA, 90, 95, 60, 40, 0xFFFFFF);
    // A part hidden beforehand must stay hidden, which catches a check that simply shows
    // everything again when done.
    auto hidden = Scene::rect(*scene.screenA, 0, 0, 10, 10, 0);
    hidden->setVisible(false);
    Checker checker = scene.checker();
    checker.checkScreen("scene");
    EXPECT_TRUE(text->visible());
    EXPECT_TRUE(cover->visible());
    EXPECT_FALSE(text->visibilitySetByCode());
    EXPECT_FALSE(cover->visibilitySetByCode());
    EXPECT_FALSE(hidden->visible());
    // The covered text still counts as checked; the plain shapes do not.
    EXPECT_EQ(checker.texts(), 1);
}

TEST(LegibilityCheck, ATargetUnderTheCardIsAFaultAndOneBesideItIsNot) {
    Scene scene;
    // The card spans x 100 to 400 and y 50 to 110. The first target lies wholly inside it, so the
    // overlap is its full 40 x 20; the second starts at y 120, 10 pixels below.
    auto card = Scene::rect(*scene.screenB, 100, 50, 300, 60, 0xFFF3D6);
    auto under = Scene::rect(*scene.screenA, 120, 70, 40, 20, 0x2F7D32);
    auto beside = Scene::rect(*scene.screenA, 120, 120, 40, 20, 0x2F7D32);
    Checker checker = scene.checker();
    checker.checkClear("step", *under, *card);
    checker.checkClear("step", *beside, *card);
    // Overlaps only the card's corner, by 10 x 10, which is already a fault. An area has no object
    // path, so its name stands in for one.
    checker.checkClear("step", "a drop zone", host::Rect{390, 100, 40, 40}, *card);
    checker.checkClear("step", "a far zone", host::Rect{500, 300, 40, 40}, *card);
    ASSERT_EQ(checker.faults().size(), 2u);
    EXPECT_NE(checker.faults()[0].what.find("under the training card: 40 x 20"), std::string::npos)
        << legibility::describe(checker.faults()[0]);
    EXPECT_EQ(checker.faults()[1].path, "a drop zone");
}

TEST(LegibilityCheck, ContrastIsTheLuminanceRatio) {
    // White over black gives 1.05 / 0.05 = 21. The lighter colour comes first here and second in
    // the grey checks, so the argument order must not matter.
    EXPECT_DOUBLE_EQ(legibility::contrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(legibility::contrastRatio(0x777777, 0x777777), 1.0);
    // Grey on white crosses 3 between #949494 and #959595.
    EXPECT_GT(legibility::contrastRatio(0x949494, 0xFFFFFF), 3.0);
    EXPECT_LT(legibility::contrastRatio(0x959595, 0xFFFFFF), 3.0);
}

}  // namespace
