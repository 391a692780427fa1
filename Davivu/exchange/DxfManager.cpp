#include "exchange/DxfManager.h"

#include "exchange/AutocadUtil.h"
#include "exchange/CadDxfObject.h"
#include "polygons/KelPolyLine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

const char* const kMarker = "<Moravel Object>";
constexpr size_t kMarkerLength = 16;

// A text value on one line: line breaks become blanks.
std::string dxfOneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string dxfGeneral(double v, int digits)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

// One marked comment group; lines end in CR LF unless last.
void dxfMarked(std::string* out, const char* tag, const std::string& value, bool last = false)
{
    *out += "999\r\n";
    *out += kMarker;
    *out += tag;
    *out += value;
    if (!last)
        *out += "\r\n";
}

// The marked lines of a comment text as (tag, value) pairs; false when none.
template <class OnTag>
bool dxfEachMarked(const std::string& text, OnTag onTag)
{
    bool found = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < kMarkerLength || line.find(kMarker) == std::string::npos)
            continue;
        found = true;
        const std::string rest = line.substr(kMarkerLength);
        const size_t close = rest.find('>');
        if (close == std::string::npos)
            continue;
        onTag(rest.substr(0, close + 1), rest.substr(close + 1));
    }
    return found;
}

double dxfRealOf(const std::string& v) { return std::strtod(v.c_str(), nullptr); }
int32_t dxfIntOf(const std::string& v) { return static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10)); }

std::string dxfFirstWord(const std::string& v)
{
    std::istringstream words(v);
    std::string w;
    words >> w;
    return w;
}

// Appends one coordinate list and one index list per mesh that next finds.
void dxfReadMeshes(const std::string& fileName, bool (*next)(std::istream&),
                   bool (*read)(std::istream&, std::vector<double>*, std::vector<int32_t>*),
                   std::vector<std::vector<double>>& coordinates,
                   std::vector<std::vector<int32_t>>& indices)
{
    std::ifstream in(fileName);
    if (!in)
        return;
    while (next(in)) {
        std::vector<double> c;
        std::vector<int32_t> i;
        read(in, &c, &i);
        coordinates.push_back(std::move(c));
        indices.push_back(std::move(i));
    }
}

} // namespace

std::string DxfManager::getObjectInformation(const CadDxfObject& object) const
{
    std::string out;
    dxfMarked(&out, "<TAG>", dxfOneLine(object.getTag()));
    dxfMarked(&out, "<Comment>", dxfOneLine(object.getComment()));
    dxfMarked(&out, "<thickback>", dxfGeneral(object.getThickBack(), 6));
    dxfMarked(&out, "<thickfront>", dxfGeneral(object.getThickFront(), 6));
    dxfMarked(&out, "<linkName>", dxfOneLine(object.getLinkName()));
    dxfMarked(&out, "<linkPrevious>", dxfOneLine(object.getLinkPrevious()));
    dxfMarked(&out, "<linkNext>", dxfOneLine(object.getLinkNext()), true);
    return out;
}

std::string DxfManager::getPointInformation(int i, const CadDxfObject& object, int32_t key,
                                            bool useRealCoordinate) const
{
    bool exact = false;
    double x = 0, y = 0, z = 0, posA = -1, posB = -1;
    int32_t typeA = -1, typeB = -1, classA = -1, classB = -1;
    std::string objectA, objectB;
    object.getSnapInformation(i, &exact, &x, &y, &z, &typeA, &typeB, &classA, &classB, &objectA,
                              &objectB, &posA, &posB);
    std::string out;
    dxfMarked(&out, "<useExact>", exact ? "1" : "0");
    dxfMarked(&out, "<x>", dxfGeneral(x, 15));
    dxfMarked(&out, "<y>", dxfGeneral(y, 15));
    dxfMarked(&out, "<z>", dxfGeneral(z, 15));
    dxfMarked(&out, "<tagTypeA>", std::to_string(typeA));
    dxfMarked(&out, "<tagTypeB>", std::to_string(typeB));
    dxfMarked(&out, "<tagClassA>", std::to_string(classA));
    dxfMarked(&out, "<tagClassB>", std::to_string(classB));
    dxfMarked(&out, "<tagObjectA>", dxfOneLine(objectA));
    dxfMarked(&out, "<tagObjectB>", dxfOneLine(objectB));
    dxfMarked(&out, "<tagPosA>", dxfGeneral(posA, 15));
    dxfMarked(&out, "<tagPosB>", dxfGeneral(posB, 15));
    dxfMarked(&out, "<tagPoint>", std::to_string(key));
    if (useRealCoordinate)
        dxfMarked(&out, "<useRealCoordinate>", "1");
    KelPolyLine copy;
    object.getPolyline(&copy);
    double px = x, py = y, pz = z;
    if (i >= 0 && i < copy.size())
        copy.getPoint(i, &px, &py, &pz);
    dxfMarked(&out, "<projectedX>", dxfGeneral(px, 15));
    dxfMarked(&out, "<projectedY>", dxfGeneral(py, 15));
    dxfMarked(&out, "<projectedZ>", dxfGeneral(pz, 15));
    return out;
}

void DxfManager::setSharedObjectTag(const std::string& tag, const std::string& value, ObjectData* data)
{
    if (tag == "<thickback>")
        data->thickBack = dxfRealOf(value);
    else if (tag == "<thickfront>")
        data->thickFront = dxfRealOf(value);
    else if (tag == "<linkName>")
        data->linkName = value;
    else if (tag == "<linkPrevious>")
        data->linkPrevious = value;
    else if (tag == "<linkNext>")
        data->linkNext = value;
}

bool DxfManager::readObjectInformation(const std::string& text, ObjectData* data) const
{
    return dxfEachMarked(text, [&](const std::string& tag, const std::string& value) {
        if (tag == "<TAG>")
            data->tag = value;
        else if (tag == "<Comment>")
            data->comment = value;
        else
            setSharedObjectTag(tag, value, data);
    });
}

bool DxfManager::readPointInformation(const std::string& text, PointData* p, ObjectData* data) const
{
    return dxfEachMarked(text, [&](const std::string& tag, const std::string& value) {
        if (tag == "<useExact>")
            p->useExact = dxfIntOf(value) != 0;
        else if (tag == "<x>")
            p->x = dxfRealOf(value);
        else if (tag == "<y>")
            p->y = dxfRealOf(value);
        else if (tag == "<z>")
            p->z = dxfRealOf(value);
        else if (tag == "<tagTypeA>")
            p->tagTypeA = dxfIntOf(value);
        else if (tag == "<tagTypeB>")
            p->tagTypeB = dxfIntOf(value);
        else if (tag == "<tagClassA>")
            p->tagClassA = dxfIntOf(value);
        else if (tag == "<tagClassB>")
            p->tagClassB = dxfIntOf(value);
        else if (tag == "<tagObjectA>")
            p->tagObjectA = dxfFirstWord(value);
        else if (tag == "<tagObjectB>")
            p->tagObjectB = dxfFirstWord(value);
        else if (tag == "<tagPosA>")
            p->tagPosA = dxfRealOf(value);
        else if (tag == "<tagPosB>")
            p->tagPosB = dxfRealOf(value);
        else if (tag == "<tagPoint>")
            p->key = dxfIntOf(value);
        else if (tag == "<useRealCoordinate>")
            p->useRealCoordinate = dxfIntOf(value) != 0;
        else if (tag == "<projectedX>")
            p->projectedX = dxfRealOf(value);
        else if (tag == "<projectedY>")
            p->projectedY = dxfRealOf(value);
        else if (tag == "<projectedZ>")
            p->projectedZ = dxfRealOf(value);
        else
            setSharedObjectTag(tag, value, data);
    });
}

void DxfManager::writeDxfLine(std::vector<CadDxfObject*> objects, const std::string& fileName,
                              bool closed, bool useSnapped, int32_t* progress)
{
    std::ofstream out(fileName, std::ios::out | std::ios::trunc);
    if (!out)
        return;
    AutocadUtil::createHeader(out);
    const size_t n = objects.size();
    for (size_t k = 0; k < n; ++k) {
        const CadDxfObject& object = *objects[k];
        int r = 0, g = 0, b = 0;
        object.getColor(&r, &g, &b);
        AutocadUtil::startPolyline(out, object.getName(), AutocadUtil::lineTypeName(object.getLineType()),
                                   1, AutocadUtil::rgbToAutocad(static_cast<uint16_t>(r), static_cast<uint16_t>(g),
                                                                static_cast<uint16_t>(b)),
                                   true, getObjectInformation(object), closed);
        KelPolyLine line;
        object.getPolyline(&line);
        for (int32_t i = 0; i < line.size(); ++i) {
            double x = 0, y = 0, z = 0;
            int32_t key = 0;
            line.getPoint(i, &x, &y, &z, &key);
            if (useSnapped && object.isSnapped(i))
                object.useExact(i, &x, &y, &z);
            AutocadUtil::addVertex(out, "text", x, y, z, true,
                                   getPointInformation(i, object, key, useSnapped));
        }
        AutocadUtil::endPolyline(out);
        if (progress)
            *progress = static_cast<int32_t>(1000 * k / n);
    }
    AutocadUtil::createFooter(out);
}

std::vector<CadDxfObject*> DxfManager::readDxfLine(const std::string& fileName, bool* allTwoPoints)
{
    std::vector<CadDxfObject*> result;
    if (allTwoPoints)
        *allTwoPoints = true;
    std::ifstream in(fileName);
    if (!in)
        return result;
    std::string layer, lineTypeName, kind, comment;
    int colour = 0, lineType = 0, red = 0, green = 0, blue = 0;
    ObjectData data;
    PointData point;
    const double unset = std::numeric_limits<double>::quiet_NaN();
    while (AutocadUtil::getNextPolyline(in, &kind)) {
        KelPolyLine line;
        double z = 0;
        AutocadUtil::getPolylineProperties(in, &layer, &lineTypeName, &colour, &comment, &z);
        AutocadUtil::autocadToRGB(colour, &red, &green, &blue);
        if (const int code = AutocadUtil::lineTypeCode(lineTypeName); code >= 0)
            lineType = code;
        KelPolyLine empty;
        auto* record = new CadDxfObject(empty, layer, "", lineType, red, green, blue, "");
        result.push_back(record);
        if (readObjectInformation(comment, &data))
            record->setTag(data.tag);
        double x = unset, y = unset;
        for (;;) {
            x = unset;
            y = unset;
            std::string vertexComment;
            if (!AutocadUtil::getVertex(in, &x, &y, &z, &vertexComment, &kind))
                break;
            const bool marked = readPointInformation(vertexComment, &point, &data);
            if (point.useRealCoordinate) {
                x = point.projectedX;
                y = point.projectedY;
                z = point.projectedZ;
            }
            if (!std::isnan(x) && !std::isnan(y))
                line.addPoint(x, y, z, point.key);
            if (marked)
                record->addSnapInformation(point.useExact, point.x, point.y, point.z, point.tagTypeA,
                                           point.tagTypeB, point.tagClassA, point.tagClassB,
                                           point.tagObjectA, point.tagObjectB, point.tagPosA,
                                           point.tagPosB);
        }
        if (!std::isnan(x) && !std::isnan(y)) {
            // Extrusion direction: the points are in the object coordinate system of N.
            const double nx = x, ny = y, nz = z;
            double ax[3];
            if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64)
                ax[0] = nz, ax[1] = 0, ax[2] = -nx; // (0, 1, 0) x N
            else
                ax[0] = -ny, ax[1] = nx, ax[2] = 0; // (0, 0, 1) x N
            auto normalise = [](double* v) {
                const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                if (l > 0)
                    v[0] /= l, v[1] /= l, v[2] /= l;
            };
            normalise(ax);
            double ay[3] = {ny * ax[2] - nz * ax[1], nz * ax[0] - nx * ax[2], nx * ax[1] - ny * ax[0]};
            normalise(ay);
            for (int32_t i = 0; i < line.size(); ++i) {
                double px, py, pz;
                line.getPoint(i, &px, &py, &pz);
                line.setPoint(i, px * ax[0] + py * ay[0] + pz * nx, px * ax[1] + py * ay[1] + pz * ny,
                              px * ax[2] + py * ay[2] + pz * nz, 0);
            }
        }
        if (line.size() != 2 && allTwoPoints)
            *allTwoPoints = false;
        record->setPolyline(line);
        record->setThickness(data.thickBack, data.thickFront);
        record->setLink(data.linkName, data.linkPrevious, data.linkNext);
        record->setComment(data.comment);
    }
    return result;
}

std::vector<double> DxfManager::readDxfPoint(const std::string& fileName)
{
    std::vector<double> out;
    std::ifstream in(fileName);
    if (!in)
        return out;
    double x = 0, y = 0, z = 0;
    while (AutocadUtil::getNextPoint(in))
        while (AutocadUtil::getVertexPoint(in, &x, &y, &z))
            out.insert(out.end(), {x, y, z});
    return out;
}

void DxfManager::readDxfPolyFace(const std::string& fileName,
                                 std::vector<std::vector<double>>& coordinates,
                                 std::vector<std::vector<int32_t>>& indices)
{
    dxfReadMeshes(fileName, &AutocadUtil::getNextPolyfaceMesh, &AutocadUtil::getPolyFaceMesh,
                  coordinates, indices);
}

void DxfManager::readDxfPolyFaceLines(const std::string& fileName,
                                      std::vector<std::vector<double>>& coordinates,
                                      std::vector<std::vector<int32_t>>& indices)
{
    dxfReadMeshes(fileName, &AutocadUtil::getNextPolyfaceLineMesh, &AutocadUtil::getPolyFaceLineMesh,
                  coordinates, indices);
}
