// Vst2Adapter::dispatch: the host's dispatcher opcodes, each handed to the part
// of the adapter that answers it.
#include "vst2/vst2_adapter.h"

#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

// Each opcode is answered by the adapter part that owns it. Opcodes not listed answer 0.
VstIntPtr Vst2Adapter::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effOpen:
        return 0;
    case effClose:
        delete this;  // the effect is gone: nothing may touch a member after this
        return 1;

    case effSetProgram:
        return selectProgram(static_cast<int32>(value)) ? 1 : 0;
    case effGetProgram:
        return currentProgram_;
    case effSetProgramName:
        return 0;  // factory programs keep their names
    case effGetProgramName:
        // The host's name request reads the name of the program last selected.
        return programName(currentProgram_, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
        return programName(index, static_cast<char*>(ptr)) ? 1 : 0;

    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        return parameterText(opcode, index, static_cast<char*>(ptr)) ? 1 : 0;
    case effCanBeAutomated:
    {
        const ParameterInfo* info = parameterMap_.infoOf(index);
        // The answer is 0 when the map has no info for the index or the parameter lacks the
        // automate flag.
        return info != nullptr && (info->flags & ParameterInfo::kCanAutomate) != 0 ? 1 : 0;
    }
    case effString2Parameter:
        return parameterFromText(index, static_cast<const char*>(ptr)) ? 1 : 0;

    case effSetSampleRate:
        // A rate that is not finite or not positive keeps the previous rate, but the setup is
        // still applied while inactive.
        if (std::isfinite(opt) && opt > 0.0f)
            sampleRate_ = opt;
        if (!active_)
            applySetup();  // while active it applies at the next resume
        return 0;
    case effSetBlockSize:
        // A block size of zero or less keeps the previous one.
        if (value > 0)
            blockSize_ = static_cast<int32>(value);
        if (!active_)
            applySetup();
        return 0;
    case effMainsChanged:
        // The controller takes the host's pending values before the component is switched on or
        // off.
        flushToController();
        setMains(value != 0);
        return 0;
    case effStartProcess:
    case effStopProcess:
        // Start and stop outside the active state are ignored.
        if (active_)
            processor_->setProcessing(opcode == effStartProcess);
        return 0;
    case effProcessEvents:
        receiveEvents(static_cast<const VstEvents*>(ptr));
        return 1;
    case kEffSetBypass:
        setBypass(value != 0);
        // The setting is always attempted, and the answer only tells the host whether the
        // component has a bypass parameter.
        return parameterMap_.hasBypass() ? 1 : 0;
    case kEffGetTailSize:
        return static_cast<VstIntPtr>(processor_->getTailSamples());

    case effGetChunk:
        return getChunk(static_cast<void**>(ptr));
    case effSetChunk:
        // value is the chunk's size in bytes, and a size of zero or less is refused without
        // reading ptr.
        return value > 0 && setChunk(ptr, static_cast<size_t>(value)) ? 1 : 0;

    case effGetPlugCategory:
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effGetVendorVersion:
        return identity(opcode, ptr);
    case effCanDo:
        return canDo(static_cast<const char*>(ptr));
    case effGetVstVersion:
        return kVstVersion;

    case effEditGetRect:
        return editorRect(ptr);
    case effEditOpen:
        return openEditor(ptr);
    case effEditClose:
        closeEditor();
        return 1;
    case effEditIdle:
        // Each editor idle carries setParameter values to the controller, then runs the view's due
        // timers and ready descriptors.
        flushToController();
        plugFrame_.serve();
        return 0;
    case kEffEditKeyDown:
    case kEffEditKeyUp:
        // VST 2 sends the typed character in index, the virtual key in value and the modifier bits
        // in opt.
        return editorKey(opcode == kEffEditKeyDown, index, value, opt) ? 1 : 0;
    case kEffSetEditKnobMode:
        return setKnobMode(static_cast<int32>(value)) ? 1 : 0;

    default:
        return 0;
    }
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
