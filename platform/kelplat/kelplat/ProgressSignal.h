#pragma once
#include <cstdint>
#include <mutex>

// Between progress records and the window that shows them. A record announces each
// change it makes (progressChanged) and gives the display a chance to run before it
// reads its stop flag (pumpProgress). The display installs a pump: a plain function
// that must return at once when it has nothing to do, since it is called on every
// step of every long operation, from any thread.
namespace kel {

using ProgressPump = void (*)();

// Null removes the pump.
void setProgressPump(ProgressPump pump);
// Runs the installed pump, if any.
void pumpProgress();

// Counts one change of a record and runs the pump.
void progressChanged();
// The number of changes so far; a display repaints when it moved.
uint64_t progressChangeCount();

// Held while the title or text of any record is written or read.
std::mutex& progressTextMutex();

} // namespace kel
