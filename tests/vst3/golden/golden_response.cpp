/*
 * Measures the module's response the way a host would drive it. measure loads and prepares the
 * bundle, optionally selects a program, and runs silence until the filter settles. It then feeds a
 * unit impulse into both inputs and checks that each channel's captured response ends in exact
 * zeros. Finally it evaluates the magnitude at every frequencyGrid point. format and parse turn
 * lists of Points into the table's text and back, one line per point.
 */
#include "golden_response.h"

#include "host/plugin_instance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace golden {
namespace {

constexpr double kPi = 3.14159265358979323846;
// kSettle (32 blocks) and kWindow (16 blocks) are multiples of this, so the block loops cover
// exactly those sample counts.
constexpr int kBlock = 256;
constexpr int kSettle = 8192;     // a band change is complete after 2238 samples
constexpr int kWindow = 4096;     // latency 127 + 2048 taps, then silence
constexpr int kSilentTail = 1024; // the window's last samples, which must be exactly zero

// |sum h[n] e^(-jwn)| in dB, summed in double precision.
double magnitudeDb(const std::vector<float>& h, double freqHz, double sampleRate)
{
    // Evaluates the transform directly at each frequency, so grid points need not fall on any FFT
    // bin. The 1e-300 floor keeps log10 finite for an all-zero response, giving -6000 dB.
    const double w = 2.0 * kPi * freqHz / sampleRate;
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
    {
        re += static_cast<double>(h[n]) * std::cos(w * static_cast<double>(n));
        im -= static_cast<double>(h[n]) * std::sin(w * static_cast<double>(n));
    }
    return 20.0 * std::log10(std::max(std::hypot(re, im), 1e-300));
}

} // namespace

std::vector<Setting> settings()
{
    std::vector<Setting> all;
    // Two rates times four programs make 8 settings, rate first. make_golden_response writes them
    // in this order.
    for (double rate : {44100.0, 48000.0})
        for (int program : {-1, 8, 12, 15})  // flat, "LL Drums", "MQL Rhythm Guitar HP Shelf", "SYL Piano Bus"
            all.push_back({rate, program});
    return all;
}

std::vector<double> frequencyGrid()
{
    std::vector<double> grid;
    for (int k = 0; k < 60; ++k)
        grid.push_back(20.0 * std::pow(2.0, k / 6.0));
    return grid;
}

bool measure(const std::string& bundlePath, const Setting& setting, ChannelPoints& channels,
             std::string& error)
{
    corvale::host::PluginInstance plugin;
    if (!plugin.load(bundlePath) || !plugin.prepare({setting.sampleRate, kBlock, 2}))
    {
        error = plugin.error();
        return false;
    }
    // Program -1 skips selection and leaves the fresh instance.
    if (setting.program >= 0 && !plugin.selectProgram(setting.program))
    {
        error = "program " + std::to_string(setting.program) + ": " + plugin.error();
        return false;
    }

    std::vector<float> in(kBlock, 0.0f), left(kBlock), right(kBlock);
    // Both inputs share one buffer, so both channels see the same signal. That buffer starts all
    // zero for the settle phase.
    const float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    for (int done = 0; done < kSettle; done += kBlock)
    {
        if (!plugin.process(inputs, outputs, kBlock))
        {
            error = "process failed";
            return false;
        }
    }
    std::array<std::vector<float>, 2> responses;
    for (int done = 0; done < kWindow; done += kBlock)
    {
        // The same buffer is reused, so in[0] must go back to 0 after the first block. Otherwise
        // an impulse would start every block.
        in[0] = done == 0 ? 1.0f : 0.0f;
        if (!plugin.process(inputs, outputs, kBlock))
        {
            error = "process failed";
            return false;
        }
        responses[0].insert(responses[0].end(), left.begin(), left.end());
        responses[1].insert(responses[1].end(), right.begin(), right.end());
    }
    for (size_t c = 0; c < responses.size(); ++c)
    {
        // Checks samples 3072 to 4095. A nonzero one would mean the 4096-sample window cuts the
        // response short and its magnitudes would be wrong.
        for (int n = kWindow - kSilentTail; n < kWindow; ++n)
        {
            if (responses[c][static_cast<size_t>(n)] != 0.0f)
            {
                error = std::string(c == 0 ? "the left" : "the right")
                        + " impulse response outlasts the window at sample " + std::to_string(n);
                return false;
            }
        }
        for (double f : frequencyGrid())
            channels[c].push_back({setting.sampleRate, setting.program, f,
                                   magnitudeDb(responses[c], f, setting.sampleRate)});
    }
    return true;
}

std::string format(const std::vector<Point>& points)
{
    std::string text =
        "# Golden magnitude response of the built module, measured through its VST 3 exports\n"
        "# by tests/vst3/golden/make_golden_response (see golden_response_test.cpp).\n"
        "# Program -1 is a fresh instance (all bands 0 dB, gain 1).\n"
        "# rate program frequency_hz magnitude_db\n";
    char line[128];
    for (const Point& p : points)
    {
        std::snprintf(line, sizeof line, "%.0f %d %.6f %.4f\n", p.sampleRate, p.program, p.freqHz,
                      p.magnitudeDb);
        text += line;
    }
    return text;
}

// Appends to `points` without clearing it. On a malformed line it returns at once and keeps the
// points read so far. Only lines beginning with '#' count as comments, and any fields after the
// fourth are ignored.
bool parse(const std::string& text, std::vector<Point>& points)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        Point p {};
        std::istringstream fields(line);
        if (!(fields >> p.sampleRate >> p.program >> p.freqHz >> p.magnitudeDb))
            return false;
        points.push_back(p);
    }
    return true;
}

} // namespace golden
