// The CPU an open editor costs while nobody touches it: the equaliser's real editor, from the
// built bundle, opened as a DAW opens it (the host library's window, plug frame and poll run
// loop), whose 50 ms idle timer invalidates the whole frame. One long run per scale (1, 1.5
// and 2; default 10 s, CORVALE_IDLE_SECONDS to change it) measures, with getrusage, this
// process's CPU (the host loop and the plug-in's drawing: they share the process, as in a
// DAW) and, from /proc, the X server's CPU for the same time, when the server is a process
// this user can read.
// Needs an X display (Xvfb will do).
//
// Counters: cpu_pct and xserver_pct are % of one core (xserver_pct is -1 when the server
// cannot be found); repaints_per_s counts the frame's repaint rounds (each arms the frame's
// repaint timer on the host's run loop).
#include "host/host_window.h"
#include "host/plug_frame.h"
#include "host/plugin_instance.h"
#include "host/run_loop.h"

#include "gui/x11/frame.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace Steinberg;

namespace {

/// The host's run loop, counting the repaint timers plug-ins arm on it.
class CountingRunLoop : public corvale::host::RunLoop
{
public:
    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (ms == VSTGUI::X11::Frame::kPaintIntervalMs)
            ++repaintRounds;
        return RunLoop::registerTimer(handler, ms);
    }

    long repaintRounds = 0;
};

double processCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec
           + usage.ru_stime.tv_usec * 1e-6;
}

/// The inode of the X server's listening socket for $DISPLAY (/proc/net/unix), or 0.
std::string displaySocketInode()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':')
        return {};
    const std::string number = std::string(display + 1).substr(0, std::string(display + 1).find('.'));
    const std::string path = "/tmp/.X11-unix/X" + number;
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line))
    {
        const size_t at = line.rfind(path);
        if (at == std::string::npos || at + path.size() != line.size())
            continue;
        std::istringstream fields(line);
        std::string field, inode;
        for (int i = 0; i < 7 && fields >> field; ++i)
            inode = field;  // the 7th column
        return inode;
    }
    return {};
}

/// The process that holds the X server's listening socket, or 0.
pid_t findXServer()
{
    const std::string inode = displaySocketInode();
    if (inode.empty())
        return 0;
    const std::string wanted = "socket:[" + inode + "]";
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    pid_t found = 0;
    while (dirent* entry = ::readdir(processes))
    {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0 || found)
            continue;
        const std::string fdDir = std::string("/proc/") + entry->d_name + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        if (!fds)
            continue;  // another user's process
        while (dirent* fd = ::readdir(fds))
        {
            char target[64] = {};
            const std::string link = fdDir + "/" + fd->d_name;
            if (::readlink(link.c_str(), target, sizeof target - 1) > 0 && wanted == target)
            {
                found = pid;
                break;
            }
        }
        ::closedir(fds);
    }
    ::closedir(processes);
    return found;
}

/// Seconds of CPU `pid` has used (user and system), or -1.
double cpuSecondsOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!pid || !std::getline(stat, text))
        return -1.0;
    // Fields 14 and 15 (utime, stime), counted after the command name in parentheses.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0.0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void BM_IdleEditor(benchmark::State& state)
{
    const double scale = static_cast<double>(state.range(0)) / 2.0;
    const char* secondsText = std::getenv("CORVALE_IDLE_SECONDS");
    const double seconds = secondsText ? std::atof(secondsText) : 10.0;

    IPtr<CountingRunLoop> loop = owned(new CountingRunLoop);
    corvale::host::PluginInstance plugin;
    if (!plugin.load(CORVALE_BUNDLE_PATH))
    {
        state.SkipWithError(("cannot load the bundle: " + plugin.error()).c_str());
        return;
    }
    IPtr<IPlugView> view = owned(plugin.controller()->createView(Vst::ViewType::kEditor));
    if (!view)
    {
        state.SkipWithError("the plug-in has no editor");
        return;
    }
    if (FUnknownPtr<IPlugViewContentScaleSupport> scaling(view); scaling)
        scaling->setContentScaleFactor(static_cast<IPlugViewContentScaleSupport::ScaleFactor>(scale));
    ViewRect size;
    view->getSize(&size);
    corvale::host::HostWindow window(loop, "idle editor bench", size.getWidth(), size.getHeight());
    if (!window.isOpen())
    {
        state.SkipWithError(("no host window: " + window.error()).c_str());
        return;
    }
    IPtr<corvale::host::PlugFrame> plugFrame = owned(new corvale::host::PlugFrame(loop, &window));
    view->setFrame(plugFrame);
    if (view->attached(window.nativeParent(), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        state.SkipWithError("the editor did not open");
        view->setFrame(nullptr);
        return;
    }
    loop->runFor(1000);  // the first pictures, the window's exposure

    const pid_t server = findXServer();
    for (auto _ : state)
    {
        const long roundsBefore = loop->repaintRounds;
        const double cpuBefore = processCpuSeconds();
        const double serverBefore = cpuSecondsOf(server);
        const auto start = std::chrono::steady_clock::now();
        loop->runFor(static_cast<unsigned>(seconds * 1000));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double serverAfter = cpuSecondsOf(server);
        state.SetIterationTime(wall);
        state.counters["cpu_pct"] = 100.0 * (processCpuSeconds() - cpuBefore) / wall;
        state.counters["xserver_pct"] =
            serverBefore >= 0.0 && serverAfter >= 0.0 ? 100.0 * (serverAfter - serverBefore) / wall : -1.0;
        state.counters["repaints_per_s"] = (loop->repaintRounds - roundsBefore) / wall;
    }
    state.SetLabel(std::to_string(size.getWidth()) + "x" + std::to_string(size.getHeight()) + " at scale "
                   + std::to_string(scale).substr(0, 3));

    view->removed();
    view->setFrame(nullptr);
    view = nullptr;
    plugin.destroy();
}

} // namespace

// The argument is twice the scale: 1, 1.5 and 2.
BENCHMARK(BM_IdleEditor)->Arg(2)->Arg(3)->Arg(4)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
