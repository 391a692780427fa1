#pragma once

namespace kel::ui {

// The process-wide request to stop the running script: set when the user presses
// Ctrl+C in the console (SIGINT in a terminal), polled and cleared by the running
// work. Safe to set from a signal handler or another thread.
class ConsoleBreak {
public:
    // From now on SIGINT sets the request instead of ending the process; blocking
    // reads go on after it. False when the handler cannot be installed.
    static bool installInterruptHandler();

    static bool requested();
    static void request();
    static void clear();
};

} // namespace kel::ui
