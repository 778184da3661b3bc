/*
 * Implements the recording frame callback: each input call appends a FrameEvent to `events`, and
 * each draw call appends its dirty rect to `drawn`. Tests then read these back in arrival order,
 * filtered by kind through ofKind. Drawing paints the whole drawScene whatever the dirty rect is,
 * so the window's pixels can be compared with an off-screen drawing of the same scene. The
 * onMouseDown and onDraw hooks let a test act from inside a callback.
 */
#include "recording_callback.h"

#include <cmath>

namespace corvale::test {

using namespace VSTGUI;

namespace {

void setColour(cairo_t* context, uint32_t rgb)
{
    // Unpacks 0xRRGGBB into cairo's 0..1 channels; for example, 0xf0c040 gives 240/255, 192/255
    // and 64/255.
    cairo_set_source_rgb(context, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
}

} // namespace

void drawScene(cairo_t* context, const CPoint& size, uint32_t background)
{
    setColour(context, background);
    // Paints the entire clip area, so nothing from an earlier picture survives under the shapes.
    cairo_paint(context);
    setColour(context, 0xf0c040);
    // The circle is centred at 30% of the width and half the height, with a radius of 30% of the
    // height; a 200×100 size gives centre (60, 50) and radius 30.
    cairo_arc(context, size.x * 0.3, size.y * 0.5, size.y * 0.3, 0, 2 * M_PI);
    cairo_fill(context);
    setColour(context, 0xffffff);
    cairo_set_line_width(context, 1.5);
    // The fractional endpoints and the 1.5 width put the line's edges between pixels, so any
    // scaling error shifts anti-aliased values.
    cairo_move_to(context, 3.25, 2.5);
    cairo_line_to(context, size.x - 4.5, size.y - 3.75);
    cairo_stroke(context);
    setColour(context, 0x802020);
    cairo_rectangle(context, size.x * 0.6 + 0.5, size.y * 0.2 + 0.25, size.x * 0.25, size.y * 0.5);
    cairo_fill(context);
}

// Scans every event and copies the matches in their original order; the result is empty if no
// event has that kind.
std::vector<FrameEvent> RecordingCallback::ofKind(FrameEvent::Kind kind) const
{
    std::vector<FrameEvent> result;
    for (const FrameEvent& e : events) {
        if (e.kind == kind)
            result.push_back(e);
    }
    return result;
}

void RecordingCallback::platformDrawRect(cairo_t* context, const CRect& dirty)
{
    // The rect is recorded before drawing, so `drawn` counts calls even if onDraw throws.
    drawn.push_back(dirty);
    drawScene(context, size, background);
    if (onDraw)
        onDraw();
}

CMouseEventResult RecordingCallback::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Recorded before the hook runs, so the press is logged even when the hook tears the frame
    // down.
    events.push_back({FrameEvent::Down, where, buttons.state});
    if (onMouseDown)
        onMouseDown(); // may destroy the frame: nothing of it is touched after this
    return downResult;
}

CMouseEventResult RecordingCallback::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    events.push_back({FrameEvent::Up, where, buttons.state});
    return kMouseEventHandled;
}

CMouseEventResult RecordingCallback::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    events.push_back({FrameEvent::Moved, where, buttons.state});
    return kMouseEventHandled;
}

CMouseEventResult RecordingCallback::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    events.push_back({FrameEvent::Exited, where, buttons.state});
    return kMouseEventHandled;
}

bool RecordingCallback::platformOnMouseWheel(const CPoint& where, CMouseWheelAxis axis, float distance,
                                             const CButtonState& buttons)
{
    // The constructor takes only kind, position and buttons, so the wheel-specific fields are
    // filled in afterwards.
    FrameEvent e {FrameEvent::Wheel, where, buttons.state};
    e.axis = axis;
    e.distance = distance;
    events.push_back(e);
    return true;
}

bool RecordingCallback::platformOnKeyDown(VstKeyCode& key)
{
    // Key and focus events carry no position: `where` stays at its default and buttons at 0.
    FrameEvent e {FrameEvent::KeyDown, {}};
    e.key = key;
    events.push_back(e);
    return true;
}

bool RecordingCallback::platformOnKeyUp(VstKeyCode& key)
{
    FrameEvent e {FrameEvent::KeyUp, {}};
    e.key = key;
    events.push_back(e);
    return true;
}

void RecordingCallback::platformOnFocusChanged(bool focused)
{
    FrameEvent e {FrameEvent::Focus, {}};
    e.focused = focused;
    events.push_back(e);
}

} // namespace corvale::test
