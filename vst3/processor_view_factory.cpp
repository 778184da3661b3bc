// Processor: the custom view factory the editor asks while it builds a description.
// The framework's editor layer builds the views and sub-controllers; the component
// lends it the plug-in, its settings and its editor message record. Without a
// plug-in both answer null, and every view is the toolkit's standard class.
#include "vst3/processor.h"
#include "vst3/processor_ids.h"

#include "editor/custom_view_factory.h"
#include "editor/pad_sub_controller_factory.h"

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

VSTGUI::CView* Processor::createCustomView(VSTGUI::UTF8StringPtr name,
                                           const VSTGUI::UIAttributes& attributes,
                                           const VSTGUI::IUIDescription* description,
                                           VSTGUI::VST3Editor*)
{
    if (plugIn_ == nullptr)
        return nullptr;
    return createFrameworkCustomView({plugIn_, appendUnits_, &editorMessage_}, name, attributes,
                                     description);
}

VSTGUI::IController* Processor::createSubController(VSTGUI::UTF8StringPtr name,
                                                    const VSTGUI::IUIDescription*,
                                                    VSTGUI::VST3Editor* editor)
{
    if (plugIn_ == nullptr)
        return nullptr;
    return createPadSubController(name, editor, *this,
                                  {ParamIds::kJoystickX, ParamIds::kJoystickY});
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
