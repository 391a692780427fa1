#pragma once

// Miscellaneous geometry routines: character utilities, convolution, dual shapes,
// frames, helices, super-ellipses, seeds and time stamps.
class GeometryUnclassified {
public:
    GeometryUnclassified() = default;
    GeometryUnclassified(const GeometryUnclassified&) = default;
    GeometryUnclassified& operator=(const GeometryUnclassified&);
    GeometryUnclassified& operator=(GeometryUnclassified&&);

    // The two sides of the band of half-width dist around the path p of n >= 3 points;
    // p1 keeps to one side, p2 to the other, both reach dist beyond the ends.
    static void tube_2d(double dist, int n, const double p[], double p1[], double p2[]);

    static void super_ellipse_points_2d(const double pc[2], double r1, double r2,
                                        double exponent, double rotation, int n, double p[]);
    static void helix_shape_3d(double a, int n, double r, double theta1, double theta2,
                               double p[]);

    // Right ascension in hours, declination in degrees.
    static double* radec_to_xyz(double ra, double dec);
    static void xyz_to_radec(const double p[3], double* ra, double* dec);
    static double radec_distance_3d(double ra1, double dec1, double ra2, double dec2);
    // local = R (global - origin), R built from the cosines and sines of pitch, roll, yaw.
    static void glob2loc_3d(double cp, double cr, double cy, double sp, double sr, double sy,
                            const double origin[3], const double global_point[3],
                            double local_point[3]);
    static void loc2glob_3d(double cp, double cr, double cy, double sp, double sr, double sy,
                            const double local_point[3], const double origin[3],
                            double global_point[3]);

    static double pyramid_volume_3d(double h, double s);

    // Polyhedron tables: 1-based vertex numbers, face rows of max_face_size entries.
    static void shape_print_3d(int vertex_count, int face_count, int max_face_size,
                               const double vertex_xyz[], const int face_size[],
                               const int face_vertices[]);
    static void dual_size_3d(int vertex_count, int face_count, int max_face_size,
                             const double vertex_xyz[], const int face_size[],
                             const int face_vertices[], int* dual_vertex_count,
                             int* dual_face_count, int* dual_max_face_size);
    static void dual_shape_3d(int vertex_count, int face_count, int max_face_size,
                              const double vertex_xyz[], const int face_size[],
                              const int face_vertices[], int dual_vertex_count,
                              int dual_face_count, int dual_max_face_size,
                              double dual_vertex_xyz[], int dual_face_size[],
                              int dual_face_vertices[]);
    // Groups segments into connected strings and sorts them by (string, position).
    static void string_2d(int segment_count, double p1[], double p2[], int* string_count,
                          int position[], int string_id[]);

    static char ch_cap(char c);
    static bool ch_eqi(char c1, char c2);
    static void conv3d(char axis, double theta, int n, const double points3[], double points2[]);
    static void provec(int m, int n, double basis[], const double v[], double coefficients[],
                       double projection[]);
    static void tuple_next2(int n, const int xmin[], const int xmax[], int x[], int* rank);
    static int get_seed();
    // Seeds kel::crt's generator; 0 takes the clock seed of get_seed.
    static unsigned long random_initialize(unsigned long seed);
    static void timestamp();
    static void lvec_print(int n, const bool a[], const char* title);
};
