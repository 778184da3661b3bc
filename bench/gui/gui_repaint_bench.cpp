// The cost of repainting a whole 926 x 213 editor: fifteen slider groups (label,
// fader with track and cap bitmaps, value field), a filmstrip knob group and
// three labels, built from a description whose bitmaps are drawn here with
// cairo and carried as base64 data (with double-resolution versions).
#include "gui/cframe.h"
#include "gui/cslider.h"
#include "gui/ctextedit.h"
#include "gui/uidesc/uidescription.h"
#include "repaint_loop.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

using namespace VSTGUI;

namespace {

// Encodes standard base64: each group of up to three bytes becomes four digits, and '=' pads a
// short last group, so the two bytes "Ma" give v = 0x4D6100 and the output "TWE=".
std::string base64(const std::string& bytes)
{
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        // The third digit is real only when a second byte exists and the fourth only when a third
        // exists, so a one-byte tail ends with "==".
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
    }
    return out;
}

/// Draws a w x h image at `scale` with `paint` (in logical units) and returns it as base64 PNG.
std::string png(int w, int h, int scale, const std::function<void(cairo_t*)>& paint)
{
    // The surface has w·scale by h·scale pixels, and cairo_scale lets `paint` keep drawing in
    // logical units; at scale 2 the 32 x 95 track becomes a 64 x 190 image.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    // The write callback appends each chunk of PNG bytes to `bytes` and always reports success.
    cairo_surface_write_to_png_stream(
        s,
        [](void* c, const unsigned char* d, unsigned int n) {
            static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return base64(bytes);
}

void track(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    // The groove is 4 units wide, from x 14 to 18, and spans y 4 to 91 of the 95-unit bitmap.
    cairo_rectangle(cr, 14, 4, 4, 87);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1);
    // Nine tick pairs sit on either side of the groove at y 7.5, 17.5, … 87.5; the half-unit
    // offset centres each 1-unit line on a pixel row at scale 1.
    for (int i = 0; i <= 8; ++i)
    {
        cairo_move_to(cr, 4, 7.5 + i * 10);
        cairo_line_to(cr, 10, 7.5 + i * 10);
        cairo_move_to(cr, 22, 7.5 + i * 10);
        cairo_line_to(cr, 28, 7.5 + i * 10);
    }
    // All the tick segments build up in one path and are stroked together here.
    cairo_stroke(cr);
}

void cap(cairo_t* cr)
{
    // The gradient runs down the cap's full 15-unit height, from light at the top to dark at the
    // bottom.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 15);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.85, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.45, 0.45);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 2, 1, 28, 13);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, 4, 7.5);
    cairo_line_to(cr, 28, 7.5);
    cairo_stroke(cr);
}

void knobStrip(cairo_t* cr)
{
    // Draws 80 knob frames stacked vertically, 42 units each, which gives 80 × 42 = 3360, the
    // strip height passed in description().
    for (int i = 0; i < 80; ++i)
    {
        // cy is the centre of frame i; the pointer angle goes from 135° for frame 0 to 405° (that
        // is, 45°) for frame 79, a 270° sweep.
        const double cy = i * 42 + 21, a = (135 + 270.0 * i / 79) * M_PI / 180;
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        cairo_arc(cr, 21, cy, 17, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, 21, cy);
        cairo_line_to(cr, 21 + 15 * std::cos(a), cy + 15 * std::sin(a));
        cairo_stroke(cr);
    }
}

std::string description()
{
    std::string xml = "<vstgui-ui-description version=\"1\"><bitmaps>";
    // Each bitmap is embedded twice, once at scale 1 under its own name and once at scale 2 under
    // name#2x.
    auto bitmap = [&](const char* name, int w, int h, void (*paint)(cairo_t*)) {
        xml += std::string("<bitmap name=\"") + name + "\" path=\"" + name + ".png\"><data>" +
               png(w, h, 1, paint) + "</data></bitmap>";
        xml += std::string("<bitmap name=\"") + name + "#2x\" path=\"" + name + "#2x.png\"><data>" +
               png(w, h, 2, paint) + "</data></bitmap>";
    };
    bitmap("track", 32, 95, track);
    bitmap("cap", 32, 15, cap);
    bitmap("knob", 42, 3360, knobStrip);
    xml += "</bitmaps><control-tags>";
    // Defines sixteen tags, p0 to p15; of these, only p15 is used in the templates, by the knob
    // and its value field.
    for (int k = 0; k < 16; ++k)
        xml += "<control-tag name=\"p" + std::to_string(k) + "\" tag=\"" + std::to_string(k) + "\"/>";
    xml += "</control-tags>"
           "<template name=\"Editor\" class=\"CViewContainer\" size=\"926, 213\" "
           "background-color=\"~ GreyCColor\">"
           "<view class=\"CViewContainer\" origin=\"15, 15\" size=\"896, 183\" "
           "background-color=\"~ GreyCColor\">";
    // Fifteen "Group" instances are placed at x = 20 + 50k (20, 70, … 720) inside the inner
    // container.
    for (int k = 0; k < 15; ++k)
        xml += "<view template=\"Group\" origin=\"" + std::to_string(20 + 50 * k) +
               ", 15\"/>";
    xml += "<view class=\"CViewContainer\" origin=\"800, 40\" size=\"75, 82\" transparent=\"true\">"
           "<view class=\"CTextLabel\" origin=\"0, 5\" size=\"75, 15\" title=\"Gain\" "
           "font=\"~ NormalFontSmaller\" font-color=\"~ BlackCColor\" transparent=\"true\"/>"
           "<view class=\"CAnimKnob\" origin=\"16, 22\" size=\"42, 42\" control-tag=\"p15\" "
           "bitmap=\"knob\" height-of-one-image=\"42\"/>"
           "<view class=\"CTextEdit\" origin=\"15, 67\" size=\"45, 15\" control-tag=\"p15\" "
           "font=\"~ NormalFontSmaller\" font-color=\"~ CyanCColor\" back-color=\"~ BlackCColor\" "
           "style-no-frame=\"true\"/></view>"
           "<view class=\"CTextLabel\" origin=\"40, 160\" size=\"100, 16\" title=\"Version 1\" "
           "font-color=\"~ BlackCColor\" transparent=\"true\"/>"
           "<view class=\"CTextLabel\" origin=\"755, 160\" size=\"153, 16\" title=\"Maker\" "
           "font-color=\"~ BlackCColor\" transparent=\"true\"/>"
           "<view class=\"CTextLabel\" origin=\"355, 160\" size=\"100, 16\" title=\"dB\" "
           "font-color=\"~ BlackCColor\" transparent=\"true\"/>"
           "</view></template>"
           "<template name=\"Group\" class=\"CViewContainer\" size=\"75, 136\" transparent=\"true\">"
           "<view class=\"CTextLabel\" origin=\"0, 5\" size=\"75, 15\" title=\"1000\" "
           "font=\"~ NormalFontSmaller\" font-color=\"~ BlackCColor\" transparent=\"true\"/>"
           "<view class=\"CSlider\" origin=\"22, 22\" size=\"32, 95\" bitmap=\"track\" "
           "handle-bitmap=\"cap\" handle-offset=\"-1, 0\" orientation=\"vertical\" "
           "reverse-orientation=\"false\" mode=\"free click\"/>"
           "<view class=\"CTextEdit\" origin=\"15, 121\" size=\"45, 15\" "
           "font=\"~ NormalFontSmaller\" font-color=\"~ CyanCColor\" back-color=\"~ BlackCColor\" "
           "style-no-frame=\"true\"/>"
           "</template></vstgui-ui-description>";
    return xml;
}

void BM_FullRepaint(benchmark::State& state)
{
    // Here the argument is the scale itself, 1 or 2, and is not doubled as in the other repaint
    // benchmarks.
    const double scale = static_cast<double>(state.range(0));
    UIDescription d("bench", description());
    if (!d.parse())
    {
        state.SkipWithError("description does not parse");
        return;
    }
    CView* editor = d.createView("Editor", nullptr);
    if (!editor)
    {
        state.SkipWithError("no editor template");
        return;
    }
    // The frame takes the editor's own size and is given no platform parent, so drawing happens
    // only through platformDrawRect in measureWholeRepaint.
    auto frame = owned(new CFrame(editor->getViewSize(), nullptr));
    frame->addView(editor);
    frame->setScaleFactor(scale);
    int k = 0;
    // `k` counts only sliders, so the 15 faders get the values 0, 1/14, … 1 in visit order; every
    // text field shows the same "+3.25".
    frame->forEachViewRecursive([&](CView* v) {
        if (auto* s = dynamic_cast<CSlider*>(v))
            s->setValue((k++ % 15) / 14.f);
        if (auto* t = dynamic_cast<CTextEdit*>(v))
            t->setText("+3.25");
    });
    // Each iteration then repaints the whole frame into an image surface at this scale.
    measureWholeRepaint(state, *frame, scale);
}

} // namespace

// Registers the benchmark at scale 1 and scale 2, reported in milliseconds per whole repaint.
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
