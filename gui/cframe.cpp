/*
 * Implements the frame's life cycle, observer lists, invalidation, idle polling and the dispatch
 * of platform input to views. open() binds a run loop and an optional window; close() and detach()
 * both go through leaveWindow(), which stops timers and drops window, focus, hover and run loop,
 * after which close() removes every view while the editor is still set and detach() only forgets
 * the editor. Input entry points hold a reference to the frame and iterate copies of the observer
 * lists, so callbacks may unregister themselves. Without a window, invalidated rects collect in
 * invalidArea until takeInvalidArea().
 */
#include "gui/cframe.h"

#include "gui/cairo/cdrawcontext.h"
#include "gui/ctextedit.h"
#include "gui/cvstguitimer.h"
#include "gui/vstgui_editor_interface.h"

#include <algorithm>

namespace VSTGUI {

namespace {

// Idle views (meters) are polled at about 30 Hz.
constexpr uint32_t kIdleIntervalMs = 33;

// Removes every occurrence; an item not in the list leaves it unchanged.
template <class T>
void removeFrom(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

CFrame::CFrame(const CRect& r, VSTGUIEditorInterface* e)
    : CViewContainer(CRect(0, 0, r.getWidth(), r.getHeight())), editor(e)
{
    parentFrame = this;
}

CFrame::~CFrame()
{
    // Whoever registered these may be gone by now: tell them nothing more.
    viewObservers.clear();
    mouseObservers.clear();
    keyboardHooks.clear();
    // Timers stop before the views go, so none fires into a half-destroyed frame.
    stopTimers();
    // Views leaving with the frame neither commit nor hand the focus on.
    focusView.reset();
    mouseOverView.reset();
    // The observer lists are already empty here, so no observer hears these removals.
    removeAll(true);
    platformFrame.reset();
    parentFrame = nullptr;
}

bool CFrame::open(std::unique_ptr<IPlatformFrame> pf, IRunLoop* loop)
{
    // A second open, or one without a run loop, is refused and changes nothing.
    if (runLoop || !loop)
        return false;
    runLoop = loop;
    platformFrame = std::move(pf);
    // A scale set while headless reaches the window when it arrives.
    if (platformFrame && scaleFactor != 1.0)
        platformFrame->setScaleFactor(scaleFactor);
    // Idle views registered before open get their timer only now, as a timer needs the run loop.
    if (!idleViews.empty())
        startIdleTimer();
    invalid();
    return true;
}

void CFrame::close()
{
    leaveWindow();
    removeAll(true); // while the editor is known: open gestures end through it
    // Drops the caller's reference last, as it may destroy the frame.
    forget();
}

void CFrame::detach()
{
    leaveWindow();
    // With no editor, later beginEdit, endEdit and setSize calls from the kept views reach nobody.
    editor = nullptr;
}

void CFrame::leaveWindow()
{
    stopTimers();
    focusView.reset();
    mouseOverView.reset();
    platformFrame.reset();
    runLoop = nullptr;
}

void CFrame::stopTimers()
{
    // Iterates a copy because a timer reacting to frameClosing may call timerStopped and shrink
    // the list.
    const std::vector<CVSTGUITimer*> list = timers;
    for (CVSTGUITimer* t : list)
        t->frameClosing();
    timers.clear();
    idleTimer.reset();
}

bool CFrame::setSize(double width, double height)
{
    const CRect newSize(0, 0, width, height);
    // An unchanged size succeeds without asking the editor.
    if (newSize == size)
        return true;
    // The editor may veto; the frame then keeps its size and returns false.
    if (editor && !editor->beforeSizeChange(newSize, size))
        return false;
    setViewSize(newSize);
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    const CRect r(0, 0, rect.getWidth(), rect.getHeight());
    // Children are resized without invalidating; a single invalid() for the whole frame follows.
    CViewContainer::setViewSize(r, false);
    if (platformFrame)
        platformFrame->setSize(r.getSize());
    if (invalidate)
        invalid();
}

void CFrame::setScaleFactor(double scale)
{
    // Non-positive and unchanged scales are ignored.
    if (scale <= 0.0 || scale == scaleFactor)
        return;
    scaleFactor = scale;
    if (platformFrame)
        platformFrame->setScaleFactor(scale);
    invalid();
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView.get())
        return;
    // Holds the previous focus view alive through looseFocus; the new one is stored first, so the
    // old view already sees itself unfocused.
    SharedPointer<CView> old = focusView;
    focusView = view;
    if (old)
        old->looseFocus();
    // looseFocus may have moved the focus on (or removed `view`); respect that.
    if (view && focusView.get() == view)
    {
        if (platformFrame)
            platformFrame->takeFocus();
        view->takeFocus();
    }
}

void CFrame::registerViewAddedRemovedObserver(IViewAddedRemovedObserver* o)
{
    // Null and duplicates are ignored, as in the other register functions.
    if (o && std::find(viewObservers.begin(), viewObservers.end(), o) == viewObservers.end())
        viewObservers.push_back(o);
}

void CFrame::unregisterViewAddedRemovedObserver(IViewAddedRemovedObserver* o)
{
    removeFrom(viewObservers, o);
}

void CFrame::registerMouseObserver(IMouseObserver* o)
{
    if (o && std::find(mouseObservers.begin(), mouseObservers.end(), o) == mouseObservers.end())
        mouseObservers.push_back(o);
}

void CFrame::unregisterMouseObserver(IMouseObserver* o)
{
    removeFrom(mouseObservers, o);
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook)
{
    if (hook && std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) == keyboardHooks.end())
        keyboardHooks.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook)
{
    removeFrom(keyboardHooks, hook);
}

void CFrame::beginEdit(int32_t index)
{
    // Without an editor (headless or detached) gesture reports are dropped.
    if (editor)
        editor->beginEdit(index);
}

void CFrame::endEdit(int32_t index)
{
    if (editor)
        editor->endEdit(index);
}

int32_t CFrame::getKnobMode() const
{
    const int32_t mode = editor ? editor->getKnobMode() : -1;
    // -1 from the editor, like a missing editor, means kCircularMode.
    return mode == -1 ? kCircularMode : mode;
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect r(rect);
    // Clipped to the frame; a rect empty after clipping is ignored.
    r.bound(CRect(0, 0, getWidth(), getHeight()));
    if (r.isEmpty())
        return;
    // Headless rects are united into one bounding box, e.g. (0,0,10,10) and (20,20,30,30) give
    // (0,0,30,30).
    if (platformFrame)
        platformFrame->invalidRect(r);
    else
        invalidArea.unite(r);
}

CRect CFrame::takeInvalidArea()
{
    // Returns and clears at once, so each area is reported once.
    const CRect r = invalidArea;
    invalidArea = CRect();
    return r;
}

void CFrame::idle()
{
    // Polls a snapshot but skips views unregistered by an earlier onIdle in the same pass.
    const std::vector<CView*> list = idleViews;
    for (CView* v : list)
        if (std::find(idleViews.begin(), idleViews.end(), v) != idleViews.end())
            v->onIdle();
}

void CFrame::registerIdleView(CView* view)
{
    if (std::find(idleViews.begin(), idleViews.end(), view) != idleViews.end())
        return;
    idleViews.push_back(view);
    // The timer starts only when the frame is open and none runs yet.
    if (runLoop && !idleTimer)
        startIdleTimer();
}

void CFrame::unregisterIdleView(CView* view)
{
    removeFrom(idleViews, view);
    // The last idle view leaving stops and drops the timer; the next registration creates a new
    // one.
    if (idleViews.empty() && idleTimer)
    {
        idleTimer->stop();
        idleTimer.reset();
    }
}

void CFrame::startIdleTimer()
{
    idleTimer = owned(new CVSTGUITimer(this, [this](CVSTGUITimer*) { idle(); }, kIdleIntervalMs));
    idleTimer->start();
}

void CFrame::timerStarted(CVSTGUITimer* timer)
{
    // Started timers are tracked so stopTimers can tell each one the frame is closing; duplicates
    // are ignored.
    if (std::find(timers.begin(), timers.end(), timer) == timers.end())
        timers.push_back(timer);
}

void CFrame::timerStopped(CVSTGUITimer* timer)
{
    removeFrom(timers, timer);
}

void CFrame::notifyViewAdded(CView* view)
{
    // Copies let an observer unregister during its own callback.
    const auto list = viewObservers;
    for (auto* o : list)
        o->onViewAdded(this, view);
}

void CFrame::notifyViewRemoved(CView* view)
{
    const auto list = viewObservers;
    for (auto* o : list)
        o->onViewRemoved(this, view);
}

void CFrame::onViewRemoved(CView* view)
{
    // Focus goes through setFocusView so the leaving view runs looseFocus; hover is just
    // forgotten, without an exit event.
    if (focusView.get() == view)
        setFocusView(nullptr);
    if (mouseOverView.get() == view)
        mouseOverView.reset();
}

void CFrame::platformDrawRect(cairo_t* context, const CRect& dirtyRect)
{
    // Each repaint wraps the platform's cairo context with the current scale and the frame's font
    // cache, which outlives it.
    CDrawContext drawContext(context, scaleFactor, &fonts);
    drawRect(&drawContext, dirtyRect);
}

bool CFrame::platformDrawsOpaquely(const CRect& rect) const
{
    if (!isVisible())
        return false;
    CRect own(rect);
    // rect is shifted into frame coordinates, then into each child container's own.
    own.offset(-size.left, -size.top);
    if (backgroundCovers(own))
        return true;
    // Only direct child containers are checked, not deeper ones or plain views.
    for (const auto& c : children)
    {
        const auto* container = dynamic_cast<const CViewContainer*>(c.get());
        if (container == nullptr || !container->isVisible())
            continue;
        CRect local(own);
        local.offset(-container->getViewSize().left, -container->getViewSize().top);
        if (container->backgroundCovers(local))
            return true;
    }
    return false;
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Keeps the frame alive if an observer or view closes it during dispatch.
    SharedPointer<CFrame> guard(this);
    for (auto* o : std::vector<IMouseObserver*>(mouseObservers))
    {
        const CMouseEventResult r = o->onMouseDown(this, where, buttons);
        // The first observer that handles the click consumes it; views never see it.
        if (r != kMouseEventNotHandled && r != kMouseEventNotImplemented)
            return r;
    }
    // A click anywhere but inside the field being edited ends the text entry first.
    if (auto* edit = dynamic_cast<CTextEdit*>(focusView.get()))
    {
        CPoint local(where);
        edit->frameToLocal(local);
        if (!edit->isEditingText() || !edit->getViewSize().pointInside(local))
            setFocusView(nullptr);
    }
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    // A click no view takes clears the focus, except a text field's, which the check above already
    // decided.
    if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
        if (focusView && !dynamic_cast<CTextEdit*>(focusView.get()))
            setFocusView(nullptr);
    return result;
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    // Hover is frozen while a view holds the mouse, so it is recomputed after release.
    updateMouseOver(where, buttons);
    return result;
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    for (auto* o : std::vector<IMouseObserver*>(mouseObservers))
    {
        const CMouseEventResult r = o->onMouseMoved(this, where, buttons);
        if (r != kMouseEventNotHandled && r != kMouseEventNotImplemented)
            return r;
    }
    // While a view has captured the mouse, moves go to it and hover is left unchanged.
    if (getMouseDownView())
        return CViewContainer::onMouseMoved(where, buttons);
    updateMouseOver(where, buttons);
    return kMouseEventNotHandled;
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    // The hover view hears the exit in its own coordinates, then the observers; the cursor resets
    // even when nothing was hovered.
    if (SharedPointer<CView> old = mouseOverView)
    {
        mouseOverView.reset();
        CPoint p(where);
        old->frameToLocal(p);
        old->onMouseExited(p, buttons);
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers))
            o->onMouseExited(old, this);
    }
    if (platformFrame)
        platformFrame->setCursor(kCursorDefault);
    return kMouseEventHandled;
}

void CFrame::updateMouseOver(const CPoint& where, const CButtonState& buttons)
{
    CView* now = getViewAt(where, true);
    if (now == mouseOverView.get())
        return;
    SharedPointer<CView> old = mouseOverView;
    mouseOverView = now;
    // The old view hears its exit before the new one hears its enter, each in its own coordinates.
    if (old)
    {
        CPoint p(where);
        old->frameToLocal(p);
        old->onMouseExited(p, buttons);
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers))
            o->onMouseExited(old, this);
    }
    if (now)
    {
        CPoint p(where);
        now->frameToLocal(p);
        now->onMouseEntered(p, buttons);
        for (auto* o : std::vector<IMouseObserver*>(mouseObservers))
            o->onMouseEntered(now, this);
    }
    if (platformFrame)
        platformFrame->setCursor(now && now->getMouseEnabled() ? now->getCursorType() : kCursorDefault);
}

bool CFrame::platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                  const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

bool CFrame::platformOnKeyDown(VstKeyCode& key)
{
    SharedPointer<CFrame> guard(this);
    // Hooks see each key first; any result other than -1 consumes it.
    for (auto* h : std::vector<IKeyboardHook*>(keyboardHooks))
        if (h->onKeyDown(key, this) != -1)
            return true;
    // Escape during a drag cancels the capture instead of reaching the focus view.
    if (key.virt == VKEY_ESCAPE && getMouseDownView())
    {
        CViewContainer::onMouseCancel();
        return true;
    }
    // The key bubbles from the focus view up through its parents until one returns something other
    // than -1.
    for (SharedPointer<CView> v = focusView; v; v = v->getParentView())
        if (v->onKeyDown(key) != -1)
            return true;
    return false;
}

bool CFrame::platformOnKeyUp(VstKeyCode& key)
{
    SharedPointer<CFrame> guard(this);
    for (auto* h : std::vector<IKeyboardHook*>(keyboardHooks))
        if (h->onKeyUp(key, this) != -1)
            return true;
    for (SharedPointer<CView> v = focusView; v; v = v->getParentView())
        if (v->onKeyUp(key) != -1)
            return true;
    return false;
}

void CFrame::platformOnFocusChanged(bool focused)
{
    // Losing window focus drops the view focus so looseFocus runs; regaining it restores nothing.
    if (!focused)
        setFocusView(nullptr);
}

} // namespace VSTGUI
