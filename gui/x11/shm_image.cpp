#include "gui/x11/shm_image.h"

#include <cairo.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace VSTGUI::X11 {
namespace {

/// True when the server lays out pixels of `depth` for `visual` as cairo does: 32 bits per
/// pixel, 8 bits per channel in 0xAARRGGBB words of this machine's byte order.
bool pixelsAreCairos(xcb_connection_t* connection, const xcb_visualtype_t* visual, uint8_t depth)
{
    if ((depth != 24 && depth != 32) || visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
        || visual->blue_mask != 0xff)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const uint16_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian)
        return false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel == 32;
    }
    return false;
}

} // namespace

std::unique_ptr<ShmImage> ShmImage::create(xcb_connection_t* connection, uint32_t window,
                                           const xcb_visualtype_t* visual, uint8_t depth, int width,
                                           int height)
{
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present || !visual || !pixelsAreCairos(connection, visual, depth))
        return nullptr;
    std::unique_ptr<ShmImage> image(new ShmImage(connection, window, depth));
    image->completionEvent_ = static_cast<uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
    image->majorOpcode_ = shm->major_opcode;
    if (!image->attach(width, height))
        return nullptr;
    return image;
}

ShmImage::ShmImage(xcb_connection_t* connection, uint32_t window, uint8_t depth)
    : connection_(connection), window_(window), depth_(depth)
{
}

ShmImage::~ShmImage()
{
    if (surface_)
        cairo_surface_destroy(surface_);
    if (gc_)
        xcb_free_gc(connection_, gc_);
    if (segment_)
        xcb_shm_detach(connection_, segment_);
    if (memory_)
        shmdt(memory_);
}

bool ShmImage::attach(int width, int height)
{
    const cairo_format_t format = depth_ == 24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    const int stride = cairo_format_stride_for_width(format, width);
    if (stride <= 0 || height <= 0)
        return false;
    const int id = shmget(IPC_PRIVATE, static_cast<size_t>(stride) * static_cast<size_t>(height), IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    memory_ = memory;
    // A server on another machine cannot attach it: that is the one round trip here.
    const uint32_t segment = xcb_generate_id(connection_);
    xcb_generic_error_t* error = xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 0));
    // Marked for removal at once: it goes when both sides let go, however they end.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        return false;
    }
    segment_ = segment;
    surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory_), format, width, height,
                                                   stride);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        return false;
    gc_ = xcb_generate_id(connection_);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    width_ = width;
    height_ = height;
    return true;
}

void ShmImage::put(const std::vector<PixelRect>& rects)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const PixelRect& r = rects[i];
        // Only the last asks to hear when it is done: the server handles them in order.
        const uint8_t tellWhenDone = i + 1 == rects.size() ? 1 : 0;
        xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_),
                          static_cast<uint16_t>(r.x), static_cast<uint16_t>(r.y), static_cast<uint16_t>(r.width),
                          static_cast<uint16_t>(r.height), static_cast<int16_t>(r.x), static_cast<int16_t>(r.y),
                          depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, tellWhenDone, segment_, 0);
    }
    busy_ = busy_ || !rects.empty();
}

bool ShmImage::handleEvent(const xcb_generic_event_t* event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == 0) {
        // A request of ours refused (the window went, the server ran out of memory...): the
        // completion will not come, and sharing is given up.
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        if (error->major_code != majorOpcode_)
            return false;
        busy_ = false;
        failed_ = true;
        return true;
    }
    if (type != completionEvent_)
        return false;
    if (reinterpret_cast<const xcb_shm_completion_event_t*>(event)->shmseg == segment_)
        busy_ = false;
    return true;
}

} // namespace VSTGUI::X11
