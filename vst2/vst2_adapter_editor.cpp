// Vst2Adapter: the component's editor view in the host's X11 window. The view
// is created when the host first asks for the editor's size or opens it, and
// released when the host closes it. Keys and the knob mode the host forwards go
// to the view and the controller.
#include "vst2/vst2_adapter.h"

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {
namespace {

/// The character a VST 2 virtual key types (the space bar and the numeric keypad), 0 for
/// the others. VST 2 and VST 3 number their virtual keys and modifier bits alike.
char16 characterOfVirtualKey(VstIntPtr key)
{
    constexpr VstIntPtr kSpace = 7, kNumpad0 = 24, kNumpad9 = 33, kMultiply = 34, kDivide = 39;
    constexpr VstIntPtr kEquals = 57;
    if (key == kSpace)
        return ' ';
    if (key >= kNumpad0 && key <= kNumpad9)
        return static_cast<char16>('0' + (key - kNumpad0));
    if (key >= kMultiply && key <= kDivide)
        return static_cast<char16>("*+\0-./"[key - kMultiply]);  // no character for the separator
    return key == kEquals ? '=' : 0;
}

} // namespace

bool Vst2Adapter::ensureView()
{
    if (view_ != nullptr)
        return true;
    IPlugView* view = controller_->createView(ViewType::kEditor);
    if (view == nullptr)
        return false;
    view_ = owned(view);
    return true;
}

VstIntPtr Vst2Adapter::editorRect(void* ptr)
{
    if (ptr == nullptr || !ensureView())
        return 0;
    if (!editorOpen_)
        view_->setFrame(&plugFrame_);
    ViewRect rect {};
    if (view_->getSize(&rect) != kResultOk || rect.getWidth() <= 0 || rect.getHeight() <= 0)
        return 0;
    editorRect_.top = static_cast<short>(rect.top);
    editorRect_.left = static_cast<short>(rect.left);
    editorRect_.bottom = static_cast<short>(rect.bottom);
    editorRect_.right = static_cast<short>(rect.right);
    *static_cast<ERect**>(ptr) = &editorRect_;
    return 1;
}

VstIntPtr Vst2Adapter::openEditor(void* parent)
{
    if (editorOpen_)
        return 1;
    if (parent == nullptr || !ensureView())
        return 0;
    if (view_->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return 0;
    flushToController();  // the editor shows the host's latest values
    view_->setFrame(&plugFrame_);
    if (view_->attached(parent, kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        view_->setFrame(nullptr);
        plugFrame_.clear();
        return 0;
    }
    editorOpen_ = true;
    return 1;
}

void Vst2Adapter::closeEditor()
{
    if (view_ == nullptr)
        return;
    if (editorOpen_)
        view_->removed();
    view_->setFrame(nullptr);
    plugFrame_.clear();
    view_ = nullptr;
    editorOpen_ = false;
}

bool Vst2Adapter::editorKey(bool down, int character, VstIntPtr virtualKey, float modifiers)
{
    if (!editorOpen_ || view_ == nullptr)
        return false;
    // A key without a virtual code (a letter, a digit) is known by the character the host
    // sends with it: a text field in the editor must see what was typed.
    char16 key = characterOfVirtualKey(virtualKey);
    if (key == 0 && virtualKey == 0 && character > 0 && character <= 0xFFFF)
        key = static_cast<char16>(character);
    const auto code = static_cast<int16>(virtualKey);
    const auto held = static_cast<int16>(modifiers);
    const tresult used = down ? view_->onKeyDown(key, code, held) : view_->onKeyUp(key, code, held);
    return used == kResultTrue;
}

bool Vst2Adapter::setKnobMode(int32 mode)
{
    FUnknownPtr<IEditController2> controller(controller_);
    return controller && controller->setKnobMode(mode) == kResultTrue;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
