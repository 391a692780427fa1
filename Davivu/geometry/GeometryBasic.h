#pragma once

// Scalar, angle, vector, integer-array, random-number, rotation and 4 x 4
// transformation routines on plain arrays.
//
// Conventions shared by every geometry class:
// - points and vectors are arrays of doubles in coordinate order;
// - matrices are stored by columns: entry (i, j) of an m x n matrix is a[i + j * m];
// - angles are radians unless the name says deg;
// - a returned pointer is a new[] array owned by the caller (delete[]); null on failure;
// - input that cannot be handled gives a report on std::cout and the routine returns.
class GeometryBasic {
public:
    GeometryBasic() = default;
    GeometryBasic(const GeometryBasic&) = default;
    GeometryBasic& operator=(const GeometryBasic&);
    GeometryBasic& operator=(GeometryBasic&&);

    // Scalars.
    static double d_max(double x, double y);
    static double d_min(double x, double y);
    static double d_sign(double x);
    static int d_nint(double x);
    static double d_pi();
    static void d_swap(double* x, double* y);
    static double d_modp(double x, double y);
    static int i_max(int i, int j);
    static int i_min(int i, int j);
    static int i_sign(int i);
    static void i_swap(int* i, int* j);
    static int i_modp(int i, int j);
    static int i_wrap(int ival, int ilo, int ihi);
    static int i_factorial2(int n);

    // Angle conversions and trigonometry.
    static double degrees_to_radians(double deg);
    static double radians_to_degrees(double rad);
    static double dms_to_radians(int d, int m, int s);
    static void radians_to_dms(double rad, int* d, int* m, int* s);
    static double cos_deg(double deg);
    static double sin_deg(double deg);
    static double tan_deg(double deg);
    static double cot_deg(double deg);
    static double cot_rad(double rad);
    static double csc_deg(double deg);
    static double sec_deg(double deg);
    static double haversine(double a);
    static double arc_cosine(double c);
    static double arc_sine(double s);
    static double atan4(double y, double x);
    static double sin_power_int(double a, double b, int n);

    // Angles between points and vectors.
    static double angle_deg_2d(const double p1[2], const double p2[2], const double p3[2]);
    static double angle_rad_2d(const double p1[2], const double p2[2], const double p3[2]);
    static double anglei_deg_2d(const double p1[2], const double p2[2], const double p3[2]);
    static double anglei_rad_2d(const double p1[2], const double p2[2], const double p3[2]);
    static double angle_rad_3d(const double p1[3], const double p2[3], const double p3[3]);
    static double angle_rad_nd(int dim_num, const double a[], const double b[]);
    static double vector_separation_2d(const double a[2], const double b[2]);
    static double vector_separation_3d(const double a[3], const double b[3]);
    static double vector_separation_nd(int dim_num, const double a[], const double b[]);
    static void vector_directions_nd(int dim_num, const double v[], double angle[]);
    static bool angle_contains_ray_2d(const double p1[2], const double p2[2], const double p3[2],
                                      const double p[2]);
    static double* angle_half_2d(const double p1[2], const double p2[2], const double p3[2]);
    static void angle_box_2d(double dist, const double p1[2], const double p2[2], const double p3[2],
                             double p4[2], double p5[2]);

    // Double vectors. Element-wise outputs may be the same array as an input.
    static void dvec_add(int n, const double a[], const double b[], double c[]);
    static void vector_sum_nd(int n, const double a[], const double b[], double c[]);
    static void dvec_sub(int n, const double a[], const double b[], double c[]);
    static void dvec_mult(int n, double s, const double a[], double b[]);
    static void vector_mult_nd(int n, double s, const double a[], double b[]);
    static void dvec_copy(int n, const double a[], double b[]);
    static void vector_copy_nd(int n, const double a[], double b[]);
    static void dvec_swap(int n, double a[], double b[]);
    static void vector_swap_nd(int n, double a[], double b[]);
    static void dvec_zero(int n, double a[]);
    static void vector_fill_nd(int n, double value, double a[]);
    static void dvec_unit_nd(int n, double a[]);
    static double dvec_dot(int n, const double a[], const double b[]);
    static double dvec_length(int n, const double a[]);
    static double dvec_distance(int n, const double a[], const double b[]);
    static double enorm0_nd(int n, const double a[], const double b[]);
    static double dvec_cross_2d(const double a[2], const double b[2]);
    static double* dvec_cross_3d(const double a[3], const double b[3]);
    static void dvec_cross_3d(const double a[3], const double b[3], double c[3]);
    static double dvec_triple_product(const double a[3], const double b[3], const double c[3]);
    static bool dvec_eq(int n, const double a[], const double b[]);
    static bool dvec_eq_eps(int n, const double a[], const double b[], double eps);
    static bool dvec_gt(int n, const double a[], const double b[]);
    static bool dvec_lt(int n, const double a[], const double b[]);
    static double dvec_max(int n, const double* a);
    static double dvec_min(int n, const double* a);
    static double dvec_mean(int n, const double a[]);
    static double dvec_variance(int n, const double a[]);
    static void dvec_any_normal(int dim_num, const double a[], double b[]);
    static void dvec_bracket(int n, const double x[], double xval, int* left, int* right);
    static void dvec_print(int n, const double a[], const char* title);
    static void dvec_print_2d(double x, double y, const char* title);
    static void dvec_print_3d(double x, double y, double z, const char* title);

    // Integer vectors, pairs and matrices (column and row numbers are 1-based).
    static void ivec_copy(int n, const int a[], int b[]);
    static void ivec_zero(int n, int a[]);
    static int* ivec_indicator(int n);
    static void ivec_heap_d(int n, int a[]);
    static void ivec_sort_heap_a(int n, int a[]);
    static void ivec_sorted_unique(int n, int a[], int* nuniq);
    static void ivec_print(int n, const int a[], const char* title);
    static int ivec2_compare(int n, const int a1[], const int a2[], int i, int j);
    static void ivec2_sort_a(int n, int a1[], int a2[]);
    static void ivec2_sorted_unique(int n, int a1[], int a2[], int* nuniq);
    static int icol_compare(int m, int n, const int a[], int i, int j);
    static void icol_swap(int m, int n, int a[], int icol1, int icol2);
    static void icol_sort_a(int m, int n, int a[]);
    static int icol_sorted_unique_count(int m, int n, const int a[]);
    static void icol_find_item(int m, int n, const int a[], int item, int* row, int* col);
    static void icol_find_pair_wrap(int m, int n, const int a[], int item1, int item2, int* row,
                                    int* col);
    static int irow_compare(int m, int n, const int a[], int i, int j);
    static void irow_swap(int m, int n, int a[], int irow1, int irow2);
    static void irow_sort_a(int m, int n, int a[]);
    static void imat_print(int m, int n, const int a[], const char* title);
    static void imat_print_some(int m, int n, const int a[], int ilo, int jlo, int ihi, int jhi,
                                const char* title);
    static void imat_transpose_print(int m, int n, const int a[], const char* title);
    static void imat_transpose_print_some(int m, int n, const int a[], int ilo, int jlo, int ihi,
                                          int jhi, const char* title);

    // Lists of 2-vectors and permutations (1-based). The two routines that can fail
    // return false after their report; the list then holds the same items as before.
    static void d2vec_part_quick_a(int n, double a[], int* l, int* r);
    static bool d2vec_sort_quick_a(int n, double a[]);
    static int* d2vec_sort_heap_index_a(int n, const double a[]);
    static bool d2vec_permute(int n, double a[], int p[]);
    static void d2vec_print(int n, const double a[], const char* title);
    static bool perm_check(int n, const int p[]);
    static void perm_inv(int n, int p[]);

    // Random numbers from the caller's seed (minimal standard generator).
    static double d_uniform_01(int* seed);
    static double d_uniform(double a, double b, int* seed);
    static int i_uniform(int a, int b, int* seed);
    static double d_normal_01(int* seed);
    static double* dvec_uniform_01(int n, int* seed);
    static double* dvec_uniform(int n, double a, double b, int* seed);
    static double* dvec_normal_01(int n, int* seed);
    static void ivec_uniform(int n, int a, int b, int* seed, int x[]);
    static double* direction_uniform_2d(int* seed);
    static double* direction_uniform_3d(int* seed);
    static double* direction_uniform_nd(int dim_num, int* seed);
    static double* direction_pert_3d(double sigma, const double vbase[3], int* seed);

    // Rotations and quaternions (scalar part first).
    static void vector_rotate_2d(const double v[2], double angle, double w[2]);
    static void vector_rotate_base_2d(const double p1[2], const double pb[2], double angle,
                                      double p2[2]);
    static void vector_rotate_3d(const double v[3], const double axis[3], double angle, double w[3]);
    static void rotation_axis_vector_3d(const double axis[3], double angle, const double v[3],
                                        double w[3]);
    static void rotation_mat_vector_3d(const double a[9], const double v[3], double w[3]);
    static void rotation_quat_vector_3d(const double q[4], const double v[3], double w[3]);
    static void rotation_axis2mat_3d(const double axis[3], double angle, double a[9]);
    static void rotation_axis2quat_3d(const double axis[3], double angle, double q[4]);
    static void rotation_mat2axis_3d(const double a[9], double axis[3], double* angle);
    static void rotation_mat2quat_3d(const double a[9], double q[4]);
    static void rotation_quat2axis_3d(const double q[4], double axis[3], double* angle);
    static void rotation_quat2mat_3d(const double q[4], double a[9]);
    static double* quat_conj(const double q[4]);
    static double* quat_inv(const double q[4]);
    static double* quat_mul(const double p[4], const double q[4]);
    static double quat_norm(const double q[4]);

    // 4 x 4 transformation matrices (translation in entries 12, 13, 14). The builders
    // compute B = M A, M the elementary transformation; b may be the same array as a.
    static void tmat_init(double a[16]);
    static void tmat_mxm(const double a[16], const double b[16], double c[16]);
    static void tmat_mxp(const double a[16], const double x[3], double y[3]);
    // A direction is not moved by the translation: y is the linear part times x.
    static void tmat_mxv(const double a[16], const double x[3], double y[3]);
    static void tmat_mxp2(const double a[16], const double x[], double y[], int n);
    static void tmat_rot_axis(const double a[16], double b[16], double angle, char axis);
    static void tmat_rot_vector(const double a[16], double b[16], double angle, const double v[3]);
    static void tmat_scale(const double a[16], double b[16], const double s[3]);
    static void tmat_shear(const double a[16], double b[16], const char* axis, double s);
    static void tmat_trans(const double a[16], double b[16], const double v[3]);

protected:
    static double* ball_unit_sample_2d(int* seed);
    static double* ball_unit_sample_3d(int* seed);
    static double* ball_unit_sample_nd(int dim_num, int* seed);
    static void minabs(double x1, double y1, double x2, double y2, double x3, double y3,
                       double* xmin, double* ymin);
    static bool minquad(double x1, double y1, double x2, double y2, double x3, double y3,
                        double* xmin, double* ymin);
    static int parabola_ex(double x1, double y1, double x2, double y2, double x3, double y3,
                           double* x, double* y);
    static int s_len_trim(const char* s);
    // One step of the reverse-communication heap sort; its five saved values are
    // shared by the whole process.
    static void sort_heap_external(int n, int* indx, int* i, int* j, int isgn);
    static char* timestring();

    friend class GeometryEuclidean;
    friend class KelPolygon;
    friend class GeometryUnclassified;
};
