#include "geometry/Geometry.h"

Geometry& Geometry::operator=(const Geometry&) { return *this; }
Geometry& Geometry::operator=(Geometry&&) { return *this; }
