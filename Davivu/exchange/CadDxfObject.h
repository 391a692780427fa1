#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KelPolyLine;

// Snap information of one point of an exchanged CAD object.
struct CadDxfSnapEntry {
    bool useExact = false;
    double x = 0, y = 0, z = 0;
    int32_t tagTypeA = -1, tagClassA = -1, tagTypeB = -1, tagClassB = -1; // tagTypeA -1: not snapped
    std::string tagObjectA, tagObjectB;
    double tagPosA = -1, tagPosB = -1;
};

// One CAD object on its way into or out of a DXF file: its polyline (owned), texts,
// colour, line-type code, thicknesses, links and per-point snap entries. Never copied.
class CadDxfObject {
public:
    CadDxfObject();
    CadDxfObject(KelPolyLine& line, std::string name, std::string tag, int lineType, int red,
                 int green, int blue, std::string comment);
    ~CadDxfObject();
    CadDxfObject(const CadDxfObject&) = delete;
    CadDxfObject& operator=(const CadDxfObject&) = delete;

    void getColor(int* r, int* g, int* b) const;
    void setColor(int r, int g, int b);
    std::string getTag() const { return tag; }
    void setTag(std::string t) { tag = std::move(t); }
    std::string getName() const { return name; }
    void setName(std::string n) { name = std::move(n); }
    std::string getComment() const { return comment; }
    void setComment(std::string c) { comment = std::move(c); }
    int getLineType() const { return lineType; }
    void setLineType(int t) { lineType = t; }
    // Copies the record's polyline into target.
    void getPolyline(KelPolyLine* target) const;
    void setPolyline(KelPolyLine& source);
    void setThickness(double back, double front);
    double getThickBack() const { return thickBack; }
    double getThickFront() const { return thickFront; }
    void setLink(std::string linkName, std::string previous, std::string next);
    std::string getLinkName() const { return linkName; }
    std::string getLinkPrevious() const { return linkPrevious; }
    std::string getLinkNext() const { return linkNext; }

    // Both type numbers come before both class numbers.
    void addSnapInformation(bool useExact, double x, double y, double z, int32_t tagTypeA,
                            int32_t tagTypeB, int32_t tagClassA, int32_t tagClassB,
                            std::string tagObjectA, std::string tagObjectB, double tagPosA,
                            double tagPosB);
    bool isSnapped(int index) const;
    // The exact position of point index and its flag; false (outputs untouched) when
    // index names no entry.
    bool useExact(int index, double* x, double* y, double* z) const;
    // The entry, or the defaults when index names none.
    void getSnapInformation(int index, bool* useExact, double* x, double* y, double* z,
                            int32_t* tagTypeA, int32_t* tagTypeB, int32_t* tagClassA,
                            int32_t* tagClassB, std::string* tagObjectA, std::string* tagObjectB,
                            double* tagPosA, double* tagPosB) const;
    int snapCount() const { return static_cast<int>(snaps.size()); }

private:
    bool names(int index) const { return index >= 0 && index < static_cast<int>(snaps.size()); }

    std::unique_ptr<KelPolyLine> polyline;
    std::string tag;
    int lineType = 0;
    std::string name;
    int red = 0, green = 0, blue = 0;
    std::string comment;
    double thickBack = 0, thickFront = 0;
    std::string linkName, linkPrevious, linkNext;
    std::vector<CadDxfSnapEntry> snaps;
};
