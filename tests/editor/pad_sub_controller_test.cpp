// The component's sub-controllers, name by name: which names give a pad controller and
// on which two parameters, told apart by what a pad under it does to the host.
#include "custom_view_fixture.h"
#include "fake_ui_description.h"

#include "editor/controls/cpadcontrollerwp.h"
#include "gui/cxypad.h"

#include <cmath>
#include <memory>

using namespace corvale::test;
using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace VSTGUI;

namespace {

constexpr ParamID kNone = 0xffffffff;

class PadSubControllerTest : public CustomViewFixture
{
protected:
    /// The parameters a pad under `controller` edits, x then y (kNone for an axis without).
    std::pair<ParamID, ParamID> axesOf(IController& controller)
    {
        auto pad = VSTGUI::owned(new CXYPad(CRect(0, 0, 60, 60)));
        controller.verifyView(pad, UIAttributes(), &description);
        handler->clear();
        pad->setValue(CXYPad::calculateValue(0.25f, 0.75f));
        pad->valueChanged();
        ParamID x = kNone, y = kNone;
        for (const Edit& e : handler->edits())
        {
            EXPECT_EQ(e.kind, Kind::Perform);
            if (std::fabs(e.value - 0.25) < 1e-6)
                x = e.id;
            else if (std::fabs(e.value - 0.75) < 1e-6)
                y = e.id;
        }
        EXPECT_LE(handler->edits().size(), 2u);
        return {x, y};
    }

    FakeUIDescription description;
};

} // namespace

TEST_F(PadSubControllerTest, NamesGiveAPadControllerOnTheirTwoParameters)
{
    enum class Controller
    {
        kNone,
        kPadController, ///< the toolkit's own
        kPadControllerWP,
    };
    const struct
    {
        const char* name;
        Controller built;
        ParamID x;
        ParamID y;
    } cases[] = {
        {"VectorJoystick", Controller::kPadController, 32773, 32774},
        {"Joystick_X32773_Y32774", Controller::kPadControllerWP, 32773, 32774},
        {"TrackPad_X5_Y6", Controller::kPadControllerWP, 5, 6},
        {"MyJoystick_X6_Y5", Controller::kPadControllerWP, 6, 5},
        // An ID the component does not know leaves that axis without a parameter.
        {"TrackPad_X5_Y99999", Controller::kPadControllerWP, 5, kNone},
        // Markers out of order: tested as a track pad name, which it is not.
        {"Joystick_Y1_X2", Controller::kNone, 0, 0},
        {"Joystick_Y1_X2 TrackPad_", Controller::kNone, 0, 0},
        {"Joystick_5", Controller::kNone, 0, 0},
        {"Joystick_X5", Controller::kNone, 0, 0},
        {"TrackPad_Y6_X5", Controller::kNone, 0, 0},
        {"TrackPad_5", Controller::kNone, 0, 0},
        {"vectorjoystick", Controller::kNone, 0, 0},
        {"Pad_X5_Y6", Controller::kNone, 0, 0},
        {"", Controller::kNone, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        std::unique_ptr<IController> controller(
            processor->createSubController(c.name, &description, nullptr));
        const bool wp = dynamic_cast<CPadControllerWP*>(controller.get()) != nullptr;
        const bool pad = dynamic_cast<PadController*>(controller.get()) != nullptr;
        switch (c.built)
        {
        case Controller::kNone:
            EXPECT_EQ(controller, nullptr);
            continue;
        case Controller::kPadController:
            EXPECT_TRUE(pad && !wp);
            break;
        case Controller::kPadControllerWP:
            EXPECT_TRUE(wp);
            break;
        }
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(axesOf(*controller), std::make_pair(c.x, c.y));
    }
}

TEST_F(PadSubControllerTest, ThePadShowsItsParametersAndTheRestGoesToTheEditor)
{
    ASSERT_EQ(processor->setParamNormalized(5, 0.2), kResultOk);
    ASSERT_EQ(processor->setParamNormalized(6, 0.9), kResultOk);
    auto* editor = dynamic_cast<VSTGUI::VST3Editor*>(createEditor());
    ASSERT_NE(editor, nullptr);
    std::unique_ptr<IController> controller(
        processor->createSubController("TrackPad_X5_Y6", &description, editor));
    ASSERT_NE(controller, nullptr);
    auto pad = VSTGUI::owned(new CXYPad(CRect(0, 0, 60, 60)));
    controller->verifyView(pad, UIAttributes(), &description);
    float x = 0.f, y = 0.f;
    CXYPad::calculateXY(pad->getValue(), x, y);
    EXPECT_FLOAT_EQ(x, 0.2f);
    EXPECT_FLOAT_EQ(y, 0.9f);
    // Anything but the pad is the editor's: a tag name resolves through it.
    EXPECT_EQ(controller->getControlListener("Gain"), editor);
}
