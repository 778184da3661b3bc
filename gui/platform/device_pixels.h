// How many device pixels a logical extent takes at a content scale. The plug-in view
// tells the host this size and the window layer makes its window this size, so both
// round the same way (to the nearest pixel) and the window never outgrows the host's.
#pragma once

#include <cmath>
#include <cstdint>

namespace VSTGUI {

/// Device pixels that hold no window: far beyond any screen, and safe to add up in int32.
constexpr int32_t kMaxDeviceExtent = 1 << 20;

/// `logical` pixels at `scale`, rounded to the nearest device pixel, within
/// 0..kMaxDeviceExtent (0 for NaN). [any]
inline int32_t deviceExtent(double logical, double scale)
{
    const double device = std::round(logical * scale);
    if (!(device >= 0.0))
        return 0;
    return device > kMaxDeviceExtent ? kMaxDeviceExtent : static_cast<int32_t>(device);
}

} // namespace VSTGUI
