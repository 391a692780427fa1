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

    // Boxes (low corner p1, high corner p2, boundary included), cones, cylinders (end
    // centres p1, p2, radius r), parallelepipeds (corner p1 and its neighbours p2, p3, p4)
    // and tori.
    static bool box_01_contains_point_2d(const double p[2]);
    static bool box_01_contains_point_nd(int dim_num, const double p[]);
    static bool box_contains_point_2d(const double p1[2], const double p2[2], const double p[2]);
    static bool box_contains_point_nd(int dim_num, const double p1[], const double p2[],
                                      const double p[]);
    static void box_ray_int_2d(const double p1[2], const double p2[2], const double pa[2],
                               const double pb[2], double pint[2]);
    // -1 nothing inside, else 1 (pa moved) + 2 (pb moved).
    static int box_segment_clip_2d(const double p1[2], const double p2[2], double pa[2],
                                   double pb[2]);
    static double cone_area_3d(double h, double r);
    static double* cone_centroid_3d(double r, const double pc[3], const double pt[3]);
    static double cone_volume_3d(double h, double r);
    static double cylinder_point_dist_3d(const double p1[3], const double p2[3], double r,
                                         const double p[3]);
    static double cylinder_point_dist_signed_3d(const double p1[3], const double p2[3], double r,
                                                const double p[3]);
    static bool cylinder_point_inside_3d(const double p1[3], const double p2[3], double r,
                                         const double p[3]);
    static double* cylinder_point_near_3d(const double p1[3], const double p2[3], double r,
                                          const double p[3]);
    static double* cylinder_sample_3d(const double p1[3], const double p2[3], double r, int n,
                                      int* seed);
    static double cylinder_volume_3d(const double p1[3], const double p2[3], double r);
    static bool parallelepiped_contains_point_3d(const double p1[3], const double p2[3],
                                                 const double p3[3], const double p4[3],
                                                 const double p[3]);
    static double parallelepiped_point_dist_3d(const double p1[3], const double p2[3],
                                               const double p3[3], const double p4[3],
                                               const double p[3]);
    static double torus_area_3d(double r1, double r2);
    static double torus_volume_3d(double r1, double r2);

    // Sphere measures; caps of height h from a pole, zones between two heights.
    static double sphere_imp_area_3d(double r);
    static double sphere_imp_volume_3d(double r);
    static double sphere_imp_area_nd(int dim_num, double r);
    static double sphere_imp_volume_nd(int dim_num, double r);
    static double sphere_unit_area_nd(int dim_num);
    static double sphere_unit_volume_nd(int dim_num);
    static double sphere_k(int dim_num);
    static double sphere_cap_area_2d(double r, double h);
    static double sphere_cap_area_3d(double r, double h);
    static double sphere_cap_area_nd(int dim_num, double r, double h);
    static double sphere_cap_volume_2d(double r, double h);
    static double sphere_cap_volume_3d(double r, double h);
    static double sphere_cap_volume_nd(int dim_num, double r, double h);
    static double sphere_imp_zone_area_3d(double r, double h1, double h2);
    static double sphere_imp_zone_volume_3d(double r, double h1, double h2);
    // Reference tables; start with *n_data = 0 and stop when it comes back 0.
    static void sphere_unit_area_values(int* n_data, int* n, double* area);
    static void sphere_unit_volume_values(int* n_data, int* n, double* volume);
    // Latitudes and longitudes in radians, read at the n + 1 indices 0 .. n.
    static double sphere_polygon_area_3d(int n, const double lat[], const double lon[]);

    // Sphere forms, points, grids and sampling. theta is the longitude, phi the angle
    // from +z; grid point numbers are 1-based (north pole 1, rings, south pole last).
    static void sphere_dia2imp_3d(const double p1[3], const double p2[3], double* r,
                                  double pc[3]);
    static void sphere_exp2imp_3d(const double p1[3], const double p2[3], const double p3[3],
                                  const double p4[3], double* r, double pc[3]);
    static void sphere_imp2exp_3d(double r, const double pc[3], double p1[3], double p2[3],
                                  double p3[3], double p4[3]);
    static bool sphere_exp_contains_point_3d(const double p1[3], const double p2[3],
                                             const double p3[3], const double p4[3],
                                             const double p[3]);
    static void sphere_exp_point_near_3d(const double p1[3], const double p2[3],
                                         const double p3[3], const double p4[3],
                                         const double p[3], double pn[3]);
    static bool sphere_imp_contains_point_3d(double r, const double pc[3], const double p[3]);
    static void sphere_imp_point_near_3d(double r, const double pc[3], const double p[3],
                                         double pn[3]);
    static void sphere_imp_point_project_3d(double r, const double pc[3], const double p[3],
                                            double pp[3]);
    static void sphere_imp_local2xyz_3d(double r, const double pc[3], double theta, double phi,
                                        double p[3]);
    static void sphere_imp_gridpoints_3d(double r, const double pc[3], int maxpoint, int nlat,
                                         int nlong, int* point_num, double p[]);
    static void sphere_imp_gridlines_3d(int line_max, int nlat, int nlong, int* line_num,
                                        int line[]);
    static void sphere_imp_gridfaces_3d(int maxtri, int nlat, int nlong, int* ntri, int tri[]);
    static void sphere_imp_spiralpoints_3d(double r, const double pc[3], int n, double p[]);
    // Stores at most maxpnt2 points in pp and returns how many it stored.
    static int sphere_imp_line_project_3d(double r, const double pc[3], int n, const double p[],
                                          int maxpnt2, double pp[], double thetamin,
                                          double thetamax);
    static double* sphere_unit_sample_2d(int* seed);
    static double* sphere_unit_sample_3d(int* seed);
    static double* sphere_unit_sample_3d_2(int* seed);
    static double* sphere_unit_sample_nd(int dim_num, int* seed);
    static double* sphere_unit_sample_nd_2(int dim_num, int* seed);
    static double* sphere_unit_sample_nd_3(int dim_num, int* seed);

    // Regular solids: the size routine gives the counts the shape routine fills; the
    // shape routines copy no more than their tables hold. Face rows are 1-based.
    static void tetrahedron_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void cube_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void octahedron_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void dodec_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void icos_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void truncated_octahedron_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void soccer_size_3d(int* point_num, int* face_num, int* face_order_max);
    static void tetrahedron_shape_3d(int point_num, int face_num, int face_order_max,
                                     double point_coord[], int face_order[], int face_point[]);
    static void cube_shape_3d(int point_num, int face_num, int face_order_max,
                              double point_coord[], int face_order[], int face_point[]);
    static void octahedron_shape_3d(int point_num, int face_num, int face_order_max,
                                    double point_coord[], int face_order[], int face_point[]);
    static void dodec_shape_3d(int point_num, int face_num, int face_order_max,
                               double point_coord[], int face_order[], int face_point[]);
    static void icos_shape_3d(int point_num, int face_num, int face_order_max,
                              double point_coord[], int face_order[], int face_point[]);
    static void truncated_octahedron_shape_3d(int point_num, int face_num, int face_order_max,
                                              double point_coord[], int face_order[],
                                              int face_point[]);
    static void soccer_shape_3d(int point_num, int face_num, int face_order_max,
                                double point_coord[], int face_order[], int face_point[]);
    // 0-based face rows.
    static double polyhedron_area_3d(const double coord[], int order_max, int face_num,
                                     const int node[], int node_num, const int order[]);
    static double polyhedron_volume_3d(const double coord[], int order_max, int face_num,
                                       const int node[], int node_num, const int order[]);
    static double polyhedron_volume_3d_2(const double coord[], int order_max, int face_num,
                                         const int node[], int node_num, const int order[]);
    // 1-based face rows.
    static double* polyhedron_centroid_3d(const double coord[], int order_max, int face_num,
                                          const int node[], int node_num, const int order[]);
    static bool polyhedron_contains_point_3d(int node_num, int face_num, int face_order_max,
                                             const double v[], const int face_order[],
                                             const int face_point[], const double p[3]);

    // Voxels: integer cells; a grid of nx x ny x nz cells holds cell (i, j, k) at
    // i + nx (j + ny k), zero empty.
    static int voxels_dist_l1_3d(const int a[3], const int b[3]);
    static int voxels_dist_l1_nd(int dim_num, const int a[], const int b[]);
    static void voxels_line_3d(const int p1[3], const int p2[3], int n, int p[]);
    static void voxels_step_3d(const int p1[3], const int p2[3], int inc, int jnc, int knc,
                               int p3[3]);
    // Labels the 26-connected regions of active cells 1, 2, ... in ishow; list receives,
    // region by region, the (i, j, k) of its cells and their count, as far as maxlist
    // allows; list_num is the length the whole list needs.
    static void voxels_region_3d(int maxlist, int nx, int ny, int nz, int ishow[], int* list_num,
                                 int list[], int* nregion);
};
