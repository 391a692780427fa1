#include "converter/Ivcon.h"

#include <iostream>

namespace {

// Triangles of the fans of all faces.
long long triFanCount(const array<int>& order, int faces)
{
    long long triangles = 0;
    for (int i = 0; i < faces; ++i)
        if (order.peek(i) > 2)
            triangles += order.peek(i) - 2;
    return triangles;
}

} // namespace

void Ivcon::tri_vertex_add(int i, int k, const double* v)
{
    const int p = point_merge_or_add(v[0], v[1], v[2]);
    if (i < FACE_MAX) {
        face[k][i] = p;
        vertex_material[k][i] = 0;
        for (int c = 0; c < 3; ++c)
            vertex_normal[c][k][i] = v[3 + c];
    }
}

int Ivcon::tria_read(FILE* filein)
{
    if (!line_read(filein)) {
        std::cout << "\nTRIA_READ - Fatal error!\n"
                  << "  The file holds no triangle count.\n";
        return 1;
    }
    ++text_num;
    int last = 0;
    bool error = false;
    const int count = s_to_i4(input_line, &last, &error);
    if (error || count < 0) {
        std::cout << "\nTRIA_READ - Fatal error!\n"
                  << "  The first line does not hold a triangle count: \"" << input_line << "\".\n";
        return 1;
    }

    for (int t = 0; t < count; ++t) {
        const int i = face_num;
        const bool stored = i < FACE_MAX;
        for (int k = 0; k < 3; ++k) {
            double v[6];
            if (!line_read(filein) || reals_parse(input_line, 6, v) < 6) {
                std::cout << "\nTRIA_READ - Fatal error!\n"
                          << "  Triangle " << t << " of " << count << " is missing or incomplete"
                          << " at text line " << text_num + 1 << ".\n";
                return 1;
            }
            ++text_num;
            tri_vertex_add(i, k, v);
        }
        if (stored) {
            face_order[i] = 3;
            face_material[i] = 0;
        }
        ++face_num;
    }
    return 0;
}

int Ivcon::tria_write(FILE* fileout)
{
    const long long triangles = triFanCount(face_order, face_num);
    std::fprintf(fileout, "%lld\n", triangles);
    for (int i = 0; i < face_num; ++i) {
        for (int j = 0; j + 2 < face_order[i]; ++j) {
            const int slots[3] = {0, j + 1, j + 2};
            for (int slot : slots) {
                const int p = face[slot][i];
                std::fprintf(fileout, "%lf %lf %lf %lf %lf %lf\n", cor3[0][p], cor3[1][p], cor3[2][p],
                             cor3_normal[0][p], cor3_normal[1][p], cor3_normal[2][p]);
            }
        }
    }
    std::cout << "\nTRIA_WRITE - Wrote " << 1 + 3 * triangles << " text lines.\n";
    return 0;
}

int Ivcon::trib_read(FILE* filein)
{
    const int32_t count = long_int_read(filein);
    bytes_num += 4;
    if (count < 0) {
        std::cout << "\nTRIB_READ - Fatal error!\n"
                  << "  The file announces " << count << " triangles.\n";
        return 1;
    }
    const long long available = file_bytes_left(filein);
    if (available >= 0 && available / 144 < count) {
        std::cout << "\nTRIB_READ - Fatal error!\n"
                  << "  The file announces " << count << " triangles but holds only "
                  << available / 144 << ".\n";
        return 1;
    }

    for (int t = 0; t < count; ++t) {
        const int i = face_num;
        const bool stored = i < FACE_MAX;
        for (int k = 0; k < 3; ++k) {
            double v[6];
            for (double& value : v)
                value = double_read(filein);
            if (std::feof(filein)) {
                std::cout << "\nTRIB_READ - Fatal error!\n"
                          << "  The file ends inside triangle " << t << " of " << count << ".\n";
                return 1;
            }
            bytes_num += 48;
            tri_vertex_add(i, k, v);
        }
        if (stored) {
            face_order[i] = 3;
            face_material[i] = 0;
        }
        ++face_num;
    }
    return 0;
}

int Ivcon::trib_write(FILE* fileout)
{
    bytes_num = 0;
    const long long triangles = triFanCount(face_order, face_num);
    bytes_num += long_int_write(fileout, static_cast<int32_t>(triangles));
    for (int i = 0; i < face_num; ++i) {
        for (int j = 0; j + 2 < face_order[i]; ++j) {
            const int slots[3] = {0, j + 1, j + 2};
            for (int slot : slots) {
                const int p = face[slot][i];
                for (int c = 0; c < 3; ++c)
                    bytes_num += double_write(fileout, cor3[c][p]);
                for (int c = 0; c < 3; ++c)
                    bytes_num += double_write(fileout, cor3_normal[c][p]);
            }
        }
    }
    std::cout << "\nTRIB_WRITE - Wrote " << bytes_num << " bytes.\n";
    return 0;
}
