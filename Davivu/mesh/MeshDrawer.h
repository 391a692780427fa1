#pragma once
#include "objects/KelSection.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

// Wraps a cloud of spheres in a stack of outlines seen through a section: the spheres
// are cut into circles at unit steps along the section's depth axis, and for every step
// the convex hull of the circles of the seven nearest slices becomes a closed 3D
// outline in world coordinates.
class MeshDrawer {
public:
    struct Point3D {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    using Sphere = std::pair<Point3D, double>;
    using Circle = std::pair<std::pair<double, double>, double>;

    MeshDrawer() = default;
    MeshDrawer(const MeshDrawer&) = default;
    MeshDrawer(MeshDrawer&&) = default;
    MeshDrawer& operator=(const MeshDrawer&) = default;
    MeshDrawer& operator=(MeshDrawer&&) = default;

    void setSpheres(const std::vector<Sphere>& spheres);
    void setSegments(const std::vector<std::pair<Point3D, Point3D>>& segments);
    // Outlines in order of increasing depth, each circle given radius max(radius, 0.01).
    // Every call starts again from the world spheres.
    std::vector<std::vector<Point3D>> convexHull(KelSection section, double radius);

    double getSliceMin() const { return sliceMin; }
    double getSliceMax() const { return sliceMax; }

protected:
    // Slices at sliceMin + s * step, s = 0, 1, ... below sliceMax, keyed by s.
    void projectAndSlice(KelSection section, double step);
    std::vector<Point3D> newToWorld(KelSection section,
                                    const std::vector<std::pair<double, double>>& points,
                                    double depth);
    // The circles of the slices from step `from` to step `to`, in slice and set order.
    std::vector<Circle> selectCircle(long from, long to, long step);

    double sliceMin = 1e60;
    double sliceMax = -1e60;
    std::vector<Sphere> spheres;
    std::vector<std::pair<Point3D, Point3D>> segments;
    std::map<long, std::set<Circle>> slices;
    // Sphere centres in section coordinates (u, v, depth) of the last slicing.
    std::vector<Sphere> projected;
};
