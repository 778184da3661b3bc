// The repaint benchmarks' measuring loop: the whole of `frame` drawn into an image
// surface of its size at `scale`, once per iteration, as a window repaints it.
#pragma once

#include "gui/cframe.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>

inline void measureWholeRepaint(benchmark::State& state, VSTGUI::CFrame& frame, double scale)
{
    frame.setScaleFactor(scale);
    const VSTGUI::CRect all(0, 0, frame.getWidth(), frame.getHeight());
    const int width = static_cast<int>(std::lround(all.getWidth() * scale));
    const int height = static_cast<int>(std::lround(all.getHeight() * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    for (auto _ : state)
    {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        frame.platformDrawRect(cr, all);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_surface_destroy(surface);
    state.SetLabel(std::to_string(static_cast<int>(all.getWidth())) + "x" +
                   std::to_string(static_cast<int>(all.getHeight())) + " at scale " +
                   std::to_string(scale).substr(0, 3));
}
