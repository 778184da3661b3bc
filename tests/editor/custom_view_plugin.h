// CustomViewPlugIn: the editor spy with what a layout of the framework's custom views
// binds to: a "Gain" with units, two meters that show the input's level (one of them
// named twice, the second time by a plain control), two pad axes, and a view of its own
// for the custom view name "PlugInScope" (editor message kind 3).
#pragma once

#include "editor_spy_plugin.h"

#include "gui/base/ccolor.h"

/// Whether createPlugIn makes a CustomViewPlugIn (true) or nothing, which leaves the
/// component without a plug-in.
bool& customViewPlugInCreated();

class CustomViewPlugIn : public EditorSpyPlugIn
{
public:
    /// Positions after the spy's Level and Follow (also the parameter IDs).
    enum Position : uint32_t
    {
        kGain = EditorSpyPlugIn::kCount, ///< 0..2, units " dB" with blanks around
        kMeter,                          ///< meter: |left input|, peak, 10 / 500 ms
        kNeedle,                         ///< meter: |right input|, mean square, log, 30 / 200 ms
        kPadX,
        kPadY,
        kNeedleTwin, ///< a plain control also named "Needle", 40 / 400 ms
        kPositionCount
    };
    static constexpr const char* kOwnViewName = "PlugInScope";
    /// The colour the plug-in's view fills itself with when the entry gives none.
    static constexpr VSTGUI::CColor kOwnViewColour {255, 0, 255};

    explicit CustomViewPlugIn(const EditorSpyConfig& config);

    /// Passes the input through; the meters take its level.
    bool processFrame(const float* input, float* output, uint32_t numInputChannels,
                      uint32_t numOutputChannels) override;
    /// Kind 3 for kOwnViewName: a view of the entry's rectangle filled with its back
    /// colour (or kOwnViewColour). Everything is recorded as by the spy.
    intptr_t receiveEditorMessage(EditorMessage* message) override;

    float gain = 1.0f;
    float meterLevel = 0.0f;
    float needleLevel = 0.0f;
    float padX = 0.5f;
    float padY = 0.5f;
    float needleTwin = 0.0f;
};
