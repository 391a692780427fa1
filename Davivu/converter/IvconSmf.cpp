#include "converter/Ivcon.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// The next word of s (at most 255 characters) into word; s moves past it.
bool smfWord(const char*& s, char* word)
{
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n' || *s == '\v' || *s == '\f')
        ++s;
    int n = 0;
    while (*s && !(*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n' || *s == '\v' || *s == '\f')) {
        if (n < 255)
            word[n++] = *s;
        ++s;
    }
    word[n] = '\0';
    return n > 0;
}

void smfFatal(const char* detail)
{
    std::cout << "\nSMF_READ - Fatal error!\n"
              << "  " << detail << "\n";
}

} // namespace

int Ivcon::smf_read(FILE* filein)
{
    int groupLevel = 0;
    int pointBase = 0;
    int faceColors = 0;
    int pointColors = 0;
    int faceNormals = 0;
    int pointNormals = 0;
    int textures = 0;
    char command[256];
    char word[256];

    while (line_read(filein)) {
        ++text_num;
        if (debug)
            std::cout << "SMF_READ: DEBUG: Reading line #" << text_num << "\n";
        const char* next = input_line;
        while (ch_is_space(*next))
            ++next;
        if (*next == '\0')
            continue;
        if (*next == '#' || *next == '$') {
            ++comment_num;
            continue;
        }
        smfWord(next, command);
        double v[3];

        if (s_eqi(command, "BEGIN")) {
            ++group_num;
            ++groupLevel;
            pointBase = cor3_num;
            tmat_init(transform_matrix);
        } else if (s_eqi(command, "END")) {
            if (--groupLevel < 0) {
                smfFatal("More END statements than BEGINs!");
                return 1;
            }
        } else if (s_eqi(command, "BIND")) {
            char kind[256];
            smfWord(next, kind);
            smfWord(next, word);
            if (debug)
                std::cout << "CNR = " << kind << "\n"
                          << "TYPE = " << word << "\n";
            const char* type = s_eqi(word, "VERTEX") ? "PER_VERTEX" : s_eqi(word, "FACE") ? "PER_FACE" : nullptr;
            if (type) {
                if (s_eqi(kind, "C"))
                    std::strcpy(material_binding, type);
                else if (s_eqi(kind, "N"))
                    std::strcpy(normal_binding, type);
                else if (s_eqi(kind, "R"))
                    std::strcpy(texture_binding, type);
            }
        } else if (s_eqi(command, "V")) {
            reals_parse(next, 3, v);
            double p[3];
            tmat_mxp(transform_matrix, v, p);
            if (cor3_num < COR3_MAX)
                for (int c = 0; c < 3; ++c)
                    cor3[c][cor3_num] = p[c];
            ++cor3_num;
        } else if (s_eqi(command, "F")) {
            const bool stored = face_num < FACE_MAX;
            if (stored)
                face_order[face_num] = 0;
            int k = 0;
            while (smfWord(next, word)) {
                char* end = nullptr;
                const long n = std::strtol(word, &end, 10);
                if (end == word)
                    break;
                if (pointBase + n - 1 < 0) {
                    std::cout << "\nSMF_READ - Fatal error!\n"
                              << "  Face on text line " << text_num << " uses point number " << n
                              << "; point numbers start at 1.\n";
                    return 1;
                }
                if (k < ORDER_MAX && stored) {
                    face[k][face_num] = static_cast<int>(pointBase + n - 1);
                    vertex_material[k][face_num] = 0;
                    ++face_order[face_num];
                }
                ++k;
            }
            ++face_num;
        } else if (s_eqi(command, "C")) {
            reals_parse(next, 3, v);
            int m = 0;
            if (material_num < MATERIAL_MAX) {
                m = material_num;
                for (int c = 0; c < 3; ++c)
                    material_rgba[c][m] = v[c];
                material_rgba[3][m] = 1.0;
                ++material_num;
            }
            if (std::strcmp(material_binding, "PER_FACE") == 0) {
                face_material[faceColors++] = m;
            } else if (std::strcmp(material_binding, "PER_VERTEX") == 0) {
                cor3_material[pointColors++] = m;
            } else {
                smfFatal("Material binding undefined!");
                return 1;
            }
        } else if (s_eqi(command, "N")) {
            reals_parse(next, 3, v);
            if (std::strcmp(normal_binding, "PER_FACE") == 0) {
                for (int c = 0; c < 3; ++c)
                    face_normal[c][faceNormals] = v[c];
                ++faceNormals;
            } else if (std::strcmp(normal_binding, "PER_VERTEX") == 0) {
                for (int c = 0; c < 3; ++c)
                    cor3_normal[c][pointNormals] = v[c];
                ++pointNormals;
            } else {
                smfFatal("Normal binding undefined!");
                return 1;
            }
        } else if (s_eqi(command, "R")) {
            reals_parse(next, 2, v);
            if (std::strcmp(texture_binding, "PER_FACE") == 0) {
                face_tex_uv[0][textures] = v[0];
                face_tex_uv[1][textures] = v[1];
            } else if (std::strcmp(texture_binding, "PER_VERTEX") == 0) {
                cor3_tex_uv[0][textures] = v[0];
                cor3_tex_uv[1][textures] = v[1];
            } else {
                smfFatal("Texture binding undefined!");
                return 1;
            }
            ++textures;
        } else if (s_eqi(command, "ROT")) {
            while (*next == ' ' || *next == '\t')
                ++next;
            const char axis = *next;
            if (*next)
                ++next;
            reals_parse(next, 1, v);
            tmat_rot_axis(transform_matrix, transform_matrix, v[0], axis);
        } else if (s_eqi(command, "SCALE")) {
            reals_parse(next, 3, v);
            tmat_scale(transform_matrix, transform_matrix, v[0], v[1], v[2]);
        } else if (s_eqi(command, "TRANS")) {
            reals_parse(next, 3, v);
            tmat_trans(transform_matrix, transform_matrix, v[0], v[1], v[2]);
        } else if (s_eqi(command, "SET") || s_eqi(command, "T_SCALE") || s_eqi(command, "T_TRANS")) {
        } else if (s_eqi(command, "TEX")) {
            smfWord(next, word);
            if (texture_num < TEXTURE_MAX) {
                std::strcpy(texture_name[texture_num], word);
                ++texture_num;
            }
        } else {
            ++bad_num;
            if (bad_num <= 10)
                std::cout << "\nSMF_READ: Bad data on line " << text_num << ".\n";
        }
    }

    if (std::strcmp(material_binding, "PER_FACE") == 0) {
        face_to_vertex_material();
        vertex_to_node_material();
    } else if (std::strcmp(material_binding, "PER_VERTEX") == 0) {
        node_to_vertex_material();
        vertex_to_face_material();
    }
    return 0;
}

int Ivcon::smf_write(FILE* fileout)
{
    long long lines = 0;
    std::fprintf(fileout, "#$SMF 2.0\n");
    std::fprintf(fileout, "#$vertices %d\n", cor3_num);
    std::fprintf(fileout, "#$faces %d\n", face_num);
    std::fprintf(fileout, "#\n");
    std::fprintf(fileout, "# %s created by IVCON.\n", output_file_name);
    std::fprintf(fileout, "# Original data in %s.\n", input_file_name);
    std::fprintf(fileout, "#\n");
    lines += 7;
    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "v %lf %lf %lf\n", cor3[0][j], cor3[1][j], cor3[2][j]);
    lines += cor3_num;
    if (face_num > 0) {
        std::fprintf(fileout, "\n");
        ++lines;
    }
    for (int i = 0; i < face_num; ++i) {
        std::fputc('f', fileout);
        for (int k = 0; k < face_order[i]; ++k)
            std::fprintf(fileout, " %d", face[k][i] + 1);
        std::fputc('\n', fileout);
    }
    lines += face_num;
    std::fprintf(fileout, "bind c vertex\n");
    for (int j = 0; j < cor3_num; ++j) {
        const int m = cor3_material[j];
        std::fprintf(fileout, "c %lf %lf %lf\n", material_rgba[0][m], material_rgba[1][m], material_rgba[2][m]);
    }
    std::fprintf(fileout, "bind n vertex\n");
    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "n %lf %lf %lf\n", cor3_normal[0][j], cor3_normal[1][j], cor3_normal[2][j]);
    lines += 2 + 2LL * cor3_num;
    if (texture_num > 0) {
        std::fprintf(fileout, "tex %s\n", texture_name[0]);
        std::fprintf(fileout, "bind r vertex\n");
        for (int j = 0; j < cor3_num; ++j)
            std::fprintf(fileout, "r %lf %lf\n", cor3_tex_uv[0][j], cor3_tex_uv[1][j]);
        lines += 2 + cor3_num;
    }
    std::cout << "\nSMF_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}
