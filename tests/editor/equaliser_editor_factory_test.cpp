// The equaliser's layout gives every entry an empty custom view name and an empty
// sub-controller name: the component's factory, asked for each while the real editor is
// built, answers null every time, so every view is one of the toolkit's own classes.
#include "processor_editor_fixture.h"

#include "editor/controls/ckickbuttonwp.h"
#include "editor/controls/ctexteditwp.h"
#include "editor/controls/ctextlabelwp.h"
#include "editor/controls/cvumeterwp.h"
#include "editor/controls/cxypadwp.h"
#include "gui/cslider.h"

using namespace corvale::test;
using namespace Steinberg;
using namespace Steinberg::Vst::Rive2ZOD3;
using namespace VSTGUI;

namespace {

/// The component, noting each name its factory is asked for and whether it answered.
class RecordingProcessor : public Processor
{
public:
    CView* createCustomView(UTF8StringPtr name, const UIAttributes& attributes,
                            const IUIDescription* description, VST3Editor* editor) override
    {
        CView* built = Processor::createCustomView(name, attributes, description, editor);
        customViews.push_back({name ? name : "(null)", built != nullptr});
        return built;
    }
    IController* createSubController(UTF8StringPtr name, const IUIDescription* description,
                                     VST3Editor* editor) override
    {
        IController* built = Processor::createSubController(name, description, editor);
        subControllers.push_back({name ? name : "(null)", built != nullptr});
        return built;
    }

    std::vector<std::pair<std::string, bool>> customViews;
    std::vector<std::pair<std::string, bool>> subControllers;
};

class EqualiserEditorFactoryTest : public ProcessorEditorFixture
{
protected:
    void SetUp() override
    {
        recording = new RecordingProcessor;
        processor = Steinberg::owned(static_cast<Processor*>(recording));
        ASSERT_EQ(processor->initialize(hostContext), kResultOk);
        processor->setComponentHandler(handler);
        ASSERT_NE(createEditor(), nullptr);
        ASSERT_TRUE(attach());
    }
    template <class T>
    size_t count() const
    {
        std::vector<T*> views;
        frame()->getChildViewsOfType<T>(views);
        return views.size();
    }

    RecordingProcessor* recording = nullptr;
};

} // namespace

TEST_F(EqualiserEditorFactoryTest, EveryEntryOfTheLayoutGetsNullFromTheFactory)
{
    ASSERT_FALSE(recording->customViews.empty());
    ASSERT_FALSE(recording->subControllers.empty());
    for (const auto& [name, built] : recording->customViews)
    {
        EXPECT_EQ(name, "");
        EXPECT_FALSE(built);
    }
    for (const auto& [name, built] : recording->subControllers)
    {
        EXPECT_EQ(name, "");
        EXPECT_FALSE(built);
    }
    EXPECT_EQ(count<CKickButtonWP>() + count<CXYPadWP>() + count<CVuMeterWP>()
                  + count<CTextEditWP>() + count<CTextLabelWP>(),
              0u);
    EXPECT_EQ(count<CSlider>(), 15u) << "the toolkit's own classes instead";
}
