#include "converter/Ivcon.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The leading decimal integer of a word.
bool ivInteger(const std::string& word, int* value)
{
    const char* s = word.c_str();
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s)
        return false;
    *value = static_cast<int>(v);
    return true;
}

// The leading real number of a word, in fixed or exponent notation.
bool ivNumber(const std::string& word, double* value)
{
    const char* s = word.c_str();
    while (*s == ' ')
        ++s;
    const char* p = s;
    if (*p == '+' || *p == '-')
        ++p;
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9')))
        return false;
    char* end = nullptr;
    *value = std::strtod(s, &end);
    return end != s;
}

// Commas become blanks and every bracket a word of its own, while the line stays within
// 255 characters.
void ivSplitLine(const char* line, std::vector<std::string>& words)
{
    std::string text(line);
    for (char& c : text)
        if (c == ',')
            c = ' ';
    bool grow = true;
    for (std::size_t i = 0; i < text.size() && grow; ++i) {
        const char c = text[i];
        if (c == '[' || c == ']' || c == '{' || c == '}') {
            if (text.size() + 2 > 255) {
                grow = false;
                break;
            }
            text.insert(i + 1, 1, ' ');
            text.insert(i, 1, ' ');
            ++i;
        }
    }
    words.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !(text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r'))
            ++j;
        if (j > i)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
}

} // namespace

int Ivcon::iv_read(FILE* filein)
{
    int opening = 0;
    int closing = 0;
    int level = 0;
    std::strcpy(level_name[0], "Top");
    std::string word;
    std::string previous = " ";
    int pointBase = cor3_num;
    int slot = 0;
    int component = 0;
    int colorComponent = 0;
    int textureComponent = 0;
    double held[3] = {0.0, 0.0, 0.0};
    int normalTextureFace = face_num;
    int materialFace = face_num;
    int lineMaterial = line_num;
    int colorFace = 0;
    int propertyNormalFace = 0;
    int normals = 0;
    int textures = 0;
    int row = 0;
    int column = -1;
    int older = 0;
    int newer = 0;

    std::vector<std::string> words;
    const auto fatal = [&](const std::string& detail) {
        std::cout << "\nIV_READ - Fatal error!\n"
                  << detail << "\n";
        return 1;
    };
    const auto badData = [&](const char* prefix, const std::string& w) {
        ++bad_num;
        std::cout << prefix << w << "\n";
    };
    const auto is = [](const std::string& w, const char* keyword) { return s_eqi(w.c_str(), keyword); };

    while (std::fgets(input_line, sizeof input_line, filein)) {
        ++text_num;
        ivSplitLine(input_line, words);
        std::size_t next = 0;
        // The next word of the same line, consumed; empty when the line has none.
        const auto take = [&]() -> std::string { return next < words.size() ? words[next++] : std::string(); };

        bool skipLine = false;
        while (next < words.size() && !skipLine) {
            previous = word.empty() ? previous : word;
            word = words[next++];
            const bool firstWord = next == 1;

            if (text_num == 1 && firstWord) {
                if (!is(word, "#Inventor"))
                    return fatal("  The input file has a bad header.");
                ++comment_num;
                skipLine = true;
                continue;
            }
            if (word[0] == '#') {
                ++comment_num;
                skipLine = true;
                continue;
            }
            const bool open = word == "{" || word == "[";
            const bool close = word == "}" || word == "]";
            if (open) {
                ++opening;
                level = opening - closing;
                if (level > 9)
                    return fatal("  Nesting deeper than 9 levels on line " + std::to_string(text_num) + ".");
                std::strncpy(level_name[level], previous.c_str(), sizeof level_name[level] - 1);
                level_name[level][sizeof level_name[level] - 1] = '\0';
                if (debug)
                    std::cout << "Begin level: " << level_name[level] << "\n";
            } else if (close) {
                ++closing;
                if (closing > opening) {
                    std::cout << "\nIV_READ - Fatal error!\n"
                              << "  Extraneous right bracket on line " << text_num << ".\n"
                              << "  Currently processing field " << level_name[level] << "\n";
                    return 1;
                }
            }

            const char* name = level_name[level];
            const char* parent = level > 0 ? level_name[level - 1] : "";
            const auto closeLevel = [&] { level = opening - closing; };
            // One component of a tuple list: stored while the tuple count is below the limit;
            // the count advances after the last component.
            const auto component_put = [](array<array<double>>& target, int& count, int limit, int& at,
                                          int width, double value) {
                if (count < limit)
                    target[at][count] = value;
                if (++at == width) {
                    at = 0;
                    ++count;
                }
            };
            const auto binding = [&](char* target, std::size_t size, const char* what) -> bool {
                const std::string value = take();
                if (value.size() >= size) {
                    std::cout << "\nIV_READ - Fatal error!\n"
                              << "  The " << what << " on line " << text_num << " is longer than "
                              << size - 1 << " characters.\n";
                    return false;
                }
                std::strcpy(target, value.c_str());
                return true;
            };
            int v = 0;
            double x = 0.0;

            if (s_eqi(name, "BASECOLOR")) {
                if (close)
                    closeLevel();
                else if (!open && !is(word, "RGB"))
                    badData("Bad data ", word);
            } else if (s_eqi(name, "COORDINATE3") || s_eqi(name, "COORDINATE4")) {
                if (close)
                    closeLevel();
                else if (!open && !is(word, "POINT"))
                    badData(s_eqi(name, "COORDINATE3") ? "COORDINATE3: Bad data " : "COORDINATE4: Bad data ", word);
            } else if (s_eqi(name, "INDEXEDFACESET")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "COORDINDEX")) {
                    slot = 0;
                } else if (is(word, "TEXTURECOORDINDEX")) {
                    if (texture_num < 1) {
                        texture_num = 1;
                        std::strcpy(texture_name[0], "Texture_0000");
                    }
                } else if (!is(word, "MATERIALINDEX") && !is(word, "NORMALINDEX")) {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "INDEXEDLINESET")) {
                if (close)
                    closeLevel();
                else if (!open && !is(word, "COORDINDEX") && !is(word, "MATERIALINDEX"))
                    badData("Bad data ", word);
            } else if (s_eqi(name, "INDEXEDNURBSSURFACE")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "NUMUCONTROLPOINTS") || is(word, "NUMVCONTROLPOINTS")) {
                    const bool u = is(word, "NUMUCONTROLPOINTS");
                    if (ivInteger(take(), &v)) {
                        if (debug)
                            std::cout << (u ? "NU = " : "NV = ") << v << "\n";
                    } else {
                        ++bad_num;
                        if (u)
                            std::cout << "Bad data " << word << "\n";
                    }
                } else if (!is(word, "COORDINDEX") && !is(word, "UKNOTVECTOR") && !is(word, "VKNOTVECTOR")) {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "INDEXEDTRIANGLESTRIPSET")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "VERTEXPROPERTY")) {
                    const std::string following = take();
                    if (!following.empty())
                        word = following;
                } else if (is(word, "COORDINDEX")) {
                    slot = 0;
                } else if (is(word, "NORMALINDEX")) {
                    take();
                } else {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "INFO") || s_eqi(name, "LIGHTMODEL") || s_eqi(name, "MATERIAL") ||
                       s_eqi(name, "SEPARATOR")) {
                if (close)
                    closeLevel();
            } else if (s_eqi(name, "MATERIALBINDING")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "VALUE")) {
                    if (!binding(material_binding, sizeof material_binding, "material binding"))
                        return 1;
                } else if (!ivNumber(take(), &x)) {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "NORMALBINDING")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "VALUE")) {
                    if (!binding(normal_binding, sizeof normal_binding, "normal binding"))
                        return 1;
                } else if (!ivNumber(word, &x)) {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "TEXTURECOORDINATEBINDING")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "VALUE")) {
                    if (!binding(texture_binding, sizeof texture_binding, "texture binding"))
                        return 1;
                } else {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "MATRIXTRANSFORM")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "MATRIX")) {
                    row = 0;
                    column = -1;
                } else if (ivNumber(word, &x)) {
                    if (++column > 3) {
                        column = 0;
                        row = (row + 1) % 4;
                    }
                    transform_matrix[row][column] = x;
                }
            } else if (s_eqi(name, "SHAPEHINTS")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "CREASEANGLE")) {
                    if (!ivNumber(take(), &x))
                        badData("Bad data ", word);
                } else if (is(word, "FACETYPE") || is(word, "SHAPETYPE") || is(word, "VERTEXORDERING")) {
                    take();
                } else {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "TEXTURE2")) {
                if (close) {
                    closeLevel();
                    ++texture_num;
                } else if (open) {
                } else if (is(word, "FILENAME")) {
                    if (texture_num >= TEXTURE_MAX)
                        return fatal("  More than " + std::to_string(TEXTURE_MAX) + " textures on line " +
                                     std::to_string(text_num) + ".");
                    const std::string file = take();
                    int n = 0;
                    for (char c : file)
                        if (c != '"' && n < 255)
                            texture_name[texture_num][n++] = c;
                    texture_name[texture_num][n] = '\0';
                } else if (is(word, "MODEL") || is(word, "WRAPS") || is(word, "WRAPT")) {
                    take();
                }
            } else if (s_eqi(name, "TEXTURECOORDINATE2")) {
                if (close)
                    closeLevel();
                else if (!open && !is(word, "POINT"))
                    badData("TEXTURECOORDINATE2: Bad data ", word);
            } else if (s_eqi(name, "VERTEXPROPERTY")) {
                if (close) {
                    closeLevel();
                } else if (open) {
                } else if (is(word, "NORMAL")) {
                    component = 0;
                } else if (is(word, "MATERIALBINDING") || is(word, "NORMALBINDING")) {
                    take();
                } else if (!is(word, "VERTEX")) {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "UKNOTVECTOR") || s_eqi(name, "VKNOTVECTOR")) {
                if (word == "]")
                    closeLevel();
            } else if (s_eqi(name, "COORDINDEX")) {
                if (word == "[") {
                    slot = 0;
                } else if (word == "]") {
                    closeLevel();
                } else if (s_eqi(parent, "INDEXEDFACESET")) {
                    if (ivInteger(word, &v)) {
                        if (v == -1) {
                            ++face_num;
                            slot = 0;
                        } else {
                            if (v < -1 || pointBase + static_cast<long long>(v) < 0 || pointBase + static_cast<long long>(v) > 2147483647LL)
                                return fatal("  Face on line " + std::to_string(text_num) +
                                             " uses point number " + std::to_string(v) + ".");
                            if (face_num < FACE_MAX) {
                                if (slot == 0)
                                    face_order[face_num] = 0;
                                ++face_order[face_num];
                                if (slot < ORDER_MAX)
                                    face[slot][face_num] = pointBase + v;
                            }
                            ++slot;
                        }
                    }
                } else if (s_eqi(parent, "INDEXEDLINESET")) {
                    if (!ivInteger(word, &v) || v < -1 || pointBase + static_cast<long long>(v) > 2147483647LL) {
                        ++bad_num;
                    } else {
                        if (line_num < LINES_MAX)
                            line_index[line_num] = v == -1 ? -1 : pointBase + v;
                        ++line_num;
                    }
                } else if (s_eqi(parent, "INDEXEDTRIANGLESTRIPSET")) {
                    if (ivInteger(word, &v)) {
                        if (v == -1) {
                            slot = 0;
                        } else {
                            if (v < -1 || pointBase + static_cast<long long>(v) < 0 || pointBase + static_cast<long long>(v) > 2147483647LL)
                                return fatal("  Strip on line " + std::to_string(text_num) +
                                             " uses point number " + std::to_string(v) + ".");
                            const int p = pointBase + v;
                            const int second = older;
                            older = newer;
                            newer = p;
                            const bool stored = face_num < FACE_MAX;
                            if (stored) {
                                if (slot == 0) {
                                    face[0][face_num] = p;
                                    face_order[face_num] = 3;
                                } else if (slot == 1) {
                                    face[1][face_num] = p;
                                } else if (slot == 2) {
                                    face[2][face_num] = p;
                                } else {
                                    face_order[face_num] = 3;
                                    if (slot % 2 == 1) {
                                        face[0][face_num] = p;
                                        face[1][face_num] = older;
                                        face[2][face_num] = second;
                                    } else {
                                        face[0][face_num] = second;
                                        face[1][face_num] = older;
                                        face[2][face_num] = p;
                                    }
                                }
                            }
                            if (slot >= 2) {
                                if (stored && second >= 0 && second < normals)
                                    for (int c = 0; c < 3; ++c)
                                        face_normal[c][face_num] = normal_temp[c][second];
                                ++face_num;
                            }
                            ++slot;
                        }
                    }
                }
            } else if (s_eqi(name, "MATERIALINDEX")) {
                if (word == "[") {
                    slot = 0;
                } else if (word == "]") {
                    closeLevel();
                } else if (!ivInteger(word, &v)) {
                    badData("Bad data ", word);
                } else if (s_eqi(parent, "INDEXEDFACESET")) {
                    if (v == -1) {
                        ++materialFace;
                        slot = 0;
                    } else if (materialFace < FACE_MAX) {
                        if (slot < ORDER_MAX)
                            vertex_material[slot][materialFace] = v;
                        ++slot;
                    }
                } else if (s_eqi(parent, "INDEXEDLINESET")) {
                    if (lineMaterial < LINES_MAX) {
                        line_material[lineMaterial] = v;
                        ++lineMaterial;
                    }
                }
            } else if (s_eqi(name, "NORMALINDEX")) {
                if (s_eqi(parent, "INDEXEDTRIANGLESTRIPSET")) {
                    // Strip normal indices are read and not used.
                } else if (word == "[") {
                    slot = 0;
                } else if (word == "]") {
                    closeLevel();
                } else if (!ivInteger(word, &v)) {
                    badData("Bad data ", word);
                } else if (v == -1) {
                    ++normalTextureFace;
                    slot = 0;
                } else {
                    if (v < 0 || v >= normals)
                        return fatal("  Normal index " + std::to_string(v) + " on line " + std::to_string(text_num) +
                                     " names no normal vector; " + std::to_string(normals) + " were given.");
                    if (normalTextureFace < FACE_MAX) {
                        if (slot < ORDER_MAX)
                            for (int c = 0; c < 3; ++c)
                                vertex_normal[c][slot][normalTextureFace] = normal_temp[c][v];
                        ++slot;
                    }
                }
            } else if (s_eqi(name, "TEXTURECOORDINDEX")) {
                if (word == "[") {
                    slot = 0;
                    normalTextureFace = 0;
                } else if (word == "]") {
                    closeLevel();
                } else if (!ivInteger(word, &v)) {
                    badData("Bad data ", word);
                } else if (v == -1) {
                    slot = 0;
                } else {
                    if (v < 0 || v >= textures)
                        return fatal("  Texture coordinate index " + std::to_string(v) + " on line " +
                                     std::to_string(text_num) + " names no texture coordinate; " +
                                     std::to_string(textures) + " were given.");
                    if (normalTextureFace < FACE_MAX) {
                        if (slot < ORDER_MAX)
                            for (int c = 0; c < 2; ++c)
                                vertex_tex_uv[c][slot][normalTextureFace] = texture_temp[c][v];
                        ++slot;
                        if (slot >= face_order.peek(normalTextureFace)) {
                            slot = 0;
                            ++normalTextureFace;
                        }
                    }
                }
            } else if (s_eqi(name, "POINT")) {
                if (s_eqi(parent, "COORDINATE3")) {
                    if (word == "[") {
                        component = 0;
                        pointBase = cor3_num;
                    } else if (word == "]") {
                        closeLevel();
                    } else if (ivNumber(word, &x)) {
                        if (cor3_num < COR3_MAX)
                            held[component] = x;
                        if (++component == 3) {
                            component = 0;
                            double image[3];
                            tmat_mxp(transform_matrix, held, image);
                            if (cor3_num < COR3_MAX)
                                for (int c = 0; c < 3; ++c)
                                    cor3[c][cor3_num] = image[c];
                            ++cor3_num;
                        }
                    } else {
                        ++bad_num;
                        skipLine = true;
                    }
                } else if (s_eqi(parent, "TEXTURECOORDINATE2")) {
                    if (word == "[") {
                        textureComponent = 0;
                        textures = 0;
                    } else if (word == "]") {
                        closeLevel();
                    } else if (ivNumber(word, &x)) {
                        component_put(texture_temp, textures, 2147483647, textureComponent, 2, x);
                    } else {
                        std::cout << "TextureCoordinate2 { Point [: Bad data\n";
                        ++bad_num;
                        skipLine = true;
                    }
                }
            } else if (s_eqi(name, "VERTEX")) {
                if (s_eqi(parent, "VERTEXPROPERTY")) {
                    if (word == "[") {
                        component = 0;
                        pointBase = cor3_num;
                    } else if (word == "]") {
                        closeLevel();
                    } else if (ivNumber(word, &x)) {
                        component_put(cor3, cor3_num, COR3_MAX, component, 3, x);
                    } else {
                        badData("Bad data ", word);
                    }
                }
            } else if (s_eqi(name, "NORMAL")) {
                if (s_eqi(parent, "VERTEXPROPERTY")) {
                    if (word == "[") {
                        component = 0;
                    } else if (word == "]") {
                        closeLevel();
                    } else if (ivNumber(word, &x)) {
                        component_put(face_normal, propertyNormalFace, FACE_MAX, component, 3, x);
                    }
                } else if (word == "{") {
                    component = 0;
                } else if (word == "}") {
                    closeLevel();
                } else if (is(word, "VECTOR")) {
                } else if (ivNumber(word, &x)) {
                    component = (component + 1) % 3;
                } else if (word != "[" && word != "]") {
                    badData("Bad data ", word);
                }
            } else if (s_eqi(name, "VECTOR")) {
                if (word == "[") {
                } else if (word == "]") {
                    closeLevel();
                } else if (s_eqi(parent, "NORMAL")) {
                    if (ivNumber(word, &x)) {
                        component_put(normal_temp, normals, 100000000, component, 3, x);
                    } else {
                        badData("NORMAL VECTOR: bad data ", word);
                    }
                }
            } else if (s_eqi(name, "RGB")) {
                if (s_eqi(parent, "BASECOLOR")) {
                    if (word == "[") {
                        colorComponent = 0;
                    } else if (word == "]") {
                        closeLevel();
                    } else if (ivNumber(word, &x)) {
                        component_put(color_rgb, color_num, COLOR_MAX, colorComponent, 3, x);
                    } else {
                        badData("Bad data ", word);
                    }
                } else {
                    std::cout << "HALSBAND DES TODES!\n";
                    if (word == "[") {
                        colorComponent = 0;
                        slot = 0;
                    } else if (word == "]") {
                        closeLevel();
                    } else if (ivNumber(word, &x)) {
                        if (colorFace < FACE_MAX && slot < ORDER_MAX)
                            vertex_rgb[colorComponent][slot][colorFace] = x;
                        if (++colorComponent == 3) {
                            ++color_num;
                            colorComponent = 0;
                            ++slot;
                            if (slot >= face_order.peek(colorFace)) {
                                ++colorFace;
                                slot = 0;
                            }
                        }
                    } else {
                        badData("Bad data ", word);
                    }
                }
            }
        }
    }
    tmat_init(transform_matrix);
    return 0;
}

int Ivcon::iv_write(FILE* fileout)
{
    long long lines = 0;
    const auto line = [&](const char* text) {
        std::fputs(text, fileout);
        std::fputc('\n', fileout);
        ++lines;
    };
    const auto lines_of = [&](std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            line(text);
    };
    // Items " %d," after seven blanks; a row ends after -1 (by `breaks`), ten items and the last.
    const auto items = [&](array<int>& values, array<int>& breaks, int count) {
        int inRow = 0;
        for (int i = 0; i < count; ++i) {
            if (inRow == 0)
                std::fputs("       ", fileout);
            std::fprintf(fileout, " %d,", values[i]);
            ++inRow;
            if (breaks[i] == -1 || inRow == 10 || i == count - 1) {
                std::fputc('\n', fileout);
                ++lines;
                inRow = 0;
            }
        }
    };

    lines_of({"#Inventor V2.0 ascii", "", "Separator {", "  Info {"});
    std::fprintf(fileout, "    string \"%s generated by IVCON.\"\n", output_file_name);
    std::fprintf(fileout, "    string \"Original data in file %s.\"\n", input_file_name);
    lines += 2;
    lines_of({"  }", "  Separator {", "    LightModel {", "      model PHONG", "    }",
              "    MatrixTransform { matrix"});
    for (const auto& r : transform_matrix) {
        std::fprintf(fileout, "      %lf %lf %lf %lf\n", r[0], r[1], r[2], r[3]);
        ++lines;
    }
    lines_of({"    }", "    Material {", "      ambientColor  0.2 0.2 0.2", "      diffuseColor  0.8 0.8 0.8",
              "      emissiveColor 0.0 0.0 0.0", "      specularColor 0.0 0.0 0.0", "      shininess     0.2",
              "      transparency  0.0", "    }", "    MaterialBinding {", "      value PER_VERTEX_INDEXED",
              "    }", "    NormalBinding {", "      value PER_VERTEX_INDEXED", "    }"});
    if (texture_num > 0) {
        line("    Texture2 {");
        std::fprintf(fileout, "      filename \"%s\"\n", texture_name[0]);
        ++lines;
        lines_of({"      wrapS       REPEAT", "      wrapT       REPEAT", "      model       MODULATE",
                  "      blendColor  0.0 0.0 0.0", "    }"});
    }
    lines_of({"    TextureCoordinateBinding {", "      value PER_VERTEX_INDEXED", "    }", "    ShapeHints {",
              "      vertexOrdering COUNTERCLOCKWISE", "      shapeType UNKNOWN_SHAPE_TYPE",
              "      faceType CONVEX", "      creaseAngle 6.28319", "    }", "    Coordinate3 {",
              "      point ["});
    for (int j = 0; j < cor3_num; ++j)
        std::fprintf(fileout, "        %lf %lf %lf,\n", cor3[0][j], cor3[1][j], cor3[2][j]);
    lines += cor3_num;
    lines_of({"      ]", "    }", "    TextureCoordinate2 {", "      point ["});
    for (int i = 0; i < face_num; ++i) {
        for (int k = 0; k < face_order[i]; ++k) {
            std::fprintf(fileout, "        %lf %lf,\n", vertex_tex_uv[0][k][i], vertex_tex_uv[1][k][i]);
            ++lines;
        }
    }
    lines_of({"      ]", "    }"});
    if (color_num > 0) {
        lines_of({"    BaseColor {", "      rgb ["});
        for (int j = 0; j < color_num && j < COLOR_MAX; ++j) {
            std::fprintf(fileout, "        %lf %lf %lf,\n", color_rgb[0][j], color_rgb[1][j], color_rgb[2][j]);
            ++lines;
        }
        lines_of({"      ]", "    }"});
    }
    if (face_num > 0) {
        lines_of({"    Normal { ", "      vector ["});
        for (int j = 0; j < cor3_num; ++j)
            std::fprintf(fileout, "        %lf %lf %lf,\n", cor3_normal[0][j], cor3_normal[1][j], cor3_normal[2][j]);
        lines += cor3_num;
        lines_of({"      ]", "    }"});
    }
    if (line_num > 0) {
        lines_of({"    IndexedLineSet {", "      coordIndex ["});
        items(line_index, line_index, line_num);
        lines_of({"      ]", "      materialIndex ["});
        items(line_material, line_material, line_num);
        lines_of({"      ]", "    }"});
    }
    if (face_num > 0) {
        line("    IndexedFaceSet {");
        const auto faceLists = [&](const char* opening, auto value) {
            line(opening);
            for (int i = 0; i < face_num; ++i) {
                std::fputs("       ", fileout);
                for (int k = 0; k < face_order[i]; ++k)
                    std::fprintf(fileout, " %d,", value(i, k));
                std::fputs(" -1,\n", fileout);
                ++lines;
            }
            line("      ]");
        };
        faceLists("      coordIndex [", [&](int i, int k) { return face[k][i]; });
        faceLists("      normalIndex [", [&](int i, int k) { return face[k][i]; });
        faceLists("      materialIndex [", [&](int i, int k) { return vertex_material[k][i]; });
        int running = 0;
        faceLists("      textureCoordIndex [", [&](int, int) { return running++; });
        line("    }");
    }
    lines_of({"  }", "}"});
    std::cout << "\nIV_WRITE - Wrote " << lines << " text lines;\n";
    return 0;
}
