#pragma once
#include "intervals/IsoFunctor.h"
#include "mesh/BMMesh.h"

#include <vector>

// The field that rebuilds a closed mesh on a regular grid: the vertical distance from
// a point to the nearest crossing of the mesh above or below it, positive inside the
// mesh and negative outside.
class MeshReconstructor : public IsoFunctor {
public:
    MeshReconstructor();

    // Takes a copy of the mesh; the cell size becomes 0.05 of its smallest extent.
    void setMesh(const BMMesh& source);

    double function(double x, double y, double z) override;
    // The mesh's box grown by 10.
    void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                double* zmax) const override;
    double getCellSize() const override;
    void setCellSize(double size) override;

private:
    double getMin() const;
    // The nearest crossings below (or at) and above z; true when z lies outside.
    static bool find(const std::vector<double>& crossings, double z, double* below, double* above);
    static double dis(bool outside, double z, double below, double above);

    double cellRatio = 0.05;
    BMMesh mesh;
};
