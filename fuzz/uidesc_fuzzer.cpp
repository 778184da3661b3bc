// libFuzzer entry for the UI description target, with the product's bitmaps
// embedded (built by scripts/fuzz.sh). A broken check aborts with what broke.
#include "uidesc_fuzz_target.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static corvale::fuzz::UIDescriptionFuzzTarget target;
    const std::string broken = target.run(data, size);
    if (!broken.empty())
    {
        std::fprintf(stderr, "fuzz_uidesc: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
