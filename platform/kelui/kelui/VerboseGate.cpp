#include "kelui/VerboseGate.h"

namespace kel::ui {

namespace {

// Plain process-wide values: read and written on the UI thread only.
bool g_verbose = true;
int g_api = 0;

} // namespace

bool VerboseGate::isVerbose(int mode)
{
    if (mode == 0)
        g_verbose = false;
    else if (mode == 1)
        g_verbose = true;
    return g_verbose;
}

void VerboseGate::setGuiApi(int value)
{
    g_api = value;
}

int VerboseGate::guiApi()
{
    return g_api;
}

bool VerboseGate::allowsBoxes()
{
    return g_verbose && g_api == 0;
}

} // namespace kel::ui
