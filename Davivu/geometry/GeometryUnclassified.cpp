#include "geometry/GeometryUnclassified.h"

GeometryUnclassified& GeometryUnclassified::operator=(const GeometryUnclassified&) { return *this; }
GeometryUnclassified& GeometryUnclassified::operator=(GeometryUnclassified&&) { return *this; }
