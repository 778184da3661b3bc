#include "gui/cairo/cbitmap.h"

#include "gui/cairo/cdrawcontext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI {

namespace {

struct PngReader
{
    const unsigned char* data;
    size_t size;
    size_t pos;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length)
{
    auto* r = static_cast<PngReader*>(closure);
    if (length > r->size - r->pos)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// "knob.png" -> {"knob#2x.png", "knob_2x.png"}
std::string highResolutionName(const std::string& name, const char* marker)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return name + marker;
    return name.substr(0, dot) + marker + name.substr(dot);
}

/// How bitmap pixels are read when `ratio` device pixels show one bitmap pixel: exact
/// copies when it is 1; bilinear otherwise. From the double-resolution bitmap at scale 1.5
/// bilinear skips no source pixel, and it costs a fifth of cairo's "good" filter, which
/// matters for an editor repainted 20 times a second.
cairo_filter_t filterFor(double ratio)
{
    return ratio == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
}

} // namespace

cairo_surface_t* CBitmap::decodePNG(const void* data, size_t size)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return nullptr;
    PngReader reader{static_cast<const unsigned char*>(data), size, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readPng, &reader);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

CBitmap::CBitmap(cairo_surface_t* s) : surface(s)
{
    if (surface)
    {
        width = cairo_image_surface_get_width(surface);
        height = cairo_image_surface_get_height(surface);
    }
}

CBitmap::CBitmap(const void* pngData, size_t size) : CBitmap(decodePNG(pngData, size)) {}

CBitmap::CBitmap(const CResourceDescription& desc)
{
    const ResourceBytes bytes = findEmbeddedResource(desc.getName());
    if (!bytes)
        return;
    surface = decodePNG(bytes.data, bytes.size);
    if (!surface)
        return;
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
    for (const char* marker : {"#2x", "_2x"})
    {
        const ResourceBytes hi = findEmbeddedResource(highResolutionName(desc.getName(), marker));
        if (hi && addHighResolution(hi.data, hi.size))
            break;
    }
}

CBitmap::~CBitmap()
{
    if (surface)
        cairo_surface_destroy(surface);
    if (surface2x)
        cairo_surface_destroy(surface2x);
}

bool CBitmap::addHighResolution(const void* pngData, size_t size)
{
    cairo_surface_t* s = decodePNG(pngData, size);
    if (!s)
        return false;
    if (!surface || cairo_image_surface_get_width(s) != 2 * width ||
        cairo_image_surface_get_height(s) != 2 * height)
    {
        cairo_surface_destroy(s);
        return false;
    }
    if (surface2x)
        cairo_surface_destroy(surface2x);
    surface2x = s;
    return true;
}

cairo_surface_t* CBitmap::getSurface(double scaleFactor) const
{
    return (scaleFactor >= 1.5 && surface2x) ? surface2x : surface;
}

cairo_t* CBitmap::beginPaint(CDrawContext* context, const CRect& clip, const CPoint& origin)
{
    if (!surface || !context || clip.isEmpty() || !context->beginCairo())
        return nullptr;
    cairo_t* cr = context->getCairo();
    cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(cr);
    const bool hi = context->getScaleFactor() >= 1.5 && surface2x;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(hi ? surface2x : surface);
    cairo_matrix_t m;
    const double s = hi ? 2.0 : 1.0;
    cairo_matrix_init_scale(&m, s, s);
    cairo_matrix_translate(&m, -origin.x, -origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_filter(pattern, filterFor(context->getScaleFactor() / s));
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    return cr;
}

void CBitmap::endPaint(CDrawContext* context)
{
    context->endCairo();
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    cairo_t* cr = beginPaint(context, rect, CPoint(rect.left - offset.x, rect.top - offset.y));
    if (!cr)
        return;
    cairo_paint_with_alpha(cr, alpha * context->getGlobalAlpha());
    endPaint(context);
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const CResourceDescription& desc,
                                           const CNinePartTiledDescription& o)
    : CBitmap(desc), offsets(o)
{
}

CNinePartTiledBitmap::CNinePartTiledBitmap(const void* pngData, size_t size,
                                           const CNinePartTiledDescription& o)
    : CBitmap(pngData, size), offsets(o)
{
}

namespace {

/// Edge widths a bitmap can have: NaN, negative and infinite ones are 0, and none exceeds
/// what the bitmap leaves.
double edgeWidth(double wanted, double available)
{
    return std::isfinite(wanted) && wanted > 0.0 ? std::min(wanted, std::max(0.0, available)) : 0.0;
}

/// Fills `target` (user space) with pixels [x, y, width, height] of `surface`, repeated from
/// the target's top-left corner; `density` is the surface's pixels per logical pixel. Only
/// `visible` (inside the target) is painted.
void fillRepeated(cairo_t* cr, cairo_surface_t* surface, int x, int y, int width, int height,
                  double density, const CRect& target, const CRect& visible, cairo_filter_t filter,
                  double alpha)
{
    // A copy of the part: cairo repeats a whole surface, not a window into one.
    cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* copy = cairo_create(part);
    cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(copy, surface, -x, -y);
    cairo_paint(copy);
    cairo_destroy(copy);

    // The repetition starts at the target's corner, but is anchored on the tile nearest to
    // what is visible: a far-away corner would not fit cairo's fixed-point coordinates.
    const double tileW = width / density, tileH = height / density;
    const double originX = target.left + std::floor((visible.left - target.left) / tileW) * tileW;
    const double originY = target.top + std::floor((visible.top - target.top) / tileH) * tileH;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, density, density);
    cairo_matrix_translate(&m, -originX, -originY);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, filter);
    cairo_save(cr);
    cairo_rectangle(cr, visible.left, visible.top, visible.getWidth(), visible.getHeight());
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha); // one paint, limited to the clip
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
}

} // namespace

void CNinePartTiledBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint&, float alpha)
{
    const double w = getWidth(), h = getHeight();
    const bool finiteRect = std::isfinite(rect.left) && std::isfinite(rect.top)
                            && std::isfinite(rect.right) && std::isfinite(rect.bottom);
    if (!isLoaded() || !context || !finiteRect || rect.isEmpty() || !context->beginCairo())
        return;
    const double l = edgeWidth(offsets.left, w), r = edgeWidth(offsets.right, w - l);
    const double t = edgeWidth(offsets.top, h), b = edgeWidth(offsets.bottom, h - t);
    // Source columns/rows [start, size] and target columns/rows.
    const double srcX[3] = {0, l, w - r}, srcW[3] = {l, w - l - r, r};
    const double srcY[3] = {0, t, h - b}, srcH[3] = {t, h - t - b, b};
    const double dstX[3] = {rect.left, rect.left + l, rect.right - r};
    const double dstW[3] = {l, rect.getWidth() - l - r, r};
    const double dstY[3] = {rect.top, rect.top + t, rect.bottom - b};
    const double dstH[3] = {t, rect.getHeight() - t - b, b};

    // The parts in the pixels of the image drawn at this scale, whole pixels each.
    const double scale = context->getScaleFactor();
    cairo_surface_t* image = getSurface(scale);
    const double density = cairo_image_surface_get_width(image) / w;
    const cairo_filter_t filter = filterFor(scale / density);
    const auto pixel = [density](double logical) {
        return static_cast<int>(std::lround(logical * density));
    };
    cairo_t* cr = context->getCairo();
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const CRect clip(clipLeft, clipTop, clipRight, clipBottom);
    const double opacity = alpha * context->getGlobalAlpha();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            const int x = pixel(srcX[col]), y = pixel(srcY[row]);
            const int partW = pixel(srcX[col] + srcW[col]) - x,
                      partH = pixel(srcY[row] + srcH[row]) - y;
            if (partW <= 0 || partH <= 0 || !(dstW[col] > 0) || !(dstH[row] > 0))
                continue;
            const CRect target(dstX[col], dstY[row], dstX[col] + dstW[col], dstY[row] + dstH[row]);
            CRect visible(target);
            visible.bound(clip);
            if (!visible.isEmpty())
                fillRepeated(cr, image, x, y, partW, partH, density, target, visible, filter,
                             opacity);
        }
    context->endCairo();
}

} // namespace VSTGUI
