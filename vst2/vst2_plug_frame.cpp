/*
 * Vst2PlugFrame is the frame and Linux run loop handed to the editor view. Resize requests go
 * through the host link, which decides whether the host window can follow. The descriptors and
 * timers the view registers are kept in lists, and serve() polls them each time the host idles the
 * editor, so every handler runs on the host's main thread. No thread of its own exists. clear()
 * drops all registrations when the view loses its frame.
 */
#include "vst2/vst2_plug_frame.h"

#include <algorithm>
#include <poll.h>

namespace Steinberg {
namespace Vst {
namespace Rive2ZOD3 {
namespace {

// The interface IDs by their inline bytes: the FUID objects of these
// interfaces are defined by whichever editor code needs them, not here.
bool isInterface(const TUID iid, const TUID candidate)
{
    // Interface IDs match only when all their bytes match.
    return FUnknownPrivate::iidEqual(iid, candidate);
}

} // namespace

void Vst2PlugFrame::serve()
{
    // Handlers may register or unregister while being called: work on copies.
    if (!fds_.empty())
    {
        // Only the ready descriptors are handled, and poll's zero timeout keeps an idle call from
        // ever blocking.
        std::vector<FdEntry> fds = fds_;
        std::vector<pollfd> polled;
        polled.reserve(fds.size());
        for (const FdEntry& e : fds)
            polled.push_back(pollfd {e.fd, POLLIN, 0});
        if (poll(polled.data(), polled.size(), 0) > 0)
            for (size_t i = 0; i < fds.size(); ++i)
                if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isRegistered(fds[i]))
                    fds[i].handler->onFDIsSet(fds[i].fd);
    }
    const Clock::time_point now = Clock::now();
    std::vector<IPtr<Linux::ITimerHandler>> due;
    // Due timers are collected before any runs, so a handler that registers a timer does not
    // change this pass.
    for (TimerEntry& t : timers_)
        if (t.due <= now)
        {
            due.push_back(t.handler);
            // The next time counts from now, not from the missed time, so missed ticks are not
            // made up: a 16 ms timer idled every 50 ms fires once per idle.
            t.due = now + t.interval;
        }
    for (auto& handler : due)
    {
        // Skip a timer that an earlier one unregistered.
        const bool registered = std::any_of(timers_.begin(), timers_.end(),
                                            [&](const TimerEntry& t) { return t.handler == handler; });
        if (registered)
            handler->onTimer();
    }
}

bool Vst2PlugFrame::isRegistered(const FdEntry& entry) const
{
    // Skip a descriptor handler that an earlier one unregistered.
    return std::any_of(fds_.begin(), fds_.end(), [&](const FdEntry& e) {
        // An entry counts only while the same handler still holds the same descriptor.
        return e.handler == entry.handler && e.fd == entry.fd;
    });
}

void Vst2PlugFrame::clear()
{
    fds_.clear();
    timers_.clear();
}

tresult PLUGIN_API Vst2PlugFrame::resizeView(IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;
    // When the host cannot take the new size, the view is not resized; otherwise the view is told
    // the size it asked for.
    if (!link_.editorResized(newSize->getWidth(), newSize->getHeight()))
        return kResultFalse;
    return view->onSize(newSize);
}

tresult PLUGIN_API Vst2PlugFrame::registerEventHandler(Linux::IEventHandler* handler,
                                                       Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;
    // The same handler may register several descriptors, and each one is polled.
    fds_.push_back(FdEntry {handler, fd});
    return kResultOk;
}

tresult PLUGIN_API Vst2PlugFrame::unregisterEventHandler(Linux::IEventHandler* handler)
{
    const auto before = fds_.size();
    // This drops every descriptor of the handler at once.
    fds_.erase(std::remove_if(fds_.begin(), fds_.end(),
                              [&](const FdEntry& e) { return e.handler == handler; }),
               fds_.end());
    return fds_.size() != before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Vst2PlugFrame::registerTimer(Linux::ITimerHandler* handler,
                                                Linux::TimerInterval milliseconds)
{
    if (handler == nullptr)
        return kInvalidArgument;
    // 0 ms runs as often as the host idles, at most every millisecond, as on a host's run loop.
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::milliseconds(std::max<Linux::TimerInterval>(milliseconds, 1)));
    // The first call comes one interval after registration, not at once.
    timers_.push_back(TimerEntry {handler, interval, Clock::now() + interval});
    return kResultOk;
}

tresult PLUGIN_API Vst2PlugFrame::unregisterTimer(Linux::ITimerHandler* handler)
{
    const auto before = timers_.size();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const TimerEntry& t) { return t.handler == handler; }),
                  timers_.end());
    return timers_.size() != before ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Vst2PlugFrame::queryInterface(const TUID iid, void** obj)
{
    if (isInterface(iid, FUnknown_iid) || isInterface(iid, IPlugFrame_iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    if (isInterface(iid, Linux::IRunLoop_iid))
    {
        *obj = static_cast<Linux::IRunLoop*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Rive2ZOD3
} // namespace Vst
} // namespace Steinberg
