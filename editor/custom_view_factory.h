// The framework's custom view factory: what a description entry's "custom-view-name"
// builds. A layout names the framework's controls (kick buttons, the track pad and
// joystick, units texts, LED and filmstrip meters), or any other name, which the
// plug-in object is asked to build (editor message kind 3). A null answer lets the
// description build the entry's standard class.
//
//   name                                   view
//   "TarnKickButton", "TarnKickButtonU"    CKickButtonWP reporting the release
//   "TarnKickButtonD"                      CKickButtonWP reporting the press
//   "TarnKickButtonDU"                     CKickButtonWP reporting both
//   "TrackPad", "Joystick"                 CXYPadWP as track pad or diamond joystick
//   "UnitsEdit", "UnitsLabel"              CTextEditWP, CTextLabelWP with the control's
//                                          units (only while units are appended)
//   containing "AnalogMeterView"           CVuMeterWP filmstrip meter ("_H<frame height>",
//                                          "_Z<zero frame>" in the name; inverted for
//                                          "InvertedAnalogMeterView")
//   "MeterView", "InvertedMeterView"       CVuMeterWP LED bar
//   any other name but ""                  the plug-in's view, or null
//
// Names compare exactly. A meter entry without "size", "origin", "bitmap", "off-bitmap"
// or "num-led" is no meter and goes on down the table. Any other entry that lacks what
// its view needs gets null.
#pragma once

#include "framework/plugin_records.h"

#include "gui/uidesc/iuidescription.h"
#include "gui/uidesc/uiattributes.h"

class CPlugIn;

namespace VSTGUI {
class CView;
}

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

/// What the factory works with: the component's plug-in and its settings.
struct CustomViewContext
{
    CPlugIn* plugIn = nullptr;              ///< null: the factory builds nothing
    bool appendUnits = true;                ///< "UnitsEdit" and "UnitsLabel" are known
    EditorMessage* editorMessage = nullptr; ///< the record reused for every kind-3 request
};

/// [UI thread] The view for an entry whose custom view name is `name`, built for
/// `description` (which serves tags, listeners and colours); null for none. The caller
/// owns the returned view's reference.
/// Typical use (a VST3EditorDelegate): return createFrameworkCustomView({plugIn, true,
/// &message}, name, attributes, description);
VSTGUI::CView* createFrameworkCustomView(const CustomViewContext& context, const char* name,
                                         const VSTGUI::UIAttributes& attributes,
                                         const VSTGUI::IUIDescription* description);

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
