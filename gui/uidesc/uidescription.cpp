/*
 * Reads a description and answers lookups of its resources. parse() takes the bytes from the
 * in-memory text, an embedded resource or a file, loads them into a pugixml document and lets
 * parseTables() fill the tables; on any failure it clears everything and leaves the description
 * unparsed, and after one success it does not read again. Lookups of fonts and colours try the "~
 * " predefined names first, then the tables, and colours finally read the name itself as hex.
 * Bitmaps are turned into CBitmaps only when loadBitmap() is called, from the file, the entry's
 * base64 data or both, with a 2x version added when one is found. Every problem goes through
 * logError(), which reports each distinct message only once.
 */
#include "gui/uidesc/uidescription.h"

#include "gui/cairo/cbitmap.h"
#include "gui/icontroller.h"
#include "gui/resources/resource_store.h"
#include "gui/uidesc/base64.h"
#include "gui/uidesc/uidescription_entries.h"
#include "gui/uidesc/ui_value_parser.h"

#include <cstdio>
#include <cstring>

namespace VSTGUI {

namespace {

// getColor() matches these exact names before it looks in the colour table, so a table entry that
// uses one of these names is never returned.
const struct
{
    const char* name;
    CColor color;
} kPredefinedColors[] = {
    {"~ BlackCColor", kBlackCColor},   {"~ WhiteCColor", kWhiteCColor},
    {"~ GreyCColor", kGreyCColor},     {"~ RedCColor", kRedCColor},
    {"~ GreenCColor", kGreenCColor},   {"~ BlueCColor", kBlueCColor},
    {"~ YellowCColor", kYellowCColor}, {"~ CyanCColor", kCyanCColor},
    {"~ MagentaCColor", kMagentaCColor}, {"~ TransparentCColor", kTransparentCColor},
};

// Only exact matches count: "~ NormalFont" gives kNormalFont, while "NormalFont" without the
// prefix gives null, and getFont() then looks it up in the font table.
CConstFontRef predefinedFont(const std::string& name)
{
    const struct
    {
        const char* name;
        CConstFontRef font;
    } kFonts[] = {
        {"~ SystemFont", kSystemFont},
        {"~ NormalFontVeryBig", kNormalFontVeryBig},
        {"~ NormalFontBig", kNormalFontBig},
        {"~ NormalFont", kNormalFont},
        {"~ NormalFontSmall", kNormalFontSmall},
        {"~ NormalFontSmaller", kNormalFontSmaller},
        {"~ NormalFontVerySmall", kNormalFontVerySmall},
        {"~ SymbolFont", kSymbolFont},
    };
    for (const auto& f : kFonts)
        if (name == f.name)
            return f.font;
    return nullptr;
}

} // namespace

UIDescription::UIDescription(const std::string& n) : name(n) {}

UIDescription::UIDescription(const std::string& n, const std::string& xml)
    : name(n), xmlText(xml), fromMemory(true)
{
}

UIDescription::~UIDescription() = default;

void UIDescription::logError(const std::string& message) const
{
    // insert() reports false for a message already in the set, so a repeated fault is written once
    // and errors keeps the order in which messages first appeared.
    if (!logged.insert(message).second)
        return;
    errors.push_back(message);
    std::fprintf(stderr, "UI description \"%s\": %s\n", name.c_str(), message.c_str());
}

// templates holds nodes of document, so both are emptied here together; the bitmap cache is
// dropped as well, so nothing loaded from an earlier read survives.
void UIDescription::clear()
{
    bitmaps.clear();
    fonts.clear();
    colors.clear();
    gradients.clear();
    controlTags.clear();
    variables.clear();
    customAttributes.clear();
    templates.clear();
    templateAttributes.clear();
    bitmapCache.clear();
    document.reset();
    parsed = false;
}

// The first source found wins: in-memory text, then an embedded resource called `name`, then a
// file at the path `name`.
bool UIDescription::readBytes(std::vector<unsigned char>& out)
{
    if (fromMemory)
    {
        out.assign(xmlText.begin(), xmlText.end());
        return true;
    }
    if (const ResourceBytes bytes = findEmbeddedResource(name))
    {
        out.assign(bytes.data, bytes.data + bytes.size);
        return true;
    }
    return readWholeFile(name, out);
}

bool UIDescription::parse()
{
    // A parsed description is never read again; an unparsed one starts from empty tables, so
    // nothing is left over from a failed attempt.
    if (parsed)
        return true;
    clear();
    std::vector<unsigned char> bytes;
    if (!readBytes(bytes))
    {
        logError("cannot be read (no such resource or file)");
        return false;
    }
    document = std::make_unique<pugi::xml_document>();
    // load_buffer copies the bytes into the document, so the local vector may go out of scope once
    // the call returns.
    const pugi::xml_parse_result result = document->load_buffer(bytes.data(), bytes.size());
    if (!result)
    {
        logError(std::string("is not well-formed XML: ") + result.description() + " at byte " +
                 std::to_string(result.offset));
        clear();
        return false;
    }
    // parseTables() logs its own reason for failing; clearing afterwards drops the tables it had
    // filled so far.
    if (!parseTables())
    {
        clear();
        return false;
    }
    parsed = true;
    return true;
}

bool UIDescription::hasTemplate(UTF8StringPtr templateName) const
{
    return templateName && templates.count(templateName) != 0;
}

std::vector<std::string> UIDescription::getTemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& t : templates)
        names.push_back(t.first);
    return names;
}

const UIAttributes* UIDescription::getTemplateAttributes(UTF8StringPtr templateName) const
{
    if (!templateName)
        return nullptr;
    auto it = templateAttributes.find(templateName);
    return it == templateAttributes.end() ? nullptr : &it->second;
}

// Sources are tried in order: an embedded resource named `path`, then a file beside the
// description (e.g. name "ui/main.uidesc" and path "knob.png" give "ui/knob.png"), then the
// entry's base64 data. A description held in memory, or one whose name has no '/', never tries the
// file beside it; an empty path goes straight to the base64 data.
bool UIDescription::readBitmapBytes(const std::string& path, const BitmapEntry* entry,
                                    std::vector<unsigned char>& out) const
{
    out.clear();
    if (!path.empty())
    {
        if (const ResourceBytes bytes = findEmbeddedResource(path))
        {
            out.assign(bytes.data, bytes.data + bytes.size);
            return true;
        }
        // Beside a description read from a file.
        const size_t slash = name.rfind('/');
        if (!fromMemory && slash != std::string::npos && readWholeFile(name.substr(0, slash + 1) + path, out))
            return true;
    }
    return entry && !entry->base64.empty() && decodeBase64(entry->base64, out);
}

SharedPointer<CBitmap> UIDescription::loadBitmap(const std::string& bitmapName,
                                                 const BitmapEntry& entry) const
{
    std::vector<unsigned char> bytes;
    SharedPointer<CBitmap> bitmap;
    if (!readBitmapBytes(entry.path, &entry, bytes))
    {
        // Example: path "knob.png" unreadable and base64 data that does not decode gives 'bitmap
        // "k": its file "knob.png" is missing, and its data is not base64'.
        std::string message = "bitmap \"" + bitmapName + "\"";
        message += entry.path.empty() ? " is missing: it names no file"
                                      : ": its file \"" + entry.path + "\" is missing";
        if (!entry.base64.empty())
            message += ", and its data is not base64";
        logError(message);
        return {};
    }
    // Entries with nine-part offsets become tiled bitmaps that keep those offsets; all others
    // become plain bitmaps.
    bitmap = entry.ninePart ? owned<CBitmap>(
                 new CNinePartTiledBitmap(bytes.data(), bytes.size(), entry.offsets))
                            : owned(new CBitmap(bytes.data(), bytes.size()));
    if (!bitmap || !bitmap->isLoaded())
    {
        // The file may be there but broken while the entry carries good data.
        if (!entry.base64.empty() && decodeBase64(entry.base64, bytes))
            bitmap = entry.ninePart
                         ? owned<CBitmap>(new CNinePartTiledBitmap(bytes.data(), bytes.size(), entry.offsets))
                         : owned(new CBitmap(bytes.data(), bytes.size()));
    }
    if (!bitmap || !bitmap->isLoaded())
    {
        logError("bitmap \"" + bitmapName + "\" (\"" + entry.path + "\") cannot be loaded as PNG");
        return {};
    }
    // The double-resolution version: "name#2x.png" or "name_2x.png", embedded or in the table.
    const size_t dot = entry.path.rfind('.');
    for (const char* marker : {"#2x", "_2x"})
    {
        if (entry.path.empty())
            break;
        const std::string hiPath = dot == std::string::npos
                                       ? entry.path + marker
                                       : entry.path.substr(0, dot) + marker + entry.path.substr(dot);
        const BitmapEntry* hiEntry = nullptr;
        // A table entry whose path is exactly the candidate lends its base64 data; when several
        // match, the last in name order is used.
        for (const auto& b : bitmaps)
            if (b.second->path == hiPath)
                hiEntry = b.second.get();
        if (readBitmapBytes(hiPath, hiEntry, bytes) && bitmap->addHighResolution(bytes.data(), bytes.size()))
            break;
    }
    return bitmap;
}

CConstFontRef UIDescription::getFont(UTF8StringPtr fontName) const
{
    if (!fontName)
        return nullptr;
    if (CConstFontRef f = predefinedFont(fontName))
        return f;
    auto it = fonts.find(fontName);
    return it == fonts.end() ? nullptr : it->second.get();
}

// On no match the result rests on parseHexColor, so a plain colour name like "#ff0000" works
// without any table entry.
bool UIDescription::getColor(UTF8StringPtr colorName, CColor& color) const
{
    if (!colorName)
        return false;
    for (const auto& c : kPredefinedColors)
        if (std::strcmp(colorName, c.name) == 0)
        {
            color = c.color;
            return true;
        }
    auto it = colors.find(colorName);
    if (it != colors.end())
    {
        color = it->second;
        return true;
    }
    return UIValueParser::parseHexColor(colorName, color);
}

bool UIDescription::getGradient(UTF8StringPtr gradientName, std::vector<GradientStop>& stops) const
{
    auto it = gradientName ? gradients.find(gradientName) : gradients.end();
    if (it == gradients.end())
        return false;
    stops = it->second;
    return true;
}

int32_t UIDescription::getTagForName(UTF8StringPtr tagName) const
{
    // A null name gives -1 without asking the controller.
    if (!tagName)
        return -1;
    int32_t tag = -1;
    auto it = controlTags.find(tagName);
    // The tag text is kept raw from the table and parsed here, so it may refer to variables, which
    // are read as numbers.
    if (it != controlTags.end())
        tag = UIValueParser::parseTag(it->second, [this](const std::string& var, double& out) {
            auto v = variables.find(var);
            return v != variables.end() && UIValueParser::parseDouble(v->second, out);
        });
    if (IController* c = getController())
        tag = c->getTagForName(tagName, tag);
    return tag;
}

IControlListener* UIDescription::getControlListener(UTF8StringPtr tagName) const
{
    IController* c = getController();
    return c && tagName ? c->getControlListener(tagName) : nullptr;
}

IController* UIDescription::getController() const
{
    // The back of the stack is the innermost sub-controller; outside a build the stack is empty
    // and the answer is null.
    return controllerStack.empty() ? nullptr : controllerStack.back();
}

bool UIDescription::getVariable(UTF8StringPtr varName, std::string& value) const
{
    auto it = varName ? variables.find(varName) : variables.end();
    if (it == variables.end())
        return false;
    value = it->second;
    return true;
}

const UIAttributes* UIDescription::getCustomAttributes(UTF8StringPtr setName) const
{
    auto it = setName ? customAttributes.find(setName) : customAttributes.end();
    return it == customAttributes.end() ? nullptr : &it->second;
}

} // namespace VSTGUI
