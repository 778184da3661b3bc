#include "gui/canimknob.h"

#include "gui/cairo/cbitmap.h"

#include <cmath>
#include <cstdint>

namespace VSTGUI {

CAnimKnob::CAnimKnob(const CRect& r, IControlListener* l, int32_t t, CBitmap* backgroundBitmap,
                     const CPoint& o)
    : CKnob(r, l, t, nullptr, nullptr, o)
{
    setBackground(backgroundBitmap);
}

CAnimKnob::CAnimKnob(const CRect& r, IControlListener* l, int32_t t, int32_t n, double h,
                     CBitmap* backgroundBitmap, const CPoint& o)
    : CKnob(r, l, t, nullptr, nullptr, o), subPixmaps(n), heightOfOneImage(h)
{
    CView::setBackground(backgroundBitmap);
}

void CAnimKnob::setHeightOfOneImage(double h)
{
    heightOfOneImage = h;
    updateSubPixmaps();
    setDirty(true);
}

void CAnimKnob::setBackground(CBitmap* bitmap)
{
    CKnob::setBackground(bitmap);
    updateSubPixmaps();
}

void CAnimKnob::setViewSize(const CRect& rect, bool invalidate)
{
    CKnob::setViewSize(rect, invalidate);
    if (heightOfOneImage <= 0)
        updateSubPixmaps();
}

void CAnimKnob::updateSubPixmaps()
{
    CBitmap* bitmap = getBackground();
    const double h = imageHeight();
    if (!bitmap || !(h > 0))
        return;
    // A fraction of a pixel per image would make more images than an int holds.
    const double frames = std::floor(bitmap->getHeight() / h);
    subPixmaps = frames < INT32_MAX ? static_cast<int32_t>(frames) : INT32_MAX;
}

double CAnimKnob::getFrameOffset() const
{
    const double h = imageHeight();
    if (!(h > 0) || !std::isfinite(h) || subPixmaps < 2)
        return 0.0;
    float n = getValueNormalized();
    if (inverseBitmap)
        n = 1.f - n;
    // The frame's top, rounded down to a multiple of the whole image height. In doubles:
    // fractional and huge heights do not fit the integers this is usually written with.
    double y = std::floor(n * h * (subPixmaps - 1));
    const double wholeHeight = std::floor(h);
    if (wholeHeight >= 1.0)
        y -= std::fmod(y, wholeHeight);
    return y > 0.0 ? y : 0.0;
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (CBitmap* bitmap = getDrawBackground())
        bitmap->draw(context, size, CPoint(0, getFrameOffset()));
    setDirty(false);
}

} // namespace VSTGUI
