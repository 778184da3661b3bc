/*
 * Builds the sub-controller that drives an XY pad from two edit-controller parameters. The exact
 * name "VectorJoystick" takes the joystick's fixed pair. A "Joystick_" or "TrackPad_" name
 * carrying "_X<id>" before "_Y<id>" takes the two IDs parsed from it.
 */
#include "editor/pad_sub_controller_factory.h"

#include "editor/controls/cpadcontrollerwp.h"
#include "editor/view_attributes.h"

#include "gui/plugin/vst3_editor.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

namespace {

/// The parameter IDs written after "_X" and "_Y" in `name` ("..._X5_Y6"); false when a
/// marker is missing or "_Y" comes first.
bool parseAxes(const std::string& name, ParamID& x, ParamID& y)
{
    const size_t xAt = name.find("_X");
    const size_t yAt = name.find("_Y");
    // find gives the first occurrence of each marker, so the order test compares the first "_X"
    // with the first "_Y".
    if (xAt == std::string::npos || yAt == std::string::npos || !(xAt < yAt))
        return false;
    // The X text is only what lies between the two markers, so in "TrackPad_X5_Y6" it is "5"; a
    // marker followed by no digits gives ID 0.
    x = static_cast<ParamID>(leadingInteger(name.substr(xAt + 2, yAt - (xAt + 2))));
    y = static_cast<ParamID>(leadingInteger(name.substr(yAt + 2)));
    return true;
}

} // namespace

VSTGUI::IController* createPadSubController(const char* name, VSTGUI::VST3Editor* editor,
                                            EditController& controller,
                                            const JoystickParameters& joystick)
{
    if (name == nullptr)
        return nullptr;
    const std::string n(name);
    VSTGUI::IController* base = editor;
    if (n == "VectorJoystick")
        return new VSTGUI::PadController(base, &controller,
                                         controller.getParameterObject(joystick.x),
                                         controller.getParameterObject(joystick.y));

    // The markers alone are not enough: "Slider_X1_Y2" builds nothing.
    const bool padName =
        n.find("Joystick_") != std::string::npos || n.find("TrackPad_") != std::string::npos;
    ParamID x = 0;
    ParamID y = 0;
    if (!padName || !parseAxes(n, x, y))
        return nullptr;
    return new VSTGUI::CPadControllerWP(base, &controller, controller.getParameterObject(x),
                                        controller.getParameterObject(y));
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
