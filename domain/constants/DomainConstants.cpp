#include "constants/DomainConstants.h"

#include "variography/VariogramsSet.h"

namespace {

// The system's variogram set: built when the library loads, it becomes the
// VariogramsSet master; the main program builds none of its own.
VariogramsSet s_libraryVariogramsSet;

} // namespace
