#include "converter/Ivcon.h"

#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

// Only LINE and 3DFACE entities give coordinates, and only under the corner codes 10 to 39:
// header variables, other entities and codes such as 100 or 330 of other programs' files
// are passed over.
int Ivcon::dxf_read(FILE* filein)
{
    bool linesMode = false;
    bool otherEntity = false;
    int pending = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double lastValue = 0.0;
    char code[256];

    while (line_read(filein)) {
        ++text_num;
        std::strcpy(code, input_line);
        int last = 0;
        bool error = false;
        const int group = s_to_i4(code, &last, &error);
        if (error)
            break;
        if (!line_read(filein))
            break;
        ++text_num;

        if (group == 0) {
            if (pending > 0) {
                if (face_num < FACE_MAX)
                    face_order[face_num] = pending;
                ++face_num;
                pending = 0;
            }
            otherEntity = false;
            if (std::strncmp(input_line, "LINE", 4) == 0) {
                linesMode = true;
            } else if (std::strncmp(input_line, "3DFACE", 6) == 0) {
                linesMode = false;
                pending = 0;
            } else {
                otherEntity = true;
            }
            continue;
        }
        if (otherEntity || group < 10 || group > 39)
            continue;
        const char* first = group < 20 ? "1" : group < 30 ? "2" : "3";

        int used = 0;
        const double value = s_to_r4(input_line, &used, &error);
        if (!error)
            lastValue = value;
        if (*first == '1') {
            if (linesMode && group == 10 && line_num > 0) {
                if (line_num < LINES_MAX) {
                    line_index[line_num] = -1;
                    line_material[line_num] = -1;
                }
                ++line_num;
            }
            x = lastValue;
        } else if (*first == '2') {
            y = lastValue;
        } else {
            z = lastValue;
            const int p = point_merge_or_add(x, y, z);
            if (linesMode) {
                if (line_num < LINES_MAX) {
                    line_index[line_num] = p;
                    line_material[line_num] = 0;
                }
                ++line_num;
            } else {
                // Corners beyond the largest face order are counted only.
                if (pending < ORDER_MAX && face_num < FACE_MAX)
                    face[pending][face_num] = p;
                if (pending < ORDER_MAX)
                    ++pending;
            }
        }
    }
    if (linesMode && line_num > 0) {
        if (line_num < LINES_MAX) {
            line_index[line_num] = -1;
            line_material[line_num] = -1;
        }
        ++line_num;
    }
    return 0;
}

namespace {

// Writes the DXF face file text through `out`, one item per line; returns the line count.
template <class Out>
long long dxfText(Out&& out, const char* creator, const char* original, const char* realFormat,
                  const array<array<double>>& cor3, const array<array<int>>& face,
                  const array<int>& faceOrder, int faceNum, const array<int>& lineIndex, int lineNum)
{
    long long lines = 0;
    const auto item = [&](const std::string& text) {
        out(text);
        ++lines;
    };
    const auto real = [&](double v) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, realFormat, v);
        item(buffer);
    };
    const auto point = [&](int j, int c) { return cor3.peek(c).peek(j); };

    item("  0");
    item("SECTION");
    item("  2");
    item("HEADER");
    item("999");
    item(std::string(creator) + " created by IVCON.");
    item("999");
    item(std::string("Original data in ") + original + ".");
    for (const char* section : {"TABLES", "BLOCKS", "ENTITIES"}) {
        item("  0");
        item("ENDSEC");
        item("  0");
        item("SECTION");
        item("  2");
        item(section);
    }

    int previous = -1;
    for (int i = 0; i < lineNum; ++i) {
        const int j = lineIndex.peek(i);
        if (j == -1) {
            previous = -1;
            continue;
        }
        if (previous != -1) {
            item("  0");
            item("LINE");
            item("  8");
            item("  0");
            item(" 10");
            real(point(previous, 0));
            item(" 20");
            real(point(previous, 1));
            item(" 30");
            real(point(previous, 2));
            item(" 11");
            real(point(j, 0));
            item(" 21");
            real(point(j, 1));
            item(" 31");
            real(point(j, 2));
        }
        previous = j;
    }

    for (int i = 0; i < faceNum; ++i) {
        item("  0");
        item("3DFACE");
        item("  8");
        item("Cube");
        const int order = faceOrder.peek(i);
        for (int k = 0; k <= order && order > 0; ++k) {
            const int j = face.peek(k < order ? k : order - 1).peek(i);
            for (int c = 0; c < 3; ++c) {
                item(std::to_string(c + 1) + std::to_string(k));
                real(point(j, c));
            }
        }
    }
    item("  0");
    item("ENDSEC");
    item("  0");
    item("EOF");
    return lines;
}

} // namespace

int Ivcon::dxf_write(FILE* fileout)
{
    const long long lines = dxfText(
        [fileout](const std::string& text) {
            std::fputs(text.c_str(), fileout);
            std::fputc('\n', fileout);
        },
        output_file_name, input_file_name, "%.10lf", cor3, face, face_order, face_num, line_index,
        line_num);
    std::cout << "\nDXF_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}

void Ivcon::getDxfStream(std::stringstream* stream)
{
    update_all();
    if (!stream)
        return;
    const long long lines = dxfText([stream](const std::string& text) { *stream << text << '\n'; },
                                    "BD", "faceEnv", "%lf", cor3, face, face_order, face_num,
                                    line_index, line_num);
    std::cout << "\nDXF_WRITE - Wrote " << lines << " text lines.\n";
}
