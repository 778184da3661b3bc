// The product hook of the tests whose component holds an EditorSpyPlugIn.
#include "editor_spy_plugin.h"

CPlugIn* createPlugIn()
{
    return new EditorSpyPlugIn(editorSpyConfig());
}
