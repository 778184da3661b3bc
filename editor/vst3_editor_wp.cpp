/*
 * Extends the toolkit's VST3 editor for the plug-in object. It keeps its own copy of the plug-in's
 * control descriptors, taken in setPlugIn. On every idle timer tick it repaints the frame and
 * pings the controller. It turns a control's edit into the linked parameter changes the plug-in
 * reports. Without setPlugIn, valueChanged and applyLinkedUpdates do nothing. A control's position
 * in the copy is used as its parameter ID.
 */
#include "editor/vst3_editor_wp.h"

#include "framework/plugin.h"

#include <vector>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

using namespace VSTGUI;

namespace {

/// Deletes the nodes of a linked-update list, the last first, and empties it.
void deleteLinkedUpdates(LinkedUpdate*& list)
{
    std::vector<LinkedUpdate*> nodes;
    // The nodes are collected first, so each can be freed once the walk no longer needs its next
    // pointer.
    for (LinkedUpdate* node = list; node != nullptr; node = node->next)
        nodes.push_back(node);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        delete *it;
    list = nullptr;
}

/// What the editor keeps of a control: all of it but the state the audio thread writes
/// while it processes (smoother, current value, update queue), which the UI thread must
/// not read then. The rest is fixed once the plug-in has built its controls.
CControlDescriptor describedControl(const CControlDescriptor& d)
{
    CControlDescriptor c;
    c.controlType = d.controlType;
    c.controlId = d.controlId;
    c.meterDetectMode = d.meterDetectMode;
    c.minValue = d.minValue;
    c.maxValue = d.maxValue;
    c.dataType = d.dataType;
    c.initialValue = d.initialValue;
    c.smoothingTimeMs = d.smoothingTimeMs;
    c.smoothingEnabled = d.smoothingEnabled;
    c.rotated = d.rotated;
    c.intVariable = d.intVariable;
    c.floatVariable = d.floatVariable;
    c.doubleVariable = d.doubleVariable;
    c.uintVariable = d.uintVariable;
    c.meterVariable = d.meterVariable;
    // The list's copy takes the texts into its own storage.
    c.name = d.name;
    c.units = d.units;
    c.variableName = d.variableName;
    c.enumString = d.enumString;
    c.spareText = d.spareText;
    c.meterLogScale = d.meterLogScale;
    c.logScale = d.logScale;
    c.voltOctave = d.voltOctave;
    c.meterAttackMs = d.meterAttackMs;
    c.meterReleaseMs = d.meterReleaseMs;
    c.midiControlEnabled = d.midiControlEnabled;
    c.midiStatus = d.midiStatus;
    c.midiControlNumber = d.midiControlNumber;
    c.updatePosition = d.updatePosition;
    c.precision = d.precision;
    for (int slot = 0; slot < CControlDescriptor::kPresetSlots; ++slot)
        c.presetValues[slot] = d.presetValues[slot];
    return c;
}

} // namespace

VST3EditorWP::VST3EditorWP(EditController* editController, const char* templateToShow,
                           const char* xmlFile)
: VST3Editor(editController, templateToShow, xmlFile)
{
    // The meter builders derive their detectors' step rate from this same rate, at one repaint per
    // tick.
    setIdleRate(kIdleRateMs);
}

VST3EditorWP::~VST3EditorWP()
{
    controls.clear();
}

void VST3EditorWP::setPlugIn(CPlugIn* p)
{
    plugIn = p;
    if (plugIn == nullptr)
        return;
    const int32_t count = plugIn->m_controls.count();
    for (int32_t position = 0; position < count; ++position)
        if (const CControlDescriptor* descriptor = plugIn->m_controls.at(position))
            controls.append(describedControl(*descriptor));
}

int32_t VST3EditorWP::getKnobMode() const
{
    // Example: knobMode 3 defers to the host, so a host answering kRelativCircularMode gives the
    // toolkit's relative circular mode; any value outside 0 to 3 gives linear.
    switch (knobMode)
    {
    case 0:
        return VSTGUI::kCircularMode;
    case 1:
        return VSTGUI::kRelativCircularMode;
    case 2:
        return VSTGUI::kLinearMode;
    case 3:
        switch (EditController::getHostKnobMode())
        {
        case Vst::kCircularMode:
            return VSTGUI::kCircularMode;
        case Vst::kRelativCircularMode:
            return VSTGUI::kRelativCircularMode;
        default:
            return VSTGUI::kLinearMode;
        }
    default:
        return VSTGUI::kLinearMode;
    }
}

bool VST3EditorWP::beforeSizeChange(const CRect&, const CRect&)
{
    // Every size change is accepted.
    return true;
}

CMessageResult VST3EditorWP::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message == CVSTGUITimer::kMsgTimer && controller)
    {
        controller->receiveText("VSTGUITimerPing");
        // Invalidating the whole frame each tick makes every view redraw, which steps the meters'
        // detectors.
        if (CFrame* f = getFrame())
            f->invalid();
    }
    // doCreateView is read before the base class handles the message, so a recreation pending on
    // entry is reported to the controller afterwards.
    const bool recreationPending = doCreateView;
    const CMessageResult result = VST3Editor::notify(sender, message);
    if (recreationPending && controller)
        controller->receiveText("RecreateView");
    return result;
}

void VST3EditorWP::valueChanged(CControl* control)
{
    // A control whose edit is rejected triggers no linked updates.
    if (control == nullptr || editParameterFromControl(control) == EditResult::kRejected)
        return;
    if (plugIn == nullptr || controller == nullptr)
        return;
    const int32_t tag = control->getTag();
    if (tag < 0)
        return;
    // The plug-in works in plain values, so the normalised control value is converted with the tag
    // as parameter ID; the same tag then indexes the plug-in's control list.
    const ParamValue plain =
        controller->normalizedParamToPlain(static_cast<ParamID>(tag), control->getValueNormalized());
    if (const CControlDescriptor* descriptor = plugIn->m_controls.at(tag))
        applyLinkedUpdates(descriptor->controlId, static_cast<float>(plain), false);
}

void VST3EditorWP::applyLinkedUpdates(uint32 controlId, float plainValue, bool flag)
{
    if (plugIn == nullptr)
        return;
    LinkedUpdate* list = nullptr;
    if (plugIn->getLinkedUpdates(controlId, plainValue, &list, flag))
    {
        for (const LinkedUpdate* record = list; record != nullptr; record = record->next)
        {
            // Records naming a control that is not in the copy are skipped.
            const int32 position = controlIndexForId(record->controlId);
            if (position < 0 || controller == nullptr)
                continue;
            const ParamID id = static_cast<ParamID>(position);
            const ParamValue normalized = controller->plainParamToNormalized(id, record->plainValue);
            // Setting the value first updates the controller's own state; performEdit then reports
            // the change to the host.
            controller->setParamNormalized(id, normalized);
            controller->performEdit(id, normalized);
        }
        plugIn->clearLinkedUpdates(&list);
    }
    // Nodes still in the list are deleted here, including any left when getLinkedUpdates answered
    // false.
    deleteLinkedUpdates(list);
}

int32 VST3EditorWP::controlIndexForId(uint32 controlId) const
{
    // Without a plug-in every control ID is unknown, even if the copy holds entries.
    if (plugIn == nullptr)
        return -1;
    const int32_t count = controls.count();
    for (int32_t position = 0; position < count; ++position)
    {
        const CControlDescriptor* descriptor = controls.at(position);
        // The first match wins when two descriptors share an ID.
        if (descriptor != nullptr && descriptor->controlId == controlId)
            return position;
    }
    return -1;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
