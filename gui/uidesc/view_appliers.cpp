// Appliers of CView, CViewContainer and CControl, and the shared value helpers.
#include "gui/ccontrol.h"
#include "gui/cviewcontainer.h"
#include "gui/icontroller.h"
#include "gui/uidesc/iuidescription.h"
#include "gui/uidesc/ui_value_parser.h"
#include "gui/uidesc/ui_view_appliers.h"
#include "gui/uidesc/uiattributes.h"

#include <algorithm>
#include <cctype>

namespace VSTGUI {
namespace UIViewAppliers {

// Returns true only when `out` was set. An absent attribute leaves it untouched and an empty value
// means transparent. Without a description the value must parse as #rrggbb or #rrggbbaa; with one,
// getColor resolves it. Otherwise the error is logged and false lets the caller keep the view's
// colour.
bool readColor(const UIAttributes& a, const char* name, const IUIDescription* d, CColor& out)
{
    const std::string* v = a.getAttributeValue(name);
    if (!v)
        return false;
    if (v->empty())
    {
        out = kTransparentCColor;
        return true;
    }
    if (!d)
        return UIValueParser::parseHexColor(*v, out);
    if (d->getColor(v->c_str(), out))
        return true;
    d->logError(std::string(name) + "=\"" + *v
                + "\" is neither a colour of the description nor #rrggbb or #rrggbbaa; the view "
                  "keeps its default");
    return false;
}

// True whenever the attribute is present, even when `out` ends up null. An empty value or a
// missing description clears the bitmap; otherwise `out` is whatever getBitmap returns for the
// name.
bool readBitmap(const UIAttributes& a, const char* name, const IUIDescription* d, CBitmap*& out)
{
    const std::string* v = a.getAttributeValue(name);
    if (!v)
        return false;
    out = (v->empty() || !d) ? nullptr : d->getBitmap(v->c_str());
    return true;
}

// Only the exact text "true" sets the bit; any other present value, such as "True" or "1", clears
// it. An absent attribute leaves `style` unchanged.
void readStyleBit(const UIAttributes& a, const char* name, int32_t bit, int32_t& style)
{
    if (const std::string* v = a.getAttributeValue(name))
    {
        if (*v == "true")
            style |= bit;
        else
            style &= ~bit;
    }
}

void applyView(CView* view, const UIAttributes& a, const IUIDescription* d)
{
    // Starting from the current geometry lets a description give only one of the two. For example,
    // a view at (10,20) sized 100×50 with size="200,80" becomes the rect (10,20)-(210,100).
    CPoint origin = view->getViewSize().getTopLeft();
    CPoint extent = view->getViewSize().getSize();
    const bool hasOrigin = a.getPointAttribute("origin", origin);
    const bool hasSize = a.getPointAttribute("size", extent);
    if (hasOrigin || hasSize)
    {
        const CRect r(origin, extent);
        view->setViewSize(r, false);
        view->setMouseableArea(r);
    }
    // Reusing one variable works because readBitmap assigns it whenever it returns true.
    CBitmap* bitmap = nullptr;
    if (readBitmap(a, "bitmap", d, bitmap))
        view->setBackground(bitmap);
    if (readBitmap(a, "disabled-bitmap", d, bitmap))
        view->setDisabledBackground(bitmap);
    bool flag;
    if (a.getBooleanAttribute("transparent", flag))
        view->setTransparency(flag);
    if (a.getBooleanAttribute("mouse-enabled", flag))
        view->setMouseEnabled(flag);
    if (a.getBooleanAttribute("wants-focus", flag))
        view->setWantsFocus(flag);
    if (const std::string* v = a.getAttributeValue("autosize"))
    {
        // Words are matched as substrings anywhere in the value, so order and separators do not
        // matter: "left right" gives kAutosizeLeft|kAutosizeRight. A value with none of the words
        // clears every flag.
        int32_t flags = kAutosizeNone;
        const struct
        {
            const char* word;
            int32_t bit;
        } kWords[] = {{"left", kAutosizeLeft},     {"top", kAutosizeTop},
                      {"right", kAutosizeRight},   {"bottom", kAutosizeBottom},
                      {"row", kAutosizeRow},       {"column", kAutosizeColumn}};
        for (const auto& w : kWords)
            if (v->find(w.word) != std::string::npos)
                flags |= w.bit;
        view->setAutosizeFlags(flags);
    }
    if (const std::string* v = a.getAttributeValue("tooltip"))
        view->setTooltipText(*v);
    double opacity;
    // The value is passed on as given, without clamping.
    if (a.getDoubleAttribute("opacity", opacity))
        view->setAlphaValue(static_cast<float>(opacity));
}

void applyViewContainer(CView* view, const UIAttributes& a, const IUIDescription* d)
{
    // Appliers can run for every view; views of other classes are skipped.
    auto* container = dynamic_cast<CViewContainer*>(view);
    if (!container)
        return;
    CColor color;
    if (readColor(a, "background-color", d, color))
        container->setBackgroundColor(color);
    // An unrecognised style word leaves the current draw style as it is.
    if (const std::string* v = a.getAttributeValue("background-color-draw-style"))
    {
        if (*v == "stroked")
            container->setBackgroundColorDrawStyle(kDrawStrokedBackground);
        else if (*v == "filled")
            container->setBackgroundColorDrawStyle(kDrawFilledBackground);
        else if (*v == "filled and stroked")
            container->setBackgroundColorDrawStyle(kDrawFilledAndStrokedBackground);
    }
}

void applyControl(CView* view, const UIAttributes& a, const IUIDescription* d)
{
    auto* control = dynamic_cast<CControl*>(view);
    if (!control)
        return;
    double v;
    if (a.getDoubleAttribute("min-value", v))
        control->setMin(static_cast<float>(v));
    if (a.getDoubleAttribute("max-value", v))
        control->setMax(static_cast<float>(v));
    if (a.getDoubleAttribute("default-value", v))
        control->setDefaultValue(static_cast<float>(v));
    if (a.getDoubleAttribute("wheel-inc-value", v))
        control->setWheelInc(static_cast<float>(v));
    // An absent tag leaves the listener and tag unchanged, while an empty one detaches both.
    const std::string* tagName = a.getAttributeValue("control-tag");
    if (!tagName)
        return;
    if (tagName->empty())
    {
        control->setListener(nullptr);
        control->setTag(-1);
        return;
    }
    // A name the description knows wins. Without a description every name falls through to the
    // numeric reading below.
    int32_t tag = d ? d->getTagForName(tagName->c_str()) : -1;
    if (tag == -1)
    {
        int32_t leading;
        // A value beginning with a digit or sign is read as a literal number, so "7" gives tag 7.
        // A literal "-1" still ends up as no tag.
        if (UIValueParser::parseLeadingInteger(*tagName, leading) && !tagName->empty() &&
            (std::isdigit(static_cast<unsigned char>((*tagName)[0])) ||
             (*tagName)[0] == '-' || (*tagName)[0] == '+'))
            tag = leading;
    }
    // Unlike the empty case, the listener is left in place here.
    if (tag == -1)
    {
        control->setTag(-1);
        return;
    }
    // The listener is looked up by the same text as the tag.
    control->setListener(d ? d->getControlListener(tagName->c_str()) : nullptr);
    control->setTag(tag);
}

} // namespace UIViewAppliers
} // namespace VSTGUI
