// SoakRun on the audio thread: random blocks with random sample-accurate
// automation, bypass toggles and notes, each process call timed and its
// allocations counted, every output sample checked against the bound.
#include "soak_run.h"
#include "allocation_counter.h"

#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <cmath>

namespace corvale::soak {

using namespace Steinberg;
using namespace Steinberg::Vst;

void SoakRun::audioLoop()
{
    for (;;)
    {
        const int state = state_.load(std::memory_order_acquire);
        if (state == kStopping)
            return;
        if (state == kPauseRequested)
        {
            state_.store(kPaused, std::memory_order_release);
            while (state_.load(std::memory_order_acquire) == kPaused)
                sleepFor(0.0002);
            continue;
        }
        processBlock();
    }
}

// Each of the four ranges is picked a quarter of the time, so about one block in four is 16 frames
// or fewer.
int SoakRun::randomBlockSize()
{
    // All sizes, with the small ones that hosts use for sample-accurate splits
    // as likely as the large ones of offline rendering.
    switch (std::uniform_int_distribution<int>(0, 3)(audioRandom_))
    {
    case 0:
        return std::uniform_int_distribution<int>(1, 16)(audioRandom_);
    case 1:
        return std::uniform_int_distribution<int>(17, 256)(audioRandom_);
    case 2:
        return std::uniform_int_distribution<int>(257, 1024)(audioRandom_);
    default:
        return std::uniform_int_distribution<int>(1025, kMaxBlock)(audioRandom_);
    }
}

// Requires at least one automatable parameter (load refuses otherwise) and frames ≥ 1. The number
// of parameters is geometric with p = 0.4: none in 40% of blocks, 1.5 on average, never more than
// 8. The same parameter can be drawn twice in one block.
void SoakRun::automate(int frames)
{
    host::ParameterChanges& changes = plugin_.inputParameterChanges();
    std::uniform_int_distribution<size_t> which(0, automatable_.size() - 1);
    std::uniform_int_distribution<int> offset(0, frames - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int parameters = std::min(std::geometric_distribution<int>(0.4)(audioRandom_), 8);
    for (int k = 0; k < parameters; ++k)
    {
        const size_t index = which(audioRandom_);
        const int points = std::uniform_int_distribution<int>(1, 4)(audioRandom_);
        int at[4];
        // This is an insertion sort: draws of 7, 2 and 5 leave at = {2, 5, 7}. Equal offsets can
        // occur.
        for (int p = 0; p < points; ++p) // drawn into frame order
        {
            const int frame = offset(audioRandom_);
            int q = p;
            for (; q > 0 && at[q - 1] > frame; --q)
                at[q] = at[q - 1];
            at[q] = frame;
        }
        for (int p = 0; p < points; ++p)
        {
            // Mostly in range, some at the ends, a few that a careless host sends.
            const int kind = percent(audioRandom_);
            // Kind 0–1 gives 0.0, kind 2–4 gives 1.0, and kind 5–7 maps the draw to [−1, 2),
            // partly outside the normalised range. The remaining 92% stay in [0, 1).
            double value = unit(audioRandom_);
            if (kind < 5)
                value = kind < 2 ? 0.0 : 1.0;
            else if (kind < 8)
                value = 3.0 * value - 1.0;
            changes.addChange(automatable_[index].id, at[p], value);
        }
        findings_.automated[index] = 1;
        findings_.automationPoints += static_cast<uint64_t>(points);
    }
    // Bypassed for stretches of about ten blocks, about one block in ten.
    if (hasBypass_ && percent(audioRandom_) < (bypassOn_ ? 10 : 1))
    {
        bypassOn_ = !bypassOn_;
        changes.addChange(bypassId_, offset(audioRandom_), bypassOn_ ? 1.0 : 0.0);
        ++findings_.bypassToggles;
    }
}

// Adds one note-on and its note-off for the same pitch, with the note-off at or after the note-on
// inside this block. noteId −1 leaves the notes unidentified.
void SoakRun::addNotes(int frames)
{
    std::uniform_int_distribution<int> offset(0, frames - 1);
    std::uniform_int_distribution<int> pitch(24, 96);
    const int on = offset(audioRandom_);
    const int off = std::uniform_int_distribution<int>(on, frames - 1)(audioRandom_);
    Event e {};
    e.type = Event::kNoteOnEvent;
    e.sampleOffset = on;
    e.noteOn.pitch = static_cast<int16>(pitch(audioRandom_));
    e.noteOn.velocity = 0.8f;
    e.noteOn.noteId = -1;
    plugin_.inputEvents().addEvent(e);
    // The pitch is saved because e is reset before the note-off is built.
    const int16 p = e.noteOn.pitch;
    e = Event {};
    e.type = Event::kNoteOffEvent;
    e.sampleOffset = off;
    e.noteOff.pitch = p;
    e.noteOff.noteId = -1;
    plugin_.inputEvents().addEvent(e);
    findings_.noteEvents += 2;
}

// Every occurrence adds to count, but only the first one's details are kept. The block number is
// the zero-based index of the current block, because blocks is incremented after the checks.
void SoakRun::note(AudioFault& fault, int frame, int channel, double value, int frames)
{
    if (fault.count++ != 0)
        return;
    fault.block = findings_.blocks;
    fault.frame = frame;
    fault.channel = channel;
    fault.value = value;
    fault.blockSize = frames;
    fault.sampleRate = sampleRate_;
}

// Each kind of fault is noted at most once per block, so the fault's count is a number of blocks,
// not of samples. Non-finite samples are skipped before the magnitude, so largestOutput holds
// finite values only.
void SoakRun::checkOutput(int frames)
{
    bool nonFinite = false;
    bool overBound = false;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
        {
            const double y = output_[c][static_cast<size_t>(i)];
            if (!std::isfinite(y))
            {
                if (!nonFinite)
                    note(findings_.nonFinite, i, c, y, frames);
                nonFinite = true;
                continue;
            }
            const double magnitude = std::fabs(y);
            findings_.largestOutput = std::max(findings_.largestOutput, magnitude);
            if (magnitude > findings_.bound && !overBound)
            {
                note(findings_.overBound, i, c, y, frames);
                overBound = true;
            }
        }
}

// The input, automation and notes are all queued before process, so they apply to this block.
// About 5% of blocks carry notes.
void SoakRun::processBlock()
{
    const int frames = randomBlockSize();
    signal_.fill(input_[0].data(), input_[1].data(), frames, sampleRate_);
    automate(frames);
    if (std::uniform_int_distribution<int>(0, 99)(audioRandom_) < 5)
        addNotes(frames);

    const float* in[2] = {input_[0].data(), input_[1].data()};
    float* out[2] = {output_[0].data(), output_[1].data()};
    const uint64_t allocationsBefore = AllocationCounter::count();
    const Clock::time_point start = Clock::now();
    bool processed = false;
    {
        // Counting covers the process call only, so the tool's own work in this block adds
        // nothing.
        CountAllocations counting;
        processed = plugin_.process(in, out, frames);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t allocations = AllocationCounter::count() - allocationsBefore;

    if (!processed)
        note(findings_.processFailed, 0, 0, 0.0, frames);
    if (allocations > 0)
    {
        note(findings_.allocations, 0, 0, static_cast<double>(allocations), frames);
        findings_.allocationsInProcess += allocations;
    }
    checkOutput(frames);

    // The block's budget is frames / rate, so the fraction is seconds × rate / frames. For 512
    // frames at 44100 Hz the budget is 11.6 ms, and a 1.16 ms call gives 0.1.
    const double fraction = seconds * sampleRate_ / frames;
    findings_.all.record(fraction);
    // The timing also goes into one size class: under 64 frames, under 512, or larger.
    if (frames < 64)
        findings_.small.record(fraction);
    else if (frames < 512)
        findings_.medium.record(fraction);
    else
        findings_.large.record(fraction);
    ++findings_.blocks;
    findings_.frames += static_cast<uint64_t>(frames);
    if (sampleRate_ == kRates[0])
        ++findings_.blocksAt44k;
    else
        ++findings_.blocksAt96k;
}

} // namespace corvale::soak
