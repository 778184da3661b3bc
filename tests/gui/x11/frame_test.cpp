// The X11 frame under a real X server: its window, what it shows, its life cycle and
// how it survives a host that goes wrong.
#include "frame_fixture.h"

#include "gui/plugin/vstgui_editor.h"
#include "host/plug_frame.h"

#include <xcb/xcb.h>

#include <dirent.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace corvale::test;
using namespace VSTGUI;

namespace {

/// The process's open file descriptors.
int openDescriptors()
{
    // The count includes the directory's own entries and the descriptor opendir holds. Tests only
    // compare two counts, so these cancel out; 0 if the directory cannot be opened.
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

/// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    // The name pointer is kept as given, so it must outlive the object; the old value is copied so
    // the destructor can restore it or unset the variable.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old, hadOld_ = true;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (hadOld_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// Frees a malloc-allocated xcb reply when the scope ends, including on an early ASSERT return;
// free accepts null.
template <typename T>
struct Freed
{
    T* p;
    ~Freed() { std::free(p); }
};

/// A plug-in view whose content is an empty grey frame of the equaliser's size, in a real
/// X11 window.
class PanelEditor : public Steinberg::Vst::VSTGUIEditor
{
public:
    // Logical size of the panel; initialSize repeats it as whole numbers.
    static constexpr double kWidth = 926;
    static constexpr double kHeight = 213;

    // The base class keeps a pointer to the size, which is why initialSize is static.
    PanelEditor() : VSTGUIEditor(nullptr, &initialSize) {}
    bool open(void* parent, const PlatformType&) override
    {
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), this);
        frame->setBackgroundColor(kGreyCColor);
        return openFrameWindow(parent);
    }
    void close() override
    {
        // The member is cleared before close, so nothing that goes through window() or sync()
        // during or after the close reaches a frame that is being torn down.
        if (CFrame* f = frame) {
            frame = nullptr;
            f->close();
        }
    }
    xcb_window_t window() const
    {
        // 0 when no frame is open.
        return frame ? static_cast<xcb_window_t>(frame->getPlatformFrame()->getNativeWindow()) : 0;
    }
    void sync() const
    {
        // The cast relies on the platform frame being the X11 one, as it is in these tests.
        if (frame)
            static_cast<X11::Frame*>(frame->getPlatformFrame())->sync();
    }

private:
    static inline Steinberg::ViewRect initialSize {0, 0, 926, 213};
};

} // namespace

using FrameTest = FrameFixture;

// Each case changes one thing from a working setup and checks whether a frame opens.
TEST_F(FrameTest, RefusesToOpenWithoutADisplayAParentOrARunLoop)
{
    window = std::make_unique<corvale::host::HostWindow>(loop.get(), "frame test", 200, 100);
    ASSERT_TRUE(window->isOpen()) << window->error();
    adapter = std::make_unique<RunLoopAdapter>(loop.get());
    // The id is reserved on the client side only, so the server has no window by that id.
    const uintptr_t missingWindow = xcb_generate_id(display.connection()); // never created

    struct Case
    {
        const char* what;
        uintptr_t parent;
        bool withRunLoop;
        // For the one case that names a display, DISPLAY is switched for that iteration only;
        // env's destructor restores it before the next case.
        const char* displayName; // null: the test's display
        bool opens;
    };
    const Case cases[] = {
        {"everything there", window->windowId(), true, nullptr, true},
        {"no run loop", window->windowId(), false, nullptr, false},
        {"no parent", 0, true, nullptr, false},
        {"a parent that does not exist", missingWindow, true, nullptr, false},
        {"no X server on the display", window->windowId(), true, ":4095", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ScopedEnv> env;
        if (c.displayName)
            env = std::make_unique<ScopedEnv>("DISPLAY", c.displayName);
        PlatformFrameConfig config;
        config.parentWindow = c.parent;
        config.size = {200, 100};
        config.runLoop = c.withRunLoop ? adapter.get() : nullptr;
        // The opened frame is destroyed at the end of each iteration, so failures and successes
        // both leave only the host window's registrations.
        const std::unique_ptr<IPlatformFrame> opened = X11::createPlatformFrame(callback, config);
        EXPECT_EQ(opened != nullptr, c.opens) << c.what;
    }
    // A frame that failed to open must not leave its connection registered with the loop.
    EXPECT_EQ(loop->eventHandlerCount(), 1u) << "only the host window's connection is left";
}

TEST_F(FrameTest, IsAMappedChildOfTheHostWindowThatAnnouncesXembed)
{
    openFrame({200, 100}, 1.0);
    xcb_connection_t* c = display.connection();

    // The query-tree reply gives the window's parent.
    Freed<xcb_query_tree_reply_t> tree {xcb_query_tree_reply(c, xcb_query_tree(c, frameWindow()), nullptr)};
    ASSERT_NE(tree.p, nullptr);
    EXPECT_EQ(tree.p->parent, window->windowId());
    Freed<xcb_get_geometry_reply_t> geometry {xcb_get_geometry_reply(c, xcb_get_geometry(c, frameWindow()), nullptr)};
    ASSERT_NE(geometry.p, nullptr);
    // The frame sits at the parent's top-left corner.
    EXPECT_EQ(geometry.p->x, 0);
    EXPECT_EQ(geometry.p->y, 0);
    Freed<xcb_get_window_attributes_reply_t> attributes {
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frameWindow()), nullptr)};
    ASSERT_NE(attributes.p, nullptr);
    EXPECT_EQ(attributes.p->map_state, XCB_MAP_STATE_VIEWABLE);
    EXPECT_EQ(attributes.p->_class, XCB_WINDOW_CLASS_INPUT_OUTPUT);

    const char* name = "_XEMBED_INFO";
    Freed<xcb_intern_atom_reply_t> atom {
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr)};
    ASSERT_NE(atom.p, nullptr);
    Freed<xcb_get_property_reply_t> info {xcb_get_property_reply(
        c, xcb_get_property(c, 0, frameWindow(), atom.p->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 2), nullptr)};
    ASSERT_NE(info.p, nullptr);
    // The value length is in bytes: two 32-bit words give 8.
    ASSERT_EQ(xcb_get_property_value_length(info.p), 8);
    const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(info.p));
    EXPECT_EQ(words[0], 0u) << "XEmbed protocol version";
    EXPECT_EQ(words[1], 1u) << "XEMBED_MAPPED: the window wants to be (and is) shown";
}

struct ScaleCase
{
    double scale;
    CPoint size;
};

class FrameScaleTest : public FrameFixture, public ::testing::WithParamInterface<ScaleCase>
{
};

// The frame opens at 100×50 and scale 1, then both change, so what is tested is resizing and
// rescaling an open frame.
TEST_P(FrameScaleTest, WindowFollowsSizeAndScaleAndShowsTheSceneSharp)
{
    const ScaleCase c = GetParam();
    openFrame({100, 50}, 1.0);
    frame->setSize(c.size);
    frame->setScaleFactor(c.scale);
    // The recording callback draws at the new logical size, just like the reference.
    callback.size = c.size;
    const Screenshot expected = expectedPicture(c.size, c.scale, callback.background);
    // For example, 200×100 at 1.5 gives a 300×150 host window, and 150×90 at 2 gives 300×180.
    window->resize(expected.width, expected.height); // as the host does after resizeView
    settle();

    EXPECT_EQ(display.windowSize(frameWindow()), std::make_pair(expected.width, expected.height));
    const Screenshot shown = display.screenshot(frameWindow());
    EXPECT_EQ(differingPixels(shown, expected), 0u)
        << "the window must show exactly what cairo draws at scale " << c.scale;
    EXPECT_EQ(frame->xErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameScaleTest,
                         ::testing::Values(ScaleCase {1.0, {200, 100}}, ScaleCase {1.5, {200, 100}},
                                           ScaleCase {2.0, {150, 90}}));

class FrameRepaintTest : public FrameFixture, public ::testing::WithParamInterface<double>
{
};

TEST_P(FrameRepaintTest, InvalidatingARectRepaintsOnlyThatRect)
{
    const double scale = GetParam();
    openFrame({200, 100}, scale);
    const Screenshot before = display.screenshot(frameWindow());
    ASSERT_EQ(differingPixels(before, expectedPicture(callback.size, scale, callback.background)), 0u);

    // Cleared so only the rects drawn for this invalidation are counted.
    callback.drawn.clear();
    const uint32_t oldBackground = callback.background;
    // A new background makes the repainted pixels tell apart from the old ones.
    callback.background = 0x10a040; // what the frame draws from now on
    // CRect takes left, top, right, bottom, so the dirty area is 20..70 by 10..40 logical pixels,
    // or 40..140 by 20..80 at scale 2.
    const CRect dirty(20, 10, 70, 40);
    frame->invalidRect(dirty);
    settle();

    ASSERT_EQ(callback.drawn.size(), 1u);
    EXPECT_EQ(callback.drawn[0], dirty) << "the callback is asked for the rect, in logical coordinates";
    const Screenshot after = display.screenshot(frameWindow());
    const Screenshot expected =
        expectedPicture(callback.size, scale, oldBackground, dirty, callback.background);
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    std::size_t changedOutside = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            // The rect is scaled to device pixels for the check; device pixels on its left and top
            // edges count as inside.
            const bool inside = x >= dirty.left * scale && x < dirty.right * scale && y >= dirty.top * scale
                && y < dirty.bottom * scale;
            if (!inside)
                changedOutside += after.at(x, y) != before.at(x, y);
        }
    }
    EXPECT_EQ(changedOutside, 0u) << "nothing outside the rect changed";
    // The reference redraws the rect under a clip, so its anti-aliased edges match a real partial
    // repaint.
    EXPECT_EQ(differingPixels(after, expected), 0u) << "the rect shows the new drawing";
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameRepaintTest, ::testing::Values(1.0, 2.0));

TEST_F(FrameTest, AttachAndRemoveTwentyTimesLeavesNothingBehind)
{
    window = std::make_unique<corvale::host::HostWindow>(loop.get(), "frame test", 200, 100);
    ASSERT_TRUE(window->isOpen()) << window->error();
    adapter = std::make_unique<RunLoopAdapter>(loop.get());
    // One cycle attaches a frame, sets a cursor and waits for a paint, then removes the frame. It
    // checks that the loop is back to the host window's single handler and has no timers.
    const auto cycle = [&] {
        const std::size_t drawnBefore = callback.drawn.size();
        std::unique_ptr<X11::Frame> attached = attachFrame(1.0);
        ASSERT_NE(attached, nullptr);
        attached->setCursor(kCursorHand);
        ASSERT_TRUE(waitFor([&] { return callback.drawn.size() > drawnBefore; })) << "the frame paints";
        attached->sync();
        EXPECT_EQ(attached->xErrorCount(), 0);
        attached.reset();
        EXPECT_EQ(loop->eventHandlerCount(), 1u) << "the frame's connection is unregistered";
        EXPECT_EQ(loop->timerCount(), 0u) << "the frame's timer is unregistered";
    };
    // The first cycle runs before the baseline is taken, so one-time library files do not count as
    // a leak.
    cycle(); // libraries may open files once per process
    const int descriptors = openDescriptors();
    // The loop stops at the first failure instead of repeating it twenty times.
    for (int i = 0; i < 20 && !HasFailure(); ++i)
        cycle();
    EXPECT_EQ(openDescriptors(), descriptors) << "every connection is closed";
    // The round trip brings in any errors the frames' requests caused on the host's window before
    // they are counted.
    window->sync();
    EXPECT_EQ(window->xErrors(), 0);
}

TEST_F(FrameTest, EveryCursorShapeIsOneTheServerHas)
{
    openFrame({200, 100}, 1.0);
    // Walks every enum value from kCursorDefault to kCursorCrosshair as integers.
    for (int type = kCursorDefault; type <= kCursorCrosshair; ++type)
        frame->setCursor(static_cast<CCursorType>(type));
    frame->setCursor(kCursorDefault);
    // The round trip lets errors from the cursor requests arrive before they are counted.
    frame->sync();
    EXPECT_EQ(frame->xErrorCount(), 0);
}

TEST_F(FrameTest, OutlivesTheHostWindowDestroyedBeforeIt)
{
    openFrame({200, 100}, 1.0);
    window.reset(); // hosts do close their window before removing the view
    // Syncing both connections makes sure the destroy has happened and the frame has heard of it
    // before the calls below.
    display.sync();
    frame->sync();
    frame->invalidRect({0, 0, 200, 100});
    frame->setCursor(kCursorVSize);
    frame->setScaleFactor(2.0);
    frame->takeFocus();
    // Runs the loop so that any paint the calls above started would have its chance to happen.
    loop->runFor(50);
    frame->sync();
    EXPECT_EQ(loop->timerCount(), 0u) << "nothing is painted into a window that is gone";
    EXPECT_EQ(frame->xErrorCount(), 0) << "nothing is asked of a window that is gone";
}

TEST_F(FrameTest, GoesQuietWhenTheServerDropsItsConnection)
{
    openFrame({200, 100}, 1.0);
    // Killing a client by any resource it owns closes that client's connection; the frame's window
    // belongs to the frame's own connection.
    xcb_kill_client(display.connection(), frameWindow()); // what `xkill` does
    display.sync();
    // The frame sees the dropped connection only through the run loop, so the test waits for it.
    ASSERT_TRUE(waitFor([&] { return frame->isBroken(); }));
    EXPECT_EQ(loop->eventHandlerCount(), 1u) << "the dead connection is no longer watched";
    // Each of these calls comes after the connection is gone and must neither fail nor start a
    // paint timer.
    frame->invalidRect({0, 0, 50, 50});
    frame->setSize({300, 200});
    frame->setCursor(kCursorHand);
    frame->takeFocus();
    frame->sync();
    EXPECT_EQ(loop->timerCount(), 0u);
    loop->runFor(30);
    window->sync();
    EXPECT_TRUE(window->isOpen()) << "the host's own connection is untouched";
}

TEST_F(FrameTest, TheWindowIsTheSizeTheHostWasGivenAtEveryScale)
{
    // The panel's logical size at scale 1.
    window = std::make_unique<corvale::host::HostWindow>(loop.get(), "frame test", 926, 213);
    ASSERT_TRUE(window->isOpen()) << window->error();
    const Steinberg::IPtr<corvale::host::PlugFrame> plugFrame = Steinberg::owned(
        new corvale::host::PlugFrame(loop, window.get()));
    const struct
    {
        // The content scale factor the editor is given.
        float scale;
        bool beforeAttaching; // as hosts do; others change it on an open editor
    } cases[] = {{1.0f, true}, {1.25f, true},  {1.25f, false},
                 {1.5f, true}, {1.75f, false}, {2.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + (c.beforeAttaching ? " before" : " after")
                     + " attaching");
        const Steinberg::IPtr<PanelEditor> editor = Steinberg::owned(new PanelEditor);
        editor->setFrame(plugFrame);
        if (c.beforeAttaching)
            editor->setContentScaleFactor(c.scale);
        Steinberg::ViewRect wanted;
        editor->getSize(&wanted);
        // The size comes from getSize, which already reflects the scale when it was set before
        // attaching.
        window->resize(wanted.getWidth(), wanted.getHeight()); // the host makes room first
        ASSERT_EQ(
            editor->attached(window->nativeParent(), Steinberg::kPlatformTypeX11EmbedWindowID),
            Steinberg::kResultOk);
        if (!c.beforeAttaching)
            editor->setContentScaleFactor(c.scale);
        Steinberg::ViewRect given;
        ASSERT_EQ(editor->getSize(&given), Steinberg::kResultTrue);
        // The width is rounded to nearest: 926 × 1.25 = 1157.5 gives 1158, and 926 × 1.75 = 1620.5
        // gives 1621.
        EXPECT_EQ(given.getWidth(), std::lround(PanelEditor::kWidth * c.scale));
        // Syncing makes sure the frame's resize has reached the server before the window's size is
        // queried.
        editor->sync();
        EXPECT_EQ(display.windowSize(editor->window()),
                  std::make_pair(given.getWidth(), given.getHeight()))
            << "the editor's window must fit the host's space exactly";
        // The host window must match too, including when the scale changed after attaching.
        EXPECT_EQ(std::make_pair(window->width(), window->height()),
                  std::make_pair(given.getWidth(), given.getHeight()));
        // Removing the editor and dropping its plug frame lets each case start with a new editor
        // in the same host window.
        editor->removed();
        editor->setFrame(nullptr);
    }
}
