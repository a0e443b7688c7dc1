/*
 * Checks text layout and typed input on the host's text field, mostly with sizes that can be
 * worked out by hand. TextTest installs a fixed-advance measurer for the length of one test, and
 * InputFieldTest builds on it with a stage, one restricted input field and a log of its change
 * events. Input goes in through the stage, which passes it to the focused field, so those tests
 * set the focus first. The PangoText tests stand apart: they use a PangoMeasurer of their own and
 * compare against ranges where the fonts decide the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "host/PangoContext.h"
#include "host/Stage.h"
#include "host/TextField.h"

namespace {

using host::TextField;
using host::TextFormat;

// Every test here measures with fixed advances: 0.5 * size per character, 1.25 * size lines.
struct TextTest : ::testing::Test {
    // The base constructor runs before a derived fixture's members exist and the destructor after
    // they are gone, so a field held by such a fixture is measured with fixed advances for its
    // whole life.
    TextTest() { host::setTextMeasurer(std::make_shared<host::FixedAdvanceMeasurer>()); }
    ~TextTest() override { host::setTextMeasurer(nullptr); }
    static TextFormat format(double size) {
        TextFormat f;
        f.size = size;
        return f;
    }
};

TEST_F(TextTest, MeasuredSizeWithoutGuttersAndUtf8Characters) {
    TextField t;
    t.setDefaultTextFormat(format(20));
    t.setText("Jalapeño Master");  // 15 characters, 16 bytes
    EXPECT_EQ(t.length(), 15u);
    // 15 characters at 0.5 * 20 = 10 px each; counting the two bytes of ñ would give 160.
    EXPECT_DOUBLE_EQ(t.textWidth(), 150);
    EXPECT_DOUBLE_EQ(t.textHeight(), 25);
    // A lone \r, the pair \r\n and a lone \n each make one break. The widest line is the last, 9
    // characters or 90 px, and 4 lines of 25 px give 100.
    t.setText("ab\rcdef\r\ngh\nlast line");
    EXPECT_EQ(t.numLines(), 4);
    EXPECT_DOUBLE_EQ(t.textWidth(), 90);
    EXPECT_DOUBLE_EQ(t.textHeight(), 100);
}

TEST_F(TextTest, SettingTextTakesTheDefaultFormatSetTextFormatTheWholeText) {
    TextField t;
    t.setDefaultTextFormat(format(10));
    t.setText("abcd");
    EXPECT_DOUBLE_EQ(t.textWidth(), 20);
    // Only the text present now changes: 4 * 10 = 40. The default stays at size 10, so the next
    // setText is back to 4 * 5 = 20.
    t.setTextFormat(format(20));
    EXPECT_DOUBLE_EQ(t.textWidth(), 40);
    t.setText("abcd");
    EXPECT_DOUBLE_EQ(t.textWidth(), 20);
    TextFormat spaced = format(10);
    spaced.letterSpacing = 1;
    t.setTextFormat(spaced);
    // 4 * 5 + 3 * 1 = 23; a gap counted after the last character would give 24.
    EXPECT_DOUBLE_EQ(t.textWidth(), 23);  // spacing between characters only
}

TEST_F(TextTest, WordWrapBreaksAtTheBoxWidthInsideTheGutters) {
    TextField t;
    t.setDefaultTextFormat(format(10));  // 5 px per character
    t.setWordWrap(true);
    t.setMultiline(true);
    t.setWidth(54);  // 50 px for text: 10 characters a line
    t.setText("one two three four");
    // "one two three" would need 13 * 5 = 65 px, so the break comes after "two". "three four" is
    // 10 characters, exactly 50 px, so a line as wide as the limit must still fit.
    EXPECT_EQ(t.numLines(), 2);  // "one two" / "three four"
    EXPECT_DOUBLE_EQ(t.textWidth(), 50);
}

TEST_F(TextTest, AutoSizeFollowsTheTextKeepingTheAnchoredEdge) {
    struct Case {
        host::AutoSize mode;
        double shift;  // how far x moves when the text grows by 10
    };
    for (const Case c : {Case{host::AutoSize::Left, 0}, Case{host::AutoSize::Center, -5},
                         Case{host::AutoSize::Right, -10}}) {
        TextField t;
        t.setDefaultTextFormat(format(10));
        t.setX(100);
        t.setText("ab");  // 10 wide
        t.setAutoSize(c.mode);
        // 2 * 5 px of text plus a 2 px gutter on either side.
        EXPECT_DOUBLE_EQ(t.boxWidth(), 14);
        // Read only after setAutoSize, since fitting the box may itself move x; the shift then
        // measures the growth from 14 to 24 alone.
        const double x0 = t.x();
        t.setText("abcd");  // 20 wide
        EXPECT_DOUBLE_EQ(t.boxWidth(), 24);
        EXPECT_DOUBLE_EQ(t.boxHeight(), 12.5 + 4);
        EXPECT_DOUBLE_EQ(t.x(), x0 + c.shift);
        EXPECT_DOUBLE_EQ(t.width(), 24);
    }
}

TEST_F(TextTest, RestrictSyntax) {
    struct Case {
        const char* restrict;
        const char* allowed;
        const char* refused;
    };
    // A leading ^ accepts all but what follows, a later ^ takes characters out of the set before
    // it ("A-Z^Q" loses Q), and a backslash makes the hyphen a plain character instead of a range.
    const Case cases[] = {
        {"A-Z", "AMZ", "a0 -"}, {"a-zA-Z0-9 ", "aZ5 ", "-_!"}, {"^0-9", "ab!", "05"},
        {"A-Z^Q", "AP", "Q"},   {"0-9\\-", "3-", "a"},         {"", "", "a"},
    };
    for (const auto& c : cases) {
        TextField t;
        t.setRestrict(std::string(c.restrict));
        for (const char* p = c.allowed; *p; ++p) {
            // The cast keeps a signed char from being sign-extended when it widens to a code
            // point.
            EXPECT_TRUE(t.allows(static_cast<unsigned char>(*p))) << c.restrict << " " << *p;
        }
        for (const char* p = c.refused; *p; ++p) {
            EXPECT_FALSE(t.allows(static_cast<unsigned char>(*p))) << c.restrict << " " << *p;
        }
    }
    TextField any;
    EXPECT_TRUE(any.allows(U'ñ'));
}

// The field is 100 by 20 at the stage origin, so a press at (10, 10) lands on it. It takes letters
// only, five at most.
struct InputFieldTest : TextTest {
    host::Stage stage;
    std::shared_ptr<TextField> field = std::make_shared<TextField>();
    std::vector<std::string> log;
    InputFieldTest() {
        field->setType(host::TextFieldType::Input);
        field->setWidth(100);
        field->setHeight(20);
        field->setMaxChars(5);
        field->setRestrict(std::string("a-zA-Z"));
        stage.addChild(field);
        field->addEventListener(host::ev::change,
                                [this](host::Event&) { log.push_back("change"); });
    }
};

TEST_F(InputFieldTest, TypedAndPastedTextIsFilteredCodeTextIsNot) {
    stage.mouseMove(10, 10);
    stage.mouseDown();  // a press on the field gives it the focus
    stage.mouseUp();
    ASSERT_EQ(stage.focus(), field.get());
    EXPECT_FALSE(stage.showsFocusHighlight());  // no highlight on text fields
    // The digit is dropped and the rest kept, so one refused character does not refuse the whole
    // input.
    stage.textInput("ab1c");
    EXPECT_EQ(field->text(), "abc");
    // Three of five places are taken, so only "Pa" fits.
    stage.textInput("Pasted text");  // pasted: filtered and cut at maxChars
    EXPECT_EQ(field->text(), "abcPa");
    stage.textInput("z");
    EXPECT_EQ(field->text(), "abcPa");
    // Two entries for three inputs: the refused "z" changed nothing and sends no event.
    EXPECT_EQ(log, (std::vector<std::string>{"change", "change"}));
    stage.keyDown(host::key::Backspace, 8);
    EXPECT_EQ(field->text(), "abcP");
    // Neither the letters-only rule nor the limit of five applies to text set by code.
    field->setText("12345678 set by code");
    EXPECT_EQ(field->text(), "12345678 set by code");
}

TEST_F(InputFieldTest, EnterArrivesAsKeyDownBubblingFromTheField) {
    stage.setFocus(field.get());
    host::EventDispatcher* target = nullptr;
    stage.addEventListener(host::ev::keyDown, [&](host::Event& e) {
        if (e.as<host::KeyboardEvent>()->keyCode == host::key::Enter) {
            target = e.target();
        }
    });
    stage.keyDown(host::key::Enter, U'\r');
    EXPECT_EQ(target, field.get());
    EXPECT_EQ(field->text(), "");  // single line: Enter adds nothing
    // The limit of five still holds, and "ab", the return and "c" come to four characters.
    field->setMultiline(true);
    field->setRestrict(std::nullopt);
    stage.textInput("ab");
    const double oneLine = field->textHeight();
    // Cleared so that the second check cannot pass on the value left by the first press.
    target = nullptr;
    stage.keyDown(host::key::Enter, U'\r');
    stage.textInput("c");
    EXPECT_EQ(target, field.get());
    EXPECT_EQ(field->text(), "ab\rc");  // multiline: a new line, still a bubbling key event
    EXPECT_GT(field->textHeight(), 1.5 * oneLine);
}

TEST_F(InputFieldTest, TextInputCanBeCancelledAndNeedsAnInputField) {
    stage.setFocus(field.get());
    // The listener runs before the text goes in, so preventDefault leaves the field as it was.
    field->addEventListener(host::ev::textInput, [](host::Event& e) {
        if (e.as<host::TextEvent>()->text == "no") {
            e.preventDefault();
        }
    });
    stage.textInput("no");
    EXPECT_EQ(field->text(), "");
    field->setType(host::TextFieldType::Dynamic);
    // "yes" is all letters and fits in five places, so only the field's type can refuse it.
    stage.textInput("yes");
    EXPECT_EQ(field->text(), "");
}

TEST(PangoText, LiberationFontsMeasureLikeArial) {
    host::PangoMeasurer pango;
    TextFormat arial;
    arial.size = 20;
    const auto w = pango.measure("Jalapeño Master", arial, std::nullopt, false);
    EXPECT_GT(w.width, 100);
    EXPECT_LT(w.width, 200);
    EXPECT_GT(w.height, 20);
    EXPECT_LT(w.height, 30);
    EXPECT_EQ(w.lines, 1);
    TextFormat black = arial;
    black.font = "Arial Black";
    EXPECT_GT(pango.measure("Jalapeño Master", black, std::nullopt, false).width, w.width);
    // The heavier face is asked for as the bold weight of the same family, which is why it
    // measures wider above.
    EXPECT_EQ(host::PangoMeasurer::fontDescription(black), "Liberation Sans, Bold 20px");
    const auto two = pango.measure("one\rtwo", arial, std::nullopt, false);
    EXPECT_EQ(two.lines, 2);
    // Unwrapped, the text is over 100 px wide, so a limit of 90 forces a break at its one space.
    const auto wrapped = pango.measure("Jalapeño Master", arial, 90.0, true);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.width, 90);
    EXPECT_EQ(pango.measure("", arial, std::nullopt, false).width, 0);
    TextFormat spaced = arial;
    spaced.letterSpacing = 2;
    // Three gaps of 2 px make 6; the tolerance leaves room for rounding glyph positions.
    EXPECT_NEAR(pango.measure("abcd", spaced, std::nullopt, false).width -
                    pango.measure("abcd", arial, std::nullopt, false).width,
                6, 0.5);  // between the four characters
}

// Spacing, leading and wrap width from an art file reach Pango as ints: values beyond the int
// range clamp instead of wrapping around or converting out of range.
TEST(PangoText, PixelsToPangoUnitsRoundAndClamp) {
    constexpr int lo = std::numeric_limits<int>::min();
    constexpr int hi = std::numeric_limits<int>::max();
    // PANGO_SCALE is 1024 units to a pixel. 1/2048 px is 0.5 unit and rounds to 1; 2097151.99 px
    // is 2147483637.76 units and rounds to 2147483638; 2097152 px is 2147483648, one more than an
    // int holds, so it clamps. NaN has no nearest end and gives 0.
    const struct {
        double px;
        int units;
    } cases[] = {
        {0, 0},
        {2, 2 * PANGO_SCALE},
        {-0.5, -PANGO_SCALE / 2},
        {1.0 / 2048, 1},  // half a unit rounds away from zero
        {-1.0 / 2048, -1},
        {2097151.99, 2147483638},  // just inside the range
        {2097152.0, hi},
        {1e300, hi},
        {-1e300, lo},
        {std::numeric_limits<double>::infinity(), hi},
        {-std::numeric_limits<double>::infinity(), lo},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::detail::pangoUnits(c.px), c.units) << c.px;
    }

    // A measure with such values lays out without failing.
    host::PangoMeasurer pango;
    TextFormat wild;
    wild.size = 20;
    wild.letterSpacing = 1e300;
    wild.leading = -1e300;
    const auto m = pango.measure("ab\ncd", wild, 1e300, true);
    // The newline alone makes the second line: the wrap width clamps to the largest value and
    // breaks nothing.
    EXPECT_EQ(m.lines, 2);
}

}  // namespace
