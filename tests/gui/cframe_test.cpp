// CFrame with a recording platform window, and CVSTGUITimer on its run loop.
#include "gui/cframe.h"
#include "gui/cknob.h"
#include "gui/ctextedit.h"
#include "gui/cvstguitimer.h"
#include "gui/vstgui_editor_interface.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VSTGUI;

namespace {

// Records every request the frame makes of its platform window. It lives outside the window, so
// the test can still read it after closing, including whether the window was destroyed.
struct PlatformLog
{
    std::vector<CRect> invalid;
    std::vector<CCursorType> cursors;
    CPoint size;
    double scale = 1.0;
    int focusRequests = 0;
    bool destroyed = false;
};

// Each IPlatformFrame call appends to or overwrites a field of the shared log. The destructor sets
// the destroyed flag.
class RecordingPlatformFrame : public IPlatformFrame
{
public:
    explicit RecordingPlatformFrame(PlatformLog& l) : log(l) {}
    ~RecordingPlatformFrame() override { log.destroyed = true; }
    void invalidRect(const CRect& rect) override { log.invalid.push_back(rect); }
    void setSize(const CPoint& size) override { log.size = size; }
    void setScaleFactor(double scale) override { log.scale = scale; }
    void setCursor(CCursorType type) override { log.cursors.push_back(type); }
    void takeFocus() override { ++log.focusRequests; }
    // Any fixed nonzero handle.
    uintptr_t getNativeWindow() const override { return 42; }

private:
    PlatformLog& log;
};

class TimerTarget : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        lastSender = sender;
        // Compares the message pointer with kMsgTimer's; the text is never compared.
        if (message == CVSTGUITimer::kMsgTimer)
            ++ticks;
        return kMessageNotified;
    }
    CBaseObject* lastSender = nullptr;
    int ticks = 0;
};

class SizeEditor : public VSTGUIEditorInterface
{
public:
    // Stores the proposed rect and returns accept, letting a test refuse the change.
    bool beforeSizeChange(const CRect& newSize, const CRect&) override
    {
        asked = newSize;
        return accept;
    }
    CRect asked;
    bool accept = true;
};

} // namespace

TEST(Timer, NeedsAnOpenFrame)
{
    // The manual run loop's time moves only through advance.
    test::ManualRunLoop loop;
    TimerTarget target;
    auto frame = owned(new CFrame(CRect(0, 0, 100, 100), nullptr));
    auto timer = owned(new CVSTGUITimer(frame.get(), &target, 50));
    // Not yet opened, the frame has no run loop, so starting fails.
    EXPECT_FALSE(timer->start());
    // Opened with no platform window, but with the run loop.
    ASSERT_TRUE(frame->open(nullptr, &loop));
    EXPECT_TRUE(timer->start());
    // A 50 ms period over 160 ms fires at 50, 100 and 150, giving 3 ticks.
    loop.advance(160);
    EXPECT_EQ(target.ticks, 3);
    EXPECT_EQ(target.lastSender, timer.get());
    // The message is compared by pointer: an equal text elsewhere is another message.
    const char sameText[] = "timer fired";
    EXPECT_NE(static_cast<IdStringPtr>(sameText), CVSTGUITimer::kMsgTimer);
    // Restarted with a 100 ms period, the next 100 ms gives exactly one more tick.
    EXPECT_TRUE(timer->setFireTime(100));  // restarts with the new period
    loop.advance(100);
    EXPECT_EQ(target.ticks, 4);
    // Released from the owning pointer before close, so the pointer cannot forget the frame again
    // afterwards.
    frame.release()->close();
    EXPECT_FALSE(timer->isRunning());  // closing stopped it
    // No timer stays registered with the loop once the frame is closed.
    EXPECT_EQ(loop.timerCount(), 0u);
    EXPECT_FALSE(timer->start());      // and the closed frame has no run loop
}

TEST(Timer, MayStopOrReleaseItselfInItsCallback)
{
    test::ManualRunLoop loop;
    int ticks = 0;
    // The final true starts the timer at once, as the isRunning check below shows for the second
    // timer.
    auto stopping = owned(new CVSTGUITimer(&loop, [&](CVSTGUITimer* t) {
        ++ticks;
        t->stop();
    }, 10, true));
    // 100 ms could give ten ticks, but the stop in the first callback leaves one.
    loop.advance(100);
    EXPECT_EQ(ticks, 1);

    int released = 0;
    // Created with new and only its initial reference, which the callback gives up.
    CVSTGUITimer* selfOwned = new CVSTGUITimer(&loop, [&](CVSTGUITimer* t) {
        ++released;
        t->forget();  // its last reference: destroyed once the callback returns
    }, 10, true);
    ASSERT_TRUE(selfOwned->isRunning());
    loop.advance(100);
    EXPECT_EQ(released, 1);
    // The destroyed timer is no longer registered with the loop.
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST(Frame, InvalidationGoesToTheWindow)
{
    PlatformLog log;
    test::ManualRunLoop loop;
    auto frame = owned(new CFrame(CRect(0, 0, 200, 100), nullptr));
    auto* inner = new CViewContainer(CRect(50, 20, 150, 80));
    auto* knob = new CKnob(CRect(10, 10, 30, 30), nullptr, 1, nullptr, nullptr);
    inner->addView(knob);
    frame->addView(inner);
    ASSERT_TRUE(frame->open(std::make_unique<RecordingPlatformFrame>(log), &loop));
    // Drops the invalidations made while opening, so only the knob's is counted.
    log.invalid.clear();
    knob->invalid();
    ASSERT_EQ(log.invalid.size(), 1u);
    // The knob's (10, 10, 30, 30) is offset by the container's origin (50, 20), giving (60, 30,
    // 80, 50).
    EXPECT_EQ(log.invalid[0], CRect(60, 30, 80, 50));  // in frame coordinates
    log.invalid.clear();
    // Hiding can itself invalidate, so the log is cleared again next.
    inner->setVisible(false);
    log.invalid.clear();
    knob->invalid();  // hidden with its container: nothing to repaint
    EXPECT_TRUE(log.invalid.empty());
    frame->setScaleFactor(2.0);
    EXPECT_EQ(log.scale, 2.0);
    frame.release()->close();
    // Closing destroyed the recording window.
    EXPECT_TRUE(log.destroyed);
}

TEST(Frame, SizeChangesNeedTheEditorsConsent)
{
    PlatformLog log;
    test::ManualRunLoop loop;
    SizeEditor editor;
    auto frame = owned(new CFrame(CRect(0, 0, 200, 100), &editor));
    ASSERT_TRUE(frame->open(std::make_unique<RecordingPlatformFrame>(log), &loop));
    // The new rect goes to the editor's beforeSizeChange first. Only when that returns true does
    // the window get the new size.
    EXPECT_TRUE(frame->setSize(300, 150));
    EXPECT_EQ(editor.asked, CRect(0, 0, 300, 150));
    EXPECT_EQ(log.size, CPoint(300, 150));
    editor.accept = false;
    // Refused by the editor, so the view size stays 300 x 150.
    EXPECT_FALSE(frame->setSize(10, 10));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 300, 150));
    frame.release()->close();
}

TEST(Frame, MouseCaptureFollowsTheGestureOutsideTheView)
{
    test::RecordingListener listener;
    auto frame = owned(new CFrame(CRect(0, 0, 200, 200), nullptr));
    auto* inner = new CViewContainer(CRect(100, 100, 200, 200));
    auto* knob = new CKnob(CRect(0, 0, 40, 40), &listener, 1, nullptr, nullptr);
    inner->addView(knob);
    frame->addView(inner);
    knob->setDirty(false);
    // down is inside the knob at frame (100, 100, 140, 140). far is outside both the knob and its
    // container.
    CPoint down(120, 120), far(5, 5);
    EXPECT_EQ(frame->platformOnMouseDown(down, kLButton), kMouseEventHandled);
    // Handled although far is outside, because the knob keeps the mouse from the press.
    EXPECT_EQ(frame->platformOnMouseMoved(far, kLButton), kMouseEventHandled);
    EXPECT_EQ(frame->platformOnMouseUp(far, kLButton), kMouseEventHandled);
    EXPECT_EQ(listener.events.front(), "begin");
    EXPECT_EQ(listener.events.back(), "end");
    listener.take();
    // After the release the capture has ended, so a move to an empty spot is not handled.
    EXPECT_EQ(frame->platformOnMouseMoved(far, kLButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.events.empty());
    // Removing the captured view mid-gesture leaves nothing dangling.
    frame->platformOnMouseDown(down, kLButton);
    // After the captured view is removed mid-gesture, the next move must not reach it.
    inner->removeView(knob);
    EXPECT_EQ(frame->platformOnMouseMoved(far, kLButton), kMouseEventNotHandled);
}

TEST(Frame, HoverSetsCursorsAndObserversSeeViewsAndKeys)
{
    struct Observer : IViewAddedRemovedObserver, IKeyboardHook
    {
        void onViewAdded(CFrame*, CView* v) override { added.push_back(v); }
        void onViewRemoved(CFrame*, CView* v) override { removed.push_back(v); }
        // Returning 1 consumes 'h' so it never reaches the text edit. Returning -1 passes every
        // other key on.
        int32_t onKeyDown(const VstKeyCode& k, CFrame*) override { return k.character == 'h' ? 1 : -1; }
        int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }
        std::vector<CView*> added, removed;
    } observer;
    PlatformLog log;
    test::ManualRunLoop loop;
    auto frame = owned(new CFrame(CRect(0, 0, 200, 200), nullptr));
    frame->registerViewAddedRemovedObserver(&observer);
    frame->registerKeyboardHook(&observer);
    ASSERT_TRUE(frame->open(std::make_unique<RecordingPlatformFrame>(log), &loop));
    auto* knob = new CKnob(CRect(0, 0, 40, 40), nullptr, 1, nullptr, nullptr);
    auto* edit = new CTextEdit(CRect(50, 0, 100, 20), nullptr, 2, "x");
    frame->addView(knob);
    frame->addView(edit);
    // Additions are reported in the order the views were added.
    EXPECT_EQ(observer.added, (std::vector<CView*>{knob, edit}));

    CPoint overKnob(10, 10), overEdit(60, 10), outside(150, 150);
    // Moves with no button pressed set the cursor from the view underneath: hand over the knob,
    // I-beam over the edit, default outside.
    frame->platformOnMouseMoved(overKnob, 0);
    frame->platformOnMouseMoved(overEdit, 0);
    frame->platformOnMouseMoved(outside, 0);
    EXPECT_EQ(log.cursors, (std::vector<CCursorType>{kCursorHand, kCursorIBeam, kCursorDefault}));

    // Clicking the text edit asks the window for keyboard focus once.
    frame->platformOnMouseDown(overEdit, kLButton);
    EXPECT_EQ(log.focusRequests, 1);
    VstKeyCode hooked;
    hooked.character = 'h';
    frame->platformOnKeyDown(hooked);  // the hook takes it first
    EXPECT_EQ(edit->getEditText(), "x");
    VstKeyCode typed;
    typed.character = 'y';
    frame->platformOnKeyDown(typed);
    // An unhooked key reaches the edit, whose text becomes "y".
    EXPECT_EQ(edit->getEditText(), "y");

    frame->removeView(knob);
    EXPECT_EQ(observer.removed, (std::vector<CView*>{knob}));
    frame->unregisterViewAddedRemovedObserver(&observer);
    frame->unregisterKeyboardHook(&observer);
    frame.release()->close();
}

TEST(Frame, ViewsOfAContainerCanBeVisitedRecursively)
{
    auto frame = owned(new CFrame(CRect(0, 0, 200, 200), nullptr));
    auto* a = new CViewContainer(CRect(0, 0, 100, 100));
    auto* b = new CKnob(CRect(0, 0, 10, 10), nullptr, 1, nullptr, nullptr);
    auto* c = new CViewContainer(CRect(0, 0, 50, 50));
    auto* d = new CKnob(CRect(0, 0, 10, 10), nullptr, 2, nullptr, nullptr);
    c->addView(d);
    a->addView(b);
    a->addView(c);
    frame->addView(a);
    std::vector<CView*> seen;
    // Visits in pre-order: each container before its children, children in the order they were
    // added.
    frame->forEachViewRecursive([&](CView* v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<CView*>{a, b, c, d}));
    std::vector<CKnob*> knobs;
    // Collects only the knobs, in the same visiting order.
    frame->getChildViewsOfType<CKnob>(knobs);
    EXPECT_EQ(knobs, (std::vector<CKnob*>{b, d}));
    // d, two levels down, still reports the frame.
    EXPECT_EQ(d->getFrame(), frame.get());
    CPoint p(1, 1);
    // a, c and d all contain (1, 1), and the deep search returns the innermost, d.
    EXPECT_EQ(frame->getViewAt(p, true), d);
}

// The window clears a rect before the frame draws it unless the frame says its drawing
// paints all of it opaquely: its own background, or a child container's lying under all
// of the rect. Anything that could leave a pixel unpainted or see-through must say no.
TEST(Frame, TellsTheWindowWhetherItsDrawingCoversARect)
{
    struct Case
    {
        const char* what;
        // Changes the fresh frame or child before the query.
        std::function<void(CFrame&, CViewContainer&)> setUp;
        CRect dirty;
        bool covers;
    };
    // Fully opaque grey, so by default the child's background can cover a rect.
    const CColor grey(127, 127, 127, 255);
    const Case cases[] = {
        {"opaque child under the rect", [](CFrame&, CViewContainer&) {}, CRect(20, 20, 50, 50), true},
        {"rect reaching past the child", [](CFrame&, CViewContainer&) {}, CRect(5, 20, 50, 50), false},
        {"transparent child", [](CFrame&, CViewContainer& c) { c.setTransparency(true); },
         CRect(20, 20, 50, 50), false},
        {"see-through colour",
         [](CFrame&, CViewContainer& c) { c.setBackgroundColor(CColor(127, 127, 127, 128)); },
         CRect(20, 20, 50, 50), false},
        {"stroked only",
         [](CFrame&, CViewContainer& c) { c.setBackgroundColorDrawStyle(kDrawStrokedBackground); },
         CRect(20, 20, 50, 50), false},
        {"hidden child", [](CFrame&, CViewContainer& c) { c.setVisible(false); },
         CRect(20, 20, 50, 50), false},
        {"half-faded child", [](CFrame&, CViewContainer& c) { c.setAlphaValue(0.5f); },
         CRect(20, 20, 50, 50), false},
        {"opaque frame, anywhere",
         [grey](CFrame& f, CViewContainer& c) {
             // With the child hidden, only the frame's own opaque filled background can cover a
             // rect outside the child.
             c.setVisible(false);
             f.setTransparency(false);
             f.setBackgroundColor(grey);
             f.setBackgroundColorDrawStyle(kDrawFilledBackground);
         },
         CRect(150, 150, 200, 200), true},
    };
    for (const Case& k : cases)
    {
        auto frame = owned(new CFrame(CRect(0, 0, 200, 200), nullptr));
        // Transparent, so the frame's own background covers nothing and only the child can.
        frame->setTransparency(true);
        // The child spans (10, 10) to (110, 110). The second case's left edge at 5 reaches past
        // it.
        auto* child = new CViewContainer(CRect(10, 10, 110, 110));
        child->setBackgroundColor(grey);
        frame->addView(child);
        k.setUp(*frame, *child);
        // Each case's result is reported with its description.
        EXPECT_EQ(frame->platformDrawsOpaquely(k.dirty), k.covers) << k.what;
    }
}
