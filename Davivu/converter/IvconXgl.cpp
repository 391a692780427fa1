#include "converter/Ivcon.h"

#include <iostream>

int Ivcon::xgl_write(FILE* fileout)
{
    text_num = 0;
    object_num = 1;
    // The constant colours and lights are single-precision values.
    const double f01 = static_cast<double>(0.1f);
    const double f02 = static_cast<double>(0.2f);
    const double f08 = static_cast<double>(0.8f);
    const double f09 = static_cast<double>(0.9f);
    const auto line = [&](const char* text) {
        std::fputs(text, fileout);
        std::fputc('\n', fileout);
        ++text_num;
    };
    const auto triple = [&](const char* format, double a, double b, double c) {
        std::fprintf(fileout, format, a, b, c);
        ++text_num;
    };

    line("<WORLD>");
    line("");
    line("  <BACKGROUND>");
    triple("    <BACKCOLOR> %lf, %lf, %lf </BACKCOLOR>\n", background_rgb[0], background_rgb[1],
           background_rgb[2]);
    line("  </BACKGROUND>");
    line("");
    line("  <LIGHTING>");
    triple("    <AMBIENT> %lf, %lf, %lf </AMBIENT>\n", f02, f01, f01);
    line("    <DIRECTIONALLIGHT>");
    triple("      <DIFFUSE> %lf, %lf, %lf </DIFFUSE>\n", f01, f02, f01);
    triple("      <DIRECTION> %lf, %lf, %lf </DIRECTION>\n", 0.0, 0.0, 100.0);
    triple("      <SPECULAR> %lf, %lf, %lf </SPECULAR>\n", f01, f01, f02);
    line("    </DIRECTIONALLIGHT>");
    line("  </LIGHTING>");
    line("");
    std::fprintf(fileout, "  <MESH ID = \"%d\">\n", 0);
    ++text_num;
    line("");

    for (int j = 0; j < cor3_num; ++j) {
        std::fprintf(fileout, "    <P ID=\"%d\"> %lf, %lf, %lf </P>\n", j, cor3[0][j], cor3[1][j], cor3[2][j]);
        ++text_num;
    }
    line("");
    for (int j = 0; j < cor3_num; ++j) {
        std::fprintf(fileout, "    <N ID=\"%d\"> %lf, %lf, %lf </N>\n", j, cor3_normal[0][j],
                     cor3_normal[1][j], cor3_normal[2][j]);
        ++text_num;
    }
    for (int m = 0; m < material_num; ++m) {
        line("");
        std::fprintf(fileout, "    <MAT ID=\"%d\">\n", m);
        std::fprintf(fileout, "      <ALPHA> %lf </ALPHA>\n", f09);
        text_num += 2;
        triple("      <AMB> %lf, %lf, %lf </AMB>\n", f01, f01, f01);
        triple("      <DIFF> %lf, %lf, %lf </DIFF>\n", f02, f01, f01);
        triple("      <EMISS> %lf, %lf, %lf </EMISS>\n", f01, f02, f01);
        std::fprintf(fileout, "      <SHINE> %lf </SHINE>\n", f08);
        ++text_num;
        triple("      <SPEC> %lf, %lf, %lf </SPEC>\n", f01, f01, f02);
        line("    </MAT>");
    }
    line("");
    for (int i = 0; i < face_num; ++i) {
        line("    <F>");
        std::fprintf(fileout, "      <MATREF> %d </MATREF>\n", face_material[i]);
        ++text_num;
        for (int k = 0; k < face_order[i]; ++k) {
            std::fprintf(fileout, "      <FV%d><PREF> %d </PREF><NREF> %d </NREF></FV%d>\n", k + 1,
                         face[k][i], face[k][i], k + 1);
            ++text_num;
        }
        line("    </F>");
    }
    line("  </MESH>");
    line("");
    for (int n = 0; n < object_num; ++n) {
        line("  <OBJECT>");
        line("    <TRANSFORM>");
        triple("      <FORWARD> %lf, %lf, %lf </FORWARD>\n", 0.0, 0.0, 0.0);
        triple("      <POSITION> %lf, %lf, %lf </POSITION>\n", 0.0, 0.0, 0.0);
        triple("'      <SCALE> %lf, %lf, %lf </SCALE>\n", 1.0, 1.0, 1.0);
        triple("      <UP> %lf, %lf, %lf </UP>\n", 1.0, 1.0, 1.0);
        line("    </TRANSFORM>");
        std::fprintf(fileout, "    <MESHREF> %d </MESHREF>\n", 0);
        ++text_num;
        line("  </OBJECT>");
    }
    line("");
    line("</WORLD>");
    std::cout << "\nXGL_WRITE - Wrote " << text_num << " text lines.\n";
    return 0;
}
