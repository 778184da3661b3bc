/*
 * Turns a rotary control's value into an angle and back, draws the knob as a background bitmap
 * plus a handle bitmap or line at that angle, and edits the value by mouse, wheel and keys. Angles
 * are stored in radians, measured about the view's centre with y growing downward. A drag starts
 * in onMouseDown, which records the start value and picks linear or circular mode. It then runs
 * through onMouseMoved until onMouseUp ends the edit or onMouseCancel restores the start value.
 */
#include "gui/cknob.h"

#include "gui/cairo/cbitmap.h"
#include "gui/cairo/cdrawcontext.h"
#include "gui/cframe.h"
#include "gui/vstgui_editor_interface.h"

#include <cmath>

namespace VSTGUI {

namespace {

// Setters take degrees and getters return degrees, but only the radian form is stored, so 90
// degrees is held as about 1.5708.
constexpr float kDegreesToRadians = static_cast<float>(M_PI / 180.0);

} // namespace

// Travel begins at 135 degrees and spans 270. Because y grows downward it starts at the lower
// left, runs clockwise over the top and ends at 45 degrees, the lower right.
CKnob::CKnob(const CRect& r, IControlListener* l, int32_t t, CBitmap* backgroundBitmap, CBitmap* handle,
             const CPoint& o)
    : CControl(r, l, t, backgroundBitmap),
      startAngle(135.f * kDegreesToRadians),
      rangeAngle(270.f * kDegreesToRadians),
      offset(o),
      handleBitmap(handle)
{
    // Asking for focus lets a containing CViewContainer give the knob focus on a click, so
    // onKeyDown can receive keys.
    setWantsFocus(true);
}

CKnob::CKnob(const CKnob& o)
    : CControl(o),
      startAngle(o.startAngle),
      rangeAngle(o.rangeAngle),
      zoomFactor(o.zoomFactor),
      knobRange(o.knobRange),
      insetValue(o.insetValue),
      offset(o.offset),
      handleBitmap(o.handleBitmap),
      colorHandle(o.colorHandle)
{
}

void CKnob::setStartAngle(float degrees)
{
    // NaN or infinite input is ignored and the previous angle kept.
    if (!std::isfinite(degrees))
        return;
    startAngle = degrees * kDegreesToRadians;
    setDirty(true);
}

float CKnob::getStartAngle() const
{
    return startAngle / kDegreesToRadians;
}

void CKnob::setRangeAngle(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    rangeAngle = degrees * kDegreesToRadians;
    setDirty(true);
}

float CKnob::getRangeAngle() const
{
    return rangeAngle / kDegreesToRadians;
}

void CKnob::setHandleBitmap(CBitmap* bitmap)
{
    handleBitmap = bitmap;
    setDirty(true);
}

CBitmap* CKnob::getHandleBitmap() const
{
    return handleBitmap;
}

float CKnob::valueFromPoint(const CPoint& p) const
{
    // A knob without travel cannot be turned.
    if (!(std::fabs(rangeAngle) > 1e-6f))
        return value;
    // Angle of `p` about the view's centre, in [-pi, pi]; `p` must be view-local.
    const double angle = std::atan2(p.y - getHeight() / 2.0, p.x - getWidth() / 2.0);
    // d is the offset from the middle of the travel. With the defaults the middle is 270 degrees,
    // straight up. A click straight above the centre gives atan2 = -pi/2 and d = -2pi, which
    // remainder folds to 0, so the result is midway between vmin and vmax.
    double d = angle - (startAngle + rangeAngle / 2.0);
    d = std::remainder(d, 2.0 * M_PI);  // into [-pi, pi]
    // Points past either end, including the gap at the bottom, pin to the nearer end. A click at
    // the start angle gives d = -rangeAngle/2 and so vmin.
    if (d > rangeAngle / 2.0)
        return vmax;
    if (d < -rangeAngle / 2.0)
        return vmin;
    return static_cast<float>(vmin + (0.5 + d / rangeAngle) * (vmax - vmin));
}

CPoint CKnob::valueToPoint() const
{
    // For a 40 by 40 view with inset 3 the radius is 17, and value 0 puts the tip at about (7.98,
    // 32.02), the lower left.
    const double radius = std::min(getWidth(), getHeight()) / 2.0 - insetValue;
    const double angle = startAngle + getValueNormalized() * rangeAngle;
    return {getWidth() / 2.0 + radius * std::cos(angle), getHeight() / 2.0 + radius * std::sin(angle)};
}

void CKnob::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, size, offset);
    CPoint tip = valueToPoint();
    // valueToPoint is view-local, and size holds the view's place in its parent, so the tip is
    // shifted into drawing coordinates.
    tip.offset(size.left, size.top);
    if (handleBitmap)
    {
        const CPoint hs = handleBitmap->getSize();
        handleBitmap->draw(context, CRect(tip.x - hs.x / 2, tip.y - hs.y / 2, tip.x + hs.x / 2,
                                          tip.y + hs.y / 2));
    }
    else
    {
        // Without a handle bitmap, a 1.5-wide antialiased line in colorHandle runs from the centre
        // to the tip.
        context->setDrawMode(kAntiAliasing);
        context->setLineWidth(1.5);
        context->setFrameColor(colorHandle);
        context->drawLine(size.getCenter(), tip);
    }
    setDirty(false);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Only a plain left-button press starts a drag.
    if (!(buttons & kLButton) || buttons.getButtonState() != kLButton)
        return kMouseEventNotHandled;
    beginEdit();
    firstPoint = where;
    // startValue is kept for onMouseCancel; entryValue is the base for linear drags and moves when
    // modifiers change.
    entryValue = startValue = value;
    oldModifiers = buttons.getModifierState();
    // Without a frame the knob drags circularly; Alt swaps linear and circular for this drag.
    const int32_t mode = getFrame() ? getFrame()->getKnobMode() : kCircularMode;
    linearDrag = mode == kLinearMode;
    if (buttons & kAlt)
        linearDrag = !linearDrag;
    // Shift multiplies by zoomFactor the number of pixels needed to cover the whole range.
    pixelRange = knobRange * ((buttons & kShift) ? zoomFactor : 1.f);
    // Running onMouseMoved at once makes a circular-mode click jump to the angle pointed at.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isEditing() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    if (linearDrag)
    {
        if (buttons.getModifierState() != oldModifiers)
        {
            // Re-base so that pressing or releasing Shift mid-drag makes no jump.
            oldModifiers = buttons.getModifierState();
            entryValue = value;
            firstPoint = where;
            pixelRange = knobRange * ((buttons & kShift) ? zoomFactor : 1.f);
        }
        // Moving up or right raises the value. With pixelRange 200, moving 50 pixels up and none
        // sideways gives diff 50, which adds a quarter of getRange() to entryValue before
        // bounceValue runs.
        const double diff = (firstPoint.y - where.y) + (where.x - firstPoint.x);
        value = static_cast<float>(entryValue + diff * getRange() / pixelRange);
        bounceValue();
    }
    else
    {
        // A jump of more than half the range between two moves means the pointer crossed the gap,
        // so the value holds at the end it was near. Coming from near vmax, a reading near vmin
        // becomes vmax.
        const float previous = value;
        float v = valueFromPoint(CPoint(where.x - size.left, where.y - size.top));
        // No wrapping across the gap between the ends of the travel.
        if (previous - v > getRange() / 2.f)
            v = vmax;
        else if (v - previous > getRange() / 2.f)
            v = vmin;
        value = v;
    }
    // Listeners are told and a redraw asked for only when isDirty() reports a change.
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&)
{
    if (!isEditing())
        return kMouseEventNotHandled;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseCancel()
{
    if (!isEditing())
        return kMouseEventNotHandled;
    value = startValue;
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    // Knobs turn with the vertical wheel only.
    if (axis != kMouseWheelAxisY)
        return false;
    // Returning true consumes the event, so CViewContainer::onWheel offers it to no other view.
    // Other axes return false and the event moves on to the views below.
    wheelStepNormalized(distance, buttons);
    return true;
}

int32_t CKnob::onKeyDown(VstKeyCode& key)
{
    return stepByKey(key);
}

} // namespace VSTGUI
