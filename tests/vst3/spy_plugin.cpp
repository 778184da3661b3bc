/*
 * Builds a test plug-in whose controls, presets and flags come from a shared configuration, and
 * records what the wrapper sends it. spyConfig holds one static SpyConfig that createPlugIn reads
 * at construction time, so a test must change it before the plug-in is created; later changes do
 * not reach an existing instance. The constructor registers the controls in Position order, fills
 * every preset slot, and only then calls buildControlTable. The processing, control, editor, host
 * and MIDI callbacks each append to public record fields and return success, so tests inspect
 * those fields afterwards.
 */
#include "spy_plugin.h"

#include "framework/plugin_interfaces.h"

#include <cstdio>
#include <xmmintrin.h>

SpyConfig& spyConfig()
{
    // Function-local static: created on the first call and shared by every later call, so settings
    // carry over from one plug-in instance to the next.
    static SpyConfig config;
    return config;
}

CPlugIn* createPlugIn()
{
    // Each call reads the configuration as it stands at that moment.
    return new SpyPlugIn(spyConfig());
}

namespace {

// Fills the fields every control shares: a normal control with two decimals of precision. Callers
// override the type, precision and bindings afterwards.
CControlDescriptor control(uint32_t id, const char* name, int32_t dataType, float min, float max)
{
    CControlDescriptor d;
    d.controlType = kControlTypeNormal;
    d.controlId = id;
    d.name = name;
    d.dataType = dataType;
    d.minValue = min;
    d.maxValue = max;
    d.precision = 2;
    return d;
}

} // namespace

SpyPlugIn::SpyPlugIn(const SpyConfig& config)
{
    m_fLatencySamples = config.latencySamples;
    m_fTailTimeMs = config.tailMs;
    m_bInfiniteTail = config.infiniteTail;
    m_bNoAudioInput = config.instrument;
    m_bProcessBuffers = config.processBuffers;
    m_bForwardAllMidi = config.forwardAllMidi;
    // Stored as 1 or 0. When set, processFrame reads update queues for Band and Gain if they are
    // present.
    m_bSampleAccurate = config.sampleAccurate ? 1 : 0;
    m_nAutomationGranularity = 1;
    for (int b = 0; b < 3; ++b)
        m_pszButtonNames[b] = config.buttonNames[b];

    // Each control id is its Position plus 10: Band is 10, Freq is 16 and the pads are 17 to 25.
    // Each control binds a member through its typed pointer field.
    CControlDescriptor d = control(10, "Band", kDataFloat, -12.0f, 12.0f);
    d.units = "dB";
    d.floatVariable = &band;
    m_controls.append(d);

    // Assigning a fresh descriptor clears everything set for the previous control, such as Band's
    // units.
    d = control(11, "Gain", kDataFloat, 0.0f, 2.0f);
    d.floatVariable = &gain;
    d.midiControlEnabled = true;
    d.midiControlNumber = 20;
    m_controls.append(d);

    d = control(12, "Steps", kDataInt, 0.0f, 10.0f);
    d.precision = 3;
    d.intVariable = &steps;
    d.midiControlEnabled = true;
    d.midiControlNumber = 7;  // the fixed volume mapping wins
    m_controls.append(d);

    d = control(13, "Switch", kDataUInt, 0.0f, 1.0f);
    d.enumString = "SWITCH_OFF,SWITCH_ON";
    d.uintVariable = &toggle;
    m_controls.append(d);

    // The meter binds both its meter pointer and its float pointer to the same member.
    d = control(14, "Meter", kDataFloat, 0.0f, 1.0f);
    d.controlType = kControlTypeMeter;
    d.meterVariable = &meter;
    d.floatVariable = &meter;
    m_controls.append(d);

    d = control(15, "Hidden", kDataFloat, 0.0f, 1.0f);
    // A control type that is neither normal nor meter. The header describes it as a type that is
    // not published.
    d.controlType = 101;
    d.floatVariable = &hidden;
    m_controls.append(d);

    d = control(16, "Freq", kDataDouble, 20.0f, 20000.0f);
    d.logScale = true;
    d.doubleVariable = &logValue;
    m_controls.append(d);

    // Fills positions kPad to kCount minus one, which is nine pads, bringing the list to sixteen.
    // The index pads[p - kPad] maps position 7 to pads[0].
    for (uint32_t p = kPad; p < kCount; ++p)
    {
        d = control(p + 10, "Pad", kDataFloat, -1.0f, 1.0f);
        d.floatVariable = &pads[p - kPad];
        m_controls.append(d);
    }

    static const char* const kNames[] = {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"};
    // Names only the first presetCount slots, capped at the eight entries of kNames. With
    // presetCount 5, slots 0 to 4 are named.
    for (int s = 0; s < config.presetCount && s < 8; ++s)
        m_pszPresetNames[s] = kNames[s];
    // In slot s, each control takes step s % 5 of five evenly spaced values from min to max. For
    // Band (-12..12), slots 0 to 4 give -12, -6, 0, 6 and 12, and slot 5 starts again at -12.
    for (int32_t p = 0; p < m_controls.count(); ++p)
    {
        CControlDescriptor* c = m_controls.at(p);
        for (int s = 0; s < CPlugIn::kPresetSlots; ++s)
            c->presetValues[s] = c->minValue + (c->maxValue - c->minValue) * (s % 5) / 4.0;
    }
    // The joystick axes get linear presets of their own. Slot 3, for example, gives X 0.3 and Y
    // -0.15.
    for (int s = 0; s < CPlugIn::kPresetSlots; ++s)
    {
        m_joystickX.presetValues[s] = 0.1 * s;
        m_joystickY.presetValues[s] = -0.05 * s;
    }
    // Runs last because the table is built from the finished m_controls list.
    buildControlTable();
}

bool SpyPlugIn::processFrame(const float* input, float* output, uint32_t numIn, uint32_t)
{
    ++frames;
    // Captures MXCSR, the SSE control and status register, so a test can check the floating-point
    // mode in force while a frame is processed.
    csrDuringFrame = _mm_getcsr();
    frameChannels.push_back(numIn);
    // Writes only numIn output channels. An instrument writes the constant tone; an effect doubles
    // each input sample.
    for (uint32_t c = 0; c < numIn; ++c)
        output[c] = m_bNoAudioInput ? kInstrumentTone : input[c] * 2.0f;
    double v = 0.0;
    // The queue may be null. Each frame reads at most one value, so bandRamp grows by one entry
    // per frame while values remain.
    IParamUpdateQueue* queue = m_controls.at(kBand)->paramUpdateQueue;
    if (queue != nullptr && queue->nextValue(v))
        bandRamp.push_back(v);
    IParamUpdateQueue* gainQueue = m_controls.at(kGain)->paramUpdateQueue;
    if (gainQueue != nullptr && gainQueue->nextValue(v))
        gainRamp.emplace_back(frames - 1, v);
    return true;
}

bool SpyPlugIn::processBuffers(float** inputs, float** outputs, uint32_t channels, uint32_t n)
{
    // Counts calls and processes whole channel buffers the same way as processFrame. It leaves the
    // frame records and the update queues untouched.
    ++bufferCalls;
    for (uint32_t c = 0; c < channels; ++c)
        for (uint32_t i = 0; i < n; ++i)
            outputs[c][i] = m_bNoAudioInput ? kInstrumentTone : inputs[c][i] * 2.0f;
    return true;
}

bool SpyPlugIn::controlChanged(uint32_t controlId)
{
    changed.push_back(controlId);
    return true;
}

intptr_t SpyPlugIn::receiveEditorMessage(EditorMessage* message)
{
    // Records the kind and the tag in two parallel vectors, one entry each per message.
    editorKinds.push_back(message->kind);
    editorTags.push_back(message->parameterTag);
    return 0;
}

void SpyPlugIn::receiveHostMessage(uint32_t kind, HostMessage* message)
{
    // Keeps only the latest event-list pointer, not a copy of the list.
    if (kind == kMidiEventList)
        eventList = message->midiEventList;
    if (kind == kTransport)
    {
        // Transport messages without host info are counted instead of stored, so tests can tell
        // the two cases apart.
        if (message->hostInfo != nullptr)
            transport.push_back(*message->hostInfo);
        else
            ++transportWithoutInfo;
    }
    // Forwarded to the base class after recording, so the framework still handles every message.
    CPlugIn::receiveHostMessage(kind, message);
}

namespace {
std::string describe(const char* what, long a, long b, long c, int frame)
{
    // snprintf truncates any text longer than 95 characters instead of overflowing the buffer.
    char text[96];
    std::snprintf(text, sizeof text, "%s %ld %ld %ld @%d", what, a, b, c, frame);
    return text;
}
} // namespace

bool SpyPlugIn::noteOn(uint32_t channel, uint32_t note, uint32_t velocity)
{
    // frames is the number of processFrame calls so far, so an event that arrives before the first
    // frame is tagged @0.
    midi.push_back(describe("noteOn", channel, note, velocity, frames));
    return true;
}

bool SpyPlugIn::noteOff(uint32_t channel, uint32_t note, uint32_t velocity, bool all)
{
    midi.push_back(describe(all ? "allNotesOff" : "noteOff", channel, note, velocity, frames));
    return true;
}

bool SpyPlugIn::modWheel(uint32_t channel, uint32_t value)
{
    midi.push_back(describe("modWheel", channel, value, 0, frames));
    return true;
}

bool SpyPlugIn::pitchBend(uint32_t channel, int32_t value, float normalized)
{
    // The normalised bend is scaled by 1000 and truncated: 0.5 becomes 500 and -0.25 becomes -250.
    midi.push_back(describe("pitchBend", channel, value, static_cast<long>(normalized * 1000), frames));
    return true;
}

bool SpyPlugIn::rawMidiMessage(uint32_t channel, uint32_t status, uint32_t d1, uint32_t d2)
{
    // Packs both data bytes into one number: d1 64 and d2 127 give 64127.
    midi.push_back(describe("raw", channel, status, d1 * 1000 + d2, frames));
    return true;
}
