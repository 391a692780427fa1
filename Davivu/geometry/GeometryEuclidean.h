#pragma once

// Lines, planes, points and segments in explicit (points), implicit (coefficients),
// parametric (direction, base point) and normal (point, normal) forms: distances,
// nearest points, intersections, projections and angles. Conventions of
// GeometryBasic: arrays of doubles, new[] results owned by the caller, reports on
// std::cout for input that cannot be handled.
class GeometryEuclidean {
public:
    GeometryEuclidean() = default;
    GeometryEuclidean(const GeometryEuclidean&) = default;
    GeometryEuclidean& operator=(const GeometryEuclidean&);
    GeometryEuclidean& operator=(GeometryEuclidean&&);

    // One line and a point. The line parameter t is 0 at P1 and 1 at P2.
    static double* line_exp_normal_2d(const double p1[2], const double p2[2]);
    static void line_exp_normal_2d(const double p1[2], const double p2[2], double normal[2]);
    static double* line_exp_perp_2d(const double p1[2], const double p2[2], const double p3[2]);
    static double line_exp_point_dist_2d(const double p1[2], const double p2[2], const double p[2]);
    static double line_exp_point_dist_signed_2d(const double p1[2], const double p2[2],
                                                const double p[2]);
    static void line_exp_point_near_2d(const double p1[2], const double p2[2], const double p[2],
                                       double pn[2], double* dist, double* t);
    static void line_exp_point_near_3d(const double p1[3], const double p2[3], const double p[3],
                                       double pn[3], double* dist, double* t);
    // Instantiated for float and double; a degenerate line stands for P1.
    template <typename T>
    static double line_exp_point_near_3d(const T p1[3], const T p2[3], const T p[3], T pn[3]);
    template <typename T>
    static double line_exp_point_dist_3d(const T p1[3], const T p2[3], const T p[3]);
    static void line_exp2imp_2d(const double p1[2], const double p2[2], double* a, double* b,
                                double* c);
    static void line_exp2par_2d(const double p1[2], const double p2[2], double* f, double* g,
                                double* x0, double* y0);
    static void line_exp2par_3d(const double p1[3], const double p2[3], double* f, double* g,
                                double* h, double* x0, double* y0, double* z0);
    static bool line_imp_is_degenerate_2d(double a, double b, double c);
    static bool line_imp_is_degenerate_3d(double a, double b, double c, double d);
    static double line_imp_point_dist_2d(double a, double b, double c, const double p[2]);
    static double line_imp_point_dist_3d(double a, double b, double c, double d, const double p[3]);
    static double line_imp_point_dist_signed_2d(double a, double b, double c, const double p[2]);
    static void line_imp2exp_2d(double a, double b, double c, double p1[2], double p2[2]);
    static void line_imp2par_2d(double a, double b, double c, double* f, double* g, double* x0,
                                double* y0);
    static double line_par_point_dist_2d(double f, double g, double x0, double y0,
                                         const double p[2]);
    static double line_par_point_dist_3d(double f, double g, double h, double x0, double y0,
                                         double z0, const double p[3]);
    static void line_par2exp_2d(double f, double g, double x0, double y0, double p1[2],
                                double p2[2]);
    static void line_par2imp_2d(double f, double g, double x0, double y0, double* a, double* b,
                                double* c);
    static void points_bisect_line_imp_2d(const double p1[2], const double p2[2], double* a,
                                          double* b, double* c);
    // Writes the midpoint into (r1, r2) and the direction into (r3, r4).
    static void points_bisect_line_par_2d(const double p1[2], const double p2[2], double* r1,
                                          double* r2, double* r3, double* r4);
    static bool halfplane_contains_point_2d(const double p1[2], const double p2[2],
                                            const double p[2]);

    // Pairs of lines. Intersection codes: -2/-1 second/first implicit line degenerate,
    // 0 none, 1 one point (in p), 2 the lines coincide.
    static double lines_exp_angle_3d(const double p1[3], const double p2[3], const double p3[3],
                                     const double p4[3]);
    static double lines_exp_angle_nd(const double p1[], const double p2[], const double p3[],
                                     const double p4[], int dim_num);
    static double lines_exp_dist_3d(const double p1[3], const double p2[3], const double p3[3],
                                    const double p4[3]);
    static void lines_exp_int_2d(const double p1[2], const double p2[2], const double p3[2],
                                 const double p4[2], int* ival, double p[2]);
    static bool lines_exp_parallel_2d(const double p1[2], const double p2[2], const double p3[2],
                                      const double p4[2]);
    static double lines_imp_angle_2d(double a1, double b1, double c1, double a2, double b2,
                                     double c2);
    static double lines_imp_dist_2d(double a1, double b1, double c1, double a2, double b2,
                                    double c2);
    static void lines_imp_int_2d(double a1, double b1, double c1, double a2, double b2, double c2,
                                 int* ival, double p[2]);
    static double lines_par_angle_2d(double f1, double g1, double x01, double y01, double f2,
                                     double g2, double x02, double y02);
    static double lines_par_angle_3d(double f1, double g1, double h1, double x01, double y01,
                                     double z01, double f2, double g2, double h2, double x02,
                                     double y02, double z02);
    static double lines_par_dist_3d(double f1, double g1, double h1, double x01, double y01,
                                    double z01, double f2, double g2, double h2, double x02,
                                    double y02, double z02);
    static void lines_par_int_2d(double f1, double g1, double x01, double y01, double f2,
                                 double g2, double x02, double y02, double* t1, double* t2,
                                 double pint[2]);

    // Points and segments; indices into point sets are 0-based.
    static double points_dist_2d(const double p1[2], const double p2[2]);
    template <typename T>
    static double points_dist_3d(const T p1[3], const T p2[3]);
    static double points_dist_sphere_3d(double lat1, double long1, double lat2, double long2,
                                        double r);
    static int points_centroid_2d(int n, const double p[]);
    static int points_point_near_naive_2d(int nset, const double pset[], const double ptest[2],
                                          double* d_min);
    static int points_point_near_naive_3d(int nset, const double pset[], const double ptest[3],
                                          double* d_min);
    static int points_point_near_naive_nd(int dim_num, int nset, const double pset[],
                                          const double ptest[], double* d_min);
    static int* points_points_near_naive_2d(int nset, const double pset[], int ntest,
                                            const double ptest[]);
    static int* points_points_near_naive_3d(int nset, const double pset[], int ntest,
                                            const double ptest[]);
    static bool points_avoid_point_naive_2d(int n, const double pset[], const double p[2]);
    static void segment_contains_point_1d(double p1, double p2, double p3, double* u);
    static void segment_contains_point_2d(const double p1[2], const double p2[2],
                                          const double p3[2], double u[2]);
    static double segment_point_dist_2d(const double p1[2], const double p2[2], const double p[2]);
    static double segment_point_dist_3d(const double p1[3], const double p2[3], const double p[3]);
    static void segment_point_near_2d(const double p1[2], const double p2[2], const double p[2],
                                      double pn[2], double* dist, double* t);
    // False when the nearest point is an end point reached by clamping t.
    static bool segment_point_near_3d(const double p1[3], const double p2[3], const double p[3],
                                      double pn[3], double* dist, double* t);
    static double segments_dist_2d(const double p1[2], const double p2[2], const double q1[2],
                                   const double q2[2]);
    template <typename T>
    static double segments_dist_3d_A(const T p1[3], const T p2[3], const T q1[3], const T q2[3]);
    static void segments_int_1d(double p1, double p2, double q1, double q2, int* ival, double* r1,
                                double* r2);
    static void segments_int_2d(const double p1[2], const double p2[2], const double q1[2],
                                const double q2[2], int* ival, double p[2]);

    // Planes: explicit (three points), implicit (a x + b y + c z + d = 0), normal
    // (point and normal).
    static void plane_exp_normal_3d(const double p1[3], const double p2[3], const double p3[3],
                                    double pn[3]);
    static double plane_exp_point_dist_3d(const double p1[3], const double p2[3],
                                          const double p3[3], const double p[3]);
    static void plane_exp2imp_3d(const double p1[3], const double p2[3], const double p3[3],
                                 double* a, double* b, double* c, double* d);
    static bool plane_exp2normal_3d(const double p1[3], const double p2[3], const double p3[3],
                                    double pp[3], double pn[3]);
    static void plane_exp_pro2(const double p1[3], const double p2[3], const double p3[3], int n,
                               const double pp[], double alpha[], double beta[]);
    static bool plane_exp_pro3(const double p1[3], const double p2[3], const double p3[3], int n,
                               const double po[], double pp[]);
    // Central projection through the focus pf; ivis: 1 between focus and plane,
    // 2 on the plane, 3 beyond it, 0 no projection, -1 behind the focus.
    static void plane_exp_project_3d(const double p1[3], const double p2[3], const double p3[3],
                                     const double pf[3], int n, const double po[], double pp[],
                                     int ivis[]);
    static void plane_exp_grid_3d(const double p1[3], const double p2[3], const double p3[3],
                                  int* ncor3, int* line_num, double cor3[], int lines[],
                                  int maxcor3, int line_max, int* ierror);
    static bool plane_imp_is_degenerate_3d(double a, double b, double c);
    static double plane_imp_point_dist_3d(double a, double b, double c, double d,
                                          const double p[3]);
    static double plane_imp_point_dist_signed_3d(double a, double b, double c, double d,
                                                 const double p[3]);
    static bool plane_imp_point_near_3d(double a, double b, double c, double d, const double p[3],
                                        double pn[3]);
    static void plane_imp2exp_3d(double a, double b, double c, double d, double p1[3],
                                 double p2[3], double p3[3]);
    static void plane_imp2normal_3d(double a, double b, double c, double d, double pp[3],
                                    double pn[3]);
    static bool plane_normal_basis_3d(const double pp[3], const double pn[3], double pq[3],
                                      double pr[3]);
    static void plane_normal2exp_3d(const double pp[3], const double pn[3], double p1[3],
                                    double p2[3], double p3[3]);
    static void plane_normal2imp_3d(const double pp[3], const double pn[3], double* a, double* b,
                                    double* c, double* d);
    static void plane_normal_uniform_3d(int* seed, double pp[3], double pn[3]);
    static void plane_normal_uniform_nd(int dim_num, int* seed, double pp[], double pn[]);
    static double planes_exp_angle_3d(const double p1[3], const double p2[3], const double p3[3],
                                      const double q1[3], const double q2[3], const double q3[3]);
    static double planes_imp_angle_3d(double a1, double b1, double c1, double d1, double a2,
                                      double b2, double c2, double d2);

    // Planes against lines, segments and triangles.
    static bool plane_imp_line_par_int_3d(double a, double b, double c, double d, double x0,
                                          double y0, double z0, double f, double g, double h,
                                          double p[3]);
    // 0 parallel and off the plane (pint infinite), 1 one point, 2 the line lies in
    // the plane (pint = p1). The caller's normal is made unit length in place.
    static int plane_normal_line_exp_int_3d(const double pp[3], double normal[3],
                                            const double p1[3], const double p2[3],
                                            double pint[3]);
    static void plane_imp_segment_near_3d(const double p1[3], const double p2[3], double a,
                                          double b, double c, double d, double* dist,
                                          double pnp[3], double pnl[3]);
    static void plane_imp_triangle_int_3d(double a, double b, double c, double d,
                                          const double t[9], int* int_num, double p[9]);
    static int plane_normal_triangle_int_3d(const double pp[3], const double pn[3],
                                            const double t[9], double p[9]);
    static void plane_imp_triangle_int_add_3d(const double p1[3], const double p2[3], double dist1,
                                              double dist2, int* int_num, double p[]);
    static int plane_imp_triangle_near_3d(const double t[9], double a, double b, double c,
                                          double d, double* dist, double pn[18]);
    static int halfspace_imp_triangle_int_3d(double a, double b, double c, double d,
                                             const double t[9], double p[12]);
    static int halfspace_norm_triangle_int_3d(const double pp[3], const double pn[3],
                                              const double t[9], double p[12]);
    static int halfspace_triangle_int_3d(double dist1, double dist2, double dist3,
                                         const double t[9], double p[12]);

protected:
    static double d_epsilon();
    static double d_huge();
};
