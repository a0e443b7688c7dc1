/*
 * Checks how a menu button gets its width, skin and label, and how it reacts to being enabled,
 * disabled, rolled over, clicked and destroyed. A width is worked out from the label or a fixed
 * value, rounded up to whole skin pieces, and the pieces are then laid side by side in the skin
 * layer with the roll-over layer kept apart. Buttons are built either from plain fields or from a
 * menu definition's data, and both ways go through SmartButton::create. The tests look at the
 * layers and the label field directly, and send pointer events to see which of them become a menu
 * event.
 */
#include <gtest/gtest.h>

#include "game/menus/MenuFixture.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "quendral/api/assets/SmartButton.h"
#include "quendral/api/data/MenuButtonData.h"
#include "quendral/api/events/MenuButtonEvent.h"

namespace tacoGame::testing {
namespace {

using quendral::SmartButton;

class SmartButtonTest : public MenuFixture {
  protected:
    // The event label is the same for each button made here, so a test that expects silence can
    // listen for "clickIt" and know that the button did have a name to send.
    std::shared_ptr<SmartButton> fromFields(std::string label, std::string size, double fixed = 0,
                                            bool red = false, bool raised = false,
                                            bool disabled = false, std::string type = "button") {
        SmartButton::Fields f;
        f.label = std::move(label);
        f.size = std::move(size);
        f.fixedWidth = fixed;
        f.isRed = red;
        f.isRaised = raised;
        f.disabledAtStart = disabled;
        f.type = std::move(type);
        f.eventLabel = "clickIt";
        return SmartButton::create(api->util, std::move(f));
    }

    // The positions come in child order, so comparing the list checks the number of pieces, their
    // order and the absence of gaps at once.
    static std::vector<double> pieceXs(const SmartButton& b) {
        std::vector<double> xs;
        for (const auto& piece : b.skinLayer()->children()) {
            xs.push_back(piece->x());
        }
        return xs;
    }
};

// Measured text gets a margin of 18 and a fixed width gets none; either is then rounded up to
// whole pieces, 16 wide for small and 23 for large. Text of 100 gives 118, which is 8 small pieces
// (128) or 6 large ones (138). A fixed 180 gives 12 small pieces, 192, while 112 is exactly 7 and
// stays. The middle count is the number of pieces less the two end caps.
TEST(SmartButtonWidth, RoundsTextPlusMarginsUpToWholePieces) {
    struct Case {
        double text, fixed;
        bool large;
        double width;
        int middles;
    };
    for (const Case& c :
         {Case{100, 0, false, 128, 6}, Case{100, 0, true, 138, 4}, Case{0, 184, true, 184, 6},
          Case{0, 180, false, 192, 10}, Case{0, 112, false, 112, 5}, Case{0, 80, false, 80, 3}}) {
        const double w = SmartButton::buttonWidth(c.text, c.fixed, c.large);
        EXPECT_EQ(w, c.width) << "text " << c.text << " fixed " << c.fixed;
        EXPECT_EQ(SmartButton::middleCount(
                      w, c.large ? SmartButton::largeSkinWidths : SmartButton::smallSkinWidths),
                  c.middles);
    }
}

TEST_F(SmartButtonTest, SizesToMeasuredLabelAndLaysPiecesEdgeToEdge) {
    // "HIGH SCORES": 11 characters of 12 px Arial Black at -0.5 spacing = 61; + 18 = 79 -> 80.
    auto small = fromFields("HIGH SCORES", "small");
    EXPECT_DOUBLE_EQ(small->labelField()->textWidth(), fixedWidth(11, 12, -0.5));
    EXPECT_DOUBLE_EQ(small->width(), 80);
    EXPECT_EQ(pieceXs(*small), (std::vector<double>{0, 16, 32, 48, 64}));
    // The label box is as wide as the whole button and starts at 0, so the text can be centred
    // without knowing its own width.
    EXPECT_DOUBLE_EQ(small->labelField()->boxWidth(), 80);
    EXPECT_DOUBLE_EQ(small->labelField()->x(), 0);
    EXPECT_DOUBLE_EQ(small->labelField()->y(), 3);
    EXPECT_DOUBLE_EQ(small->labelField()->boxHeight(), small->labelField()->textHeight() + 4);

    // "Continue" at 24 px: 8 * 11.5 + 0.5 = 92.5; + 18 = 110.5 -> 115 (5 pieces of 23).
    auto large = fromFields("Continue", "large");
    EXPECT_DOUBLE_EQ(large->width(), 115);
    EXPECT_EQ(pieceXs(*large), (std::vector<double>{0, 23, 46, 69, 92}));

    // The roll-over layer: caps at the ends, one middle piece stretched over the middles.
    const auto& over = large->overlayLayer()->children();
    // There are three pieces here whatever the width of the button. The stretched one starts after
    // the left cap at 23 and covers the three middles, 3 * 23 = 69, which puts the right cap at
    // 92.
    ASSERT_EQ(over.size(), 3u);
    EXPECT_DOUBLE_EQ(over[1]->x(), 23);
    EXPECT_DOUBLE_EQ(over[1]->width(), 69);
    EXPECT_DOUBLE_EQ(over[2]->x(), 92);
    EXPECT_FALSE(large->overlayLayer()->visible());
}

TEST_F(SmartButtonTest, RaisedIsAlways184AndFixedWidthsRoundUp) {
    // Both the long label and the fixed width of 50 are overruled by the raised flag. 184 is 8
    // large pieces of 23, hence the 8 children.
    auto raised = fromFields("Start Game! And Much More Text", "large", 50, false, true);
    EXPECT_DOUBLE_EQ(raised->width(), 184);
    EXPECT_EQ(raised->skinLayer()->numChildren(), 8);
    auto fixed = fromFields("SUBMIT SCORE", "small", 180);
    EXPECT_DOUBLE_EQ(fixed->width(), 192);
    EXPECT_EQ(fixed->skinLayer()->numChildren(), 12);

    // A definition's button ignores any fixed width: it sizes to its label.
    quendral::MenuButtonData data("CREDITS", "small", false, false, "button", "clickCredits", "",
                                  nullptr, false, false, false);
    auto fromData = SmartButton::create(api->util, data);
    EXPECT_DOUBLE_EQ(fromData->fixedWidth(), 0);
    EXPECT_DOUBLE_EQ(fromData->width(), 64);  // 7 * 5.5 + 0.5 = 39; + 18 = 57 -> 64
}

TEST_F(SmartButtonTest, RedSkinUsesRedPiecesAndLabelColours) {
    auto red = fromFields("BACK", "small", 0, true);
    auto* left = dynamic_cast<host::MovieClip*>(red->skinLayer()->getChildAt(0));
    ASSERT_NE(left, nullptr);
    // The red skin is a separate set of pieces, not a frame of the ordinary ones, so the symbol
    // name is what tells them apart.
    EXPECT_EQ(left->symbolName(), "api_redbutton_left");
    EXPECT_EQ(red->labelField()->getTextFormat().color,
              quendral::QuendralAPI::RED_BUTTON_FONT_COLOR);
    ASSERT_EQ(red->labelField()->filters().size(), 1u);
    EXPECT_EQ(std::get<host::GlowFilter>(red->labelField()->filters()[0]).color, 0xE8D3D3u);
}

TEST_F(SmartButtonTest, DisabledButtonLooksDisabledAndSendsNothingUntilEnabled) {
    auto button = fromFields("Continue", "large", 0, false, false, true);
    int sent = 0;
    // The listener also checks the event itself: it must bubble, so that a parent holding the
    // button can hear it, and it must be of the menu button class.
    button->addEventListener("clickIt", [&](host::Event& e) {
        ++sent;
        EXPECT_TRUE(e.bubbles());
        EXPECT_FALSE(e.cancelable());
        EXPECT_NE(e.as<quendral::MenuButtonEvent>(), nullptr);
    });
    // Each piece is its own clip with its own frame, so all of them have to be switched; one left
    // out would show as a patch in another state.
    for (const auto& piece : button->skinLayer()->children()) {
        EXPECT_EQ(dynamic_cast<host::MovieClip&>(*piece).currentLabel(), "disabled");
    }
    EXPECT_EQ(button->labelField()->getTextFormat().color,
              quendral::QuendralAPI::BUTTON_FONT_DISABLED_COLOR);
    // A disabled label has no glow at all; enabling has to put the filter back, not just change
    // its colour.
    EXPECT_TRUE(button->labelField()->filters().empty());
    click(*button);
    EXPECT_EQ(sent, 0);

    button->enable();
    for (const auto& piece : button->skinLayer()->children()) {
        EXPECT_EQ(dynamic_cast<host::MovieClip&>(*piece).currentLabel(), "up");
    }
    EXPECT_EQ(button->labelField()->getTextFormat().color,
              quendral::QuendralAPI::BUTTON_FONT_COLOR);
    EXPECT_EQ(std::get<host::GlowFilter>(button->labelField()->filters().at(0)).color, 0xFFF6A2u);
    // The count reaches 1 and not 2, so the click made while the button was disabled was dropped
    // and not kept for later.
    click(*button);
    EXPECT_EQ(sent, 1);
}

TEST_F(SmartButtonTest, RollOverShowsLayerAndDisablingHidesItUntilTheNextRollOver) {
    auto button = fromFields("HELP", "small");
    host::MouseEvent over(host::ev::rollOver, false);
    host::MouseEvent out(host::ev::rollOut, false);
    // The roll-over events are sent by hand, with no pointer really over the button, so the layer
    // depends on these events alone.
    button->dispatchEvent(over);
    EXPECT_TRUE(button->overlayLayer()->visible());
    button->disable();
    EXPECT_FALSE(button->overlayLayer()->visible());
    // No roll-out has come since the roll-over, yet enabling must not bring the layer back. It
    // takes a fresh roll-out and roll-over to show it again.
    button->enable();
    EXPECT_FALSE(button->overlayLayer()->visible());
    button->dispatchEvent(out);
    button->dispatchEvent(over);
    EXPECT_TRUE(button->overlayLayer()->visible());
}

TEST_F(SmartButtonTest, LinkAndCustomButtonsSendNoEvent) {
    // Both types still carry the event label from the fields, so the silence comes from the type
    // and not from a missing name.
    for (const char* type : {"link", "custom"}) {
        auto button = fromFields("MORE GAMES", "small", 0, false, false, false, type);
        bool heard = false;
        button->addEventListener("clickIt", [&](host::Event&) { heard = true; });
        button->addEventListener("", [&](host::Event&) { heard = true; });
        click(*button);
        EXPECT_FALSE(heard) << type;
    }
}

TEST_F(SmartButtonTest, DestroyAfterRemovalStillDropsLayersAndListeners) {
    auto holder = std::make_shared<host::Sprite>();
    auto button = fromFields("QUIT", "small");
    holder->addChild(button);
    holder->removeChild(*button);
    // The count must start above zero, or the zero after destroy would prove nothing.
    const auto before = button->listenerCount();
    ASSERT_GT(before, 0u);
    // The button no longer has a parent here. Its clean-up must not depend on having one, or
    // layers and listeners would outlive a button that was taken off first.
    button->destroy();
    EXPECT_EQ(button->numChildren(), 0);
    EXPECT_EQ(button->listenerCount(), 0u);
    EXPECT_EQ(button->skinLayer(), nullptr);

    auto inStrip = fromFields("QUIT", "small");
    holder->addChild(inStrip);
    // In the opposite order, destroy has to take the button off its parent by itself.
    inStrip->destroy();
    EXPECT_EQ(holder->numChildren(), 0);
}

TEST(MenuButtonEventText, NamesClassTypeFlagsAndPhase) {
    quendral::MenuButtonEvent e("clickStart", true);
    EXPECT_EQ(e.toString(),
              "[MenuButtonEvent type=\"clickStart\" bubbles=true cancelable=false eventPhase=0]");
    // The copy has to keep the type and both flags, since it stands in for the original when an
    // event is sent on.
    auto copy = e.clone();
    EXPECT_EQ(copy->type(), "clickStart");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_FALSE(copy->cancelable());
}

}  // namespace
}  // namespace tacoGame::testing
