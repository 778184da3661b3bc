// PluginInstance: creation, set-up, processing and teardown in a DAW's order.
#include "host/plugin_instance.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvale::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

PluginInstance::PluginInstance()
    : hostApp_(owned(new HostApplication)),
      handler_(owned(new ComponentHandler))
{}

PluginInstance::~PluginInstance()
{
    destroy();
}

bool PluginInstance::fail(const std::string& message)
{
    error_ = message;
    return false;
}

// Any previous instance is torn down first, so calling load() on a used object replaces the
// plug-in it held.
bool PluginInstance::load(const std::string& path)
{
    destroy();
    // The module is shared so that create() can keep it alive in module_; if loading or the class
    // lookup fails here, this local pointer is its only holder and the module goes with it.
    auto module = std::make_shared<ModuleLoader>();
    if (!module->load(path))
        return fail(module->error());
    ModuleLoader::ClassEntry cls;
    if (!module->findAudioEffectClass(cls))
        return fail("'" + path + "': " + module->error());
    return create(module, cls);
}

bool PluginInstance::create(std::shared_ptr<ModuleLoader> module,
                            const ModuleLoader::ClassEntry& cls)
{
    // Tearing down before clearing error_ means a failure later in create() always leaves the
    // object as empty as after destroy(), with only the new reason in error_.
    destroy();
    error_.clear();
    if (!module || !module->isLoaded())
        return fail("no module loaded");
    // module_ keeps the library loaded while the component and controller built from its factory
    // live; destroy() resets it only after releasing them.
    module_ = std::move(module);
    classInfo_ = cls;
    handler_->clear();

    IComponent* component = nullptr;
    // A null result is treated as a failure even when the factory reports kResultOk.
    if (module_->factory()->createInstance(cls.cid, IComponent::iid,
                                           reinterpret_cast<void**>(&component))
            != kResultOk
        || component == nullptr)
    {
        destroy();
        return fail("the factory cannot create class \"" + cls.name + "\"");
    }
    // owned() adopts the reference createInstance handed out instead of adding a second one.
    component_ = owned(component);
    if (component_->initialize(hostApp_) != kResultOk)
    {
        destroy();
        return fail("class \"" + cls.name + "\" failed to initialize");
    }
    // Set only after initialize() succeeded, so destroy() calls terminate() just on a component
    // that was initialised.
    componentInitialized_ = true;
    // FUnknownPtr queries IAudioProcessor from the component; it stays null when the component
    // lacks it.
    processor_ = FUnknownPtr<IAudioProcessor>(component_);
    if (!processor_)
    {
        destroy();
        return fail("class \"" + cls.name + "\" is not an audio processor");
    }
    if (!createController(cls))
    {
        // The message createController() wrote through fail() is kept across destroy() and written
        // back as the reason.
        const std::string why = error_;
        destroy();
        return fail(why);
    }
    // controller_ stays null when the component names no controller class; then there is no
    // handler to set and no state to sync.
    if (controller_)
    {
        controller_->setComponentHandler(handler_);
        syncControllerWithComponent();
    }
    return true;
}

// Returns false only with error_ set; true with a null controller_ is the no-controller case.
bool PluginInstance::createController(const ModuleLoader::ClassEntry& cls)
{
    // A single-component effect is its own controller.
    controller_ = FUnknownPtr<IEditController>(component_);
    if (controller_)
        return true;
    TUID controllerCid {};
    if (component_->getControllerClassId(controllerCid) != kResultOk)
        return true; // a processor without controller still processes; it just has no parameters
    IEditController* controller = nullptr;
    if (module_->factory()->createInstance(controllerCid, IEditController::iid,
                                           reinterpret_cast<void**>(&controller))
            != kResultOk
        || controller == nullptr)
        return fail("cannot create the controller of \"" + cls.name + "\"");
    controller_ = owned(controller);
    // Only a separate controller gets terminate() from destroy(); a single-component effect's
    // controller is the component itself.
    separateController_ = true;
    // When initialize() fails, controllerInitialized_ stays false, so the cleanup in create()
    // releases the controller without terminating it.
    if (controller_->initialize(hostApp_) != kResultOk)
        return fail("the controller of \"" + cls.name + "\" failed to initialize");
    controllerInitialized_ = true;
    componentConnection_ = FUnknownPtr<IConnectionPoint>(component_);
    controllerConnection_ = FUnknownPtr<IConnectionPoint>(controller_);
    // The link is made in both directions; when either side lacks IConnectionPoint both pointers
    // are dropped, so destroy() never disconnects a half-made link.
    if (componentConnection_ && controllerConnection_)
    {
        componentConnection_->connect(controllerConnection_);
        controllerConnection_->connect(componentConnection_);
    }
    else
    {
        componentConnection_ = nullptr;
        controllerConnection_ = nullptr;
    }
    return true;
}

void PluginInstance::syncControllerWithComponent()
{
    // As a DAW does after loading: the controller learns the component's current state.
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    // The stream is rewound before setComponentState, since after getState its position is where
    // writing ended; if getState fails the controller keeps whatever state it had.
    if (component_->getState(stream) == kResultOk)
    {
        stream->seek(0, IBStream::kIBSeekSet, nullptr);
        controller_->setComponentState(stream);
    }
}

void PluginInstance::destroy()
{
    // Order matters: processing stops and the component deactivates first, then the connection is
    // cut, the controller is terminated and released, then the component, and the module is reset
    // last, after every interface taken from its factory is released.
    unprepare();
    if (componentConnection_ && controllerConnection_)
    {
        componentConnection_->disconnect(controllerConnection_);
        controllerConnection_->disconnect(componentConnection_);
    }
    componentConnection_ = nullptr;
    controllerConnection_ = nullptr;
    if (controller_)
    {
        controller_->setComponentHandler(nullptr);
        if (separateController_ && controllerInitialized_)
            controller_->terminate();
    }
    controller_ = nullptr;
    processor_ = nullptr;
    if (component_ && componentInitialized_)
        component_->terminate();
    component_ = nullptr;
    // Clearing the flags makes a repeated destroy() a no-op.
    separateController_ = componentInitialized_ = controllerInitialized_ = false;
    module_.reset();
    // What this instance reported is nothing for the next one.
    ParamChangeFifo::Change stale {};
    // Pops and discards every queued change until the FIFO reports empty.
    while (outputsForController_.pop(stale))
    {}
}

bool PluginInstance::prepare(const ProcessConfig& config)
{
    if (!component_)
        return fail("no plug-in instance");
    // Checks run before unprepare(), so a rejected configuration leaves a prepared instance
    // running as it was.
    if (config.channels != 1 && config.channels != 2)
        return fail("only mono and stereo are supported");
    // !(sampleRate > 0.0) also rejects NaN, and isfinite rejects infinity.
    if (config.maxBlockSize <= 0 || !(config.sampleRate > 0.0) || !std::isfinite(config.sampleRate))
        return fail("invalid sample rate or block size");
    // Re-preparing stops and deactivates the plug-in before the new setup, as setupProcessing is
    // not called on an active component here.
    unprepare();
    config_ = config;

    if (processor_->canProcessSampleSize(kSample32) != kResultTrue)
        return fail("the plug-in cannot process 32-bit float audio");
    if (!setupBuses())
        return false;
    ProcessSetup setup {config.offline ? kOffline : kRealtime, kSample32, config.maxBlockSize,
                        config.sampleRate};
    if (processor_->setupProcessing(setup) != kResultOk)
        return fail("the plug-in refused the processing setup");
    if (component_->setActive(true) != kResultOk)
        return fail("the plug-in failed to activate");
    active_ = true;
    // kNotImplemented is accepted as "processes without it"; processing_ then stays false, so
    // unprepare() will not call setProcessing(false).
    const tresult started = processor_->setProcessing(true);
    processing_ = started == kResultOk;
    if (started != kResultOk && started != kNotImplemented)
    {
        unprepare();
        return fail("the plug-in failed to start processing");
    }

    const auto channels = static_cast<std::size_t>(config.channels);
    const auto block = static_cast<std::size_t>(config.maxBlockSize);
    // One contiguous scratch block split per channel: 2 channels with maxBlockSize 512 give 1024
    // floats, channel 1 starting at offset 512.
    inputScratch_.assign(channels * block, 0.0f);
    inputPointers_.resize(channels);
    outputPointers_.assign(channels, nullptr);
    for (std::size_t c = 0; c < channels; ++c)
        inputPointers_[c] = inputScratch_.data() + c * block;

    // The context is reset on each prepare, so the song position restarts at zero: playing, 120
    // BPM, 4/4.
    context_ = ProcessContext {};
    context_.state = ProcessContext::kPlaying | ProcessContext::kTempoValid
                     | ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid
                     | ProcessContext::kContTimeValid;
    context_.sampleRate = config.sampleRate;
    context_.tempo = 120.0;
    context_.timeSigNumerator = 4;
    context_.timeSigDenominator = 4;
    prepared_ = true;
    return true;
}

bool PluginInstance::setupBuses()
{
    const int32 audioIns = component_->getBusCount(kAudio, kInput);
    const int32 audioOuts = component_->getBusCount(kAudio, kOutput);
    if (audioOuts < 1)
        return fail("the plug-in has no audio output");
    const SpeakerArrangement arrangement = config_.channels == 1 ? SpeakerArr::kMono
                                                                 : SpeakerArr::kStereo;
    // Only the first input bus is fed; a plug-in with no audio input gets 0 input buses and a null
    // inputs pointer in process().
    numInputBuses_ = audioIns > 0 ? 1 : 0;
    SpeakerArrangement ins[1] = {arrangement};
    SpeakerArrangement outs[1] = {arrangement};
    // Only kResultTrue counts as acceptance.
    if (processor_->setBusArrangements(ins, numInputBuses_, outs, 1) != kResultTrue)
        return fail(std::string("the plug-in does not accept a ")
                    + (config_.channels == 1 ? "mono" : "stereo") + " bus layout");
    // Main buses on, side chains and extra buses off: we feed bus 0 only.
    for (int32 i = 0; i < audioIns; ++i)
        component_->activateBus(kAudio, kInput, i, i == 0);
    for (int32 i = 0; i < audioOuts; ++i)
        component_->activateBus(kAudio, kOutput, i, i == 0);
    if (component_->getBusCount(kEvent, kInput) > 0)
        component_->activateBus(kEvent, kInput, 0, true);

    // Cleared here; process() fills channel count and pointers for each block.
    inputBus_ = AudioBusBuffers {};
    outputBus_ = AudioBusBuffers {};
    return true;
}

void PluginInstance::unprepare()
{
    // The reverse of prepare(): processing stops before deactivation, and the flags are cleared
    // whatever the plug-in answers, so repeating it is harmless.
    if (processing_ && processor_)
        processor_->setProcessing(false);
    processing_ = false;
    if (active_ && component_)
        component_->setActive(false);
    active_ = false;
    prepared_ = false;
}

bool PluginInstance::process(const float* const* inputs, float* const* outputs, int32 numSamples)
{
    // Null outputs are accepted only for an empty block.
    if (!prepared_ || numSamples < 0 || numSamples > config_.maxBlockSize
        || (outputs == nullptr && numSamples > 0))
        return false;

    ParamChangeFifo::Change change {};
    // setParameter() changes queued since the last block all land at sample offset 0 of this one.
    while (pending_.pop(change))
        inputChanges_.addChange(change.id, 0, change.value);

    const int32 channels = config_.channels;
    for (int32 c = 0; c < channels; ++c)
    {
        float* dst = inputPointers_[static_cast<std::size_t>(c)];
        // Input is copied into the scratch buffers or zero-filled; outputs are the caller's own
        // buffers, written in place by the plug-in.
        if (inputs != nullptr && inputs[c] != nullptr)
            std::memcpy(dst, inputs[c], sizeof(float) * static_cast<std::size_t>(numSamples));
        else
            std::fill(dst, dst + numSamples, 0.0f);
        outputPointers_[static_cast<std::size_t>(c)] = outputs != nullptr ? outputs[c] : nullptr;
    }
    inputBus_.numChannels = channels;
    inputBus_.silenceFlags = 0;
    inputBus_.channelBuffers32 = inputPointers_.data();
    outputBus_.numChannels = channels;
    outputBus_.silenceFlags = 0;
    outputBus_.channelBuffers32 = outputPointers_.data();
    // The output lists are emptied before the call, so after it they hold only this block's
    // reports.
    outputChanges_.clear();
    outputEvents_.clear();

    ProcessData data;
    data.processMode = config_.offline ? kOffline : kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = numSamples;
    data.numInputs = numInputBuses_;
    data.numOutputs = 1;
    data.inputs = numInputBuses_ > 0 ? &inputBus_ : nullptr;
    data.outputs = &outputBus_;
    data.inputParameterChanges = &inputChanges_;
    data.outputParameterChanges = &outputChanges_;
    data.inputEvents = &inputEvents_;
    data.outputEvents = &outputEvents_;
    data.processContext = &context_;

    lastProcessResult_ = processor_->process(data);
    // Queued right after process, while outputChanges_ still holds this block's reports.
    queueOutputsForController();

    // The input lists are emptied so their points and events are not replayed in the next block.
    inputChanges_.clear();
    inputEvents_.clear();
    context_.projectTimeSamples += numSamples;
    context_.continousTimeSamples += numSamples;
    // Advance in quarter notes: 512 samples at 48000 Hz and 120 BPM add 512 / 48000 * 120 / 60 ≈
    // 0.0213.
    context_.projectTimeMusic += numSamples / config_.sampleRate * context_.tempo / 60.0;
    return lastProcessResult_ == kResultOk;
}

// Only the last point of each parameter queue is forwarded: points at offsets 0, 128 and 511 send
// just the value at 511, the value the parameter ends the block with.
void PluginInstance::queueOutputsForController() noexcept
{
    const int32 count = outputChanges_.getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        IParamValueQueue* queue = outputChanges_.getParameterData(i);
        const int32 points = queue != nullptr ? queue->getPointCount() : 0;
        int32 offset = 0;
        ParamValue value = 0.0;
        if (points > 0 && queue->getPoint(points - 1, offset, value) == kResultOk)
            outputsForController_.push(queue->getParameterId(), value);
    }
}

void PluginInstance::applyOutputParameterChanges()
{
    ParamChangeFifo::Change change {};
    // The queue is drained even without a controller, so stale values do not wait for a later one.
    while (outputsForController_.pop(change))
        if (controller_)
            controller_->setParamNormalized(change.id, change.value);
}

uint32 PluginInstance::latencySamples() const
{
    // 0 before create() or after destroy(), when there is no processor.
    return processor_ ? processor_->getLatencySamples() : 0;
}

uint32 PluginInstance::tailSamples() const
{
    return processor_ ? processor_->getTailSamples() : 0;
}

} // namespace corvale::host
