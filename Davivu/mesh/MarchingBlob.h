#pragma once
#include "mesh/MarchingObject.h"

#include <vector>

class BMMesh;

// A union of spheres meshed by marching cubes on a lattice anchored at the first
// sphere's centre.
class MarchingBlob : public KelProgress {
public:
    class Sphere : public MarchingObject {
    public:
        Sphere(double cx, double cy, double cz, double radius)
            : cx(cx), cy(cy), cz(cz), radius(radius)
        {
        }
        // Distance to the centre minus the radius; -radius within 0.01 of the centre.
        double value(double x, double y, double z) const override;
        // The top of the sphere.
        void isopoint(double* x, double* y, double* z) const override;

        double cx;
        double cy;
        double cz;
        double radius;
    };

    MarchingBlob() = default;
    MarchingBlob(const MarchingBlob&) = default;
    MarchingBlob& operator=(const MarchingBlob&) = default;

    void addSphere(double x, double y, double z, double radius);
    // Unsets the origin and removes the spheres; the cell stays.
    void clear();
    // Appends the surface of the union of the spheres to mesh; a cell of 0 or less
    // (or not a number) adds nothing.
    void makeMesh(double cell, BMMesh* mesh);

private:
    double cell = 5.0;
    double x0 = -1e60;
    double y0 = -1e60;
    double z0 = -1e60;
    std::vector<Sphere> spheres;
};
