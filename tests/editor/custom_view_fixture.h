// The component's editor side around a CustomViewPlugIn, which every test gets afresh
// (a test may leave the component without a plug-in).
#pragma once

#include "custom_view_plugin.h"
#include "processor_editor_fixture.h"

#include <algorithm>

namespace corvale::test {

class CustomViewFixture : public ProcessorEditorFixture
{
protected:
    void SetUp() override
    {
        customViewPlugInCreated() = true;
        ProcessorEditorFixture::SetUp();
    }
    CustomViewPlugIn& plugIn() const
    {
        return *static_cast<CustomViewPlugIn*>(processor->plugInObject());
    }
    /// How many views the plug-in has been asked to make (editor message kind 3).
    long customViewRequests() const
    {
        const std::vector<int32_t> kinds = plugIn().kinds();
        return std::count(kinds.begin(), kinds.end(), int32_t(EditorMessage::kCreateCustomView));
    }
};

} // namespace corvale::test
