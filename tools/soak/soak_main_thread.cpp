// SoakRun on the main thread: program changes, valid, corrupt and saved states,
// host edits, and the pause of the audio thread for a change of sample rate.
#include "soak_run.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace corvale::soak {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Main-thread fault messages past the first 20 are dropped.
constexpr size_t kMaxMainFaults = 20;

// The equaliser's component state: version, sixteen controls, bypass, joystick.
constexpr size_t kStateSize = 8 + 16 * 4 + 2 + 2 * 4;
// State layout: an int64 version at offset 0, sixteen floats at offsets 8 to 68, an int16 bypass
// at 72, and joystick floats at 74 and 78, for 82 bytes in total.
constexpr int kControls = 16;
// Control 15 has the range 0 to 2; every other control has −12 to 12.
constexpr int kGainControl = 15;

// memcpy allows unaligned offsets such as 74 and writes in native byte order. The caller must keep
// at + sizeof(T) within the vector.
template <typename T>
void put(std::vector<char>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

template <typename T>
T get(const std::vector<char>& bytes, size_t at)
{
    T value {};
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

void SoakRun::mainFault(const std::string& message)
{
    if (findings_.mainFaults.size() < kMaxMainFaults)
        findings_.mainFaults.push_back(message);
}

// Returns only once the audio thread has acknowledged the pause, so the caller may reconfigure the
// plug-in with no process call running. It must be followed by resumeAudio, or the audio thread
// waits forever.
void SoakRun::pauseAudio()
{
    state_.store(kPauseRequested, std::memory_order_release);
    while (state_.load(std::memory_order_acquire) != kPaused)
        sleepFor(0.0001);
}

void SoakRun::resumeAudio()
{
    state_.store(kRunning, std::memory_order_release);
}

// The run alternates between the two rates. The change is counted and audio resumes even when
// reactivation fails; the failure is only recorded as a fault.
void SoakRun::changeRate()
{
    pauseAudio();
    plugin_.unprepare();
    const double next = sampleRate_ == kRates[0] ? kRates[1] : kRates[0];
    if (!prepareAt(next))
        mainFault("reactivation at " + std::to_string(next) + " Hz failed: " + error_);
    ++findings_.rateChanges;
    resumeAudio();
}

// Version 1, every control inside its range, bypass on about one time in ten, and both joystick
// axes in [−1, 1).
std::vector<char> SoakRun::randomState()
{
    std::uniform_real_distribution<float> band(-12.0f, 12.0f);
    std::uniform_real_distribution<float> gain(0.0f, 2.0f);
    std::uniform_real_distribution<float> stick(-1.0f, 1.0f);
    std::vector<char> bytes(kStateSize, 0);
    put<int64_t>(bytes, 0, 1);
    for (int i = 0; i < kControls; ++i)
        put<float>(bytes, 8 + 4 * static_cast<size_t>(i),
                   i == kGainControl ? gain(mainRandom_) : band(mainRandom_));
    put<int16_t>(bytes, 8 + 4 * kControls,
                 std::uniform_int_distribution<int>(0, 9)(mainRandom_) == 0 ? 1 : 0);
    put<float>(bytes, 8 + 4 * kControls + 2, stick(mainRandom_));
    put<float>(bytes, 8 + 4 * kControls + 6, stick(mainRandom_));
    return bytes;
}

void SoakRun::loadRandomState()
{
    ++findings_.stateLoads;
    if (!plugin_.setState(randomState()))
        mainFault("a valid state was refused: " + plugin_.error());
}

// Half the time the state is truncated to between 0 and 81 bytes. Otherwise field 0–17 picks a
// control or a joystick axis: field 16 lands at offset 74 and field 17 at offset 78. Even fields
// get NaN and odd fields get infinity.
void SoakRun::loadCorruptState()
{
    std::vector<char> bytes = randomState();
    if (std::uniform_int_distribution<int>(0, 1)(mainRandom_) == 0)
    {
        bytes.resize(std::uniform_int_distribution<size_t>(0, kStateSize - 1)(mainRandom_));
    }
    else
    {
        const size_t field = std::uniform_int_distribution<size_t>(0, kControls + 1)(mainRandom_);
        const size_t at = field < kControls ? 8 + 4 * field
                                            : 8 + 4 * kControls + 2 + 4 * (field - kControls);
        put<float>(bytes, at,
                   field % 2 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                  : std::numeric_limits<float>::infinity());
    }
    // Accepting a corrupt state is the fault; refusing it is the expected result.
    if (plugin_.setState(bytes))
    {
        mainFault("a corrupt state of " + std::to_string(bytes.size()) + " bytes was accepted");
        return;
    }
    ++findings_.corruptStatesRefused;
}

// Only the first problem found in a save is reported. The negated range test also rejects NaN, and
// the size check comes first, so later reads stay within the bytes.
void SoakRun::saveAndCheckState()
{
    ++findings_.stateSaves;
    std::vector<char> bytes;
    std::string problem;
    if (!plugin_.getState(bytes))
        problem = "the state could not be saved: " + plugin_.error();
    else if (bytes.size() != kStateSize)
        problem = "a saved state has " + std::to_string(bytes.size()) + " bytes";
    for (int i = 0; problem.empty() && i < kControls; ++i)
    {
        const float v = get<float>(bytes, 8 + 4 * static_cast<size_t>(i));
        const float low = i == kGainControl ? 0.0f : -12.0f;
        const float high = i == kGainControl ? 2.0f : 12.0f;
        if (!(v >= low && v <= high))
            problem = "control " + std::to_string(i) + " was saved as " + std::to_string(v);
    }
    if (problem.empty())
    {
        const int16_t bypass = get<int16_t>(bytes, 8 + 4 * kControls);
        const float x = get<float>(bytes, 8 + 4 * kControls + 2);
        const float y = get<float>(bytes, 8 + 4 * kControls + 6);
        if (bypass != 0 && bypass != 1)
            problem = "bypass was saved as " + std::to_string(bypass);
        else if (!(std::fabs(x) <= 1.0f) || !(std::fabs(y) <= 1.0f))
            problem = "the joystick was saved as " + std::to_string(x) + ", " + std::to_string(y);
    }
    if (!problem.empty())
        mainFault(problem);
}

// The roll decides the action: 0–34 a program change to one of programs 0–15, 35–59 a valid state,
// 60–64 a corrupt state, 65–79 a save and check, and 80–99 a host edit of a random automatable
// parameter.
void SoakRun::mainAction()
{
    const int roll = std::uniform_int_distribution<int>(0, 99)(mainRandom_);
    if (roll < 35)
    {
        ++findings_.programChanges;
        if (!plugin_.selectProgram(std::uniform_int_distribution<int>(0, 15)(mainRandom_)))
            mainFault("a program change failed: " + plugin_.error());
    }
    else if (roll < 60)
    {
        loadRandomState();
    }
    else if (roll < 65)
    {
        loadCorruptState();
    }
    else if (roll < 80)
    {
        saveAndCheckState();
    }
    else
    {
        ++findings_.hostEdits;
        const auto& p = automatable_[std::uniform_int_distribution<size_t>(
            0, automatable_.size() - 1)(mainRandom_)];
        if (!plugin_.setParameter(p.id,
                                  std::uniform_real_distribution<double>(0.0, 1.0)(mainRandom_)))
            mainFault("a host edit failed: " + plugin_.error());
    }
}

} // namespace corvale::soak
