// VST3Editor's parameter bindings: controls follow their parameter (values, texts,
// stepped and read-only parameters), the user's gestures reach the host as
// begin / perform / end, typed text goes through the parameter, and controls without
// a parameter only follow each other.
#include "vst3_editor_fixture.h"

#include <algorithm>

using namespace corvale::test;
using namespace VSTGUI;
using Steinberg::Vst::ParamValue;

namespace {

// Checks, through a fixture that opens a VST3Editor over a controller and a recording component
// handler, how controls bound by tag to parameter ids follow and drive those parameters. Parameter
// 0 is a level over -12..12 dB, shown by two sliders and a text edit. Parameter 1 is stepped over
// plain values 0 to 2, with a label and a slider. Parameter 2 is read-only, and tag 99 has no
// parameter at all. Values pushed with setParamNormalized must reach every bound control and never
// the handler. The user's drags and typing must reach the handler as Begin, Perform and End edits.
class VST3EditorBindingTest : public VST3EditorFixture
{
protected:
    void SetUp() override
    {
        VST3EditorFixture::SetUp();
        // Each test needs the editor open, so a failure here stops the test before any control is
        // looked up.
        ASSERT_TRUE(open());
    }
};

} // namespace

TEST_F(VST3EditorBindingTest, ControlsShowTheirParametersValueAndText)
{
    const auto levelSliders = tagged<CSlider>(0);
    ASSERT_EQ(levelSliders.size(), 2u);
    const auto levelEdits = tagged<CTextEdit>(0);
    ASSERT_EQ(levelEdits.size(), 1u);
    const auto modeLabels = tagged<CTextLabel>(1);
    ASSERT_EQ(modeLabels.size(), 1u);
    const auto modeSliders = tagged<CSlider>(1);
    ASSERT_EQ(modeSliders.size(), 1u);

    for (CSlider* s : levelSliders)
    {
        // 0 dB sits halfway on -12..12: (0 + 12) / 24 = 0.5.
        EXPECT_FLOAT_EQ(s->getValueNormalized(), 0.5f) << "0 dB of -12..12";
        EXPECT_FLOAT_EQ(s->getDefaultValue(), 0.5f) << "the parameter's default";
    }
    EXPECT_STREQ(levelEdits[0]->getText(), "0.00") << "not the description's placeholder";
    EXPECT_STREQ(modeLabels[0]->getText(), "A");

    // 0.75 maps to -12 + 0.75 * 24 = 6 dB for the level, and 1.0 maps to the last step, C, for the
    // mode.
    controller->setParamNormalized(0, 0.75);
    controller->setParamNormalized(1, 1.0);
    for (CSlider* s : levelSliders)
        EXPECT_FLOAT_EQ(s->getValueNormalized(), 0.75f);
    EXPECT_STREQ(levelEdits[0]->getText(), "6.00");
    EXPECT_STREQ(modeLabels[0]->getText(), "C");
    // A stepped parameter's controls run over its plain values.
    EXPECT_EQ(modeSliders[0]->getMin(), 0.0f);
    EXPECT_EQ(modeSliders[0]->getMax(), 2.0f);
    // Normalized 1.0 is plain value 2 on the 0..2 range.
    EXPECT_EQ(modeSliders[0]->getValue(), 2.0f);
    EXPECT_TRUE(handler->edits().empty()) << "values from the controller are not the user's edits";
}

TEST_F(VST3EditorBindingTest, DraggingASliderIsOneGestureTheHostSees)
{
    CSlider* slider = tagged<CSlider>(0).at(0);
    const CRect r = frameRectOf(slider);
    // Drags from the slider's centre to 20 px above its top, so the value must reach the top.
    drag(frame(), centreOf(slider), CPoint(r.getCenter().x, r.top - 20), 5);

    const auto edits = handler->edits();
    ASSERT_GE(edits.size(), 3u);
    // Begin and End carry no value and are compared as 0.0.
    EXPECT_EQ(edits.front(), (Edit {Kind::Begin, 0, 0.0}));
    EXPECT_EQ(edits.back(), (Edit {Kind::End, 0, 0.0}));
    // The press puts the handle's centre under the pointer, close to where it was.
    double last = edits[1].value;
    EXPECT_NEAR(last, 0.5, 0.02);
    // Every edit between Begin and End is a Perform on id 0 that is no lower than the one before
    // it.
    for (size_t i = 1; i + 1 < edits.size(); ++i)
    {
        EXPECT_EQ(edits[i].kind, Kind::Perform);
        EXPECT_EQ(edits[i].id, 0u);
        EXPECT_GE(edits[i].value, last) << "dragging up raises the value";
        last = edits[i].value;
    }
    EXPECT_EQ(last, 1.0) << "dragged past the top";
    EXPECT_EQ(value(0), 1.0);
    // The bound text edit and the second Level slider follow the parameter: 1.0 is 12 dB.
    EXPECT_STREQ(tagged<CTextEdit>(0).at(0)->getText(), "12.00");
    EXPECT_FLOAT_EQ(tagged<CSlider>(0).at(1)->getValueNormalized(), 1.0f) << "the other Level slider";
}

TEST_F(VST3EditorBindingTest, TypedTextIsReadByTheParameter)
{
    struct Case
    {
        const char* typed;
        bool cancel;
        bool sent;
        ParamValue expected;
        const char* shown;
    };
    // Cases run in order and carry the value along. "-3" gives (-3 + 12) / 24 = 0.375, which
    // "abc", the empty entry and the Escaped "5" all leave alone; "99" is held at 12 dB, which is
    // 1.0.
    const Case cases[] = {
        {"6", false, true, 0.75, "6.00"},    {"-3", false, true, 0.375, "-3.00"},
        {"abc", false, false, 0.375, "-3.00"}, {"", false, false, 0.375, "-3.00"},
        {"5", true, false, 0.375, "-3.00"},  {"99", false, true, 1.0, "12.00"},
    };
    CTextEdit* edit = tagged<CTextEdit>(0).at(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("typed \"") + c.typed + (c.cancel ? "\" and Escape" : "\""));
        handler->clear();
        // c.cancel makes the entry end with Escape instead of a commit.
        typeInto(frame(), edit, c.typed, c.cancel);
        EXPECT_FALSE(edit->isEditingText());
        EXPECT_EQ(value(0), c.expected);
        EXPECT_STREQ(edit->getText(), c.shown);
        if (c.sent)
        {
            const std::vector<Edit> expected {{Kind::Begin, 0, 0.0}, {Kind::Perform, 0, c.expected},
                                              {Kind::End, 0, 0.0}};
            EXPECT_EQ(handler->edits(), expected);
        }
        else
            EXPECT_TRUE(handler->edits().empty()) << "not even an empty gesture";
    }
}

TEST_F(VST3EditorBindingTest, ControlsWithoutAParameterFollowEachOtherAndTellTheHostNothing)
{
    const auto orphans = tagged<CSlider>(99);
    ASSERT_EQ(orphans.size(), 2u);
    const CRect r = frameRectOf(orphans[0]);
    // The drag ends only 20 px below the top, so the value lands between the middle and the top.
    drag(frame(), centreOf(orphans[0]), CPoint(r.getCenter().x, r.top + 20));
    EXPECT_LT(orphans[0]->getValueNormalized(), 1.0f);
    EXPECT_GT(orphans[0]->getValueNormalized(), 0.5f);
    // The two tag-99 sliders share only their tag, yet the second follows the first without any
    // parameter.
    EXPECT_FLOAT_EQ(orphans[1]->getValueNormalized(), orphans[0]->getValueNormalized());
    EXPECT_TRUE(handler->edits().empty());
}

TEST_F(VST3EditorBindingTest, AReadOnlyParametersControlTakesNoInputButFollows)
{
    CSlider* meter = tagged<CSlider>(2).at(0);
    // A read-only parameter's control has mouse input turned off, while a normal one keeps it.
    EXPECT_FALSE(meter->getMouseEnabled());
    EXPECT_TRUE(tagged<CSlider>(0).at(0)->getMouseEnabled());
    const CRect r = frameRectOf(meter);
    // Dragging it to its top changes nothing and sends no edit.
    drag(frame(), centreOf(meter), CPoint(r.getCenter().x, r.top));
    EXPECT_TRUE(handler->edits().empty());
    controller->setParamNormalized(2, 0.25);
    EXPECT_FLOAT_EQ(meter->getValueNormalized(), 0.25f);
}

TEST_F(VST3EditorBindingTest, AControlRemovedFromTheFrameNoLongerFollows)
{
    // The SharedPointer keeps the slider alive after its parent lets go of it.
    SharedPointer<CSlider> slider = tagged<CSlider>(0).at(0);
    auto* parent = dynamic_cast<CViewContainer*>(slider->getParentView());
    ASSERT_NE(parent, nullptr);
    parent->removeView(slider);
    // Removal detaches the slider from parameter 0's listener.
    EXPECT_FALSE(editor->getParameterChangeListener(0)->containsControl(slider));
    controller->setParamNormalized(0, 0.25);
    // The slider still shows the 0.5 it had before the change.
    EXPECT_FLOAT_EQ(slider->getValueNormalized(), 0.5f);
    EXPECT_FLOAT_EQ(tagged<CSlider>(0).at(0)->getValueNormalized(), 0.25f) << "the other one does";
}

TEST_F(VST3EditorBindingTest, AGestureOpenWhenTheViewsGoEndsAtTheHost)
{
    enum class Gesture
    {
        Wheel, // its end waits 500 ms for the next notch
        Drag,  // the button is still down
    };
    enum class Ending
    {
        Closed,
        Recreated,
    };
    const struct
    {
        const char* what;
        Gesture gesture;
        Ending ending;
    } cases[] = {
        {"wheel, then closed", Gesture::Wheel, Ending::Closed},
        {"wheel, then recreated", Gesture::Wheel, Ending::Recreated},
        {"drag, then closed", Gesture::Drag, Ending::Closed},
        {"drag, then recreated", Gesture::Drag, Ending::Recreated},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A Closed case leaves no editor behind, so it is opened again here.
        if (!editor)
        {
            ASSERT_TRUE(open());
        }
        handler->clear();
        CSlider* slider = tagged<CSlider>(0).at(0);
        CPoint where = centreOf(slider);
        // Either gesture leaves a Begin at the host with its End still pending.
        if (c.gesture == Gesture::Wheel)
            frame()->platformOnMouseWheel(where, kMouseWheelAxisY, 1.0f, CButtonState());
        else
        {
            frame()->platformOnMouseDown(where, CButtonState(kLButton));
            where.y -= 10;
            frame()->platformOnMouseMoved(where, CButtonState(kLButton));
        }
        ASSERT_FALSE(handler->edits().empty());
        ASSERT_EQ(handler->edits().front().kind, Kind::Begin);
        if (c.ending == Ending::Closed)
        {
            // Closing tears the views down while the gesture is still open.
            editor->removed();
            editor->setFrame(nullptr);
            editor = nullptr;
        }
        else
        {
            ASSERT_TRUE(editor->exchangeView("Main"));
            // One timer notification is delivered before the edits are checked.
            editor->notify(nullptr, CVSTGUITimer::kMsgTimer);
        }
        const auto edits = handler->edits();
        EXPECT_EQ(edits.back(), (Edit {Kind::End, 0, 0.0}));
        // Every Begin at the host must be matched by an End, however the views went away.
        EXPECT_EQ(std::count_if(edits.begin(), edits.end(),
                                [](const Edit& e) { return e.kind == Kind::Begin; }),
                  std::count_if(edits.begin(), edits.end(),
                                [](const Edit& e) { return e.kind == Kind::End; }));
    }
}

TEST_F(VST3EditorBindingTest, OnceTheEditorIsGoneTheParametersTouchNothing)
{
    editor->removed();
    // removed drops the parameter listeners.
    EXPECT_EQ(editor->getParameterChangeListener(0), nullptr);
    editor->setFrame(nullptr);
    editor = nullptr;
    // A binding left behind as the parameter's dependent would be reached here.
    controller->setParamNormalized(0, 0.1);
    controller->setParamNormalized(1, 0.5);
    // The controller itself still takes the value.
    EXPECT_EQ(value(0), 0.1);
}
