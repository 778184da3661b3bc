// The custom view factory's builders, one per kind of entry (see custom_view_factory.h).
// Each answers a new view (the caller owns its reference) or null when the entry lacks
// what the view needs.
#pragma once

#include "editor/view_attributes.h"

#include "framework/plugin_records.h"

#include <string>

class CControlList;
class CPlugIn;

namespace VSTGUI {
class CView;
}

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

// control_view_builders.cpp [UI thread]
/// A CKickButtonWP with kick mode `kickMode`.
VSTGUI::CView* buildKickButton(int32_t kickMode, const ViewAttributes& attributes);
/// A CXYPadWP, a joystick or a track pad; neither tag nor listener.
VSTGUI::CView* buildXYPad(bool joystick, const ViewAttributes& attributes);
/// A CTextEditWP showing the units of the control its tag names; null without one.
VSTGUI::CView* buildUnitsEdit(const CControlList& controls, const ViewAttributes& attributes);
/// A CTextLabelWP showing the units of the control its tag names; null without one.
VSTGUI::CView* buildUnitsLabel(const CControlList& controls, const ViewAttributes& attributes);

// meter_view_builders.cpp [UI thread]
/// True when the entry has what any meter needs: "size", "origin", "bitmap",
/// "off-bitmap" and "num-led".
bool hasMeterAttributes(const ViewAttributes& attributes);
/// A CVuMeterWP filmstrip meter for a name containing "AnalogMeterView", its detector
/// set up from the meter control named by "control-tag"; null without "control-tag".
VSTGUI::CView* buildFilmstripMeter(const std::string& name, const CControlList& controls,
                                   const ViewAttributes& attributes);
/// A CVuMeterWP LED bar, its detector set up from the control named by "control-tag";
/// null without "control-tag".
VSTGUI::CView* buildLedMeter(bool inverted, const CControlList& controls,
                             const ViewAttributes& attributes);

// plugin_view_request.cpp [UI thread]
/// Asks the plug-in for a view of its own (editor message kind 3 in `message`, the
/// record the component keeps): its answer, or null.
VSTGUI::CView* requestPlugInView(CPlugIn& plugIn, EditorMessage& message, const char* name,
                                 const ViewAttributes& attributes);

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
