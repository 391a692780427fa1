#pragma once
#include "converter/Ivcon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Opens the converter's model and inner operations to the tests.
struct IvconProbe : Ivcon {
    using Ivcon::COLOR_MAX;
    using Ivcon::ch_cap;
    using Ivcon::ch_eqi;
    using Ivcon::ch_index_last;
    using Ivcon::ch_is_space;
    using Ivcon::ch_pad;
    using Ivcon::ch_to_digit;
    using Ivcon::data_check;
    using Ivcon::data_init;
    using Ivcon::data_read;
    using Ivcon::data_report;
    using Ivcon::data_write;
    using Ivcon::double_read;
    using Ivcon::double_write;
    using Ivcon::edge_count;
    using Ivcon::edge_null_delete;
    using Ivcon::face_area_set;
    using Ivcon::face_normal_ave;
    using Ivcon::face_null_delete;
    using Ivcon::face_reverse_order;
    using Ivcon::face_to_line;
    using Ivcon::file_ext;
    using Ivcon::float_read;
    using Ivcon::float_write;
    using Ivcon::i4_modp;
    using Ivcon::i4_wrap;
    using Ivcon::i4vec_max;
    using Ivcon::long_int_read;
    using Ivcon::long_int_write;
    using Ivcon::rcol_find;
    using Ivcon::rgb_to_hue;
    using Ivcon::s_eqi;
    using Ivcon::s_len_trim;
    using Ivcon::s_to_i4;
    using Ivcon::s_to_i4vec;
    using Ivcon::s_to_r4;
    using Ivcon::s_to_r4vec;
    using Ivcon::short_int_read;
    using Ivcon::short_int_write;
    using Ivcon::sort_heap_external;
    using Ivcon::vertex_normal_set;
    using Ivcon::cor3_normal_set;
    using Ivcon::vertex_to_node_material;
    using Ivcon::cor3_range;
    using Ivcon::obj_read;
    using Ivcon::obj_write;
    using Ivcon::off_read;
    using Ivcon::off_write;
    using Ivcon::stla_read;
    using Ivcon::stla_write;
    using Ivcon::stlb_read;
    using Ivcon::stlb_write;

    using Ivcon::ase_read;
    using Ivcon::ase_write;
    using Ivcon::byu_read;
    using Ivcon::byu_write;
    using Ivcon::dxf_read;
    using Ivcon::dxf_write;
    using Ivcon::gmod_read;
    using Ivcon::gmod_write;
    using Ivcon::hrc_read;
    using Ivcon::hrc_write;
    using Ivcon::vla_read;
    using Ivcon::vla_write;
    using Ivcon::iv_read;
    using Ivcon::iv_write;
    using Ivcon::pov_write;
    using Ivcon::smf_read;
    using Ivcon::smf_write;
    using Ivcon::tds_read;
    using Ivcon::tds_write;
    using Ivcon::tec_write;
    using Ivcon::tria_read;
    using Ivcon::tria_write;
    using Ivcon::trib_read;
    using Ivcon::trib_write;
    using Ivcon::txt_write;
    using Ivcon::ucd_write;
    using Ivcon::wrl_write;
    using Ivcon::xgl_write;
    using Ivcon::tmat_init;
    using Ivcon::tmat_mxm;
    using Ivcon::tmat_mxp;
    using Ivcon::tmat_mxp2;
    using Ivcon::tmat_mxv;
    using Ivcon::tmat_rot_axis;
    using Ivcon::tmat_rot_vector;
    using Ivcon::tmat_scale;
    using Ivcon::tmat_shear;
    using Ivcon::tmat_trans;
    using Ivcon::background_rgb;
    using Ivcon::color_rgb;
    using Ivcon::cor3_tex_uv;
    using Ivcon::face_tex_uv;
    using Ivcon::vertex_tex_uv;
    using Ivcon::material_binding;
    using Ivcon::normal_binding;
    using Ivcon::texture_binding;
    using Ivcon::matdef_name;
    using Ivcon::origin;
    using Ivcon::pivot;

    using Ivcon::bad_num;
    using Ivcon::byte_swap;
    using Ivcon::bytes_num;
    using Ivcon::color_num;
    using Ivcon::comment_num;
    using Ivcon::cor3;
    using Ivcon::cor3_material;
    using Ivcon::cor3_normal;
    using Ivcon::cor3_num;
    using Ivcon::debug;
    using Ivcon::dup_num;
    using Ivcon::face;
    using Ivcon::face_area;
    using Ivcon::face_flags;
    using Ivcon::face_material;
    using Ivcon::face_normal;
    using Ivcon::face_num;
    using Ivcon::face_order;
    using Ivcon::face_order_max;
    using Ivcon::group_num;
    using Ivcon::face_smooth;
    using Ivcon::input_file_name;
    using Ivcon::line_index;
    using Ivcon::line_material;
    using Ivcon::line_num;
    using Ivcon::line_prune;
    using Ivcon::material_name;
    using Ivcon::material_num;
    using Ivcon::material_rgba;
    using Ivcon::object_num;
    using Ivcon::output_file_name;
    using Ivcon::text_num;
    using Ivcon::texture_name;
    using Ivcon::texture_num;
    using Ivcon::transform_matrix;
    using Ivcon::vertex_material;
    using Ivcon::vertex_normal;
    using Ivcon::vertex_rgb;
    using Ivcon::normal_temp;
    using Ivcon::object_name;

    // Runs a reader on a file opened the way the driver opens it.
    template <class Reader>
    int readWith(Reader reader, const std::string& file, const char* mode = "r")
    {
        FILE* in = std::fopen(file.c_str(), mode);
        if (!in)
            return -1;
        const int result = (this->*reader)(in);
        std::fclose(in);
        return result;
    }
    template <class Writer>
    int writeWith(Writer writer, const std::string& file, const char* mode = "w")
    {
        FILE* out = std::fopen(file.c_str(), mode);
        if (!out)
            return -1;
        const int result = (this->*writer)(out);
        std::fclose(out);
        return result;
    }

    // Adds a point and returns its index.
    int point(double x, double y, double z)
    {
        const int j = cor3_num++;
        cor3[0][j] = x;
        cor3[1][j] = y;
        cor3[2][j] = z;
        return j;
    }
    // Adds a face over the given point indices.
    int polygon(std::initializer_list<int> points)
    {
        const int i = face_num++;
        int k = 0;
        for (int p : points)
            face[k++][i] = p;
        face_order[i] = k;
        return i;
    }
};

// Collects what the converter prints while it lives.
class StdoutCapture {
public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    // Failure messages printed while capturing would be lost: they are passed on.
    ~StdoutCapture()
    {
        if (!m_taken) {
            const std::string text = testing::internal::GetCapturedStdout();
            if (::testing::Test::HasFailure())
                std::fputs(text.c_str(), stderr);
        }
    }
    std::string text()
    {
        m_taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool m_taken = false;
};

// A folder of its own for each test, removed afterwards.
class ConverterFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_dir = std::filesystem::temp_directory_path() / ("ivcon_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string write(const std::string& name, const std::string& content) const
    {
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }
    // The lines of a file, without their line ends.
    std::vector<std::string> lines(const std::string& file) const
    {
        std::vector<std::string> out;
        std::istringstream in(read(file));
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path m_dir;
};

// The standard output of a shell command.
inline std::string commandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

// A closed cube: 8 corners, 12 triangles wound outwards.
inline void addCube(Ivcon& ivcon, double size = 1.0)
{
    const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int t[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& tri : t) {
        double p[9];
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a)
                p[3 * k + a] = c[tri[k]][a] * size;
        ivcon.addFace(p);
    }
}

// A closed bipyramid of 200 triangles over a ring of 100 points: centre (10, 20, 30), ring
// radius 1, apexes 3 above and 1 below the centre. Bounds [9, 11] x [19, 21] x [29, 33].
inline void addBipyramid(Ivcon& ivcon)
{
    const double pi = 3.14159265358979323846;
    const double top[3] = {10.0, 20.0, 33.0};
    const double bottom[3] = {10.0, 20.0, 29.0};
    const auto ring = [&](int k, double* p) {
        const double a = 2.0 * pi * (k % 100) / 100.0;
        p[0] = 10.0 + (k % 100 == 50 ? -1.0 : std::cos(a));
        p[1] = 20.0 + (k % 100 == 25 ? 1.0 : k % 100 == 75 ? -1.0 : std::sin(a));
        p[2] = 30.0;
    };
    for (int k = 0; k < 100; ++k) {
        double a[3];
        double b[3];
        ring(k, a);
        ring(k + 1, b);
        const double up[9] = {a[0], a[1], a[2], b[0], b[1], b[2], top[0], top[1], top[2]};
        const double down[9] = {b[0], b[1], b[2], a[0], a[1], a[2], bottom[0], bottom[1], bottom[2]};
        ivcon.addFace(up);
        ivcon.addFace(down);
    }
}
