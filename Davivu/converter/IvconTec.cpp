#include "converter/Ivcon.h"

#include <iostream>

int Ivcon::tec_write(FILE* fileout)
{
    long long triangles = 0;
    for (int i = 0; i < face_num; ++i)
        if (face_order[i] > 2)
            triangles += face_order[i] - 2;

    std::fprintf(fileout, "TITLE = \"%s created by IVCON.\"\n", output_file_name);
    std::fprintf(fileout, "VARIABLES = \"X\", \"Y\", \"Z\", \"R\", \"G\", \"B\"\n");
    std::fprintf(fileout, "ZONE T=\"TRIANGLES\", N=%d, E=%lld, F=FEPOINT, ET=TRIANGLE\n", cor3_num,
                 triangles);
    for (int j = 0; j < cor3_num; ++j) {
        const int m = cor3_material[j];
        std::fprintf(fileout, "%lf %lf %lf %lf %lf %lf\n", cor3[0][j], cor3[1][j], cor3[2][j],
                     material_rgba[0][m], material_rgba[1][m], material_rgba[2][m]);
    }
    for (int i = 0; i < face_num; ++i)
        for (int t = 0; t + 2 < face_order[i]; ++t)
            std::fprintf(fileout, "%d %d %d\n", face[0][i] + 1, face[t + 1][i] + 1,
                         face[t + 2][i] + 1);
    std::cout << "\nTEC_WRITE - Wrote " << 3 + cor3_num + triangles << " text lines.\n";
    return 0;
}
