// The cost of repainting the product's own editor, whole: the module's description and
// bitmaps (embedded here as the module embeds them), built by the toolkit without a
// controller, so the value fields show the description's own texts. An open editor
// repaints all of it 20 times a second.
#include "gui/cframe.h"
#include "gui/uidesc/uidescription.h"
#include "repaint_loop.h"

#include <benchmark/benchmark.h>

using namespace VSTGUI;

namespace {

void BM_ProductEditorRepaint(benchmark::State& state)
{
    UIDescription description("tarn.uidesc");
    CView* editor = description.parse() ? description.createView("Editor", nullptr) : nullptr;
    if (!editor)
    {
        state.SkipWithError("the product's description does not build");
        return;
    }
    auto frame = owned(new CFrame(editor->getViewSize(), nullptr));
    frame->addView(editor);
    measureWholeRepaint(state, *frame, static_cast<double>(state.range(0)) / 2.0);
}

} // namespace

// The argument is twice the scale: 1, 1.5 and 2.
BENCHMARK(BM_ProductEditorRepaint)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
