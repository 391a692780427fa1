#pragma once

namespace kel::ui {

// The process-wide switch that silences the notices and questions of the system's
// message service, so that batch work and replayed commands run without boxes.
// Boxes asked for directly (a parameter sheet's own message boxes) do not consult it.
class VerboseGate {
public:
    // What a gated call returns when no box was shown.
    static constexpr int NotShown = -1;

    // Mode 0 silences, mode 1 allows boxes; any other mode only reads the switch.
    // Returns the switch after the call. Verbose at start.
    static bool isVerbose(int mode);

    // While the value is not 0 no gated box is shown either. 0 at start.
    static void setGuiApi(int value);
    static int guiApi();

    // Verbose and no outside interface set.
    static bool allowsBoxes();
};

} // namespace kel::ui
