#include "mesh/MeshDrawer.h"

#include "objects/KelTransformation.h"
#include "polygons/PolygonDrawer.h"

#include <algorithm>
#include <cmath>

namespace {

// New x and y across the section, z along its depth.
KelTransformation meshDrawerFrame(const KelSection& section)
{
    double azimuth = 0.0;
    double dip = 0.0;
    section.getAngles(&azimuth, &dip);
    if (dip == 90.0)
        dip = 90.0000001;
    KelTransformation frame(true);
    frame.rotate(0.0, -90.0, 0.0);
    frame.rotate(-azimuth, -dip, 0.0);
    return frame;
}

} // namespace

void MeshDrawer::setSpheres(const std::vector<Sphere>& newSpheres)
{
    spheres = newSpheres;
}

void MeshDrawer::setSegments(const std::vector<std::pair<Point3D, Point3D>>& newSegments)
{
    segments = newSegments;
}

void MeshDrawer::projectAndSlice(KelSection section, double step)
{
    KelTransformation frame = meshDrawerFrame(section);
    sliceMin = 1e60;
    sliceMax = -1e60;
    slices.clear();
    projected = spheres;
    for (Sphere& s : projected) {
        Point3D& c = s.first;
        frame.worldToNew(&c.x, &c.y, &c.z);
        sliceMin = std::min(sliceMin, c.z - s.second);
        sliceMax = std::max(sliceMax, c.z + s.second);
    }
    if (!(step > 0.0))
        return;
    for (long k = 0;; ++k) {
        const double d = sliceMin + static_cast<double>(k) * step;
        if (!(d < sliceMax))
            break;
        for (const Sphere& s : projected) {
            const double gap = s.first.z - d;
            if (s.second > std::fabs(gap))
                slices[k].insert({{s.first.x, s.first.y}, std::sqrt(s.second * s.second - gap * gap)});
        }
    }
}

std::vector<MeshDrawer::Point3D> MeshDrawer::newToWorld(
    KelSection section, const std::vector<std::pair<double, double>>& points, double depth)
{
    KelTransformation frame = meshDrawerFrame(section);
    std::vector<Point3D> out;
    out.reserve(points.size());
    for (const auto& [u, v] : points) {
        Point3D p;
        frame.newToWorld(u, v, depth, &p.x, &p.y, &p.z);
        out.push_back(p);
    }
    return out;
}

std::vector<MeshDrawer::Circle> MeshDrawer::selectCircle(long from, long to, long step)
{
    std::vector<Circle> out;
    if (step <= 0)
        return out;
    for (long k = from; k <= to; k += step) {
        auto it = slices.find(k);
        if (it != slices.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

std::vector<std::vector<MeshDrawer::Point3D>> MeshDrawer::convexHull(KelSection section,
                                                                     double radius)
{
    projectAndSlice(section, 1.0);
    std::vector<std::vector<Point3D>> out;
    // Steps from sliceMin up to sliceMax, counted so that rounding in a fractional
    // sliceMin cannot drop the last one.
    const double span = sliceMax - sliceMin;
    for (long k = 0; static_cast<double>(k) <= span + 1e-9 * std::max(1.0, std::fabs(span)); ++k) {
        const double a = sliceMin + static_cast<double>(k);
        std::vector<Circle> circles = selectCircle(k - 3, k + 3, 1);
        if (circles.empty())
            continue;
        PolygonDrawer drawer;
        drawer.setCircles(circles, radius);
        auto hull = drawer.convexHull(1.0, nullptr, 0, nullptr);
        if (!hull.empty())
            out.push_back(newToWorld(section, hull, a));
    }
    return out;
}
