// UI descriptions: every construct of the format on small descriptions, the
// builder's conversation with its controller, and bad input of every kind.
#include "gui/cframe.h"
#include "gui/canimknob.h"
#include "gui/cknob.h"
#include "gui/cslider.h"
#include "gui/ctextedit.h"
#include "gui/cvumeter.h"
#include "gui/icontroller.h"
#include "gui/resources/resource_store.h"
#include "gui/uidesc/uidescription.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace VSTGUI;

namespace {

std::string wrap(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<vstgui-ui-description version=\"1\">\n" + body +
           "\n</vstgui-ui-description>\n";
}

/// Logs what the builder asks, and can answer with views and sub-controllers of its own.
class RecordingController : public IController
{
public:
    // The log is held by reference and the destructor writes to it, so the vector must outlive
    // every controller made from it. The name, "main" by default, starts each entry so the
    // expected logs can tell the controllers apart.
    explicit RecordingController(std::vector<std::string>& l, std::string n = "main") : log(l), name(std::move(n)) {}
    // Logging the destruction lets the tests see who destroys a sub-controller, and when.
    ~RecordingController() override { log.push_back(name + " destroyed"); }

    void valueChanged(CControl*) override {}
    // Logs the width at the moment the tag changes. The expected log reads 0 here, which shows the
    // builder sets the tag before it applies the size.
    void controlTagDidChange(CControl* c) override
    {
        log.push_back(name + " tag " + std::to_string(c->getTag()) + " size " +
                      std::to_string(static_cast<int>(c->getWidth())));
    }
    // Renames only "Adjusted", to 77, even though the table never registers it. Every other name
    // keeps the registered value: "Gain" with 4 stays 4.
    int32_t getTagForName(const char* tagName, int32_t registered) const override
    {
        return std::string(tagName) == "Adjusted" ? 77 : registered;
    }
    // Answers with its own CKnob, built on an empty rect, only for the custom name "MyKnob". A
    // nullptr for every other name leaves the view to the class factory, as the expected logs
    // show.
    CView* createView(const UIAttributes& a, const IUIDescription*) override
    {
        const std::string* custom = a.getAttributeValue("custom-view-name");
        log.push_back(name + " createView " + (custom ? *custom : "-"));
        if (custom && *custom == "MyKnob")
            return new CKnob(CRect(), nullptr, -1, nullptr, nullptr);
        return nullptr;
    }
    // Returns the view unchanged. It logs the view's id and its width at verification time, which
    // shows whether the size was applied before the controller saw the view.
    CView* verifyView(CView* view, const UIAttributes& a, const IUIDescription*) override
    {
        const std::string* id = a.getAttributeValue("id");
        log.push_back(name + " verify " + (id ? *id : "?") + " " +
                      std::to_string(static_cast<int>(view->getWidth())));
        return view;
    }
    // A new controller sharing the same log is made only for "Inner". The conversation test
    // expects the builder to destroy it with its view, while unknown names give nullptr.
    IController* createSubController(const char* sub, const IUIDescription*) override
    {
        log.push_back(name + " sub " + sub);
        return std::string(sub) == "Inner" ? new RecordingController(log, "inner") : nullptr;
    }

    // One shared vector, so entries from the main, inner and part controllers interleave in exact
    // call order.
    std::vector<std::string>& log;
    std::string name;
};

// Holds the built view as a SharedPointer for the test. A failed build gives an empty pointer,
// which the callers' ASSERT_TRUE catches.
SharedPointer<CView> build(UIDescription& d, const char* templateName, IController* c = nullptr)
{
    return SharedPointer<CView>(d.createView(templateName, c), true);
}

} // namespace

TEST(UIDescriptionTables, ColorsFontsGradientsTagsAndCustomAttributes)
{
    // "parts" appears twice and only the first counts. "rgb" gives both red and rgb, and the
    // expectation shows rgb replacing the component. "rgba" likewise replaces rgb.
    UIDescription d("tables", wrap(R"(
  <colors>
    <color name="parts" red="10" green="20"/>
    <color name="rgb" red="1" rgb="#102030"/>
    <color name="rgba" rgb="#102030" rgba="#40506070"/>
    <color name="parts" red="99"/>
  </colors>
  <fonts>
    <font name="f1" font-name="Verdana" size="14px" bold="true" italic="yes"/>
    <font name="f2" font-name="Nope" alternative-font-names="Arial, Helvetica"/>
  </fonts>
  <gradients>
    <gradient name="g"><color-stop rgba="#000000ff" start="0"/><color-stop rgba="#ffffffff" start="1"/></gradient>
    <gradient name="one"><color-stop rgba="#000000ff" start="0"/><color-stop rgba="bad" start="1"/></gradient>
  </gradients>
  <variables><var name="base" value="1000" type="number"/><var name="wide" value="50, 10"/></variables>
  <control-tags>
    <control-tag name="plain" tag="12"/>
    <control-tag name="code" tag="'ab  '"/>
    <control-tag name="expr" tag="base + 3"/>
    <control-tag name="bad" tag="x+"/>
  </control-tags>
  <custom><attributes name="FocusDrawing" enabled="true" width="2"/><anything-goes/></custom>)"));
    ASSERT_TRUE(d.parse());
    CColor c;
    // Only red and green are given here, so the expected 255 shows blue and alpha default to full
    // when unstated.
    ASSERT_TRUE(d.getColor("parts", c));
    EXPECT_EQ(c, CColor(10, 20, 255, 255));  // the first entry of a name wins
    ASSERT_TRUE(d.getColor("rgb", c));
    EXPECT_EQ(c, CColor(0x10, 0x20, 0x30, 255));
    ASSERT_TRUE(d.getColor("rgba", c));
    EXPECT_EQ(c, CColor(0x40, 0x50, 0x60, 0x70));
    // Names starting "~ " are built-in colours outside the table, and an unknown built-in name is
    // refused rather than defaulted.
    ASSERT_TRUE(d.getColor("~ GreyCColor", c));
    EXPECT_EQ(c, CColor(127, 127, 127, 255));
    ASSERT_TRUE(d.getColor("~ TransparentCColor", c));
    EXPECT_EQ(c, CColor(255, 255, 255, 0));
    EXPECT_FALSE(d.getColor("~ PinkCColor", c));

    const CFontDesc* f1 = d.getFont("f1");
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->getName(), "Verdana");
    // "14px" is read as 14, so a px suffix is accepted on the size.
    EXPECT_EQ(f1->getSize(), 14);
    EXPECT_EQ(f1->getStyle(), kBoldFace);  // italic only for exactly "true"
    ASSERT_NE(d.getFont("f2"), nullptr);
    // f2 states no size, so it gets 12, even though its primary font name is unknown.
    EXPECT_EQ(d.getFont("f2")->getSize(), 12);
    EXPECT_EQ(d.getFont("~ NormalFontSmaller")->getSize(), 10);
    EXPECT_EQ(d.getFont("~ NormalFontSmaller")->getName(), "Arial");
    EXPECT_EQ(d.getFont("nope"), nullptr);

    std::vector<GradientStop> stops;
    EXPECT_TRUE(d.getGradient("g", stops));
    EXPECT_EQ(stops.size(), 2u);
    // "one" has a stop whose rgba cannot be read, which leaves a single valid stop, and the
    // gradient is refused.
    EXPECT_FALSE(d.getGradient("one", stops));  // fewer than two valid stops

    EXPECT_EQ(d.getTagForName("plain"), 12);
    // A quoted four-character tag is packed with the first character in the top byte: 'a' in bits
    // 24 to 31, 'b' next, then two spaces.
    EXPECT_EQ(d.getTagForName("code"), ('a' << 24) | ('b' << 16) | (' ' << 8) | ' ');
    // Tag expressions can use variables: "base" is 1000, so "base + 3" gives 1003.
    EXPECT_EQ(d.getTagForName("expr"), 1003);
    // An expression that cannot be parsed gives -1, the same as a name that was never declared.
    EXPECT_EQ(d.getTagForName("bad"), -1);
    EXPECT_EQ(d.getTagForName("missing"), -1);
    std::string v;
    EXPECT_TRUE(d.getVariable("wide", v));
    // A variable without a type keeps its text as written, comma and space included.
    EXPECT_EQ(v, "50, 10");
    // The custom section holds named attribute sets, and the unknown element after them did not
    // make the parse fail.
    const UIAttributes* focus = d.getCustomAttributes("FocusDrawing");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(*focus->getAttributeValue("width"), "2");
}

TEST(UIDescriptionBuild, ChildrenClassesVariablesAndRawAttributes)
{
    // Exercises children inside children, a size taken from a variable, an unknown class, an entry
    // without a class, a raw four-character attribute and an attribute given twice on one element.
    UIDescription d("build", wrap(R"(
  <variables><var name="wide" value="50, 10"/></variables>
  <template name="T" size="200, 100" background-color="#ff0000ff">
    <view class="CViewContainer" origin="10, 20" size="100, 50" background-color="#00ff00ff">
      <view class="CTextLabel" origin="5, 5" size="wide" title="a\nb">
        <view class="CTextLabel" origin="0, 0" size="10, 10"/>
      </view>
    </view>
    <view class="NoSuchClass" origin="1, 2" size="3, 4" background-color="#0000ffff" transparent="true"/>
    <view origin="5, 6" size="7, 8"><attribute id="abcd" value="raw"/></view>
    <view class="CView" origin="1, 1" origin="9, 9" size="2, 2"/>
  </template>)"));
    ASSERT_TRUE(d.parse());
    auto root = build(d, "T").cast<CViewContainer>();
    ASSERT_TRUE(root);
    // The template root sits at origin 0,0 with the template's size.
    EXPECT_EQ(root->getViewSize(), CRect(0, 0, 200, 100));
    EXPECT_EQ(root->getBackgroundColor(), CColor(255, 0, 0));
    ASSERT_EQ(root->getNbViews(), 4);
    EXPECT_EQ(root->getView(3)->getViewSize(), CRect(1, 1, 3, 3));  // a repeated attribute: the first wins
    auto* group = dynamic_cast<CViewContainer*>(root->getView(0));
    ASSERT_NE(group, nullptr);
    // Origin 10,20 plus size 100,50 gives the rect 10,20,110,70.
    EXPECT_EQ(group->getViewSize(), CRect(10, 20, 110, 70));
    auto* label = dynamic_cast<CTextLabel*>(group->getView(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getViewSize(), CRect(5, 5, 55, 15));  // "wide" came from the variable
    // The title in the XML holds a backslash followed by n, and the label's text has a real
    // newline, so the builder turns that escape into a line break.
    EXPECT_STREQ(label->getText(), "a\nb");
    auto* unknown = dynamic_cast<CViewContainer*>(root->getView(1));
    // NoSuchClass falls back to a container that still takes the attributes a container
    // understands.
    ASSERT_NE(unknown, nullptr);  // an empty container with the container's attributes
    EXPECT_EQ(unknown->getBackgroundColor(), CColor(0, 0, 255));
    EXPECT_TRUE(unknown->getTransparency());
    auto* plain = dynamic_cast<CViewContainer*>(root->getView(2));
    ASSERT_NE(plain, nullptr);
    // The id "abcd" is packed like a quoted tag. The value's three bytes come back in an
    // eight-byte buffer, with size set to 3.
    char raw[8] = {};
    uint32_t size = 0;
    EXPECT_TRUE(plain->getAttribute(('a' << 24) | ('b' << 16) | ('c' << 8) | 'd', sizeof raw, raw, size));
    EXPECT_EQ(std::string(raw, size), "raw");
}

TEST(UIDescriptionBuild, ClassDefaultsAndMalformedValuesKeepThem)
{
    // Every attribute on these entries is malformed or unstated on purpose, so each expectation
    // below shows the class default surviving.
    UIDescription d("defaults", wrap(R"(
  <control-tags><control-tag name="T" tag="5"/></control-tags>
  <template name="T" size="100, 100">
    <view class="CSlider" origin="0, 0" size="10, 50" zoom-factor="fast" mode="sideways" orientation="vertical" min-value="1e3"/>
    <view class="CTextEdit" origin="0, 0" size="x, 10" font-color="#12345" transparent="yes" style-no-frame="true" style-round-rect="maybe"/>
    <view class="CAnimKnob" origin="0, 0" size="20, 20" height-of-one-image="20.0" control-tag="T"/>
    <view class="CVuMeter" num-led="42.0"/>
    <view class="CTextLabel" value-precision="3.7" text-alignment="middle" control-tag="17 fish"/>
  </template>)"));
    ASSERT_TRUE(d.parse());
    auto root = build(d, "T").cast<CViewContainer>();
    ASSERT_TRUE(root);
    auto* slider = dynamic_cast<CSlider*>(root->getView(0));
    ASSERT_NE(slider, nullptr);
    // "fast" is no number, so the default zoom factor of 10 stays.
    EXPECT_EQ(slider->getZoomFactor(), 10.f);
    EXPECT_EQ(slider->getMode(), CSlider::kUseGlobal);
    EXPECT_EQ(slider->getStyle(), kVertical | kLeft);  // no reverse-orientation: value 0 at the top
    // "1e3" is not accepted as a number, so the minimum stays 0.
    EXPECT_EQ(slider->getMin(), 0.f);
    auto* edit = dynamic_cast<CTextEdit*>(root->getView(1));
    ASSERT_NE(edit, nullptr);
    // "x, 10" cannot be read, and the whole size falls back to the class default of 100 by 20.
    EXPECT_EQ(edit->getViewSize().getSize(), CPoint(100, 20));  // the size was malformed
    // "#12345" has five hex digits, so the white default stays, and the check below shows this
    // fault is reported.
    EXPECT_EQ(edit->getFontColor(), kWhiteCColor);
    // transparent="yes" counts as false, just as italic="yes" did for fonts.
    EXPECT_FALSE(edit->getTransparency());
    EXPECT_EQ(edit->getStyle(), kNoFrame);  // "maybe" clears the round-rect bit
    // This entry has no control-tag, so the tag stays -1.
    EXPECT_EQ(edit->getTag(), -1);
    auto* knob = dynamic_cast<CAnimKnob*>(root->getView(2));
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->getHeightOfOneImage(), 0);  // "20.0" is not an integer
    EXPECT_EQ(knob->getTag(), 5);
    auto* meter = dynamic_cast<CVuMeter*>(root->getView(3));
    ASSERT_NE(meter, nullptr);
    // "42.0" is refused for the LED count, leaving 100. No origin or size is given, so the view
    // stays an empty rect.
    EXPECT_EQ(meter->getNbLed(), 100);
    EXPECT_EQ(meter->getViewSize(), CRect());
    auto* label = dynamic_cast<CTextLabel*>(root->getView(4));
    ASSERT_NE(label, nullptr);
    // Unlike the knob's "20.0", "3.7" is accepted here, as 3.
    EXPECT_EQ(label->getPrecision(), 3);
    // text-alignment="middle" gives centred text.
    EXPECT_EQ(label->getHoriAlign(), kCenterText);
    EXPECT_EQ(label->getTag(), 17);  // not in the table but starts with a number
    EXPECT_NE(std::find_if(d.getErrors().begin(), d.getErrors().end(),
                           [](const std::string& e) {
                               // The error names the attribute and its value as written in the
                               // file.
                               return e.find("font-color=\"#12345\"") != std::string::npos;
                           }),
              d.getErrors().end())
        << "a colour that cannot be read is said";
}

TEST(UIDescriptionBuild, ControllerConversationAndApplierOrder)
{
    std::vector<std::string> log;
    // The controller gets a sub-controller for the group, a custom view for the knob, a renamed
    // tag and a sub-controller name it refuses.
    UIDescription d("conversation", wrap(R"(
  <control-tags><control-tag name="Gain" tag="4"/></control-tags>
  <template name="T" size="100, 100" id="root">
    <view class="CViewContainer" size="50, 50" sub-controller="Inner" id="group">
      <view class="CSlider" size="10, 40" control-tag="Gain" id="slider"/>
      <view class="CKnob" size="20, 20" custom-view-name="MyKnob" control-tag="Adjusted" id="knob"/>
    </view>
    <view class="CTextLabel" size="30, 10" sub-controller="Unknown" id="label"/>
  </template>)"));
    ASSERT_TRUE(d.parse());
    {
        // Declared before root in the block, so root and its views are released first, then this
        // controller.
        RecordingController controller(log);
        auto root = build(d, "T", &controller).cast<CViewContainer>();
        ASSERT_TRUE(root);
        // Read together: a sub-controller is asked for before its view is created, and it answers
        // createView for that view and all its children. Each view is verified after its children.
        // A refused sub-controller ("Unknown") leaves the main controller answering.
        const std::vector<std::string> expected = {
            "main createView -",
            "main sub Inner",
            "inner createView -",
            "inner createView -",
            "inner tag 4 size 0",  // the tag is set before the size is applied
            "inner verify slider 10",
            "inner createView MyKnob",
            "inner tag 77 size 0",  // the controller adjusted the tag
            "inner verify knob 20",
            "inner verify group 50",
            "main sub Unknown",
            "main createView -",
            "main verify label 30",
            "main verify root 100",
        };
        EXPECT_EQ(log, expected);
        auto* group = dynamic_cast<CViewContainer*>(root->getView(0));
        ASSERT_NE(group, nullptr);
        auto* knob = dynamic_cast<CKnob*>(group->getView(1));
        ASSERT_NE(knob, nullptr);  // the controller's own view, with the entry's attributes
        EXPECT_EQ(knob->getTag(), 77);
        // The group keeps the inner controller, which is why "inner destroyed" comes when root is
        // released.
        EXPECT_NE(group->getController(), nullptr);
        // Cleared so that only the destruction entries at the end of the block remain to compare.
        log.clear();
    }
    // The sub-controller went with its view; the main one is the caller's.
    EXPECT_EQ(log, (std::vector<std::string>{"inner destroyed", "main destroyed"}));
}

/// Builds another template of the same description for a custom view, as a delegate may.
class NestingController : public RecordingController
{
public:
    // The description is held by reference and must outlive the controller, since createView
    // builds further templates from it.
    NestingController(std::vector<std::string>& l, UIDescription& d, std::string n = "main")
        : RecordingController(l, std::move(n)),
          description(d)
    {}
    // A custom name starting "Build " names a template to build instead; the substring from index
    // 6 drops that prefix, so "Build Part" builds "Part". The local "part" controller answers for
    // that build and is destroyed as this returns, which the log records.
    CView* createView(const UIAttributes& a, const IUIDescription* d) override
    {
        const std::string* custom = a.getAttributeValue("custom-view-name");
        // rfind at position 0 only matches at the start, so this is a prefix test.
        if (!custom || custom->rfind("Build ", 0) != 0)
            return RecordingController::createView(a, d);
        log.push_back(name + " builds " + custom->substr(6));
        RecordingController part(log, "part");
        return description.createView(custom->substr(6).c_str(), &part);
    }
    // The sub-controller for "Inner" is also a NestingController, so nested builds work beneath it
    // as well.
    IController* createSubController(const char* sub, const IUIDescription* d) override
    {
        if (std::string(sub) == "Inner")
        {
            log.push_back(name + " sub Inner");
            return new NestingController(log, description, "inner");
        }
        return RecordingController::createSubController(sub, d);
    }

    UIDescription& description;
};

TEST(UIDescriptionBuild, AControllerMayBuildAnotherTemplateWhileBuilding)
{
    std::vector<std::string> log;
    // "Part" is built from inside "Outer" by the inner controller. "Build Outer" asks for the
    // template that is already being built.
    UIDescription d("nested", wrap(R"(
  <template name="Outer" size="100, 100" id="outer">
    <view class="CViewContainer" size="50, 50" sub-controller="Inner" id="group">
      <view class="CView" size="10, 10" custom-view-name="Build Part" id="nested"/>
      <view class="CView" size="12, 12" id="after"/>
    </view>
    <view class="CView" size="5, 5" custom-view-name="Build Outer" id="again"/>
  </template>
  <template name="Part" size="20, 20" id="part">
    <view class="CView" size="4, 4" id="child"/>
  </template>)"));
    ASSERT_TRUE(d.parse());
    {
        NestingController controller(log, d);
        auto root = build(d, "Outer", &controller).cast<CViewContainer>();
        ASSERT_TRUE(root);
        const std::vector<std::string> expected = {
            "main createView -",      "main sub Inner",        "inner createView -",
            "inner builds Part",      "part createView -",     "part createView -",
            "part verify child 4",    "part verify part 20",   "part destroyed",
            "inner verify nested 10", // the inner controller is back, for the rest too
            "inner createView -",     "inner verify after 12", "inner verify group 50",
            "main builds Outer", // being built already: refused, not a loop
            "part destroyed",
            "main verify again 5", // made by the class factory instead
            "main verify outer 100",
        };
        EXPECT_EQ(log, expected);
        // One view per top-level entry: the group, and the fallback view for "again".
        ASSERT_EQ(root->getNbViews(), 2);
        auto* group = dynamic_cast<CViewContainer*>(root->getView(0));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getNbViews(), 2);
        // The first child is the root of "Part", a container built by the nested call.
        EXPECT_NE(dynamic_cast<CViewContainer*>(group->getView(0)), nullptr)
            << "the part built for it";
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string> {"inner destroyed", "main destroyed"}));
    // The refused nested build of "Outer" is also reported as an error.
    EXPECT_NE(std::find_if(d.getErrors().begin(), d.getErrors().end(),
                           [](const std::string& e) {
                               return e.find("contains itself") != std::string::npos;
                           }),
              d.getErrors().end());
}

TEST(UIDescriptionBuild, TemplateUsedAsChildTakesTheEntrysAttributes)
{
    std::vector<std::string> log;
    // "Group" is used twice. The first use overrides origin, size, background colour and the
    // controller attributes, and adds a child of its own; the second gives only an origin.
    UIDescription d("templates", wrap(R"(
  <template name="Editor" size="300, 200" id="editor">
    <view template="Group" origin="40, 30" size="100, 60" background-color="#00ff00ff" custom-view-name="X" sub-controller="Y" id="ref">
      <view class="CView" size="5, 5"/>
    </view>
    <view template="Group" origin="150, 30"/>
  </template>
  <template name="Group" class="CViewContainer" size="75, 40" background-color="#000000ff" transparent="true" id="group">
    <view class="CView" origin="10, 10" size="20, 20" autosize="left top right bottom" id="stretch"/>
    <view class="CView" origin="50, 20" size="5, 5" autosize="right bottom" id="moving"/>
    <view class="CView" origin="0, 0" size="5, 5" id="fixed"/>
  </template>)"));
    ASSERT_TRUE(d.parse());
    RecordingController controller(log);
    auto root = build(d, "Editor", &controller).cast<CViewContainer>();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getNbViews(), 2);
    auto* first = dynamic_cast<CViewContainer*>(root->getView(0));
    auto* second = dynamic_cast<CViewContainer*>(root->getView(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Origin 40,30 with the entry's size 100,60 gives 40,30,140,90, replacing the template's 75 by
    // 40.
    EXPECT_EQ(first->getViewSize(), CRect(40, 30, 140, 90));
    EXPECT_EQ(first->getBackgroundColor(), CColor(0, 255, 0));
    EXPECT_TRUE(first->getTransparency());  // unstated: the template's value stays
    EXPECT_EQ(first->getNbViews(), 3);      // the entry's own children are ignored
    // The size grew by 25 wide and 20 high. "stretch" is tied to all four edges, so its rect
    // 10,10,30,30 becomes 10,10,55,50.
    EXPECT_EQ(first->getView(0)->getViewSize(), CRect(10, 10, 55, 50));  // grew with the size
    // "moving" is tied to right and bottom, so its rect 50,20,55,25 moves by 25,20.
    EXPECT_EQ(first->getView(1)->getViewSize(), CRect(75, 40, 80, 45));  // kept to the far edges
    EXPECT_EQ(first->getView(2)->getViewSize(), CRect(0, 0, 5, 5));
    // With no size on the entry, the template's 75 by 40 is placed at 150,30.
    EXPECT_EQ(second->getViewSize(), CRect(150, 30, 225, 70));
    // The reference asked the controller nothing; the template root was verified
    // before the overrides (at its own width, 75).
    EXPECT_EQ(std::count(log.begin(), log.end(), "main sub Y"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "main createView X"), 0);
    // The template root is verified once per use, twice in all, and always at its own width of 75.
    EXPECT_EQ(std::count(log.begin(), log.end(), "main verify group 75"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "main verify ref 100"), 0);
}

/// Templates T0 ... T29, each holding two of the next: 2^30 views if nothing stopped it.
std::string multiplyingTemplates()
{
    // "T" is the name the error test builds; it starts the chain at T0.
    std::string body = "<template name=\"T\"><view template=\"T0\"/></template>";
    // T0 to T29 each hold two uses of the next template, doubling the count at each level.
    for (int i = 0; i < 30; ++i)
        body += "<template name=\"T" + std::to_string(i) + "\"><view template=\"T"
                + std::to_string(i + 1) + "\"/><view template=\"T" + std::to_string(i + 1)
                + "\"/></template>";
    // T30 is a plain CView with no children, which ends the chain.
    return wrap(body + "<template name=\"T30\" class=\"CView\"/>");
}

TEST(UIDescriptionErrors, EachIsAClearMessage)
{
    // Each case gives the input, whether parse and createView are expected to succeed, and text
    // that the first error must contain.
    const struct
    {
        const char* what;
        std::string xml;
        bool parses;
        bool builds; // a faulty value leaves a default; a faulty structure leaves no views
        const char* message;
    } cases[] = {
        {"malformed XML", "<vstgui-ui-description><template name=\"T\">", false, false,
         "not well-formed"},
        {"empty", "", false, false, "not well-formed"},
        {"wrong root", "<something/>", false, false, "root element"},
        {"unknown section", wrap("<bitmapz/><template name=\"T\"/>"), false, false,
         "unknown element <bitmapz>"},
        {"unknown table item", wrap("<colors><colour name=\"x\"/></colors>"), false, false,
         "unknown element <colour>"},
        {"missing template", wrap("<template name=\"Other\"/>"), true, false, "no template \"T\""},
        {"template containing itself",
         wrap("<template name=\"T\"><view template=\"T\"/></template>"), true, true,
         "contains itself"},
        {"templates multiplying", multiplyingTemplates(), true, false, "more than 10000 views"},
        {"bad colour in the table",
         wrap("<colors><color name=\"c\" rgba=\"#1234\"/></colors><template name=\"T\"/>"), true,
         true, "colour \"c\": rgba=\"#1234\" is not #rrggbbaa"},
        {"bad colour component",
         wrap("<colors><color name=\"c\" red=\"lots\"/></colors><template name=\"T\"/>"), true,
         true, "colour \"c\": red=\"lots\" is not a number"},
        {"bad gradient stop",
         wrap("<gradients><gradient name=\"g\"><color-stop rgba=\"red\" start=\"0\"/>"
              "</gradient></gradients><template name=\"T\"/>"),
         true, true, "gradient \"g\": a colour stop's rgba=\"red\""},
        {"bad colour on a view", wrap("<template name=\"T\" background-color=\"bluish\"/>"), true,
         true, "background-color=\"bluish\" is neither a colour"},
    };
    // Every case builds "T" twice, so each fault is met more than once and the uniqueness check
    // below has something to catch.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        UIDescription d(c.what, c.xml);
        // A missing template or a structural fault in the views still parses; only XML faults and
        // unknown elements fail the parse.
        EXPECT_EQ(d.parse(), c.parses);
        CView* first = d.createView("T", nullptr);
        CView* second = d.createView("T", nullptr);
        EXPECT_EQ(first != nullptr, c.builds);
        EXPECT_EQ(second != nullptr, c.builds);
        if (first)  // a template containing itself still builds, without the loop
            first->forget();
        if (second)
            second->forget();
        ASSERT_FALSE(d.getErrors().empty());
        // The case's own fault must be the first error reported.
        EXPECT_NE(d.getErrors().front().find(c.message), std::string::npos) << d.getErrors().front();
        // Said once, however often it happens.
        std::set<std::string> unique(d.getErrors().begin(), d.getErrors().end());
        EXPECT_EQ(unique.size(), d.getErrors().size());
    }
    // A description made from a name alone is read as a file. When the file cannot be read, parse
    // fails, createView gives nullptr and the first error says so.
    UIDescription missing("no-such-description.uidesc");
    EXPECT_FALSE(missing.parse());
    EXPECT_EQ(missing.createView("T", nullptr), nullptr);
    EXPECT_NE(missing.getErrors().front().find("cannot be read"), std::string::npos);
}

TEST(UIDescriptionErrors, BitmapsThatCannotBeHad)
{
    // A 1 x 1 red PNG as embedded data, used because the file is absent.
    const char* redPixel =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";
    // "fallback" names an absent file but carries embedded data. "absent" has neither. "notpng"
    // points at a file that exists but is no PNG. "resource" is found among the embedded
    // resources.
    UIDescription d("bitmaps", wrap(std::string(R"(
  <bitmaps>
    <bitmap name="fallback" path="absent.png"><data encoding="base64">)") + redPixel + R"(</data></bitmap>
    <bitmap name="absent" path="absent.png"/>
    <bitmap name="notpng" path="test.uidesc"/>
    <bitmap name="resource" path="track.png"/>
  </bitmaps>
  <template name="T" size="10, 10">
    <view class="CSlider" size="10, 10" bitmap="absent" handle-bitmap="unknown"/>
  </template>)"));
    ASSERT_TRUE(d.parse());
    ASSERT_NE(d.getBitmap("fallback"), nullptr);
    EXPECT_EQ(d.getBitmap("fallback")->getSize(), CPoint(1, 1));
    ASSERT_NE(d.getBitmap("resource"), nullptr);
    // The resource's size, 10 by 50, shows the real image was loaded.
    EXPECT_EQ(d.getBitmap("resource")->getSize(), CPoint(10, 50));
    EXPECT_EQ(d.getBitmap("notpng"), nullptr);
    auto root = build(d, "T").cast<CViewContainer>();
    ASSERT_TRUE(root);
    auto* slider = dynamic_cast<CSlider*>(root->getView(0));
    ASSERT_NE(slider, nullptr);
    // Both bitmaps are missing, one with a failed file and one never declared, and both leave the
    // slider with nullptr.
    EXPECT_EQ(slider->getBackground(), nullptr);
    EXPECT_EQ(slider->getHandle(), nullptr);
    auto frame = owned(new CFrame(CRect(0, 0, 10, 10), nullptr));
    // release hands the view from the SharedPointer to the frame, which holds it from here on.
    frame->addView(root.release());
    test::Canvas canvas(*frame);  // draws without its bitmaps
    // "absent" is met at parse, at build and while drawing, yet exactly one message may name it.
    int absentMessages = 0;
    for (const auto& e : d.getErrors())
        absentMessages += e.find("\"absent\"") != std::string::npos;
    EXPECT_EQ(absentMessages, 1);
    auto said = [&](const std::string& text) {
        return std::any_of(d.getErrors().begin(), d.getErrors().end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("bitmap \"absent\": its file \"absent.png\" is missing"));
    EXPECT_TRUE(said("bitmap \"notpng\" (\"test.uidesc\") cannot be loaded as PNG"));
    // A missing file must not also be reported as a failed PNG load.
    EXPECT_FALSE(said("bitmap \"absent\" (\"absent.png\") cannot be loaded as PNG"));
}

TEST(UIDescriptionBuild, DoubleResolutionBitmapsFromTheTable)
{
    // "k2"'s path is "k.png" with "#2x" before the extension, and its 8 by 8 image is twice "k"'s
    // 4 by 4. "odd2" is 7 by 8, so only its height is twice "odd"'s.
    UIDescription d("hires", wrap("<bitmaps>"
                                  "<bitmap name=\"k\" path=\"k.png\"><data>" +
                                  test::solidPngBase64(4, 4, kRedCColor) +
                                  "</data></bitmap>"
                                  "<bitmap name=\"k2\" path=\"k#2x.png\"><data>" +
                                  test::solidPngBase64(8, 8, kBlueCColor) +
                                  "</data></bitmap>"
                                  "<bitmap name=\"odd\" path=\"odd.png\"><data>" +
                                  test::solidPngBase64(4, 4, kRedCColor) +
                                  "</data></bitmap>"
                                  "<bitmap name=\"odd2\" path=\"odd_2x.png\"><data>" +
                                  test::solidPngBase64(7, 8, kBlueCColor) + "</data></bitmap>"
                                  "</bitmaps>"));
    ASSERT_TRUE(d.parse());
    CBitmap* k = d.getBitmap("k");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->getSize(), CPoint(4, 4));
    EXPECT_TRUE(k->hasHighResolution());
    // Asking for scale 2 gives the 8-pixel-wide surface from "k2", while scale 1 keeps the 4-pixel
    // one.
    EXPECT_EQ(cairo_image_surface_get_width(k->getSurface(2.0)), 8);
    EXPECT_EQ(cairo_image_surface_get_width(k->getSurface(1.0)), 4);
    CBitmap* odd = d.getBitmap("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->hasHighResolution());  // not twice the size: not used
}

TEST(UIDescriptionErrors, MutatedDescriptionsNeverCrash)
{
    // The mutations start from the embedded test.uidesc, so they begin with text that parses and
    // builds.
    const ResourceBytes original = findEmbeddedResource("test.uidesc");
    ASSERT_TRUE(original);
    const std::string text(reinterpret_cast<const char*>(original.data), original.size);
    // A fixed seed makes every run apply the same mutations, so a failing round can be repeated.
    std::mt19937 random(20240611);
    const std::string alphabet = "<>/=\"' ,.-#0123456789abcdefxyz\n";
    int built = 0;
    for (int round = 0; round < 300; ++round)
    {
        std::string mutated = text;
        // One to eight edits per round.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e)
        {
            const size_t pos = random() % mutated.size();
            // The four kinds of edit: replace a character with one from the alphabet, erase 1 to
            // 12 characters, insert a copy of up to 40 characters taken from elsewhere in the
            // text, or insert one alphabet character.
            switch (random() % 4)
            {
            case 0:
                mutated[pos] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                // erase and substr clamp counts that run past the end, so long edits near the end
                // stay within the string.
                mutated.erase(pos, 1 + random() % 12);
                break;
            case 2:
                mutated.insert(pos, mutated.substr(random() % mutated.size(), 1 + random() % 40));
                break;
            default:
                mutated.insert(pos, 1, alphabet[random() % alphabet.size()]);
                break;
            }
            // Keeps the string non-empty, because the next edit takes positions modulo its size,
            // and a size of 0 would mean a modulo by zero.
            if (mutated.empty())
                mutated = "<";
        }
        UIDescription d("mutated", mutated);
        // Rounds that fail to parse or build are skipped. The others go into a 300 by 200 frame
        // and are drawn, so layout and drawing code also meets the mutated values.
        if (!d.parse())
            continue;
        // The view is added to the frame below without forget, so the frame holds it from there.
        CView* view = d.createView("Main", nullptr);
        if (!view)
            continue;
        ++built;
        auto frame = owned(new CFrame(CRect(0, 0, 300, 200), nullptr));
        frame->addView(view);
        test::Canvas canvas(*frame);
    }
    EXPECT_GT(built, 10);  // the loop reached the builder and the drawing, not only the parser
}
