#include "geometry/GeometryVolumes.h"

GeometryVolumes& GeometryVolumes::operator=(const GeometryVolumes&) { return *this; }
GeometryVolumes& GeometryVolumes::operator=(GeometryVolumes&&) { return *this; }
