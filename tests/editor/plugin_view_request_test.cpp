// A custom view name the framework does not know goes to the plug-in as editor message
// kind 3: the record as the plug-in sees it while it answers, for an entry with every
// attribute and for one with none, and what is left of it for the component's next
// message.
#include "custom_view_fixture.h"
#include "fake_ui_description.h"

#include <optional>

using namespace corvale::test;
using namespace Steinberg;
using namespace VSTGUI;

namespace {

/// The kind-3 record as the plug-in saw it, texts and colours copied while it answered.
struct Seen
{
    // The record is copied as it stood, but its text and colour pointers are not followed after
    // the answer; the copies beside it are what the checks read.
    EditorMessage record;
    std::string viewName, secondText, bitmap, handleBitmap, offBitmap, orientation;
    // Each is nullopt when the record carried no colour pointer, which is how an empty colour
    // attribute arrives.
    std::optional<CColor> backColour, frameColour, fontColour;
};

// A null pointer becomes "(null)", not "". A check expecting "" therefore fails if the component
// passes null where it should pass an empty string.
std::string textOf(const char* text)
{
    return text ? text : "(null)";
}

// Copies the colour out while the plug-in answers, so the value outlives the record's pointer.
std::optional<CColor> colourOf(const CColor* colour)
{
    return colour ? std::optional<CColor>(*colour) : std::nullopt;
}

class PlugInViewRequestTest : public CustomViewFixture
{
protected:
    void SetUp() override
    {
        CustomViewFixture::SetUp();
        // Runs for every message the plug-in receives, including timer pings sent later through
        // the same record.
        plugIn().onMessage = [this](EditorMessage& m) {
            // Texts and colours are copied inside the callback because they are only valid while
            // the plug-in answers.
            seen.push_back({m, textOf(m.viewName), textOf(m.secondText), textOf(m.bitmap),
                            textOf(m.handleBitmap), textOf(m.offBitmap), textOf(m.orientation),
                            colourOf(m.backColor), colourOf(m.frameColor), colourOf(m.fontColor)});
        };
    }
    /// Asks for `name` with `attributes`; what the plug-in saw.
    Seen request(const char* name, const UIAttributes& attributes, CView** answer = nullptr)
    {
        // Cleared first, so the size check below counts only this request's messages.
        seen.clear();
        CView* built = processor->createCustomView(name, attributes, &description, nullptr);
        // With `answer` the caller takes the view and must forget it; otherwise it is released
        // here.
        if (answer)
            *answer = built;
        else if (built)
            built->forget();
        // Each request must reach the plug-in exactly once.
        EXPECT_EQ(seen.size(), 1u);
        // An empty Seen keeps a failed count from indexing an empty vector.
        return seen.empty() ? Seen {} : seen.back();
    }

    FakeUIDescription description;
    std::vector<Seen> seen;
};

} // namespace

TEST_F(PlugInViewRequestTest, EveryAttributeReachesThePlugIn)
{
    const Seen s = request("Scope", attributesOf({{"control-tag", "Gain"},
                                                  {"origin", "10, 20"},
                                                  {"size", "30, 40"},
                                                  {"background-offset", "3, -4"},
                                                  {"bitmap", "face"},
                                                  {"handle-bitmap", "knob"},
                                                  {"off-bitmap", "dark"},
                                                  {"orientation", "vertical"},
                                                  {"back-color", "Orange"},
                                                  {"frame-color", "no such colour"},
                                                  {"font-color", ""},
                                                  {"frame-width", "2"},
                                                  {"round-rect-radius", "6.5"},
                                                  {"style-round-rect", "true"},
                                                  {"style-no-frame", "false"},
                                                  {"height-of-one-image", "20"},
                                                  {"sub-pixmaps", "5"}}));
    const EditorMessage& m = s.record;
    EXPECT_EQ(m.kind, EditorMessage::kCreateCustomView);
    EXPECT_EQ(s.viewName, "Scope");
    EXPECT_EQ(s.secondText, "");
    EXPECT_EQ(m.viewTag, 2);
    EXPECT_EQ(m.controlListener, &description.listener);
    // Origin (10, 20) plus size (30, 40) gives right 10 + 30 = 40 and bottom 20 + 40 = 60.
    EXPECT_EQ(std::make_tuple(m.left, m.top, m.right, m.bottom), std::make_tuple(10, 20, 40, 60));
    EXPECT_EQ(m.backgroundOffsetX, 3);
    EXPECT_EQ(m.backgroundOffsetY, -4);
    // Bitmap names reach the plug-in with ".png" appended: "face" becomes "face.png".
    EXPECT_EQ(s.bitmap, "face.png");
    EXPECT_EQ(s.handleBitmap, "knob.png");
    EXPECT_EQ(s.offBitmap, "") << "with a handle bitmap there is no off bitmap";
    EXPECT_EQ(s.orientation, "vertical");
    EXPECT_EQ(s.backColour, FakeUIDescription::kOrange);
    EXPECT_EQ(s.frameColour, CColor(255, 255, 255, 255)) << "an unknown colour is white";
    EXPECT_EQ(s.fontColour, std::nullopt) << "an empty colour is none";
    EXPECT_EQ(m.frameWidth, 2);
    // The radius 6.5 arrives as the integer 6.
    EXPECT_EQ(m.roundRectRadius, 6);
    EXPECT_TRUE(m.roundRect);
    EXPECT_FALSE(m.noFrame);
    EXPECT_EQ(m.heightOfOneImage, 20);
    EXPECT_EQ(m.subPixmaps, 5);
    // These pointer, flag and size fields stay zero for this kind of message.
    EXPECT_EQ(m.editor, nullptr);
    EXPECT_EQ(m.parentWindow, nullptr);
    EXPECT_EQ(m.reservedPointer, nullptr);
    EXPECT_EQ(m.moduleInstance, nullptr);
    EXPECT_FALSE(m.answerFlag);
    EXPECT_EQ(m.width, 0);
    EXPECT_EQ(m.height, 0);
}

TEST_F(PlugInViewRequestTest, AnEntryWithoutAttributesKeepsOnlyTheLastTag)
{
    // This first request sets a tag, so the second one, which has no control-tag, shows what
    // carries over.
    request("Scope", attributesOf({{"control-tag", "Meter"}}));
    const Seen s = request("Scope", attributesOf({{"off-bitmap", "dark"}, {"bitmap", ""}}));
    const EditorMessage& m = s.record;
    EXPECT_EQ(m.viewTag, 3) << "the tag of the request before";
    // Only the tag carries over; the listener from the earlier request does not.
    EXPECT_EQ(m.controlListener, nullptr);
    EXPECT_EQ(std::make_tuple(m.left, m.top, m.right, m.bottom), std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(std::make_pair(m.backgroundOffsetX, m.backgroundOffsetY), std::make_pair(0, 0));
    // An empty bitmap name gives no text at all rather than ".png".
    EXPECT_EQ(s.bitmap, "") << "an empty bitmap is none";
    EXPECT_EQ(s.handleBitmap, "");
    EXPECT_EQ(s.offBitmap, "dark.png");
    EXPECT_EQ(s.orientation, "");
    EXPECT_EQ(s.backColour, std::nullopt);
    EXPECT_EQ(s.frameColour, std::nullopt);
    EXPECT_EQ(s.fontColour, std::nullopt);
    EXPECT_EQ(std::make_tuple(m.frameWidth, m.roundRectRadius, m.heightOfOneImage, m.subPixmaps),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_FALSE(m.roundRect);
    EXPECT_FALSE(m.noFrame);
}

TEST_F(PlugInViewRequestTest, ThePlugInsAnswerIsTheViewAndTheRecordForgetsTheEntry)
{
    CView* answer = nullptr;
    request(
        CustomViewPlugIn::kOwnViewName,
        attributesOf(
            {{"origin", "5, 6"}, {"size", "7, 8"}, {"back-color", "Orange"}, {"bitmap", "face"}}),
        &answer);
    ASSERT_NE(answer, nullptr);
    // Origin (5, 6) with size (7, 8) gives the rectangle (5, 6, 12, 14).
    EXPECT_EQ(answer->getViewSize(), CRect(5, 6, 12, 14));
    answer->forget();

    // The next message the component sends in the same record points at nothing of that
    // entry's: its texts and colours lived only while the plug-in answered.
    seen.clear();
    // A ping goes through the same record, so leftover pointers from the custom-view entry would
    // show up here.
    ASSERT_EQ(processor->receiveText("VSTGUITimerPing"), kResultOk);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].record.kind, EditorMessage::kTimerPing);
    EXPECT_EQ(seen[0].viewName, "");
    EXPECT_EQ(seen[0].bitmap, "");
    EXPECT_EQ(seen[0].backColour, std::nullopt);
}
