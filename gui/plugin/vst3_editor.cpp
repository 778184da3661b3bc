/*
 * Connects a parsed UI description to an edit controller. The constructor parses the description
 * and reads the named template's size limits. Opening builds a frame that holds that template's
 * view, and each tagged control is bound to one ParameterChangeListener per tag, which turns
 * control gestures into the controller's beginEdit/performEdit/endEdit. exchangeView only records
 * a new template; the next timer tick in notify rebuilds the view and asks the host to resize when
 * the scaled size changed. Typed text in a CTextEdit opens its gesture only after the parameter
 * has read it, and textGestures tracks those open gestures. When the controller is also a
 * VST3EditorDelegate, it supplies custom views, sub-controllers and open/close hooks.
 */
#include "gui/plugin/vst3_editor.h"

#include "gui/ctextedit.h"
#include "gui/uidesc/ui_value_parser.h"

#include "base/source/updatehandler.h"

#include <algorithm>

namespace VSTGUI {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The editor reads the template's sizes itself, more leniently than the view appliers:
// the leading integers before and after the first comma.
bool readTemplatePoint(const UIAttributes& attributes, const char* name, CPoint& out)
{
    // A missing attribute fails here, and `out` is written only on full success, so callers can
    // pre-fill it with a fallback.
    const std::string* text = attributes.getAttributeValue(name);
    if (!text)
        return false;
    const size_t comma = text->find(',');
    int32_t x = 0;
    int32_t y = 0;
    // Both numbers must be positive. For example, "600,400" gives (600,400), while "600" (no
    // comma) and "0,400" both fail.
    if (comma == std::string::npos || !UIValueParser::parseLeadingInteger(text->substr(0, comma), x)
        || !UIValueParser::parseLeadingInteger(text->substr(comma + 1), y) || x <= 0 || y <= 0)
        return false;
    out = CPoint(x, y);
    return true;
}

} // namespace

VST3Editor::VST3Editor(EditController* editController, UTF8StringPtr name,
                       UTF8StringPtr descriptionName)
: VSTGUIEditor(editController),
  description(std::make_unique<UIDescription>(descriptionName ? descriptionName : "")),
  templateName(name ? name : ""),
  delegate(dynamic_cast<VST3EditorDelegate*>(editController))
{
    // Parameters tell their bindings about new values through the SDK's update handler.
    UpdateHandler::instance();
    // The timer runs at this rate once attached, and its tick is what carries out a pending
    // exchangeView in notify.
    setIdleRate(300);
    // Template sizes are read only from a description that parsed. Otherwise the logical size
    // stays as the base class set it.
    if (description->parse())
        readTemplateSize();
}

VST3Editor::~VST3Editor()
{
    // A host that releases the view without removing it first.
    if (frame)
        destroyFrameContent();
    // Also runs after destroyFrameContent has emptied the maps, in which case it finds nothing
    // left to detach.
    releaseBindings();
}

void VST3Editor::readTemplateSize()
{
    // An unknown template or one without a valid "size" leaves minSize, maxSize and the logical
    // size as they were.
    const UIAttributes* attributes = description->getTemplateAttributes(templateName.c_str());
    if (!attributes)
        return;
    CPoint size;
    if (!readTemplatePoint(*attributes, "size", size))
        return;
    // Without minSize/maxSize attributes both limits equal the size, so canResize reports false.
    // For example, size "600,400" with maxSize "1200,800" gives limits 600x400 to 1200x800. The
    // two limits are not checked against each other.
    minSize = size;
    maxSize = size;
    readTemplatePoint(*attributes, "minSize", minSize);
    readTemplatePoint(*attributes, "maxSize", maxSize);
    setLogicalSize(size.x, size.y);
}

bool VST3Editor::exchangeView(UTF8StringPtr name)
{
    // Only the name is checked now. The views stay in place until the next timer tick rebuilds
    // them.
    if (!name || !description->hasTemplate(name))
        return false;
    templateName = name;
    doCreateView = true;
    return true;
}

ParameterChangeListener* VST3Editor::getParameterChangeListener(int32_t tag) const
{
    auto it = bindings.find(tag);
    return it == bindings.end() ? nullptr : it->second.get();
}

bool VST3Editor::createFrameContent()
{
    const CPoint size = getLogicalSize();
    // The frame starts at the logical size, then takes the template view's size below. Registering
    // as observer makes onViewRemoved unbind controls as views leave.
    frame = new CFrame(CRect(0, 0, size.x, size.y), this);
    frame->registerViewAddedRemovedObserver(this);
    frame->setTransparency(true);
    frame->enableTooltips(true);
    // An unparsed description or an unknown template gives no view. The half-built frame is then
    // torn down and open fails.
    CView* view = description->isParsed() ? description->createView(templateName.c_str(), this) : nullptr;
    if (!view)
    {
        destroyFrameContent();
        return false;
    }
    frame->setSize(view->getWidth(), view->getHeight());
    frame->addView(view);
    // The logical size follows the view so that scaledRect, and through it the host's rect, match
    // the content.
    setLogicalSize(frame->getWidth(), frame->getHeight());
    return true;
}

void VST3Editor::destroyFrameContent()
{
    if (CFrame* closing = frame)
    {
        // The member is cleared first, so close and the destructor see the editor as closed while
        // the views are being removed.
        frame = nullptr;
        // The views go first: a gesture still open (a drag, a wheel turn) ends through its
        // binding, so the host hears every endEdit before the bindings go.
        closing->removeAll();
        // Unregistered only after removeAll, so onViewRemoved still sees every removed control and
        // takes it out of its binding.
        closing->unregisterViewAddedRemovedObserver(this);
        closing->close();
    }
    releaseBindings();
}

void VST3Editor::releaseBindings()
{
    textGestures.clear();
    // The map is emptied before any detach runs, so a lookup made during detach finds no binding.
    auto gone = std::move(bindings);
    bindings.clear();
    for (auto& entry : gone)
        entry.second->detach();
}

bool VST3Editor::open(void* parent, const PlatformType&)
{
    // A second open while a frame exists is refused.
    if (frame || !createFrameContent())
        return false;
    if (!openFrameWindow(parent))
    {
        destroyFrameContent();
        return false;
    }
    // didOpen is called only once the platform window exists. willClose below comes before the
    // views are removed.
    if (delegate)
        delegate->didOpen(this);
    return true;
}

void VST3Editor::close()
{
    if (!frame)
        return;
    if (delegate)
        delegate->willClose(this);
    destroyFrameContent();
}

bool VST3Editor::openOffscreen()
{
    // Builds the frame and its views without a platform window. drawSnapshot uses this when no
    // window is open.
    return !frame && createFrameContent();
}

void VST3Editor::closeOffscreen()
{
    destroyFrameContent();
}

CMessageResult VST3Editor::notify(CBaseObject* sender, IdStringPtr message)
{
    // The base notify still runs on every message, including the tick that triggered a rebuild.
    if (message == CVSTGUITimer::kMsgTimer && doCreateView)
        recreateView();
    return VSTGUIEditor::notify(sender, message);
}

void VST3Editor::recreateView()
{
    // Cleared even without a frame. The new templateName stays, so the next open builds that
    // template.
    doCreateView = false;
    if (!frame)
        return;
    // The old device size is kept to decide whether the host must be asked to resize.
    const ViewRect before = scaledRect();
    frame->removeAll(); // open gestures end through their bindings
    releaseBindings();
    // The new template's limits are read before its view is made. A template without a size keeps
    // the old limits.
    readTemplateSize();
    CView* view = description->createView(templateName.c_str(), this);
    // A failed view creation leaves the frame empty, with no bindings.
    if (!view)
        return;
    frame->setSize(view->getWidth(), view->getHeight());
    frame->addView(view);
    setLogicalSize(frame->getWidth(), frame->getHeight());
    const ViewRect after = scaledRect();
    if (plugFrame && (after.getWidth() != before.getWidth() || after.getHeight() != before.getHeight()))
    {
        ViewRect wanted = after;
        plugFrame->resizeView(this, &wanted);
    }
    frame->invalid();
}

tresult PLUGIN_API VST3Editor::canResize()
{
    // Resizable when the limits differ in either axis.
    return minSize != maxSize ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VST3Editor::checkSizeConstraint(ViewRect* r)
{
    if (!r)
        return kInvalidArgument;
    const double scale = getContentScaleFactor();
    // Rounds each scaled limit to the nearest integer. An upper limit below the lower one
    // collapses to the lower.
    auto clampTo = [](int32 v, double lo, double hi) {
        return std::clamp(v, static_cast<int32>(lo + 0.5), std::max(static_cast<int32>(lo + 0.5),
                                                                    static_cast<int32>(hi + 0.5)));
    };
    // Limits are logical, so they are scaled to device pixels. For example, at scale 1.5 with min
    // 600x400 and max 1200x800, a request of 2000x500 becomes 1800x600.
    const int32 width = clampTo(r->getWidth(), minSize.x * scale, maxSize.x * scale);
    const int32 height = clampTo(r->getHeight(), minSize.y * scale, maxSize.y * scale);
    // The host's left/top are kept; only the extent changes.
    r->right = r->left + width;
    r->bottom = r->top + height;
    return kResultTrue;
}

tresult PLUGIN_API VST3Editor::findParameter(int32 xPos, int32 yPos, ParamID& resultTag)
{
    if (!frame)
        return kResultFalse;
    const double scale = getContentScaleFactor();
    // Host coordinates are device pixels, so they are divided back to logical ones.
    const CPoint where(xPos / scale, yPos / scale);
    if (auto* control = dynamic_cast<CControl*>(frame->getViewAt(where, true, true)))
    {
        ParameterChangeListener* binding = getParameterChangeListener(control->getTag());
        // Reported only when the binding holds a parameter that the delegate does not mark
        // private. Otherwise the delegate's own lookup gets its turn.
        if (binding && binding->getParameter()
            && !(delegate && delegate->isPrivateParameter(static_cast<ParamID>(control->getTag()))))
        {
            resultTag = static_cast<ParamID>(control->getTag());
            return kResultTrue;
        }
    }
    if (delegate && delegate->findParameter(where, resultTag, this))
        return kResultTrue;
    return kResultFalse;
}

VST3Editor::EditResult VST3Editor::editParameterFromControl(CControl* control)
{
    // A null control or an unbound tag does nothing.
    ParameterChangeListener* binding = control ? getParameterChangeListener(control->getTag()) : nullptr;
    if (!binding)
        return EditResult::kNoBinding;
    auto* edit = dynamic_cast<CTextEdit*>(control);
    if (edit && binding->getParameter())
    {
        // The binding read the typed text through the parameter as it was committed
        // (ParameterChangeListener::readText), so the edit's number is the parameter's
        // reading of it, not a second reading of the formatted text.
        if (binding->takeRejectedText(edit))
        {
            // Rejected text sends nothing to the host. refresh puts the parameter's current value
            // back into the controls.
            binding->refresh();
            return EditResult::kRejected;
        }
        // insert succeeds only for the first accepted value of an edit, so one text edit opens at
        // most one host gesture. controlEndEdit closes it.
        if (edit->isEditing() && textGestures.insert(edit).second)
            binding->beginEdit();
    }
    const ParamValue value = control->getValueNormalized();
    // For a text edit this is the value the parameter read from the typed text.
    binding->performEdit(value);
    return EditResult::kPerformed;
}

void VST3Editor::valueChanged(CControl* control)
{
    // The EditResult is not needed here.
    editParameterFromControl(control);
}

bool VST3Editor::isTextEntry(CControl* control) const
{
    ParameterChangeListener* binding = getParameterChangeListener(control->getTag());
    // Text entry means a CTextEdit bound to a real parameter. Other controls open their gesture in
    // controlBeginEdit.
    return binding && binding->getParameter() && dynamic_cast<CTextEdit*>(control);
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    // Typed text begins its gesture only once the parameter has read it: text it cannot
    // read reaches the host not even as an empty gesture.
    if (isTextEntry(control))
    {
        // A new commit starts: whatever an earlier text left behind is stale.
        getParameterChangeListener(control->getTag())->takeRejectedText(control);
        // No beginEdit here; editParameterFromControl opens it once the text is accepted.
        return;
    }
    if (ParameterChangeListener* binding = getParameterChangeListener(control->getTag()))
        binding->beginEdit();
}

void VST3Editor::controlEndEdit(CControl* control)
{
    ParameterChangeListener* binding = getParameterChangeListener(control->getTag());
    // Erased before the binding check, so an unbound control never stays in textGestures.
    const bool textGesture = textGestures.erase(control) > 0;
    if (!binding)
        return;
    // Text that never opened a gesture, such as rejected text, gets no endEdit, which matches its
    // missing beginEdit.
    if (textGesture || !isTextEntry(control))
        binding->endEdit();
    // Typed text has been read by now: show it as the parameter formats it.
    binding->refreshTexts();
}

void VST3Editor::controlTagWillChange(CControl* control)
{
    // Paired with controlTagDidChange: the control leaves the old tag's binding before the tag
    // changes, and joins the new tag's binding afterwards.
    if (ParameterChangeListener* binding = getParameterChangeListener(control->getTag()))
        binding->removeControl(control);
}

void VST3Editor::controlTagDidChange(CControl* control)
{
    // Rebinds only controls that have a tag other than -1 and a listener.
    if (control->getTag() != -1 && control->getListener() != nullptr)
        bindControl(control);
}

void VST3Editor::bindControl(CControl* control)
{
    const int32_t tag = control->getTag();
    // All controls with one tag share a single binding. The first such control creates it, and
    // owned takes over the new object's reference.
    if (ParameterChangeListener* binding = getParameterChangeListener(tag))
        binding->addControl(control);
    else
        bindings.emplace(tag, Steinberg::owned(new ParameterChangeListener(controller, tag, control)));
}

CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* d)
{
    // Custom views come only from the delegate, by their "custom-view-name". Without a delegate or
    // that attribute, the description's own view creation applies.
    const std::string* name = attributes.getAttributeValue("custom-view-name");
    if (!delegate || !name)
        return nullptr;
    return delegate->createCustomView(name->c_str(), attributes, d, this);
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* d)
{
    // A custom control made with its tag already set announced no tag change.
    auto* control = dynamic_cast<CControl*>(view);
    // Only controls that report to this editor get bound. The delegate may then replace or adjust
    // the view.
    if (control && control->getTag() != -1 && control->getListener() == this)
        bindControl(control);
    return delegate ? delegate->verifyView(view, attributes, d, this) : view;
}

IController* VST3Editor::createSubController(UTF8StringPtr name, const IUIDescription* d)
{
    return delegate ? delegate->createSubController(name, d, this) : nullptr;
}

// Nothing to do on add: controls are bound through verifyView and tag changes.
void VST3Editor::onViewAdded(CFrame*, CView*) {}

void VST3Editor::onViewRemoved(CFrame*, CView* view)
{
    // Runs for the removed view and each view beneath it, since removing a container reports only
    // the container.
    auto unbind = [this](CView* v) {
        auto* control = dynamic_cast<CControl*>(v);
        if (!control)
            return;
        // A control leaving in the middle of a gesture ends it as it goes (controlEndEdit).
        if (!control->isEditing())
            textGestures.erase(control);
        if (ParameterChangeListener* binding = getParameterChangeListener(control->getTag()))
            binding->removeControl(control);
    };
    unbind(view);
    if (auto* container = dynamic_cast<CViewContainer*>(view))
        container->forEachViewRecursive(unbind);
}

} // namespace VSTGUI
