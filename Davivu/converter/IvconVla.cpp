#include "converter/Ivcon.h"

#include <iostream>

int Ivcon::vla_read(FILE* filein)
{
    const auto endMarker = [this] {
        if (line_num > 0 && line_num < LINES_MAX) {
            line_index[line_num] = -1;
            line_material[line_num] = -1;
            ++line_num;
        }
    };
    char word[256];
    while (line_read(filein)) {
        const char* next = input_line;
        while (ch_is_space(*next))
            ++next;
        if (*next == '\0' || *next == ';')
            continue;
        int n = 0;
        while (next[n] && !ch_is_space(next[n]) && n < 255) {
            word[n] = next[n];
            ++n;
        }
        word[n] = '\0';
        next += n;

        if (s_eqi(word, "set"))
            continue;
        const bool pen = s_eqi(word, "P");
        if (!pen && !s_eqi(word, "L")) {
            std::cout << "\nVLA_READ - Fatal error!\n"
                      << "  Unrecognized first word on line.\n";
            return 1;
        }
        if (pen)
            endMarker();
        double v[3];
        reals_parse(next, 3, v);
        // Points found again are not counted as duplicates here.
        const int duplicates = dup_num;
        const int p = point_merge_or_add(v[0], v[1], v[2]);
        dup_num = duplicates;
        if (line_num < LINES_MAX) {
            line_index[line_num] = p;
            line_material[line_num] = 0;
            ++line_num;
        }
    }
    endMarker();
    return 0;
}

int Ivcon::vla_write(FILE* fileout)
{
    std::fprintf(fileout, "set comment %s created by IVCON.\n", output_file_name);
    std::fprintf(fileout, "set comment Original data in %s.\n", input_file_name);
    for (const char* text : {"set comment\n", "set intensity EXPLICIT\n", "set parametric NON_PARAMETRIC\n",
                             "set filecontent LINES\n", "set filetype NEW\n", "set depthcue 0\n",
                             "set defaultdraw stellar\n", "set coordsys RIGHT\n", "set author IVCON\n",
                             "set site Buhl Planetarium\n", "set library_id UNKNOWN\n"})
        std::fputs(text, fileout);
    long long lines = 13;
    char code = 'P';
    for (int i = 0; i < line_num; ++i) {
        const int j = line_index[i];
        if (j == -1) {
            code = 'P';
            continue;
        }
        std::fprintf(fileout, "%c %lf %lf %lf %lf\n", code, cor3[0][j], cor3[1][j], cor3[2][j], 1.0);
        ++lines;
        code = 'L';
    }
    std::cout << "\nVLA_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}
