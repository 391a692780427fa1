#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CadDxfObject;

// Carries CAD objects, points and polyface meshes between the system and DXF files. Object
// data the polylines cannot hold travels in marked comment groups (999).
class DxfManager {
public:
    // Writes each record as a 3D POLYLINE. progress, when given, receives 1000 * k / N
    // after record k.
    void writeDxfLine(std::vector<CadDxfObject*> objects, const std::string& fileName, bool closed,
                      bool useSnapped, int32_t* progress);
    // New records owned by the caller; *allTwoPoints is cleared when a polyline does not
    // have exactly two points.
    std::vector<CadDxfObject*> readDxfLine(const std::string& fileName, bool* allTwoPoints);
    std::vector<double> readDxfPoint(const std::string& fileName);
    void readDxfPolyFace(const std::string& fileName, std::vector<std::vector<double>>& coordinates,
                         std::vector<std::vector<int32_t>>& indices);
    void readDxfPolyFaceLines(const std::string& fileName,
                              std::vector<std::vector<double>>& coordinates,
                              std::vector<std::vector<int32_t>>& indices);

private:
    struct ObjectData {
        std::string tag, comment;
        double thickBack = 0, thickFront = 0;
        std::string linkName, linkPrevious, linkNext;
    };
    struct PointData {
        bool useExact = false;
        double x = 0, y = 0, z = 0;
        int32_t tagTypeA = 0, tagTypeB = 0, tagClassA = 0, tagClassB = 0;
        std::string tagObjectA, tagObjectB;
        double tagPosA = 0, tagPosB = 0;
        int32_t key = 0;
        bool useRealCoordinate = false;
        double projectedX = 0, projectedY = 0, projectedZ = 0;
    };

    std::string getObjectInformation(const CadDxfObject& object) const;
    std::string getPointInformation(int i, const CadDxfObject& object, int32_t key,
                                    bool useRealCoordinate) const;
    // Thicknesses and links, known to both readers.
    static void setSharedObjectTag(const std::string& tag, const std::string& value, ObjectData* data);
    bool readObjectInformation(const std::string& text, ObjectData* data) const;
    bool readPointInformation(const std::string& text, PointData* point, ObjectData* data) const;
};
