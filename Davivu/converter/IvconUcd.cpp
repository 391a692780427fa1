#include "converter/Ivcon.h"

#include <iostream>

int Ivcon::ucd_write(FILE* fileout)
{
    long long lines = 0;
    std::fprintf(fileout, "#  %s created by IVREAD.\n", output_file_name);
    std::fprintf(fileout, "#\n#  Material RGB to Hue map:\n#\n");
    std::fprintf(fileout, "#  material    R    G      B     Alpha  Hue\n#\n");
    lines += 6;
    for (int m = 0; m < material_num; ++m) {
        const double r = material_rgba[0][m];
        const double g = material_rgba[1][m];
        const double b = material_rgba[2][m];
        std::fprintf(fileout, "#  %d %lf %lf %lf %lf %lf\n", m, r, g, b, material_rgba[3][m],
                     rgb_to_hue(r, g, b));
        ++lines;
    }
    std::fprintf(fileout, "#\n#  The node data is\n#    node # / material # / RGBA / Hue\n#\n");
    lines += 4;
    std::fprintf(fileout, "%d %d 6 0 0\n", cor3_num, face_num);
    ++lines;
    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "%d %lf %lf %lf\n", j, cor3[0][j], cor3[1][j], cor3[2][j]);
    lines += cor3_num;
    for (int i = 0; i < face_num; ++i) {
        const int order = face_order[i];
        std::fprintf(fileout, "%d %d%s", i, face_material[i],
                     order == 3 ? " tri" : order == 4 ? " quad" : " ???");
        for (int k = 0; k < order; ++k)
            std::fprintf(fileout, " %d", face[k][i]);
        std::fputc('\n', fileout);
    }
    lines += face_num;
    std::fprintf(fileout, "3  1  4  1\n");
    std::fprintf(fileout, "material, 0...%d\n", material_num - 1);
    std::fprintf(fileout, "RGBA, 0-1/0-1/0-1/0-1\n");
    std::fprintf(fileout, "Hue, 0-1\n");
    lines += 4;
    for (int j = 0; j < cor3_num; ++j) {
        const int m = cor3_material[j];
        const double r = material_rgba[0][m];
        const double g = material_rgba[1][m];
        const double b = material_rgba[2][m];
        std::fprintf(fileout, "%d %d %lf %lf %lf %lf %lf\n", j, m, r, g, b, material_rgba[3][m],
                     rgb_to_hue(r, g, b));
    }
    lines += cor3_num;
    std::cout << "\nUCD_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}
