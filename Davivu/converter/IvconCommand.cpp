#include "converter/Ivcon.h"

#include <cstring>
#include <iomanip>
#include <iostream>

namespace {

// The first word after the command characters, or none.
bool commandFileName(const char* s, char* name, std::size_t capacity)
{
    while (*s == ' ' || *s == '\t')
        ++s;
    std::size_t n = 0;
    while (s[n] && s[n] != ' ' && s[n] != '\t' && s[n] != '\n' && s[n] != '\r')
        ++n;
    if (n == 0)
        return false;
    if (n >= capacity)
        n = capacity - 1;
    std::memcpy(name, s, n);
    name[n] = '\0';
    return true;
}

void commandNote(const char* line)
{
    std::cout << "\nINTERACT - Note:\n" << line << "\n";
}

void commandFatal(const char* line)
{
    std::cout << "\nINTERACT - Fatal error!\n" << line << "\n";
}

} // namespace

int Ivcon::main(int argc, char** argv)
{
    std::cout << "\nIVCON:\n"
              << "  Read, interpret, and write out graphics information\n"
              << "  in a variety of formats.\n"
              << "\n"
              << "  Compiled on " << __DATE__ << " at " << __TIME__ << "\n";
    init_program_data();
    if (argc < 2 || !argv)
        return interact();
    return command_line(argc, argv);
}

void Ivcon::init_program_data()
{
    byte_swap = false;
    debug = false;
    line_prune = 1;
    color_num = 0;
    cor3_num = 0;
    face_num = 0;
    line_num = 0;
}

void Ivcon::normals_reverse()
{
    point_face_normals_negate();
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i] && k < ORDER_MAX; ++k)
            for (int c = 0; c < 3; ++c)
                vertex_normal[c][k][i] = -vertex_normal[c][k][i];
}

int Ivcon::command_line(int argc, char** argv)
{
    data_init();
    int next = 1;
    const auto take = [&](char* target, std::size_t capacity) {
        if (next >= argc || !argv[next]) {
            target[0] = '\0';
            ++next;
            return;
        }
        std::strncpy(target, argv[next], capacity - 1);
        target[capacity - 1] = '\0';
        ++next;
    };
    take(input_file_name, sizeof input_file_name);
    bool reverseNormals = false;
    bool reverseFaces = false;
    if (s_eqi(input_file_name, "-RN")) {
        std::cout << "\nCOMMAND_LINE: Reverse_Normals option requested.\n";
        take(input_file_name, sizeof input_file_name);
        reverseNormals = true;
    }
    if (s_eqi(input_file_name, "-RF")) {
        std::cout << "\nCOMMAND_LINE: Reverse_Faces option requested.\n";
        take(input_file_name, sizeof input_file_name);
        reverseFaces = true;
    }
    if (!data_read()) {
        std::cout << "\nCOMMAND_LINE - Fatal error!\n"
                  << "  Failure reported from DATA_READ.\n";
        return 1;
    }
    if (reverseNormals) {
        normals_reverse();
        std::cout << "\nCOMMAND_LINE - Note:\n"
                  << "  Reversed node, face, and vertex normals.\n";
    }
    if (reverseFaces) {
        face_reverse_order();
        std::cout << "\nCOMMAND_LINE - Note:\n"
                  << "  Reversed the face definitions.\n";
    }
    take(output_file_name, sizeof output_file_name);
    if (data_write() == 1) {
        std::cout << "\nCOMMAND_LINE - Fatal error!\n"
                  << "  Failure while writing output data.\n";
        return 1;
    }
    return 0;
}

void Ivcon::normals_recompute()
{
    for (int i = 0; i < face_num; ++i) {
        for (int c = 0; c < 3; ++c)
            face_normal[c][i] = 0.0;
        for (int k = 0; k < face_order[i] && k < ORDER_MAX; ++k)
            for (int c = 0; c < 3; ++c)
                vertex_normal[c][k][i] = 0.0;
    }
    vertex_normal_set();
    cor3_normal_set();
    face_normal_ave();
}

int Ivcon::interact()
{
    std::strcpy(input_file_name, "NO_IN_NAME");
    std::strcpy(output_file_name, "NO_OUT_NAME");
    hello();

    const auto readLine = [this] { return std::fgets(input_line, sizeof input_line, stdin) != nullptr; };
    bool prompt = true;
    while (true) {
        if (prompt)
            std::cout << "\nEnter command (H for help)\n" << std::flush;
        prompt = true;
        if (!readLine())
            return 0;
        const char* s = input_line;
        while (ch_is_space(*s))
            ++s;
        if (*s == '\0') {
            prompt = false;
            continue;
        }
        const char c = ch_cap(*s);

        if (s[0] == '<' && s[1] == '<') {
            commandFileName(s + 2, input_file_name, sizeof input_file_name);
            if (!data_read())
                commandFatal("  Failure reported from DATA_READ.");
        } else if (c == '<') {
            commandFileName(s + 1, input_file_name, sizeof input_file_name);
            data_init();
            if (!data_read())
                commandFatal("  DATA_READ failed to read input data.");
        } else if (c == '>') {
            commandFileName(s + 1, output_file_name, sizeof output_file_name);
            if (data_write() == 1)
                commandFatal("  OUTPUT_DATA failed to write output data.");
        } else if (c == 'B') {
            byte_swap = !byte_swap;
            std::cout << (byte_swap ? "Byte_swapping reset to TRUE.\n" : "Byte_swapping reset to FALSE.\n");
        } else if (c == 'D') {
            debug = !debug;
            std::cout << (debug ? "Debug reset to TRUE.\n" : "Debug reset to FALSE.\n");
        } else if (c == 'F') {
            std::cout << "\n  Enter a face index between 0 and " << face_num - 1 << "\n" << std::flush;
            int index = -1;
            if (std::scanf("%d", &index) != 1)
                index = -1;
            face_print(index);
        } else if (c == 'H') {
            help();
        } else if (c == 'I') {
            news();
        } else if (c == 'L') {
            if (face_num <= 0) {
                commandNote("  There were no faces to convert.");
            } else {
                std::cout << "\nINTERACT - Note:\n"
                          << "  Face information will be converted\n"
                          << "  to line information.\n";
                face_to_line();
                if (line_num > LINES_MAX) {
                    std::cout << "\nINTERACT - Note:\n"
                              << "  Some face information was lost.\n"
                              << "  The maximum number of lines is " << LINES_MAX << "\n"
                              << "  but we would need at least " << line_num << ".\n";
                    line_num = LINES_MAX;
                }
                face_num = 0;
            }
        } else if (c == 'N') {
            normals_recompute();
        } else if (c == 'P') {
            std::cout << "\nINTERACT - SET LINE PRUNING OPTION.\n"
                      << "\n"
                      << "  LINE_PRUNE = 0 means no line pruning.\n"
                      << "               nonzero means line pruning.\n"
                      << "\n"
                      << "  Current value is LINE_PRUNE = " << line_prune << ".\n"
                      << "\n"
                      << "  Enter new value for LINE_PRUNE.\n"
                      << std::flush;
            if (!readLine()) {
                std::cout << "  ??? Error trying to read input.\n";
            } else {
                int value = 0;
                if (std::sscanf(input_line, "%d", &value) == 1)
                    line_prune = value;
                std::cout << "  New value is LINE_PRUNE = " << line_prune << ".\n";
            }
        } else if (c == 'Q') {
            std::cout << "\nINTERACT - Normal end of execution.\n";
            return 0;
        } else if (c == 'R') {
            normals_reverse();
            commandNote("  Reversed node, face and vertex normals.");
        } else if (c == 'S') {
            face_subset();
        } else if (c == 'T') {
            std::cout << "\nFor now, we only offer point scaling.\n"
                      << "Enter X, Y, Z scale factors:\n"
                      << std::flush;
            double scale[3] = {1.0, 1.0, 1.0};
            if (std::scanf("%lf %lf %lf", &scale[0], &scale[1], &scale[2]) == 3) {
                for (int j = 0; j < cor3_num; ++j)
                    for (int k = 0; k < 3; ++k)
                        cor3[k][j] *= scale[k];
            }
            normals_recompute();
        } else if (c == 'U' || c == 'V') {
        } else if (c == 'W') {
            if (face_num > 0) {
                for (int i = 0; i < face_num; ++i)
                    face_slots_reverse(i);
                commandNote("  Reversed face node ordering.");
            }
        } else {
            std::cout << "\nINTERACT: Warning!\n"
                      << "  Your command was not recognized.\n";
        }
        std::cout << std::flush;
    }
}

void Ivcon::hello()
{
    struct Line {
        const char* extension;
        const char* description;
    };
    static const Line lines[] = {
        {".3ds", "3D Studio Max binary;"},
        {".ase", "3D Studio Max ASCII export;"},
        {".byu", "Movie.BYU surface geometry;"},
        {".dxf", "DXF;"},
        {".gmod", "Golgotha model;"},
        {".hrc", "SoftImage hierarchy;"},
        {".iv", "SGI Open Inventor;"},
        {".obj", "WaveFront Advanced Visualizer;"},
        {".off", "GEOMVIEW Object File Format;"},
        {".pov", "Persistence of Vision (output only);"},
        {".smf", "Michael Garland's Simple Model Format;"},
        {".stl", "ASCII StereoLithography;"},
        {".stla", "ASCII StereoLithography;"},
        {".stlb", "Binary StereoLithography;"},
        {".tec", "TECPLOT (output only);"},
        {".tri", "[Greg Hood ASCII triangle format];"},
        {".tria", "[Greg Hood ASCII triangle format];"},
        {".trib", "[Greg Hood binary triangle format];"},
        {".txt", "Text (output only);"},
        {".ucd", "AVS UCD file(output only);"},
        {".vla", "VLA;"},
        {".wrl", "VRML (Virtual Reality Modeling Language) (output only)."},
        {".xgl", "XML/OpenGL format (output only);"},
    };
    std::cout << "\nHello:  This is IVCON,\n"
              << "  for 3D graphics file conversion.\n"
              << "\n";
    for (const Line& l : lines) {
        std::string quoted = std::string("    \"") + l.extension + "\"";
        if (quoted.size() < 13)
            quoted.resize(13, ' ');
        std::cout << quoted << l.description << "\n";
    }
    std::cout << "\n"
              << "  Current limits include:\n"
              << "\n"
              << "    " << FACE_MAX << " faces.\n"
              << "    " << LINES_MAX << " line items.\n"
              << "    " << COR3_MAX << " points.\n"
              << "    " << ORDER_MAX << " face order.\n"
              << "    " << MATERIAL_MAX << " materials.\n"
              << "    " << TEXTURE_MAX << " textures.\n"
              << "\n"
              << "  Last modification: 04 September 2003.\n"
              << "\n";
}

void Ivcon::help()
{
    std::cout << "\nCommands:\n"
              << "\n"
              << "< file   Read data from input file;\n"
              << "<< file  Append data in input file to current data;\n"
              << "> file   Write output file;\n"
              << "B        Switch the binary file byte-swapping mode;\n"
              << "D        Switch the debugging mode;\n"
              << "F        Print information about one face;\n"
              << "H        Print this help list;\n"
              << "I        Info, print out recent changes;\n"
              << "LINES    Convert face information to lines;\n"
              << "N        Recompute normal vectors;\n"
              << "P        Set LINE_PRUNE option.\n"
              << "Q        Quit;\n"
              << "R        Reverse the normal vectors.\n"
              << "S        Select face subset (NOT WORKING).\n"
              << "T        Transform the data.\n"
              << "W        Reverse the face node ordering.\n";
}

void Ivcon::news()
{
    std::cout << "\nNEWS:\n"
              << "\n"
              << "  Recent changes:\n"
              << "\n"
              << "  04 September 2003\n"
              << "    Interactive commands read their face numbers and scale factors safely.\n"
              << "  26 August 2003\n"
              << "    The 3D Studio writer splits faces into triangles.\n"
              << "  14 August 2003\n"
              << "    Readers refuse point numbers outside the points read.\n";
}

int Ivcon::face_print(int face_index)
{
    if (face_index < 0 || face_index > face_num - 1) {
        std::cout << "\nFACE_PRINT - Fatal error!\n"
                  << "  But your requested value was " << face_index << "\n";
        return 1;
    }
    const int i = face_index;
    std::cout << "\nFACE_PRINT\n"
              << "  Information about face " << i << "\n"
              << "\n"
              << "  Number of vertices is " << face_order[i] << "\n"
              << "\n"
              << "  Vertex list:\n"
              << "    Vertex #, Node #, Material #, X, Y, Z:\n"
              << "\n";
    const int order = face_order[i] < ORDER_MAX ? face_order[i] : ORDER_MAX;
    for (int k = 0; k < order; ++k) {
        const int j = face[k][i];
        std::cout << std::setw(6) << k << "  " << std::setw(6) << j << "  " << std::setw(6)
                  << vertex_material[k][i] << "  " << std::setw(10) << cor3[0][j] << "  " << std::setw(10)
                  << cor3[1][j] << "  " << std::setw(10) << cor3[2][j] << "\n";
    }
    std::cout << "\n  Face normal vector:\n\n"
              << std::setw(10) << face_normal[0][i] << "  " << std::setw(10) << face_normal[1][i] << "  "
              << std::setw(10) << face_normal[2][i] << "\n"
              << "\n  Vertex face normals:\n\n";
    for (int k = 0; k < order; ++k)
        std::cout << std::setw(6) << k << "  " << std::setw(10) << vertex_normal[0][k][i] << "  "
                  << std::setw(10) << vertex_normal[1][k][i] << "  " << std::setw(10) << vertex_normal[2][k][i]
                  << "\n";
    return 0;
}

int Ivcon::face_subset()
{
    int lo = -1;
    int hi = -1;
    // The range is checked in full before anything is dropped.
    std::cout << "\nEnter lowest face number to save between 0 and " << face_num - 1 << ":  " << std::flush;
    if (std::scanf("%d", &lo) != 1)
        lo = -1;
    if (lo < 0 || lo > face_num - 1) {
        std::cout << "Illegal choice!\n";
        return 1;
    }
    std::cout << "\nEnter highest face number to save between " << lo << " and " << face_num - 1 << ":  "
              << std::flush;
    if (std::scanf("%d", &hi) != 1)
        hi = -1;
    if (hi < lo || hi > face_num - 1) {
        std::cout << "Illegal choice!\n";
        return 1;
    }
    line_num = 0;

    for (int i = lo; i <= hi; ++i) {
        const int to = i - lo;
        face_order[to] = face_order[i];
        for (int k = 0; k < ORDER_MAX; ++k) {
            face[k][to] = face[k][i];
            vertex_material[k][to] = vertex_material[k][i];
            for (int c = 0; c < 3; ++c) {
                vertex_normal[c][k][to] = vertex_normal[c][k][i];
                vertex_rgb[c][k][to] = vertex_rgb[c][k][i];
            }
        }
        for (int c = 0; c < 3; ++c)
            face_normal[c][to] = face_normal[c][i];
    }
    face_num = hi - lo + 1;

    for (int j = 0; j < cor3_num; ++j)
        cor3_remap[j] = -1;
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i] && k < ORDER_MAX; ++k)
            cor3_remap[face[k][i]] = 0;
    int count = 0;
    for (int j = 0; j < cor3_num; ++j)
        if (cor3_remap[j] != -1)
            cor3_remap[j] = count++;
    for (int i = 0; i < face_num; ++i)
        for (int k = 0; k < face_order[i] && k < ORDER_MAX; ++k)
            face[k][i] = cor3_remap[face[k][i]];
    for (int j = 0; j < cor3_num; ++j) {
        const int to = cor3_remap[j];
        if (to != -1)
            for (int c = 0; c < 3; ++c)
                cor3[c][to] = cor3[c][j];
    }
    cor3_num = count;
    return 0;
}
