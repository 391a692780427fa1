#pragma once
#include "objects/KelSection.h"

#include <cstdint>
#include <string>
#include <vector>

// What the drill-hole code asks of the project's CAD objects and interval sets. Until
// those sets exist there is no object and no interval: every look-up answers none.
class HoleCadObjects {
public:
    struct Object {
        std::string name;
        std::string tag;
        int32_t kind = 0;
        bool visible = true;
        bool isPolylineHole = false;
        // The outline's points as x, y, z triples.
        std::vector<double> points;
        // The object's own plane a x + b y + c z + d = 0.
        double plane[4] = {0, 0, 0, 0};
        std::vector<double> values;
        KelSection compatibleSection;
    };

    static bool getObject(long id, Object* out);
    static std::vector<long> getObjectsOfType(int32_t kind);
    static long findObjectKeyByName(const std::string& name, int32_t kind);
    // The extents of the CAD data; false when there is none.
    static bool getDataTotMinMax(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                                 double* zMax);
    // The number of intervals of the current interval set.
    static long currentIntervalCount();
};
