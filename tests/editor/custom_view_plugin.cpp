/*
 * Builds the plug-in that the custom-view layout tests bind to. createPlugIn makes a
 * CustomViewPlugIn only while the shared flag from customViewPlugInCreated is set. Its constructor
 * appends six controls after the spy's two and rebuilds the control table. processFrame feeds the
 * two meter variables from the input. receiveEditorMessage lets the spy record every message
 * first, then answers a create-custom-view request named kOwnViewName with a new PlugInScopeView.
 */
#include "custom_view_plugin.h"

#include "gui/cview.h"
#include "gui/cairo/cdrawcontext.h"

#include <cmath>

namespace {

/// The plug-in's own view: its rectangle in one colour.
class PlugInScopeView : public VSTGUI::CView
{
public:
    PlugInScopeView(const VSTGUI::CRect& r, const VSTGUI::CColor& colour)
        : CView(r),
          colour_(colour)
    {}
    void draw(VSTGUI::CDrawContext* context) override
    {
        context->setFillColor(colour_);
        context->drawRect(getViewSize(), VSTGUI::kDrawFilled);
        // The view is marked clean after each fill, so until something dirties it again it holds
        // no pending change.
        setDirty(false);
    }

private:
    VSTGUI::CColor colour_;
};

CControlDescriptor control(uint32_t id, const char* name, float* variable, float max)
{
    CControlDescriptor d;
    d.controlType = kControlTypeNormal;
    d.controlId = id;
    d.name = name;
    d.dataType = kDataFloat;
    d.maxValue = max;
    d.precision = 2;
    d.floatVariable = variable;
    return d;
}

CControlDescriptor meter(uint32_t id, const char* name, float* variable, float attackMs,
                         float releaseMs, int32_t mode, bool logScale)
{
    CControlDescriptor d;
    d.controlType = kControlTypeMeter;
    d.controlId = id;
    d.name = name;
    d.meterVariable = variable;
    d.meterAttackMs = attackMs;
    d.meterReleaseMs = releaseMs;
    d.meterDetectMode = mode;
    d.meterLogScale = logScale;
    return d;
}

} // namespace

bool& customViewPlugInCreated()
{
    // A function-local static, so the flag outlives each test; CustomViewFixture sets it true
    // before every SetUp, and a test that sets it false makes createPlugIn return null.
    static bool created = true;
    return created;
}

CPlugIn* createPlugIn()
{
    return customViewPlugInCreated() ? new CustomViewPlugIn(editorSpyConfig()) : nullptr;
}

CustomViewPlugIn::CustomViewPlugIn(const EditorSpyConfig& c) : EditorSpyPlugIn(c)
{
    CControlDescriptor g = control(102, "Gain", &gain, 2.0f);
    // The blanks and tab stay in the units text; the layout tests still see the gain shown as
    // "1.00 dB".
    g.units = "  dB\t";
    m_controls.append(g);
    m_controls.append(meter(103, "Meter", &meterLevel, 10.0f, 500.0f, 0, false));
    m_controls.append(meter(104, "Needle", &needleLevel, 30.0f, 200.0f, 1, true));
    m_controls.append(control(105, "PadX", &padX, 1.0f));
    m_controls.append(control(106, "PadY", &padY, 1.0f));
    // Shares the name "Needle" with control 104 but is a plain control; its meter timings and mode
    // are set anyway.
    CControlDescriptor twin = control(107, "Needle", &needleTwin, 1.0f);
    twin.meterAttackMs = 40.0f;
    twin.meterReleaseMs = 400.0f;
    twin.meterDetectMode = 2;
    m_controls.append(twin);
    buildControlTable();
}

bool CustomViewPlugIn::processFrame(const float* input, float* output, uint32_t numInputChannels,
                                    uint32_t numOutputChannels)
{
    // Outputs past the last input channel are zeroed rather than left as they were.
    for (uint32_t c = 0; c < numOutputChannels; ++c)
        output[c] = c < numInputChannels ? input[c] : 0.0f;
    meterLevel = std::fabs(input[0]);
    // The needle follows the second input channel when there is one, else the first, as the meter
    // does.
    needleLevel = std::fabs(numInputChannels > 1 ? input[1] : input[0]);
    return true;
}

intptr_t CustomViewPlugIn::receiveEditorMessage(EditorMessage* message)
{
    // The spy runs first, so even the message answered below is recorded and seen by onMessage.
    const intptr_t answer = EditorSpyPlugIn::receiveEditorMessage(message);
    if (message->kind != EditorMessage::kCreateCustomView || message->viewName == nullptr
        || std::string(message->viewName) != kOwnViewName)
        return answer;
    const VSTGUI::CRect r(message->left, message->top, message->right, message->bottom);
    // An entry without a back colour gets kOwnViewColour; the layout test expects 0xff00ff there.
    const VSTGUI::CColor colour = message->backColor ? *message->backColor : kOwnViewColour;
    return reinterpret_cast<intptr_t>(new PlugInScopeView(r, colour));
}
