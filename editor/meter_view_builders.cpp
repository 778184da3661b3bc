// The custom view factory's level meters: filmstrip and LED bar CVuMeterWPs whose
// detectors take the ballistics of the meter control their tag names.
#include "editor/controls/cvumeterwp.h"
#include "editor/custom_view_builders.h"
#include "editor/vst3_editor_wp.h"

#include "framework/control_list.h"

#include <cstring>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

using namespace VSTGUI;

namespace {

// The detector steps once per repaint, and the editor repaints once per idle tick.
constexpr float kRepaintsPerSecond = 1000.0f / VST3EditorWP::kIdleRateMs;

/// Prepares the meter's detector from the controls named as the entry's "control-tag"
/// (the last of them wins); only meter controls when `metersOnly`.
void setUpDetector(CVuMeterWP& meter, const CControlList& controls, const std::string& tagName,
                   bool metersOnly)
{
    const int32_t count = controls.count();
    for (int32_t i = 0; i < count; ++i)
    {
        const CControlDescriptor* c = controls.at(i);
        if (c == nullptr || c->name == nullptr || tagName != c->name)
            continue;
        if (metersOnly && c->meterVariable == nullptr)
            continue;
        meter.detector.prepare(kRepaintsPerSecond, c->meterAttackMs, c->meterReleaseMs, true,
                               c->meterDetectMode, c->meterLogScale);
        meter.detector.reset();
    }
}

/// The number after `marker` in `name` (as in "AnalogMeterView_H65_Z52"), or `fallback`
/// when the name has no such marker.
double numberAfter(const std::string& name, const char* marker, double fallback)
{
    const size_t at = name.find(marker);
    if (at == std::string::npos)
        return fallback;
    return leadingNumber(name.substr(at + std::strlen(marker)));
}

CVuMeterWP* newMeter(bool inverted, bool analogMeter, const ViewAttributes& a)
{
    return new CVuMeterWP(a.rect(), a.bitmap("bitmap"), a.bitmap("off-bitmap"),
                          a.integer("num-led"), inverted, analogMeter, kVertical);
}

} // namespace

bool hasMeterAttributes(const ViewAttributes& a)
{
    return a.hasAll({"size", "origin", "bitmap", "off-bitmap", "num-led"});
}

CView* buildFilmstripMeter(const std::string& name, const CControlList& controls,
                           const ViewAttributes& a)
{
    if (!a.has("control-tag"))
        return nullptr;
    const bool inverted = name.find("InvertedAnalogMeterView") != std::string::npos;
    CVuMeterWP* meter = newMeter(inverted, true, a);
    // A name without a marker keeps the meter's own value.
    meter->frameHeight = numberAfter(name, "_H", meter->frameHeight);
    meter->zeroFrame = numberAfter(name, "_Z", meter->zeroFrame);
    meter->frameCount = a.number("num-led");
    // Its value comes through the parameter the description's attribute pass binds it to.
    setUpDetector(*meter, controls, a.textOrEmpty("control-tag"), true);
    return meter;
}

CView* buildLedMeter(bool inverted, const CControlList& controls, const ViewAttributes& a)
{
    if (!a.has("control-tag"))
        return nullptr;
    CVuMeterWP* meter = newMeter(inverted, false, a);
    setUpDetector(*meter, controls, a.textOrEmpty("control-tag"), false);
    return meter;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
