/*
 * Finds cairo font faces for font descriptions through fontconfig and measures text in them,
 * caching both. A face is looked up by name, alternative names, bold and italic, and stays in the
 * cache until the cache is destroyed, which destroys each face. Measurements are cached per face,
 * size, matrix scaling and text, and the whole measurement cache is dropped once it holds 1024
 * texts.
 */
#include "gui/cairo/font_cache.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <vector>

namespace VSTGUI {

namespace {

// Faces that descriptions written on other systems name, and the free faces
// with the same metrics (or the closest look) that the project installs.
const char* standIn(const std::string& face)
{
    static const struct
    {
        const char* face;
        const char* standIn;
    } kTable[] = {
        {"Arial", "Liberation Sans"},           {"Helvetica", "Liberation Sans"},
        {"Microsoft Sans Serif", "Liberation Sans"}, {"Verdana", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},              {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    // Names are compared case-insensitively; a name not in kTable gets null and nothing is added
    // after it.
    for (const auto& e : kTable)
        if (strcasecmp(e.face, face.c_str()) == 0)
            return e.standIn;
    return nullptr;
}

std::string trim(const std::string& s)
{
    // Only spaces and tabs are trimmed; a name made only of them becomes empty and is skipped by
    // add.
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> familiesFor(const CFontDesc& font)
{
    std::vector<std::string> families;
    auto add = [&](const std::string& f) {
        if (f.empty())
            return;
        families.push_back(f);
        if (const char* s = standIn(f))
            families.push_back(s);
    };
    add(trim(font.getName()));
    const std::string& alts = font.getAlternativeNames();
    size_t start = 0;
    // Using <= lets the text after the last comma be read; for "B, C" the parts are "B" and "C". A
    // trailing comma or an empty list yields an empty part that add skips.
    while (start <= alts.size())
    {
        const size_t comma = alts.find(',', start);
        add(trim(alts.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Last in the list, so fontconfig still has a generic family to fall back on when no named one
    // is installed.
    families.push_back("sans-serif");
    return families;
}

/// The face part of a font request: name, alternatives, bold, italic.
std::string faceKey(const CFontDesc& font)
{
    const bool bold = (font.getStyle() & kBoldFace) != 0;
    const bool italic = (font.getStyle() & kItalicFace) != 0;
    // Newlines separate the parts. Size is not part of this key, since one face serves every size.
    return font.getName() + '\n' + font.getAlternativeNames() + '\n' + (bold ? 'b' : '-')
           + (italic ? 'i' : '-');
}

// Texts measured and remembered at most; then they are forgotten all at once.
constexpr size_t kMaxMeasuredTexts = 1024;

} // namespace

FontCache::~FontCache()
{
    for (auto& e : entries)
        cairo_font_face_destroy(e.second.face);
}

const FontCache::Entry& FontCache::resolve(const CFontDesc& font)
{
    const bool bold = (font.getStyle() & kBoldFace) != 0;
    const bool italic = (font.getStyle() & kItalicFace) != 0;
    const std::string key = faceKey(font);
    auto it = entries.find(key);
    if (it != entries.end())
        return it->second;

    FcPattern* pattern = FcPatternCreate();
    for (const auto& f : familiesFor(font))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig's configured and default substitutions must be applied to a pattern before it is
    // matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);

    Entry entry;
    if (match)
    {
        FcChar8* family = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
            entry.family = reinterpret_cast<const char*>(family);
        entry.face = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
    }
    else
    {
        // No font configuration at all: cairo's own default face.
        entry.face = cairo_toy_font_face_create("sans-serif",
                                                italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                                bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    FcPatternDestroy(pattern);
    // The fallback face is cached as well, so a failed lookup is not repeated, and it is cached
    // with an empty family.
    return entries.emplace(key, entry).first->second;
}

cairo_font_face_t* FontCache::getFace(const CFontDesc& font)
{
    return resolve(font).face;
}

std::string FontCache::getResolvedFamily(const CFontDesc& font)
{
    return resolve(font).family;
}

FontCache::TextMetrics FontCache::measure(cairo_t* cr, const cairo_matrix_t& matrix,
                                          const CFontDesc& font, const std::string& text)
{
    // The font, the matrix's scaling part (hinting depends on it, not on the position) and
    // the text, in one string: one hash and one comparison per lookup.
    const double numbers[] = {font.getSize(), matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    std::string key = faceKey(font);
    // The five doubles are appended as raw bytes.
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key += text;
    auto it = metrics.find(key);
    if (it != metrics.end())
        return it->second;
    // Saved and restored around the measurement, so the caller's matrix and font on `cr` are
    // unchanged.
    cairo_save(cr);
    cairo_set_matrix(cr, &matrix);
    cairo_set_font_face(cr, getFace(font));
    cairo_set_font_size(cr, font.getSize());
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_text_extents_t capital;
    // Cap height is the height of "H" in the same font and matrix.
    cairo_text_extents(cr, "H", &capital);
    cairo_restore(cr);
    if (metrics.size() >= kMaxMeasuredTexts)
        metrics.clear();
    const TextMetrics measured {extents.x_advance, capital.height};
    metrics.emplace(std::move(key), measured);
    return measured;
}

} // namespace VSTGUI
