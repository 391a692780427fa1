#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// DXF text (group-code line, value line; lines end in CR LF) written to and scanned from
// streams, and colours converted between RGB and AutoCAD colour index numbers.
class AutocadUtil {
public:
    AutocadUtil() = delete;

    // --- writing ---
    static void createHeader(std::ostream& out);
    static void createFooter(std::ostream& out);
    static void startPolyline(std::ostream& out, std::string layer, std::string lineType,
                              double width, long colour, bool is3D, std::string extra,
                              bool closed);
    // Switches the stream to fixed notation with 15 decimals for the rest of its life.
    static void addVertex(std::ostream& out, std::string layer, double x, double y, double z,
                          bool is3D, std::string extra);
    // Short forms for plot writers with binary files: lines end in a line feed alone, doubles
    // take the stream's current format, and there is no extra text or closed flag.
    static void startPolyline(std::ostream& out, const std::string& layer,
                              const std::string& lineType, double width, int32_t colour, bool is3D);
    static void addVertex(std::ostream& out, const std::string& layer, double x, double y,
                          double z, bool is3D);
    static void endPolyline(std::ostream& out);
    static void writeText(std::ostream& out, std::string layer, double x, double y, double z,
                          double rotation, double height, long colour, std::string style,
                          long horizontal, long vertical, std::string text);
    static void header3DFace(std::ostream& out, std::string layer, long colour);
    static void headerSolid(std::ostream& out, std::string layer, long colour);
    static void addTriangle(std::ostream& out, double x0, double y0, double z0, double x1,
                            double y1, double z1, double x2, double y2, double z2);

    // The line-type name of a code (0 "LINE_SOLID" to 6 "LINE_LONG_DASH"; "" for others)
    // and the code of a name (-1 for others).
    static std::string lineTypeName(int code);
    static int lineTypeCode(const std::string& name);

    // --- colours ---
    static long autocadToColorRef(long colour);
    static void autocadToRGB(long colour, int* red, int* green, int* blue);
    static long rgbToAutocad(uint16_t red, uint16_t green, uint16_t blue);

    // --- reading ---
    static bool getNextPolyline(std::istream& in, std::string* kind);
    static bool getNextPoint(std::istream& in);
    static bool getNextPolyfaceMesh(std::istream& in);
    static bool getNextPolyfaceLineMesh(std::istream& in);
    static void getPolylineProperties(std::istream& in, std::string* layer, std::string* lineType,
                                      int* colour, std::string* comment, double* elevation);
    static bool getVertex(std::istream& in, double* x, double* y, double* z, std::string* comment,
                          std::string* kind);
    static bool getVertexPolyline(std::istream& in, double* x, double* y, double* z,
                                  std::string* comment, std::string* kind);
    static bool getVertexLWPolyline(std::istream& in, double* x, double* y, double* z,
                                    std::string* comment);
    static bool getVertexLine(std::istream& in, double* x, double* y, double* z,
                              std::string* comment);
    static bool getVertexPoint(std::istream& in, double* x, double* y, double* z);
    // Both mesh readers append corners (x, y, z) and triangles (three 1-based indices,
    // negative for an invisible edge; a four-cornered face gives two triangles). They
    // return false when a value held no number: that mesh ends there, keeping what was
    // appended before.
    static bool getPolyFaceMesh(std::istream& in, std::vector<double>* coordinates,
                                std::vector<int32_t>* indices);
    static bool getPolyFaceLineMesh(std::istream& in, std::vector<double>* coordinates,
                                    std::vector<int32_t>* indices);

protected:
    static void addFontInHeader(std::ostream& out, std::string style, std::string font);
    static int32_t getLineCode(const std::string& line);
};
