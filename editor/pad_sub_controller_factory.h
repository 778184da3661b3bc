// The framework's sub-controllers: what a description entry's "sub-controller" name
// builds. Each drives one XY pad from two parameters of the edit controller.
//
//   name                                 sub-controller
//   "VectorJoystick"                     PadController on the joystick's two parameters
//   containing "Joystick_", "_X<id>"     CPadControllerWP on the two parameter IDs, as in
//     before "_Y<id>"                    "Joystick_X32773_Y32774"
//   containing "TrackPad_", the same     CPadControllerWP, as in "TrackPad_X5_Y6"
//   anything else                        none
//
// A name with "_Y" before "_X" builds none. An ID the controller does not know leaves that
// axis without a parameter.
#pragma once

#include "gui/icontroller.h"

#include "pluginterfaces/vst/vsttypes.h"

namespace VSTGUI {
class VST3Editor;
}

namespace Steinberg {
namespace Vst {

class EditController;

namespace Rive2ZOD3 {

/// The parameter IDs of the joystick's two axes ("VectorJoystick").
struct JoystickParameters
{
    ParamID x;
    ParamID y;
};

/// [UI thread] The sub-controller for `name` on `controller`'s parameters, with `editor`
/// (may be null) as the controller of everything but the pad; null for none. The view
/// built for the entry owns what is returned.
VSTGUI::IController* createPadSubController(const char* name, VSTGUI::VST3Editor* editor,
                                            EditController& controller,
                                            const JoystickParameters& joystick);

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
