// A layout that names every custom view of the framework and both kinds of pad
// sub-controller (custom_views.uidesc), built by the component's editor around the
// custom view plug-in and attached headless: what was built, and what it shows and does.
// Pictures come from the view's snapshot, one repaint each, as the editor's timer would
// repaint the frame; the bitmaps are flat colours (custom_view_colours.h).
#include "custom_view_colours.h"
#include "custom_view_fixture.h"

#include "editor/controls/ckickbuttonwp.h"
#include "editor/controls/cpadcontrollerwp.h"
#include "editor/controls/ctexteditwp.h"
#include "editor/controls/ctextlabelwp.h"
#include "editor/controls/cvumeterwp.h"
#include "editor/controls/cxypadwp.h"

#include <algorithm>

using namespace corvale::test;
using namespace corvale::test::colours;
using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 160;
constexpr ParamID kGain = CustomViewPlugIn::kGain;
constexpr ParamID kMeter = CustomViewPlugIn::kMeter;
constexpr ParamID kNeedle = CustomViewPlugIn::kNeedle;
constexpr ParamID kJoystickX = 32773;
constexpr ParamID kJoystickY = 32774;

class CustomViewLayoutTest : public CustomViewFixture
{
protected:
    void SetUp() override
    {
        CustomViewFixture::SetUp();
        ASSERT_NE(createEditor(), nullptr);
        ASSERT_TRUE(attach());
    }
    template <class T>
    std::vector<T*> all() const
    {
        std::vector<T*> views;
        frame()->getChildViewsOfType<T>(views);
        std::stable_sort(views.begin(), views.end(),
                         [](T* a, T* b) { return frameRectOf(a).left < frameRectOf(b).left; });
        return views;
    }
    /// One repaint of the whole editor.
    void repaint()
    {
        FUnknownPtr<corvale::IEditorSnapshot> snapshot(view);
        ASSERT_TRUE(snapshot);
        pixels.assign(kWidth * kHeight, 0u);
        ASSERT_EQ(snapshot->drawSnapshot(pixels.data(), kWidth, kHeight, kWidth * 4), kResultOk);
    }
    /// The colour at (x, y) of the last repaint, 0xRRGGBB.
    uint32_t at(int x, int y) const
    {
        return pixels[static_cast<size_t>(y) * kWidth + x] & 0xffffff;
    }
    void press(CPoint p, int32_t buttons = kLButton)
    {
        frame()->platformOnMouseDown(p, CButtonState(buttons));
    }
    void release(CPoint p) { frame()->platformOnMouseUp(p, CButtonState(kLButton)); }

    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(CustomViewLayoutTest, EveryCustomViewAndBothPadControllersAreBuilt)
{
    const auto kicks = all<CKickButtonWP>();
    ASSERT_EQ(kicks.size(), 1u);
    EXPECT_EQ(kicks[0]->kickMode, CKickButtonWP::kPressAndRelease);
    EXPECT_EQ(kicks[0]->getTag(), static_cast<int32_t>(kGain));
    EXPECT_EQ(all<CTextEditWP>().size(), 1u);
    ASSERT_EQ(all<CTextLabelWP>().size(), 1u);
    EXPECT_EQ(all<CTextLabelWP>()[0]->getTag(), static_cast<int32_t>(kGain))
        << "bound by its class";

    const auto pads = all<CXYPadWP>();
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_TRUE(pads[0]->joystickMode);
    EXPECT_FALSE(pads[1]->joystickMode);
    auto* vectorJoystick = dynamic_cast<PadController*>(pads[0]->getListener());
    ASSERT_NE(vectorJoystick, nullptr);
    EXPECT_EQ(dynamic_cast<CPadControllerWP*>(vectorJoystick), nullptr);
    EXPECT_NE(dynamic_cast<CPadControllerWP*>(pads[1]->getListener()), nullptr);

    const auto meters = all<CVuMeterWP>();
    ASSERT_EQ(meters.size(), 4u);
    const bool analog[] = {false, false, true, true};
    const bool inverted[] = {false, true, false, true};
    const int32_t tags[] = {kMeter, kMeter, kNeedle, kNeedle};
    for (size_t i = 0; i < meters.size(); ++i)
    {
        SCOPED_TRACE("meter " + std::to_string(i));
        EXPECT_EQ(meters[i]->analogMeter, analog[i]);
        EXPECT_EQ(meters[i]->inverted, inverted[i]);
        EXPECT_EQ(meters[i]->getTag(), tags[i]);
        EXPECT_FALSE(meters[i]->getMouseEnabled()) << "a meter's parameter is read-only";
    }

    // The two entries the framework does not know went to the plug-in, which built them.
    EXPECT_EQ(customViewRequests(), 2);
}

TEST_F(CustomViewLayoutTest, TheUnitsTextsShowTheGainFollowedByItsUnits)
{
    CTextEditWP* edit = all<CTextEditWP>()[0];
    CTextLabelWP* label = all<CTextLabelWP>()[0];
    EXPECT_STREQ(edit->getText(), "1.00 dB");
    EXPECT_STREQ(label->getText(), "1.00 dB");

    ASSERT_EQ(processor->setParamNormalized(kGain, 0.25), kResultOk);
    EXPECT_STREQ(edit->getText(), "0.50 dB");
    EXPECT_STREQ(label->getText(), "0.50 dB");

    typeInto(frame(), edit, "1.5");
    EXPECT_DOUBLE_EQ(value(kGain), 0.75);
    EXPECT_STREQ(edit->getText(), "1.50 dB");
    EXPECT_STREQ(label->getText(), "1.50 dB");

    // Ctrl-click: the edit goes back to its default through its number, not a text.
    handler->clear();
    press(centreOf(edit), kLButton | kControl);
    EXPECT_DOUBLE_EQ(value(kGain), 0.5);
    EXPECT_STREQ(edit->getText(), "1.00 dB");
    EXPECT_STREQ(label->getText(), "1.00 dB");
    EXPECT_EQ(handler->edits(),
              (std::vector<Edit> {
                  {Kind::Begin, kGain, 0}, {Kind::Perform, kGain, 0.5}, {Kind::End, kGain, 0}}));
}

TEST_F(CustomViewLayoutTest, TheKickButtonReportsItsPressAndItsRelease)
{
    const CPoint kick(25, 20);
    handler->clear();
    press(kick);
    repaint();
    EXPECT_EQ(at(25, 20), kKickPressed);
    release(kick);
    repaint();
    EXPECT_EQ(at(25, 20), kKickReleased);
    EXPECT_EQ(handler->edits(), (std::vector<Edit> {{Kind::Begin, kGain, 0},
                                                    {Kind::Perform, kGain, 1.0},
                                                    {Kind::Perform, kGain, 0.0},
                                                    {Kind::End, kGain, 0}}));
}

TEST_F(CustomViewLayoutTest, EachPadHandleSitsWhereItsTwoParametersPutIt)
{
    // Pads of 100 × 100 with a 10-pixel handle: its centre at left + 5 + 90 x, top + 5 + 90 y,
    // y counted downward on the screen and upward by the parameter.
    repaint();
    EXPECT_EQ(at(62, 92), 0xffff00u) << "the joystick starts in the middle";
    ASSERT_EQ(processor->setParamNormalized(kJoystickX, 0.6), kResultOk);
    ASSERT_EQ(processor->setParamNormalized(kJoystickY, 0.3), kResultOk);
    ASSERT_EQ(processor->setParamNormalized(CustomViewPlugIn::kPadX, 0.2), kResultOk);
    ASSERT_EQ(processor->setParamNormalized(CustomViewPlugIn::kPadY, 0.9), kResultOk);
    repaint();
    EXPECT_EQ(at(10 + 5 + 54, 40 + 5 + 63), 0xffff00u) << "joystick at (0.6, 0.3)";
    EXPECT_EQ(at(62, 92), 0x202020u) << "nothing left in the middle";
    EXPECT_EQ(at(120 + 5 + 18, 40 + 5 + 9), 0x00ffffu) << "track pad at (0.2, 0.9)";

    // Automation outside the diamond does not move the joystick.
    ASSERT_EQ(processor->setParamNormalized(kJoystickX, 0.0), kResultOk);
    ASSERT_EQ(processor->setParamNormalized(kJoystickY, 0.0), kResultOk);
    repaint();
    EXPECT_EQ(at(10 + 5 + 54, 40 + 5 + 63), 0xffff00u);
}

TEST_F(CustomViewLayoutTest, ADragOnTheTrackPadEditsBothParametersAsOneGesture)
{
    handler->clear();
    drag(frame(), CPoint(170, 90), CPoint(300, 200)); // beyond the bottom-right corner
    EXPECT_DOUBLE_EQ(value(CustomViewPlugIn::kPadX), 1.0);
    EXPECT_DOUBLE_EQ(value(CustomViewPlugIn::kPadY), 0.0);
    const std::vector<Edit> edits = handler->edits();
    ASSERT_GE(edits.size(), 6u);
    EXPECT_EQ(edits[0], (Edit {Kind::Begin, CustomViewPlugIn::kPadX, 0}));
    EXPECT_EQ(edits[1], (Edit {Kind::Begin, CustomViewPlugIn::kPadY, 0}));
    EXPECT_EQ(edits[edits.size() - 2], (Edit {Kind::End, CustomViewPlugIn::kPadX, 0}));
    EXPECT_EQ(edits.back(), (Edit {Kind::End, CustomViewPlugIn::kPadY, 0}));
    EXPECT_EQ(handler->groupEditsStarted(), 1);
    EXPECT_EQ(handler->groupEditsFinished(), 1);
}

TEST_F(CustomViewLayoutTest, MetersShowTheirParameterOnceTheDetectorHasSettled)
{
    // What the host hands the controller from the component's output parameters.
    ASSERT_EQ(processor->setParamNormalized(kMeter, 0.5), kResultOk);
    ASSERT_EQ(processor->setParamNormalized(kNeedle, 0.5), kResultOk);
    for (int i = 0; i < 80; ++i)
        repaint();
    // Ten LEDs of 10 pixels at 0.5: five lit, from the bottom, and from the top inverted.
    for (int y = 40; y < 140; y += 5)
    {
        SCOPED_TRACE("y " + std::to_string(y));
        EXPECT_EQ(at(240, y), y < 90 ? kMeterOff : kMeterOn);
        EXPECT_EQ(at(270, y), y < 90 ? kMeterOn : kMeterOff);
    }
    // The needle: mean square with log output, so 0.5 settles at (20 log10 0.25 + 60) / 60
    // = 0.7993: frame floor(7 × 10 × 0.7993) / 10 = 5; inverted with zero frame 16 of 8:
    // 2 - 2 × 0.7993 = 0.4013, frame floor(70 × 0.4013) / 10 = 2.
    EXPECT_EQ(at(300, 45), needleFrame(5));
    EXPECT_EQ(at(330, 45), needleFrame(2));
}

TEST_F(CustomViewLayoutTest, ThePlugInsOwnViewsAreDrawnWhereTheLayoutPutsThem)
{
    repaint();
    EXPECT_EQ(at(370, 60), 0xff8000u) << "in the entry's back colour";
    EXPECT_EQ(at(370, 110), 0xff00ffu) << "in the plug-in's own colour";
}
