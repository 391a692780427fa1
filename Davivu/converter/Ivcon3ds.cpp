#include "converter/Ivcon.h"

#include <cstring>
#include <iomanip>
#include <iostream>

namespace {

constexpr long long kTdsLongest = 0xFFFFFFFFLL;

std::ostream& tdsHex(std::ostream& out, unsigned value)
{
    return out << std::hex << value << std::dec;
}

struct TdsLabel {
    unsigned id;
    const char* text;
};

const char* tdsLabelOf(const TdsLabel* table, std::size_t n, unsigned id)
{
    for (std::size_t k = 0; k < n; ++k)
        if (table[k].id == id)
            return table[k].text;
    return nullptr;
}

const TdsLabel kTdsMaterialLabels[] = {
    {0xA010, "     MAT_AMBIENT definition section tag of "},
    {0xA020, "     MAT_DIFFUSE definition section tag of "},
    {0xA030, "     MAT_SPECULAR definition section tag of "},
    {0xA040, "     MAT_SHININESS definition section tag of "},
    {0xA041, "     MAT_SHIN2PCT definition section tag of "},
    {0xA042, "     MAT_SHIN3PCT definition section tag of "},
    {0xA050, "     MAT_TRANSPARENCY definition section tag of "},
    {0xA052, "     MAT_XPFALL definition section tag of "},
    {0xA053, "     MAT_REFBLUR definition section tag of "},
    {0xA080, "     MAT_SELF_ILLUM definition section tag of "},
    {0xA081, "     MAT_TWO_SIDE definition section tag of "},
    {0xA082, "     MAT_DECAL definition section tag of "},
    {0xA083, "     MAT_ADDITIVE definition section tag of "},
    {0xA084, "     MAT_SELF_ILPCT definition section tag of "},
    {0xA085, "     MAT_WIRE definition section tag of "},
    {0xA086, "     MAT_SUPERSMP definition section tag of "},
    {0xA087, "     MAT_WIRESIZE definition section tag of "},
    {0xA088, "     MAT_FACEMAP definition section tag of "},
    {0xA08A, "     MAT_XPFALLIN definition section tag of "},
    {0xA08C, "     MAT_PHONGSOFT definition section tag of "},
    {0xA08E, "     MAT_WIREABS definition section tag of "},
    {0xA100, "     MAT_SHADING definition section tag of "},
    {0xA204, "     MAT_SPECMAP definition section tag of "},
    {0xA210, "     MAT_OPACMAP definition section tag of "},
    {0xA220, "     MAT_REFLMAP definition section tag of "},
    {0xA230, "     MAT_BUMPMAP definition section tag of "},
    {0xA353, "     MAT_MAP_TEXBLUR definition section tag of "},
};

const TdsLabel kTdsNodeLabels[] = {
    {0xB010, "      NODE_HDR section tag of "},      {0xB011, "      INSTANCE_NAME section tag of "},
    {0xB014, "      BOUNDBOX section tag of "},      {0xB015, "      MORPH_SMOOTH section tag of "},
    {0xB021, "      ROT_TRACK_TAG section tag of "}, {0xB022, "      SCL_TRACK_TAG section tag of "},
    {0xB030, "      NODE_ID section tag of "},
};

} // namespace

//------------------------------------------------------------------ low-level reads

unsigned Ivcon::tds_read_u_short_int(FILE* filein)
{
    unsigned char b[2] = {0xFF, 0xFF};
    const std::size_t got = std::fread(b, 1, 2, filein);
    if (got < 2)
        tds_truncated = true;
    return static_cast<unsigned>(b[0]) | (static_cast<unsigned>(b[1]) << 8);
}

uint32_t Ivcon::tds_read_u_long_int(FILE* filein)
{
    const long long left = file_bytes_left(filein);
    if (left >= 0 && left < 4)
        tds_truncated = true;
    return static_cast<uint32_t>(long_int_read(filein));
}

double Ivcon::tds_read_real(FILE* filein)
{
    const long long left = file_bytes_left(filein);
    if (left >= 0 && left < 4)
        tds_truncated = true;
    return float_read(filein);
}

bool Ivcon::tds_seek(FILE* filein, long long position)
{
    if (position > tds_file_size) {
        tds_truncated = true;
        position = tds_file_size;
    }
    return fseeko(filein, static_cast<off_t>(position), SEEK_SET) == 0;
}

int Ivcon::tds_read_name(FILE* filein)
{
    int c = std::fgetc(filein);
    if (c == 0 || c == EOF) {
        std::strcpy(tds_name, "Default name");
        if (c == EOF)
            tds_truncated = true;
        return -1;
    }
    int n = 0;
    tds_name[n++] = static_cast<char>(c);
    // At most 12 bytes in all; the twelfth, if read, gives way to the terminator.
    while (n < 12) {
        c = std::fgetc(filein);
        if (c == EOF) {
            tds_truncated = true;
            break;
        }
        if (c == 0)
            break;
        tds_name[n++] = static_cast<char>(c);
    }
    tds_name[n < 12 ? n : 11] = '\0';
    if (debug)
        std::cout << "      TDS_READ_NAME found name: " << tds_name << ".\n";
    return 0;
}

int Ivcon::tds_read_long_name(FILE* filein)
{
    int c = std::fgetc(filein);
    if (c == 0 || c == EOF) {
        std::strcpy(tds_name, "Default_name");
        if (c == EOF)
            tds_truncated = true;
        return -1;
    }
    // Bytes beyond the field are read and dropped.
    int n = 0;
    int kept = 0;
    while (c != 0) {
        if (c == EOF) {
            tds_truncated = true;
            break;
        }
        ++n;
        if (kept < static_cast<int>(sizeof tds_name) - 1)
            tds_name[kept++] = static_cast<char>(c);
        c = std::fgetc(filein);
    }
    tds_name[kept] = '\0';
    if (debug)
        std::cout << "      TDS_READ_LONG_NAME found name: " << tds_name << ".\n";
    return n + 1;
}

int Ivcon::tds_read_count(FILE* filein, int bytesEach, uint32_t* length)
{
    *length = tds_read_u_long_int(filein);
    const int n = static_cast<int>(tds_read_u_short_int(filein));
    const long long left = file_bytes_left(filein);
    if (tds_truncated || (left >= 0 && left < static_cast<long long>(bytesEach) * n)) {
        tds_truncated = true;
        return -1;
    }
    return n;
}

//------------------------------------------------------------------ chunk walk

uint32_t Ivcon::tds_walk(FILE* filein, long long start, uint32_t offset,
                         const std::function<uint32_t(unsigned id, long long at)>& handle,
                         const std::function<bool()>& more)
{
    tds_seek(filein, start + 2);
    const uint32_t length = tds_read_u_long_int(filein);
    uint64_t at = offset;
    do {
        const long long position = start + static_cast<long long>(at);
        if (position + 2 > tds_file_size) {
            tds_truncated = true;
            break;
        }
        tds_seek(filein, position);
        const unsigned id = tds_read_u_short_int(filein);
        const uint32_t used = handle(id, position);
        at += used >= 2 ? used : 2;
    } while (at < length && !tds_truncated && (!more || more()));
    tds_seek(filein, start + static_cast<long long>(length));
    return length;
}

uint32_t Ivcon::tds_skip(FILE* filein, long long at)
{
    tds_seek(filein, at + 2);
    const uint32_t length = tds_read_u_long_int(filein);
    tds_seek(filein, at + static_cast<long long>(length));
    return length;
}

bool Ivcon::tds_label(const char* text, unsigned id) const
{
    if (debug && text) {
        std::cout << text;
        tdsHex(std::cout, id) << "\n";
    }
    return true;
}

//------------------------------------------------------------------ sections

int Ivcon::tds_read(FILE* filein)
{
    tds_truncated = false;
    tds_file_size = file_bytes_left(filein);
    if (tds_file_size < 0)
        tds_file_size = kTdsLongest;
    int viewports = 0;

    const unsigned magic = tds_read_u_short_int(filein);
    if (magic != 0x4D4D) {
        std::cout << "\nTDS_READ - Fatal error!\n"
                  << "  Could not find the main section tag.\n";
        return 1;
    }
    if (debug) {
        std::cout << "TDS_READ: DEBUG: Read magic number ";
        tdsHex(std::cout, magic) << "\n";
    }
    tds_seek(filein, 28);
    const int c = std::fgetc(filein);
    const int version = c == EOF ? 0xFF : c;
    if (c == EOF || version < 3) {
        std::cout << "\nTDS_READ - Fatal error!\n"
                  << "  This routine can only read 3DS version 3 or later.\n"
                  << "  The input file is version " << (c == EOF ? 0 : version) << ".\n";
        return 1;
    }
    if (debug)
        std::cout << "TDS_READ: DEBUG: Version number is " << version << ".\n";

    tds_seek(filein, 2);
    const uint32_t main = tds_read_u_long_int(filein);
    if (debug)
        std::cout << "\nTDS_READ:\n"
                  << "  Chunk begin  = " << 0 << "\n"
                  << "  Chunk length = " << main << "\n"
                  << "  Chunk end    = " << main << "\n";

    uint64_t p = 6;
    while (p + 2 < main) {
        if (static_cast<long long>(p) + 2 > tds_file_size) {
            tds_truncated = true;
            break;
        }
        tds_seek(filein, static_cast<long long>(p));
        const unsigned id = tds_read_u_short_int(filein);
        if (debug) {
            std::cout << "TDS_READ: Short int = ";
            tdsHex(std::cout, id) << "\n  position = " << p + 2 << "\n";
        }
        if (id == 0x0002) {
            if (debug)
                std::cout << "TDS_READ: Read_Initial_Section:\n";
            p += tds_skip(filein, static_cast<long long>(p));
        } else if (id == 0x3D3D) {
            if (debug)
                std::cout << "TDS_READ: Read_Edit_Section:\n";
            p += tds_read_edit_section(filein, &viewports);
        } else if (id == 0xB000) {
            if (debug)
                std::cout << "TDS_READ: Read_Keyframe_Section:\n";
            p += tds_read_keyframe_section(filein, &viewports);
        } else {
            std::cout << "\nTDS_READ - Fatal error!\n"
                      << "  Unexpected input, position = " << p + 2 << "\n"
                      << "  TEMP_INT = ";
            tdsHex(std::cout, id) << "\n";
            return 1;
        }
        if (tds_truncated)
            break;
    }
    if (tds_truncated) {
        std::cout << "\nTDS_READ - Fatal error!\n"
                  << "  The file ends inside a section; it holds " << tds_file_size << " bytes.\n";
        return 1;
    }
    tds_seek(filein, main);
    return 0;
}

uint32_t Ivcon::tds_read_edit_section(FILE* filein, int* views)
{
    const long long start = std::ftell(filein) - 2;
    return tds_walk(filein, start, 6, [&](unsigned id, long long at) -> uint32_t {
        if (debug) {
            std::cout << "    TDS_READ_EDIT_SECTION processing tag ";
            tdsHex(std::cout, id) << "\n";
        }
        switch (id) {
        case 0x0100:
            return tds_label("    MASTER_SCALE section tag of ", id), tds_skip(filein, at);
        case 0x1100:
            return tds_label("    BIT_MAP section tag of ", id), tds_skip(filein, at);
        case 0x1200:
            tds_label("    SOLID_BGND section tag of ", id);
            return tds_read_background_section(filein);
        case 0x1201:
            return tds_label("    USE_SOLID_BGND section tag of ", id), tds_skip(filein, at);
        case 0x1300:
            return tds_label("    V_GRADIENT section tag of ", id), tds_skip(filein, at);
        case 0x1400: case 0x1420: case 0x1450: case 0x1500: case 0x2200: case 0x2201:
        case 0x2210: case 0x2300: case 0x2302: case 0x3000:
            return tds_skip(filein, at);
        case 0x2100:
            tds_label("    AMBIENT_LIGHT section tag of ", id);
            return tds_read_ambient_section(filein);
        case 0x3D3E:
            return tds_label("    MESH_VERSION section tag of ", id), tds_skip(filein, at);
        case 0x4000:
            tds_label("    NAMED_OBJECT section tag of ", id);
            return tds_read_object_section(filein);
        case 0x7001:
            tds_label("    VIEWPORT_LAYOUT section tag of ", id);
            return tds_read_view_section(filein, views);
        case 0x7011:
            return tds_label("    VIEWPORT_DATA section tag of ", id), tds_skip(filein, at);
        case 0x7012:
            return tds_label("    VIEWPORT_DATA_3 section tag of ", id), tds_skip(filein, at);
        case 0x7020:
            return tds_label("    VIEWPORT_SIZE section tag of ", id), tds_skip(filein, at);
        case 0xAFFF:
            tds_label("    MAT_ENTRY section tag of ", id);
            return tds_read_material_section(filein);
        default:
            if (debug)
                std::cout << "    Junk.\n";
            return 0;
        }
    });
}

uint32_t Ivcon::tds_read_object_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    tds_seek(filein, start + 6);
    const int found = tds_read_name(filein);
    const long long nameEnd = std::ftell(filein);
    if (found == 0) {
        std::strncpy(object_name, tds_name, sizeof object_name - 1);
        object_name[sizeof object_name - 1] = '\0';
    } else if (debug) {
        std::cout << "      Dummy Object found\n";
    }
    return tds_walk(filein, start, static_cast<uint32_t>(nameEnd - start),
                    [&](unsigned id, long long at) -> uint32_t {
                        switch (id) {
                        case 0x4010:
                            return tds_label("      OBJ_HIDDEN section tag of ", id), tds_skip(filein, at);
                        case 0x4012:
                            return tds_label("      OBJ_DOESNT_CAST section tag of ", id),
                                   tds_skip(filein, at);
                        case 0x4100:
                            tds_label("      OBJ_TRIMESH section tag of ", id);
                            return tds_read_obj_section(filein);
                        case 0x4600:
                            tds_label("      N_DIRECT_LIGHT section tag of ", id);
                            return tds_read_light_section(filein);
                        case 0x4700:
                            tds_label("      N_CAMERA section tag of ", id);
                            return tds_read_camera_section(filein);
                        default:
                            return 0;
                        }
                    });
}

uint32_t Ivcon::tds_read_obj_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    const int base = cor3_num;
    return tds_walk(filein, start, 6, [&](unsigned id, long long at) -> uint32_t {
        switch (id) {
        case 0x4000:
            return tds_label("        NAMED_OBJECT section tag of ", id), tds_skip(filein, at);
        case 0x4100:
            return tds_label("        N_TRI_OBJECT section tag of ", id), tds_skip(filein, at);
        case 0x4110: {
            tds_label("        POINT_ARRAY section tag of ", id);
            uint32_t length = 0;
            const int n = tds_read_count(filein, 12, &length);
            if (n < 0)
                return length;
            for (int i = 0; i < n; ++i) {
                double v[3];
                for (double& c : v)
                    c = float_read(filein);
                if (cor3_num + static_cast<int>(i) < COR3_MAX)
                    for (int c = 0; c < 3; ++c)
                        cor3[c][cor3_num + i] = v[c];
            }
            cor3_num += static_cast<int>(n);
            tds_seek(filein, at + length);
            return length;
        }
        case 0x4111:
            return tds_label("        POINT_FLAG_ARRAY faces (2) section tag of ", id),
                   tds_skip(filein, at);
        case 0x4120: {
            tds_label("        FACE_ARRAY section tag of ", id);
            uint32_t length = 0;
            const int n = tds_read_count(filein, 8, &length);
            if (n < 0)
                return length;
            for (int k = 0; k < n; ++k) {
                unsigned v[4];
                for (unsigned& x : v)
                    x = tds_read_u_short_int(filein);
                const int i = face_num + static_cast<int>(k);
                if (i >= FACE_MAX)
                    continue;
                for (int s = 0; s < 3; ++s)
                    face[s][i] = static_cast<int>(v[s]) + base;
                face_order[i] = 3;
                face_flags[i] = static_cast<int>(v[3]);
                for (int s = 0; s < 3; ++s) {
                    vertex_rgb[0][s][i] = ((v[3] >> 2) & 1u) / 255.0;
                    vertex_rgb[1][s][i] = ((v[3] >> 1) & 1u) / 255.0;
                    vertex_rgb[2][s][i] = (v[3] & 1u) / 255.0;
                }
            }
            if (std::ftell(filein) + 2 <= at + static_cast<long long>(length) &&
                tds_read_u_short_int(filein) == 0x4150) {
                tds_read_u_long_int(filein);
                const long long smoothLeft = file_bytes_left(filein);
                if (smoothLeft >= 0 && smoothLeft < 4LL * n) {
                    tds_truncated = true;
                } else {
                    for (int k = 0; k < n; ++k) {
                        const uint32_t value = tds_read_u_long_int(filein);
                        const int i = face_num + static_cast<int>(k);
                        if (i < FACE_MAX)
                            face_smooth[i] = static_cast<int>(value) + base;
                    }
                }
            }
            face_num += static_cast<int>(n);
            tds_seek(filein, at + length);
            return length;
        }
        case 0x4130:
            return tds_label("        MSH_MAT_GROUP section tag of ", id), tds_skip(filein, at);
        case 0x4140:
            tds_label("        TEX_VERTS section tag of ", id);
            return tds_read_tex_verts_section(filein, base);
        case 0x4150:
            return tds_label("        SMOOTH_GROUP section tag of ", id), tds_skip(filein, at);
        case 0x4160: {
            tds_label("        MESH_MATRIX section tag of ", id);
            const uint32_t length = tds_read_u_long_int(filein);
            for (auto& row : transform_matrix) {
                for (int j = 0; j < 3; ++j)
                    row[j] = tds_read_real(filein);
                row[3] = 0.0;
            }
            tds_seek(filein, at + length);
            return length;
        }
        case 0x4165: {
            tds_label("        MESH_COLOR section tag of ", id);
            const uint32_t length = tds_read_u_long_int(filein);
            unsigned value;
            if (length == 7) {
                const int c = std::fgetc(filein);
                value = c == EOF ? 0xFF : static_cast<unsigned>(c);
            } else {
                value = tds_read_u_short_int(filein);
            }
            if (debug)
                std::cout << "        Color index set to " << value << "\n";
            tds_seek(filein, at + length);
            return length;
        }
        case 0x4170:
            return tds_label("        MESH_TEXTURE_INFO section tag of ", id), tds_skip(filein, at);
        default:
            tds_label("        JUNK section tag of ", id);
            return 0;
        }
    });
}

uint32_t Ivcon::tds_read_tex_verts_section(FILE* filein, int base)
{
    const long long start = std::ftell(filein) - 2;
    uint32_t length = 0;
    const int n = tds_read_count(filein, 8, &length);
    if (n < 0)
        return length;
    for (int i = 0; i < n; ++i) {
        const double u = float_read(filein);
        const double v = float_read(filein);
        const int j = base + static_cast<int>(i);
        if (j < COR3_MAX) {
            cor3_tex_uv[0][j] = u;
            cor3_tex_uv[1][j] = v;
        }
    }
    tds_seek(filein, start + length);
    return length;
}

uint32_t Ivcon::tds_read_material_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    return tds_walk(filein, start, 6, [&](unsigned id, long long at) -> uint32_t {
        if (id == 0xA000) {
            tds_label("     MAT_NAME definition section tag of ", id);
            return tds_read_matdef_section(filein);
        }
        if (id == 0xA200) {
            tds_label("     MAT_TEXMAP definition section tag of ", id);
            return tds_read_texmap_section(filein);
        }
        if (const char* text = tdsLabelOf(kTdsMaterialLabels, std::size(kTdsMaterialLabels), id)) {
            tds_label(text, id);
            return tds_skip(filein, at);
        }
        tds_label("  Junk section tag of ", id);
        return 0;
    });
}

uint32_t Ivcon::tds_read_matdef_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    const uint32_t length = tds_read_u_long_int(filein);
    if (tds_read_long_name(filein) == -1) {
        if (debug)
            std::cout << "      No material name found.\n";
    } else {
        std::strncpy(matdef_name, tds_name, sizeof matdef_name - 1);
        matdef_name[sizeof matdef_name - 1] = '\0';
        if (debug)
            std::cout << "      Material name " << matdef_name << ".\n";
    }
    tds_seek(filein, start + length);
    return length;
}

uint32_t Ivcon::tds_read_texmap_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    const uint32_t length = tds_read_u_long_int(filein);
    tds_seek(filein, start + 6 + 10);
    tds_read_u_long_int(filein);
    const bool room = texture_num < TEXTURE_MAX;
    if (room)
        ++texture_num;
    if (tds_read_long_name(filein) == -1) {
        if (debug)
            std::cout << "      No TEXMAP name found.\n";
    } else {
        // Maps beyond the table are read and dropped.
        if (room) {
            std::strncpy(texture_name[texture_num - 1], tds_name, sizeof texture_name[0] - 1);
            texture_name[texture_num - 1][sizeof texture_name[0] - 1] = '\0';
        }
        if (debug)
            std::cout << "      TEXMAP name " << tds_name << ".\n";
    }
    tds_seek(filein, start + length);
    return length;
}

uint32_t Ivcon::tds_read_keyframe_section(FILE* filein, int* views)
{
    const long long start = std::ftell(filein) - 2;
    return tds_walk(filein, start, 6, [&](unsigned id, long long at) -> uint32_t {
        switch (id) {
        case 0x7001:
            tds_label("    VIEWPORT_LAYOUT main definition section tag of ", id);
            return tds_read_view_section(filein, views);
        case 0xB002:
            tds_label("    OBJECT_NODE_TAG object description section tag of ", id);
            return tds_read_keyframe_objdes_section(filein);
        case 0xB008:
            return tds_label("    KFSEG frames section tag of ", id), tds_skip(filein, at);
        case 0xB009:
            return tds_label("    KFCURTIME section tag of ", id), tds_skip(filein, at);
        case 0xB00A:
            return tds_label("    KFHDR section tag of ", id), tds_skip(filein, at);
        default:
            return 0;
        }
    });
}

uint32_t Ivcon::tds_read_keyframe_objdes_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    return tds_walk(filein, start, 6, [&](unsigned id, long long at) -> uint32_t {
        if (id == 0xB013) {
            tds_label("      PIVOT section tag of ", id);
            const uint32_t length = tds_read_u_long_int(filein);
            for (int c = 0; c < 3; ++c)
                pivot[c] = tds_read_real(filein);
            tds_seek(filein, at + length);
            return length;
        }
        if (id == 0xB020) {
            tds_label("      POS_TRACK_TAG section tag of ", id);
            const uint32_t length = tds_read_u_long_int(filein);
            if (debug)
                std::cout << "      chunk_size = " << length << "\n";
            tds_seek(filein, at + 6 + 14);
            const unsigned shortValue = tds_read_u_short_int(filein);
            const uint32_t longValue = tds_read_u_long_int(filein);
            if (debug)
                std::cout << "u_short_int_val = " << shortValue << "\n"
                          << "u_long_int_val = " << longValue << "\n";
            for (int c = 0; c < 3; ++c)
                origin[c] = tds_read_real(filein);
            tds_seek(filein, at + length);
            return length;
        }
        if (const char* text = tdsLabelOf(kTdsNodeLabels, std::size(kTdsNodeLabels), id)) {
            tds_label(text, id);
            return tds_skip(filein, at);
        }
        return 0;
    });
}

//------------------------------------------------------------------ print-only sections

namespace {

void tdsPrintReals(const char* text, const double* v)
{
    std::cout << text << std::setw(10) << v[0] << "  " << std::setw(10) << v[1] << "  "
              << std::setw(10) << v[2] << "\n";
}

void tdsPrintBytes(const char* text, const unsigned char* b)
{
    std::cout << text << std::setw(6) << static_cast<char>(b[0]) << "  " << std::setw(6)
              << static_cast<char>(b[1]) << "  " << std::setw(6) << static_cast<char>(b[2]) << "\n";
}

} // namespace

uint32_t Ivcon::tds_color_chunk(FILE* filein, unsigned id, long long at, const char* label, const char* text)
{
    tds_label(label, id);
    tds_read_u_long_int(filein);
    if (id == 0x0010) {
        double v[3];
        for (double& c : v)
            c = tds_read_real(filein);
        if (debug)
            tdsPrintReals(text, v);
    } else {
        unsigned char b[3] = {0xFF, 0xFF, 0xFF};
        if (std::fread(b, 1, 3, filein) < 3)
            tds_truncated = true;
        if (debug)
            tdsPrintBytes(text, b);
    }
    return tds_skip(filein, at);
}

uint32_t Ivcon::tds_read_colors(FILE* filein, const char* realLabel, const char* byteLabel,
                                const char* realText, const char* byteText)
{
    const long long start = std::ftell(filein) - 2;
    return tds_walk(filein, start, 6, [&](unsigned id, long long at) -> uint32_t {
        if (id == 0x0010)
            return tds_color_chunk(filein, id, at, realLabel, realText);
        if (id == 0x0011)
            return tds_color_chunk(filein, id, at, byteLabel, byteText);
        return 0;
    });
}

uint32_t Ivcon::tds_read_ambient_section(FILE* filein)
{
    return tds_read_colors(filein, "     COLOR_F color definition section tag of ",
                           "     COLOR_24 24 bit color definition section tag of ", "RGB_VAL = ",
                           "TRUE_C_VAL = ");
}

uint32_t Ivcon::tds_read_background_section(FILE* filein)
{
    return tds_read_colors(filein, "   COLOR_F RGB color definition section tag of ",
                           "   COLOR_24 24 bit color definition section tag of ", "RGB_VAL = ",
                           "TRUE_C_VAL = ");
}

uint32_t Ivcon::tds_read_light_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    tds_seek(filein, start + 6);
    double position[3];
    for (double& c : position)
        c = tds_read_real(filein);
    if (debug)
        tdsPrintReals("     Found light at coordinates XYZ = ", position);
    return tds_walk(filein, start, 6 + 12, [&](unsigned id, long long at) -> uint32_t {
        switch (id) {
        case 0x0010:
            return tds_color_chunk(filein, id, at, "      COLOR_F RGB color definition section tag of ",
                                   "      RGB_VAL value set to ");
        case 0x0011:
            return tds_color_chunk(filein, id, at, "      COLOR_24 24 bit color definition section tag of ",
                                   "      TRUE_C_VAL value set to ");
        case 0x4610:
            tds_label("      DL_SPOTLIGHT section tag of ", id);
            return tds_read_spot_section(filein);
        case 0x4620: {
            tds_label("      DL_OFF section: ", id);
            tds_read_u_long_int(filein);
            const int c = std::fgetc(filein);
            if (debug)
                std::cout << (c == 1 ? "      Light is on.\n" : "      Light is off.\n");
            return tds_skip(filein, at);
        }
        case 0x465A:
            return tds_label("      DL_OUTER_RANGE section tag of ", id), tds_skip(filein, at);
        default:
            return 0;
        }
    });
}

uint32_t Ivcon::tds_read_spot_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    const uint32_t length = tds_read_u_long_int(filein);
    double v[5];
    for (double& c : v)
        c = tds_read_real(filein);
    if (debug) {
        tdsPrintReals("      The target of the spot is XYZ = ", v);
        std::cout << "      The hotspot of this light is " << v[3] << ".\n"
                  << "      The falloff of this light is " << v[4] << ".\n";
    }
    tds_seek(filein, start + length);
    return length;
}

uint32_t Ivcon::tds_read_camera_section(FILE* filein)
{
    const long long start = std::ftell(filein) - 2;
    const uint32_t length = tds_read_u_long_int(filein);
    double v[8];
    for (double& c : v)
        c = tds_read_real(filein);
    if (debug) {
        tdsPrintReals(" Found camera viewpoint at XYZ = ", v);
        tdsPrintReals("     Found camera focus coordinates at XYZ = ", v + 3);
        std::cout << "     Rotation of camera is:  " << v[6] << "\n"
                  << "     Lens in used camera is: " << v[7] << " mm.\n";
    }
    if (length != 38) {
        if (debug)
            std::cout << "          Found extra camera sections.\n";
        long long at = std::ftell(filein);
        if (tds_read_u_short_int(filein) == 0x4710) {
            if (debug)
                std::cout << "          CAM_SEE_CONE.\n";
            tds_skip(filein, at);
        }
        at = std::ftell(filein);
        if (tds_read_u_short_int(filein) == 0x4720) {
            if (debug)
                std::cout << "          CAM_RANGES.\n";
            tds_skip(filein, at);
        }
    }
    tds_seek(filein, start + length);
    return length;
}

uint32_t Ivcon::tds_read_view_section(FILE* filein, int* views)
{
    const long long start = std::ftell(filein) - 2;
    return tds_walk(
        filein, start, 6,
        [&](unsigned id, long long at) -> uint32_t {
            switch (id) {
            case 0x7011:
                return tds_label("     VIEWPORT_DATA section tag of ", id), tds_skip(filein, at);
            case 0x7012:
                tds_label("     VIEWPORT_DATA_3 section tag of ", id);
                return tds_read_vp_section(filein, views);
            case 0x7020:
                tds_label("     VIEWPORT_SIZE section tag of ", id);
                return tds_read_vp_section(filein, views);
            default:
                return 0;
            }
        },
        [views] { return *views <= 3; });
}

uint32_t Ivcon::tds_read_vp_section(FILE* filein, int* views)
{
    static const char* const viewNames[] = {"Bogus", "Top",  "Bottom", "Left",  "Right",   "Front",
                                            "Back",  "User", "Camera", "Light", "Disabled"};
    const long long start = std::ftell(filein) - 2;
    const uint32_t length = tds_read_u_long_int(filein);
    ++*views;
    const unsigned flags = tds_read_u_short_int(filein);
    if (debug && flags == 3)
        std::cout << "<Snap> active in viewport.\n";
    if (debug && flags == 5)
        std::cout << "<Grid> active in viewport.\n";
    tds_seek(filein, std::ftell(filein) + 10);
    unsigned type = tds_read_u_short_int(filein);
    if (type == 0 || type == 0xFFFF) {
        tds_seek(filein, std::ftell(filein) + 24);
        if (tds_read_name(filein) == -1 && debug)
            std::cout << "      No Camera name found\n";
        type = 8;
    }
    if (debug)
        std::cout << "Reading [" << (type <= 10 ? viewNames[type] : "Unknown")
                  << "] information with tag: " << type << "\n";
    tds_seek(filein, start + length);
    return length;
}

//------------------------------------------------------------------ writer

int Ivcon::tds_write_string(FILE* fileout, const char* text)
{
    const std::size_t length = std::strlen(text);
    const std::size_t n = length + 1 < 12 ? length + 1 : 12;
    std::fwrite(text, 1, n < length ? n : length, fileout);
    if (n > length)
        std::fputc('\0', fileout);
    return static_cast<int>(n);
}

int Ivcon::tds_write_u_short_int(FILE* fileout, unsigned value)
{
    unsigned char b[2];
    b[byte_swap ? 1 : 0] = static_cast<unsigned char>(value & 0xFF);
    b[byte_swap ? 0 : 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    std::fwrite(b, 1, 2, fileout);
    return 2;
}

int Ivcon::tds_write(FILE* fileout)
{
    // Faces go out as fans of triangles; counts and indices are 16 bits wide.
    long long triangles = 0;
    for (int i = 0; i < face_num; ++i)
        if (face_order[i] > 2)
            triangles += face_order[i] - 2;
    if (cor3_num > 0xFFFF || triangles > 0xFFFF) {
        std::cout << "\nTDS_WRITE - Fatal error!\n"
                  << "  The model has " << cor3_num << " points and " << triangles << " triangles;\n"
                  << "  a 3DS mesh holds at most 65535 of each.\n";
        return 1;
    }
    const uint32_t n = static_cast<uint32_t>(cor3_num);
    const uint32_t f = static_cast<uint32_t>(triangles);
    const uint32_t s = static_cast<uint32_t>(std::strlen(object_name) + 1 < 12 ? std::strlen(object_name) + 1 : 12);

    bytes_num = 0;
    const auto id = [&](unsigned value) { bytes_num += tds_write_u_short_int(fileout, value); };
    const auto u32 = [&](uint32_t value) { bytes_num += long_int_write(fileout, static_cast<int32_t>(value)); };
    const auto real = [&](double value) { bytes_num += float_write(fileout, value); };
    const auto chunk = [&](unsigned tag, uint32_t length) {
        id(tag);
        u32(length);
    };
    const auto zeros = [&](int count) {
        for (int k = 0; k < count; ++k)
            std::fputc(0, fileout);
        bytes_num += count;
    };
    const auto name = [&](const char* text) { bytes_num += tds_write_string(fileout, text); };

    chunk(0x4D4D, 12 * n + 12 * f + 2 * s + 343);
    chunk(0x0002, 10);
    u32(3);
    chunk(0x3D3D, 12 * n + 12 * f + s + 114);
    chunk(0x3D3E, 10);
    u32(3);
    chunk(0x0100, 10);
    real(1.0);
    chunk(0x4000, 12 * n + 12 * f + s + 88);
    name(object_name);
    chunk(0x4100, 12 * n + 12 * f + 82);
    chunk(0x4110, 12 * n + 8);
    id(n);
    for (int j = 0; j < cor3_num; ++j)
        for (int c = 0; c < 3; ++c)
            real(cor3[c][j]);
    chunk(0x4160, 54);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            real(transform_matrix[i][j]);
    chunk(0x4120, 12 * f + 14);
    id(f);
    for (int i = 0; i < face_num; ++i) {
        for (int t = 0; t + 2 < face_order[i]; ++t) {
            id(static_cast<unsigned>(face[0][i]));
            id(static_cast<unsigned>(face[t + 1][i]));
            id(static_cast<unsigned>(face[t + 2][i]));
            id(static_cast<unsigned>(face_flags[i]));
        }
    }
    chunk(0x4150, 4 * f + 6);
    for (int i = 0; i < face_num; ++i)
        for (int t = 0; t + 2 < face_order[i]; ++t)
            u32(static_cast<uint32_t>(face_smooth[i]));

    chunk(0xB000, s + 213);
    chunk(0xB00A, 21);
    id(5);
    std::fwrite("MAXSCENE", 1, 9, fileout);
    bytes_num += 9;
    id(100);
    zeros(2);
    chunk(0xB008, 14);
    u32(0);
    u32(100);
    chunk(0xB009, 10);
    u32(0);
    chunk(0xB002, s + 162);
    chunk(0xB030, 8);
    zeros(2);
    chunk(0xB010, s + 12);
    name(object_name);
    id(0x4000);
    id(0);
    std::fputc(0xFF, fileout);
    std::fputc(0xFF, fileout);
    bytes_num += 2;
    chunk(0xB013, 18);
    for (int c = 0; c < 3; ++c)
        real(pivot[c]);
    const auto trackHead = [&] {
        zeros(10);
        id(1);
        zeros(2);
        zeros(2);
        u32(0);
    };
    chunk(0xB020, 38);
    trackHead();
    for (int c = 0; c < 3; ++c)
        real(origin[c]);
    chunk(0xB021, 42);
    trackHead();
    for (int k = 0; k < 4; ++k)
        real(0.0);
    chunk(0xB022, 38);
    trackHead();
    for (int k = 0; k < 3; ++k)
        real(1.0);

    std::cout << "\nTDS_WRITE wrote " << bytes_num << " bytes.\n";
    return 0;
}
