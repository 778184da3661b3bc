// FontCache: turns CFontDesc requests into cairo font faces through fontconfig,
// once per face and style. A face that is not installed falls back, in order, to
// the request's alternative names, to a metric-compatible stand-in, then to the
// system's sans face, keeping size and style. It also remembers how wide texts are
// (an editor draws the same labels at every repaint). One cache per frame: nothing
// here is shared between editors.
#pragma once

#include "gui/base/cfontdesc.h"

#include <cairo.h>

#include <map>
#include <string>
#include <unordered_map>

namespace VSTGUI {

class FontCache
{
public:
    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache();

    /// The cairo face for `font` (owned by the cache). [UI thread]
    cairo_font_face_t* getFace(const CFontDesc& font);
    /// The family fontconfig picked for `font`, e.g. "Liberation Sans". [UI thread]
    std::string getResolvedFamily(const CFontDesc& font);

    /// How a text measures in a font: its advance width and the font's cap height, in user
    /// units.
    struct TextMetrics
    {
        double advance = 0.0;
        double capHeight = 0.0;
    };
    /// `text` in `font` measured by cairo on `cr` under `matrix` (user to device space; it
    /// decides hinting), remembered for the next time. `cr` is left as it was. [UI thread]
    TextMetrics measure(cairo_t* cr, const cairo_matrix_t& matrix, const CFontDesc& font,
                        const std::string& text);

private:
    struct Entry
    {
        cairo_font_face_t* face = nullptr;
        std::string family;
    };
    const Entry& resolve(const CFontDesc& font);

    std::map<std::string, Entry> entries;
    std::unordered_map<std::string, TextMetrics> metrics; // by font, scale and text
};

} // namespace VSTGUI
