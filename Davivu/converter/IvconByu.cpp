#include "converter/Ivcon.h"

#include <iostream>

int Ivcon::byu_read(FILE* filein)
{
    const auto missing = [](const char* what) {
        std::cout << "\nBYU_READ - Fatal error!\n"
                  << "  " << what << "\n";
        return 1;
    };
    if (!line_read(filein))
        return missing("The file has no header.");
    int header[4] = {0, 0, 0, 0};
    std::sscanf(input_line, "%d %d %d %d", &header[0], &header[1], &header[2], &header[3]);
    const int points = header[1];
    const int polygons = header[2];
    if (points < 0 || polygons < 0)
        return missing("The header announces a negative count.");
    if (!line_read(filein))
        return missing("The file has no part line.");

    const int base = cor3_num;
    for (int k = 0; k < points; ++k) {
        if (!line_read(filein))
            return missing("The file ends inside the point list.");
        double v[3];
        reals_parse(input_line, 3, v);
        if (base + k < COR3_MAX)
            for (int c = 0; c < 3; ++c)
                cor3[c][base + k] = v[c];
    }

    for (int k = 0; k < polygons; ++k) {
        if (!line_read(filein))
            return missing("The file ends inside the polygon list.");
        const int i = face_num + k;
        const bool stored = i < FACE_MAX;
        const char* s = input_line;
        int order = 0;
        bool closed = false;
        while (!closed) {
            int last = 0;
            bool error = false;
            int v = s_to_i4(s, &last, &error);
            if (error) {
                // A blank or tab ends the number before it; skip it and try again.
                while (*s == ' ' || *s == '\t')
                    ++s;
                v = s_to_i4(s, &last, &error);
            }
            if (error) {
                std::cout << "\nBYU_READ - Fatal error!\n"
                          << "  Polygon " << k << " does not end with a negative point number.\n";
                return 1;
            }
            s += last;
            if (v <= 0) {
                v = -v;
                closed = true;
            }
            if (v < 1 || v > points) {
                std::cout << "\nBYU_READ - Fatal error!\n"
                          << "  Polygon " << k << " uses point number " << (closed ? -v : v)
                          << "; the points are numbered 1 to " << points << ".\n";
                return 1;
            }
            if (stored && order < ORDER_MAX)
                face[order][i] = base + v - 1;
            ++order;
        }
        if (stored)
            face_order[i] = order;
    }

    cor3_num += points;
    face_num += polygons;
    std::cout << "\nBYU_READ - Read " << 2 + points + polygons << " text lines.\n";
    return 0;
}

int Ivcon::byu_write(FILE* fileout)
{
    long long edges = 0;
    for (int i = 0; i < face_num; ++i)
        edges += face_order[i];
    std::fprintf(fileout, "%d %d %d %lld\n", 1, cor3_num, face_num, edges);
    std::fprintf(fileout, "1 %d\n", face_num);
    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "%lf %lf %lf\n", cor3[0][j], cor3[1][j], cor3[2][j]);
    for (int i = 0; i < face_num; ++i) {
        for (int k = 0; k < face_order[i]; ++k) {
            const int number = face[k][i] + 1;
            std::fprintf(fileout, "%d ", k + 1 == face_order[i] ? -number : number);
        }
        std::fputc('\n', fileout);
    }
    std::cout << "\nBYU_WRITE - Wrote " << 2 + static_cast<long long>(cor3_num) + face_num
              << " text lines.\n";
    return 0;
}
