#pragma once

// Boxes, cones, cylinders, polyhedra, spheres, tetrahedra and voxel regions.
// Conventions of GeometryBasic. A tetrahedron is twelve doubles, vertex after vertex
// T1 .. T4; its edges are numbered (T1,T2), (T1,T3), (T1,T4), (T2,T3), (T2,T4), (T3,T4).
class GeometryVolumes {
public:
    GeometryVolumes() = default;
    GeometryVolumes(const GeometryVolumes&) = default;
    GeometryVolumes& operator=(const GeometryVolumes&);
    GeometryVolumes& operator=(GeometryVolumes&&);

    // Tetrahedra. The barycentric coordinates are the weights of T1 .. T4; a flat
    // tetrahedron gives the fatal report and a null pointer. The quality measures are 1
    // for the regular tetrahedron and tend to 0 for flat ones.
    static double* tetrahedron_barycentric_3d(const double t[12], const double p[3]);
    static bool tetrahedron_contains_point_3d(const double t[12], const double p[3]);
    static double* tetrahedron_centroid_3d(const double t[12]);
    // r = -1 and pc = (0, 0, 0) when the vertices are coplanar.
    static void tetrahedron_circumsphere_3d(const double t[12], double* r, double pc[3]);
    static void tetrahedron_insphere_3d(const double t[12], double* r, double pc[3]);
    static double* tetrahedron_edge_length_3d(const double t[12]);
    static double tetrahedron_volume_3d(const double t[12]);
    static double tetrahedron_quality1_3d(const double t[12]);
    static double tetrahedron_quality2_3d(const double t[12]);
    static double tetrahedron_quality3_3d(const double t[12]);
    static double tetrahedron_quality4_3d(const double t[12]);
    // Draws three uniform values from the seed.
    static void tetrahedron_sample_3d(const double t[12], int* seed, double p[3]);
};
