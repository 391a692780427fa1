#include "converter/Ivcon.h"

#include <cstdarg>
#include <cstring>
#include <iostream>

namespace {

// fprintf that counts the line feeds it writes.
struct TxtCountingFile {
    FILE* file;
    long long lines = 0;

    void operator()(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buffer[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        std::fputs(buffer, file);
        for (const char* c = buffer; *c; ++c)
            if (*c == '\n')
                ++lines;
    }
};

} // namespace

int Ivcon::txt_write(FILE* fileout)
{
    TxtCountingFile out{fileout};
    out("%s created by IVCON.\n", output_file_name);
    out("Original data in %s.\n", input_file_name);
    out("Object name is %s.\n", object_name);
    out("Object origin at %lf %lf %lf.\n", origin.peek(0), origin.peek(1), origin.peek(2));
    out("Object pivot at %lf %lf %lf.\n", pivot.peek(0), pivot.peek(1), pivot.peek(2));

    out("\n");
    out("Transformation matrix:\n");
    out("\n");
    for (const auto& row : transform_matrix)
        out("  %lf %lf %lf %lf\n", row[0], row[1], row[2], row[3]);

    out("\n");
    out("  %d nodes.\n", cor3_num);
    if (cor3_num >= 1) {
        out("\n");
        out("  Node coordinate data:\n");
        out("\n");
        for (int j = 0; j < cor3_num; ++j)
            out(" %d %lf %lf %lf\n ", j, cor3[0][j], cor3[1][j], cor3[2][j]);
        out("\n");
        out("  Node normal vectors:\n");
        out("\n");
        for (int j = 0; j < cor3_num; ++j)
            out(" %d %lf %lf %lf\n ", j, cor3_normal[0][j], cor3_normal[1][j], cor3_normal[2][j]);
        out("\n");
        out("  Node materials:\n");
        out("\n");
        for (int j = 0; j < cor3_num; ++j)
            out(" %d %d\n ", j, cor3_material[j]);
        if (texture_num > 0) {
            out("\n");
            out("  Node texture coordinates:\n");
            out("\n");
            for (int j = 0; j < cor3_num; ++j)
                out(" %d %lf %lf\n ", j, cor3_tex_uv[0][j], cor3_tex_uv[1][j]);
        }
    }

    // Items in rows of ten; a row also ends after a -1 of `breaks` and after the last item.
    const auto items = [&](array<int>& values, array<int>& breaks) {
        int inRow = 0;
        for (int i = 0; i < line_num; ++i) {
            out(" %d", values[i]);
            ++inRow;
            if (breaks[i] == -1 || inRow == 10 || i == line_num - 1) {
                out("\n");
                inRow = 0;
            }
        }
    };
    out("\n");
    out("  %d line data items.\n", line_num);
    if (line_num >= 1) {
        out("\n");
        out("  Line index data:\n");
        out("\n");
        items(line_index, line_index);
        out("\n");
        out("  Line materials:\n");
        out("\n");
        items(line_material, line_material);
    }

    out("\n");
    out("  %d colors.\n", color_num);
    out("\n");
    out("  %d faces.\n", face_num);
    if (face_num >= 1) {
        out("\n");
        out("  Face, Material, Number of vertices, Smoothing, Flags:\n");
        out("\n");
        for (int i = 0; i < face_num; ++i)
            out(" %d %d %d %d %d\n", i, face_material[i], face_order[i], face_smooth[i], face_flags[i]);
        out("\n");
        out("  Face, Vertices\n");
        out("\n");
        for (int i = 0; i < face_num; ++i) {
            out("%d   ", i);
            for (int k = 0; k < face_order[i]; ++k)
                out(" %d", face[k][i]);
            out("\n");
        }
        out("\n");
        out("  Face normal vectors:\n");
        out("\n");
        for (int i = 0; i < face_num; ++i)
            out(" %d %lf %lf %lf\n", i, face_normal[0][i], face_normal[1][i], face_normal[2][i]);
        if (texture_num > 0) {
            out("\n");
            out("  Face texture coordinates:\n");
            out("\n");
            for (int i = 0; i < face_num; ++i)
                out(" %d %lf %lf\n", i, face_tex_uv[0][i], face_tex_uv[1][i]);
        }
        out("\n");
        out("Vertex normal vectors:\n");
        for (int i = 0; i < face_num; ++i) {
            out("\n");
            for (int k = 0; k < face_order[i]; ++k)
                out(" %d %d %lf %lf %lf\n", i, k, vertex_normal[0][k][i], vertex_normal[1][k][i],
                    vertex_normal[2][k][i]);
        }
        out("\n");
        out("Vertex materials:\n");
        out("\n");
        for (int i = 0; i < face_num; ++i) {
            out("%d", i);
            for (int k = 0; k < face_order[i]; ++k)
                out(" %d", vertex_material[k][i]);
            out("\n");
        }
        if (texture_num > 0) {
            out("\n");
            out("Vertex UV texture coordinates:\n");
            out("\n");
            for (int i = 0; i < face_num; ++i)
                for (int k = 0; k < face_order[i]; ++k)
                    out("%d %d %lf %lf\n", i, k, vertex_tex_uv[0][k][i], vertex_tex_uv[1][k][i]);
        }
    }

    out("\n");
    out("%d materials.\n", material_num);
    out("\n");
    out("Index      Name   R G B A\n");
    out("\n");
    for (int m = 0; m < material_num && m < MATERIAL_MAX; ++m)
        out("%d %s %lf %lf %lf %lf\n", m, material_name[m], material_rgba[0][m], material_rgba[1][m],
            material_rgba[2][m], material_rgba[3][m]);
    out("\n");
    out("%d textures.\n", texture_num);
    if (texture_num > 0) {
        out("\n");
        out("Index  Name\n");
        out("\n");
        for (int t = 0; t < texture_num && t < TEXTURE_MAX; ++t)
            out("%d %s\n", t, texture_name[t]);
    }
    std::cout << "\nTXT_WRITE - Wrote " << out.lines << " text lines.\n";
    return 0;
}
