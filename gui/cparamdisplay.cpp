/*
 * Shows a control's value as text. valueToText chooses the string; drawBack paints a bitmap, or a
 * colour fill with a frame or 3D edges; drawStyledText lays out one or more lines with an optional
 * shadow and rotation. draw runs drawBack before drawStyledText so the text lies on top. Every
 * appearance setter marks the view dirty, so the next draw uses the new state.
 */
#include "gui/cparamdisplay.h"

#include "gui/cairo/cbitmap.h"

#include <cstdio>

namespace VSTGUI {

// A display has no listener and tag -1, and its font starts as kNormalFont.
CParamDisplay::CParamDisplay(const CRect& r, CBitmap* backgroundBitmap, int32_t s)
    : CControl(r, nullptr, -1, backgroundBitmap), font(kNormalFont), style(s)
{
}

CParamDisplay::CParamDisplay(const CParamDisplay& o)
    : CControl(o),
      valueToString(o.valueToString),
      font(o.font),
      fontColor(o.fontColor),
      backColor(o.backColor),
      frameColor(o.frameColor),
      shadowColor(o.shadowColor),
      horiAlign(o.horiAlign),
      style(o.style),
      precision(o.precision),
      textInset(o.textInset),
      shadowTextOffset(o.shadowTextOffset),
      backOffset(o.backOffset),
      antialias(o.antialias),
      roundRectRadius(o.roundRectRadius),
      frameWidth(o.frameWidth),
      textRotation(o.textRotation)
{
}

std::string CParamDisplay::valueToText(float val)
{
    std::string text;
    // A function that returns false leaves the text to the numeric fallback, and whatever it wrote
    // is discarded.
    if (valueToString && valueToString(val, text, this))
        return text;
    char buffer[64];
    // With precision 2, 0.5 becomes "0.50"; snprintf cuts output longer than 63 characters.
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(precision), static_cast<double>(val));
    return buffer;
}

void CParamDisplay::setFont(CConstFontRef f)
{
    // A null font keeps the current one, but the view is still marked dirty.
    if (f)
        font = f;
    setDirty(true);
}

void CParamDisplay::setFontColor(const CColor& c)
{
    fontColor = c;
    setDirty(true);
}

void CParamDisplay::setBackColor(const CColor& c)
{
    backColor = c;
    setDirty(true);
}

void CParamDisplay::setFrameColor(const CColor& c)
{
    frameColor = c;
    setDirty(true);
}

void CParamDisplay::setShadowColor(const CColor& c)
{
    shadowColor = c;
    setDirty(true);
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign a)
{
    horiAlign = a;
    setDirty(true);
}

void CParamDisplay::setStyle(int32_t val)
{
    style = val;
    setDirty(true);
}

void CParamDisplay::setPrecision(uint8_t p)
{
    precision = p;
    setDirty(true);
}

void CParamDisplay::draw(CDrawContext* context)
{
    // kNoDrawStyle suppresses both background and text, yet the dirty flag is cleared either way.
    if (!(style & kNoDrawStyle))
    {
        drawBack(context);
        drawStyledText(context, valueToText(value));
    }
    setDirty(false);
}

void CParamDisplay::drawBack(CDrawContext* context, CBitmap* newBack)
{
    // An explicit newBack wins over the view's own background, and any bitmap replaces all colour
    // drawing.
    CBitmap* bitmap = newBack ? newBack : getDrawBackground();
    if (bitmap)
    {
        bitmap->draw(context, size, backOffset);
        return;
    }
    // A transparent view without a bitmap draws nothing behind its text.
    if (getTransparency())
        return;
    // A negative frameWidth means one device pixel, so at scale factor 2 the line is 0.5 wide.
    const double lineWidth = frameWidth < 0 ? 1.0 / context->getScaleFactor() : frameWidth;
    // The plain frame is stroked only when no 3D style and no kNoFrame is set; otherwise the rect
    // is only filled.
    const bool framed = !(style & (k3DIn | k3DOut | kNoFrame));
    CRect r(size);
    // Insetting by half the line width keeps the stroke inside the view. A 1-wide frame on
    // (0,0,100,20) is drawn on (0.5,0.5,99.5,19.5).
    if (framed)
        r.inset(lineWidth / 2.0, lineWidth / 2.0);
    context->setLineWidth(lineWidth);
    context->setFillColor(backColor);
    context->setFrameColor(frameColor);
    const CDrawStyle drawStyle = framed ? kDrawFilledAndStroked : kDrawFilled;
    if (style & kRoundRectStyle)
    {
        context->setDrawMode(kAntiAliasing);
        context->drawRoundRect(r, roundRectRadius, drawStyle);
    }
    else
    {
        context->setDrawMode(kAntiAliasing);
        context->drawRect(r, drawStyle);
    }
    // k3DIn swaps the two colours, putting the dark edge at the top left so the field looks
    // sunken.
    if (style & (k3DIn | k3DOut))
    {
        // Two-tone edges: light top-left and dark bottom-right look raised (3D out).
        const CColor light = kWhiteCColor, dark = kBlackCColor;
        CRect e(size);
        // The half-unit inset keeps the 1-wide edge lines inside the view's bounds.
        e.inset(0.5, 0.5);
        context->setDrawMode(kAntiAliasing);
        context->setLineWidth(1.0);
        context->setFrameColor((style & k3DIn) ? dark : light);
        context->drawLines({{CPoint(e.left, e.bottom), CPoint(e.left, e.top)},
                            {CPoint(e.left, e.top), CPoint(e.right, e.top)}});
        context->setFrameColor((style & k3DIn) ? light : dark);
        context->drawLines({{CPoint(e.right, e.top), CPoint(e.right, e.bottom)},
                            {CPoint(e.right, e.bottom), CPoint(e.left, e.bottom)}});
    }
}

void CParamDisplay::drawStyledText(CDrawContext* context, const std::string& text)
{
    // kNoTextStyle or an empty string draws nothing, leaving only the background.
    if ((style & kNoTextStyle) || text.empty())
        return;
    CRect textRect(size);
    textRect.inset(textInset.x, textInset.y);
    context->setFont(font);
    // Rotated text turns (clockwise, in degrees) about the middle of the view.
    const CPoint centre = size.getCenter();
    // A rotation of exactly zero uses an identity transform.
    CDrawContext::Transform rotation(*context, textRotation == 0.0
                                                   ? CGraphicsTransform()
                                                   : CGraphicsTransform()
                                                         .translate(-centre.x, -centre.y)
                                                         .rotate(textRotation)
                                                         .translate(centre.x, centre.y));
    // Splits on newlines: "a\nb" gives two lines, and a trailing newline adds an empty last line.
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;)
    {
        const size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    // With several lines each gets 1.2 times the font size; a single line, or no font, uses the
    // whole text rect.
    const double lineHeight = lines.size() > 1 && font ? font->getSize() * 1.2 : textRect.getHeight();
    // The block of lines is centred vertically. Two 14.4-high lines from a 12-point font in a
    // 40-high rect start 5.6 below its top.
    const double top = textRect.top + (textRect.getHeight() - lineHeight * lines.size()) / 2.0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        CRect lineRect(textRect);
        if (lines.size() > 1)
        {
            lineRect.top = top + lineHeight * i;
            lineRect.bottom = lineRect.top + lineHeight;
            // Line rects are bounded to the text rect, so lines that overflow are cut rather than
            // drawn past the inset.
            lineRect.bound(textRect);
        }
        if (style & kShadowText)
        {
            // The shadow is drawn first, offset by shadowTextOffset, so the main text covers it.
            CRect shadowRect(lineRect);
            shadowRect.offset(shadowTextOffset);
            context->setFontColor(shadowColor);
            context->drawString(lines[i], shadowRect, horiAlign, antialias);
        }
        context->setFontColor(fontColor);
        context->drawString(lines[i], lineRect, horiAlign, antialias);
    }
}

} // namespace VSTGUI
