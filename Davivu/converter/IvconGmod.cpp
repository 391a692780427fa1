#include "converter/Ivcon.h"

#include <cstring>
#include <iostream>

namespace {

constexpr unsigned char kGmodMagic[4] = {0xF9, 0xFA, 0x63, 0x1E};
constexpr uint32_t kGmodMaxSections = 32;

} // namespace

bool Ivcon::gmod_arch_check()
{
    float one = 1.0f;
    unsigned char bytes[4];
    std::memcpy(bytes, &one, 4);
    return bytes[0] == 0;
}

uint16_t Ivcon::gmod_read_w16(FILE* filein)
{
    unsigned char b[2] = {0xFF, 0xFF};
    if (std::fread(b, 1, 2, filein) < 2)
        gmod_short = true;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t Ivcon::gmod_read_w32(FILE* filein)
{
    unsigned char b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (std::fread(b, 1, 4, filein) < 4)
        gmod_short = true;
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

double Ivcon::gmod_read_double(FILE* filein)
{
    const uint32_t bits = gmod_read_w32(filein);
    float value;
    std::memcpy(&value, &bits, 4);
    return static_cast<double>(value);
}

void Ivcon::gmod_write_w16(FILE* fileout, uint16_t value)
{
    std::fputc(value & 0xFF, fileout);
    std::fputc((value >> 8) & 0xFF, fileout);
}

void Ivcon::gmod_write_w32(FILE* fileout, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        std::fputc((value >> (8 * k)) & 0xFF, fileout);
}

void Ivcon::gmod_write_double(FILE* fileout, double value)
{
    const float f = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    gmod_write_w32(fileout, bits);
}

int Ivcon::gmod_read(FILE* filein)
{
    gmod_short = false;
    if (!gmod_arch_check()) {
        std::cout << "\nGMOD_READ - This architecture not supported.\n";
        return 1;
    }
    unsigned char magic[4] = {0, 0, 0, 0};
    if (std::fread(magic, 1, 4, filein) < 4 || std::memcmp(magic, kGmodMagic, 4) != 0) {
        std::cout << "GMOD_READ - Bad magic number on GMOD file.\n";
        return 1;
    }
    const uint32_t sections = gmod_read_w32(filein);
    if (sections >= kGmodMaxSections) {
        std::cout << "\nGMOD_READ - Fatal error!\n"
                  << "  Too many sections (" << sections << ") in GMOD file.\n"
                  << "  Please increase static limit GMOD_MAX_SECTIONS\n";
        return 1;
    }
    uint32_t types[kGmodMaxSections];
    uint32_t offsets[kGmodMaxSections];
    for (uint32_t s = 0; s < sections; ++s) {
        types[s] = gmod_read_w32(filein);
        offsets[s] = gmod_read_w32(filein);
    }
    long long size = -1;
    if (std::fseek(filein, 0, SEEK_SET) == 0)
        size = file_bytes_left(filein);
    const auto shortFile = [](const char* what) {
        std::cout << "\nGMOD_READ - Fatal error!\n"
                  << "  The file ends inside " << what << ".\n";
        return 1;
    };
    const auto enough = [&](long long bytes) {
        const long long left = file_bytes_left(filein);
        return left < 0 || left >= bytes;
    };
    if (gmod_short)
        return shortFile("the section table");

    long long largest = 0;
    for (uint32_t s = 0; s < sections; ++s) {
        if (size >= 0 && offsets[s] > size)
            return shortFile("a section table entry");
        std::fseek(filein, static_cast<long>(offsets[s]), SEEK_SET);
        if (types[s] == 18) {
            const uint16_t faces = gmod_read_w16(filein);
            if (!enough(62LL * faces))
                return shortFile("the faces section");
            face_num = faces;
            for (int i = 0; i < faces; ++i) {
                int order = 0;
                bool gap = false;
                for (int k = 0; k < 4; ++k) {
                    const uint16_t v = gmod_read_w16(filein);
                    face[k][i] = v;
                    if (v != 0xFFFF) {
                        if (order < k)
                            gap = true;
                        if (v > largest)
                            largest = v;
                        order = k + 1;
                    }
                    vertex_tex_uv[0][k][i] = gmod_read_double(filein);
                    vertex_tex_uv[1][k][i] = gmod_read_double(filein);
                }
                face_order[i] = order;
                // An unused corner inside the order would address no point.
                if (gap) {
                    std::cout << "\nGMOD_READ - Fatal error!\n"
                              << "  Face " << i << " has an unused corner before a used one.\n";
                    face_num = i;
                    return 1;
                }
                std::fseek(filein, 8, SEEK_CUR);
                const uint16_t flags = gmod_read_w16(filein);
                if (debug)
                    std::cout << "Flags = " << flags << "\n";
                for (int c = 0; c < 3; ++c)
                    face_normal[c][i] = gmod_read_double(filein);
            }
        } else if (types[s] == 19) {
            const uint16_t textures = gmod_read_w16(filein);
            texture_num = textures;
            if (textures > TEXTURE_MAX) {
                std::cout << "\nGMOD_READ - Fatal error!\n"
                          << "  Too many texture maps (" << textures << ").\n"
                          << "  Increase static limit TEXTURE_MAX.\n";
                return 1;
            }
            for (int t = 0; t < textures; ++t) {
                const uint16_t length = gmod_read_w16(filein);
                if (!enough(length))
                    return shortFile("the textures section");
                std::string name(length, '\0');
                if (length > 0 && std::fread(name.data(), 1, length, filein) < length)
                    return shortFile("the textures section");
                std::strncpy(texture_name[t], name.c_str(), sizeof texture_name[t] - 1);
                texture_name[t][sizeof texture_name[t] - 1] = '\0';
            }
        } else if (types[s] == 20) {
            const uint16_t vertices = gmod_read_w16(filein);
            const uint16_t animations = gmod_read_w16(filein);
            cor3_num = vertices;
            if (animations > 1) {
                std::cout << "\nGMOD_READ - Fatal error!\n"
                          << "  GMOD files can only handle one animation.\n"
                          << "  This file contains " << animations << ".\n";
                return 1;
            }
            const uint16_t nameLength = gmod_read_w16(filein);
            std::fseek(filein, nameLength, SEEK_CUR);
            const uint16_t frames = gmod_read_w16(filein);
            if (frames > 1) {
                std::cout << "\nGMOD_READ - Warning!\n"
                          << "  Too many frames of animation (" << frames << ").\n"
                          << "  Will only use 1.\n";
            }
            if (!enough(24LL * vertices)) {
                cor3_num = 0;
                return shortFile("the vertices section");
            }
            for (int j = 0; j < vertices; ++j) {
                for (int c = 0; c < 3; ++c)
                    cor3[c][j] = gmod_read_double(filein);
                for (int c = 0; c < 3; ++c)
                    cor3_normal[c][j] = gmod_read_double(filein);
            }
        }
        if (gmod_short)
            return shortFile("a section");
    }
    line_num = 0;
    if (largest < cor3_num)
        return 0;
    std::cout << "\nGMOD_READ - Fatal error!\n"
              << "  Maximum coordinate index (" << largest << ")\n"
              << "  exceeds number of coordinates (" << cor3_num << ").\n";
    return 1;
}

int Ivcon::gmod_write(FILE* fileout)
{
    if (!gmod_arch_check()) {
        std::cout << "\nGMOD_WRITE - Fatal error!\n"
                  << "  This architecture not supported.\n";
        return 1;
    }
    // Counts are 16 bits wide and 0xFFFF marks an unused corner.
    if (cor3_num > 0xFFFF || face_num > 0xFFFF || texture_num > 0xFFFF) {
        std::cout << "\nGMOD_WRITE - Fatal error!\n"
                  << "  The model has " << cor3_num << " points and " << face_num << " faces;\n"
                  << "  a GMOD file holds at most 65535 of each, numbered up to 65534.\n";
        return 1;
    }
    std::fwrite(kGmodMagic, 1, 4, fileout);
    gmod_write_w32(fileout, 3);
    const long table = std::ftell(fileout);
    for (int k = 0; k < 24; ++k)
        std::fputc(0, fileout);

    const long textures = std::ftell(fileout);
    gmod_write_w16(fileout, static_cast<uint16_t>(texture_num));
    for (int t = 0; t < texture_num && t < TEXTURE_MAX; ++t) {
        const std::size_t length = std::strlen(texture_name[t]);
        gmod_write_w16(fileout, static_cast<uint16_t>(length));
        std::fwrite(texture_name[t], 1, length, fileout);
    }

    const long faces = std::ftell(fileout);
    gmod_write_w16(fileout, static_cast<uint16_t>(face_num));
    for (int i = 0; i < face_num; ++i) {
        const int order = face_order[i] < 4 ? face_order[i] : 4;
        for (int k = 0; k < 4; ++k) {
            gmod_write_w16(fileout, k < order ? static_cast<uint16_t>(face[k][i]) : 0xFFFF);
            gmod_write_double(fileout, vertex_tex_uv[0][k][i]);
            gmod_write_double(fileout, vertex_tex_uv[1][k][i]);
        }
        double extent = 0.0;
        for (int c = 0; c < 3 && order > 0; ++c) {
            double lo = cor3[c][face[0][i]];
            double hi = lo;
            for (int k = 1; k < order; ++k) {
                const double v = cor3[c][face[k][i]];
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
            if (hi - lo > extent)
                extent = hi - lo;
        }
        unsigned char bytes[8];
        std::memcpy(bytes, &extent, 8);
        std::fwrite(bytes, 1, 8, fileout);
        gmod_write_w16(fileout, 0);
        for (int c = 0; c < 3; ++c)
            gmod_write_double(fileout, face_normal[c][i]);
    }

    const long vertices = std::ftell(fileout);
    gmod_write_w16(fileout, static_cast<uint16_t>(cor3_num));
    gmod_write_w16(fileout, 1);
    gmod_write_w16(fileout, 0);
    gmod_write_w16(fileout, 1);
    for (int j = 0; j < cor3_num; ++j) {
        for (int c = 0; c < 3; ++c)
            gmod_write_double(fileout, cor3[c][j]);
        for (int c = 0; c < 3; ++c)
            gmod_write_double(fileout, cor3_normal[c][j]);
    }

    std::fseek(fileout, table, SEEK_SET);
    gmod_write_w32(fileout, 19);
    gmod_write_w32(fileout, static_cast<uint32_t>(textures));
    gmod_write_w32(fileout, 18);
    gmod_write_w32(fileout, static_cast<uint32_t>(faces));
    gmod_write_w32(fileout, 20);
    gmod_write_w32(fileout, static_cast<uint32_t>(vertices));
    std::fseek(fileout, 0, SEEK_END);
    return 0;
}
