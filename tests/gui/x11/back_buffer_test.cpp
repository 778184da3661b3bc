// The back buffer under a real X server, in memory shared with the server and through the
// connection alike: what it presents reaches the window, and nothing else does.
#include "x_test_display.h"

#include "gui/platform/platform_frame.h"
#include "gui/x11/back_buffer.h"

#include <cairo.h>

#include <array>
#include <cstdlib>
#include <string>

using namespace corvale::test;
using namespace VSTGUI;
using VSTGUI::X11::BackBuffer;

namespace {

/// Paints everything it is asked to in one colour.
class SolidCallback : public IPlatformFrameCallback
{
public:
    // Colour as 0xRRGGBB; platformDrawRect splits it into cairo's 0..1 channels, so 0x3060a0
    // becomes red 0x30/255 ≈ 0.19, green 0x60/255 ≈ 0.38 and blue 0xa0/255 ≈ 0.63.
    uint32_t colour = 0;

    void platformDrawRect(cairo_t* context, const CRect&) override
    {
        cairo_set_source_rgb(context, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
                             (colour & 0xff) / 255.0);
        // cairo_paint covers the context's whole clip region, not only the rect argument, so what
        // reaches the window depends on what draw and present do with the rect.
        cairo_paint(context);
    }
    // The input handlers all report nothing handled; these tests only draw.
    CMouseEventResult platformOnMouseDown(CPoint&, const CButtonState&) override { return kMouseEventNotHandled; }
    CMouseEventResult platformOnMouseUp(CPoint&, const CButtonState&) override { return kMouseEventNotHandled; }
    CMouseEventResult platformOnMouseMoved(CPoint&, const CButtonState&) override { return kMouseEventNotHandled; }
    CMouseEventResult platformOnMouseExited(CPoint&, const CButtonState&) override { return kMouseEventNotHandled; }
    bool platformOnMouseWheel(const CPoint&, CMouseWheelAxis, float, const CButtonState&) override { return false; }
    bool platformOnKeyDown(VstKeyCode&) override { return false; }
    bool platformOnKeyUp(VstKeyCode&) override { return false; }
    void platformOnFocusChanged(bool) override {}
};

// The parameter chooses how the buffer moves pixels: true for memory shared with the server, false
// for the connection, as the suite's instance names say.
class BackBufferTest : public XDisplayTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        XDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        xcb_connection_t* c = display.connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        // BackBuffer takes the visual's full description, not just its id, so every depth's
        // visuals are searched for the one matching the root visual.
        for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == screen->root_visual)
                    visual = visuals.data;
            }
        }
        // A fatal failure in SetUp keeps googletest from running the test body; TearDown still
        // runs, and since window is still 0 it does nothing.
        ASSERT_NE(visual, nullptr);
        depth = screen->root_depth;
        window = xcb_generate_id(c);
        // Values go in the order of their mask bits, BACK_PIXMAP before EVENT_MASK. With no
        // background pixmap the server does not fill exposed areas itself, so only presented
        // pixels change what the window shows.
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE};
        // 120×80 matches the buffer the test creates.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 120, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                          values);
        xcb_map_window(c, window);
        xcb_flush(c);
        // Drawing counts once the window is viewable.
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            // The top bit marks events sent by another client; masking it off also accepts such an
            // Expose. Other events are dropped, and a null event from a broken connection ends the
            // loop.
            const bool exposed = (event->response_type & 0x7f) == XCB_EXPOSE;
            std::free(event);
            if (exposed)
                break;
        }
    }
    void TearDown() override
    {
        // Still 0 when SetUp stopped before creating the window.
        if (window) {
            xcb_destroy_window(display.connection(), window);
            display.sync();
        }
    }

    /// Paints `rect` in `colour` and presents it; returns when the server has shown it.
    void paint(BackBuffer& buffer, const X11::PixelRect& rect, uint32_t colour)
    {
        callback.colour = colour;
        buffer.draw(rect, callback, 1.0);
        buffer.present({rect});
        // Without the flush the requests could still be in xcb's buffer and the wait below could
        // block forever.
        xcb_flush(display.connection());
        // The server's word that it read the shared memory comes as an event.
        while (buffer.isBusy()) {
            xcb_generic_event_t* event = xcb_wait_for_event(display.connection());
            // A null event means the connection broke; the assertion then leaves paint.
            ASSERT_NE(event, nullptr);
            buffer.handleEvent(event);
            std::free(event);
        }
        // The round trip makes sure the server has carried out the copy before a screenshot reads
        // the window.
        display.sync();
    }
    /// Pixels of the window inside `rect` that are not `inside`, plus those outside not `outside`.
    std::size_t wrongPixels(const X11::PixelRect& rect, uint32_t inside, uint32_t outside)
    {
        const Screenshot shot = display.screenshot(window);
        // An empty capture counts as one wrong pixel, so a failed screenshot cannot pass as a
        // perfect match.
        std::size_t wrong = shot.pixels.empty() ? 1 : 0;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                // The rect is half-open: the columns at right() and the rows at bottom() count as
                // outside.
                const bool in = x >= rect.x && x < rect.right() && y >= rect.y && y < rect.bottom();
                wrong += shot.at(x, y) != (in ? inside : outside);
            }
        }
        return wrong;
    }

    SolidCallback callback;
    xcb_visualtype_t* visual = nullptr;
    uint8_t depth = 0;
    xcb_window_t window = 0;
};

} // namespace

TEST_P(BackBufferTest, PresentsWhatWasDrawnAndOnlyThat)
{
    const bool share = GetParam();
    BackBuffer buffer(display.connection(), window, visual, depth, 120, 80, share);
    // The sharing mode must be exactly what was asked for; the message says why shared memory is
    // expected to be available.
    EXPECT_EQ(buffer.sharesMemory(), share) << "Xvfb on this machine shares memory";
    paint(buffer, {0, 0, 120, 80}, 0x3060a0);
    // The rect covers the whole window, so the outside colour is never compared.
    EXPECT_EQ(wrongPixels({0, 0, 120, 80}, 0x3060a0, 0), 0u);
    paint(buffer, {10, 20, 30, 15}, 0xe0c020);
    EXPECT_EQ(wrongPixels({10, 20, 30, 15}, 0xe0c020, 0x3060a0), 0u) << "only the presented rect changed";

    // After a resize the image starts over; a smaller window shows the new picture.
    xcb_configure_window(display.connection(), window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         std::array<uint32_t, 2> {60, 40}.data());
    // The window shrank to 60×40 first, and the buffer follows it. The whole new image is painted,
    // so nothing is left over from the old size.
    buffer.resize(60, 40);
    EXPECT_EQ(buffer.sharesMemory(), share);
    paint(buffer, {0, 0, 60, 40}, 0x20a040);
    EXPECT_EQ(wrongPixels({0, 0, 60, 40}, 0x20a040, 0), 0u);
}

// The lambda names the two instances SharedMemory and Connection.
INSTANTIATE_TEST_SUITE_P(Ways, BackBufferTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& way) {
                             return way.param ? std::string("SharedMemory") : std::string("Connection");
                         });
