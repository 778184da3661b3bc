/*
 * Opens an X11 child window inside the host's window on an xcb connection of its own, then drives
 * it from the host's run loop. create() builds the frame and calls open(), which checks the run
 * loop and parent, connects, adopts the parent's visual, and creates the window with its XEmbed
 * info. open() then sets up keyboard, cursors and back buffer, maps the window and registers the
 * connection's descriptor. Invalidations collect in dirty_ in device pixels; a repaint timer,
 * registered only while rects or queued events wait, dispatches events, paints through the back
 * buffer and dispatches again. Once the connection breaks, shutDown sets broken_, and most entry
 * points return early on broken_ or windowGone_.
 */
#include "gui/x11/frame.h"

#include "gui/platform/device_pixels.h"
#include "gui/x11/back_buffer.h"
#include "gui/x11/cursor_cache.h"
#include "gui/x11/keyboard.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VSTGUI::X11 {
namespace {

// Written into the window's _XEMBED_INFO property as protocol version and flags; the mapped flag
// tells the embedder the window should be shown.
constexpr uint32_t kXembedVersion = 0;
constexpr uint32_t kXembedMapped = 1 << 0;
constexpr int kMaxDevicePixels = 32767; // X window sizes are 16-bit
// Scale factors above this, or non-finite or non-positive ones, are refused.
constexpr double kMaxScale = 8.0;

// xcb allocates replies and events with malloc, so they are released with free.
template <typename T>
struct FreeDeleter
{
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// Blocks for one round trip. Passing 0 for only_if_exists creates the atom when absent; a failed
// request yields XCB_ATOM_NONE.
uint32_t internAtom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<uint32_t>(XCB_ATOM_NONE);
}

/// The visual `visualId` of the screen whose root is `root`; null when there is none.
xcb_visualtype_t* findVisual(xcb_connection_t* c, xcb_window_t root, xcb_visualid_t visualId)
{
    // Only the screen whose root matches is searched, across all of its depths.
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens)) {
        if (screens.data->root != root)
            continue;
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == visualId)
                    return visuals.data;
            }
        }
    }
    return nullptr;
}

/// The window's extent: the size the plug-in view gives the host, within X's limits.
int toDevice(double logical, double scale)
{
    // Every size yields at least one pixel, so a zero or negative logical size still makes a 1×1
    // window; larger results are capped at 32767.
    return std::clamp(static_cast<int>(deviceExtent(logical, scale)), 1, kMaxDevicePixels);
}

// Formats window ids for messages; for example, 4194311 becomes "0x400007".
std::string hex(uintptr_t id)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(id));
    return text;
}

} // namespace

std::unique_ptr<IPlatformFrame> createPlatformFrame(IPlatformFrameCallback& callback,
                                                    const PlatformFrameConfig& config)
{
    return Frame::create(callback, config);
}

std::unique_ptr<Frame> Frame::create(IPlatformFrameCallback& callback, const PlatformFrameConfig& config)
{
    // When open() fails, destroying the frame here undoes whatever it had set up, as the
    // destructor checks each piece.
    std::unique_ptr<Frame> frame(new Frame(callback, config));
    const std::string failure = frame->open(config.parentWindow);
    if (failure.empty())
        return frame;
    std::fprintf(stderr, "X11 frame: %s; the editor window stays closed\n", failure.c_str());
    return nullptr;
}

Frame::Frame(IPlatformFrameCallback& callback, const PlatformFrameConfig& config)
    : callback_(callback), runLoop_(config.runLoop), size_(config.size), scale_(1.0)
{
    // An unusable factor leaves the scale at 1.0.
    if (std::isfinite(config.scaleFactor) && config.scaleFactor > 0.0 && config.scaleFactor <= kMaxScale)
        scale_ = config.scaleFactor;
    // window_ is still 0 here, so this only computes the device size used to create the window.
    updateDeviceSize();
}

std::string Frame::open(uintptr_t parent)
{
    if (!runLoop_)
        return "the host offers no run loop";
    // X window ids are 32-bit, so a larger value cannot name a window.
    if (parent == 0 || parent > UINT32_MAX)
        return "no parent window was given";
    // A null display name makes xcb use DISPLAY. xcb_connect returns a connection object even on
    // failure, which is why the error is checked separately.
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
        const char* display = std::getenv("DISPLAY");
        return std::string("cannot connect to the X display '") + (display ? display : "") + "'";
    }
    const auto parentId = static_cast<xcb_window_t>(parent);
    // Both requests are sent before either reply is awaited, costing one round trip instead of
    // two.
    const auto geometryCookie = xcb_get_geometry(connection_, parentId);
    const auto attributesCookie = xcb_get_window_attributes(connection_, parentId);
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr));
    if (!geometry || !attributes)
        return "the parent window " + hex(parent) + " does not exist";
    // The child shares the parent's depth and visual, so an ARGB host window works too.
    visual_ = findVisual(connection_, geometry->root, attributes->visual);
    // Only TrueColor and DirectColor visuals are accepted; other classes are refused.
    if (!visual_ || (visual_->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual_->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
        return "the parent window " + hex(parent) + " has no true-colour visual";

    xembedAtom_ = internAtom(connection_, "_XEMBED");
    const uint32_t xembedInfoAtom = internAtom(connection_, "_XEMBED_INFO");

    window_ = xcb_generate_id(connection_);
    // No background: the server never clears what we drew (no flicker on expose or resize).
    const uint32_t values[] = {
        XCB_BACK_PIXMAP_NONE,
        XCB_GRAVITY_NORTH_WEST,
        XCB_BACKING_STORE_WHEN_MAPPED,
        XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS
            | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW
            | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY
            | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE,
    };
    const auto created = xcb_create_window_checked(
        connection_, XCB_COPY_FROM_PARENT, window_, parentId, 0, 0, static_cast<uint16_t>(deviceWidth_),
        static_cast<uint16_t>(deviceHeight_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
        XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_BACKING_STORE | XCB_CW_EVENT_MASK, values);
    // The checked request reports failure right away. Zeroing window_ keeps the destructor from
    // destroying a window that was never made.
    if (Reply<xcb_generic_error_t> error {xcb_request_check(connection_, created)}) {
        window_ = 0;
        return "cannot create a window in the parent window " + hex(parent) + " (X error "
            + std::to_string(error->error_code) + ")";
    }
    const uint32_t xembedInfo[] = {kXembedVersion, kXembedMapped};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, xembedInfoAtom, xembedInfoAtom, 32, 2,
                        xembedInfo);

    keyboard_ = std::make_unique<Keyboard>(connection_);
    if (!keyboard_->isValid())
        std::fprintf(stderr, "X11 frame: the X server has no keyboard extension; keys are not handled\n");
    cursors_ = std::make_unique<CursorCache>(connection_);
    // The window inherits the parent's depth through XCB_COPY_FROM_PARENT, so the buffer is given
    // that depth.
    backBuffer_ = std::make_unique<BackBuffer>(connection_, window_, visual_, geometry->depth, deviceWidth_,
                                               deviceHeight_);

    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    // Registration comes last. If it is refused, the destructor still releases the window and
    // connection, since fdRegistered_ stays false.
    fdRegistered_ = runLoop_->registerFileDescriptor(xcb_get_file_descriptor(connection_), this);
    if (!fdRegistered_)
        return "the host's run loop refused the display connection";
    // Queues the first full paint and starts the timer.
    invalidateAll();
    return {};
}

Frame::~Frame()
{
    // Unregistering first means no timer or descriptor callback can reach a half-destroyed frame.
    if (fdRegistered_)
        runLoop_->unregisterFileDescriptor(this);
    if (timerRegistered_)
        runLoop_->unregisterTimer(this);
    backBuffer_.reset(); // cairo lets go of the connection first
    cursors_.reset();
    keyboard_.reset();
    if (connection_) {
        // The window is skipped when the host already destroyed it or the connection is dead;
        // requests on a dead connection would be pointless.
        if (window_ && !windowGone_ && !broken_) {
            xcb_destroy_window(connection_, window_);
            // The window is gone when the host's removed() returns: one round trip, as the
            // host may look at (or reuse) its own window at once.
            Reply<xcb_get_input_focus_reply_t> done(
                xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        }
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
}

void Frame::invalidRect(const CRect& rect)
{
    if (broken_ || windowGone_)
        return;
    // Rects are stored in current device pixels, so a scale or size change must discard them, as
    // updateDeviceSize does.
    dirty_.add(toDevicePixels(rect, scale_, deviceWidth_, deviceHeight_));
    scheduleRepaint();
}

void Frame::setSize(const CPoint& size)
{
    size_ = size;
    updateDeviceSize();
}

void Frame::setScaleFactor(double scale)
{
    // Invalid factors are ignored silently and the previous scale stays.
    if (!std::isfinite(scale) || scale <= 0.0 || scale > kMaxScale)
        return;
    scale_ = scale;
    updateDeviceSize();
}

void Frame::setCursor(CCursorType type)
{
    if (broken_ || windowGone_)
        return;
    const uint32_t cursor = cursors_->cursor(type);
    xcb_change_window_attributes(connection_, window_, XCB_CW_CURSOR, &cursor);
    flush();
}

void Frame::takeFocus()
{
    if (broken_ || windowGone_)
        return;
    // The last input event's time is used when there is one; 0 means none has arrived yet, so
    // CurrentTime is sent.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window_,
                        lastEventTime_ ? lastEventTime_ : XCB_CURRENT_TIME);
    flush();
}

void Frame::sync()
{
    if (broken_)
        return;
    // The reply can only come after every earlier request was handled, which is what makes this a
    // full sync.
    Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    processEvents();
}

void Frame::updateDeviceSize()
{
    deviceWidth_ = toDevice(size_.x, scale_);
    deviceHeight_ = toDevice(size_.y, scale_);
    // Before open() and after a break this only updates the numbers.
    if (!window_ || broken_ || windowGone_)
        return;
    const uint32_t extent[] = {static_cast<uint32_t>(deviceWidth_), static_cast<uint32_t>(deviceHeight_)};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, extent);
    backBuffer_->resize(deviceWidth_, deviceHeight_);
    // Dropping the old rects loses nothing, because the whole window is invalidated right after.
    dirty_.clear(); // the old rectangles are in old device pixels
    invalidateAll();
    flush();
}

void Frame::invalidateAll()
{
    dirty_.add({0, 0, deviceWidth_, deviceHeight_});
    scheduleRepaint();
}

void Frame::scheduleRepaint()
{
    // registerTimer's result is kept, so a refused timer leaves timerRegistered_ false and the
    // next call tries again.
    if (!timerRegistered_ && (!dirty_.isEmpty() || !pending_.empty()))
        timerRegistered_ = runLoop_->registerTimer(kPaintIntervalMs, this);
}

void Frame::onTimer()
{
    // Events a blocking reply moved into xcb's queue leave the descriptor quiet: serve them,
    // before painting and after (cairo's reply waits and the flush read more meanwhile).
    const Life guard = life();
    // Every step re-checks the life token, because any dispatched callback or draw can destroy the
    // frame.
    processEvents();
    if (guard.expired() || broken_)
        return;
    paint();
    if (guard.expired() || broken_)
        return;
    processEvents();
    if (guard.expired() || broken_)
        return;
    // Runs last so the timer stays while a step left rects or events behind.
    updateTimer();
}

void Frame::paint()
{
    // While the server still reads the last picture, the next one waits for a later tick.
    if (dirty_.isEmpty() || windowGone_ || backBuffer_->isBusy())
        return;
    const Life guard = life();
    // Invalidations made while drawing go to the next round.
    dirty_.takeInto(painting_);
    // Indexing avoids iterators into a member that belongs to a frame a callback may have
    // destroyed; after expiry nothing else is touched.
    for (std::size_t i = 0; i < painting_.size(); ++i) {
        backBuffer_->draw(painting_[i], callback_, scale_);
        if (guard.expired())
            return;
    }
    // All rects are copied to the window only after all have been drawn, and the copy is then
    // flushed.
    backBuffer_->present(painting_);
    flush();
}

void Frame::updateTimer()
{
    // Only an idle frame drops the timer; scheduleRepaint registers it again on the next
    // invalidation or queued event.
    if (timerRegistered_ && dirty_.isEmpty() && pending_.empty()) {
        runLoop_->unregisterTimer(this);
        timerRegistered_ = false;
    }
}

void Frame::flush()
{
    if (broken_)
        return;
    // A failed write leaves the connection in error; the frame then goes inert instead of sending
    // more.
    xcb_flush(connection_);
    if (xcb_connection_has_error(connection_)) {
        shutDown();
        return;
    }
    // Events read during the write sit in xcb's queue, where the descriptor no longer signals
    // them. They are moved to pending_, and scheduleRepaint keeps a timer tick coming to dispatch
    // them.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_))
        pending_.emplace_back(event);
    scheduleRepaint();
}

void Frame::shutDown()
{
    // Repeated calls do nothing, so the message is printed once.
    if (broken_)
        return;
    broken_ = true;
    std::fprintf(stderr, "X11 frame: the connection to the X server broke; the editor window stops\n");
    if (fdRegistered_)
        runLoop_->unregisterFileDescriptor(this);
    if (timerRegistered_)
        runLoop_->unregisterTimer(this);
    fdRegistered_ = timerRegistered_ = false;
    // Clearing both leaves nothing for scheduleRepaint to start a timer for.
    dirty_.clear();
    pending_.clear();
}

} // namespace VSTGUI::X11
