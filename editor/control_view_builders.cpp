// The custom view factory's controls: kick buttons, XY pads and units texts.
#include "editor/controls/ckickbuttonwp.h"
#include "editor/controls/ctexteditwp.h"
#include "editor/controls/ctextlabelwp.h"
#include "editor/controls/cxypadwp.h"
#include "editor/custom_view_builders.h"

#include "framework/control_list.h"
#include "gui/control_styles.h"

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

using namespace VSTGUI;

namespace {

int32_t withStyleBit(int32_t style, int32_t bit, bool on)
{
    return on ? (style | bit) : (style & ~bit);
}

/// The descriptor a units text shows the units of: the control at the position its tag
/// names. Null when the entry lacks an attribute the text needs or no control is there.
const CControlDescriptor* unitsControl(const CControlList& controls, const ViewAttributes& a)
{
    if (!a.hasAll({"origin", "size", "title", "control-tag"}))
        return nullptr;
    return controls.at(a.tag());
}

} // namespace

CView* buildKickButton(int32_t kickMode, const ViewAttributes& a)
{
    if (!a.hasAll({"size", "origin", "bitmap", "control-tag", "background-offset"}))
        return nullptr;
    auto* button = new CKickButtonWP(a.rect(), a.listener(), a.tag(), a.bitmap("bitmap"),
                                     a.point("background-offset"));
    button->kickMode = kickMode;
    return button;
}

CView* buildXYPad(bool joystick, const ViewAttributes& a)
{
    if (!a.hasAll({"size", "origin", "back-color", "frame-color", "font-color", "frame-width",
                   "round-rect-radius", "style-round-rect", "style-no-frame"}))
        return nullptr;
    // Neither tag nor listener: the description's attribute pass or a pad sub-controller
    // connects the pad.
    auto* pad = new CXYPadWP(a.rect());
    pad->joystickMode = joystick;
    pad->setBackColor(a.colour("back-color"));
    pad->setFrameColor(a.colour("frame-color"));
    pad->setFontColor(a.colour("font-color"));
    pad->setFrameWidth(a.integer("frame-width"));
    pad->setRoundRectRadius(a.integer("round-rect-radius"));
    pad->setStyle(withStyleBit(pad->getStyle(), kRoundRectStyle, a.flag("style-round-rect")));
    pad->setStyle(withStyleBit(pad->getStyle(), kNoFrame, a.flag("style-no-frame")));
    return pad;
}

CView* buildUnitsEdit(const CControlList& controls, const ViewAttributes& a)
{
    const CControlDescriptor* control = unitsControl(controls, a);
    if (control == nullptr)
        return nullptr;
    auto* edit = new CTextEditWP(a.rect(), a.listener(), a.tag(), a.textOrEmpty("title").c_str(),
                                 a.bitmap("bitmap"), 0);
    edit->setUnits(control->units);
    return edit;
}

CView* buildUnitsLabel(const CControlList& controls, const ViewAttributes& a)
{
    const CControlDescriptor* control = unitsControl(controls, a);
    if (control == nullptr)
        return nullptr;
    // The tag only finds the control: the description's attribute pass may bind the label.
    auto* label = new CTextLabelWP(a.rect(), a.textOrEmpty("title").c_str(), a.bitmap("bitmap"), 0);
    label->setUnits(control->units);
    return label;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
