// The custom view plug-in's bundle (custom_views.uidesc, see tests/editor) opened as a DAW
// opens an editor: attached to a host window on the host library's run loop, with real
// input through XTEST. A drag on the joystick pad moves both joystick parameters as one
// gesture the host sees; the meter shows the level the plug-in reports as an output
// parameter once the host has handed it to the controller.
#include "custom_view_colours.h"
#include "editor_window_fixture.h"

#include "host/plug_frame.h"
#include "host/plugin_instance.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvale::test;
using namespace corvale::test::colours;
using namespace Steinberg;
using namespace Steinberg::Vst;
using Edit = corvale::host::ComponentHandler::Edit;
using EditKind = corvale::host::ComponentHandler::EditKind;

namespace {

constexpr ParamID kJoystickX = 32773;
constexpr ParamID kJoystickY = 32774;
constexpr ParamID kMeter = 3; // the plug-in's meter of its left input
constexpr int32 kBlock = 256;

class CustomViewWindowTest : public EditorWindowFixture
{
protected:
    void SetUp() override
    {
        EditorWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(plugin.load(CUSTOM_VIEW_BUNDLE)) << plugin.error();
        ASSERT_TRUE(plugin.prepare({44100.0, kBlock, 2, false})) << plugin.error();
        openHostWindow();
        plugFrame = owned(new corvale::host::PlugFrame(loop, window.get()));
        view = owned(plugin.controller()->createView(ViewType::kEditor));
        ASSERT_TRUE(view);
        view->setFrame(plugFrame);
        ASSERT_EQ(view->attached(window->nativeParent(), kPlatformTypeX11EmbedWindowID), kResultOk);
        editor = waitForPanel();
        ASSERT_NE(editor, 0u);
    }
    void TearDown() override
    {
        if (view)
        {
            view->removed();
            view->setFrame(nullptr);
            view = nullptr;
        }
        plugin.destroy();
        EditorWindowFixture::TearDown();
    }
    /// One block of `level` on the left channel and silence on the right.
    void process(float level)
    {
        std::vector<float> left(kBlock, level), right(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outL.data(), outR.data()};
        ASSERT_TRUE(plugin.process(in, out, kBlock));
    }

    corvale::host::PluginInstance plugin;
    IPtr<corvale::host::PlugFrame> plugFrame;
    IPtr<IPlugView> view;
    xcb_window_t editor = 0;
};

} // namespace

TEST_F(CustomViewWindowTest, ADragOnTheJoystickMovesBothOfItsParametersAsOneGesture)
{
    corvale::host::ComponentHandler& host = plugin.componentHandler();
    host.clear();
    // The joystick pad: 100 × 100 at (10, 40) with a 10-pixel handle, so the pad's points
    // run from 15 to 105. From the middle up and to the right, inside the diamond.
    drag(editor, 60, 90, 75, 75);
    ASSERT_TRUE(waitFor([&] {
        const std::vector<Edit> e = host.edits();
        return e.size() >= 4 && e.back().kind == EditKind::End;
    }));
    const std::vector<Edit> edits = host.edits();
    EXPECT_EQ(edits[0], (Edit {EditKind::Begin, kJoystickX, 0}));
    EXPECT_EQ(edits[1], (Edit {EditKind::Begin, kJoystickY, 0}));
    EXPECT_EQ(edits[edits.size() - 2], (Edit {EditKind::End, kJoystickX, 0}));
    EXPECT_EQ(edits.back(), (Edit {EditKind::End, kJoystickY, 0}));
    ParamValue lastX = -1, lastY = -1;
    for (size_t i = 2; i + 2 < edits.size(); ++i)
    {
        ASSERT_EQ(edits[i].kind, EditKind::Perform) << "edit " << i;
        (edits[i].id == kJoystickX ? lastX : lastY) = edits[i].value;
        EXPECT_TRUE(edits[i].id == kJoystickX || edits[i].id == kJoystickY);
    }
    EXPECT_EQ(host.groupEditsStarted(), 1);
    EXPECT_EQ(host.groupEditsFinished(), 1);
    // (75 - 15) / 90 across; (75 - 45) / 90 down, which is 1 - that upward.
    EXPECT_NEAR(lastX, 60.0 / 90.0, 0.012);
    EXPECT_NEAR(lastY, 1.0 - 30.0 / 90.0, 0.012);
    EXPECT_DOUBLE_EQ(plugin.normalized(kJoystickX), lastX);
    EXPECT_DOUBLE_EQ(plugin.normalized(kJoystickY), lastY);
}

TEST_F(CustomViewWindowTest, TheMeterShowsTheLevelThePlugInReports)
{
    // The LED bar (ten LEDs in 100 pixels at (230, 40)) lit from the bottom, the inverted
    // one (at 260) from the top, as far as `lit` LEDs.
    const auto shows = [&](int lit) {
        const Screenshot shot = display.screenshot(editor);
        if (shot.pixels.empty())
            return false;
        const int split = 140 - 10 * lit;
        for (int y = 42; y < 140; y += 8)
            if (shot.at(240, y) != (y >= split ? kMeterOn : kMeterOff)
                || shot.at(270, y) != (y < 180 - split ? kMeterOn : kMeterOff))
                return false;
        return true;
    };
    // Blocks at half scale that the host keeps to itself: the meter stays dark.
    ASSERT_TRUE(waitFor([&] { return shows(0); }));
    for (int i = 0; i < 8; ++i)
    {
        process(0.5f);
        loop->runFor(50);
    }
    EXPECT_TRUE(shows(0));
    EXPECT_DOUBLE_EQ(plugin.normalized(kMeter), 0.0);

    // Handed to the controller after each block, as a DAW does: half the LEDs light up
    // once the editor's repaints have let the detector settle, and stay so.
    const auto block = [&] {
        process(0.5f);
        plugin.applyOutputParameterChanges();
    };
    EXPECT_TRUE(waitFor([&] {
        block();
        return shows(5);
    }));
    EXPECT_DOUBLE_EQ(plugin.normalized(kMeter), 0.5);
    for (int i = 0; i < 6; ++i)
    {
        block();
        loop->runFor(50);
    }
    EXPECT_TRUE(shows(5));
}
