// The adapter's plug frame as the editor's run loop: serve() calls the handlers
// of ready descriptors and due timers, never one that an earlier handler of the
// same pass unregistered, and takes timers as the host library's run loop does.
#include "vst2/vst2_plug_frame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst::Rive2ZOD3;

namespace {

class NoHost : public Vst2HostLink
{
public:
    void editBegan(Vst::ParamID) override {}
    void editPerformed(Vst::ParamID, Vst::ParamValue) override {}
    void editEnded(Vst::ParamID) override {}
    void componentRestarted(int32) override {}
    bool editorResized(int32, int32) override { return false; }
    std::string hostName() override { return {}; }
};

/// Counts its calls and runs `action` on each. Lives on the stack: the frame's
/// references only count.
class Handler : public Linux::IEventHandler, public Linux::ITimerHandler
{
public:
    void PLUGIN_API onFDIsSet(Linux::FileDescriptor) override { called(); }
    void PLUGIN_API onTimer() override { called(); }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    int calls = 0;
    uint32 references = 0;
    std::function<void()> action;

private:
    void called()
    {
        ++calls;
        if (action)
            action();
    }
};

/// A pipe with a byte waiting: its read end is ready.
class ReadyPipe
{
public:
    ReadyPipe()
    {
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_EQ(write(ends[1], "x", 1), 1);
    }
    ~ReadyPipe()
    {
        close(ends[0]);
        close(ends[1]);
    }
    int readEnd() const { return ends[0]; }

private:
    int ends[2] = {-1, -1};
};

void waitPast(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

// Both kinds of handler, each ready in the same pass: the first one takes the
// second one away, which must then not be called (it may be gone already).
TEST(Vst2PlugFrame, AHandlerUnregisteredEarlierInThePassIsNotCalled)
{
    NoHost host;
    for (const bool timers : {false, true})
    {
        SCOPED_TRACE(timers ? "timers" : "descriptors");
        Vst2PlugFrame frame(host);
        Handler first;
        Handler second;
        ReadyPipe a;
        ReadyPipe b;
        if (timers)
        {
            ASSERT_EQ(frame.registerTimer(&first, 1), kResultOk);
            ASSERT_EQ(frame.registerTimer(&second, 1), kResultOk);
            first.action = [&] { frame.unregisterTimer(&second); };
        }
        else
        {
            ASSERT_EQ(frame.registerEventHandler(&first, a.readEnd()), kResultOk);
            ASSERT_EQ(frame.registerEventHandler(&second, b.readEnd()), kResultOk);
            first.action = [&] { frame.unregisterEventHandler(&second); };
        }
        waitPast(3);
        frame.serve();
        EXPECT_EQ(first.calls, 1);
        EXPECT_EQ(second.calls, 0);
        EXPECT_EQ(second.references, 0u) << "the frame let go of it";
        frame.clear();
        EXPECT_EQ(first.references, 0u);
    }
}

// A timer of 0 ms is taken as one of 1 ms, as the host library's run loop takes
// it; only a missing handler is refused.
TEST(Vst2PlugFrame, ATimerOfZeroMillisecondsRunsEveryMillisecond)
{
    NoHost host;
    Vst2PlugFrame frame(host);
    Handler timer;
    EXPECT_EQ(frame.registerTimer(nullptr, 10), kInvalidArgument);
    ASSERT_EQ(frame.registerTimer(&timer, 0), kResultOk);
    EXPECT_EQ(frame.timerCount(), 1u);
    for (int pass = 1; pass <= 3; ++pass)
    {
        waitPast(2);
        frame.serve();
        EXPECT_EQ(timer.calls, pass);
    }
    EXPECT_EQ(frame.unregisterTimer(&timer), kResultOk);
}
