// SoakRun: loading the plug-in, measuring the output bound, and the run itself:
// the audio thread started beside the main thread's loop of actions and rate
// changes, then stopped, and the state checked once more after deactivation.
#include "soak_run.h"
#include "allocation_counter.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace corvale::soak {

using namespace Steinberg;
using namespace Steinberg::Vst;

void SoakRun::sleepFor(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

SoakRun::SoakRun(const SoakOptions& options)
    : options_(options),
      audioRandom_(options.seed * 2 + 1),
      mainRandom_(options.seed * 2 + 2),
      signal_(options.seed)
{
    for (int c = 0; c < 2; ++c)
    {
        input_[c].assign(kMaxBlock, 0.0f);
        output_[c].assign(kMaxBlock, 0.0f);
    }
}

bool SoakRun::fail(const std::string& message)
{
    error_ = message;
    return false;
}

bool SoakRun::load()
{
    const uint64_t before = AllocationCounter::count();
    bool loaded = false;
    {
        CountAllocations counting;
        loaded = plugin_.load(options_.pluginPath);
    }
    if (!loaded)
        return fail(plugin_.error());
    // The hook must see the module's own allocations, or a clean count means nothing.
    if (AllocationCounter::count() == before)
        return fail("the allocation hook does not see the plug-in's allocations");

    // Bypass is toggled on its own (any non-zero value switches it on, so random
    // values would keep the plug-in bypassed nearly all the time).
    for (const ParameterInfo& p : plugin_.parameters())
    {
        if ((p.flags & ParameterInfo::kIsReadOnly) != 0)
            continue;
        if ((p.flags & ParameterInfo::kIsBypass) != 0)
        {
            bypassId_ = p.id;
            hasBypass_ = true;
            continue;
        }
        automatable_.push_back(p);
    }
    if (automatable_.empty())
        return fail("the plug-in has no parameters to automate");
    findings_.automated.assign(automatable_.size(), 0);
    findings_.mallocCounted = AllocationCounter::countsMalloc();
    return true;
}

bool SoakRun::prepareAt(double sampleRate)
{
    if (!plugin_.prepare(host::ProcessConfig {sampleRate, kMaxBlock, 2, false}))
        return fail(plugin_.error());
    sampleRate_ = sampleRate;
    return true;
}

// The loudest the plug-in can be: every parameter at the top of its range (all
// bands +12 dB, output gain 2). Its impulse response's absolute sum is the
// most a full-scale input can produce; the bound allows four times that for
// the moments when the filter moves between settings.
bool SoakRun::measureBound()
{
    double worstSum = 0.0;
    for (double rate : kRates)
    {
        if (!prepareAt(rate))
            return false;
        for (const ParameterInfo& p : automatable_)
            if ((p.flags & ParameterInfo::kIsProgramChange) == 0)
                plugin_.setParameter(p.id, 1.0);
        const int total = 4 * kMaxBlock;
        double sum[2] = {0.0, 0.0};
        for (int start = 0; start < total; start += kMaxBlock)
        {
            for (int c = 0; c < 2; ++c)
                std::fill(input_[c].begin(), input_[c].end(), 0.0f);
            if (start == 0)
                input_[0][0] = input_[1][0] = TestSignal::kPeak;
            const float* in[2] = {input_[0].data(), input_[1].data()};
            float* out[2] = {output_[0].data(), output_[1].data()};
            if (!plugin_.process(in, out, kMaxBlock))
                return fail("process failed while measuring the output bound");
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < kMaxBlock; ++i)
                    sum[c] += std::fabs(static_cast<double>(output_[c][static_cast<size_t>(i)]));
        }
        worstSum = std::max({worstSum, sum[0], sum[1]});
    }
    if (!std::isfinite(worstSum) || worstSum <= 0.0)
        return fail("the plug-in's impulse response is silent or not finite");
    findings_.bound = 4.0 * worstSum * TestSignal::kPeak;
    return true;
}

bool SoakRun::run()
{
    if (!load() || !measureBound() || !prepareAt(kRates[0]))
        return false;

    std::thread audio([this] { audioLoop(); });
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    double nextRateChange = options_.rateChangeSeconds;
    std::uniform_real_distribution<double> pause(0.0, 0.002);
    while (elapsed() < options_.seconds)
    {
        if (elapsed() >= nextRateChange)
        {
            changeRate();
            nextRateChange += options_.rateChangeSeconds;
            continue;
        }
        mainAction();
        sleepFor(pause(mainRandom_));
    }
    state_.store(kStopping, std::memory_order_release);
    audio.join();
    findings_.seconds = elapsed();

    plugin_.unprepare();
    saveAndCheckState();
    plugin_.destroy();
    return true;
}

} // namespace corvale::soak
