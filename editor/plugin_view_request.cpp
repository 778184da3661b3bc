// The custom view factory's last resort: the plug-in object builds the view itself
// (editor message kind 3), from the entry's attributes as the record carries them.
#include "editor/custom_view_builders.h"

#include "framework/plugin.h"
#include "gui/cview.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

using namespace VSTGUI;

namespace {

// A coordinate as the record holds it: truncated, and within 32 bits.
int32_t coordinate(double v)
{
    constexpr double kLow = std::numeric_limits<int32_t>::min();
    constexpr double kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(v, kLow, kHigh)));
}

} // namespace

CView* requestPlugInView(CPlugIn& plugIn, EditorMessage& message, const char* name,
                         const ViewAttributes& a)
{
    // Everything the record points to lives until the plug-in has answered.
    const std::string bitmap = a.bitmapFile("bitmap");
    const std::string handleBitmap = a.bitmapFile("handle-bitmap");
    // Only one of the two: a view with a handle has no off state.
    const std::string offBitmap = handleBitmap.empty() ? a.bitmapFile("off-bitmap")
                                                       : std::string();
    const std::string orientation = a.textOrEmpty("orientation");
    const CColor backColour = a.colour("back-color");
    const CColor frameColour = a.colour("frame-color");
    const CColor fontColour = a.colour("font-color");

    message.kind = EditorMessage::kCreateCustomView;
    message.viewName = name;
    message.secondText = "";
    message.editor = nullptr;
    message.parentWindow = nullptr;
    message.controlListener = nullptr;
    message.reservedPointer = nullptr;
    message.moduleInstance = nullptr;
    message.answerFlag = false;
    message.width = 0;
    message.height = 0;
    // Without a tag the record keeps the last one it carried.
    if (a.hasText("control-tag"))
    {
        message.viewTag = a.tag();
        message.controlListener = a.listener();
    }
    const CRect r = a.rect();
    message.left = coordinate(r.left);
    message.top = coordinate(r.top);
    message.bottom = coordinate(r.bottom);
    message.right = coordinate(r.right);
    const CPoint offset = a.point("background-offset");
    message.backgroundOffsetX = coordinate(offset.x);
    message.backgroundOffsetY = coordinate(offset.y);
    message.bitmap = bitmap.c_str();
    message.handleBitmap = handleBitmap.c_str();
    message.offBitmap = offBitmap.c_str();
    message.orientation = orientation.c_str();
    message.backColor = a.hasText("back-color") ? &backColour : nullptr;
    message.frameColor = a.hasText("frame-color") ? &frameColour : nullptr;
    message.fontColor = a.hasText("font-color") ? &fontColour : nullptr;
    message.frameWidth = a.integer("frame-width");
    message.roundRectRadius = a.integer("round-rect-radius");
    message.roundRect = a.flag("style-round-rect");
    message.noFrame = a.flag("style-no-frame");
    message.heightOfOneImage = a.integer("height-of-one-image");
    message.subPixmaps = a.integer("sub-pixmaps");

    auto* view = reinterpret_cast<CView*>(plugIn.receiveEditorMessage(&message));

    // The texts and colours above are gone once this returns: the record the component
    // keeps for its other messages must not point at them.
    message.viewName = "";
    message.bitmap = message.handleBitmap = message.offBitmap = message.orientation = "";
    message.backColor = message.frameColor = message.fontColor = nullptr;
    return view;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
