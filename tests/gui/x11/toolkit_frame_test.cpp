// The toolkit's own frame with real controls (the test description), attached to the host
// library's window on its poll run loop: what the window shows is what the toolkit draws
// without one, and real X input (XTEST) reaches the controls as gestures.
#include "frame_fixture.h"
#include "x_test_display.h"

#include "gui/canimknob.h"
#include "gui/cframe.h"
#include "gui/cslider.h"
#include "gui/ctextedit.h"
#include "gui/icontroller.h"
#include "gui/platform/device_pixels.h"
#include "gui/plugin/run_loop_adapter.h"
#include "gui/uidesc/uidescription.h"
#include "gui/x11/frame.h"
#include "host/host_window.h"
#include "host/run_loop.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace corvale::test;
using namespace VSTGUI;

namespace {

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kWheelUp = 4;
constexpr unsigned kTimeoutMs = 5000; // only reached when something is broken

/// The controller the description is built for: records what its controls tell it.
class RecordingController : public IController
{
public:
    void valueChanged(CControl* c) override { log("change", c); }
    void controlBeginEdit(CControl* c) override { log("begin", c); }
    void controlEndEdit(CControl* c) override { log("end", c); }

    /// "begin 3", "change 3 0.5", "end 3": what control tag 3 said, in order.
    std::vector<std::string> events;
    /// The last value each change reported, by position in `events`.
    std::vector<float> values;

private:
    void log(const char* what, CControl* c)
    {
        std::string line = std::string(what) + " " + std::to_string(c->getTag());
        events.push_back(line);
        values.push_back(c->getValue());
    }
};

template <class T>
T* firstOf(CViewContainer& c)
{
    std::vector<T*> views;
    c.getChildViewsOfType<T>(views);
    return views.empty() ? nullptr : views.front();
}

class ToolkitFrameTest : public XDisplayTest
{
protected:
    /// Builds the test description's "Main" template into a frame at `scale` and attaches it
    /// to a host window; waits until the first picture is on the screen.
    void open(double scale)
    {
        scale_ = scale;
        ASSERT_TRUE(description.parse());
        CView* view = description.createView("Main", &controller);
        ASSERT_NE(view, nullptr);
        frame = new CFrame(view->getViewSize(), nullptr);
        frame->addView(view);
        if (prepare)
            prepare(*frame);
        const int width = deviceExtent(frame->getWidth(), scale);
        const int height = deviceExtent(frame->getHeight(), scale);
        window = std::make_unique<corvale::host::HostWindow>(loop.get(), "toolkit frame test", width, height);
        ASSERT_TRUE(window->isOpen()) << window->error();
        adapter = std::make_unique<RunLoopAdapter>(loop.get());
        PlatformFrameConfig config;
        config.parentWindow = window->windowId();
        config.size = frame->getViewSize().getSize();
        config.scaleFactor = scale;
        config.runLoop = adapter.get();
        frame->setScaleFactor(scale);
        ASSERT_TRUE(frame->open(X11::createPlatformFrame(*frame, config), adapter.get()));
        ASSERT_NE(x11(), nullptr);
        settle();
    }
    void TearDown() override
    {
        if (frame)
            frame->close(); // the window goes first, then the views
        adapter.reset();
        window.reset();
    }

    X11::Frame* x11() const { return frame ? static_cast<X11::Frame*>(frame->getPlatformFrame()) : nullptr; }
    xcb_window_t frameWindow() const { return static_cast<xcb_window_t>(x11()->getNativeWindow()); }
    bool waitFor(const std::function<bool()>& done) { return loop->runUntil(done, kTimeoutMs); }
    /// Serves the run loop until the frame has painted all it was asked to.
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            ASSERT_TRUE(waitFor([&] { return !x11()->isRepaintPending(); }));
            x11()->sync();
            if (!x11()->isRepaintPending())
                return;
        }
        FAIL() << "the frame keeps repainting";
    }
    /// Moves the pointer to `where` (logical coordinates of the frame).
    void moveTo(CPoint where)
    {
        display.moveTo(frameWindow(), static_cast<int>(where.x * scale_), static_cast<int>(where.y * scale_));
    }
    /// The centre of `view` in frame coordinates.
    static CPoint centreOf(const CView* view)
    {
        CPoint p = view->getViewSize().getCenter();
        return view->localToFrame(p);
    }
    /// True once the X server gives the keyboard focus to the frame's window.
    bool waitForKeyboardFocus()
    {
        return waitFor([&] {
            xcb_connection_t* c = display.connection();
            xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
            const bool ours = reply && reply->focus == frameWindow();
            std::free(reply);
            return ours;
        });
    }
    std::size_t count(const std::string& event) const
    {
        std::size_t n = 0;
        for (const std::string& e : controller.events)
            n += e == event;
        return n;
    }
    /// The frame drawn off-screen by the toolkit alone, as the window's 24-bit pixels.
    Screenshot headlessPicture() const
    {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, deviceExtent(frame->getWidth(), scale_),
                                       deviceExtent(frame->getHeight(), scale_));
        cairo_t* context = cairo_create(surface);
        cairo_scale(context, scale_, scale_);
        const CRect all(0, 0, frame->getWidth(), frame->getHeight());
        frame->platformDrawRect(context, all);
        cairo_destroy(context);
        const Screenshot picture = pictureOf(surface);
        cairo_surface_destroy(surface);
        return picture;
    }

    Steinberg::IPtr<corvale::host::RunLoop> loop = Steinberg::owned(new corvale::host::RunLoop);
    std::unique_ptr<corvale::host::HostWindow> window;
    std::unique_ptr<RunLoopAdapter> adapter;
    UIDescription description {"test.uidesc"};
    RecordingController controller;
    CFrame* frame = nullptr; // closed (and released) by TearDown
    std::function<void(CFrame&)> prepare; // sets the controls up before the window opens
    double scale_ = 1.0;
};

class ToolkitFrameScaleTest : public ToolkitFrameTest, public ::testing::WithParamInterface<double>
{
};

} // namespace

TEST_P(ToolkitFrameScaleTest, TheWindowShowsWhatTheToolkitDrawsWithoutOne)
{
    prepare = [](CFrame& f) {
        firstOf<CSlider>(f)->setValueNormalized(0.3f);
        firstOf<CAnimKnob>(f)->setValueNormalized(0.6f);
        firstOf<CTextEdit>(f)->setText("-12.25");
    };
    open(GetParam());
    if (HasFatalFailure())
        return;
    const Screenshot expected = headlessPicture();
    EXPECT_EQ(display.windowSize(frameWindow()), std::make_pair(expected.width, expected.height));
    const Screenshot shown = display.screenshot(frameWindow());
    ASSERT_EQ(shown.pixels.size(), expected.pixels.size());
    EXPECT_EQ(differingPixels(shown, expected), 0u) << "of " << shown.pixels.size() << " pixels";
    EXPECT_EQ(x11()->xErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, ToolkitFrameScaleTest, ::testing::Values(1.0, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& scaleInfo) {
                             return "x" + std::to_string(static_cast<int>(scaleInfo.param * 10));
                         });

TEST_F(ToolkitFrameTest, AClickAndDragOnTheSliderIsOneGesture)
{
    open(1.0);
    if (HasFatalFailure())
        return;
    CSlider* slider = firstOf<CSlider>(*frame);
    ASSERT_NE(slider, nullptr);
    const float start = slider->getValueNormalized();
    const CPoint from = centreOf(slider);
    moveTo(from);
    display.buttonDown(kLeftButton);
    for (int step = 1; step <= 5; ++step)
        moveTo(CPoint(from.x, from.y - 15 * step)); // up and out of the window's top
    display.buttonUp(kLeftButton);
    ASSERT_TRUE(waitFor([&] { return count("end 3") == 1; }));

    const std::vector<std::string>& events = controller.events;
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "begin 3");
    EXPECT_EQ(events.back(), "end 3");
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i], "change 3");
        if (i > 1) {
            EXPECT_GE(controller.values[i], controller.values[i - 1]) << "dragging up raises it";
        }
    }
    EXPECT_NEAR(controller.values[1], 0.5f, 0.05f) << "the press puts the handle's centre under the pointer";
    EXPECT_NE(start, controller.values[1]);
    EXPECT_EQ(slider->getValueNormalized(), 1.0f) << "dragged past the top";
    settle();
    EXPECT_EQ(x11()->xErrorCount(), 0);
}

TEST_F(ToolkitFrameTest, TypedTextGoesIntoTheTextEditFromBothKeyboards)
{
    open(1.0);
    if (HasFatalFailure())
        return;
    CTextEdit* edit = firstOf<CTextEdit>(*frame);
    ASSERT_NE(edit, nullptr);
    const struct
    {
        const char* what;
        bool numLock; // the number pad types digits with Num Lock on
        std::vector<uint32_t> keysyms; // the last one commits
        const char* text;
    } entries[] = {
        {"main keyboard", false, {XKB_KEY_minus, XKB_KEY_3, XKB_KEY_period, XKB_KEY_5, XKB_KEY_Return}, "-3.5"},
        {"number pad", true,
         {XKB_KEY_KP_Subtract, XKB_KEY_KP_2, XKB_KEY_KP_Decimal, XKB_KEY_KP_7, XKB_KEY_KP_Enter}, "-2.7"},
    };
    // Num Lock is the server's, shared with the tests after this one: put back as it was.
    struct NumLock
    {
        XTestDisplay& display;
        bool on = false;
        void set(bool state)
        {
            if (state != on)
                display.type(XKB_KEY_Num_Lock);
            on = state;
        }
        ~NumLock() { set(false); }
    } numLock {display};
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        controller.events.clear();
        moveTo(centreOf(edit));
        display.click(kLeftButton);
        ASSERT_TRUE(waitFor([&] { return edit->isEditingText(); })) << "a click opens the field";
        ASSERT_TRUE(waitForKeyboardFocus()) << "and takes the keyboard focus";
        numLock.set(entry.numLock);
        for (uint32_t keysym : entry.keysyms) {
            // The key itself, as a user presses it: no Shift for the number pad's digits.
            const uint8_t key = display.keycodeFor(keysym);
            ASSERT_NE(key, 0);
            display.keyDown(key);
            display.keyUp(key);
        }
        numLock.set(false);
        ASSERT_TRUE(waitFor([&] { return !edit->isEditingText(); })) << "Enter commits";
        EXPECT_STREQ(edit->getText(), entry.text);
        EXPECT_EQ(controller.events, (std::vector<std::string> {"begin 5", "change 5", "end 5"}));
    }
    EXPECT_EQ(x11()->xErrorCount(), 0);
}

TEST_F(ToolkitFrameTest, WheelNotchesStepTheSliderInOneGesture)
{
    open(2.0);
    if (HasFatalFailure())
        return;
    CSlider* slider = firstOf<CSlider>(*frame);
    ASSERT_NE(slider, nullptr);
    slider->setValueNormalized(0.5f);
    moveTo(centreOf(slider));
    display.click(kWheelUp);
    display.click(kWheelUp);
    ASSERT_TRUE(waitFor([&] { return count("change 3") == 2; }));
    EXPECT_NEAR(slider->getValueNormalized(), 0.7f, 1e-5) << "a notch is wheelInc (0.1) up";
    EXPECT_EQ(count("end 3"), 0u) << "the gesture waits for more notches";
    ASSERT_TRUE(waitFor([&] { return count("end 3") == 1; })) << "and ends half a second after the last";
    EXPECT_EQ(controller.events,
              (std::vector<std::string> {"begin 3", "change 3", "change 3", "end 3"}));
}
