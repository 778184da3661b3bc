// What a module's VSTPluginMain needs of the adapter library, and all that the
// library shows outside vst2/: whether the caller is a VST 2 host, and a new
// effect around one class of a VST 3 factory. It names the VST 2.4 types
// without the fst header (vst2_abi.h), which stays inside the library, so the
// entry point and whatever links the library compile without that header's
// -Wno-cpp.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <cstdint>
#include <memory>

struct AEffect; // the VST 2.4 effect record (fst header)

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

/// The host callback a VST 2 entry receives: the fst header's audioMasterCallback
/// (vst2_effect_entry.cpp checks that the two are one type).
using Vst2HostCallback = std::intptr_t (*)(AEffect* effect, int opcode, int index,
                                           std::intptr_t value, void* ptr, float opt);

/// Keeps the module initialised for as long as an adapter lives.
class Vst2ModuleLease
{
public:
    virtual ~Vst2ModuleLease() = default;
};

/// True when `audioMaster` is set and answers audioMasterVersion with a version. [main]
bool isVst2Host(Vst2HostCallback audioMaster);

/// A new VST 2.4 effect around the class `cid` of `factory` (Vst2Adapter), holding
/// `lease` for its lifetime; null when the class cannot be created or initialised.
/// The factory reference stays the caller's. [main]
AEffect* createVst2Effect(IPluginFactory* factory, const TUID cid, int32 uniqueId,
                          Vst2HostCallback audioMaster, std::unique_ptr<Vst2ModuleLease> lease);

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
