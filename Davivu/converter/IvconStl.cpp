#include "converter/Ivcon.h"

#include <cstring>
#include <iostream>
#include <limits>

namespace {

// Reads the next line, at most 255 characters, into line; false at the end of the input.
bool readLine(FILE* in, char* line)
{
    return std::fgets(line, 256, in) != nullptr;
}

const char* skipSpace(const char* s)
{
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r')
        ++s;
    return s;
}

// The first word of s, at most 255 characters.
void firstWord(const char* s, char* word)
{
    int n = 0;
    while (s[n] && !(s[n] == ' ' || s[n] == '\t' || s[n] == '\n' || s[n] == '\v' || s[n] == '\f' ||
                     s[n] == '\r') && n < 255) {
        word[n] = s[n];
        ++n;
    }
    word[n] = '\0';
}

} // namespace

int Ivcon::stla_read(FILE* filein)
{
    char word[256];
    while (readLine(filein, input_line)) {
        ++text_num;
        const char* next = skipSpace(input_line);
        if (*next == '\0' || *next == '!' || *next == '#' || *next == '$')
            continue;
        firstWord(next, word);
        next += std::strlen(word);

        if (s_eqi(word, "facet")) {
            double normal[3] = {0.0, 0.0, 0.0};
            std::sscanf(next, "%*s %lf %lf %lf", &normal[0], &normal[1], &normal[2]);
            if (face_num < FACE_MAX)
                for (int c = 0; c < 3; ++c)
                    face_normal[c][face_num] = normal[c];

            // The loop line, then the vertex lines up to the end-of-loop line.
            int k = 0;
            if (readLine(filein, input_line)) {
                ++text_num;
                bool more = readLine(filein, input_line);
                while (more) {
                    ++text_num;
                    double x, y, z;
                    if (std::sscanf(input_line, "%*s %lf %lf %lf", &x, &y, &z) != 3)
                        break;
                    const int p = point_merge_or_add(x, y, z);
                    if (k < ORDER_MAX && face_num < FACE_MAX) {
                        face[k][face_num] = p;
                        vertex_material[k][face_num] = 0;
                        for (int c = 0; c < 3; ++c)
                            vertex_normal[c][k][face_num] = normal[c];
                    }
                    ++k;
                    more = readLine(filein, input_line);
                }
                // The end-of-facet line.
                if (more && readLine(filein, input_line))
                    ++text_num;
            }
            if (face_num < FACE_MAX)
                face_order[face_num] = k;
            ++face_num;
        } else if (s_eqi(word, "color")) {
            // A word and four reals, not used.
        } else if (s_eqi(word, "solid")) {
            ++object_num;
        } else if (s_eqi(word, "endsolid")) {
        } else {
            std::cout << "\nSTLA_READ - Fatal error!\n"
                      << "  Unrecognized first word on line.\n";
            return 1;
        }
    }
    return 0;
}

int Ivcon::stla_write(FILE* fileout)
{
    std::fprintf(fileout, "solid MYSOLID created by IVCON, original data in %s\n", input_file_name);
    long long triangles = 0;
    for (int i = 0; i < face_num; ++i) {
        const double nx = face_normal[0][i];
        const double ny = face_normal[1][i];
        const double nz = face_normal[2][i];
        for (int j = 2; j < face_order[i]; ++j) {
            std::fprintf(fileout, "  facet normal %f %f %f\n", nx, ny, nz);
            std::fprintf(fileout, "    outer loop\n");
            const int slots[3] = {0, j - 1, j};
            for (int slot : slots) {
                const int p = face[slot][i];
                std::fprintf(fileout, "      vertex %f %f %f\n", cor3[0][p], cor3[1][p], cor3[2][p]);
            }
            std::fprintf(fileout, "    endloop\n");
            std::fprintf(fileout, "  endfacet\n");
            ++triangles;
        }
    }
    std::fprintf(fileout, "endsolid MYSOLID\n");

    std::cout << "\nSTLA_WRITE - Wrote " << 2 + 7 * triangles << " text lines.\n";
    if (triangles != face_num) {
        std::cout << "  Number of faces in original data was " << face_num << ".\n"
                  << "  Number of triangular faces in decomposed data is " << triangles << ".\n";
    }
    return 0;
}

int Ivcon::stlb_read(FILE* filein)
{
    for (int k = 0; k < 80; ++k) {
        const char c = ch_read(filein);
        if (debug)
            std::cout << c << "\n";
    }
    bytes_num += 80;

    // The count is unsigned in the file.
    const int64_t count = static_cast<uint32_t>(long_int_read(filein));
    bytes_num += 4;
    face_num = 0;
    if (count == 0)
        return 0;

    // The count comes from the file: refuse one that the file cannot hold rather than
    // reading records that are not there.
    const long long left = file_bytes_left(filein);
    if (left >= 0) {
        const long long available = left / 50;
        if (available < count) {
            std::cout << "\nSTLB_READ - Fatal error!\n"
                      << "  The file announces " << count << " triangles but holds only "
                      << available << ".\n";
            return 1;
        }
    }
    // Every triangle may add three points, numbered by an int.
    if (count > std::numeric_limits<int>::max() / 3) {
        std::cout << "\nSTLB_READ - Fatal error!\n"
                  << "  The file announces " << count
                  << " triangles, more than the converter can number.\n";
        return 1;
    }
    face_num = static_cast<int>(count);

    for (int i = 0; i < face_num; ++i) {
        face_order[i] = 3;
        face_material[i] = 0;
        for (int c = 0; c < 3; ++c)
            face_normal[c][i] = float_read(filein);
        bytes_num += 12;
        for (int k = 0; k < 3; ++k) {
            const double x = float_read(filein);
            const double y = float_read(filein);
            const double z = float_read(filein);
            bytes_num += 12;
            face[k][i] = point_merge_or_add(x, y, z);
        }
        const int low = std::fgetc(filein);
        const int high = std::fgetc(filein);
        bytes_num += 2;
        if (debug) {
            const auto attribute = static_cast<int16_t>(((high & 0xFF) << 8) | (low & 0xFF));
            std::cout << "ATTRIBUTE = " << attribute << "\n";
        }
    }
    return 0;
}

int Ivcon::stlb_write(FILE* fileout)
{
    bytes_num = 0;
    for (int k = 0; k < 80; ++k)
        ch_write(fileout, ' ');
    bytes_num += 80;

    long long triangles = 0;
    for (int i = 0; i < face_num; ++i)
        triangles += face_order[i] - 2;
    // At most FACE_MAX faces of ORDER_MAX vertices reach here: the count fits the
    // format's unsigned 32 bits.
    bytes_num += long_int_write(fileout, static_cast<int32_t>(static_cast<uint32_t>(triangles)));

    for (int i = 0; i < face_num; ++i) {
        for (int j = 2; j < face_order[i]; ++j) {
            for (int c = 0; c < 3; ++c)
                float_write(fileout, face_normal[c][i]);
            const int slots[3] = {0, j - 1, j};
            for (int slot : slots) {
                const int p = face[slot][i];
                for (int c = 0; c < 3; ++c)
                    float_write(fileout, cor3[c][p]);
            }
            short_int_write(fileout, 0);
            bytes_num += 50;
        }
    }

    std::cout << "\nSTLB_WRITE - Wrote " << bytes_num << " bytes.\n";
    if (triangles != face_num) {
        std::cout << "  Number of faces in original data was " << face_num << ".\n"
                  << "  Number of triangular faces in decomposed data is " << triangles << ".\n";
    }
    return 0;
}
