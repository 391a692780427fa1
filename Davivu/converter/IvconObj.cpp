#include "converter/Ivcon.h"

#include <cstring>
#include <iostream>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Keywords that are recognised and skipped.
const char* const kIgnored[] = {
    "BEVEL", "BMAT", "C_INTERP", "CON", "CSTYPE", "CTECH", "CURV", "CURV2", "D_INTERP", "DEG",
    "END", "G", "HOLE", "LOD", "MG", "MTLLIB", "O", "P", "PARM", "S", "SCRV", "SHADOW_OBJ",
    "SP", "STECH", "SURF", "TRACE_OBJ", "TRIM", "USEMTL", "VT", "VP"};

// Up to three reals; false when fewer were found (the missing ones are 0).
bool readThree(const char* s, double* v)
{
    v[0] = v[1] = v[2] = 0.0;
    return std::sscanf(s, "%le %le %le", &v[0], &v[1], &v[2]) == 3;
}

} // namespace

int Ivcon::obj_read(FILE* filein)
{
    int normals = 0;
    char word[256];
    char token[256];

    while (std::fgets(input_line, sizeof input_line, filein)) {
        ++text_num;
        const char* next = input_line;
        while (isSpace(*next))
            ++next;
        if (*next == '\0')
            continue;
        if (*next == '#' || *next == '$') {
            ++comment_num;
            continue;
        }
        int n = 0;
        while (next[n] && !isSpace(next[n])) {
            word[n] = next[n];
            ++n;
        }
        word[n] = '\0';
        next += n;

        if (s_eqi(word, "V")) {
            double v[3];
            if (!readThree(next, v))
                ++bad_num;
            if (cor3_num < COR3_MAX)
                for (int c = 0; c < 3; ++c)
                    cor3[c][cor3_num] = v[c];
            ++cor3_num;
        } else if (s_eqi(word, "VN")) {
            double v[3];
            if (!readThree(next, v))
                ++bad_num;
            if (normals < 100000000)
                for (int c = 0; c < 3; ++c)
                    normal_temp[c][normals] = v[c];
            ++normals;
        } else if (s_eqi(word, "F")) {
            const bool stored = face_num < FACE_MAX;
            if (stored)
                face_order[face_num] = 0;
            int k = 0;
            while (true) {
                while (isSpace(*next))
                    ++next;
                if (*next == '\0')
                    break;
                int t = 0;
                while (next[t] && !isSpace(next[t]) && t < 255) {
                    token[t] = next[t];
                    ++t;
                }
                token[t] = '\0';
                next += t;

                int end = 0;
                bool error = false;
                const int v = s_to_i4(token, &end, &error);
                if (error)
                    break;
                // Point numbers count from 1; the model has no use for relative ones.
                if (v < 1) {
                    std::cout << "\nOBJ_READ - Fatal error!\n"
                              << "  Face on text line " << text_num << " uses point number " << v
                              << "; point numbers start at 1.\n";
                    return 1;
                }
                if (k < ORDER_MAX && stored) {
                    face[k][face_num] = v - 1;
                    vertex_material[k][face_num] = 0;
                    ++face_order[face_num];
                }
                if (token[end] == '/') {
                    const char* second = std::strchr(token + end + 1, '/');
                    if (second) {
                        int normalEnd = 0;
                        const int m = s_to_i4(second + 1, &normalEnd, &error);
                        if (!error && m >= 1 && m <= normals && k < ORDER_MAX && stored)
                            for (int c = 0; c < 3; ++c)
                                vertex_normal[c][k][face_num] = normal_temp[c][m - 1];
                    }
                }
                ++k;
            }
            ++face_num;
        } else if (s_eqi(word, "L")) {
            const char* s = next;
            while (true) {
                int end = 0;
                bool error = false;
                const int v = s_to_i4(s, &end, &error);
                if (error)
                    break;
                if (v < 1) {
                    std::cout << "\nOBJ_READ - Fatal error!\n"
                              << "  Polyline on text line " << text_num << " uses point number "
                              << v << "; point numbers start at 1.\n";
                    return 1;
                }
                if (line_num < LINES_MAX) {
                    line_index[line_num] = v - 1;
                    line_material[line_num] = 0;
                }
                ++line_num;
                s += end;
            }
            if (line_num < LINES_MAX) {
                line_index[line_num] = -1;
                line_material[line_num] = -1;
            }
            ++line_num;
        } else {
            bool known = false;
            for (const char* keyword : kIgnored)
                if (s_eqi(word, keyword)) {
                    known = true;
                    break;
                }
            if (!known)
                ++bad_num;
        }
    }
    return 0;
}

int Ivcon::obj_write(FILE* fileout)
{
    long long lines = 0;
    std::fprintf(fileout, "# %s created by IVCON.\n", output_file_name);
    std::fprintf(fileout, "# Original data in %s.\n", input_file_name);
    std::fprintf(fileout, "\n");
    std::fprintf(fileout, "g %s\n", object_name);
    std::fprintf(fileout, "\n");
    lines += 5;

    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "v %f %f %f %f\n", cor3[0][j], cor3[1][j], cor3[2][j], 1.0);
    lines += cor3_num;

    if (face_num > 0) {
        std::fprintf(fileout, "\n");
        ++lines;
    }
    for (int i = 0; i < face_num; ++i) {
        for (int k = 0; k < face_order[i]; ++k) {
            std::fprintf(fileout, "vn %f %f %f\n", vertex_normal[0][k][i], vertex_normal[1][k][i],
                         vertex_normal[2][k][i]);
            ++lines;
        }
    }
    if (face_num > 0) {
        std::fprintf(fileout, "\n");
        ++lines;
    }
    long long vertex = 0;
    for (int i = 0; i < face_num; ++i) {
        std::fputs("f", fileout);
        for (int k = 0; k < face_order[i]; ++k) {
            ++vertex;
            std::fprintf(fileout, " %d//%lld", face[k][i] + 1, vertex);
        }
        std::fputs("\n", fileout);
        ++lines;
    }

    if (line_num > 0) {
        std::fprintf(fileout, "\n");
        ++lines;
    }
    bool start = true;
    for (int i = 0; i < line_num; ++i) {
        if (line_index[i] == -1) {
            std::fputs("\n", fileout);
            ++lines;
            start = true;
        } else {
            if (start) {
                std::fputs("l", fileout);
                start = false;
            }
            std::fprintf(fileout, " %d", line_index[i] + 1);
        }
    }
    std::fputs("\n", fileout);
    ++lines;

    std::cout << "\nOBJ_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}
