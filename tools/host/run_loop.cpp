// RunLoop: registration, poll(2) over descriptors and timers, and serving
// callbacks that may unregister themselves or others.
#include "host/run_loop.h"

#include <algorithm>
#include <cstdio>

namespace corvale::host {

using namespace Steinberg;
using namespace Steinberg::Linux;

RunLoop::RunLoop()
{
    FUNKNOWN_CTOR
}

RunLoop::~RunLoop()
{
    FUNKNOWN_DTOR
}

IMPLEMENT_REFCOUNT(RunLoop)

tresult PLUGIN_API RunLoop::queryInterface(const TUID _iid, void** obj)
{
    // FUnknown and IRunLoop both answer with the IRunLoop pointer; any other interface nulls obj.
    QUERY_INTERFACE(_iid, obj, FUnknown::iid, IRunLoop)
    QUERY_INTERFACE(_iid, obj, IRunLoop::iid, IRunLoop)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API RunLoop::registerEventHandler(IEventHandler* handler, FileDescriptor fd)
{
    if (!handler || fd < 0)
        return kInvalidArgument;
    // Duplicates are not checked: the same handler and descriptor registered twice get two entries
    // and are served twice.
    fds_.push_back({handler, fd});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterEventHandler(IEventHandler* handler)
{
    bool found = false;
    for (FdEntry& entry : fds_)
    {
        if (handler && entry.handler == handler)
        {
            // Entries are only marked null here, so indices that serveDescriptors and pollOwner_
            // hold stay valid; the handler a callback is running in is still held by
            // serveDescriptors' own IPtr.
            entry.handler = nullptr;
            found = true;
        }
    }
    compact();
    return found ? kResultOk : kResultFalse;
}

tresult PLUGIN_API RunLoop::registerTimer(ITimerHandler* handler, TimerInterval milliseconds)
{
    if (!handler)
        return kInvalidArgument;
    // A zero interval becomes 1 ms; the first call falls one interval after registration.
    const auto interval = std::chrono::milliseconds(std::max<TimerInterval>(milliseconds, 1));
    timers_.push_back({handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API RunLoop::unregisterTimer(ITimerHandler* handler)
{
    bool found = false;
    for (TimerEntry& entry : timers_)
    {
        if (handler && entry.handler == handler)
        {
            entry.handler = nullptr;
            found = true;
        }
    }
    compact();
    return found ? kResultOk : kResultFalse;
}

void RunLoop::run()
{
    // Reset first so a loop that was quit can run again; with no deadline, iterate waits only on
    // descriptors and timers.
    quit_ = false;
    while (!quit_)
        iterate(Clock::time_point::max());
}

void RunLoop::runFor(unsigned ms)
{
    // runFor(0) serves nothing.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end)
        iterate(end);
}

bool RunLoop::runUntil(const std::function<bool()>& done, unsigned timeoutMs)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        // At the timeout done() is asked once more, so a condition met in the last round still
        // counts.
        if (Clock::now() >= end)
            return done();
        iterate(end);
    }
    return true;
}

std::size_t RunLoop::eventHandlerCount() const
{
    return std::count_if(fds_.begin(), fds_.end(),
                         [](const FdEntry& e) { return e.handler != nullptr; });
}

std::size_t RunLoop::timerCount() const
{
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const TimerEntry& e) { return e.handler != nullptr; });
}

void RunLoop::iterate(Clock::time_point deadline)
{
    // While depth_ is above zero, compact() from inside a callback is deferred, so the loops below
    // never see entries erased under them.
    ++depth_;
    // Wakes at the earlier of the deadline and the soonest live timer.
    Clock::time_point wake = deadline;
    for (const TimerEntry& timer : timers_)
    {
        if (timer.handler)
            wake = std::min(wake, timer.due);
    }
    // Rebuilt each round from the live entries only; pollOwner_ maps each pollfd back to its fds_
    // index.
    polled_.clear();
    pollOwner_.clear();
    for (std::size_t i = 0; i < fds_.size(); ++i)
    {
        if (fds_[i].handler)
        {
            polled_.push_back({fds_[i].fd, POLLIN, 0});
            pollOwner_.push_back(i);
        }
    }

    // -1 waits without limit, which happens only with no deadline and no timer.
    int timeoutMs = -1;
    if (wake != Clock::time_point::max())
    {
        const auto left = wake - Clock::now();
        // Round up, so a timer is never polled for early and then spun on.
        timeoutMs = left <= Clock::duration::zero()
                        ? 0
                        : static_cast<int>(std::min<long long>(
                            std::chrono::ceil<std::chrono::milliseconds>(left).count(), 60000));
    }
    // On timeout or a poll error no descriptor is served, but timers are still checked.
    if (::poll(polled_.data(), polled_.size(), timeoutMs) > 0)
        serveDescriptors();
    serveTimers();
    --depth_;
    // Compaction runs after depth_ drops, so the outermost iterate erases what callbacks
    // unregistered.
    compact();
}

void RunLoop::serveDescriptors()
{
    for (std::size_t k = 0; k < polled_.size(); ++k)
    {
        const short events = polled_[k].revents;
        const std::size_t index = pollOwner_[k];
        // Descriptors registered by a callback in this round are not in polled_ and wait for the
        // next one.
        if (events == 0 || !fds_[index].handler)
            continue; // unregistered by an earlier callback of this round
        if (events & POLLNVAL)
        {
            // The owner closed the descriptor without unregistering it; polling it again
            // would spin, so it is dropped.
            std::fprintf(
                stderr,
                "corvale host: descriptor %d was closed while registered; its handler is dropped\n",
                fds_[index].fd);
            fds_[index].handler = nullptr;
            continue;
        }
        IPtr<IEventHandler> handler = fds_[index].handler; // survives its own unregistering
        handler->onFDIsSet(fds_[index].fd);
    }
}

void RunLoop::serveTimers()
{
    // One time for the whole round: a timer that comes due while another callback runs waits for
    // the next round.
    const Clock::time_point now = Clock::now();
    const std::size_t count = timers_.size(); // timers added by a callback wait a period
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!timers_[i].handler || timers_[i].due > now)
            continue;
        // The next period counts from now, so a slow callback does not cause a burst.
        timers_[i].due = now + timers_[i].interval;
        IPtr<ITimerHandler> handler = timers_[i].handler;
        handler->onTimer();
    }
}

void RunLoop::compact()
{
    // Erasing waits for the outermost iterate while any callback is still running.
    if (depth_ > 0)
        return;
    fds_.erase(
        std::remove_if(fds_.begin(), fds_.end(), [](const FdEntry& e) { return !e.handler; }),
        fds_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const TimerEntry& e) { return !e.handler; }),
                  timers_.end());
}

} // namespace corvale::host
