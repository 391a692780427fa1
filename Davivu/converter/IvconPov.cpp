#include "converter/Ivcon.h"

#include <iostream>

int Ivcon::pov_write(FILE* fileout)
{
    long long lines = 0;
    const auto line = [&](const char* text) {
        std::fputs(text, fileout);
        std::fputc('\n', fileout);
        ++lines;
    };
    std::fprintf(fileout, "// %s created by IVCON.\n", output_file_name);
    std::fprintf(fileout, "// Original data in %s.\n", input_file_name);
    lines += 2;
    for (const char* text :
         {"", "#version 3.0", "#include \"colors.inc\"", "#include \"shapes.inc\"",
          "global_settings { assumed_gamma 2.2 }", "", "camera {", " right < 4/3, 0, 0>",
          " up < 0, 1, 0 >", " sky < 0, 1, 0 >", " angle 20", " location < 0, 0, -300 >",
          " look_at < 0, 0, 0>", "}", "", "light_source { < 20, 50, -100 > color White }", "",
          "background { color SkyBlue }", "", "#declare RedText = texture {",
          "  pigment { color rgb < 0.8, 0.2, 0.2> }", "  finish { ambient 0.2 diffuse 0.5 }", "}", "",
          "#declare GreenText = texture {", "  pigment { color rgb < 0.2, 0.8, 0.2> }",
          "  finish { ambient 0.2 diffuse 0.5 }", "}", "", "#declare BlueText = texture {",
          "  pigment { color rgb < 0.2, 0.2, 0.8> }", "  finish { ambient 0.2 diffuse 0.5 }", "}",
          "mesh {"})
        line(text);

    for (int i = 0; i < face_num; ++i) {
        const char* texture = i % 6 == 1 ? "texture { RedText } }"
                              : i % 2 == 1 ? "texture { GreenText } }"
                                           : "texture { BlueText } }";
        for (int t = 0; t + 2 < face_order[i]; ++t) {
            line("  smooth_triangle {");
            const int slots[3] = {0, t + 1, t + 2};
            for (int n = 0; n < 3; ++n) {
                const int k = slots[n];
                const int j = face[k][i];
                std::fprintf(fileout, "<%lf, %lf, %lf>, <%lf, %lf, %lf>%s\n", cor3[0][j], cor3[1][j],
                             cor3[2][j], vertex_normal[0][k][i], vertex_normal[1][k][i],
                             vertex_normal[2][k][i], n < 2 ? "," : "");
                ++lines;
            }
            line(texture);
        }
    }
    line("}");
    std::cout << "\nPOV_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}
