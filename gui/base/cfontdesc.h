// CFontDesc: a font request (face name, pixel size, style bits). The draw
// context resolves it to an installed face; see gui/cairo/font_resolver.h.
#pragma once

#include "gui/base/cbaseobject.h"

#include <string>

namespace VSTGUI {

enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
    kUnderlineFace = 1 << 3,
    kStrikethroughFace = 1 << 4,
};

class CFontDesc : public CBaseObject
{
public:
    /// A font of face `name` at `size` pixels with `style` (CTxtFace bits). [any]
    explicit CFontDesc(const std::string& faceName = "", double sizePx = 0.0, int32_t styleBits = 0)
        : name(faceName), size(sizePx), style(styleBits)
    {
    }

    const std::string& getName() const { return name; }
    double getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const std::string& n) { name = n; }
    void setSize(double s) { size = s; }
    void setStyle(int32_t s) { style = s; }
    /// Faces tried, in order, when `getName()` is not installed (comma-separated).
    const std::string& getAlternativeNames() const { return alternatives; }
    void setAlternativeNames(const std::string& names) { alternatives = names; }

    bool operator==(const CFontDesc& o) const
    {
        return name == o.name && size == o.size && style == o.style &&
               alternatives == o.alternatives;
    }

private:
    std::string name;
    double size;
    int32_t style;
    std::string alternatives;
};

using CFontRef = CFontDesc*;
/// A font that may be shared and must not be changed through this pointer.
using CConstFontRef = const CFontDesc*;

// The predefined fonts. Every editor in the process shares them (two instances of a
// plug-in, two plug-ins with this toolkit), so they cannot be changed: views take fonts as
// CConstFontRef, and a changed font is a copy (new CFontDesc(*kNormalFont)). They live as
// long as the process; views may remember and forget them freely.
extern const CConstFontRef kSystemFont;
extern const CConstFontRef kNormalFontVeryBig;
extern const CConstFontRef kNormalFontBig;
extern const CConstFontRef kNormalFont;
extern const CConstFontRef kNormalFontSmall;
extern const CConstFontRef kNormalFontSmaller;
extern const CConstFontRef kNormalFontVerySmall;
extern const CConstFontRef kSymbolFont;

} // namespace VSTGUI
