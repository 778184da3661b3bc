// CBitmap: PNG decoding, drawing at an offset with alpha, the double-resolution
// image at high scale factors, and embedded resources.
#include "gui/cairo/cbitmap.h"
#include "gui/cairo/cdrawcontext.h"
#include "gui/resources/resource_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace VSTGUI;

namespace {

// Flushes first so cairo's pending drawing reaches memory, then reads the 32-bit ARGB32 value of
// device pixel (x, y) at byte offset y * stride + 4 * x. The alpha is in the top byte and the
// colour channels are premultiplied by it.
uint32_t pixel(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, 4);
    return p;
}

// Bits 16 to 23 of an ARGB32 value are red. Since cairo premultiplies, this equals the drawn red
// only where the pixel is fully opaque.
int red(uint32_t p)
{
    return (p >> 16) & 0xFF;
}

} // namespace

TEST(Bitmap, RefusesWhatIsNotAPng)
{
    // Begins with the first four bytes of the PNG signature but holds no valid image, so a check
    // of the header alone must not accept it.
    const unsigned char garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(CBitmap(garbage, sizeof garbage).isLoaded());
    EXPECT_FALSE(CBitmap("not a png at all", 16).isLoaded());
    // A null pointer with zero length also yields an unloaded bitmap.
    EXPECT_FALSE(CBitmap(nullptr, 0).isLoaded());
    // A name that is not in the embedded store.
    EXPECT_FALSE(CBitmap(CResourceDescription("no-such.png")).isLoaded());
    const ResourceBytes strip = findEmbeddedResource("filmstrip.png");
    ASSERT_TRUE(strip);
    // Half the bytes of a valid PNG must fail to load rather than give a partial image.
    EXPECT_FALSE(CBitmap(strip.data, strip.size / 2).isLoaded());  // truncated
    EXPECT_TRUE(CBitmap(strip.data, strip.size).isLoaded());
}

TEST(Bitmap, DrawsItsPixelAtTheOffsetClippedToTheRect)
{
    // The 20 x 200 strip holds ten 20-pixel frames stacked vertically, so frame i starts at y = 20
    // * i.
    CBitmap strip(CResourceDescription("filmstrip.png"));  // frame i: red 20 * i
    ASSERT_TRUE(strip.isLoaded());
    EXPECT_EQ(strip.getSize(), CPoint(20, 200));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 50);
    cairo_t* cr = cairo_create(s);
    {
        CDrawContext context(cr);
        // The offset is the source point drawn at the rect's top-left corner. Here y 60 / 20 gives
        // frame 3, whose red is 60.
        strip.draw(&context, CRect(5, 5, 25, 25), CPoint(0, 60));  // frame 3
        // A 10 x 10 rect from offset y 100 draws part of frame 5 at alpha 0.5, so the alpha there
        // should be about 0.5 * 255 = 127.5.
        strip.draw(&context, CRect(30, 5, 40, 15), CPoint(0, 100), 0.5f);  // frame 5, half opaque
    }
    EXPECT_EQ(red(pixel(s, 5, 5)), 60);
    EXPECT_EQ(red(pixel(s, 24, 24)), 60);
    // Right and bottom edges are exclusive, so (25, 25) lies just outside CRect(5, 5, 25, 25).
    EXPECT_EQ(pixel(s, 25, 25) >> 24, 0u);  // clipped to the rect
    EXPECT_EQ(pixel(s, 4, 5) >> 24, 0u);
    // The tolerance of 1 allows 127.5 to round either way.
    EXPECT_NEAR(static_cast<int>(pixel(s, 35, 10) >> 24), 128, 1);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

TEST(Bitmap, HighResolutionImageIsUsedFromOneAndAHalf)
{
    CBitmap strip(CResourceDescription("filmstrip.png"));
    // The companion image is found by its embedded resource name.
    ASSERT_TRUE(strip.hasHighResolution());  // "filmstrip#2x.png" is embedded too
    for (double scale : {1.0, 1.25, 1.5, 2.0, 3.0})
    {
        // The surface is sized in device pixels. At 1.25, 20 * 1.25 gives 25.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(20 * scale), int(20 * scale));
        cairo_t* cr = cairo_create(s);
        // Scaling user space lets the logical rect (0, 0, 20, 20) fill the whole device surface.
        cairo_scale(cr, scale, scale);
        {
            // Passing the scale lets the bitmap choose between its normal and double-resolution
            // image.
            CDrawContext context(cr, scale);
            strip.draw(&context, CRect(0, 0, 20, 20), CPoint(0, 40));
        }
        const uint32_t p = pixel(s, int(10 * scale), int(10 * scale));
        EXPECT_EQ(red(p), 40) << scale;
        // A green of 200 marks the double-resolution image. It must appear at 1.5, 2 and 3 but not
        // at 1 or 1.25, while red 40 in both images shows the same frame 2.
        EXPECT_EQ(((p >> 8) & 0xFF) == 200, scale >= 1.5) << scale;
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    // A companion that is not exactly twice the size is refused.
    const ResourceBytes other = findEmbeddedResource("track.png");
    // These bytes are refused, so the call returns false.
    EXPECT_FALSE(strip.addHighResolution(other.data, other.size));
}

namespace {

/// A 6 x 3 PNG: a red column at each end, and between them columns white, black, white,
/// black, so that repeating the middle and stretching it look different.
std::vector<unsigned char> stripedPng()
{
    // Draws the image with cairo, one 1-pixel-wide column per loop step.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 6, 3);
    cairo_t* cr = cairo_create(s);
    for (int x = 0; x < 6; ++x)
    {
        const bool end = x == 0 || x == 5;
        // Odd columns are white and even ones black: x 1 and 3 are white, x 2 and 4 black.
        const double grey = x % 2 ? 1.0 : 0.0;
        cairo_set_source_rgb(cr, end ? 1.0 : grey, end ? 0.0 : grey, end ? 0.0 : grey);
        cairo_rectangle(cr, x, 0, 1, 3);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    // The captureless lambda converts to cairo's write function pointer. It appends each chunk to
    // the vector and always reports success.
    cairo_surface_write_to_png_stream(
        s,
        [](void* out, const unsigned char* data, unsigned int length) {
            auto* bytes = static_cast<std::vector<unsigned char>*>(out);
            bytes->insert(bytes->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(s);
    return png;
}

} // namespace

TEST(NinePartBitmap, RepeatsEdgesAndMiddleFromTheirCorner)
{
    const std::vector<unsigned char> png = stripedPng();
    // One-pixel left and right parts keep the red end columns fixed. The top and bottom parts are
    // empty.
    CNinePartTiledBitmap bitmap(png.data(), png.size(), {1, 0, 1, 0});
    ASSERT_TRUE(bitmap.isLoaded());
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 5);
    cairo_t* cr = cairo_create(s);
    {
        CDrawContext context(cr);
        // Width 31 leaves red at x 2 and x 32 and 29 middle pixels (x 3 to 31). These repeat the 4
        // middle columns from the left, starting with white, instead of stretching them.
        bitmap.draw(&context, CRect(2, 1, 33, 4)); // 29 pixels between the ends
    }
    EXPECT_EQ(pixel(s, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(s, 32, 2), 0xFFFF0000u);
    for (int x = 3; x < 32; ++x)
        EXPECT_EQ(pixel(s, x, 2), (x - 3) % 2 == 0 ? 0xFFFFFFFFu : 0xFF000000u) << "x " << x;
    // x 1 lies left of the target, x 33 is at its exclusive right edge and y 0 is above its top.
    EXPECT_EQ(pixel(s, 1, 2) >> 24, 0u);
    EXPECT_EQ(pixel(s, 33, 2) >> 24, 0u);
    EXPECT_EQ(pixel(s, 10, 0) >> 24, 0u);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

TEST(NinePartBitmap, OddSizesAndEdgesDrawOnlyWhatTheClipShows)
{
    const ResourceBytes nine = findEmbeddedResource("ninepart.png"); // 9 x 9: red corners,
    ASSERT_TRUE(nine);                                               // green edges, blue middle
    // A NaN edge width, used in the cases below.
    const double nan = std::nan("");
    const struct
    {
        const char* what;
        CNinePartTiledDescription edges;
        CRect target;
        uint32_t centre; // the pixel at (10, 10)
    } cases[] = {
        {"plain", {3, 3, 3, 3}, CRect(0, 0, 20, 20), 0xFF0000FFu},
        {"a middle of a ten-millionth of a pixel", {4.5, 3, 4.4999999, 3}, CRect(0, 0, 20, 20), 0u},
        {"a huge target", {3, 3, 3, 3}, CRect(-1e9, -1e9, 1e9, 1e9), 0xFF0000FFu},
        {"a fractional target", {3, 3, 3, 3}, CRect(0.25, 0.5, 19.75, 19.5), 0xFF0000FFu},
        {"edges wider than the bitmap", {20, 20, 20, 20}, CRect(0, 0, 20, 20), 0u},
        {"negative and NaN edges", {-3, nan, 3, 3}, CRect(0, 0, 20, 20), 0xFF0000FFu},
        {"an infinite target", {3, 3, 3, 3}, CRect(0, 0, INFINITY, 20), 0u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CNinePartTiledBitmap bitmap(nine.data, nine.size, c.edges);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
        cairo_t* cr = cairo_create(s);
        {
            CDrawContext context(cr);
            bitmap.draw(&context, c.target);
        }
        // A centre of 0 means the case only checks that drawing returns.
        if (c.centre)
        {
            EXPECT_EQ(pixel(s, 10, 10), c.centre);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}

TEST(Resources, LookupIsByExactName)
{
    const std::vector<std::string> names = embeddedResourceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "test.uidesc"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "filmstrip#2x.png"), names.end());
    // Lookup is case-sensitive and does not trim spaces.
    EXPECT_FALSE(findEmbeddedResource("TEST.UIDESC"));
    EXPECT_FALSE(findEmbeddedResource("test.uidesc "));
    const ResourceBytes uidesc = findEmbeddedResource("test.uidesc");
    ASSERT_TRUE(uidesc);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(uidesc.data), 5), "<?xml");
    // A numeric id maps to "bmp", five zero-padded digits and ".png": 42 gives "bmp00042.png".
    EXPECT_EQ(CResourceDescription(42).getName(), "bmp00042.png");
}
