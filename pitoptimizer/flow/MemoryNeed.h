#pragma once
#include <string>

namespace flow {

// Empty when `bytes` more fit in the physical memory available now; otherwise the message
// that refuses them, naming what would need them. Solvers ask before they size their
// arrays, so that a graph too large for the machine is refused instead of aborting.
std::string memoryRefusal(const std::string& what, double bytes);

} // namespace flow
