/*
 * Keeps child views in a list ordered back to front, keeps their attach state in step with its
 * own, and draws them and routes events to them in the container's local coordinates. drawRect
 * translates the context by the container's origin, then paints the background and each visible
 * child clipped to its bounds. A mouse press goes to the topmost child that takes it, and that
 * child is kept in mouseDownView. Later moves, the release and a cancel go straight to it until
 * tracking ends. invalidRect turns child rects into parent coordinates, and setViewSize moves or
 * stretches children by their autosize flags.
 */
#include "gui/cviewcontainer.h"

#include "gui/cairo/cbitmap.h"
#include "gui/ccontrol.h"
#include "gui/cframe.h"

#include <algorithm>

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& r) : CView(r) {}

CViewContainer::CViewContainer(const CViewContainer& o)
    : CView(o),
      backgroundColor(o.backgroundColor),
      backgroundStyle(o.backgroundStyle),
      backgroundOffset(o.backgroundOffset)
{
    // Children are copied deeply through newCopy; a child whose newCopy returns null is left out.
    for (const auto& c : o.children)
        if (CView* copy = c->newCopy())
            addView(copy);
}

CViewContainer::~CViewContainer()
{
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    return addView(view, nullptr);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    // Null views, views that already have a parent, and duplicates are refused.
    if (!view || view->getParentView() || isChild(view))
        return false;
    // A null or unknown `before` matches nothing, so the view is appended on top.
    auto pos = std::find_if(children.begin(), children.end(),
                            [&](const SharedPointer<CView>& c) { return c.get() == before; });
    children.insert(pos, SharedPointer<CView>(view, true));
    // Attaching, frame notification and invalidation happen here only if the container is already
    // in a frame; otherwise attached() attaches the child later.
    if (getFrame())
    {
        view->attached(this);
        getFrame()->notifyViewAdded(view);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const SharedPointer<CView>& c) { return c.get() == view; });
    if (it == children.end())
        return false;
    SharedPointer<CView> keep = *it;  // alive through the notifications below
    // Only attached views are invalidated, reported to the frame and detached.
    if (view->isAttached())
    {
        view->invalid();
        if (CFrame* frame = getFrame())
            frame->notifyViewRemoved(view);
        view->removed(this);
    }
    clearMouseDownView(view);
    // The list is searched again because the notifications may have changed it, which leaves `it`
    // unusable.
    it = std::find_if(children.begin(), children.end(),
                      [&](const SharedPointer<CView>& c) { return c.get() == view; });
    if (it != children.end())
        children.erase(it);
    // When withForget is false, remember() is called so the view outlives the list's reference and
    // the caller holds it.
    if (!withForget)
        view->remember();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    mouseDownView.reset();
    // Removes from the back, so the topmost view goes first; each call erases one entry, so the
    // loop ends.
    while (!children.empty())
        removeView(children.back().get(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::any_of(children.begin(), children.end(),
                       [&](const SharedPointer<CView>& c) { return c.get() == view; });
}

CView* CViewContainer::getView(int32_t index) const
{
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<size_t>(index)];
}

bool CViewContainer::changeViewZOrder(CView* view, int32_t newIndex)
{
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const SharedPointer<CView>& c) { return c.get() == view; });
    // newIndex must already be a valid index. The view is inserted at newIndex in the list after
    // it was erased, so moving A in [A,B,C] to 2 gives [B,C,A].
    if (it == children.end() || newIndex < 0 || newIndex >= getNbViews())
        return false;
    SharedPointer<CView> keep = *it;
    children.erase(it);
    children.insert(children.begin() + newIndex, keep);
    view->invalid();
    return true;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep, bool mouseEnabledOnly) const
{
    // Searches from the topmost child down, so overlapping views resolve to the one drawn last.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* v = *it;
        if (!v->isVisible() || (mouseEnabledOnly && !v->getMouseEnabled()) ||
            !v->getViewSize().pointInside(where))
            continue;
        // `where` is in the container's coordinates, like each child's view size, and is converted
        // before descending. If nothing inside a hit sub-container matches, the sub-container
        // itself is returned.
        if (deep)
            if (auto* sub = dynamic_cast<CViewContainer*>(v))
                if (CView* inner = sub->getViewAt(sub->toLocal(where), true, mouseEnabledOnly))
                    return inner;
        return v;
    }
    return nullptr;
}

void CViewContainer::forEachViewRecursive(const std::function<void(CView*)>& f) const
{
    // A copy of the list: `f` may add or remove views.
    const std::vector<SharedPointer<CView>> list = children;
    for (const auto& c : list)
    {
        // Visits each view before its own children, depth first, working on a snapshot of the
        // list.
        f(c);
        if (auto* sub = dynamic_cast<CViewContainer*>(c.get()))
            sub->forEachViewRecursive(f);
    }
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    setDirty(true);
}

void CViewContainer::setBackgroundColorDrawStyle(CViewContainerBackgroundDrawStyle style)
{
    backgroundStyle = style;
    setDirty(true);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    const CRect bounds(0, 0, getWidth(), getHeight());
    // A background bitmap covers the whole bounds, and no colour is drawn.
    if (CBitmap* bitmap = getDrawBackground())
    {
        bitmap->draw(context, bounds, backgroundOffset);
        return;
    }
    // A transparent container skips an opaque colour but still draws a translucent one.
    if (getTransparency() && backgroundColor.alpha == 255)
        return;
    context->setDrawMode(kAliasing);
    // The filled style, or filled-and-stroked with an opaque colour, fills only the update rect
    // grown by 1 on each side. A clip of (10,10,20,20) fills (9,9,21,21), and the clip keeps the
    // fill in place.
    if (backgroundStyle == kDrawFilledBackground ||
        (backgroundStyle == kDrawFilledAndStrokedBackground && backgroundColor.alpha == 255))
    {
        context->setFillColor(backgroundColor);
        CRect r(rect);
        r.extend(1, 1);
        context->drawRect(r, kDrawFilled);
        return;
    }
    // The remaining cases stroke, or fill and stroke, the whole bounds in the background colour
    // with a 1-wide line.
    context->setLineWidth(1);
    context->setFillColor(backgroundColor);
    context->setFrameColor(backgroundColor);
    context->drawRect(bounds, backgroundStyle == kDrawStrokedBackground ? kDrawStroked
                                                                        : kDrawFilledAndStroked);
}

bool CViewContainer::backgroundCovers(const CRect& rect) const
{
    const bool filled = backgroundStyle == kDrawFilledBackground ||
                        backgroundStyle == kDrawFilledAndStrokedBackground;
    // True only for an opaque colour fill with no bitmap, no transparency and full view alpha, and
    // only when `rect` lies inside the local bounds.
    return filled && !getTransparency() && backgroundColor.alpha == 255 &&
           getAlphaValue() >= 1.0f && getDrawBackground() == nullptr &&
           rect.left >= 0 && rect.top >= 0 && rect.right <= getWidth() && rect.bottom <= getHeight();
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    // updateRect is in the parent's coordinates; subtracting the origin and bounding to the local
    // bounds gives the area to draw here.
    CRect local(updateRect);
    local.offset(-size.left, -size.top);
    local.bound(CRect(0, 0, getWidth(), getHeight()));
    if (local.isEmpty())
        return;
    CDrawContext::Transform transform(*context, CGraphicsTransform().translate(size.left, size.top));
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip(local);
    clip.bound(oldClip);
    if (!clip.isEmpty())
    {
        context->saveGlobalState();
        context->setClipRect(clip);
        drawBackgroundRect(context, clip);
        context->restoreGlobalState();
        // Children draw in list order, so later children paint over earlier ones.
        for (const auto& c : children)
        {
            CView* v = c;
            if (!v->isVisible() || !v->checkUpdate(clip))
                continue;
            CRect childClip(v->getViewSize());
            childClip.bound(clip);
            if (childClip.isEmpty())
                continue;
            context->saveGlobalState();
            context->setClipRect(childClip);
            // Alpha multiplies down the tree: a child at 0.5 in a context already at 0.5 draws at
            // 0.25.
            context->setGlobalAlpha(context->getGlobalAlpha() * v->getAlphaValue());
            v->drawRect(context, childClip);
            context->restoreGlobalState();
        }
    }
    setDirty(false);
}

void CViewContainer::invalid()
{
    // The container redraws through its parent rather than through its own dirty flag; size is
    // already in the parent's coordinates.
    setDirty(false);
    if (parentView && isVisible())
        parentView->invalidRect(size);
}

void CViewContainer::invalidRect(const CRect& rect)
{
    if (!parentView || !isVisible())
        return;
    CRect r(rect);
    // Child rects are local. A rect (0,0,10,10) in a container at (100,50) becomes (100,50,110,60)
    // and is then bounded to the container.
    r.offset(size.left, size.top);
    r.bound(size);
    if (!r.isEmpty())
        parentView->invalidRect(r);
}

void CViewContainer::applyAutosize(CView* child, double dw, double dh)
{
    const int32_t flags = child->getAutosizeFlags();
    if (flags == kAutosizeNone)
        return;
    CRect r = child->getViewSize();
    // Left and right together stretch the view by dw; right alone moves it with the right edge.
    // With dw 20, the first widens it by 20 and the second shifts it 20 to the right. The vertical
    // flags work the same way with dh.
    if (flags & kAutosizeRight)
    {
        if (flags & kAutosizeLeft)
            r.right += dw;
        else
            r.offset(dw, 0);
    }
    if (flags & kAutosizeBottom)
    {
        if (flags & kAutosizeTop)
            r.bottom += dh;
        else
            r.offset(0, dh);
    }
    // The child is resized without invalidation, then told that its parent changed.
    child->setViewSize(r, false);
    child->parentSizeChanged();
}

void CViewContainer::setViewSize(const CRect& rect, bool invalidate)
{
    if (rect == size)
        return;
    // The deltas are taken before the base class replaces size.
    const double dw = rect.getWidth() - getWidth(), dh = rect.getHeight() - getHeight();
    CView::setViewSize(rect, invalidate);
    if (dw != 0.0 || dh != 0.0)
        for (const auto& c : children)
            applyAutosize(c, dw, dh);
}

bool CViewContainer::attached(CView* parent)
{
    // Children attach only after the container itself attaches successfully.
    if (!CView::attached(parent))
        return false;
    for (const auto& c : children)
        c->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Tracking is dropped, and children detach before the container does.
    mouseDownView.reset();
    for (const auto& c : children)
        c->removed(this);
    return CView::removed(parent);
}

bool CViewContainer::isDirty() const
{
    if (CView::isDirty())
        return true;
    // Only visible children count toward the container being dirty.
    return std::any_of(children.begin(), children.end(), [](const SharedPointer<CView>& c) {
        return c->isVisible() && c->isDirty();
    });
}

void CViewContainer::clearMouseDownView(CView* view)
{
    if (!mouseDownView)
        return;
    if (mouseDownView.get() == view)
    {
        mouseDownView.reset();
        return;
    }
    // Removing a sub-container that holds the tracked view anywhere in its tree also ends
    // tracking.
    if (auto* sub = dynamic_cast<CViewContainer*>(view))
    {
        bool inside = false;
        sub->forEachViewRecursive([&](CView* v) { inside = inside || v == mouseDownView.get(); });
        if (inside)
            mouseDownView.reset();
    }
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint local = toLocal(where);
    // A snapshot of the list, since handlers may add or remove views.
    const std::vector<SharedPointer<CView>> list = children;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        CView* v = *it;
        if (!v->isVisible() || !v->getMouseEnabled() || !v->hitTest(local, buttons))
            continue;
        // Exactly-Ctrl click: the control goes back to its default before it sees the event.
        if (auto* control = dynamic_cast<CControl*>(v))
            if (control->checkDefaultValue(buttons))
                return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        CPoint p = local;
        const CMouseEventResult result = v->onMouseDown(p, buttons);
        // A child that declines lets the search go on to the views beneath it.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // Only kMouseEventHandled starts tracking; a handled-but-no-more-events result returns
        // without it.
        if (result == kMouseEventHandled)
            mouseDownView = v;
        // A child that wants focus gets it after handling the press, unless it is a container or
        // already has focus.
        if (v->wantsFocus() && getFrame() && getFrame()->getFocusView() != v &&
            !dynamic_cast<CViewContainer*>(v))
            getFrame()->setFocusView(v);
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CView> target = mouseDownView;
    // Tracking is cleared before dispatch, so a re-entrant call finds no target.
    mouseDownView.reset();
    if (!target)
        return kMouseEventNotHandled;
    CPoint p = toLocal(where);
    return target->onMouseUp(p, buttons);
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CView> target = mouseDownView;
    if (!target)
        return kMouseEventNotHandled;
    CPoint p = toLocal(where);
    const CMouseEventResult result = target->onMouseMoved(p, buttons);
    // The target may ask for no more moves; tracking ends only if it is still the tracked view.
    if (result == kMouseMoveEventHandledButDontNeedMoreEvents && mouseDownView == target)
        mouseDownView.reset();
    return result;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    SharedPointer<CView> target = mouseDownView;
    mouseDownView.reset();
    return target ? target->onMouseCancel() : kMouseEventNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    const CPoint local = toLocal(where);
    const std::vector<SharedPointer<CView>> list = children;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        CView* v = *it;
        // The wheel goes to the topmost hit child whose onWheel returns true.
        if (v->isVisible() && v->getMouseEnabled() && v->hitTest(local, buttons) &&
            v->onWheel(local, axis, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::hitTest(const CPoint& where, const CButtonState& buttons)
{
    return CView::hitTest(where, buttons);
}

} // namespace VSTGUI
