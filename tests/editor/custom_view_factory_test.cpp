// The component's custom view factory, name by name: which view each custom view name
// builds from which attributes, what a missing attribute does, and which names end as a
// request to the plug-in (editor message kind 3). Asked as the description builder asks
// it, with a description that serves the tag names of the custom view plug-in.
#include "custom_view_fixture.h"
#include "fake_ui_description.h"

#include "editor/controls/ckickbuttonwp.h"
#include "editor/controls/ctexteditwp.h"
#include "editor/controls/ctextlabelwp.h"
#include "editor/controls/cvumeterwp.h"
#include "editor/controls/cxypadwp.h"
#include "editor/custom_view_factory.h"
#include "gui/cairo/cbitmap.h"

#include <cmath>
#include <functional>

using namespace corvale::test;
using namespace Steinberg::Vst::Rive2ZOD3;
using namespace VSTGUI;

namespace {

// A complete kick button entry, so that a row can drop or replace one attribute. Origin (10, 20)
// and size (30, 40) give the rect (10, 20, 40, 60). Without "bitmap" or "background-offset"
// nothing is built.
const UIAttributes kKickEntry = attributesOf({{"origin", "10, 20"},
                                              {"size", "30, 40"},
                                              {"bitmap", "kick"},
                                              {"control-tag", "Gain"},
                                              {"background-offset", "3, 4"}});
// Values chosen to probe the parsing: an unknown and an empty colour both end as white, "3px"
// reads as 3 and " +12" as 12. "TRUE" leaves kNoFrame off, since only "true" counts, yet the entry
// must contain "style-no-frame" for a pad to be built.
const UIAttributes kPadEntry = attributesOf({{"origin", "0, 0"},
                                             {"size", "100, 100"},
                                             {"back-color", "Orange"},
                                             {"frame-color", "no such colour"},
                                             {"font-color", ""},
                                             {"frame-width", "3px"},
                                             {"round-rect-radius", " +12"},
                                             {"style-round-rect", "true"},
                                             {"style-no-frame", "TRUE"}});
// "Gain" is a control whose units are "dB" and whose tag is 2. Without "title" no units text is
// built. The rows also hand this entry to "PlugInScope", which only the plug-in knows.
const UIAttributes kUnitsEntry = attributesOf(
    {{"origin", "5, 5"}, {"size", "80, 20"}, {"title", "title"}, {"control-tag", "Gain"}});
// An 80-LED entry on the "Meter" control. Dropping "num-led" or "origin" sends the name to the
// plug-in, while dropping "control-tag" builds nothing and asks no one.
const UIAttributes kMeterEntry = attributesOf({{"origin", "0, 0"},
                                               {"size", "20, 100"},
                                               {"bitmap", "meter-on"},
                                               {"off-bitmap", "meter-off"},
                                               {"num-led", "80"},
                                               {"control-tag", "Meter"}});

// The attributes are taken by value, so the shared entries above stay as they are and each row
// gets its own altered copy.
UIAttributes with(UIAttributes a, const char* name, const char* text)
{
    a.setAttribute(name, text);
    return a;
}

/// What a name should give.
enum class Built
{
    kNothing,       ///< null, and the plug-in is not asked
    kPlugInRequest, ///< the plug-in is asked (kind 3) and answers null
    kPlugInView,    ///< the plug-in is asked and answers its own view
    kKickButton,
    kPad,
    kUnitsEdit,
    kUnitsLabel,
    // Both meter outcomes are CVuMeterWP; isBuilt tells them apart by analogMeter alone.
    kFilmstrip,
    kLedBar,
};

// One row of the table: the name asked for, the attributes handed over, what should come back, and
// an optional deeper check.
struct Case
{
    const char* name;
    UIAttributes attributes;
    Built built;
    /// Further checks of the view built.
    std::function<void(CView*)> check = nullptr;
};

// Turns a check on a concrete view type into one on CView. If the view is not a T, the ASSERT ends
// only this lambda, the failure is recorded, and the check is skipped.
template <class T>
std::function<void(CView*)> as(std::function<void(T&)> check)
{
    return [check](CView* v) {
        auto* t = dynamic_cast<T*>(v);
        ASSERT_NE(t, nullptr);
        check(*t);
    };
}

// kNothing and kPlugInRequest both expect null here. The loop below separates them by whether the
// plug-in was asked.
bool isBuilt(Built built, CView* v)
{
    switch (built)
    {
    case Built::kNothing:
    case Built::kPlugInRequest:
        return v == nullptr;
    case Built::kPlugInView:
        // A plug-in's own view passes only if it is not a CControl, so a framework control cannot
        // pass for it.
        return v != nullptr && dynamic_cast<CControl*>(v) == nullptr;
    case Built::kKickButton:
        return dynamic_cast<CKickButtonWP*>(v) != nullptr;
    case Built::kPad:
        return dynamic_cast<CXYPadWP*>(v) != nullptr;
    case Built::kUnitsEdit:
        return dynamic_cast<CTextEditWP*>(v) != nullptr;
    case Built::kUnitsLabel:
        // The extra test keeps an edit field from passing as a plain label.
        return dynamic_cast<CTextLabelWP*>(v) != nullptr && dynamic_cast<CTextEdit*>(v) == nullptr;
    case Built::kFilmstrip:
        return dynamic_cast<CVuMeterWP*>(v) != nullptr && static_cast<CVuMeterWP*>(v)->analogMeter;
    case Built::kLedBar:
        return dynamic_cast<CVuMeterWP*>(v) != nullptr && !static_cast<CVuMeterWP*>(v)->analogMeter;
    }
    // Reached only by a value outside the enum.
    return false;
}

class CustomViewFactoryTest : public CustomViewFixture
{
protected:
    SharedPointer<CView> build(const char* name, const UIAttributes& attributes)
    {
        // owned() adopts the reference the factory returns, so the SharedPointer is the one that
        // releases the view.
        return VSTGUI::owned(processor->createCustomView(name, attributes, &description, nullptr));
    }
    /// The detector settings as one comparable tuple: rate, attack, release, analog, mode, log.
    static std::tuple<float, float, float, bool, int32_t, bool> settings(const CMeterDetector& d)
    {
        // One tuple, so a whole detector setting compares in a single EXPECT_EQ and prints as one
        // value.
        return {d.getRate(), d.getAttackTimeMs(), d.getReleaseTimeMs(), d.hasAnalogTimeConstant(),
                d.getMode(), d.hasLogOutput()};
    }

    // Resolves tag names, colours and bitmaps; its listener's address is what tagged controls must
    // point to.
    FakeUIDescription description;
};

} // namespace

TEST_F(CustomViewFactoryTest, EachNameBuildsItsViewOrAsksThePlugIn)
{
    // The name's suffix picks the mode: none or "U" gives 1, "D" gives 2, "DU" gives 0.
    const auto kickMode = [](int32_t mode) {
        return as<CKickButtonWP>([mode](CKickButtonWP& k) { EXPECT_EQ(k.kickMode, mode); });
    };
    const auto rect = [](CRect r) { return [r](CView* v) { EXPECT_EQ(v->getViewSize(), r); }; };
    // The frame count comes from "num-led" as a real number, and getNbLed is its truncation:
    // "12.5e0" gives 12.5 frames and 12 LEDs.
    const auto filmstrip = [](bool inverted, double height, double zero, double count, int leds) {
        return as<CVuMeterWP>([=](CVuMeterWP& m) {
            EXPECT_EQ(m.inverted, inverted);
            EXPECT_EQ(m.frameHeight, height);
            EXPECT_EQ(m.zeroFrame, zero);
            EXPECT_EQ(m.frameCount, count);
            EXPECT_EQ(m.getNbLed(), leds);
        });
    };
    const auto ledBar = [](bool inverted) {
        return as<CVuMeterWP>([=](CVuMeterWP& m) { EXPECT_EQ(m.inverted, inverted); });
    };
    const auto joystick = [](bool on) {
        return as<CXYPadWP>([=](CXYPadWP& p) { EXPECT_EQ(p.joystickMode, on); });
    };
    // "Needle" names a meter-type control. With this tag the analog names build a filmstrip.
    const UIAttributes filmstripMeter = with(kMeterEntry, "control-tag", "Needle");

    // Names must match exactly: a trailing space or another case sends the name to the plug-in. In
    // "_H7.5_Z-3" the height marker reads 7.5 and the zero frame -3. The size "-5x, 7.9, 8" reads
    // -5 wide and 7 high, giving the rect (10, 20, 5, 27). An empty name builds nothing and asks
    // no one.
    const Case cases[] = {
        {"TarnKickButton", kKickEntry, Built::kKickButton, kickMode(1)},
        {"TarnKickButtonU", kKickEntry, Built::kKickButton, kickMode(1)},
        {"TarnKickButtonD", kKickEntry, Built::kKickButton, kickMode(2)},
        {"TarnKickButtonDU", kKickEntry, Built::kKickButton, kickMode(0)},
        {"TarnKickButtonDU ", kKickEntry, Built::kPlugInRequest},
        {"tarnkickbutton", kKickEntry, Built::kPlugInRequest},
        {"TarnKickButton", without(kKickEntry, "background-offset"), Built::kNothing},
        {"TarnKickButton", without(kKickEntry, "bitmap"), Built::kNothing},
        // Points: the leading integer before and after the first comma, (0, 0) without one.
        {"TarnKickButton", kKickEntry, Built::kKickButton, rect(CRect(10, 20, 40, 60))},
        {"TarnKickButton", with(kKickEntry, "origin", "40"), Built::kKickButton,
         rect(CRect(0, 0, 30, 40))},
        {"TarnKickButton", with(kKickEntry, "origin", "15 ,15"), Built::kKickButton,
         rect(CRect(15, 15, 45, 55))},
        {"TarnKickButton", with(kKickEntry, "size", "-5x, 7.9, 8"), Built::kKickButton,
         rect(CRect(10, 20, 5, 27))},
        {"TrackPad", kPadEntry, Built::kPad, joystick(false)},
        {"Joystick", kPadEntry, Built::kPad, joystick(true)},
        {"trackpad", kPadEntry, Built::kPlugInRequest},
        {"TrackPad", without(kPadEntry, "style-no-frame"), Built::kNothing},
        {"UnitsEdit", kUnitsEntry, Built::kUnitsEdit},
        {"UnitsLabel", kUnitsEntry, Built::kUnitsLabel},
        {"UnitsEdit", with(kUnitsEntry, "control-tag", "Nothing"), Built::kNothing},
        {"UnitsLabel", with(kUnitsEntry, "control-tag", "Beyond"), Built::kNothing},
        {"UnitsEdit", without(kUnitsEntry, "title"), Built::kNothing},
        {"InvertedAnalogMeterView_H65_Z52", with(filmstripMeter, "num-led", "80"),
         Built::kFilmstrip, filmstrip(true, 65, 52, 80, 80)},
        {"AnalogMeterView_H7.5_Z-3", with(filmstripMeter, "num-led", "12.5e0"), Built::kFilmstrip,
         filmstrip(false, 7.5, -3, 12.5, 12)},
        // No marker: the meter's own frame height and zero frame.
        {"MyAnalogMeterView", filmstripMeter, Built::kFilmstrip, filmstrip(false, 65, 52, 80, 80)},
        {"AnalogMeterView_Z4", filmstripMeter, Built::kFilmstrip, filmstrip(false, 65, 4, 80, 80)},
        {"AnalogMeterView_H65_Z52", without(filmstripMeter, "off-bitmap"), Built::kPlugInRequest},
        {"AnalogMeterView_H65_Z52", without(filmstripMeter, "control-tag"), Built::kNothing},
        {"MeterView", kMeterEntry, Built::kLedBar, ledBar(false)},
        {"InvertedMeterView", kMeterEntry, Built::kLedBar, ledBar(true)},
        {"MeterView", without(kMeterEntry, "num-led"), Built::kPlugInRequest},
        {"InvertedMeterView", without(kMeterEntry, "origin"), Built::kPlugInRequest},
        {"MeterView", without(kMeterEntry, "control-tag"), Built::kNothing},
        {"meterview", kMeterEntry, Built::kPlugInRequest},
        {"PlugInScope", kUnitsEntry, Built::kPlugInView},
        {"", kKickEntry, Built::kNothing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        // The count is read before each build because only the difference shows whether a null
        // came from the plug-in or from the factory alone.
        const long asked = customViewRequests();
        const SharedPointer<CView> built = build(c.name, c.attributes);
        EXPECT_TRUE(isBuilt(c.built, built));
        const bool request = c.built == Built::kPlugInRequest || c.built == Built::kPlugInView;
        EXPECT_EQ(customViewRequests() - asked, request ? 1 : 0) << "requests to the plug-in";
        // Checks run only on a non-null view; a wrong kind has already failed through isBuilt.
        if (c.check && built)
            c.check(built);
    }
}

TEST_F(CustomViewFactoryTest, AKickButtonTakesTagListenerBitmapAndOffset)
{
    SharedPointer<CView> built = build("TarnKickButtonD", kKickEntry);
    auto* kick = dynamic_cast<CKickButtonWP*>(built.get());
    ASSERT_NE(kick, nullptr);
    // 2 is the tag the description gives "Gain".
    EXPECT_EQ(kick->getTag(), 2);
    EXPECT_EQ(kick->getListener(), &description.listener);
    // The bitmap attribute names a stem; the 30 × 40 size is that of the bitmap file.
    ASSERT_NE(kick->getBackground(), nullptr) << "kick.png, from the stem";
    EXPECT_EQ(kick->getBackground()->getSize(), CPoint(30, 40));
    EXPECT_EQ(kick->getOffset(), CPoint(3, 4));

    // An unknown bitmap still builds the button, only without a background. A missing attribute,
    // by contrast, builds nothing.
    built = build("TarnKickButtonD", with(kKickEntry, "bitmap", "no-such-bitmap"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getBackground(), nullptr);
}

TEST_F(CustomViewFactoryTest, APadTakesColoursWidthRadiusAndStyleButNoTag)
{
    const SharedPointer<CView> built = build("Joystick", kPadEntry);
    auto* pad = dynamic_cast<CXYPadWP*>(built.get());
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getViewSize(), CRect(0, 0, 100, 100));
    EXPECT_EQ(pad->getBackColor(), FakeUIDescription::kOrange);
    EXPECT_EQ(pad->getFrameColor(), CColor(255, 255, 255, 255)) << "an unknown colour is white";
    EXPECT_EQ(pad->getFontColor(), CColor(255, 255, 255, 255)) << "an empty colour is white";
    EXPECT_EQ(pad->getFrameWidth(), 3.0);
    EXPECT_EQ(pad->getRoundRectRadius(), 12.0);
    EXPECT_NE(pad->getStyle() & kRoundRectStyle, 0) << "\"true\"";
    EXPECT_EQ(pad->getStyle() & kNoFrame, 0) << "only \"true\" is true";
    // A pad is built with no tag and no listener, whatever the description holds.
    EXPECT_EQ(pad->getTag(), -1);
    EXPECT_EQ(pad->getListener(), nullptr);
}

TEST_F(CustomViewFactoryTest, UnitsTextsShowTheUnitsOfTheControlTheirTagNames)
{
    // The edit takes the entry's bitmap as its background; the label below has none, as its entry
    // has no bitmap.
    SharedPointer<CView> built = build("UnitsEdit", with(kUnitsEntry, "bitmap", "kick"));
    auto* edit = dynamic_cast<CTextEditWP*>(built.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getUnits(), "dB") << "\"Gain\"'s units without the blanks around them";
    EXPECT_EQ(edit->getTag(), 2);
    EXPECT_EQ(edit->getListener(), &description.listener);
    EXPECT_NE(edit->getBackground(), nullptr);
    // Text set on either view comes back with a space and the units appended.
    edit->setText("1.50");
    EXPECT_STREQ(edit->getText(), "1.50 dB");

    built = build("UnitsLabel", kUnitsEntry);
    auto* label = dynamic_cast<CTextLabelWP*>(built.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getUnits(), "dB");
    // For the label the tag only looks up the units; the view itself keeps tag -1 and no listener.
    EXPECT_EQ(label->getTag(), -1) << "the tag only finds the control";
    EXPECT_EQ(label->getListener(), nullptr);
    EXPECT_EQ(label->getBackground(), nullptr);
    label->setText("0.25");
    EXPECT_STREQ(label->getText(), "0.25 dB");

    // Without units appended the two names are the plug-in's.
    const CustomViewContext plain {processor->plugInObject(), false, nullptr};
    // The framework factory called directly with units switched off answers null.
    EXPECT_EQ(createFrameworkCustomView(plain, "UnitsEdit", kUnitsEntry, &description), nullptr);
}

TEST_F(CustomViewFactoryTest, MetersTakeTheBallisticsOfTheControlTheirTagNames)
{
    const struct
    {
        const char* name;
        const char* tag;
        // Same order as settings(): rate, attack ms, release ms, analog flag, mode, log output.
        std::tuple<float, float, float, bool, int32_t, bool> detector;
    } cases[] = {
        {"MeterView", "Meter", {20.f, 10.f, 500.f, true, 0, false}},
        // Two controls are named "Needle": the filmstrip takes the meter, the bar the last one.
        {"AnalogMeterView_H10_Z4", "Needle", {20.f, 30.f, 200.f, true, 1, true}},
        {"InvertedMeterView", "Needle", {20.f, 40.f, 400.f, true, 2, false}},
        // No meter control of that name: the detector stays as it was made.
        {"AnalogMeterView_H10_Z4", "Gain", {44100.f, 0.f, 0.f, false, 0, false}},
        {"MeterView", "Nothing", {44100.f, 0.f, 0.f, false, 0, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " on " + c.tag);
        const SharedPointer<CView> built = build(c.name, with(kMeterEntry, "control-tag", c.tag));
        auto* meter = dynamic_cast<CVuMeterWP*>(built.get());
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(settings(meter->detector), c.detector);
        // A fresh meter starts from a zero envelope, whatever its ballistics.
        EXPECT_EQ(meter->detector.getEnvelope(), 0.f);
        EXPECT_EQ(meter->getStyle(), kVertical);
        EXPECT_EQ(meter->getNbLed(), 80);
        // A built meter has tag -1 and is bound only by the description's attribute pass, not by
        // the factory.
        EXPECT_EQ(meter->getTag(), -1) << "the description's attribute pass binds it";
        ASSERT_NE(meter->getOnBitmap(), nullptr);
        ASSERT_NE(meter->getOffBitmap(), nullptr);
        EXPECT_EQ(meter->getOnBitmap()->getSize(), CPoint(20, 100));
    }
    // The coefficients the prepared detector uses: ln(0.367) per time constant.
    const SharedPointer<CView> built = build("MeterView", kMeterEntry);
    const CMeterDetector& d = static_cast<CVuMeterWP*>(built.get())->detector;
    // With the "Meter" control's rate of 20 per second, the 10 ms attack and the 500 ms release
    // span 0.2 and 10 updates, which gives these exponents.
    EXPECT_NEAR(d.getAttackCoefficient(), std::exp(std::log(0.367) / 0.2), 1e-6);
    EXPECT_NEAR(d.getReleaseCoefficient(), std::exp(std::log(0.367) / 10.0), 1e-6);
}

TEST(CustomViewFactoryWithoutPlugIn, AnswersNullToEveryName)
{
    // The flag is off only while the processor is made, so this processor has no plug-in object,
    // and it is set again at once so that later processors get one.
    customViewPlugInCreated() = false;
    auto processor = Steinberg::owned(new Processor);
    customViewPlugInCreated() = true;
    ASSERT_EQ(processor->plugInObject(), nullptr);
    FakeUIDescription description;
    // Framework names fail as well as plug-in names: with no plug-in object every name answers
    // null.
    for (const char* name : {"TarnKickButton", "MeterView", "PlugInScope"})
        EXPECT_EQ(processor->createCustomView(name, kKickEntry, &description, nullptr), nullptr)
            << name;
    // Sub-controllers follow the same rule: with no plug-in the answer is null.
    EXPECT_EQ(processor->createSubController("VectorJoystick", &description, nullptr), nullptr);
}
