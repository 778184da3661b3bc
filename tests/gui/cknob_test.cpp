// CKnob and CAnimKnob: the drag modes the frame's editor asks for, and the
// filmstrip frame chosen for a value.
#include "gui/cframe.h"
#include "gui/canimknob.h"
#include "gui/cknob.h"
#include "gui/vstgui_editor_interface.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VSTGUI;

namespace {

// Drives CKnob through its frame's mouse, key and wheel entry points and checks the value it ends
// with, then checks which filmstrip frame CAnimKnob picks for a value. KnobModeEditor hands the
// frame a knob mode that each test sets before dragging. KnobTest owns the frame, its single knob
// and the listener that records gestures. Its drag helper sends one press, one move and one
// release, so each result comes from a single movement. Its at() helper turns screen degrees into
// points on a circle around the knob's centre.
class KnobModeEditor : public VSTGUIEditorInterface
{
public:
    int32_t getKnobMode() const override { return mode; }
    // -1 is none of the named modes; the circular test shows the knob then follows the angle as it
    // does in circular mode.
    int32_t mode = -1;
};

class KnobTest : public ::testing::Test
{
protected:
    // A 40 x 40 knob at (100, 100): centre (120, 120), travel 135 deg to 405 deg.
    void SetUp() override
    {
        // The editor is passed to the frame so the knob can ask it for the knob mode; the
        // SharedPointer adopts the frame, and addView hands the knob to the frame.
        frame = owned(new CFrame(CRect(0, 0, 300, 300), &editor));
        knob = new CKnob(CRect(100, 100, 140, 140), &listener, 1, nullptr, nullptr);
        frame->addView(knob);
        // Clears the dirty flag left by construction, so each test starts from a knob that is not
        // dirty.
        knob->setDirty(false);
    }
    void drag(CPoint from, CPoint to, int32_t buttons = kLButton)
    {
        // Only one move lies between press and release, so the knob computes its value from the
        // single jump from `from` to `to`.
        frame->platformOnMouseDown(from, buttons);
        frame->platformOnMouseMoved(to, buttons);
        frame->platformOnMouseUp(to, buttons);
    }
    /// The point at `degrees` (clockwise from 3 o'clock) on a circle around the centre.
    static CPoint at(double degrees, double radius = 15)
    {
        // Screen y grows downward, so 90 deg lies below the centre and 270 deg above it; the
        // default radius of 15 keeps the point inside the 40 px knob.
        const double a = degrees * M_PI / 180.0;
        return {120 + radius * std::cos(a), 120 + radius * std::sin(a)};
    }

    // Declared before frame, so they are destroyed after it, while the frame and knob still point
    // at them.
    KnobModeEditor editor;
    test::RecordingListener listener;
    SharedPointer<CFrame> frame;
    CKnob* knob = nullptr;
};

} // namespace

TEST_F(KnobTest, LinearModeFollowsUpAndRightMovement)
{
    editor.mode = kLinearMode;
    // Linear travel is 200 px for the whole range, and moving up or right adds: from 0.5, 50 px
    // gives 0.5 + 50/200 = 0.75. Shift stretches the travel to 300 px, and the last case moves 620
    // px up for +3.1, which is held at 1.
    const struct
    {
        CPoint to;
        int32_t buttons;
        float expected;
    } cases[] = {
        {CPoint(120, 70), kLButton, 0.75f},           // 50 px up of 200
        {CPoint(170, 120), kLButton, 0.75f},          // 50 px right
        {CPoint(120, 170), kLButton, 0.25f},          // down decreases
        {CPoint(120, 45), kLButton | kShift, 0.75f},  // 75 px up of 300 (zoom 1.5)
        {CPoint(120, -500), kLButton, 1.f},           // bounded
    };
    for (const auto& c : cases)
    {
        knob->setValue(0.5f);
        knob->setDirty(false);
        drag(CPoint(120, 120), c.to, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-5);
    }
}

TEST_F(KnobTest, LinearModeRebasesWhenModifiersChangeMidDrag)
{
    editor.mode = kLinearMode;
    knob->setValue(0.5f);
    CPoint p(120, 120);
    // The press anchors the drag at (120, 120) with value 0.5; moving 40 px up gives 0.5 + 40/200
    // = 0.7.
    frame->platformOnMouseDown(p, kLButton);
    CPoint q(120, 80);  // +0.2
    frame->platformOnMouseMoved(q, kLButton);
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5);
    // Pressing Shift rebases the drag at the current point and value, so the new 300 px scale
    // applies only to movement from here on.
    frame->platformOnMouseMoved(q, kLButton | kShift);  // no jump on pressing Shift
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5);
    CPoint r(120, 50);  // 30 px at 300 px per range: +0.1
    frame->platformOnMouseMoved(r, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.8f, 1e-5);
}

TEST_F(KnobTest, CircularAndRelativeCircularFollowTheAngle)
{
    // The three modes must give the same results here: every case presses at 270 deg, where 0.5
    // already sits, so a relative drag's offset from the press is zero.
    for (int32_t mode : {int32_t(-1), int32_t(kCircularMode), int32_t(kRelativCircularMode)})
    {
        editor.mode = mode;
        SCOPED_TRACE(mode);
        // Value = (angle - 135) / 270 over the travel from 135 to 405 deg. 0 deg counts as 360 and
        // gives 225/270 = 0.5 + 90/270; 180 gives 45/270; 45 counts as 405 and gives 1.
        const struct
        {
            double fromDeg, toDeg;
            float expected;
        } cases[] = {
            {270, 270, 0.5f},          // top: the middle of the travel
            {270, 0, 0.5f + 90.f / 270.f},
            {270, 180, 0.5f - 90.f / 270.f},
            {270, 135, 0.f},
            {270, 45, 1.f},
        };
        for (const auto& c : cases)
        {
            knob->setValue(0.5f);
            drag(at(c.fromDeg), at(c.toDeg));
            EXPECT_NEAR(knob->getValue(), c.expected, 1e-4);
        }
        // Across the gap at the bottom the value does not wrap: it sticks at the end.
        knob->setValue(0.5f);
        // at(0) is about 0.83; at(100) lies in the gap between 45 and 135 deg, past the end of the
        // travel.
        CPoint a = at(0), b = at(100);
        frame->platformOnMouseDown(a, kLButton);
        frame->platformOnMouseMoved(b, kLButton);
        EXPECT_FLOAT_EQ(knob->getValue(), 1.f);
        frame->platformOnMouseUp(b, kLButton);
    }
}

TEST_F(KnobTest, AltSwapsLinearAndCircular)
{
    editor.mode = kLinearMode;
    knob->setValue(0.5f);
    // Alt turns linear mode into circular, so the 90 deg turn from the top counts, as in the
    // circular cases.
    drag(at(270), at(0), kLButton | kAlt);  // circular: the angle decides
    EXPECT_NEAR(knob->getValue(), 0.5f + 90.f / 270.f, 1e-4);
    editor.mode = kCircularMode;
    knob->setValue(0.5f);
    // Alt in circular mode drags linearly: 50 px up of 200 gives 0.75.
    drag(CPoint(120, 120), CPoint(120, 70), kLButton | kAlt);  // linear
    EXPECT_NEAR(knob->getValue(), 0.75f, 1e-5);
}

TEST_F(KnobTest, DragIsOneGestureAndEscapeRestores)
{
    editor.mode = kLinearMode;
    knob->setValue(0.5f);
    knob->setDirty(false);
    // Drains the events left by setup and setValue, so only the drag's own events are compared.
    listener.take();
    CPoint p(120, 120), q(120, 100);
    frame->platformOnMouseDown(p, kLButton);
    // 20 px up of 200 raises the value by 0.1, to 0.6, inside the open gesture.
    frame->platformOnMouseMoved(q, kLButton);
    VstKeyCode escape;
    escape.virt = VKEY_ESCAPE;
    // Escape puts back the value from the press, reported as a change, then ends the single
    // gesture without a mouse-up.
    frame->platformOnKeyDown(escape);
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"begin", "change 0.6", "change 0.5", "end"}));
}

TEST_F(KnobTest, AKnobWithoutTravelKeepsItsValue)
{
    // With a zero range there is no angle to divide by, and the knob must keep its value whatever
    // the pointer does.
    knob->setStartAngle(0.f);
    knob->setRangeAngle(0.f); // angle-range="0"
    knob->setValue(0.25f);
    // (130, 120) is 10 px right of the centre, at 0 deg.
    drag(CPoint(130, 120), CPoint(130, 120)); // exactly at the start angle
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    // Moves from below the centre (90 deg) to its left (180 deg), both off the zero-width travel.
    drag(CPoint(120, 130), CPoint(110, 120));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    // NaN and infinite angles are rejected, so both angles stay at the zeros set above.
    knob->setRangeAngle(NAN);
    knob->setStartAngle(INFINITY);
    EXPECT_EQ(knob->getRangeAngle(), 0.f) << "not a number: ignored";
    EXPECT_EQ(knob->getStartAngle(), 0.f);
}

TEST_F(KnobTest, TheWheelTurnsItVerticallyOnly)
{
    knob->setValue(0.5f);
    EXPECT_TRUE(
        frame->platformOnMouseWheel(CPoint(120, 120), kMouseWheelAxisY, 1.f, CButtonState()));
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    EXPECT_FALSE(
        frame->platformOnMouseWheel(CPoint(120, 120), kMouseWheelAxisX, 1.f, CButtonState()));
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
}

TEST(AnimKnob, OddImageHeightsGiveFramesInsideTheStrip)
{
    // The strip is 200 px high; image heights from the view or the description.
    auto strip = owned(new CBitmap(CResourceDescription("filmstrip.png")));
    // Every case below needs the 200 px strip, so the test stops here if the strip cannot be
    // loaded.
    ASSERT_TRUE(strip->isLoaded());
    const struct
    {
        double viewHeight;
        double heightOfOneImage; // 0: the view's
    } cases[] = {{20.5, 0}, {1e-9, 0}, {3e9, 0}, {20, 1e-12}, {20, 2.5}, {20, 5e9}, {20, 200}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.viewHeight) + " / " + std::to_string(c.heightOfOneImage));
        CAnimKnob knob(CRect(0, 0, 20, c.viewHeight), nullptr, 1, strip);
        knob.setHeightOfOneImage(c.heightOfOneImage);
        EXPECT_GE(knob.getNumSubPixmaps(), 0);
        for (float value : {0.f, 0.3f, 1.f})
        {
            knob.setValue(value);
            const double offset = knob.getFrameOffset();
            EXPECT_GE(offset, 0.0) << value;
            EXPECT_LE(offset, 200.0) << value;
        }
    }
}

TEST(AnimKnob, FilmstripFrameForValue)
{
    // 10 frames of 20 px: frame = floor(n * 9), the last only at n = 1.
    auto strip = owned(new CBitmap(CResourceDescription("filmstrip.png")));
    ASSERT_TRUE(strip->isLoaded());
    CAnimKnob knob(CRect(0, 0, 20, 20), nullptr, 1, strip);
    EXPECT_EQ(knob.getNumSubPixmaps(), 10);
    // With 10 frames, offset = floor(v * 9) * 20. For 0.11 that is 0.99, frame 0; 0.12 gives 1.08,
    // offset 20; 0.5 gives 4.5, offset 80; 0.999 gives 8.99, offset 160. Inverse counts frames
    // from the end, so 0 shows offset 180.
    const struct
    {
        float value;
        bool inverse;
        double offset;
    } cases[] = {{0.f, false, 0},    {0.11f, false, 0},  {0.12f, false, 20}, {0.5f, false, 80},
                 {0.999f, false, 160}, {1.f, false, 180}, {0.f, true, 180},  {1.f, true, 0}};
    for (const auto& c : cases)
    {
        knob.setInverseBitmap(c.inverse);
        knob.setValue(c.value);
        EXPECT_DOUBLE_EQ(knob.getFrameOffset(), c.offset) << c.value;
    }
    // Height of one image defaults to the view's height.
    knob.setViewSize(CRect(0, 0, 20, 40));
    // 200 px / 40 px per image = 5 frames.
    EXPECT_EQ(knob.getNumSubPixmaps(), 5);
    knob.setHeightOfOneImage(20);
    // An explicit 20 px per image overrides the view height, giving 10 frames again.
    EXPECT_EQ(knob.getNumSubPixmaps(), 10);
}
