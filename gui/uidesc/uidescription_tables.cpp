// UIDescription's reader of the resource tables, tags, variables and templates.
#include "gui/uidesc/ui_value_parser.h"
#include "gui/uidesc/uidescription.h"
#include "gui/uidesc/uidescription_entries.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI {

namespace {

// One element allowed under the root, with the only element name its children may have.
struct Section
{
    const char* name;
    const char* item;  // null: any content
};

// Any other element directly under the root makes the whole description fail to parse. "custom"
// and "template" may hold any child elements, and "template" may appear many times.
const Section kSections[] = {
    {"bitmaps", "bitmap"},  {"fonts", "font"},          {"colors", "color"},
    {"gradients", "gradient"}, {"control-tags", "control-tag"}, {"variables", "var"},
    {"custom", nullptr},    {"template", nullptr},
};

} // namespace

// With substitution, only a value that equals a variable's name as a whole is replaced: with
// variable "w" = "100", size="w" becomes "100", but size="w,20" stays as written.
UIAttributes UIDescription::attributesOf(const pugi::xml_node& node, bool substituteVariables) const
{
    UIAttributes attributes;
    for (const pugi::xml_attribute& a : node.attributes())
    {
        std::string value = a.value();
        if (substituteVariables)
        {
            auto it = variables.find(value);
            if (it != variables.end())
                value = it->second;
        }
        attributes.addIfAbsent(a.name(), value);
    }
    return attributes;
}

// Each component starts at 255 and is clamped after parsing: red="300" gives 255 and red="-5"
// gives 0. rgb and then rgba replace the whole colour, so rgba overrides rgb, which overrides the
// separate components.
CColor UIDescription::readColorEntry(const std::string& entryName, const UIAttributes& a) const
{
    // Components left out stay 255; a malformed one is named and left out too.
    auto malformed = [&](const char* attribute, const std::string& value, const char* expected) {
        logError("colour \"" + entryName + "\": " + attribute + "=\"" + value + "\" is not "
                 + expected + "; it is ignored");
    };
    CColor c(255, 255, 255, 255);
    const struct
    {
        const char* name;
        uint8_t CColor::*component;
    } kComponents[] = {{"red", &CColor::red},
                       {"green", &CColor::green},
                       {"blue", &CColor::blue},
                       {"alpha", &CColor::alpha}};
    for (const auto& k : kComponents)
    {
        const std::string* text = a.getAttributeValue(k.name);
        if (!text)
            continue;
        int32_t value = 0;
        if (!UIValueParser::parseInteger(*text, value))
            malformed(k.name, *text, "a number from 0 to 255");
        else
            c.*k.component = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    CColor hex;
    if (const std::string* rgb = a.getAttributeValue("rgb"))
    {
        // The length check demands the exact form: "#ff0000" (7 characters) passes, while "#f00"
        // or an 8-digit value is logged and ignored.
        if (rgb->size() == 7 && UIValueParser::parseHexColor(*rgb, hex))
            c = hex;
        else
            malformed("rgb", *rgb, "#rrggbb");
    }
    if (const std::string* rgba = a.getAttributeValue("rgba"))
    {
        if (rgba->size() == 9 && UIValueParser::parseHexColor(*rgba, hex))
            c = hex;
        else
            malformed("rgba", *rgba, "#rrggbbaa");
    }
    return c;
}

// Fails (with one message) on a wrong root or an unknown element; otherwise keeps the first entry
// of each name in every table and silently skips entries without a name, and text or comment
// nodes.
bool UIDescription::parseTables()
{
    const pugi::xml_node root = document->document_element();
    if (std::strcmp(root.name(), "vstgui-ui-description") != 0)
    {
        logError(std::string("root element is <") + root.name() + ">, not <vstgui-ui-description>");
        return false;
    }
    for (const pugi::xml_node& section : root.children())
    {
        if (section.type() != pugi::node_element)
            continue;
        const Section* known = nullptr;
        for (const auto& s : kSections)
            if (std::strcmp(section.name(), s.name) == 0)
                known = &s;
        if (!known)
        {
            logError(std::string("unknown element <") + section.name() + ">");
            return false;
        }
        if (known->item)
            for (const pugi::xml_node& item : section.children())
                if (item.type() == pugi::node_element && std::strcmp(item.name(), known->item) != 0)
                {
                    logError(std::string("unknown element <") + item.name() + "> in <" + known->name + ">");
                    return false;
                }
        const std::string sectionName = section.name();
        if (sectionName == "template")
        {
            // A template with no name attribute is stored under the empty name; a later template
            // of the same name is ignored.
            const std::string templateName = section.attribute("name").value();
            if (!templates.count(templateName))
            {
                templates.emplace(templateName, section);
                templateAttributes.emplace(templateName, attributesOf(section, false));
            }
            continue;
        }
        for (const pugi::xml_node& item : section.children())
        {
            if (item.type() != pugi::node_element)
                continue;
            const UIAttributes a = attributesOf(item, false);
            const std::string* itemName = a.getAttributeValue("name");
            if (!itemName)
                continue;
            const std::string& n = *itemName;
            if (sectionName == "bitmaps" && !bitmaps.count(n))
            {
                auto entry = std::make_unique<BitmapEntry>();
                if (const std::string* p = a.getAttributeValue("path"))
                    entry->path = *p;
                CRect offsets;
                if (a.getRectAttribute("nineparttiled-offsets", offsets))
                {
                    entry->ninePart = true;
                    // The rect's left, top, right and bottom are kept in that order as the tiling
                    // offsets.
                    entry->offsets = {offsets.left, offsets.top, offsets.right, offsets.bottom};
                }
                const pugi::xml_node data = item.child("data");
                // A data element without an encoding counts as base64; any other encoding leaves
                // the entry without data.
                if (data && std::strcmp(data.attribute("encoding").as_string("base64"), "base64") == 0)
                    entry->base64 = data.text().get();
                bitmaps.emplace(n, std::move(entry));
            }
            else if (sectionName == "fonts" && !fonts.count(n))
            {
                // The size defaults to 12 and only the integer at the start of the text is read.
                int32_t size = 12;
                if (const std::string* s = a.getAttributeValue("size"))
                    UIValueParser::parseLeadingInteger(*s, size);
                int32_t style = 0;
                const struct
                {
                    const char* attr;
                    int32_t bit;
                } kStyles[] = {{"bold", kBoldFace},
                               {"italic", kItalicFace},
                               {"underline", kUnderlineFace},
                               {"strike-through", kStrikethroughFace}};
                // Only the exact text "true" sets a style bit; "1" or "True" leave it clear.
                for (const auto& s : kStyles)
                    if (const std::string* v = a.getAttributeValue(s.attr))
                        if (*v == "true")
                            style |= s.bit;
                const std::string* face = a.getAttributeValue("font-name");
                auto font = owned(new CFontDesc(face ? *face : "", size, style));
                if (const std::string* alt = a.getAttributeValue("alternative-font-names"))
                    font->setAlternativeNames(*alt);
                fonts.emplace(n, font);
            }
            else if (sectionName == "colors" && !colors.count(n))
                colors.emplace(n, readColorEntry(n, a));
            else if (sectionName == "gradients" && !gradients.count(n))
            {
                // Stops keep document order. A stop with a bad rgba is logged and dropped, one
                // whose start cannot be read is dropped silently, and with fewer than two stops
                // left the gradient is not stored at all.
                std::vector<GradientStop> stops;
                for (const pugi::xml_node& stop : item.children("color-stop"))
                {
                    GradientStop s;
                    const UIAttributes sa = attributesOf(stop, false);
                    const std::string* rgba = sa.getAttributeValue("rgba");
                    if (!rgba || !UIValueParser::parseHexColor(*rgba, s.color))
                        logError("gradient \"" + n + "\": a colour stop's rgba=\""
                                 + (rgba ? *rgba : "")
                                 + "\" is not #rrggbb[aa]; the stop is left out");
                    else if (sa.getDoubleAttribute("start", s.start))
                        stops.push_back(s);
                }
                if (stops.size() >= 2)
                    gradients.emplace(n, stops);
            }
            else if (sectionName == "control-tags" && !controlTags.count(n))
            {
                // The tag text is stored unparsed; getTagForName() parses it on each lookup, once
                // all variables are known.
                const std::string* tag = a.getAttributeValue("tag");
                controlTags.emplace(n, tag ? *tag : "");
            }
            else if (sectionName == "variables" && !variables.count(n))
            {
                const std::string* value = a.getAttributeValue("value");
                variables.emplace(n, value ? *value : "");
            }
            else if (sectionName == "custom" && std::strcmp(item.name(), "attributes") == 0 &&
                     !customAttributes.count(n))
                customAttributes.emplace(n, a);
        }
    }
    return true;
}

} // namespace VSTGUI
