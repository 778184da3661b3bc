// An image in memory shared with the X server (MIT-SHM): cairo draws into it, and showing a
// part of it in the window is one small request; the server copies the pixels from the
// shared memory instead of receiving them through the socket. Only for a server on this
// machine whose pixel layout for the window is cairo's; otherwise there is none.
#pragma once

#include "gui/x11/dirty_region.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <xcb/xcb.h>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI::X11 {

class ShmImage
{
public:
    /// [UI thread] An image of width × height pixels for `window` (of `visual` and `depth`)
    /// on `connection`, which must outlive it; null when the server cannot share it.
    static std::unique_ptr<ShmImage> create(xcb_connection_t* connection, uint32_t window,
                                            const xcb_visualtype_t* visual, uint8_t depth, int width,
                                            int height);
    /// [UI thread] Lets go of the memory (the server keeps its own mapping until it is done).
    ~ShmImage();
    ShmImage(const ShmImage&) = delete;
    ShmImage& operator=(const ShmImage&) = delete;

    /// The cairo image over the shared memory.
    cairo_surface_t* surface() const { return surface_; }
    /// [UI thread] Copies `rects` to the window (not flushed). Until the server has read them
    /// the image is busy: drawing into it then could show half a picture.
    void put(const std::vector<PixelRect>& rects);
    bool isBusy() const { return busy_; }
    /// [UI thread] True when `event` concerned the image: the server's word that it has read
    /// it, or an error for one of its requests (after which it has failed).
    bool handleEvent(const xcb_generic_event_t* event);
    /// The server refused a request: use another way of showing pictures from now on.
    bool hasFailed() const { return failed_; }

private:
    ShmImage(xcb_connection_t* connection, uint32_t window, uint8_t depth);
    bool attach(int width, int height);

    xcb_connection_t* connection_;
    uint32_t window_;
    uint8_t depth_;
    uint32_t gc_ = 0;
    uint32_t segment_ = 0;
    uint8_t completionEvent_ = 0;
    uint8_t majorOpcode_ = 0;
    void* memory_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool busy_ = false;
    bool failed_ = false;
};

} // namespace VSTGUI::X11
