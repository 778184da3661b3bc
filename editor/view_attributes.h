// ViewAttributes: how the custom view factory reads a description entry. Unlike the
// toolkit's attribute appliers, which refuse a malformed value, these readings are
// lenient and always give an answer: points and integers take the leading integer
// of a text, numbers the leading decimal number, colours default to opaque white,
// and bitmaps are named by their file stem and loaded from the module's resources,
// not from the description's bitmap table.
#pragma once

#include "gui/base/ccolor.h"
#include "gui/base/crect.h"
#include "gui/base/sharedpointer.h"
#include "gui/cairo/cbitmap.h"
#include "gui/icontrollistener.h"
#include "gui/uidesc/iuidescription.h"
#include "gui/uidesc/uiattributes.h"

#include <cstdint>
#include <string>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

/// The leading decimal integer of `text` (white space and a sign may come first);
/// 0 when it has none or it does not fit 32 bits. "2.5" gives 2. [any]
int32_t leadingInteger(const std::string& text);
/// The leading decimal number of `text` (white space, sign, digits, fraction, exponent);
/// 0 when it has none or it is out of range. "65_Z52" gives 65. [any]
double leadingNumber(const std::string& text);
/// "x, y": x the leading integer of the text, y that of the text after the first
/// comma; (0, 0) without a comma. "15 ,15" gives (15, 15), "40" gives (0, 0). [any]
VSTGUI::CPoint pointFromText(const std::string& text);

class ViewAttributes
{
public:
    /// Reads `attributes`; `description` (may be null) serves tags, listeners and colours.
    ViewAttributes(const VSTGUI::UIAttributes& attributes,
                   const VSTGUI::IUIDescription* description)
        : attributes_(attributes),
          description_(description)
    {}

    /// The attribute's text, or null when it is absent. [UI thread]
    const std::string* text(const char* name) const { return attributes_.getAttributeValue(name); }
    /// The attribute's text, empty when it is absent. [UI thread]
    std::string textOrEmpty(const char* name) const;
    bool has(const char* name) const { return text(name) != nullptr; }
    /// Present with a text that is not empty. [UI thread]
    bool hasText(const char* name) const;
    /// True when every one of `names` is present. [UI thread]
    bool hasAll(std::initializer_list<const char*> names) const;

    /// The point of an attribute ((0, 0) when absent). [UI thread]
    VSTGUI::CPoint point(const char* name) const;
    /// The rectangle "origin" to "origin" + "size". [UI thread]
    VSTGUI::CRect rect() const;
    /// The bitmap's file name, "<text>.png"; empty when the attribute is absent or empty.
    std::string bitmapFile(const char* name) const;
    /// The module's bitmap resource bitmapFile(name); null when absent or not loadable. [UI thread]
    VSTGUI::SharedPointer<VSTGUI::CBitmap> bitmap(const char* name) const;
    /// The description's colour of that name; opaque white when it names none. [UI thread]
    VSTGUI::CColor colour(const char* name) const;
    /// True exactly when the text is "true". [UI thread]
    bool flag(const char* name) const;
    int32_t integer(const char* name) const { return leadingInteger(textOrEmpty(name)); }
    double number(const char* name) const { return leadingNumber(textOrEmpty(name)); }
    /// The tag the description gives the text of "control-tag" (-1 when none). [UI thread]
    int32_t tag() const;
    /// The listener the description gives for the text of "control-tag", or null. [UI thread]
    VSTGUI::IControlListener* listener() const;

private:
    const VSTGUI::UIAttributes& attributes_;
    const VSTGUI::IUIDescription* description_;
};

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
