// The adapter library's public face: the host check and effect creation.
#include "vst2/vst2_effect_entry.h"
#include "vst2/vst2_adapter.h"

#include <type_traits>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

static_assert(std::is_same_v<Vst2HostCallback, audioMasterCallback>,
              "Vst2HostCallback must be the fst header's audioMasterCallback");

bool isVst2Host(Vst2HostCallback audioMaster)
{
    return audioMaster != nullptr
           && audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) != 0;
}

AEffect* createVst2Effect(IPluginFactory* factory, const TUID cid, int32 uniqueId,
                          Vst2HostCallback audioMaster, std::unique_ptr<Vst2ModuleLease> lease)
{
    return Vst2Adapter::create(factory, cid, uniqueId, audioMaster, std::move(lease));
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
