/*
 * Wraps a cairo context so views can draw lines, shapes and text in logical coordinates, keeping
 * pen, colour, font, transform and clip in a State that saveGlobalState and restoreGlobalState
 * copy onto and off a stack. Each primitive brackets its cairo calls with begin() and end(): begin
 * saves cairo's state, resets its matrix to the one found at construction, clips to the stored
 * clip and applies the current transform, and end restores it. Cairo settings made inside a
 * primitive, such as a dash or line width, therefore never leak into the next one. Text is
 * measured and its faces are found through a FontCache, shared or private.
 */
#include "gui/cairo/cdrawcontext.h"

#include "gui/cairo/font_cache.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

// A scale of zero or below is taken as 1.0, so 1/scaleFactor below never divides by zero.
CDrawContext::CDrawContext(cairo_t* context, double scale, FontCache* fontCache)
    : cr(context), scaleFactor(scale > 0.0 ? scale : 1.0), fonts(fontCache)
{
    if (!fonts)
    {
        ownFonts = std::make_unique<FontCache>();
        fonts = ownFonts.get();
    }
    // Paired with the cairo_restore in the destructor, so `cr` is handed back as it came in,
    // whatever this context did to it.
    cairo_save(cr);
    // Kept so begin() can undo any matrix left on `cr` and clip in untransformed logical units.
    cairo_get_matrix(cr, &baseMatrix);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // The repaint area given by the platform; every later clip is bounded by it.
    surfaceClip = CRect(x1, y1, x2, y2);
    state.clip = surfaceClip;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE)
    {
        double width = cairo_image_surface_get_width(target);
        double height = cairo_image_surface_get_height(target);
        // Converts the surface's far corner from device pixels to logical units. At scale 2 a
        // 201-pixel-wide surface gives an edge at 100.5.
        cairo_device_to_user(cr, &width, &height);
        deviceEdge = CPoint(width, height);
    }
}

CDrawContext::~CDrawContext()
{
    cairo_restore(cr);
}

void CDrawContext::setClipRect(const CRect& rect)
{
    // Stored in untransformed units and not intersected with the previous clip, so a wider rect
    // widens it again up to surfaceClip.
    state.clip = state.transform.transform(rect);
}

CRect& CDrawContext::getClipRect(CRect& rect) const
{
    // Maps the stored clip back through the inverse transform, so a child that sets what it gets
    // back changes nothing.
    rect = state.transform.inverse().transform(state.clip);
    return rect;
}

void CDrawContext::resetClipRect()
{
    state.clip = surfaceClip;
}

void CDrawContext::saveGlobalState()
{
    stack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    // An unmatched restore is ignored rather than touching an empty stack.
    if (stack.empty())
        return;
    state = std::move(stack.back());
    stack.pop_back();
}

CDrawContext::Transform::Transform(CDrawContext& c, const CGraphicsTransform& t)
    : context(c), previous(c.state.transform)
{
    // Combines `t` with the transform in force; the destructor puts the previous one back, so
    // nested Transform objects unwind in reverse order.
    context.state.transform = t.concat(previous);
}

CDrawContext::Transform::~Transform()
{
    context.state.transform = previous;
}

bool CDrawContext::begin()
{
    CRect clip = state.clip;
    clip.bound(surfaceClip);
    // Returning before cairo_save means callers must not call end() when this fails.
    if (clip.isEmpty())
        return false;
    cairo_save(cr);
    cairo_set_matrix(cr, &baseMatrix);
    cairo_new_path(cr);
    // A window's device size is its logical size rounded up: a clip that reaches into the
    // last, partly covered device pixel of the surface takes all of it, so that at a
    // fractional scale the views along the edge paint it instead of leaving it half blended.
    if (deviceEdge.x > 0.0 && clip.right > deviceEdge.x - 1.0 / scaleFactor)
        clip.right = std::min(std::max(clip.right, deviceEdge.x), surfaceClip.right);
    if (deviceEdge.y > 0.0 && clip.bottom > deviceEdge.y - 1.0 / scaleFactor)
        clip.bottom = std::min(std::max(clip.bottom, deviceEdge.y), surfaceClip.bottom);
    cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(cr);
    const cairo_matrix_t m = transformMatrix();
    cairo_transform(cr, &m);
    // Shapes follow the draw mode; text sets its own anti-aliasing in drawString.
    cairo_set_antialias(cr, (state.drawMode & kAntiAliasing) ? CAIRO_ANTIALIAS_DEFAULT
                                                             : CAIRO_ANTIALIAS_NONE);
    return true;
}

void CDrawContext::end()
{
    cairo_restore(cr);
}

void CDrawContext::setSource(const CColor& c)
{
    // Global alpha scales every colour's own alpha, so 0.5 makes a colour with alpha 0.8 paint at
    // 0.4.
    cairo_set_source_rgba(cr, c.normRed(), c.normGreen(), c.normBlue(),
                          c.normAlpha() * state.globalAlpha);
}

void CDrawContext::applyStroke()
{
    // A width of zero or below draws a hairline one device pixel wide, 0.5 logical units at scale
    // 2.
    cairo_set_line_width(cr, state.lineWidth > 0.0 ? state.lineWidth : 1.0 / scaleFactor);
    if (state.lineStyle == kLineOnOffDash)
    {
        // Dash and gap are both as long as the line is wide.
        const double dash[] = {state.lineWidth, state.lineWidth};
        cairo_set_dash(cr, dash, 2, 0.0);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    setSource(state.frameColor);
}

void CDrawContext::fillAndStroke(CDrawStyle style)
{
    if (style != kDrawStroked)
    {
        setSource(state.fillColor);
        // The preserve variant keeps the path so the stroke below can outline the same shape.
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        applyStroke();
        cairo_stroke(cr);
    }
    // Clears whatever path is left so the next primitive starts empty.
    cairo_new_path(cr);
}

// Without anti-aliasing, odd-width lines on integer coordinates would straddle
// two pixel rows; moving them to pixel centres keeps them one pixel sharp.
double CDrawContext::alignStroke(double v) const
{
    if (state.drawMode & kAntiAliasing)
        return v;
    // Only whole odd widths are moved: with width 1, 10 becomes 10.5; widths 2 and 1.5 leave
    // coordinates unchanged.
    const long w = std::lround(state.lineWidth);
    return (w % 2 == 1 && std::fabs(state.lineWidth - w) < 1e-9) ? std::floor(v) + 0.5 : v;
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& stop)
{
    drawLines({{start, stop}});
}

void CDrawContext::drawLines(const std::vector<std::pair<CPoint, CPoint>>& lines)
{
    if (lines.empty() || !begin())
        return;
    for (const auto& l : lines)
    {
        // All segments go into one path and get a single stroke, so with partial alpha the points
        // where segments meet are covered once.
        cairo_move_to(cr, alignStroke(l.first.x), alignStroke(l.first.y));
        cairo_line_to(cr, alignStroke(l.second.x), alignStroke(l.second.y));
    }
    applyStroke();
    cairo_stroke(cr);
    end();
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style)
{
    if (points.size() < 2 || !begin())
        return;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    // Filled polygons are closed so the last point joins the first; a stroked one stays open.
    if (style != kDrawStroked)
        cairo_close_path(cr);
    fillAndStroke(style);
    end();
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (!begin())
        return;
    if (style != kDrawFilled && !(state.drawMode & kAntiAliasing))
    {
        // Without anti-aliasing the frame is drawn inside the rectangle, on the
        // pixels a fill of the same rectangle covers, so both agree to the pixel.
        if (style == kDrawFilledAndStroked)
        {
            cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
            fillAndStroke(kDrawFilled);
        }
        // With width 1 and a rect from 0 to 10, the path runs from 0.5 to 9.5 and the stroke
        // covers exactly 0 to 10.
        const double h = state.lineWidth / 2.0;
        cairo_rectangle(cr, rect.left + h, rect.top + h, rect.getWidth() - 2 * h, rect.getHeight() - 2 * h);
        fillAndStroke(kDrawStroked);
    }
    else
    {
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        fillAndStroke(style);
    }
    end();
}

void CDrawContext::drawRoundRect(const CRect& rect, double radius, CDrawStyle style)
{
    if (!begin())
        return;
    // The radius is clamped to half the shorter side: for 20 by 10 and radius 8 it becomes 5; a
    // negative radius gives square corners.
    const double r = std::max(0.0, std::min(radius, std::min(rect.getWidth(), rect.getHeight()) / 2));
    cairo_new_sub_path(cr);
    // The four corner arcs go clockwise from the top right; each line between them is added by
    // cairo_arc.
    cairo_arc(cr, rect.right - r, rect.top + r, r, -M_PI / 2, 0);
    cairo_arc(cr, rect.right - r, rect.bottom - r, r, 0, M_PI / 2);
    cairo_arc(cr, rect.left + r, rect.bottom - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, rect.left + r, rect.top + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    fillAndStroke(style);
    end();
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    drawArc(rect, 0.0, 360.0, style);
}

void CDrawContext::drawArc(const CRect& rect, double startDeg, double endDeg, CDrawStyle style)
{
    if (rect.getWidth() <= 0 || rect.getHeight() <= 0 || !begin())
        return;
    cairo_save(cr);
    const CPoint c = rect.getCenter();
    cairo_translate(cr, c.x, c.y);
    // The unit circle is stretched to the rect, so one arc call draws any ellipse.
    cairo_scale(cr, rect.getWidth() / 2.0, rect.getHeight() / 2.0);
    const bool full = std::fabs(endDeg - startDeg) >= 360.0;
    if (style != kDrawStroked && !full)
        cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 1.0, startDeg * M_PI / 180.0, endDeg * M_PI / 180.0);
    if (style != kDrawStroked)
        cairo_close_path(cr);
    cairo_restore(cr);  // the path stays; the line width is not scaled
    fillAndStroke(style);
    end();
}

void CDrawContext::drawPoint(const CPoint& p, const CColor& color)
{
    if (!begin())
        return;
    // Covers one logical unit, so more than one device pixel when the scale is above 1.
    cairo_rectangle(cr, p.x, p.y, 1.0, 1.0);
    setSource(color);
    cairo_fill(cr);
    end();
}

cairo_matrix_t CDrawContext::transformMatrix() const
{
    const CGraphicsTransform& t = state.transform;
    cairo_matrix_t m;
    // cairo orders the arguments xx, yx, xy, yy, x0, y0, which places m21 second.
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    return m;
}

CConstFontRef CDrawContext::currentFont() const
{
    CConstFontRef font = state.font ? state.font.get() : kSystemFont;
    // Null for a size of zero or below; every text call then draws nothing and measures as 0.
    return font->getSize() > 0.0 ? font : nullptr;
}

bool CDrawContext::applyFont()
{
    CConstFontRef font = currentFont();
    if (!font)
        return false;
    cairo_set_font_face(cr, fonts->getFace(*font));
    cairo_set_font_size(cr, font->getSize());
    return true;
}

bool CDrawContext::measure(const std::string& text, FontCache::TextMetrics& out)
{
    CConstFontRef font = currentFont();
    if (!font)
        return false;
    // The matrix begin() sets: the context's own, then the current transform.
    const cairo_matrix_t transform = transformMatrix();
    cairo_matrix_t matrix;
    // The same combination begin() sets up, so text is measured at the scale it is drawn at.
    cairo_matrix_multiply(&matrix, &transform, &baseMatrix);
    out = fonts->measure(cr, matrix, *font, text);
    return true;
}

double CDrawContext::getStringWidth(const std::string& text)
{
    FontCache::TextMetrics metrics;
    // Empty text is 0 without touching the cache.
    return !text.empty() && measure(text, metrics) ? metrics.advance : 0.0;
}

double CDrawContext::getFontCapHeight()
{
    FontCache::TextMetrics metrics;
    return measure("H", metrics) ? metrics.capHeight : 0.0;
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align,
                              bool antialias)
{
    FontCache::TextMetrics metrics;
    if (text.empty() || rect.isEmpty() || !measure(text, metrics))
        return;
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - metrics.advance) / 2.0;
    else if (align == kRightText)
        x = rect.right - metrics.advance;
    // For a rect from 0 to 20 and a cap height of 10, the baseline is 20 - (10 - 5) = 15, so
    // capitals fill 5 to 15.
    const double baseline = rect.bottom - (rect.getHeight() / 2.0 - metrics.capHeight / 2.0);
    const CRect previousClip = state.clip;
    // Narrows the clip to `rect` for this string only; the previous clip is put back after
    // drawing.
    state.clip.bound(state.transform.transform(rect));
    // Rounded to whole logical units.
    drawString(text, CPoint(std::round(x), std::round(baseline)), antialias);
    state.clip = previousClip;
}

void CDrawContext::drawString(const std::string& text, const CPoint& origin, bool antialias)
{
    if (text.empty() || !begin())
        return;
    if (applyFont())
    {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY
                                                            : CAIRO_ANTIALIAS_NONE);
        // Metric hinting off keeps advances unrounded, so glyph placement stays unrounded in the
        // same way.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        setSource(state.fontColor);
        cairo_move_to(cr, origin.x, origin.y);
        cairo_show_text(cr, text.c_str());
        // Underline and strikethrough come only from a font set on the context, so state.font is
        // non-null whenever size is read below.
        const int32_t style = state.font ? state.font->getStyle() : 0;
        if (style & (kUnderlineFace | kStrikethroughFace))
        {
            cairo_text_extents_t ext;
            cairo_text_extents(cr, text.c_str(), &ext);
            const double size = state.font->getSize();
            // At size 14 the line is 1 wide, the underline lies 1.75 below the baseline and the
            // strikethrough 4 above it; both use the font colour already set as source.
            cairo_set_line_width(cr, std::max(1.0, size / 14.0));
            if (style & kUnderlineFace)
            {
                cairo_move_to(cr, origin.x, origin.y + size / 8.0);
                cairo_rel_line_to(cr, ext.x_advance, 0);
            }
            if (style & kStrikethroughFace)
            {
                cairo_move_to(cr, origin.x, origin.y - size / 3.5);
                cairo_rel_line_to(cr, ext.x_advance, 0);
            }
            cairo_stroke(cr);
        }
    }
    // Reached even when no font applies, to balance the successful begin().
    end();
}

} // namespace VSTGUI
