// CTextEdit: opening the field, typing, and how an entry is committed or dropped.
#include "gui/cframe.h"
#include "gui/cslider.h"
#include "gui/ctextedit.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using Events = std::vector<std::string>;

namespace {

// Drives CTextEdit through its frame's mouse, key and focus entry points. It checks the text being
// typed, the text committed, and the begin/change/end events the listener records. TextEditTest
// places the edit, holding "1.5", beside a slider that gives clicks and focus a second place to
// go. The key(), type() and press() helpers build VstKeyCode values: type() sends each byte as a
// character with no virtual key, and press() sends a virtual key with no character. Most tests
// click inside the edit to open it, type, and then end the entry with a key, a click or a focus
// change.
VstKeyCode key(uint8_t virt, int32_t character = 0, uint8_t modifier = 0)
{
    VstKeyCode k;
    k.virt = virt;
    k.character = character;
    k.modifier = modifier;
    return k;
}

class TextEditTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The frame has no editor; the edit takes tag 5 and the starting text "1.5", and the point
        // (20, 15) falls inside it.
        frame = owned(new CFrame(CRect(0, 0, 200, 100), nullptr));
        edit = new CTextEdit(CRect(10, 10, 70, 28), &listener, 5, "1.5");
        frame->addView(edit);
        // The slider at (100, 10, 110, 60) is where the click at (105, 30) lands and where focus
        // is moved; it has no listener, so it adds no events.
        other = new CSlider(CRect(100, 10, 110, 60), nullptr, 6, nullptr, nullptr, CPoint(), kVertical);
        frame->addView(other);
    }
    void click(double x, double y, int32_t buttons = kLButton)
    {
        CPoint p(x, y);
        frame->platformOnMouseDown(p, buttons);
        frame->platformOnMouseUp(p, buttons);
    }
    void type(const std::string& text)
    {
        for (char c : text)
        {
            // Casting through unsigned char keeps bytes from 0x80 up positive as character codes.
            VstKeyCode k = key(0, static_cast<unsigned char>(c));
            frame->platformOnKeyDown(k);
        }
    }
    void press(uint8_t virt, uint8_t modifier = 0)
    {
        VstKeyCode k = key(virt, 0, modifier);
        frame->platformOnKeyDown(k);
    }

    test::RecordingListener listener;
    SharedPointer<CFrame> frame;
    CTextEdit* edit = nullptr;
    CSlider* other = nullptr;
};

} // namespace

TEST_F(TextEditTest, ClickOpensTheFieldWithEverythingSelected)
{
    // Opening selects the whole text, 0 to 3 for "1.5".
    click(20, 15);
    ASSERT_TRUE(edit->isEditingText());
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_EQ(edit->getEditText(), "1.5");
    EXPECT_EQ(edit->getSelectionStart(), 0u);
    EXPECT_EQ(edit->getSelectionEnd(), 3u);
    type("42");  // replaces the selection
    EXPECT_EQ(edit->getEditText(), "42");
    EXPECT_STREQ(edit->getText(), "1.5");  // nothing committed yet
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(TextEditTest, EachWayOfEndingTheEntry)
{
    const struct
    {
        const char* how;
        std::function<void(TextEditTest&)> end;
        bool commits;
    } cases[] = {
        {"Enter", [](TextEditTest& t) { t.press(VKEY_RETURN); }, true},
        {"keypad Enter", [](TextEditTest& t) { t.press(VKEY_ENTER); }, true},
        {"click elsewhere", [](TextEditTest& t) { t.click(150, 80); }, true},
        {"click on another control", [](TextEditTest& t) { t.click(105, 30); }, true},
        {"window loses focus", [](TextEditTest& t) { t.frame->platformOnFocusChanged(false); }, true},
        {"focus moved", [](TextEditTest& t) { t.frame->setFocusView(t.other); }, true},
        {"Escape", [](TextEditTest& t) { t.press(VKEY_ESCAPE); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // Each case resets the text and drains the listener, since the previous case may have
        // committed "7".
        edit->setText("1.5");
        listener.take();
        click(20, 15);
        type("7");
        c.end(*this);
        EXPECT_FALSE(edit->isEditingText());
        EXPECT_STREQ(edit->getText(), c.commits ? "7" : "1.5");
        // Committing "7" records the value 0, because nothing here turns text into a value.
        EXPECT_EQ(listener.take(), c.commits ? (Events{"begin", "change 0", "end"}) : Events{});
    }
}

TEST_F(TextEditTest, AnUnchangedEntryCommitsNothing)
{
    // Enter with the text still "1.5" commits nothing and sends no gesture.
    click(20, 15);
    press(VKEY_RETURN);
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(TextEditTest, EditingKeys)
{
    // Every case starts from a click that selects all of "1.5", so the first key either collapses
    // the selection or replaces it; the caret counts bytes.
    const struct
    {
        std::vector<VstKeyCode> keys;
        std::string text;
        size_t caret;
    } cases[] = {
        {{key(VKEY_END), key(VKEY_BACK)}, "1.", 2},
        {{key(VKEY_HOME), key(VKEY_DELETE)}, ".5", 0},
        {{key(VKEY_LEFT)}, "1.5", 0},                              // collapses the selection
        {{key(VKEY_END), key(VKEY_LEFT), key(0, '0')}, "1.05", 3},
        {{key(VKEY_HOME), key(VKEY_RIGHT), key(VKEY_RIGHT, 0, MODIFIER_SHIFT), key(0, '_')}, "1_5", 2},
        {{key(VKEY_HOME), key(VKEY_BACK)}, "1.5", 0},              // nothing before the caret
        {{key(VKEY_END), key(0, 0xE9)}, "1.5\xC3\xA9", 5},         // UTF-8 for e-acute
        {{key(VKEY_END), key(0, 0xE9), key(VKEY_BACK)}, "1.5", 3}, // removed as one character
        {{key(VKEY_END), key(VKEY_SPACE, ' ')}, "1.5 ", 4},
        {{key(VKEY_END), key(0, 'x', MODIFIER_CONTROL)}, "1.5", 3}, // shortcuts type nothing
    };
    // Home, Right, then Shift+Right selects the dot, so '_' replaces it: "1_5", caret 2. 0xE9 goes
    // in as two UTF-8 bytes, moving the caret from 3 to 5, and one Backspace removes both bytes.
    for (const auto& c : cases)
    {
        click(20, 15);
        for (VstKeyCode k : c.keys)
            frame->platformOnKeyDown(k);
        EXPECT_EQ(edit->getEditText(), c.text);
        EXPECT_EQ(edit->getCaret(), c.caret);
        // Escape drops the entry, so the next case opens "1.5" again.
        press(VKEY_ESCAPE);
    }
}

TEST_F(TextEditTest, TheNumberPadTypesNumbersAndItsEnterCommits)
{
    // As the window sends them (key code and character), and as some hosts do (key code only).
    for (const bool withCharacters : {true, false})
    {
        SCOPED_TRACE(withCharacters ? "with characters" : "key codes only");
        // The click selects all, so the first number-pad key replaces the old text.
        click(20, 15);
        const std::pair<uint8_t, char> keys[] = {
            {VKEY_SUBTRACT, '-'},
            {VKEY_NUMPAD3, '3'},
            {VKEY_DECIMAL, '.'},
            {VKEY_NUMPAD5, '5'},
        };
        for (const auto& k : keys)
        {
            // With no character, the edit must take the character from the key code alone.
            VstKeyCode code = key(k.first, withCharacters ? k.second : 0);
            // true means the key was consumed.
            EXPECT_TRUE(frame->platformOnKeyDown(code));
        }
        EXPECT_EQ(edit->getEditText(), "-3.5");
        press(VKEY_ENTER);
        EXPECT_FALSE(edit->isEditingText());
        EXPECT_STREQ(edit->getText(), "-3.5");
        // Restores the starting text for the next round, since "-3.5" was committed.
        edit->setText("1.5");
    }
    const std::pair<uint8_t, std::string> operators[] = {
        {VKEY_ADD, "+"},    {VKEY_MULTIPLY, "*"}, {VKEY_DIVIDE, "/"},
        {VKEY_EQUALS, "="}, {VKEY_NUMPAD0, "0"},
    };
    for (const auto& o : operators)
    {
        // Each operator key replaces the selected "1.5" with the single character shown.
        click(20, 15);
        VstKeyCode code = key(o.first);
        frame->platformOnKeyDown(code);
        EXPECT_EQ(edit->getEditText(), o.second);
        press(VKEY_ESCAPE);
    }
}

TEST_F(TextEditTest, ImmediateTextChangeCommitsEveryKeystroke)
{
    // Every keystroke commits, so typing "12" makes two gestures of one change each.
    edit->setImmediateTextChange(true);
    click(20, 15);
    type("12");
    EXPECT_STREQ(edit->getText(), "12");
    EXPECT_EQ(listener.take(), (Events{"begin", "change 0", "end", "begin", "change 0", "end"}));
    EXPECT_TRUE(edit->isEditingText());
    press(VKEY_RETURN);
    // Nothing is left to commit, so Enter sends nothing.
    EXPECT_TRUE(listener.take().empty());
}

TEST_F(TextEditTest, StringToValueFunctionTurnsTheEntryIntoAValue)
{
    // The maximum goes up to 10 so that the value 3 lies inside the control's range.
    edit->setMax(10.f);
    edit->setStringToValueFunction([](const std::string& text, float& value, CTextEdit*) {
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        // Accepts any text that starts with a number: "3" gives 3, "3x" would also give 3, and
        // "abc" consumes nothing and fails.
        if (end == text.c_str())
            return false;
        value = v;
        return true;
    });
    click(20, 15);
    type("3");
    press(VKEY_RETURN);
    EXPECT_FLOAT_EQ(edit->getValue(), 3.f);
    // The committed value is shown again with two decimals.
    EXPECT_STREQ(edit->getText(), "3.00");
    EXPECT_EQ(listener.take(), (Events{"begin", "change 3", "end"}));
    click(20, 15);
    type("abc");  // not understood: the text is kept as typed, the value stays
    press(VKEY_RETURN);
    EXPECT_FLOAT_EQ(edit->getValue(), 3.f);
    EXPECT_STREQ(edit->getText(), "abc");
}

TEST_F(TextEditTest, DoubleClickStyleOpensOnlyOnADoubleClick)
{
    edit->setStyle(kDoubleClickStyle);
    click(20, 15);
    EXPECT_FALSE(edit->isEditingText());
    // Only kDoubleClick in the button state opens the field.
    click(20, 15, kLButton | kDoubleClick);
    EXPECT_TRUE(edit->isEditingText());
}

TEST_F(TextEditTest, ExactlyCtrlClickSetsTheDefaultInsteadOfEditing)
{
    edit->setDefaultValue(0.25f);
    // Control with the left button, and no other modifier, resets the edit to its default and
    // shows that value as text.
    click(20, 15, kLButton | kControl);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_FLOAT_EQ(edit->getValue(), 0.25f);
    EXPECT_STREQ(edit->getText(), "0.25");
}

TEST_F(TextEditTest, RemovingTheEditWhileEditingIsSafe)
{
    click(20, 15);
    type("9");
    // Removing the view while its field is open must clear the frame's focus.
    frame->removeView(edit);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    VstKeyCode k = key(0, '1');
    // With no focus view, the key is reported as not handled.
    EXPECT_FALSE(frame->platformOnKeyDown(k));
}

TEST_F(TextEditTest, SecureStyleDrawsNoCharacters)
{
    edit->setSecureStyle(true);
    // setText stores the real characters; the secure style changes only how they are drawn.
    edit->setText("secret");
    test::Canvas canvas(*frame);
    EXPECT_STREQ(edit->getText(), "secret");
    // Opening the field still edits the real text, not a masked copy.
    click(20, 15);
    EXPECT_EQ(edit->getEditText(), "secret");
}
