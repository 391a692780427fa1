#include "converter/Ivcon.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct HrcLevel {
    const char* name;
    bool passesIndices;               // words beginning with "[" are passed over
    const char* badText;
    std::vector<const char*> lineEnders;  // accepted words that end the line
};

const HrcLevel kHrcLevels[] = {
    {"controlpoints", true, "CONTROLPOINTS: Bad data ", {}},
    {"edges", true, "EDGES: Bad data ", {}},
    {"material", true, "MATERIAL: Bad data ",
     {"ambient", "coc", "exponent", "glow", "reflectivity", "refracindex", "specular", "type"}},
    {"mesh", false, "MESH: Bad data ", {"discontinuity", "edges", "flag", "polygons", "vertices"}},
    {"model", false, "MODEL: Bad data ",
     {"material", "mesh", "name", "patch", "rotation", "scaling", "spline", "texture", "translation"}},
    {"nodes", true, "NODES: Bad data ", {}},
    {"patch", false, "PATCH: Bad data ",
     {"approx_type", "controlpoints", "curv_u", "curv_v", "recmin", "recmax", "recursion", "spacial",
      "taggedpoints", "ucurve", "ustep", "utension", "utype", "vclose", "vcurve", "viewdep", "vpoint",
      "vstep", "vtension", "vtype"}},
    {"polygons", true, "POLYGONS: Bad data ", {}},
    {"spline", false, "SPLINE: Bad data ", {"controlpoints", "name", "nbKeys", "step", "tension", "type"}},
    {"taggedpoints", true, "TAGGEDPOINTS: Bad data ", {"tagged"}},
    {"texture", true, "TEXTURE: Bad data ",
     {"ambient", "anim", "blending", "diffuse", "effect", "glbname", "method", "offset", "pixelinterp",
      "reflect", "reflmap", "repeat", "rotation", "roughness", "scaling", "specular", "transp",
      "txtsup_rot", "txtsup_scal", "txtsup_trans"}},
    {"vertices", true, "VERTICES: Bad data ", {}},
};

bool hrcReals(const std::vector<std::string>& words, std::size_t from, int n, double* v)
{
    for (int k = 0; k < n; ++k) {
        v[k] = 0.0;
        if (from + k >= words.size())
            return false;
        char* end = nullptr;
        v[k] = std::strtod(words[from + k].c_str(), &end);
        if (end == words[from + k].c_str())
            return false;
    }
    return true;
}

bool hrcInt(const std::vector<std::string>& words, std::size_t at, long* v)
{
    *v = 0;
    if (at >= words.size())
        return false;
    char* end = nullptr;
    *v = std::strtol(words[at].c_str(), &end, 10);
    return end != words[at].c_str();
}

} // namespace

// Keywords are matched without regard to case, so that the files this writer produces
// ("refracIndex", "pixelInterp", "reflMap", texture blocks in the model) read back.
int Ivcon::hrc_read(FILE* filein)
{
    int opens = 0;
    int closes = 0;
    int level = 0;
    int slot = 0;
    const int base = cor3_num;
    std::string previous = " ";
    std::strcpy(level_name[0], "Top");
    std::vector<std::string> words;

    const auto lineItem = [this](int index, int material) {
        if (line_num < LINES_MAX) {
            line_index[line_num] = index;
            line_material[line_num] = material;
        }
        ++line_num;
    };
    const auto fatal = [this](const std::string& detail) {
        std::cout << "\nHRC_READ - Fatal error!\n"
                  << "  " << detail << " on line " << text_num << ".\n";
        return 1;
    };

    while (line_read(filein)) {
        ++text_num;
        words.clear();
        for (const char* s = input_line; *s;) {
            while (*s == ' ' || *s == '\t')
                ++s;
            const char* e = s;
            while (*e && *e != ' ' && *e != '\t')
                ++e;
            if (e > s)
                words.emplace_back(s, e);
            s = e;
        }
        if (text_num == 1) {
            if (words.empty())
                continue;
            if (words[0] != "HRCH:") {
                std::cout << "\nHRC_READ - Fatal error!\n"
                          << "  The input file has a bad header.\n";
                return 1;
            }
            ++comment_num;
            continue;
        }

        for (std::size_t w = 0; w < words.size(); ++w) {
            const std::string& word = words[w];
            bool endLine = false;
            if (word == "{") {
                ++opens;
                level = opens - closes;
                if (level > 9)
                    return fatal("Blocks are nested deeper than 9 levels");
                std::strncpy(level_name[level], previous.c_str(), sizeof level_name[level] - 1);
                level_name[level][sizeof level_name[level] - 1] = '\0';
                if (debug)
                    std::cout << "New level: " << level_name[level] << "\n";
            } else if (word == "}") {
                ++closes;
                if (closes > opens) {
                    std::cout << "\nHRC_READ - Fatal error!\n"
                              << "  Extraneous right bracket on line " << text_num << ".\n"
                              << "  Processing field " << level_name[level] << "\n";
                    return 1;
                }
            }

            const HrcLevel* handler = nullptr;
            for (const HrcLevel& l : kHrcLevels)
                if (s_eqi(level_name[level], l.name))
                    handler = &l;
            const auto is = [&](const char* keyword) { return s_eqi(word.c_str(), keyword); };

            if (!handler) {
                // Levels without a handler pass over every word.
            } else if (word == "}") {
                if (s_eqi(handler->name, "controlpoints"))
                    lineItem(-1, -1);
                level = opens - closes;
            } else if (handler->passesIndices && word[0] == '[') {
            } else if (word == "{") {
                if (s_eqi(handler->name, "material")) {
                    if (material_num >= MATERIAL_MAX)
                        return fatal("More than " + std::to_string(MATERIAL_MAX) + " materials");
                    ++material_num;
                } else if (s_eqi(handler->name, "texture")) {
                    if (texture_num >= TEXTURE_MAX)
                        return fatal("More than " + std::to_string(TEXTURE_MAX) + " textures");
                    ++texture_num;
                } else if (s_eqi(handler->name, "nodes")) {
                    if (face_num < FACE_MAX)
                        face_order[face_num] = 0;
                    ++face_num;
                    slot = 0;
                }
            } else {
                bool accepted = false;
                for (const char* ender : handler->lineEnders)
                    if (is(ender))
                        accepted = endLine = true;
                const std::string name = handler->name;
                double v[4];
                long n = 0;
                if (accepted) {
                } else if (name == "controlpoints" && is("position")) {
                    hrcReals(words, w + 1, 3, v);
                    lineItem(point_merge_or_add(v[0], v[1], v[2]), 0);
                    accepted = endLine = true;
                } else if (name == "edges" && is("vertices")) {
                    long b = 0;
                    hrcInt(words, w + 1, &n);
                    hrcInt(words, w + 2, &b);
                    if (n + base < 0 || b + base < 0)
                        return fatal("An edge uses a point number below 0");
                    lineItem(static_cast<int>(n + base), 0);
                    lineItem(static_cast<int>(b + base), 0);
                    lineItem(-1, -1);
                    accepted = endLine = true;
                } else if ((name == "material" || name == "texture") && is("name")) {
                    // The value counts as the word processed last.
                    const std::string value = w + 1 < words.size() ? words[w + 1] : std::string();
                    const bool material = name == "material";
                    const int count = material ? material_num : texture_num;
                    char* target = count < 1 ? nullptr : material ? material_name[count - 1] : texture_name[count - 1];
                    if (target) {
                        std::strncpy(target, value.c_str(), 255);
                        target[255] = '\0';
                    }
                    previous = value;
                    ++w;
                    continue;
                } else if (name == "material" && (is("diffuse") || is("transparency"))) {
                    const int m = material_num - 1;
                    if (m >= 0 && is("diffuse")) {
                        hrcReals(words, w + 1, 3, v);
                        for (int c = 0; c < 3; ++c)
                            material_rgba[c][m] = v[c];
                    } else if (m >= 0) {
                        hrcReals(words, w + 1, 1, v);
                        material_rgba[3][m] = 1.0 - v[0];
                    }
                    accepted = endLine = true;
                } else if (name == "nodes" && is("vertex")) {
                    hrcInt(words, w + 1, &n);
                    if (n < 0)
                        return fatal("A polygon uses point number " + std::to_string(n));
                    const int i = face_num - 1;
                    if (slot < ORDER_MAX && i >= 0 && i < FACE_MAX) {
                        face[slot][i] = static_cast<int>(n);
                        ++face_order[i];
                    }
                    ++slot;
                    accepted = endLine = true;
                } else if (name == "nodes" && (is("normal") || is("uvTexture"))) {
                    const bool normal = is("normal");
                    hrcReals(words, w + 1, normal ? 3 : 2, v);
                    const int i = face_num - 1;
                    const int k = slot - 1;
                    if (k >= 0 && k < ORDER_MAX && i >= 0 && i < FACE_MAX) {
                        if (normal)
                            for (int c = 0; c < 3; ++c)
                                vertex_normal[c][k][i] = v[c];
                        else
                            for (int c = 0; c < 2; ++c)
                                vertex_tex_uv[c][k][i] = v[c];
                    }
                    accepted = endLine = true;
                } else if (name == "nodes" && is("vertexColor")) {
                    accepted = endLine = true;
                } else if (name == "polygons" && is("material")) {
                    hrcInt(words, w + 1, &n);
                    const int i = face_num - 1;
                    if (i >= 0 && i < FACE_MAX)
                        for (int k = 0; k < ORDER_MAX; ++k)
                            vertex_material[k][i] = static_cast<int>(n);
                    accepted = endLine = true;
                } else if (name == "polygons" && is("nodes")) {
                    ++w;  // the vertex count
                    accepted = true;
                } else if (name == "vertices" && is("position")) {
                    hrcReals(words, w + 1, 3, v);
                    if (cor3_num < COR3_MAX)
                        for (int c = 0; c < 3; ++c)
                            cor3[c][cor3_num] = v[c];
                    ++cor3_num;
                    accepted = endLine = true;
                }
                if (!accepted) {
                    ++bad_num;
                    std::cout << handler->badText << word << "\n";
                    return 1;
                }
            }
            previous = word;
            if (endLine)
                break;
        }
    }

    for (int i = 0; i < line_num && i < LINES_MAX; ++i) {
        if (line_index[i] == -1)
            line_material[i] = -1;
        else if (line_material[i] == -1)
            line_material[i] = 0;
    }
    return 0;
}

int Ivcon::hrc_write(FILE* fileout)
{
    long long lines = 0;
    const auto out = [&](const char* format, auto... values) {
        std::fprintf(fileout, format, values...);
        std::fputc('\n', fileout);
        ++lines;
    };
    out("HRCH: Softimage 4D Creative Environment v3.00");
    out("");
    out("");
    out("model");
    out("{");
    out("  name         \"%s\"", object_name);
    out("  scaling      1.000 1.000 1.000");
    out("  rotation     0.000 0.000 0.000");
    out("  translation  0.000 0.000 0.000");
    if (face_num >= 1) {
        out("");
        out("  mesh");
        out("  {");
        out("    flag    ( PROCESS )");
        out("    discontinuity  60.000");
        if (cor3_num >= 1) {
            out("");
            out("    vertices %d", cor3_num);
            out("    {");
            for (int j = 0; j < cor3_num; ++j)
                out("      [%d] position %lf %lf %lf", j, cor3[0][j], cor3[1][j], cor3[2][j]);
            out("    }");
        }
        out("");
        out("    polygons %d", face_num);
        out("    {");
        for (int i = 0; i < face_num; ++i) {
            out("      [%d] nodes %d", i, face_order[i]);
            out("      {");
            for (int k = 0; k < face_order[i]; ++k) {
                out("        [%d] vertex %d", k, face[k][i]);
                out("            normal %lf %lf %lf", vertex_normal[0][k][i], vertex_normal[1][k][i],
                    vertex_normal[2][k][i]);
                out("            uvTexture  %lf %lf", vertex_tex_uv[0][k][i], vertex_tex_uv[1][k][i]);
                out("            vertexColor  255 178 178 178");
            }
            out("      }");
            out("      material %d", face_material[i]);
        }
        out("    }");
        out("  }");
    }

    int spline = 0;
    for (int i = 0; i < line_num;) {
        if (line_index[i] == -1) {
            ++i;
            continue;
        }
        int end = i;
        while (end < line_num && line_index[end] != -1)
            ++end;
        ++spline;
        out("");
        out("  spline");
        out("  {");
        out("    name     \"spl%d\"", spline);
        out("    type     LINEAR");
        out("    nbKeys   %d", end - i);
        out("    tension  0.000");
        out("    step     1");
        out("");
        out("    controlpoints");
        out("    {");
        for (int k = i; k < end; ++k) {
            const int j = line_index[k];
            out("      [%d] position %lf %lf %lf", k - i, cor3[0][j], cor3[1][j], cor3[2][j]);
        }
        out("    }");
        out("  }");
        i = end;
    }

    for (int m = 0; m < material_num && m < MATERIAL_MAX; ++m) {
        const double r = material_rgba[0][m];
        const double g = material_rgba[1][m];
        const double b = material_rgba[2][m];
        out("  material [%d]", m);
        out("  {");
        out("    name           \"%s\"", material_name[m]);
        out("    type           PHONG");
        out("    ambient        %lf %lf %lf", r, g, b);
        out("    diffuse        %lf %lf %lf", r, g, b);
        out("    specular       %lf %lf %lf", r, g, b);
        out("    exponent      50.0");
        out("    reflectivity   0.0");
        out("    transparency   %lf", 1.0 - material_rgba[3][m]);
        out("    refracIndex    1.0");
        out("    glow           0");
        out("    coc            0.0");
        out("  }");
    }
    for (int t = 0; t < texture_num && t < TEXTURE_MAX; ++t) {
        out("  texture [%d]", t);
        out("  {");
        out("    name           \"%s\"", texture_name[t]);
        for (const char* text :
             {"    glbname        \"t2d1\"", "    anim           STATIC", "    method         XY",
              "    repeat         1 1", "    scaling        1.000  1.000", "    offset         0.000  0.000",
              "    pixelInterp", "    effect         INTENSITY", "    blending       1.000",
              "    ambient        0.977", "    diffuse        1.000", "    specular       0.966",
              "    reflect        0.000", "    transp         0.000", "    roughness      0.000",
              "    reflMap        1.000", "    rotation       0.000", "    txtsup_rot     0.000  0.000  0.000",
              "    txtsup_trans   0.000  0.000  0.000", "    txtsup_scal    1.000  1.000  1.000"})
            out("%s", text);
        out("  }");
    }
    out("}");
    std::cout << "\nHRC_WRITE - Wrote " << lines << " text lines.\n";
    return 0;
}
