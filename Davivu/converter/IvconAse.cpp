#include "converter/Ivcon.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// The next blank-separated word of s into word (at most 255 characters); false at the end.
bool aseNextWord(const char*& s, char* word)
{
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r')
        ++s;
    if (*s == '\0')
        return false;
    int n = 0;
    while (*s && *s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') {
        if (n < 255)
            word[n++] = *s;
        ++s;
    }
    word[n] = '\0';
    return true;
}

bool aseInt(const char*& s, long* value)
{
    char* end = nullptr;
    *value = std::strtol(s, &end, 10);
    if (end == s)
        return false;
    s = end;
    return true;
}

bool aseReals(const char*& s, int n, double* values)
{
    for (int k = 0; k < n; ++k) {
        char* end = nullptr;
        values[k] = std::strtod(s, &end);
        if (end == s)
            return false;
        s = end;
    }
    return true;
}

bool aseOneOf(const char* word, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (std::strcmp(word, w) == 0)
            return true;
    return false;
}

} // namespace

int Ivcon::ase_read(FILE* filein)
{
    int open = 0;
    int close = 0;
    int level = 0;
    int pointBase = cor3_num;
    int faceBase = face_num;
    int normalFace = -1;
    int normalSlot = 0;
    char word[256] = " ";
    char previous[256] = " ";
    char first[256] = " ";
    std::strcpy(level_name[0], "Top");

    if (!line_read(filein))
        return 0;
    ++text_num;
    const char* next = input_line;
    bool lineStart = true;

    const auto fatal = [&](const char* what) {
        std::cout << "\nASE_READ - Fatal error!\n"
                  << "  " << what << " on line " << text_num << "\n";
        return 1;
    };

    while (true) {
        std::strcpy(previous, word);
        std::strcpy(word, " ");
        if (!aseNextWord(next, word)) {
            std::strcpy(word, " ");
            if (!line_read(filein))
                return 0;
            ++text_num;
            next = input_line;
            lineStart = true;
            continue;
        }
        if (lineStart) {
            std::strcpy(first, word);
            lineStart = false;
        }
        bool skip = false;
        const auto bad = [&](const char* message, bool error) {
            ++bad_num;
            if (error)
                std::cout << "\nASE_READ - Error!\n";
            std::cout << message << text_num << "\n";
            skip = true;
        };

        const bool openBracket = std::strcmp(word, "{") == 0;
        const bool closeBracket = std::strcmp(word, "}") == 0;
        if (openBracket) {
            ++open;
            level = open - close;
            if (level > 9) {
                std::cout << "\nASE_READ - Fatal error!\n"
                          << "  Blocks nested deeper than 9 levels on line " << text_num << "\n";
                return 1;
            }
            std::strcpy(level_name[level], previous);
        } else if (closeBracket) {
            ++close;
            if (close > open) {
                std::cout << "\nASE_READ - Fatal error!\n"
                          << "  Extraneous right bracket on line " << text_num << "\n"
                          << "  Currently processing field:\n"
                          << level_name[level] << "\n";
                return 1;
            }
        }

        const char* block = level_name[level];
        const auto known = [&] {
            return aseOneOf(block, {"*SCENE", "*GEOMOBJECT", "*NODE_TM", "*MESH", "*MESH_VERTEX_LIST",
                                    "*MESH_FACE_LIST", "*MESH_NORMALS", "*MESH_CVERTLIST",
                                    "*MESH_CFACELIST", "*MESH_TFACELIST", "*MESH_TVERTLIST"});
        };

        if (aseOneOf(first, {"*3DSMAX_ASCIIEXPORT", "*COMMENT"}) && !openBracket && !closeBracket) {
            skip = true;
        } else if (!known()) {
            // Words of blocks the reader does not interpret are passed over.
        } else if (closeBracket) {
            level = open - close;
        } else if (std::strcmp(block, "*SCENE") == 0) {
            if (!openBracket) {
                if (aseOneOf(word, {"*SCENE_AMBIENT_STATIC", "*SCENE_BACKGROUND_STATIC", "*SCENE_FILENAME",
                                    "*SCENE_FIRSTFRAME", "*SCENE_FRAMESPEED", "*SCENE_LASTFRAME",
                                    "*SCENE_TICKSPERFRAME"}))
                    skip = true;
                else
                    bad("Bad data in SCENE, line ", false);
            }
        } else if (std::strcmp(block, "*GEOMOBJECT") == 0) {
            if (!openBracket) {
                if (aseOneOf(word, {"*NODE_NAME", "*PROP_CASTSHADOW", "*PROP_MOTIONBLUR", "*PROP_RECVSHADOW"}))
                    skip = true;
                else if (!aseOneOf(word, {"*NODE_TM", "*MESH"}))
                    bad("  Bad data in GEOMOBJECT, line ", true);
            }
        } else if (std::strcmp(block, "*NODE_TM") == 0) {
            if (openBracket) {
                tmat_init(transform_matrix);
            } else if (aseOneOf(word, {"*TM_ROW0", "*TM_ROW1", "*TM_ROW2", "*TM_ROW3"})) {
                const int r = word[7] - '0';
                double v[3];
                if (aseReals(next, 3, v))
                    for (int c = 0; c < 3; ++c)
                        transform_matrix[c][r] = v[c];
                skip = true;
            } else if (aseOneOf(word, {"*INHERIT_POS", "*INHERIT_ROT", "*INHERIT_SCL", "*NODE_NAME", "*TM_POS",
                                       "*TM_ROTANGLE", "*TM_ROTAXIS", "*TM_SCALE", "*TM_SCALEAXIS",
                                       "*TM_SCALEAXISANG"})) {
                skip = true;
            } else {
                bad("Bad data in NODE_TM, line ", false);
            }
        } else if (std::strcmp(block, "*MESH") == 0) {
            if (!openBracket) {
                if (aseOneOf(word, {"*MESH_NUMCVERTEX", "*MESH_NUMCVFACES", "*MESH_NUMFACES", "*MESH_NUMTVERTEX",
                                    "*MESH_NUMTVFACES", "*MESH_NUMVERTEX", "*TIMEVALUE"}))
                    skip = true;
                else if (!aseOneOf(word, {"*MESH_CFACELIST", "*MESH_CVERTLIST", "*MESH_FACE_LIST",
                                          "*MESH_NORMALS", "*MESH_TFACELIST", "*MESH_TVERTLIST",
                                          "*MESH_VERTEX_LIST"}))
                    bad("Bad data in MESH, line ", false);
            }
        } else if (std::strcmp(block, "*MESH_VERTEX_LIST") == 0) {
            if (openBracket) {
                pointBase = cor3_num;
            } else if (std::strcmp(first, "*MESH_VERTEX") == 0) {
                long i = 0;
                double v[3];
                if (!aseInt(next, &i) || !aseReals(next, 3, v)) {
                    bad("Bad data in MESH_VERTEX_LIST, line ", false);
                } else {
                    const long p = i + pointBase;
                    if (p < 0 || p >= 2147483647L)
                        return fatal("A point number is out of range");
                    if (cor3_num < p + 1)
                        cor3_num = static_cast<int>(p + 1);
                    if (p < COR3_MAX) {
                        double image[3];
                        tmat_mxp(transform_matrix, v, image);
                        for (int c = 0; c < 3; ++c)
                            cor3[c][p] = image[c];
                    }
                    skip = true;
                }
            } else {
                bad("Bad data in MESH_VERTEX_LIST, line ", false);
            }
        } else if (std::strcmp(block, "*MESH_FACE_LIST") == 0) {
            if (openBracket) {
                faceBase = face_num;
            } else if (std::strcmp(word, "*MESH_FACE") == 0) {
                const int i = face_num;
                const bool stored = i < FACE_MAX;
                char token[256];
                long n = 0;
                if (stored) {
                    face_material[i] = 0;
                    face_order[i] = 0;
                }
                bool ok = aseInt(next, &n) && aseNextWord(next, token);
                static const char* const corners[3] = {"A:", "B:", "C:"};
                for (int k = 0; k < 4 && ok; ++k) {
                    if (k < 3) {
                        ok = aseNextWord(next, token) && std::strcmp(token, corners[k]) == 0;
                    } else {
                        const char* probe = next;
                        if (!aseNextWord(probe, token) || std::strcmp(token, "D:") != 0)
                            break;
                        next = probe;
                    }
                    long a = 0;
                    ok = ok && aseInt(next, &a);
                    if (!ok)
                        break;
                    if (a + pointBase < 0)
                        return fatal("A face uses a point number below 0");
                    if (stored) {
                        face[k][i] = static_cast<int>(a + pointBase);
                        ++face_order[i];
                    }
                }
                if (!ok)
                    bad("Bad data in MESH_FACE_LIST, line ", false);
                ++face_num;
                skip = true;
            } else {
                bad("Bad data in MESH_FACE_LIST, line ", false);
            }
        } else if (std::strcmp(block, "*MESH_NORMALS") == 0) {
            if (openBracket) {
            } else if (std::strcmp(word, "*MESH_FACENORMAL") == 0) {
                long i = 0;
                double v[3];
                if (!aseInt(next, &i) || !aseReals(next, 3, v)) {
                    bad("Bad data in MESH_NORMALS, line ", false);
                } else {
                    const long f = i + faceBase;
                    if (f < 0 || f >= 2147483647L)
                        return fatal("A face normal names a face number out of range");
                    if (f < FACE_MAX)
                        for (int c = 0; c < 3; ++c)
                            face_normal[c][f] = v[c];
                    normalFace = static_cast<int>(f);
                    normalSlot = 0;
                    skip = true;
                }
            } else if (std::strcmp(word, "*MESH_VERTEXNORMAL") == 0) {
                long ignored = 0;
                double v[3];
                if (!aseInt(next, &ignored) || !aseReals(next, 3, v)) {
                    bad("Bad data in MESH_NORMALS, line ", false);
                } else {
                    // A vertex normal before any face normal, or beyond the largest face
                    // order, has no slot.
                    if (normalFace >= 0 && normalFace < FACE_MAX && normalSlot < ORDER_MAX)
                        for (int c = 0; c < 3; ++c)
                            vertex_normal[c][normalSlot][normalFace] = v[c];
                    ++normalSlot;
                    skip = true;
                }
            } else {
                bad("Bad data in MESH_NORMALS, line ", false);
            }
        } else if (std::strcmp(block, "*MESH_CVERTLIST") == 0) {
            if (openBracket) {
            } else if (std::strcmp(word, "*MESH_VERTCOL") == 0) {
                long i = 0;
                double v[3];
                if (aseInt(next, &i) && aseReals(next, 3, v)) {
                    const long p = i + pointBase;
                    if (p < 0 || p >= COR3_MAX)
                        return fatal("A vertex colour names a point number out of range");
                    if (material_num < MATERIAL_MAX) {
                        for (int c = 0; c < 3; ++c)
                            material_rgba[c][material_num] = v[c];
                        material_rgba[3][material_num] = 1.0;
                        cor3_material[p] = material_num;
                        ++material_num;
                    } else {
                        cor3_material[p] = 0;
                    }
                }
            } else {
                ++bad_num;
                std::cout << "\nASE_READ - Warning!\n"
                          << "  Bad data in MESH_CVERTLIST, line " << text_num << "\n";
                skip = true;
            }
        } else if (std::strcmp(block, "*MESH_CFACELIST") == 0) {
            if (!openBracket) {
                if (std::strcmp(word, "*MESH_CFACE") == 0)
                    skip = true;
                else
                    bad("Bad data in MESH_CFACE, line ", false);
            }
        } else if (std::strcmp(block, "*MESH_TFACELIST") == 0) {
            if (!openBracket) {
                if (std::strcmp(first, "*MESH_TFACE") == 0)
                    skip = true;
                else
                    bad("Bad data in MESH_TFACE_LIST, line ", false);
            }
        } else if (std::strcmp(block, "*MESH_TVERTLIST") == 0) {
            if (!openBracket) {
                if (std::strcmp(first, "*MESH_TVERT") == 0)
                    skip = true;
                else
                    bad("Bad data in MESH_TVERTLIST, line ", false);
            }
        }

        if (skip) {
            if (!line_read(filein))
                return 0;
            ++text_num;
            next = input_line;
            lineStart = true;
        }
    }
}

int Ivcon::ase_write(FILE* fileout)
{
    long long lines = 0;
    const auto out = [&](const char* text) {
        std::fputs(text, fileout);
        ++lines;
    };
    out("*3DSMAX_ASCIIEXPORT 200\n");
    std::fprintf(fileout, "*COMMENT \"%s, created by IVCON.\"\n", output_file_name);
    std::fprintf(fileout, "*COMMENT \"Original data in %s\"\n", input_file_name);
    lines += 2;
    for (const char* text :
         {"*SCENE {\n", "  *SCENE_FILENAME \"\"\n", "  *SCENE_FIRSTFRAME 0\n", "  *SCENE_LASTFRAME 100\n",
          "  *SCENE_FRAMESPEED 30\n", "  *SCENE_TICKSPERFRAME 160\n",
          "  *SCENE_BACKGROUND_STATIC 0.0000 0.0000 0.0000\n",
          "  *SCENE_AMBIENT_STATIC 0.0431 0.0431 0.0431\n", "}\n", "*GEOMOBJECT {\n"})
        out(text);
    std::fprintf(fileout, "  *NODE_NAME \"%s\"\n", object_name);
    ++lines;
    for (const char* text :
         {"  *NODE_TM {\n", "    *NODE_NAME \"Object01\"\n", "    *INHERIT_POS 0 0 0\n",
          "    *INHERIT_ROT 0 0 0\n", "    *INHERIT_SCL 0 0 0\n", "    *TM_ROW0 1.0000 0.0000 0.0000\n",
          "    *TM_ROW1 0.0000 1.0000 0.0000\n", "    *TM_ROW2 0.0000 0.0000 1.0000\n",
          "    *TM_ROW3 0.0000 0.0000 0.0000\n", "    *TM_POS 0.0000 0.0000 0.0000\n",
          "    *TM_ROTAXIS 0.0000 0.0000 0.0000\n", "    *TM_ROTANGLE 0.0000\n",
          "    *TM_SCALE 1.0000 1.0000 1.0000\n", "    *TM_SCALEAXIS 0.0000 0.0000 0.0000\n",
          "    *TM_SCALEAXISANG 0.0000\n", "  }\n", "  *MESH {\n", "    *TIMEVALUE 0\n"})
        out(text);
    std::fprintf(fileout, "    *MESH_NUMVERTEX %d\n", cor3_num);
    std::fprintf(fileout, "    *MESH_NUMFACES %d\n", face_num);
    lines += 2;
    out("    *MESH_VERTEX_LIST {\n");
    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "      *MESH_VERTEX %d %lf %lf %lf\n", j, cor3[0][j], cor3[1][j], cor3[2][j]);
    lines += cor3_num;
    out("    }\n");
    out("    *MESH_FACE_LIST {\n");
    for (int i = 0; i < face_num; ++i) {
        if (face_order[i] == 3) {
            std::fprintf(fileout, "      *MESH_FACE %d: A: %d B: %d C: %d", i, face[0][i], face[1][i],
                         face[2][i]);
            std::fputs(" AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING *MESH_MTLID 1\n", fileout);
            ++lines;
        } else if (face_order[i] == 4) {
            std::fprintf(fileout, "      *MESH_FACE %d: A: %d B: %d C: %d D: %d", i, face[0][i], face[1][i],
                         face[2][i], face[3][i]);
            std::fputs(" AB: 1 BC: 1 CD: 1 DA: 1 *MESH_SMOOTHING *MESH_MTLID 1\n", fileout);
            ++lines;
        }
    }
    out("    }\n");
    out("    *MESH_NUMTVERTEX 0\n");
    out("    *MESH_NUMCVERTEX 0\n");
    out("    *MESH_NORMALS {\n");
    for (int i = 0; i < face_num; ++i) {
        std::fprintf(fileout, "      *MESH_FACENORMAL %d %lf %lf %lf\n", i, face_normal[0][i],
                     face_normal[1][i], face_normal[2][i]);
        ++lines;
        for (int k = 0; k < face_order[i]; ++k) {
            std::fprintf(fileout, "      *MESH_VERTEXNORMAL %d %lf %lf %lf\n", face[k][i],
                         vertex_normal[0][k][i], vertex_normal[1][k][i], vertex_normal[2][k][i]);
            ++lines;
        }
    }
    for (const char* text : {"    }\n", "  }\n", "  *PROP_MOTIONBLUR 0\n", "  *PROP_CASTSHADOW 1\n",
                             "  *PROP_RECVSHADOW 1\n", "}\n"})
        out(text);
    std::cout << "\nASE_WRITE - Wrote " << lines << " text lines;\n";
    return 0;
}
