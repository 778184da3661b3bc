// Draws the bitmaps of the custom view tests' layout into the folder given as the only
// argument: flat colours, so that a pixel tells which bitmap, frame or LED shows there.
//   kick.png         30 × 40: the released frame (grey) above the pressed one (red)
//   meter-on.png     20 × 100 green, meter-off.png 20 × 100 dark blue
//   needle.png       20 × 80: eight frames of 10 pixels, frame i with red 20 + 30 i
#include "custom_view_colours.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Band
{
    int top;
    int height;
    uint32_t rgb;
};

bool paint(const std::string& path, int width, int height, const std::vector<Band>& bands)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (const Band& b : bands)
    {
        cairo_set_source_rgb(cr, ((b.rgb >> 16) & 0xff) / 255.0, ((b.rgb >> 8) & 0xff) / 255.0,
                             (b.rgb & 0xff) / 255.0);
        cairo_rectangle(cr, 0, b.top, width, b.height);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace corvale::test::colours;
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::vector<Band> needle;
    for (int i = 0; i < kNeedleFrames; ++i)
        needle.push_back({i * kNeedleFrameHeight, kNeedleFrameHeight, needleFrame(i)});
    const bool ok = paint(dir + "kick.png", 30, 40,
                          {{0, 20, kKickReleased}, {20, 20, kKickPressed}})
                    && paint(dir + "meter-on.png", 20, 100, {{0, 100, kMeterOn}})
                    && paint(dir + "meter-off.png", 20, 100, {{0, 100, kMeterOff}})
                    && paint(dir + "needle.png", 20, kNeedleFrames * kNeedleFrameHeight, needle);
    return ok ? 0 : 1;
}
