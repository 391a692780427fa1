#pragma once
#include "converter/array.h"
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <sstream>
#include <string>

// The 3D file converter: one polygonal scene in memory, read from and written to mesh
// files whose type follows from their extension. Messages go to standard output.
class Ivcon {
public:
    static constexpr int COR3_MAX = 30000000;
    static constexpr int FACE_MAX = 10000000;
    static constexpr int LINES_MAX = 100000;
    static constexpr int COLOR_MAX = 1000;
    static constexpr int ORDER_MAX = 10;
    static constexpr int MATERIAL_MAX = 100;
    static constexpr int TEXTURE_MAX = 100;

    Ivcon();
    Ivcon(const Ivcon&) = default;
    Ivcon(Ivcon&&) noexcept = default;
    Ivcon& operator=(const Ivcon&) = default;
    Ivcon& operator=(Ivcon&&) noexcept = default;
    ~Ivcon() = default;

    void clear();
    // Appends one triangle given as x, y, z of its three corners.
    void addFace(const double* p);
    // Copies the corners of triangle i into out (nine doubles); nothing for other faces.
    void getFace(double* out, int32_t i);
    int32_t size() const { return face_num; }
    int getFace_Num() const { return face_num; }
    void update_all();

    bool convert(std::string inputFile, std::string outputFile);
    bool loadFrom(std::string fileName);
    bool saveTo(std::string fileName);
    // Brings the model up to date and appends it as DXF face-file text.
    void getDxfStream(std::stringstream* stream);

protected:
    // Command mode: a one-shot conversion with options, or a loop of one-letter commands
    // read from standard input.
    int main(int argc, char** argv);
    int command_line(int argc, char** argv);
    int interact();
    void hello();
    void help();
    void news();
    int face_print(int face_index);
    int face_subset();
    void init_program_data();
    void normals_reverse();
    void normals_recompute();

    // Model operations.
    void data_init();
    void data_check();
    void data_report();

    // Driver.
    bool data_read();
    int data_write();
    static const char* file_ext(const char* fileName);
    // The first file type whose keyword matches the extension, or none.
    struct FileType {
        const char* keyword;
        bool binary;
        int (Ivcon::*read)(FILE*);   // none: no reader (OFF reads from an input stream)
        int (Ivcon::*write)(FILE*);  // none: no writer
    };
    static const FileType* file_type(const char* extension);
    // False with a message when a face or line item names a point that does not exist.
    bool index_check();

    // Clean-up, normals and materials.
    void edge_null_delete();
    void face_area_set();
    void face_null_delete();
    void vertex_normal_set();
    void cor3_normal_set();
    void face_normal_ave();
    void cor3_range();
    void face_reverse_order();
    // Reverses the slot order of face i with every face-vertex list; negates the point and
    // face normals.
    void face_slots_reverse(int i);
    void point_face_normals_negate();
    void face_to_line();
    void face_to_vertex_material();
    void vertex_to_face_material();
    void node_to_vertex_material();
    void vertex_to_node_material();
    int edge_count();

    // Moves the whole record of face `from` to position `to`, and one face-vertex
    // record between slots of a face.
    void face_record_copy(int from, int to);
    void vertex_record_copy(int face_index, int fromSlot, int toSlot);
    // Point index of a vertex: an existing point with equal coordinates while fewer than
    // 1,000 points are held (dup_num counts it), otherwise a new point.
    int point_merge_or_add(double x, double y, double z);

    // Text, number and binary helpers.
    static char ch_cap(char c);
    static bool ch_eqi(char c1, char c2);
    static int ch_index_last(const char* s, char c);
    static bool ch_is_space(char c);
    static int ch_pad(int* char_index, int* null_index, char* s, int max_string);
    static char ch_read(FILE* filein);
    static int ch_to_digit(char c);
    static int ch_write(FILE* fileout, char c);
    static bool s_eqi(const char* s1, const char* s2);
    static int s_len_trim(const char* s);
    static int s_to_i4(const char* s, int* last, bool* error);
    static bool s_to_i4vec(const char* s, int n, int* ivec);
    static double s_to_r4(const char* s, int* lchar, bool* error);
    static bool s_to_r4vec(const char* s, int n, double* rvec);
    static int i4_max(int i1, int i2);
    static int i4_min(int i1, int i2);
    static int i4_modp(int i, int j);
    static int i4_wrap(int ival, int ilo, int ihi);
    static int i4vec_max(int n, array<int>& a);
    static int rcol_find(array<array<double>>& a, int m, int n, const double* r);
    static double rgb_to_hue(double r, double g, double b);
    static void sort_heap_external(int n, int* indx, int* i, int* j, int isgn);

    double float_read(FILE* filein);
    int float_write(FILE* fileout, double value);
    double double_read(FILE* filein);
    int double_write(FILE* fileout, double value);
    static double float_reverse_bytes(float x);
    static double double_reverse_bytes(double x);
    int32_t long_int_read(FILE* filein);
    int long_int_write(FILE* fileout, int32_t value);
    int16_t short_int_read(FILE* filein);
    int short_int_write(FILE* fileout, int16_t value);

    // Readers and writers.
    int obj_read(FILE* filein);
    int obj_write(FILE* fileout);
    int off_read(std::ifstream& filein);
    int off_write(FILE* fileout);
    int stla_read(FILE* filein);
    int stla_write(FILE* fileout);
    int stlb_read(FILE* filein);
    int stlb_write(FILE* fileout);
    int ase_read(FILE* filein);
    int ase_write(FILE* fileout);
    int iv_read(FILE* filein);
    int iv_write(FILE* fileout);
    int smf_read(FILE* filein);
    int smf_write(FILE* fileout);
    int hrc_read(FILE* filein);
    int hrc_write(FILE* fileout);
    int vla_read(FILE* filein);
    int vla_write(FILE* fileout);
    int gmod_read(FILE* filein);
    int gmod_write(FILE* fileout);
    static bool gmod_arch_check();
    uint16_t gmod_read_w16(FILE* filein);
    uint32_t gmod_read_w32(FILE* filein);
    double gmod_read_double(FILE* filein);
    static void gmod_write_w16(FILE* fileout, uint16_t value);
    static void gmod_write_w32(FILE* fileout, uint32_t value);
    static void gmod_write_double(FILE* fileout, double value);
    int byu_read(FILE* filein);
    int byu_write(FILE* fileout);
    int dxf_read(FILE* filein);
    int dxf_write(FILE* fileout);
    int tria_read(FILE* filein);
    int tria_write(FILE* fileout);
    int trib_read(FILE* filein);
    int trib_write(FILE* fileout);
    // One triangle corner read as x, y, z, nx, ny, nz: the point merged or added, the slot set.
    void tri_vertex_add(int i, int k, const double* v);
    // 3D Studio: chunk readers take the file just after the chunk's id and leave it at the
    // chunk's end, returning the chunk's length.
    int tds_read(FILE* filein);
    uint32_t tds_read_edit_section(FILE* filein, int* views);
    uint32_t tds_read_keyframe_section(FILE* filein, int* views);
    uint32_t tds_read_object_section(FILE* filein);
    uint32_t tds_read_obj_section(FILE* filein);
    uint32_t tds_read_tex_verts_section(FILE* filein, int base);
    uint32_t tds_read_material_section(FILE* filein);
    uint32_t tds_read_matdef_section(FILE* filein);
    uint32_t tds_read_texmap_section(FILE* filein);
    uint32_t tds_read_keyframe_objdes_section(FILE* filein);
    uint32_t tds_read_light_section(FILE* filein);
    uint32_t tds_read_spot_section(FILE* filein);
    uint32_t tds_read_camera_section(FILE* filein);
    uint32_t tds_read_ambient_section(FILE* filein);
    uint32_t tds_read_background_section(FILE* filein);
    uint32_t tds_read_view_section(FILE* filein, int* views);
    uint32_t tds_read_vp_section(FILE* filein, int* views);
    int tds_read_name(FILE* filein);
    int tds_read_long_name(FILE* filein);
    uint32_t tds_read_u_long_int(FILE* filein);
    unsigned tds_read_u_short_int(FILE* filein);
    int tds_write(FILE* fileout);
    int tds_write_string(FILE* fileout, const char* text);
    int tds_write_u_short_int(FILE* fileout, unsigned value);
    // Walks the chunk at `start` from `offset`: `handle` takes each id and the position of
    // its chunk and returns the bytes it took (0: not known, the walk moves on by 2). The walk
    // stops at the chunk's length, at the end of the file, or when `more` says so.
    uint32_t tds_walk(FILE* filein, long long start, uint32_t offset,
                      const std::function<uint32_t(unsigned id, long long at)>& handle,
                      const std::function<bool()>& more = {});
    uint32_t tds_skip(FILE* filein, long long at);
    bool tds_label(const char* text, unsigned id) const;
    double tds_read_real(FILE* filein);
    bool tds_seek(FILE* filein, long long position);
    // The length and 16-bit count of a list chunk; -1 when the file cannot hold the list.
    int tds_read_count(FILE* filein, int bytesEach, uint32_t* length);
    uint32_t tds_color_chunk(FILE* filein, unsigned id, long long at, const char* label, const char* text);
    uint32_t tds_read_colors(FILE* filein, const char* realLabel, const char* byteLabel,
                             const char* realText, const char* byteText);

    int pov_write(FILE* fileout);
    int tec_write(FILE* fileout);
    int ucd_write(FILE* fileout);
    int txt_write(FILE* fileout);
    int wrl_write(FILE* fileout);
    int xgl_write(FILE* fileout);

    // Reader support: the next line into input_line without its line end (LF, CR LF);
    // up to n reals from s (the rest 0), returning how many were found; the bytes from
    // the position of a regular file to its end, -1 for other files.
    bool line_read(FILE* filein);
    static int reals_parse(const char* s, int n, double* values);
    static long long file_bytes_left(FILE* file);

    // Transformation matrices, row by row; points are columns acted on from the left.
    // The builders set b = m a for their elementary matrix m; b may be a.
    static void tmat_init(double a[4][4]);
    static void tmat_mxm(const double a[4][4], const double b[4][4], double c[4][4]);
    static void tmat_mxp(const double a[4][4], const double x[3], double y[3]);
    static void tmat_mxp2(const double a[4][4], const double x[][3], double y[][3], int n);
    static void tmat_mxv(const double a[4][4], const double x[3], double y[3]);
    static void tmat_rot_axis(const double a[4][4], double b[4][4], double angle, char axis);
    static void tmat_rot_vector(const double a[4][4], double b[4][4], double angle, double v1,
                                double v2, double v3);
    static void tmat_scale(const double a[4][4], double b[4][4], double sx, double sy, double sz);
    static void tmat_shear(const double a[4][4], double b[4][4], const char* axis, double s);
    static void tmat_trans(const double a[4][4], double b[4][4], double x, double y, double z);

    // Counters. Lines and bytes read or written grow with the triangle count and pass
    // 2^31 for files of a few gigabytes.
    int bad_num = 0;
    int64_t text_num = 0;
    int64_t bytes_num = 0;
    int color_num = 0;
    int comment_num = 0;
    int dup_num = 0;
    int face_num = 0;
    int group_num = 0;
    int face_order_max = 0;
    int line_num = 0;
    int cor3_num = 0;
    int object_num = 0;
    int material_num = 0;
    int texture_num = 0;

    // Points: component (or material) first, point last.
    array<array<double>> cor3;
    array<int> cor3_material;
    array<array<double>> cor3_normal;
    array<array<double>> cor3_tex_uv;
    array<int> cor3_remap;

    // Faces: vertex slot (or component) first, face last.
    array<array<int>> face;
    array<int> face_order;
    array<int> face_material;
    array<array<double>> face_normal;
    array<double> face_area;
    array<int> face_flags;
    array<int> face_smooth;
    array<array<double>> face_tex_uv;

    // Face vertices: component, slot, face.
    array<array<int>> vertex_material;
    array<array<array<double>>> vertex_normal;
    array<array<array<double>>> vertex_rgb;
    array<array<array<double>>> vertex_tex_uv;

    // Line items: a point index, or -1 ending the current polyline.
    array<int> line_index;
    array<int> line_material;

    char material_name[MATERIAL_MAX][256] = {};
    array<array<double>> material_rgba;
    array<array<double>> color_rgb;
    char texture_name[TEXTURE_MAX][256] = {};
    char material_binding[80] = {};
    char normal_binding[80] = {};
    char texture_binding[80] = {};

    double background_rgb[3] = {0.0, 0.0, 0.0};
    char object_name[81] = {};
    array<double> origin;
    array<double> pivot;
    double transform_matrix[4][4] = {};

    // Reader work areas.
    char input_line[256] = {};
    char level_name[10][256] = {};
    array<array<double>> normal_temp;
    array<array<double>> texture_temp;
    char matdef_name[80] = {};
    char tds_name[81] = {};
    long long tds_file_size = 0;
    bool tds_truncated = false;
    bool gmod_short = false;

    // Options and file names.
    char input_file_name[1024] = {};
    char output_file_name[1024] = {};
    bool byte_swap = false;
    bool debug = false;
    int line_prune = 1;
};
