#include "converter/Ivcon.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

bool isBlankLine(const std::string& line)
{
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

} // namespace

int Ivcon::off_read(std::ifstream& filein)
{
    int lines = 0;
    std::string line;

    const auto fatal = [&](const char* first, const char* second) {
        std::cout << "\nOFF_READ - Fatal error!\n" << first << "\n";
        if (second)
            std::cout << second << "\n";
        std::cout << "  Number of text lines read = " << lines << "\n";
        return 1;
    };
    // The next line that is neither a comment nor blank; false at the end of the file.
    const auto nextDataLine = [&]() {
        while (std::getline(filein, line)) {
            ++lines;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && line[0] == '#')
                continue;
            if (isBlankLine(line))
                continue;
            return true;
        }
        return false;
    };

    // Tag and counts.
    if (!nextDataLine())
        return fatal("  End-of-file before anything was read.", nullptr);
    if (line.compare(0, 3, "OFF") == 0) {
        if (!nextDataLine())
            return fatal("  End-of-file before anything was read.", nullptr);
        if (line.compare(0, 3, "OFF") == 0)
            return fatal("  The 'OFF' tag, if used, must be the first noncomment",
                         "  line in the file.");
    }
    int counts[3] = {0, 0, 0};
    if (s_to_i4vec(line.c_str(), 3, counts)) {
        fatal("  Error from S_TO_I4VEC while trying to extract", "  COR3_NUM FACE_NUM EDGE_NUM record.");
        std::cout << "  Current line = \"" << line << "\"\n";
        return 1;
    }
    // Counts come from the file: refuse those the model cannot hold before storing anything.
    if (counts[0] < 0 || counts[1] < 0 || counts[0] > COR3_MAX || counts[1] > FACE_MAX) {
        fatal("  The counts line asks for an impossible number of points or faces:", nullptr);
        std::cout << "  Current line = \"" << line << "\"\n";
        return 1;
    }
    const int points = counts[0];
    const int faces = counts[1];
    cor3_num = 0;
    face_num = 0;

    // Points.
    for (int k = 0; k < points; ++k) {
        if (!nextDataLine())
            return fatal("  End of file while reading X Y Z coordinate data.", nullptr);
        const char* s = line.c_str();
        double xyz[3];
        for (int c = 0; c < 3; ++c) {
            int end = 0;
            bool error = false;
            xyz[c] = s_to_r4(s, &end, &error);
            if (error)
                return fatal("  Error from S_TO_R4VEC while trying to extract X Y Z data.", nullptr);
            s += end;
        }
        for (int c = 0; c < 3; ++c)
            cor3[c][k] = xyz[c];
        cor3_num = k + 1;
    }

    // Faces.
    for (int j = 0; j < faces; ++j) {
        if (!nextDataLine())
            return fatal("  End of file while reading face data.", nullptr);
        const char* s = line.c_str();
        int end = 0;
        bool error = false;
        const int order = s_to_i4(s, &end, &error);
        if (error || order < 0)
            return fatal("  Error from S_TO_I4 while extracting face order.", nullptr);
        s += end;
        // The indices are read one by one, so that a large vertex count in the file
        // cannot make room for more than the face can hold.
        int slots[ORDER_MAX];
        for (int k = 0; k < order; ++k) {
            const int index = s_to_i4(s, &end, &error);
            if (error) {
                std::cout << "\nS_TO_I4VEC - Fatal error!\n"
                          << "  S_TO_I4 returned error while reading item " << k + 1 << "\n";
                return fatal("  Error from S_TO_I4VEC while extracting face indices.", nullptr);
            }
            s += end;
            if (k < ORDER_MAX)
                slots[k] = index;
        }
        face_order[j] = order;
        for (int k = 0; k < order && k < ORDER_MAX; ++k)
            face[k][j] = slots[k];
        face_num = j + 1;
    }

    std::cout << "\nOFF_READ read " << lines << " lines.\n";
    return 0;
}

int Ivcon::off_write(FILE* fileout)
{
    std::fprintf(fileout, "OFF\n");
    std::fprintf(fileout, "%d  %d  %d\n", cor3_num, face_num, edge_count());
    for (int j = 0; j < cor3_num; ++j) {
        for (int c = 0; c < 3; ++c)
            std::fprintf(fileout, "%f  ", cor3[c][j]);
        std::fprintf(fileout, "\n");
    }
    for (int i = 0; i < face_num; ++i) {
        std::fprintf(fileout, "%d  ", face_order[i]);
        for (int k = 0; k < face_order[i]; ++k)
            std::fprintf(fileout, "%d  ", face[k][i]);
        std::fprintf(fileout, "\n");
    }
    std::cout << "\nOFF_WRITE - Wrote " << 2 + static_cast<long long>(cor3_num) + face_num
              << " text lines to " << output_file_name << "\n";
    return 0;
}
