/*
 * Implements value clamping and normalisation, the counted beginEdit/endEdit gesture bracket, and
 * the notifications that go to the main listener, then the sub-listeners, and for gestures also
 * the frame. A burst of wheel steps opens one gesture that a frame timer closes 500 ms after the
 * last notch, while key steps and the Ctrl-click reset each form a complete gesture. Dirty state
 * compares the value with oldValue, the value last drawn, and removed() closes any gesture still
 * open.
 */
#include "gui/ccontrol.h"

#include "gui/cframe.h"
#include "gui/cvstguitimer.h"

#include <algorithm>

namespace VSTGUI {

namespace {

// A wheel gesture ends this long after its last notch.
constexpr uint32_t kWheelEndEditDelayMs = 500;

} // namespace

CControl::CControl(const CRect& r, IControlListener* l, int32_t t, CBitmap* backgroundBitmap)
    : CView(r), tag(t), listener(l)
{
    setTransparency(false);
    setMouseEnabled(true);
    if (backgroundBitmap)
        setBackground(backgroundBitmap);
}

// Copies value, range, default, wheel step, tag and main listener only; sub-listeners, the gesture
// count and the wheel timer start empty, so a copy is outside any gesture.
CControl::CControl(const CControl& o)
    : CView(o),
      value(o.value),
      vmin(o.vmin),
      vmax(o.vmax),
      defaultValue(o.defaultValue),
      wheelInc(o.wheelInc),
      oldValue(o.oldValue),
      tag(o.tag),
      listener(o.listener)
{
}

CControl::~CControl()
{
    // The timer's callback captures this, so it is stopped before the control goes away.
    if (wheelTimer)
        wheelTimer->stop();
}

void CControl::setValue(float val)
{
    value = std::min(vmax, std::max(vmin, val));
}

void CControl::setValueNormalized(float val)
{
    val = std::min(1.f, std::max(0.f, val));
    // With an empty range every input lands on min, and getValueNormalized then reports 0 instead
    // of dividing by zero.
    if (getRange() == 0.f)
        value = vmin;
    else
        setValue(vmin + val * getRange());
}

float CControl::getValueNormalized() const
{
    const float range = getRange();
    // Example: min 20, max 120, value 70 gives 50 / 100 = 0.5.
    return range == 0.f ? 0.f : (value - vmin) / range;
}

void CControl::setMin(float val)
{
    vmin = val;
    // Re-clamps against the new bound, e.g. value 0.8 becomes 0.5 after setMax(0.5).
    bounceValue();
}

void CControl::setMax(float val)
{
    vmax = val;
    bounceValue();
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

void CControl::setTag(int32_t val)
{
    // The old tag is still readable in controlTagWillChange, the new one in controlTagDidChange.
    if (listener)
        listener->controlTagWillChange(this);
    tag = val;
    if (listener)
        listener->controlTagDidChange(this);
}

void CControl::registerControlListener(IControlListener* l)
{
    // Null and duplicate listeners are ignored, so each registered listener hears each
    // notification once.
    if (l && std::find(subListeners.begin(), subListeners.end(), l) == subListeners.end())
        subListeners.push_back(l);
}

void CControl::unregisterControlListener(IControlListener* l)
{
    subListeners.erase(std::remove(subListeners.begin(), subListeners.end(), l), subListeners.end());
}

void CControl::beginEdit()
{
    // Only the step from 0 to 1 notifies; nested calls, such as a key step during a drag, just
    // raise the count.
    if (++editing != 1)
        return;
    // Keeps the control alive if a listener releases it during the callbacks; the loop runs over a
    // copy so listeners may register or unregister meanwhile.
    SharedPointer<CControl> guard(this);
    if (listener)
        listener->controlBeginEdit(this);
    for (auto* l : std::vector<IControlListener*>(subListeners))
        l->controlBeginEdit(this);
    if (CFrame* frame = getFrame())
        frame->beginEdit(tag);
}

void CControl::endEdit()
{
    // An unmatched endEdit at count 0 is ignored rather than driving the count negative.
    if (editing == 0)
        return;
    if (--editing != 0)
        return;
    SharedPointer<CControl> guard(this);
    // On end the frame, and through it the editor, hears first; on begin it hears last.
    if (CFrame* frame = getFrame())
        frame->endEdit(tag);
    if (listener)
        listener->controlEndEdit(this);
    for (auto* l : std::vector<IControlListener*>(subListeners))
        l->controlEndEdit(this);
}

void CControl::valueChanged()
{
    SharedPointer<CControl> guard(this);
    if (listener)
        listener->valueChanged(this);
    for (auto* l : std::vector<IControlListener*>(subListeners))
        l->valueChanged(this);
}

bool CControl::isDirty() const
{
    return oldValue != value || CView::isDirty();
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    // Forces oldValue away from value (-1, or 0 when the value is itself -1), so isDirty stays
    // true until setDirty(false) records the value as drawn.
    if (state)
        oldValue = value == -1.f ? 0.f : -1.f;
    else
        oldValue = value;
}

bool CControl::checkDefaultValue(const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || buttons.getModifierState() != kControl)
        return false;
    // A click on the default value is still consumed, but without a gesture or notification.
    if (value != defaultValue)
    {
        beginEdit();
        setValue(defaultValue);
        valueChanged();
        endEdit();
        setDirty(true);
        invalid();
    }
    return true;
}

void CControl::wheelStepBegin()
{
    // Only the first step of a burst opens a gesture; later steps only restart the timer in
    // wheelStepDone.
    if (wheelEditing)
        return;
    wheelEditing = true;
    beginEdit();
}

void CControl::wheelStepDone()
{
    if (!wheelEditing)
        return;
    CFrame* frame = getFrame();
    // No frame or run loop means no timer can fire, so the gesture closes right after each step.
    if (!frame || !frame->getRunLoop())
    {
        endWheelGesture();
        return;
    }
    // Created once and reused; its callback stops it, so it fires once per burst.
    if (!wheelTimer)
        wheelTimer = owned(new CVSTGUITimer(
            frame, [this](CVSTGUITimer* t) {
                t->stop();
                endWheelGesture();
            },
            kWheelEndEditDelayMs));
    // Restarting pushes the end 500 ms past this notch; if the timer cannot start, the gesture
    // ends now instead of staying open.
    wheelTimer->stop();
    if (!wheelTimer->start())
        endWheelGesture();
}

void CControl::wheelStepNormalized(float amount, const CButtonState& buttons)
{
    // Example: amount 2 with wheelInc 0.1 moves 0.2 of the range, or 0.02 with Shift.
    float step = amount * wheelInc;
    if (buttons & kShift)
        step *= 0.1f;
    wheelStepBegin();
    setValueNormalized(getValueNormalized() + step);
    // A step clamped at either end leaves the value as drawn, so no notification or repaint
    // follows unless the view was already dirty.
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    wheelStepDone();
}

void CControl::endWheelGesture()
{
    if (!wheelEditing)
        return;
    wheelEditing = false;
    endEdit();
}

int32_t CControl::stepByKey(const VstKeyCode& key)
{
    float step;
    switch (key.virt)
    {
    case VKEY_UP:
    case VKEY_RIGHT:
        step = wheelInc;
        break;
    case VKEY_DOWN:
    case VKEY_LEFT:
        step = -wheelInc;
        break;
    default:
        // Other keys stay unconsumed and start no gesture.
        return -1;
    }
    if (key.modifier & MODIFIER_SHIFT)
        step *= 0.1f;
    beginEdit();
    setValueNormalized(getValueNormalized() + step);
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    endEdit();
    return 1;
}

bool CControl::removed(CView* parent)
{
    // The timer goes first so it cannot fire after the control has left the frame.
    if (wheelTimer)
    {
        wheelTimer->stop();
        wheelTimer.reset();
    }
    endWheelGesture();
    // A gesture still open (a drag under a closing editor) ends here: whoever heard it
    // begin hears it end, while the frame and the listeners are still there.
    if (editing > 0)
    {
        // Collapses any nesting to one level so a single endEdit reaches the frame and the
        // listeners.
        editing = 1;
        endEdit();
    }
    return CView::removed(parent);
}

} // namespace VSTGUI
