// Flicker-free painting of one window: the frame draws into an off-screen image of the
// window's size, and only the repainted rectangles are copied to the window. The image is
// in memory shared with the X server where it can be (a server on this machine), else
// cairo sends its pixels through the connection.
#pragma once

#include "gui/x11/dirty_region.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI {
class IPlatformFrameCallback;
}

namespace VSTGUI::X11 {

class ShmImage;

class BackBuffer
{
public:
    /// A buffer of width × height device pixels for `window` (of `visual` and `depth`) on
    /// `connection`, which must outlive it; in memory shared with the server unless
    /// `shareMemory` is false or the server cannot. [UI thread]
    BackBuffer(xcb_connection_t* connection, uint32_t window, xcb_visualtype_t* visual, uint8_t depth, int width,
               int height, bool shareMemory = true);
    /// Releases the image and the window surface, and cairo's state for the connection. [UI thread]
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    /// New size in device pixels: the image starts over empty (everything must be redrawn). [UI thread]
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Has `callback` draw `rect` into the image: the rect is cleared, the context is
    /// clipped to it and scaled by `scale`, and the callback gets the rect in logical
    /// coordinates. [UI thread]
    void draw(const PixelRect& rect, IPlatformFrameCallback& callback, double scale);
    /// Copies `rects` from the image to the window (not flushed to the server). [UI thread]
    void present(const std::vector<PixelRect>& rects);
    /// True while the server still reads the last picture presented: draw nothing meanwhile,
    /// or the window could show half of the next one. [UI thread]
    bool isBusy() const;
    /// True while the image is in memory shared with the server.
    bool sharesMemory() const { return shm_ != nullptr; }
    /// True when `event` was for the buffer (the server has read a picture, or refused to
    /// share memory). [UI thread]
    bool handleEvent(const xcb_generic_event_t* event);

private:
    void createImage();
    void destroyImage();

    xcb_connection_t* connection_;
    uint32_t windowId_;
    xcb_visualtype_t* visual_;
    uint8_t depth_;
    int width_;
    int height_;
    std::unique_ptr<ShmImage> shm_;
    bool shmRefused_; // by the caller, or by the server after a failure
    cairo_surface_t* image_ = nullptr; // the shared image's surface, or one of our own
    cairo_surface_t* window_ = nullptr;
};

} // namespace VSTGUI::X11
