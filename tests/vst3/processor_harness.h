// ProcessorHarness: a Processor built around a SpyPlugIn and driven through its
// VST 3 interfaces the way a host drives it, with preallocated blocks.
#pragma once

#include "spy_plugin.h"
#include "vst3/processor.h"

#include "host/component_handler.h"
#include "host/event_list.h"
#include "host/parameter_changes.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <vector>

namespace Vst = Steinberg::Vst;

// Destruction runs the body first, while every member is still alive, then the members in reverse
// order, so the processor is released before the handler and the host it was initialised with.
class ProcessorHarness
{
public:
    static constexpr int kMaxBlock = 256;

    /// Creates and initialises; activates (44.1 kHz, stereo) unless told not to.
    explicit ProcessorHarness(bool activate = true, int channelCount = 2)
    : handler(Steinberg::owned(new corvale::host::ComponentHandler())),
      processor(Steinberg::owned(new Vst::Rive2ZOD3::Processor())),
      channels(channelCount)
    {
        // The host is passed by address; no reference is handed over, so it must outlive the
        // processor.
        processor->initialize(&host);
        processor->setComponentHandler(handler);
        for (auto& b : input)
            b.assign(kMaxBlock, 0.0f);
        for (auto& b : output)
            b.assign(kMaxBlock, 0.0f);
        // Tests that pass false call activate themselves, for example to choose another rate or to
        // set spy flags first.
        if (activate)
            this->activate(44100.0);
    }

    ~ProcessorHarness()
    {
        processor->setActive(false);
        processor->terminate();
    }

    void activate(double rate)
    {
        Vst::SpeakerArrangement arr = channels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
        // A spy without audio input gets only the output bus, so the harness never offers an input
        // arrangement it would refuse.
        if (spy().m_bNoAudioInput)
            processor->setBusArrangements(nullptr, 0, &arr, 1);
        else
            processor->setBusArrangements(&arr, 1, &arr, 1);
        // Blocks given to process must not exceed kMaxBlock, the length of the preallocated
        // channel vectors.
        Vst::ProcessSetup setup {Vst::kRealtime, Vst::kSample32, kMaxBlock, rate};
        // The results of setupProcessing and setActive are not checked here; tests that need them
        // call the processor directly.
        processor->setupProcessing(setup);
        processor->setActive(true);
    }

    // Assumes the plug-in object is a SpyPlugIn; the cast is unchecked.
    SpyPlugIn& spy() { return *static_cast<SpyPlugIn*>(processor->plugInObject()); }

    /// One block of n samples from input into output, with the pending changes
    /// and events; both are cleared afterwards.
    Steinberg::tresult process(int n, Vst::ProcessContext* context = nullptr)
    {
        // Both channels are always passed; with a mono layout numChannels is 1, so only the first
        // pointer should be read.
        float* in[2] = {input[0].data(), input[1].data()};
        float* out[2] = {output[0].data(), output[1].data()};
        Vst::AudioBusBuffers inBus {};
        inBus.numChannels = channels;
        inBus.channelBuffers32 = in;
        Vst::AudioBusBuffers outBus {};
        outBus.numChannels = channels;
        outBus.channelBuffers32 = out;
        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = n;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.inputParameterChanges = &changes;
        data.outputParameterChanges = &outputChanges;
        data.inputEvents = &events;
        data.processContext = context;
        // Output changes are cleared before the call, so afterwards they hold only what this block
        // reported; input changes and events are cleared after it, so a test queues them before
        // calling.
        outputChanges.clear();
        const Steinberg::tresult r = processor->process(data);
        changes.clear();
        events.clear();
        return r;
    }

    // Declared first, so it is destroyed last, after the processor has been released.
    Vst::HostApplication host;  ///< not reference counted: it lives here
    Steinberg::IPtr<corvale::host::ComponentHandler> handler;
    Steinberg::IPtr<Vst::Rive2ZOD3::Processor> processor;
    int channels;
    std::vector<float> input[2];
    std::vector<float> output[2];
    corvale::host::ParameterChanges changes {64, 16};
    corvale::host::ParameterChanges outputChanges {64, 16};
    corvale::host::EventList events {64};
};
