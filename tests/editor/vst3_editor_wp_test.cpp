// The component's editor view and VST3EditorWP: which names give a view, the knob
// mode table, what the plug-in hears when the editor opens, ticks, is recreated and
// closes (and in which order), and the linked updates after a user's edit.
#include "failing_allocator.h"
#include "spy_editor_fixture.h"

#include "editor/ctarn_custom_view.h"
#include "gui/cslider.h"
#include "gui/ctextedit.h"
#include "gui/cvstguitimer.h"
#include "vst3/state_stream.h"

#include "base/source/fstring.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>

using namespace corvale::test;
using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Rive2ZOD3;
using namespace VSTGUI;

namespace {

class VST3EditorWPTest : public SpyEditorFixture
{
protected:
    // Null when the fixture's view is not a VST3EditorWP; callers assert on the result first.
    VST3EditorWP* editorWP() const { return dynamic_cast<VST3EditorWP*>(view.get()); }
};

/// Where each of `blocks` was released in `released`, or -1 when it was not.
std::vector<long> releaseOrder(const std::vector<const void*>& released,
                               const std::vector<const LinkedUpdate*>& blocks)
{
    std::vector<long> at;
    for (const LinkedUpdate* block : blocks)
    {
        const auto it = std::find(released.begin(), released.end(), block);
        // Records the index of the first release of each block's address. For example, released
        // {a, b, c} with blocks {c, a} gives {2, 0}.
        at.push_back(it == released.end() ? -1 : static_cast<long>(it - released.begin()));
    }
    return at;
}

} // namespace

TEST_F(VST3EditorWPTest, OnlyTheNameEditorGivesAView)
{
    const struct
    {
        const char* name;
        bool view;
    } cases[] = {{"editor", true}, {"Editor", false}, {"EDITOR", false}, {"editor ", false},
                 {"", false},      {nullptr, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // `owned` adopts the reference that createView returns, so the view is released at the end
        // of each case.
        IPtr<IPlugView> v = Steinberg::owned(processor->createView(c.name));
        EXPECT_EQ(v != nullptr, c.view);
        if (c.view)
        {
            EXPECT_NE(dynamic_cast<VST3EditorWP*>(v.get()), nullptr) << "the description editor";
        }
    }
    // The plug-in was asked once, for the one right name, with the answer flag cleared.
    ASSERT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kDrawsOwnEditor}));
    // Only the single accepted name asks the plug-in whether it draws its own editor.
    EXPECT_FALSE(spy().messages[0].answerFlag);
}

TEST_F(VST3EditorWPTest, APlugInWithoutAnEditorGetsNoView)
{
    EditorSpyConfig config;
    config.hasEditor = false;
    // Tears down the default fixture and rebuilds the processor with a plug-in that reports no
    // editor.
    TearDown();
    SetUpProcessor(config);
    EXPECT_EQ(processor->createView(ViewType::kEditor), nullptr);
    // The spy records no message at all for this request.
    EXPECT_TRUE(spy().messages.empty());
}

TEST_F(VST3EditorWPTest, TheEditorKnowsThePlugInAndTicksEvery50Ms)
{
    ASSERT_NE(createEditor(), nullptr);
    VST3EditorWP* editor = editorWP();
    ASSERT_NE(editor, nullptr);
    // The idle rate is in milliseconds: the editor ticks every 50 ms.
    EXPECT_EQ(editor->getIdleRate(), 50);
    EXPECT_EQ(editor->getKnobModeSetting(), 2) << "the plug-in's m_nKnobMode";
    EXPECT_EQ(editor->getPlugIn(), processor->plugInObject());
    EXPECT_EQ(editor->getControls().count(), 2);
    EXPECT_EQ(editor->controlIndexForId(EditorSpyPlugIn::kLevelId), 0);
    EXPECT_EQ(editor->controlIndexForId(EditorSpyPlugIn::kFollowId), 1);
    // An id that matches no control gives -1.
    EXPECT_EQ(editor->controlIndexForId(999), -1);

    // Built directly rather than through createEditor, so no plug-in is attached; the knob setting
    // then reads 3.
    IPtr<VST3EditorWP> bare = Steinberg::owned(new VST3EditorWP(processor, "Editor", "tarn.uidesc"));
    EXPECT_EQ(bare->getKnobModeSetting(), 3);
    EXPECT_EQ(bare->controlIndexForId(EditorSpyPlugIn::kLevelId), -1) << "no plug-in attached";
    ViewRect r;
    ASSERT_EQ(bare->getSize(&r), kResultTrue);
    // The bare editor reports a fixed 120 × 100 size and refuses resizing.
    EXPECT_EQ(r.getWidth(), 120);
    EXPECT_EQ(r.getHeight(), 100);
    EXPECT_EQ(bare->canResize(), kResultFalse);
}

TEST_F(VST3EditorWPTest, TheKnobModeTable)
{
    IPtr<VST3EditorWP> editor = Steinberg::owned(new VST3EditorWP(processor, "Editor", "tarn.uidesc"));
    const struct
    {
        int32 setting;
        KnobMode host;
        int32_t expected;
    } cases[] = {
        {0, Vst::kLinearMode, VSTGUI::kCircularMode},
        {1, Vst::kLinearMode, VSTGUI::kRelativCircularMode},
        {2, Vst::kCircularMode, VSTGUI::kLinearMode},
        {3, Vst::kCircularMode, VSTGUI::kCircularMode},
        {3, Vst::kRelativCircularMode, VSTGUI::kRelativCircularMode},
        {3, Vst::kLinearMode, VSTGUI::kLinearMode},
        {7, Vst::kCircularMode, VSTGUI::kLinearMode},
        {-1, Vst::kCircularMode, VSTGUI::kLinearMode},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("setting " + std::to_string(c.setting) + ", host " + std::to_string(c.host));
        // The host mode goes onto the processor before the setting, because the mapping for
        // setting 3 reads it.
        processor->setKnobMode(c.host);
        editor->setKnobMode(c.setting);
        EXPECT_EQ(editor->getKnobMode(), c.expected);
    }
    processor->setKnobMode(Vst::kCircularMode);
}

TEST_F(VST3EditorWPTest, ThePlugInHearsTheEditorOpenAndClose)
{
    ASSERT_NE(createEditor(), nullptr);
    // Drops the draws-own-editor query from createEditor, so only the open and close messages are
    // counted.
    spy().messages.clear();
    ASSERT_TRUE(attach());
    EXPECT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kOpened}));
    view->removed();
    EXPECT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kOpened, EditorMessage::kClosing}));
}

TEST_F(VST3EditorWPTest, WithoutAnEditorTheDelegateCallsSendNothing)
{
    // With no editor, these delegate calls send the plug-in nothing.
    processor->didOpen(nullptr);
    processor->willClose(nullptr);
    EXPECT_TRUE(spy().messages.empty());
}

TEST_F(VST3EditorWPTest, EachTickPingsThePlugInAndRepaintsEverything)
{
    ASSERT_NE(createEditor(), nullptr);
    ASSERT_TRUE(attach());
    // The paints the frame already owes are done; a tick asks for the whole frame again.
    frame()->takeInvalidArea();
    spy().messages.clear();
    const int invalidations = windows->invalidations;
    editorWP()->notify(nullptr, CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kTimerPing}));
    EXPECT_GT(windows->invalidations, invalidations);

    spy().messages.clear();
    // Any notification other than the timer message is ignored.
    editorWP()->notify(nullptr, "something else");
    EXPECT_TRUE(spy().messages.empty());

    // The real timer does the same on the host's run loop.
    EXPECT_TRUE(loop->runUntil([&] { return spy().messages.size() >= 2; }, 5000));
    EXPECT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kTimerPing, EditorMessage::kTimerPing}));
}

TEST_F(VST3EditorWPTest, ARecreationComesBetweenThePingAndTheRecreateViewMessage)
{
    ASSERT_NE(createEditor(), nullptr);
    ASSERT_TRUE(attach());
    // What the frame holds when the plug-in hears each message.
    std::vector<int32_t> viewsSeen;
    // At each message, records how many views the frame's root container holds, or -1 when there
    // is none.
    spy().onMessage = [&](EditorMessage&) {
        auto* root = dynamic_cast<CViewContainer*>(frame()->getView(0));
        viewsSeen.push_back(root ? root->getNbViews() : -1);
    };
    spy().messages.clear();
    // Only queues the exchange; the rebuild happens on the next tick.
    ASSERT_TRUE(editorWP()->exchangeView("Second"));
    editorWP()->notify(nullptr, CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kTimerPing, EditorMessage::kOpened}));
    // The ping still sees the old template with 3 views. The rebuild then runs before kOpened,
    // which sees the new template with 1 view.
    EXPECT_EQ(viewsSeen, (std::vector<int32_t> {3, 1})) << "the old template, then the new one";
    spy().onMessage = nullptr;
    ViewRect r;
    view->getSize(&r);
    // The editor takes the new template's width of 140.
    EXPECT_EQ(r.getWidth(), 140);

    spy().messages.clear();
    editorWP()->notify(nullptr, CVSTGUITimer::kMsgTimer);
    EXPECT_EQ(spy().kinds(), (std::vector<int32_t> {EditorMessage::kTimerPing})) << "nothing pending";
}

TEST_F(VST3EditorWPTest, TheComponentPassesTheEditorsTextsOn)
{
    const struct
    {
        const char* text;
        std::vector<int32_t> kinds;
    } cases[] = {
        {"VSTGUITimerPing", {EditorMessage::kTimerPing}},
        {"RecreateView", {EditorMessage::kOpened}},
        {"recreateview", {}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        spy().messages.clear();
        EXPECT_EQ(processor->receiveText(c.text), kResultOk);
        EXPECT_EQ(spy().kinds(), c.kinds);
    }
}

TEST_F(VST3EditorWPTest, AnEditAsksThePlugInForLinkedControlsAndSetsThem)
{
    EditorSpyConfig config;
    // With linkFollow the plug-in answers that Follow is linked to Level.
    config.linkFollow = true;
    TearDown();
    SetUpProcessor(config);
    ASSERT_NE(createEditor(), nullptr);
    ASSERT_TRUE(attach());
    handler->clear();

    CTextEdit* edit = tagged<CTextEdit>(0).at(0);
    // Typing 6 into the Level field: 6 dB in -12..12 normalizes to (6 + 12) / 24 = 0.75.
    typeInto(frame(), edit, "6");
    ASSERT_EQ(spy().linkRequests.size(), 1u);
    EXPECT_EQ(spy().linkRequests[0].controlId, EditorSpyPlugIn::kLevelId);
    EXPECT_FLOAT_EQ(spy().linkRequests[0].plainValue, 6.0f) << "the typed value, in plain units";
    EXPECT_FALSE(spy().linkRequests[0].flag);
    EXPECT_EQ(spy().listsCleared, 1);

    // The linked value is 5 + 6 / 2.4 = 7.5 in plain units, normalized by the processor for
    // parameter 1.
    const ParamValue follow = processor->plainParamToNormalized(1, 5.0 + 6.0 / 2.4);
    EXPECT_NEAR(value(1), follow, 1e-6);
    EXPECT_NEAR(tagged<CSlider>(1).at(0)->getValueNormalized(), follow, 1e-6) << "its slider follows";
    const auto edits = handler->edits();
    // Begin, the edit, the linked perform and End arrive in that order, all within one gesture on
    // parameter 0.
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0], (Edit {Kind::Begin, 0, 0.0}));
    EXPECT_EQ(edits[1], (Edit {Kind::Perform, 0, 0.75}));
    EXPECT_EQ(edits[2].kind, Kind::Perform) << "the linked control: no gesture of its own";
    EXPECT_EQ(edits[2].id, 1u);
    EXPECT_NEAR(edits[2].value, follow, 1e-6);
    EXPECT_EQ(edits[3], (Edit {Kind::End, 0, 0.0}));

    // Text the parameter cannot read asks the plug-in nothing.
    handler->clear();
    // "abc" does not parse, so no link request is made and the host sees no edits.
    typeInto(frame(), edit, "abc");
    EXPECT_EQ(spy().linkRequests.size(), 1u);
    EXPECT_TRUE(handler->edits().empty());

    // A drag asks at every step.
    CSlider* slider = tagged<CSlider>(0).at(0);
    // Three steps dragging past the slider's bottom, which clamps the value at the -12 minimum.
    drag(frame(), centreOf(slider), CPoint(centreOf(slider).x, frameRectOf(slider).bottom + 10), 3);
    EXPECT_GE(spy().linkRequests.size(), 4u);
    EXPECT_FLOAT_EQ(spy().linkRequests.back().plainValue, -12.0f) << "dragged to the bottom";
    // Each link request clears the plug-in's list exactly once.
    EXPECT_EQ(spy().listsCleared, static_cast<int>(spy().linkRequests.size()));
}

// What the plug-in leaves in the list the editor deletes, last record first: records
// its clearLinkedUpdates left behind after the editor applied them, and a list that
// came with the answer false, of which nothing is applied.
TEST_F(VST3EditorWPTest, TheEditorDeletesTheRecordsThePlugInLeavesLastFirst)
{
    const struct
    {
        const char* what;
        bool answer;
        bool applied;
        int cleared;
    } cases[] = {{"kept after clearing", true, true, 1}, {"filled but answered false", false, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EditorSpyConfig config;
        config.linkFollow = true;
        config.linkAnswer = c.answer;
        config.clearKeepsRecords = true;
        TearDown();
        SetUpProcessor(config);
        ASSERT_NE(createEditor(), nullptr);
        ASSERT_TRUE(attach());
        handler->clear();
        const ParamValue followBefore = value(1);

        // From the moment the records exist, so that the first release of each address is theirs.
        spy().onLinkedList = [] { failing_allocator::logReleases(); };
        typeInto(frame(), tagged<CTextEdit>(0).at(0), "6");
        const std::vector<const void*> released = failing_allocator::releases();
        ASSERT_EQ(spy().linkRequests.size(), 1u);
        EXPECT_EQ(spy().listsCleared, c.cleared);
        // One index per record in the plug-in's last list, in list order.
        const std::vector<long> at = releaseOrder(released, spy().lastList);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_GE(at[0], 0) << "the first record was deleted";
        EXPECT_GE(at[1], 0) << "the second record was deleted";
        // The second record was released before the first, so deletion runs from the end of the
        // list.
        EXPECT_LT(at[1], at[0]) << "the last record first";

        const ParamValue follow = processor->plainParamToNormalized(1, 5.0 + 6.0 / 2.4);
        // The linked value moves only when the plug-in answered true.
        EXPECT_NEAR(value(1), c.applied ? follow : followBefore, 1e-6);
        const auto edits = handler->edits();
        const bool followEdited = std::any_of(edits.begin(), edits.end(),
                                              [](const Edit& e) { return e.id == 1u; });
        EXPECT_EQ(followEdited, c.applied);
        // The typed edit to Level is applied in both cases.
        EXPECT_NEAR(value(0), processor->plainParamToNormalized(0, 6.0), 1e-6) << "the edit itself";
    }
}

// A state loaded as a host loads one (the component's setState, then the controller's
// setComponentState) moves the open editor's controls to the loaded values.
TEST_F(VST3EditorWPTest, AStateLoadMovesTheEditorsControls)
{
    // Level +6 dB (0.75 of -12..12), Follow 2 (0.2 of 0..10).
    IPtr<MemoryStream> state = Steinberg::owned(new MemoryStream);
    StateValues values;
    values.controls = {6.0f, 2.0f};
    ASSERT_TRUE(writeComponentState(state, stateLayoutOf(spy()), values));
    ASSERT_NE(createEditor(), nullptr);
    ASSERT_TRUE(attach());
    CSlider* level = tagged<CSlider>(0).at(0);
    CSlider* follow = tagged<CSlider>(1).at(0);
    CTextEdit* levelText = tagged<CTextEdit>(0).at(0);
    // Guards that the slider starts elsewhere, so the later check proves the load moved it.
    ASSERT_NE(level->getValueNormalized(), 0.75f);

    // Both calls read the stream from its start, so it is rewound before each one.
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    // The cast selects the component's setState, not the controller's.
    ASSERT_EQ(static_cast<IComponent*>(processor.get())->setState(state), kResultOk);
    state->seek(0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(processor->setComponentState(state), kResultOk);

    EXPECT_NEAR(level->getValueNormalized(), 0.75, 1e-6);
    EXPECT_NEAR(follow->getValueNormalized(), 0.2, 1e-6);
    String128 expected {};
    ASSERT_EQ(processor->getParamStringByValue(0, 0.75, expected), kResultOk);
    // The text field shows the parameter's own string for 0.75.
    EXPECT_EQ(std::string(levelText->getText()), Steinberg::String(expected).text8());
    EXPECT_TRUE(handler->edits().empty()) << "a load is not the user's edit";
}

TEST_F(VST3EditorWPTest, ControlsThePlugInDoesNotLinkAreLeftAlone)
{
    ASSERT_NE(createEditor(), nullptr);
    ASSERT_TRUE(attach());
    handler->clear();
    // With the default configuration the plug-in answers false for links, so Follow must keep this
    // value.
    const ParamValue follow = value(1);
    CSlider* slider = tagged<CSlider>(0).at(0);
    // Drags Level to its top in two steps; each step still asks the plug-in for links.
    drag(frame(), centreOf(slider), CPoint(centreOf(slider).x, frameRectOf(slider).top), 2);
    EXPECT_FALSE(spy().linkRequests.empty());
    EXPECT_EQ(spy().listsCleared, 0) << "nothing to clear when the plug-in answers false";
    EXPECT_EQ(value(1), follow);
    // Every edit the host sees belongs to Level (id 0).
    for (const Edit& e : handler->edits())
        EXPECT_EQ(e.id, 0u);
}
