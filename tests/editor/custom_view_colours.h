// The colours of the custom view tests' bitmaps (custom_view_bitmaps.cpp), 0xRRGGBB,
// shared with the tests that probe them.
#pragma once

#include <cstdint>

namespace corvale::test::colours {

constexpr uint32_t kKickReleased = 0x808080;
constexpr uint32_t kKickPressed = 0xff0000;
constexpr uint32_t kMeterOn = 0x00ff00;
constexpr uint32_t kMeterOff = 0x000080;
constexpr int kNeedleFrames = 8;
constexpr int kNeedleFrameHeight = 10;
/// The colour of filmstrip frame `i`.
constexpr uint32_t needleFrame(int i)
{
    return static_cast<uint32_t>(20 + 30 * i) << 16 | 0x0040ff;
}

} // namespace corvale::test::colours
