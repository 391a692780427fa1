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

    // Offsets. A polygon is closed implicitly; result vertex i belongs to input vertex i.
    static double* polygon_expand_2d(int n, const double v[], double h);
    // h[i] shifts the edge from v_i to v_i+1; the sign of h[0] picks the side (positive:
    // to the right of the edges, outwards for counter-clockwise polygons).
    static double* polygon_expand_multi_2d(int n, const double v[], const double h[]);

    // Polylines and polyloops of n points in dim dimensions.
    static double* polyline_arclength_nd(int dim, int n, const double p[]);
    static double polyline_length_nd(int dim, int n, const double p[]);
    static double* polyline_index_point_nd(int dim, int n, const double p[], double t);
    static double* polyline_points_nd(int dim, int n, const double p[], int sample_count);
    static double* polyloop_arclength_nd(int dim, int n, const double p[]);
    static double* polyloop_points_nd(int dim, int n, const double p[], int sample_count);

    // Quadrilaterals (q = P1 .. P4) and parallelograms (corner p1, neighbours p2, p3).
    static double quad_area_2d(const double q[8]);
    static bool quad_contains_point_2d(const double q[8], const double p[2]);
    static double quad_point_dist_2d(const double q[8], const double p[2]);
    static double quad_point_dist_signed_2d(const double q[8], const double p[2]);
    static void quad_point_near_2d(const double q[8], const double p[2], double pn[2],
                                   double* dist);
    static bool parallelogram_contains_point_2d(const double p1[2], const double p2[2],
                                                const double p3[2], const double p[2]);
    static bool parallelogram_contains_point_3d(const double p1[3], const double p2[3],
                                                const double p3[3], const double p[3]);
    static double parallelogram_point_dist_3d(const double p1[3], const double p2[3],
                                              const double p3[3], const double p[3]);

    // Circles, arcs, annuli and disks. Arcs run counter-clockwise from theta1 to theta2.
    static double circle_area_2d(double r, double unused);
    static double circle_sector_area_2d(double r, const double pc[2], double theta1,
                                        double theta2);
    static double circle_triangle_area_2d(double r, const double pc[2], double theta1,
                                          double theta2);
    static double circle_lune_area_2d(double r, const double pc[2], double theta1,
                                      double theta2);
    static double annulus_area_2d(double r1, double r2);
    static double annulus_sector_area_2d(double r1, double r2, double theta1, double theta2);
    static double* circle_sector_centroid_2d(double r, const double pc[2], double theta1,
                                             double theta2);
    static double* circle_lune_centroid_2d(double r, const double pc[2], double theta1,
                                           double theta2);
    static double* annulus_sector_centroid_2d(const double pc[2], double r1, double r2,
                                              double theta1, double theta2);
    static void circle_dia2imp_2d(const double p1[2], const double p2[2], double* r,
                                  double pc[2]);
    // r = -1 and pc = (0, 0) for collinear points.
    static void circle_exp2imp_2d(const double p1[2], const double p2[2], const double p3[2],
                                  double* r, double pc[2]);
    // For p1, p2, p3 counter-clockwise: -1 inside, 0 on, 1 outside; 2 .. 7 degenerate
    // cases (collinear, two or three equal points).
    static int circle_exp_contains_point_2d(const double p1[2], const double p2[2],
                                            const double p3[2], const double p[2]);
    static bool circle_imp_contains_point_2d(double r, const double pc[2], const double p[2]);
    static bool circle_sector_contains_point_2d(double r, const double pc[2], double theta1,
                                                double theta2, const double p[2]);
    static void circle_imp_line_par_int_2d(double r, const double pc[2], double x0, double y0,
                                           double f, double g, int* hit_count, double p[4]);
    // hit_count 3: the same circle.
    static void circles_imp_int_2d(double r1, const double pc1[2], double r2,
                                   const double pc2[2], int* hit_count, double p[4]);
    static double circle_imp_point_dist_2d(double r, const double pc[2], const double p[2]);
    static double circle_imp_point_dist_signed_2d(double r, const double pc[2],
                                                  const double p[2]);
    static double circle_imp_point_near_2d(double r, const double pc[2], const double p[2],
                                           double pn[2]);
    static void circle_arc_point_near_2d(double r, const double pc[2], double theta1,
                                         double theta2, const double p[2], double pn[2],
                                         double* dist);
    static void circle_imp_points_2d(double r, const double pc[2], int n, double p[]);
    static void circle_imp_points_arc_2d(double r, const double pc[2], double theta1,
                                         double theta2, int n, double p[]);
    static void circle_imp_print_2d(double r, const double pc[2], const char* title);
    static double* circle_ppr2imp_2d(const double p1[2], const double p2[2], double r);
    static void circle_pppr2imp_3d(const double p1[3], const double p2[3], const double p3[3],
                                   double r, double pc[6], double normal[3]);
    static double* circle_llr2imp_2d(const double p1[2], const double p2[2], const double q1[2],
                                     const double q2[2], double r);
    static void circle_triple_angles_2d(double r1, double r2, double r3, double* angle1,
                                        double* angle2, double* angle3);
    // -infinity for a zero axis.
    static double disk_point_dist_3d(const double pc[3], double r, const double axis[3],
                                     const double p[3]);

    // Ellipses: the nearest-point routines take the ellipse x^2/a^2 + y^2/b^2 = 1; the
    // sampled ones a centre, semi-axes r1, r2 and a counter-clockwise rotation.
    static double ellipse_area_2d(double r1, double r2);
    static double* ellipse_point_near_2d(double a, double b, const double p[2]);
    static double ellipse_point_dist_2d(double a, double b, const double p[2]);
    static void ellipse_points_2d(const double pc[2], double r1, double r2, double rotation,
                                  int n, double p[]);
    static void ellipse_points_arc_2d(const double pc[2], double r1, double r2,
                                      double rotation, double theta1, double theta2, int n,
                                      double p[]);

    // Spherical triangles on the sphere of radius r about the origin; sides as, bs, cs
    // are arcs opposite P1, P2, P3, angles a, b, c at P1, P2, P3.
    static void stri_vertices_to_sides(double r, const double p1[3], const double p2[3],
                                       const double p3[3], double* as, double* bs, double* cs);
    static void stri_sides_to_angles_3d(double r, double as, double bs, double cs, double* a,
                                        double* b, double* c);
    static double stri_angles_to_area_3d(double r, double a, double b, double c);
    static double stri_vertices_to_area_3d(double r, const double p1[3], const double p2[3],
                                           const double p3[3]);
    static void stri_vertices_to_centroid_3d(double r, const double p1[3], const double p2[3],
                                             const double p3[3], double vs[3]);

    // Regular polygons; a regular shape is its centre pc and first vertex p1, the other
    // vertices turned counter-clockwise about pc.
    static void polygon_inrad_data_2d(int n, double inradius, double* area, double* outradius,
                                      double* side);
    static void polygon_outrad_data_2d(int n, double outradius, double* area,
                                       double* inradius, double* side);
    static void polygon_side_data_2d(int n, double side, double* area, double* inradius,
                                     double* outradius);
    static void hexagon_vertices_2d(double h[12]);
    static double hexagon_unit_area_2d();
    static double hexagon_area_2d(double r);
    static bool hexagon_contains_point_2d(const double h[12], const double p[2]);
    static void hexagon_shape_2d(double angle, double p[2]);
    static double shape_point_dist_2d(const double pc[2], const double p1[2], int side_count,
                                      const double p[2]);
    static void shape_point_near_2d(const double pc[2], const double p1[2], int side_count,
                                    const double p[2], double pn[2], double* dist);
    static void shape_ray_int_2d(const double pc[2], const double p1[2], int side_count,
                                 const double pa[2], const double pb[2], double hit[2]);
};
