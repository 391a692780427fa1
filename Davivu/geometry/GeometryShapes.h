#pragma once

// Measures and queries of triangles and polygons given as arrays of vertices:
// a triangle is (x1, y1, x2, y2, x3, y3) in 2D or nine doubles in 3D, a polygon of
// n vertices is 2n or 3n doubles, closed implicitly. Signed 2D quantities are
// positive for counter-clockwise vertices. Conventions of GeometryBasic.
class GeometryShapes {
public:
    GeometryShapes() = default;
    GeometryShapes(const GeometryShapes&) = default;
    GeometryShapes& operator=(const GeometryShapes&);
    GeometryShapes& operator=(GeometryShapes&&);

    // Triangle measures and centres (sides a = |P1P2|, b = |P2P3|, c = |P3P1|).
    static void triangle_angles_2d(const double t[6], double angle[3]);
    static void triangle_angles_3d(const double t[9], double angle[3]);
    static double triangle_area_2d(const double t[6]);
    static double triangle_area_3d(const double t[9]);
    static double triangle_area_3d(const double p1[3], const double p2[3], const double p3[3]);
    static double triangle_area_3d_2(const double t[9]);
    static double triangle_area_3d_3(const double t[9]);
    static double triangle_area_heron(const double s[3]);
    static double* triangle_area_vector_3d(const double t[9]);
    static void triangle_centroid_2d(const double t[6], double centroid[2]);
    static void triangle_centroid_3d(const double t[9], double centroid[3]);
    static double* triangle_circumcenter_2d(const double t[6]);
    static double* triangle_circumcenter_2d_2(const double t[6]);
    static void triangle_circumcircle_2d(const double t[6], double* r, double pc[2]);
    static void triangle_circumcircle_2d_2(const double t[6], double* r, double pc[2]);
    // The circumcentre as an offset from p1; s and t (when s is not null) give it as
    // s (p2 - p1) + t (p3 - p1).
    static void triangle_circumcircle_3d(const double p1[3], const double p2[3],
                                         const double p3[3], double offset[3], double* s,
                                         double* t);
    static double triangle_circumradius_2d(const double t[6]);
    static double triangle_diameter_2d(const double t[6]);
    static void triangle_incenter_2d(const double t[6], double pc[2]);
    static void triangle_incircle_2d(const double t[6], double pc[2], double* r);
    static double triangle_inradius_2d(const double t[6]);
    static void triangle_orthocenter_2d(const double t[6], double pc[2]);
    static double triangle_quality_2d(const double t[6]);
    static double points_colin_2d(const double p1[2], const double p2[2], const double p3[2]);
    static double points_colin_3d(const double p1[3], const double p2[3], const double p3[3]);

    // Triangle queries.
    static double* triangle_barycentric_2d(const double t[6], const double p[2]);
    static bool triangle_contains_point_2d(const double t[6], const double p[2]);
    static bool triangle_contains_point_2d_2(const double t[6], const double p[2]);
    // Instantiated for float and double input; crossing is where the line meets the
    // triangle's plane, inside whether that point lies in the triangle.
    template <typename T>
    static void triangle_contains_line_exp_3d(const T t[9], const T p1[3], const T p2[3],
                                              bool* inside, double crossing[3]);
    static bool triangle_is_degenerate_nd(int dim, const double t[]);
    static void triangle_line_imp_int_2d(const double t[6], double a, double b, double c,
                                         int* hit_count, double hits[6]);
    // 0 counter-clockwise, 1 clockwise, 2 collinear, 3 two equal vertices.
    static int triangle_orientation_2d(const double t[6]);
    static double triangle_point_dist_2d(const double t[6], const double p[2]);
    static double triangle_point_dist_3d(const double t[9], const double p[3]);
    static double triangle_point_dist_signed_2d(const double t[6], const double p[2]);
    static void triangle_point_near_2d(const double t[6], const double p[2], double pn[2],
                                       double* dist);
    static void triangle_xy_to_xsi_2d(const double t[6], const double p[2], double xsi[3]);
    static void triangle_xsi_to_xy_2d(const double t[6], const double xsi[3], double p[2]);
    static void triangle_sample_2d(const double t[6], int* seed, double p[2]);
    static void triangle_gridpoints_2d(const double t[6], int divisions, int capacity,
                                       int* point_count, double g[]);

    // Polygon measures and tests.
    static double polygon_area_2d(int n, const double v[]);
    static double polygon_area_2d_2(int n, const double v[]);
    static double polygon_1_2d(int n, const double v[]);
    static double polygon_x_2d(int n, const double v[]);
    static double polygon_y_2d(int n, const double v[]);
    static double polygon_xx_2d(int n, const double v[]);
    static double polygon_xy_2d(int n, const double v[]);
    static double polygon_yy_2d(int n, const double v[]);
    static double polygon_area_3d(int n, const double v[], double normal[3]);
    static double polygon_area_3d_2(int n, const double v[]);
    static double* polygon_centroid_2d(int n, const double v[]);
    static double* polygon_centroid_2d_2(int n, const double v[]);
    static void polygon_centroid_3d(int n, const double v[], double centroid[3]);
    static double* polygon_normal_3d(int n, const double v[]);
    static double polygon_solid_angle_3d(int n, const double v[], const double p[3]);
    static double polygon_perimeter_2d(int n, const double v[]);
    static double polygon_diameter_2d(int n, const double v[]);
    static bool polygon_contains_point_2d(int n, const double v[], const double p[2]);
    static bool polygon_contains_point_2d_2(int n, const double v[], const double p[2]);
    // -1 not convex, 0 degenerate, 1 convex counter-clockwise, 2 convex clockwise.
    static int polygon_is_convex(int n, const double v[]);
    static double polygon_lattice_area_2d(int i, int b);
};
