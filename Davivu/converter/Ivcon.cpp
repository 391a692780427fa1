#include "converter/Ivcon.h"

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

// The default grey of vertices and colour-table entries, kept in single precision.
constexpr double kDefaultRgb[3] = {static_cast<double>(0.299f), static_cast<double>(0.587f),
                                   static_cast<double>(0.114f)};

void copyName(char* target, std::size_t capacity, const char* text)
{
    std::strncpy(target, text, capacity - 1);
    target[capacity - 1] = '\0';
}

} // namespace

Ivcon::Ivcon() = default;

void Ivcon::clear()
{
    data_init();
    face_order_max = 0;
    bad_num = 0;
    bytes_num = 0;
    comment_num = 0;
    dup_num = 0;
    text_num = 0;
}

//------------------------------------------------------------------ model

void Ivcon::data_init()
{
    for (double& c : background_rgb)
        c = 0.0;

    cor3.clear();
    cor3_material.clear();
    cor3_normal.clear();
    cor3_tex_uv.clear();
    face.clear();
    face_material.clear();
    face_normal.clear();
    face_order.clear();
    line_material.clear();
    material_rgba.clear();
    normal_temp.clear();
    vertex_material.clear();
    vertex_normal.clear();
    vertex_tex_uv.clear();

    // The per-face defaults are supplied on demand: an entry not written since this reset
    // reads as its default, without holding FACE_MAX entries per list.
    face_flags.clear();
    face_flags.setFill(6);
    face_smooth.clear();
    face_smooth.setFill(1);
    line_index.clear();
    line_index.setFill(-1);
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 3; ++k) {
            vertex_rgb[c][k].clear();
            vertex_rgb[c][k].setFill(kDefaultRgb[c]);
        }
    }

    copyName(material_binding, sizeof material_binding, "DEFAULT");
    copyName(normal_binding, sizeof normal_binding, "DEFAULT");
    copyName(texture_binding, sizeof texture_binding, "DEFAULT");
    for (auto& name : material_name)
        copyName(name, sizeof name, "Material_0000");
    for (auto& name : texture_name)
        copyName(name, sizeof name, "Texture_0000");
    copyName(object_name, sizeof object_name, "IVCON");

    color_num = 0;
    cor3_num = 0;
    face_num = 0;
    group_num = 0;
    line_num = 0;
    material_num = 0;
    object_num = 0;
    texture_num = 0;

    for (int i = 0; i < 3; ++i) {
        origin[i] = 0.0;
        pivot[i] = 0.0;
    }

    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < COLOR_MAX; ++j)
            color_rgb[c][j] = kDefaultRgb[c];

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            transform_matrix[i][j] = i == j ? 1.0 : 0.0;

    if (debug)
        std::cout << "\nDATA_INIT: Graphics data initialized.\n";
}

namespace {

void limitWarning(int n, const char* unit, int limit, const char* limitName, bool fullStop)
{
    std::cout << "\nDATA_CHECK - Warning!\n"
              << "  The input data requires " << n << unit << "\n"
              << "  There was only room for " << limit << (fullStop ? "." : "") << "\n"
              << "\n"
              << "  To correct this problem, you can change the internal\n"
              << "  value of " << limitName << ", recompile, and rerun the program.\n";
}

} // namespace

void Ivcon::data_check()
{
    if (color_num > COLOR_MAX) {
        limitWarning(color_num, " colors.", COLOR_MAX, "COLOR_MAX", false);
        color_num = COLOR_MAX;
    }
    if (cor3_num > COR3_MAX) {
        limitWarning(cor3_num, " points.", COR3_MAX, "COR3_MAX", false);
        cor3_num = COR3_MAX;
    }
    if (face_num > FACE_MAX) {
        limitWarning(face_num, " faces.", FACE_MAX, "FACE_MAX", false);
        face_num = FACE_MAX;
    }
    if (line_num > LINES_MAX) {
        limitWarning(line_num, " line items.", LINES_MAX, "LINES_MAX", true);
        line_num = LINES_MAX;
    }

    int corrected = 0;
    for (int i = 0; i < face_num; ++i) {
        if (face_order[i] > ORDER_MAX) {
            face_order[i] = ORDER_MAX;
            ++corrected;
        }
    }
    if (corrected > 0) {
        std::cout << "\nDATA_CHECK - Warning!\n"
                  << "  Corrected " << corrected << " faces using more than " << ORDER_MAX
                  << " vertices per face.\n";
    }

    for (int i = 0; i < material_num && i < MATERIAL_MAX; ++i)
        if (material_name[i][0] == '\0')
            copyName(material_name[i], sizeof material_name[i], "Material_0000");
    for (int i = 0; i < texture_num && i < TEXTURE_MAX; ++i)
        if (texture_name[i][0] == '\0')
            copyName(texture_name[i], sizeof texture_name[i], "Texture_0000");

    std::cout << "\nDATA_CHECK - Data checked.\n";
}

void Ivcon::data_report()
{
    std::cout << "\nDATA_REPORT - The input file contains:\n\n"
              << "  Bad data items             " << bad_num << "\n"
              << "  Text lines                 " << text_num << "\n"
              << "  Text bytes (binary data)   " << bytes_num << "\n"
              << "  Colors                     " << color_num << "\n"
              << "  Comments                   " << comment_num << "\n"
              << "  Duplicate points           " << dup_num << "\n"
              << "  Faces                      " << face_num << "\n"
              << "  Groups                     " << group_num << "\n"
              << "  Vertices per face, maximum " << face_order_max << "\n"
              << "  Line items                 " << line_num << "\n"
              << "  Points                     " << cor3_num << "\n"
              << "  Objects                    " << object_num << "\n";
}

//------------------------------------------------------------------ triangle interface

int Ivcon::point_merge_or_add(double x, double y, double z)
{
    if (cor3_num < 1000) {
        cor3[2];  // grown first, so that taking one component cannot move another
        array<double>& xs = cor3[0];
        array<double>& ys = cor3[1];
        array<double>& zs = cor3[2];
        for (int j = 0; j < cor3_num; ++j) {
            if (xs[j] == x && ys[j] == y && zs[j] == z) {
                ++dup_num;
                return j;
            }
        }
    }
    const int j = cor3_num;
    if (j < COR3_MAX) {
        cor3[0][j] = x;
        cor3[1][j] = y;
        cor3[2][j] = z;
    }
    ++cor3_num;
    return j;
}

void Ivcon::addFace(const double* p)
{
    const int i = face_num;
    if (i < FACE_MAX) {
        face_order[i] = 3;
        face_material[i] = 0;
    }
    const int order = i < FACE_MAX ? face_order[i] : 0;
    for (int k = 0; k < order; ++k) {
        const int j = point_merge_or_add(p[3 * k], p[3 * k + 1], p[3 * k + 2]);
        face[k][i] = j;
        vertex_material[k][i] = 0;
        for (int c = 0; c < 3; ++c) {
            vertex_normal[c][k][i] = 1.0;
            bytes_num += 4;
        }
    }
    ++face_num;
}

void Ivcon::getFace(double* out, int32_t i)
{
    if (i < 0 || i >= face_num || face_order.peek(i) != 3)
        return;
    for (int k = 0; k < 3; ++k) {
        const int j = face[k][i];
        for (int c = 0; c < 3; ++c)
            out[3 * k + c] = cor3[c][j];
    }
}

void Ivcon::update_all()
{
    data_check();

    if (material_num < 1) {
        material_num = 1;
        copyName(material_name[0], sizeof material_name[0], "Material_0000");
        for (int c = 0; c < 3; ++c)
            material_rgba[c][0] = static_cast<double>(0.7f);
        material_rgba[3][0] = 1.0;
    }
    const auto outside = [this](int m) { return m < 0 || m >= material_num; };
    for (int j = 0; j < cor3_num; ++j)
        if (outside(cor3_material[j]))
            cor3_material[j] = 0;
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i]; ++k)
            if (outside(vertex_material[k][i]))
                vertex_material[k][i] = 0;
    for (int i = 0; i < face_num; ++i)
        if (outside(face_material[i]))
            face_material[i] = 0;
    for (int i = 0; i < line_num; ++i) {
        if (line_index[i] == -1)
            line_material[i] = -1;
        else if (outside(line_material[i]))
            line_material[i] = 0;
    }

    edge_null_delete();
    face_area_set();
    face_null_delete();
    vertex_normal_set();
    cor3_normal_set();
    face_normal_ave();
    cor3_range();
}

//------------------------------------------------------------------ driver

const Ivcon::FileType* Ivcon::file_type(const char* extension)
{
    // Keywords in matching order. Formats whose reader or writer this build does not
    // hold are listed without them, so that their extensions still match first.
    static const FileType types[] = {
        {"3DS", true, &Ivcon::tds_read, &Ivcon::tds_write},
        {"ASE", false, &Ivcon::ase_read, &Ivcon::ase_write},
        {"BYU", false, &Ivcon::byu_read, &Ivcon::byu_write},
        {"DXF", false, &Ivcon::dxf_read, &Ivcon::dxf_write},
        {"GMOD", true, &Ivcon::gmod_read, &Ivcon::gmod_write},
        {"HRC", false, &Ivcon::hrc_read, &Ivcon::hrc_write},
        {"IV", false, &Ivcon::iv_read, &Ivcon::iv_write},
        {"OBJ", false, &Ivcon::obj_read, &Ivcon::obj_write},
        {"OFF", false, nullptr, &Ivcon::off_write},
        {"POV", false, nullptr, &Ivcon::pov_write},
        {"SMF", false, &Ivcon::smf_read, &Ivcon::smf_write},
        {"STL", false, &Ivcon::stla_read, &Ivcon::stla_write},
        {"STLA", false, &Ivcon::stla_read, &Ivcon::stla_write},
        {"STLB", true, &Ivcon::stlb_read, &Ivcon::stlb_write},
        {"TEC", false, nullptr, &Ivcon::tec_write},
        {"TRI", false, &Ivcon::tria_read, &Ivcon::tria_write},
        {"TRIA", false, &Ivcon::tria_read, &Ivcon::tria_write},
        {"TRIB", true, &Ivcon::trib_read, &Ivcon::trib_write},
        {"TXT", false, nullptr, &Ivcon::txt_write},
        {"UCD", false, nullptr, &Ivcon::ucd_write},
        {"VLA", false, &Ivcon::vla_read, &Ivcon::vla_write},
        {"WRL", false, nullptr, &Ivcon::wrl_write},
        {"XGL", false, nullptr, &Ivcon::xgl_write},
    };
    if (!extension || !*extension)
        return nullptr;
    for (const FileType& t : types)
        if (s_eqi(extension, t.keyword))
            return &t;
    return nullptr;
}

const char* Ivcon::file_ext(const char* fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    const char* dot = std::strrchr(fileName, '.');
    return dot ? dot + 1 : nullptr;
}

bool Ivcon::index_check()
{
    const int points = cor3_num < COR3_MAX ? cor3_num : COR3_MAX;
    const int faces = face_num < FACE_MAX ? face_num : FACE_MAX;
    for (int i = 0; i < faces; ++i) {
        int order = face_order[i];
        if (order > ORDER_MAX)
            order = ORDER_MAX;
        for (int k = 0; k < order; ++k) {
            const int j = face[k][i];
            if (j < 0 || j >= points) {
                std::cout << "\nDATA_READ - Fatal error!\n"
                          << "  Face " << i << " uses point index " << j
                          << ", but the points are numbered 0 to " << points - 1 << ".\n";
                return false;
            }
        }
    }
    const int lines = line_num < LINES_MAX ? line_num : LINES_MAX;
    for (int i = 0; i < lines; ++i) {
        const int j = line_index[i];
        if (j < -1 || j >= points) {
            std::cout << "\nDATA_READ - Fatal error!\n"
                      << "  Line item " << i << " uses point index " << j
                      << ", but the points are numbered 0 to " << points - 1 << ".\n";
            return false;
        }
    }
    return true;
}

bool Ivcon::data_read()
{
    const char* ext = file_ext(input_file_name);
    if (!ext) {
        std::cout << "\nDATA_READ - Fatal error!\n"
                  << "  Could not determine the type of '" << input_file_name << "'.\n";
        return false;
    }
    if (debug)
        std::cout << "\nDATA_READ: Input file has type " << ext << ".\n";

    face_order_max = 0;
    bad_num = 0;
    bytes_num = 0;
    comment_num = 0;
    dup_num = 0;
    text_num = 0;

    const FileType* type = file_type(ext);
    const bool isOff = type && std::strcmp(type->keyword, "OFF") == 0;
    const auto openFailed = [this] {
        std::cout << "\nDATA_READ - Fatal error!\n"
                  << "  Could not open the input file '" << input_file_name << "'!\n";
        return false;
    };
    const auto unacceptable = [] {
        std::cout << "\nDATA_READ - Fatal error!\n"
                  << "  Unacceptable input file type.\n";
        return false;
    };

    int result = 0;
    if (isOff) {
        std::ifstream in(input_file_name, std::ios::in | std::ios::binary);
        if (!in)
            return openFailed();
        result = off_read(in);
    } else {
        FILE* in = std::fopen(input_file_name, type && type->binary ? "rb" : "r");
        if (!in)
            return openFailed();
        if (!type || !type->read) {
            std::fclose(in);
            return unacceptable();
        }
        result = (this->*(type->read))(in);
        std::fclose(in);
    }
    if (debug)
        std::cout << "DATA_READ: Finished reading the data file.\n";

    if (result == 1) {
        std::cout << "\nDATA_READ - Fatal error!\n"
                  << "  There was an error reported while reading input data.\n";
        return false;
    }
    if (!index_check())
        return false;
    if (type && std::strcmp(type->keyword, "ASE") == 0) {
        node_to_vertex_material();
        vertex_to_face_material();
    }
    if (type && std::strcmp(type->keyword, "3DS") == 0) {
        for (int i = 0; i < face_num && i < FACE_MAX; ++i) {
            for (int k = 0; k < face_order[i] && k < ORDER_MAX; ++k) {
                const int j = face[k][i];
                vertex_tex_uv[0][k][i] = cor3_tex_uv[0][j];
                vertex_tex_uv[1][k][i] = cor3_tex_uv[1][j];
            }
        }
    }

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            transform_matrix[i][j] = i == j ? 1.0 : 0.0;
    face_order_max = i4vec_max(face_num < FACE_MAX ? face_num : FACE_MAX, face_order);
    data_report();
    update_all();
    return true;
}

int Ivcon::data_write()
{
    const char* ext = file_ext(output_file_name);
    if (!ext) {
        std::cout << "\nDATA_WRITE - Fatal error!\n"
                  << "  Could not determine the output file type.\n";
        return 1;
    }
    const FileType* type = file_type(ext);
    FILE* out = std::fopen(output_file_name, type && type->binary ? "wb" : "w");
    if (!out) {
        std::cout << "\nDATA_WRITE - Fatal error!\n"
                  << "  Could not open the output file!\n";
        return 1;
    }
    if (!type || !type->write) {
        std::cout << "\nDATA_WRITE - Fatal error!\n"
                  << "  Unacceptable output file type '" << ext << "'.\n";
        std::fclose(out);
        return 1;
    }
    // VLA holds lines only: faces go out as their outlines, and the model keeps its items.
    const bool outlines = std::strcmp(type->keyword, "VLA") == 0;
    const int lines = line_num;
    if (outlines)
        face_to_line();
    const int result = (this->*(type->write))(out);
    if (outlines)
        line_num = lines;
    std::fclose(out);
    return result == 1 ? 1 : 0;
}

namespace {

bool fitsName(const std::string& name, const char* operation)
{
    if (name.size() < 1024)
        return true;
    std::cout << "\n" << operation << " - Fatal error!\n"
              << "  The file name is longer than 1023 characters.\n";
    return false;
}

} // namespace

bool Ivcon::convert(std::string inputFile, std::string outputFile)
{
    data_init();
    if (!fitsName(inputFile, "DATA_READ") || !fitsName(outputFile, "DATA_WRITE"))
        return false;
    copyName(input_file_name, sizeof input_file_name, inputFile.c_str());
    copyName(output_file_name, sizeof output_file_name, outputFile.c_str());
    if (!data_read())
        return false;
    return data_write() != 1;
}

bool Ivcon::loadFrom(std::string fileName)
{
    data_init();
    if (!fitsName(fileName, "DATA_READ"))
        return false;
    copyName(input_file_name, sizeof input_file_name, fileName.c_str());
    output_file_name[0] = '\0';
    return data_read();
}

bool Ivcon::saveTo(std::string fileName)
{
    update_all();
    if (!fitsName(fileName, "DATA_WRITE"))
        return false;
    copyName(output_file_name, sizeof output_file_name, fileName.c_str());
    input_file_name[0] = '\0';
    return data_write() != 1;
}
