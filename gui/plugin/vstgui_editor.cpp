/*
 * Base VST 3 plug-in view that embeds a VSTGUI frame in an X11 host window. It keeps a logical,
 * unscaled size and the host's device-pixel rect, recomputing rect through scaledRect whenever
 * size or scale changes. attached takes a run loop from the host's plug frame and calls open,
 * which subclasses provide and which builds the frame and calls openFrameWindow; then it starts an
 * idle timer whose ticks reach notify. removed stops the timer and closes the frame. Host wheel
 * and key events go to the frame; the wheel is placed where PointerTracker last saw the pointer.
 * drawSnapshot renders into a caller's buffer through cairo, building the frame offscreen when
 * none is open.
 */
#include "gui/plugin/vstgui_editor.h"

#include "gui/frame_observers.h"
#include "gui/platform/device_pixels.h"
#include "gui/plugin/plugview_keys.h"
#include "gui/x11/frame.h"

#include <cairo.h>
#include <dlfcn.h>

#include <cmath>
#include <cstring>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {

// cairo and the libraries under it keep process-wide caches they never free (pixman's
// implementation tables, fontconfig's configuration, cairo's font and pattern caches). A
// host that loads and unloads this module would unload them with it and lose those caches
// every time; pinned, they are made once per process. Hosts that draw with cairo
// themselves already keep them loaded.
const bool kDrawingLibrariesPinned = [] {
    // Runs once when the module is loaded. RTLD_NOLOAD only succeeds for a library that is already
    // present and never loads one.
    bool all = true;
    for (const char* library : {"libpixman-1.so.0", "libcairo.so.2", "libfontconfig.so.1",
                                "libfreetype.so.6"})
    {
        // RTLD_NODELETE keeps the library mapped after every handle is closed, so the dlclose
        // below only returns the reference this call took.
        void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        all = all && handle != nullptr;
        if (handle)
            dlclose(handle);
    }
    // True only when all four libraries were found and pinned.
    return all;
}();

} // namespace

/// Remembers where the pointer last was over the frame: a host's wheel event
/// (onWheel) carries no position of its own.
class VSTGUIEditor::PointerTracker : public IMouseObserver
{
public:
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    CMouseEventResult onMouseMoved(CFrame*, const CPoint& where, const CButtonState& buttons) override
    {
        // The modifiers are stored with the position, so a wheel turn carries the keys held at the
        // last move or press.
        position = where;
        modifiers = buttons.getModifierState();
        // Stays false until the first move or press, and removed resets it. Until then onWheel
        // declines.
        known = true;
        return kMouseEventNotHandled;
    }
    CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where, const CButtonState& buttons) override
    {
        return onMouseMoved(frame, where, buttons);
    }

    CPoint position;
    int32_t modifiers = 0;
    bool known = false;
};

VSTGUIEditor::VSTGUIEditor(EditController* editController, ViewRect* size)
: EditorView(editController, size),
  pointer(std::make_unique<PointerTracker>()),
  platformFactory(&X11::createPlatformFrame)
{
    // Without a host size the logical size keeps its default.
    if (size)
        logicalSize = CPoint(size->getWidth(), size->getHeight());
    rect = scaledRect();
}

VSTGUIEditor::~VSTGUIEditor()
{
    // The timer reports to this object, so it is stopped before the object goes.
    stopTimer();
}

void VSTGUIEditor::setIdleRate(int32 millisec)
{
    // Non-positive rates become 1 ms. A running timer takes the new rate at once.
    idleRate = millisec > 0 ? millisec : 1;
    if (timer)
        timer->setFireTime(static_cast<uint32_t>(idleRate));
}

void VSTGUIEditor::setPlatformFrameFactory(PlatformFrameFactory factory)
{
    platformFactory = std::move(factory);
}

int32_t VSTGUIEditor::getKnobMode() const
{
    // Host modes without a counterpart fall back to circular.
    switch (EditController::getHostKnobMode())
    {
    case Vst::kRelativCircularMode:
        return VSTGUI::kRelativCircularMode;
    case Vst::kLinearMode:
        return VSTGUI::kLinearMode;
    default:
        return VSTGUI::kCircularMode;
    }
}

void VSTGUIEditor::beginEdit(int32_t index)
{
    if (controller)
        controller->beginEdit(static_cast<ParamID>(index));
}

void VSTGUIEditor::endEdit(int32_t index)
{
    if (controller)
        controller->endEdit(static_cast<ParamID>(index));
}

CMessageResult VSTGUIEditor::notify(CBaseObject*, IdStringPtr message)
{
    // The frame polls its idle views on a timer of its own; the tick is for subclasses.
    return message == CVSTGUITimer::kMsgTimer ? kMessageNotified : kMessageUnknown;
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type)
{
    // Only the X11 embed window ID is accepted. A null type or any other type gets
    // kInvalidArgument.
    if (type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0)
        return kResultTrue;
    return kInvalidArgument;
}

tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue)
        return kInvalidArgument;
    // A second attach is refused while a frame or a run loop from an earlier one exists.
    if (frame || runLoop)
        return kResultFalse;
    // Without a run loop from the host the frame cannot run, so nothing is opened.
    runLoop = RunLoopAdapter::fromPlugFrame(plugFrame);
    if (!runLoop)
        return kResultFalse;
    const ViewRect before = rect;
    // open may report success yet leave no open frame. Anything built is closed, and the run loop
    // is dropped so a later attach can retry.
    if (!open(parent, kX11EmbedWindowID) || !frame || !frame->isOpen())
    {
        if (frame)
            close();
        runLoop.reset();
        return kResultFalse;
    }
    // The logical size follows the frame that open built.
    setLogicalSize(frame->getWidth(), frame->getHeight());
    // The host sized its window from getSize; ask it again only when the content differs.
    if (plugFrame && (rect.getWidth() != before.getWidth() || rect.getHeight() != before.getHeight()))
    {
        ViewRect wanted = rect;
        plugFrame->resizeView(this, &wanted);
    }
    // Created only after the frame is open, at idleRate, and it repeats.
    timer = makeOwned<CVSTGUITimer>(frame, this, static_cast<uint32_t>(idleRate), true);
    return EditorView::attached(parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed()
{
    // The order is: stop ticks, stop tracking the pointer, then close while the frame still
    // exists.
    stopTimer();
    if (frame)
    {
        frame->unregisterMouseObserver(pointer.get());
        close();
    }
    // The old position belongs to the old window, so wheel events are declined until the pointer
    // moves again.
    pointer->known = false;
    runLoop.reset();
    return EditorView::removed();
}

void VSTGUIEditor::stopTimer()
{
    if (timer)
    {
        timer->stop();
        timer.reset();
    }
}

bool VSTGUIEditor::openFrameWindow(void* parent)
{
    // Needs both the frame built by open and the run loop taken in attached.
    if (!frame || !runLoop)
        return false;
    PlatformFrameConfig config;
    // The host's parent is an X11 window ID passed as a pointer.
    config.parentWindow = reinterpret_cast<uintptr_t>(parent);
    config.size = frame->getViewSize().getSize();
    config.scaleFactor = scaleFactor;
    config.runLoop = runLoop.get();
    // Defaults to X11::createPlatformFrame; setPlatformFrameFactory can replace it. An empty
    // factory opens nothing.
    std::unique_ptr<IPlatformFrame> window = platformFactory ? platformFactory(*frame, config) : nullptr;
    if (!window)
        return false;
    // The scale is set before opening so the window starts at the right device size.
    frame->setScaleFactor(scaleFactor);
    if (!frame->open(std::move(window), runLoop.get()))
        return false;
    // Registered only after a successful open, and removed unregisters it.
    frame->registerMouseObserver(pointer.get());
    return true;
}

void VSTGUIEditor::setLogicalSize(double width, double height)
{
    logicalSize = CPoint(width, height);
    rect = scaledRect();
}

ViewRect VSTGUIEditor::scaledRect() const
{
    // The host's origin is kept; only the extent is derived from the logical size and scale.
    return ViewRect(rect.left, rect.top, rect.left + deviceExtent(logicalSize.x, scaleFactor),
                    rect.top + deviceExtent(logicalSize.y, scaleFactor));
}

tresult PLUGIN_API VSTGUIEditor::onWheel(float distance)
{
    // The host's wheel event has no position, so without a known pointer position there is nowhere
    // to send it.
    if (!frame || !pointer->known)
        return kResultFalse;
    return frame->platformOnMouseWheel(pointer->position, kMouseWheelAxisY, distance,
                                       CButtonState(pointer->modifiers))
               ? kResultTrue
               : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    if (!frame)
        return kResultFalse;
    VstKeyCode code = keyCodeFromPlugView(key, keyCode, modifiers);
    // A key that maps to neither a character nor a known virtual code is left to the host.
    if (code.character == 0 && code.virt == 0)
        return kResultFalse;
    return frame->platformOnKeyDown(code) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    if (!frame)
        return kResultFalse;
    VstKeyCode code = keyCodeFromPlugView(key, keyCode, modifiers);
    if (code.character == 0 && code.virt == 0)
        return kResultFalse;
    return frame->platformOnKeyUp(code) ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* newSize)
{
    // An empty or inverted rect is rejected.
    if (!newSize || newSize->getWidth() <= 0 || newSize->getHeight() <= 0)
        return kInvalidArgument;
    // A device size that is the rounding of the present logical one (the size asked for
    // at a scale such as 1.5) leaves the layout alone: dividing back would creep.
    auto logical = [this](int32 device, double current) {
        // For example, if the logical width is 601 and the host sends exactly deviceExtent(601,
        // scale), the width stays 601. A width that differs, such as 1200 at scale 1.5, becomes
        // 800.
        return deviceExtent(current, scaleFactor) == device ? current : device / scaleFactor;
    };
    logicalSize = CPoint(logical(newSize->getWidth(), logicalSize.x),
                         logical(newSize->getHeight(), logicalSize.y));
    if (frame)
        frame->setSize(logicalSize.x, logicalSize.y);
    // rect takes the host's rect as given, origin included, not a recomputed scaledRect.
    rect = *newSize;
    return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::setContentScaleFactor(ScaleFactor factor)
{
    // Scales from 1 to 4 are accepted. A NaN fails both comparisons and is rejected as well.
    if (!(factor >= 1.0f && factor <= 4.0f))
        return kInvalidArgument;
    if (factor == scaleFactor)
        return kResultTrue;
    scaleFactor = factor;
    // rect is recomputed from the unchanged logical size, so it grows or shrinks with the scale.
    rect = scaledRect();
    if (frame)
    {
        frame->setScaleFactor(scaleFactor);
        // The window has grown with the scale; the host's window must follow.
        if (plugFrame && frame->isOpen())
        {
            ViewRect wanted = rect;
            plugFrame->resizeView(this, &wanted);
        }
    }
    return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::drawSnapshot(void* pixels, int32 width, int32 height,
                                              int32 strideBytes)
{
    // ARGB32 needs 4 bytes per pixel, so a row must be at least width * 4 bytes.
    if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4)
        return kInvalidArgument;
    const bool offscreen = frame == nullptr;
    // With no window open, the content is built offscreen just for this snapshot and torn down
    // again below.
    if (offscreen && (!openOffscreen() || !frame))
        return kResultFalse;

    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, strideBytes);
    cairo_t* context = cairo_create(surface);
    // The buffer is cleared to transparent first, so the frame's drawing, composited OVER, starts
    // from nothing.
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    // Logical frame coordinates map to device pixels. A buffer smaller than the scaled frame clips
    // the image.
    cairo_scale(context, scaleFactor, scaleFactor);
    const CRect all(0, 0, frame->getWidth(), frame->getHeight());
    frame->setScaleFactor(scaleFactor);
    frame->platformDrawRect(context, all);
    cairo_destroy(context);
    // Flushed after the context is gone so the pixels are written to the caller's memory before
    // returning.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);

    if (offscreen)
        closeOffscreen();
    return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
