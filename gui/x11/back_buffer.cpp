#include "gui/x11/back_buffer.h"

#include "gui/platform/platform_frame.h"
#include "gui/x11/shm_image.h"

#include <cairo-xcb.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace VSTGUI::X11 {

BackBuffer::BackBuffer(xcb_connection_t* connection, uint32_t window, xcb_visualtype_t* visual, uint8_t depth,
                       int width, int height, bool shareMemory)
    : connection_(connection), windowId_(window), visual_(visual), depth_(depth), width_(std::max(1, width)),
      height_(std::max(1, height)), shmRefused_(!shareMemory)
{
    window_ = cairo_xcb_surface_create(connection, window, visual, width_, height_);
    createImage();
}

BackBuffer::~BackBuffer()
{
    destroyImage();
    if (window_) {
        // cairo keeps per-connection state (caches, server-side pictures) in its device;
        // it must be finished before the connection closes, or it would outlive it.
        cairo_device_t* device = cairo_surface_get_device(window_);
        if (device)
            cairo_device_finish(device);
        cairo_surface_destroy(window_);
    }
}

void BackBuffer::createImage()
{
    // Best, memory shared with the server: presenting is one small request per rectangle.
    if (!shmRefused_) {
        shm_ = ShmImage::create(connection_, windowId_, visual_, depth_, width_, height_);
        if (shm_) {
            image_ = shm_->surface();
            return;
        }
    }
    // Else an image "similar" to the window, in the window's own pixel format (no alpha for
    // a 24-bit window), which cairo sends to the server through the connection.
    const cairo_format_t format =
        cairo_surface_get_content(window_) == CAIRO_CONTENT_COLOR ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    image_ = cairo_surface_create_similar_image(window_, format, width_, height_);
}

void BackBuffer::destroyImage()
{
    if (shm_)
        shm_.reset(); // the image is its surface
    else if (image_)
        cairo_surface_destroy(image_);
    image_ = nullptr;
}

void BackBuffer::resize(int width, int height)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    destroyImage();
    cairo_xcb_surface_set_size(window_, width_, height_);
    createImage();
}

bool BackBuffer::isBusy() const
{
    return shm_ && shm_->isBusy();
}

bool BackBuffer::handleEvent(const xcb_generic_event_t* event)
{
    if (!shm_ || !shm_->handleEvent(event))
        return false;
    if (shm_->hasFailed()) {
        // Pictures go through the connection from now on; the next paint draws a whole one.
        std::fprintf(stderr, "X11 frame: the X server refused to share the picture's memory; sending it instead\n");
        shmRefused_ = true;
        destroyImage();
        createImage();
    }
    return true;
}

void BackBuffer::draw(const PixelRect& rect, IPlatformFrameCallback& callback, double scale)
{
    if (rect.isEmpty())
        return;
    cairo_t* context = cairo_create(image_);
    cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(context);
    const CRect logical(rect.x / scale, rect.y / scale, rect.right() / scale, rect.bottom() / scale);
    // Whatever the frame leaves undrawn shows as black, never as the last picture; a
    // frame that paints all of it opaquely spares the clearing (a whole picture's
    // worth of memory written 20 times a second for an editor that repaints itself).
    if (!callback.platformDrawsOpaquely(logical)) {
        cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
        cairo_paint(context);
        cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    }
    cairo_scale(context, scale, scale);
    cairo_save(context);
    callback.platformDrawRect(context, logical);
    cairo_restore(context);
    cairo_destroy(context);
}

void BackBuffer::present(const std::vector<PixelRect>& rects)
{
    if (rects.empty())
        return;
    cairo_surface_flush(image_);
    if (shm_) {
        shm_->put(rects);
        return;
    }
    cairo_t* context = cairo_create(window_);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, image_, 0, 0);
    for (const PixelRect& rect : rects)
        cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(context);
    cairo_destroy(context);
    cairo_surface_flush(window_);
}

} // namespace VSTGUI::X11
