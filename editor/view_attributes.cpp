/*
 * Implements the lenient readings. The free functions turn text into integers, numbers and points,
 * answering 0 for anything unreadable. ViewAttributes builds its point, rectangle, bitmap and flag
 * readings on textOrEmpty and hasText, and asks the description only for colours, tags and
 * listeners.
 */
#include "editor/view_attributes.h"

#include "gui/uidesc/ui_value_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {

int32_t leadingInteger(const std::string& text)
{
    int32_t value = 0;
    return VSTGUI::UIValueParser::parseLeadingInteger(text, value) ? value : 0;
}

double leadingNumber(const std::string& text)
{
    // from_chars stops where the number does, and unlike the C library's conversions it
    // ignores the host's locale (a decimal comma); "inf", "nan" are refused by the first
    // character, and a number too large for a double by the finiteness test.
    const char* s = text.c_str();
    const char* end = s + text.size();
    // The text's terminating null ends the scans, so "" or "  " gives 0.
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    const bool negative = *s == '-';
    // from_chars takes no leading '+', so the sign is stripped here and applied at the end;
    // "-2.5e1x" gives -25.
    if (*s == '+' || *s == '-')
        ++s;
    // A lone "." passes this test, but from_chars then fails on it, giving 0.
    if (!std::isdigit(static_cast<unsigned char>(*s)) && *s != '.')
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(s, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

VSTGUI::CPoint pointFromText(const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return {};
    // Text after the comma with no number gives 0 there: "12,x" gives (12, 0).
    return VSTGUI::CPoint(leadingInteger(text), leadingInteger(text.substr(comma + 1)));
}

std::string ViewAttributes::textOrEmpty(const char* name) const
{
    const std::string* t = text(name);
    return t ? *t : std::string();
}

bool ViewAttributes::hasText(const char* name) const
{
    const std::string* t = text(name);
    // An empty text counts as absent here, unlike has().
    return t && !t->empty();
}

bool ViewAttributes::hasAll(std::initializer_list<const char*> names) const
{
    for (const char* name : names)
        if (!has(name))
            return false;
    return true;
}

VSTGUI::CPoint ViewAttributes::point(const char* name) const
{
    return pointFromText(textOrEmpty(name));
}

VSTGUI::CRect ViewAttributes::rect() const
{
    // Origin "10,20" and size "30,40" give left 10, top 20, right 40, bottom 60.
    return VSTGUI::CRect(point("origin"), point("size"));
}

std::string ViewAttributes::bitmapFile(const char* name) const
{
    return hasText(name) ? textOrEmpty(name) + ".png" : std::string();
}

VSTGUI::SharedPointer<VSTGUI::CBitmap> ViewAttributes::bitmap(const char* name) const
{
    const std::string file = bitmapFile(name);
    if (file.empty())
        return nullptr;
    // A bitmap that did not load is dropped, with its reference, when this returns.
    auto loaded = VSTGUI::makeOwned<VSTGUI::CBitmap>(VSTGUI::CResourceDescription(file));
    if (!loaded->isLoaded())
        return nullptr;
    return loaded;
}

VSTGUI::CColor ViewAttributes::colour(const char* name) const
{
    VSTGUI::CColor c(255, 255, 255, 255);
    // Without a description the colour stays opaque white.
    if (description_)
        description_->getColor(textOrEmpty(name).c_str(), c);
    return c;
}

bool ViewAttributes::flag(const char* name) const
{
    const std::string* t = text(name);
    // Any other text, such as "True" or "1", reads false.
    return t && *t == "true";
}

int32_t ViewAttributes::tag() const
{
    return description_ ? description_->getTagForName(textOrEmpty("control-tag").c_str()) : -1;
}

VSTGUI::IControlListener* ViewAttributes::listener() const
{
    return description_ ? description_->getControlListener(textOrEmpty("control-tag").c_str())
                        : nullptr;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
