#pragma once

// Boxes, cones, cylinders, polyhedra, spheres, tetrahedra and voxel regions.
class GeometryVolumes {
public:
    GeometryVolumes() = default;
    GeometryVolumes(const GeometryVolumes&) = default;
    GeometryVolumes& operator=(const GeometryVolumes&);
    GeometryVolumes& operator=(GeometryVolumes&&);
};
