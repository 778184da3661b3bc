/*
 * Opens a host window and attaches an X11 frame to it through a run-loop adapter, then drives the
 * host run loop until the frame has nothing left to paint. Tests then compare what the server
 * shows with a reference that cairo draws off-screen. openFrame must run first, because
 * attachFrame reads the window, adapter and callback size it sets up. TearDown drops the frame
 * before the adapter and the window.
 */
#include "frame_fixture.h"

#include <cmath>

namespace corvale::test {

using namespace VSTGUI;

void FrameFixture::openFrame(CPoint size, double scale)
{
    scale_ = scale;
    callback.size = size;
    // The device size is rounded up, so a logical 201 at scale 1.5 (301.5) gives a 302-pixel-wide
    // window.
    window = std::make_unique<host::HostWindow>(loop.get(), "frame test", static_cast<int>(std::ceil(size.x * scale)),
                                                static_cast<int>(std::ceil(size.y * scale)));
    ASSERT_TRUE(window->isOpen()) << window->error();
    // The adapter has to exist before attachFrame, which hands it to the frame as its run loop.
    adapter = std::make_unique<RunLoopAdapter>(loop.get());
    frame = attachFrame(scale);
    ASSERT_NE(frame, nullptr);
    // Tests start with the first picture shown and no paint pending.
    settle();
}

std::unique_ptr<X11::Frame> FrameFixture::attachFrame(double scale)
{
    PlatformFrameConfig config;
    config.parentWindow = window->windowId();
    config.size = callback.size;
    config.scaleFactor = scale;
    config.runLoop = adapter.get();
    // Null when the frame cannot be created; callers assert on it.
    return X11::Frame::create(callback, config);
}

bool FrameFixture::waitFor(const std::function<bool()>& done)
{
    return loop->runUntil(done, kTimeoutMs);
}

void FrameFixture::settle()
{
    // The first picture and the window's expose both ask for paints; the frame is
    // settled when, after a round trip, no paint timer is left.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(waitFor([&] { return loop->timerCount() == 0; }));
        // The round trip brings in events such as Expose that can start a new paint timer. The
        // frame counts as settled only if no timer appears after it, and it gets at most 20
        // rounds.
        frame->sync();
        if (loop->timerCount() == 0)
            return;
    }
    FAIL() << "the frame keeps repainting";
}

Screenshot FrameFixture::expectedPicture(CPoint size, double scale, uint32_t background, const CRect& repainted,
                                         uint32_t newBackground) const
{
    // Subtracting 1e-6 keeps floating-point noise just above a whole number from rounding up a
    // pixel; 100 × 1.5 still gives 150.
    const int width = static_cast<int>(std::ceil(size.x * scale - 1e-6));
    const int height = static_cast<int>(std::ceil(size.y * scale - 1e-6));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* context = cairo_create(surface);
    // Scaling lets drawScene work in logical coordinates, as the frame's callback does.
    cairo_scale(context, scale, scale);
    drawScene(context, size, background);
    if (!repainted.isEmpty()) {
        // cairo rasterises anti-aliased edges a little differently under a clip, so a
        // partial repaint is compared with a clipped drawing, not with a full one.
        cairo_rectangle(context, repainted.left, repainted.top, repainted.getWidth(), repainted.getHeight());
        cairo_clip(context);
        drawScene(context, size, newBackground);
    }
    cairo_destroy(context);
    // The pixels are copied out before the surface they live in is destroyed.
    const Screenshot picture = pictureOf(surface);
    cairo_surface_destroy(surface);
    return picture;
}

void FrameFixture::TearDown()
{
    frame.reset(); // before the adapter and the window it lives in
    adapter.reset();
    window.reset();
}

Screenshot pictureOf(cairo_surface_t* surface)
{
    // Flushing makes sure all pending drawing is in the surface's memory before it is read.
    cairo_surface_flush(surface);
    Screenshot picture;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        // Rows are found by stride, which may be wider than the image. ptrdiff_t keeps y × stride
        // from overflowing int.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(row[x] & 0xffffff);
    }
    return picture;
}

std::size_t differingPixels(const Screenshot& a, const Screenshot& b)
{
    if (a.width != b.width || a.height != b.height)
        return std::max(a.pixels.size(), b.pixels.size()) + 1;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        count += a.pixels[i] != b.pixels[i];
    return count;
}

} // namespace corvale::test
