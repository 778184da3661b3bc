/*
 * Maps a description entry's custom view name to a view. Framework names are tried in a fixed
 * order: kick buttons, pads, units texts, then meters. Each matched name hands the entry's
 * attributes, read once through ViewAttributes, to its builder. Any name left over goes to the
 * plug-in as a kind-3 request.
 */
#include "editor/custom_view_factory.h"

#include "editor/controls/ckickbuttonwp.h"
#include "editor/custom_view_builders.h"

#include "framework/plugin.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

namespace {

struct KickButtonName
{
    const char* name;
    int32_t kickMode;
};

// Exact names mapped to kick modes; the plain name and the "U" name both report only the release.
constexpr KickButtonName kKickButtons[] = {
    {"TarnKickButton", VSTGUI::CKickButtonWP::kReleaseOnly},
    {"TarnKickButtonU", VSTGUI::CKickButtonWP::kReleaseOnly},
    {"TarnKickButtonD", VSTGUI::CKickButtonWP::kPressOnly},
    {"TarnKickButtonDU", VSTGUI::CKickButtonWP::kPressAndRelease},
};

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

VSTGUI::CView* createFrameworkCustomView(const CustomViewContext& context, const char* name,
                                         const VSTGUI::UIAttributes& attributes,
                                         const VSTGUI::IUIDescription* description)
{
    // Without a plug-in there is no control list to read, so nothing is built and the description
    // falls back to the entry's standard class.
    if (context.plugIn == nullptr || name == nullptr || name[0] == 0)
        return nullptr;
    const std::string n(name);
    const ViewAttributes a(attributes, description);
    const CControlList& controls = context.plugIn->m_controls;

    for (const KickButtonName& kick : kKickButtons)
        if (n == kick.name)
            return buildKickButton(kick.kickMode, a);
    if (n == "TrackPad" || n == "Joystick")
        return buildXYPad(n == "Joystick", a);
    // With appendUnits false, "UnitsEdit" and "UnitsLabel" are not matched here and fall through
    // to the plug-in request.
    if (context.appendUnits && n == "UnitsEdit")
        return buildUnitsEdit(controls, a);
    if (context.appendUnits && n == "UnitsLabel")
        return buildUnitsLabel(controls, a);
    // A meter entry that lacks an attribute is not a meter: the name goes on down.
    if (contains(n, "AnalogMeterView") && hasMeterAttributes(a))
        return buildFilmstripMeter(n, controls, a);
    if ((n == "MeterView" || n == "InvertedMeterView") && hasMeterAttributes(a))
        return buildLedMeter(n == "InvertedMeterView", controls, a);
    // Without a record nothing can be asked of the plug-in, so unmatched names build nothing.
    if (context.editorMessage == nullptr)
        return nullptr;
    return requestPlugInView(*context.plugIn, *context.editorMessage, name, a);
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
