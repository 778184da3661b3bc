// Vst3Effect: the plug-in's editor view, in a window of the tool's own or drawn off-screen
// through the view's snapshot extension.
#include "vst3_effect.h"

#include "tool_error.h"

#include "host/host_window.h"
#include "host/plug_frame.h"
#include "host/run_loop.h"
#include "sdk/ieditor_snapshot.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace corvale::render {

using namespace Steinberg;

namespace {

/// A new editor view of `controller` at content scale `scale`, and its size then.
IPtr<IPlugView> createEditorView(Vst::IEditController* controller, double scale, ViewRect& size)
{
    // The controller may be null, in which case the view is null and the same "no editor" error is
    // thrown; owned() adopts the reference that createView hands back, so the IPtr releases the
    // view when it goes out of scope.
    IPtr<IPlugView> view = owned(controller ? controller->createView(Vst::ViewType::kEditor)
                                            : nullptr);
    if (!view)
        throw ToolError("the plug-in has no editor");
    // At scale 1.0 the content-scale interface is never queried, so editors without it still open
    // at their default size.
    if (scale != 1.0)
    {
        FUnknownPtr<IPlugViewContentScaleSupport> scaling(view);
        if (!scaling || scaling->setContentScaleFactor(static_cast<float>(scale)) != kResultTrue)
            throw ToolError("the plug-in's editor cannot be drawn at scale "
                            + std::to_string(scale));
    }
    // The size is read only after the scale is set, so it is the scaled size; a zero or negative
    // side would give an empty window or picture.
    if (view->getSize(&size) != kResultTrue || size.getWidth() <= 0 || size.getHeight() <= 0)
        throw ToolError("the plug-in's editor reports no size");
    return view;
}

} // namespace

// Blocks until the user closes the window: the window is sized to the view, the view is attached
// to it, and the run loop is driven until the window closes.
void Vst3Effect::runEditor(double scale)
{
    ViewRect size;
    IPtr<IPlugView> view = createEditorView(instance_->controller(), scale, size);
    // X11 embedding is the only platform type this host offers.
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw ToolError("the plug-in's editor cannot be embedded in an X11 window");

    // The window and the frame share one loop, so the frame's requests and the window's events are
    // handled by the same run().
    IPtr<host::RunLoop> loop = owned(new host::RunLoop);
    host::HostWindow window(loop, name(), size.getWidth(), size.getHeight());
    if (!window.isOpen())
        throw ToolError("cannot open a window: " + window.error());
    IPtr<host::PlugFrame> frame = owned(new host::PlugFrame(loop, &window));
    view->setFrame(frame);
    if (view->attached(window.nativeParent(), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        // The frame is taken back before throwing, because the frame and the window are destroyed
        // on the way out and the view must not keep a pointer to them.
        view->setFrame(nullptr);
        throw ToolError("the plug-in's editor did not open");
    }
    loop->run(); // until the window is closed
    // The view is detached and its frame is cleared while the window and the frame still exist;
    // both are destroyed at the end of this scope.
    view->removed();
    view->setFrame(nullptr);
}

// No window is opened; the whole picture comes from the view's snapshot interface.
EditorPicture Vst3Effect::drawEditor(double scale)
{
    ViewRect size;
    IPtr<IPlugView> view = createEditorView(instance_->controller(), scale, size);
    FUnknownPtr<IEditorSnapshot> snapshot(view);
    if (!snapshot)
        throw ToolError("the plug-in's editor cannot draw itself off-screen");
    EditorPicture picture;
    picture.width = size.getWidth();
    picture.height = size.getHeight();
    // The buffer is zeroed and packed with a stride of width × 4 bytes (800 px gives 3200 bytes
    // per row), the only layout writeEditorPicture accepts for ARGB32.
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0u);
    if (snapshot->drawSnapshot(picture.pixels.data(), picture.width, picture.height,
                               picture.width * 4)
        != kResultOk)
        throw ToolError("the plug-in's editor could not be drawn");
    return picture;
}

} // namespace corvale::render
