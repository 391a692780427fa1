#pragma once
#include "objects/KelObject.h"
#include "objects/KelSection.h"
#include "objects/KelTransformable.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class KelPoint3D;
class KelPolyLine;
class KelPolygon;
class KelStamp;

// A flat outline extruded on both sides of its own plane: by the front thickness along
// the front direction and by the back thickness against it. The front direction is the
// outline plane's unit normal with d >= 0, negated when d > 0, so it points away from
// the world origin. Box and sphere cover the front and back polygons.
class KelPrism : public KelObject, public KelTransformable {
public:
    // Takes ownership of the outline's info prototype (null: no per-point info).
    explicit KelPrism(KelStream* prototype = nullptr);
    KelPrism(const KelPrism& other);
    KelPrism& operator=(const KelPrism& other);
    ~KelPrism() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Block "KelPrism": object layer, "m_key", "m_name", "m_tag", "m_thickback",
    // "m_thickfront", then the outline polyline.
    void serialize(std::iostream* stream, bool read, bool sized) override;
    // Title "KelPrism_" + name; properties key, name, tag, thickfront, thickback.
    virtual void getStamp(KelStamp* sheet, std::string* title);
    virtual void setByStamp(KelStamp& sheet);

    // Names and tags are stored without leading and trailing blanks, tabs and line ends.
    void setName(const std::string& text);
    std::string getName() const { return m_name; }
    void setTag(const std::string& text);
    std::string getTag() const { return m_tag; }
    int32_t getKey() const { return m_key; }
    void setKey(int32_t key) { m_key = key; }
    double getThickFront() const { return m_thickfront; }
    void setThickFront(double thickness);
    double getThickBack() const { return m_thickback; }
    void setThickBack(double thickness);

    // A line of fewer than two points is ignored; the outline is cleaned after copying.
    void setPolyLine(const KelPolyLine& line);
    void getPolyLine(KelPolyLine* out) const;
    void setPolygon(const KelPolygon& polygon);
    void getPolygon(KelPolygon* out);
    int32_t size() const;
    void getFrontPolygon(KelPolygon* out) const;
    void getBackPolygon(KelPolygon* out) const;
    KelSection getSection();
    KelSection getFrontSection();
    KelSection getBackSection();

    void getBox(double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                double* maxZ) const;
    void getSphere(double* x, double* y, double* z, double* radius) const;
    // Inclusive: between the outline and the front face or between it and the back face.
    bool isInsideVector(double x, double y, double z);
    // Crossings of the infinite line with the surface, ordered from p1 towards p2; false,
    // outputs untouched, when the line misses the sphere or the count is odd or zero.
    bool lineIntersectAll(double x1, double y1, double z1, double x2, double y2, double z2,
                          std::vector<double>* xs, std::vector<double>* ys,
                          std::vector<double>* zs);
    // The crossings within the segment; true when their number is even and not zero.
    bool segmentIntersectAll(double x1, double y1, double z1, double x2, double y2, double z2,
                             std::vector<double>* xs, std::vector<double>* ys,
                             std::vector<double>* zs);
    // Appends nine doubles per triangle: both caps and the side walls, every triangle
    // wound counter-clockwise seen from outside.
    void createFaces(std::vector<double>* out);
    // Moves the outline along its plane normal.
    void translate(double distance);
    double getSurface();
    double getVolume();
    void setPrototype(KelStream* prototype);
    KelStream* getPrototype() const;

    // Fills target, another prism, with this one's name, tag, thicknesses and the
    // transformed outline; the key is not copied and thicknesses are not scaled.
    void transform(KelTransformation& transformation, KelStream* target) override;

protected:
    bool getPolygon2D(const KelPolygon& polygon, KelPolygon* flat, KelPoint3D* origin,
                      KelPoint3D* u, KelPoint3D* v) const;
    void clearBox();
    void updateBoxWithPoint(double x, double y, double z);
    void updateBoxWithPolygon(const KelPolygon& polygon);
    void updateBox();

private:
    // Signed distances from p1 of the crossings of the infinite line, sorted; false when
    // there are none or an odd number.
    bool lineIntersectAll(double x1, double y1, double z1, double x2, double y2, double z2,
                          std::vector<double>* distances);
    KelSection getSection(const KelPolygon& polygon, double a, double b) const;
    void frontDirection(double f[3]) const;
    // Whether the point, taken into the polygon's plane frame, lies inside the polygon;
    // false when the frame cannot be built.
    bool insideInPlane(const KelPolygon& polygon, double x, double y, double z,
                       bool* inside) const;
    // The outline moved by distance along the front direction.
    void shiftedOutline(double distance, KelPolygon* out) const;
    // Plane and surface from the outline when the surface is not known.
    void ensureSurface();
    void copyFrom(const KelPrism& other);

    double m_minStep = 0.1;
    double m_maxSkipped = 0.1;
    std::string m_name;
    std::string m_tag;
    double m_thickback = 0.0;
    double m_thickfront = 0.0;
    int32_t m_key = 0;
    std::unique_ptr<KelPolyLine> m_polyline;
    double m_surface = 0.0;
    double m_plane[4] = {0.0, 0.0, 0.0, 0.0};
    double m_box[6] = {1e61, -1e61, 1e61, -1e61, 1e61, -1e61};
    double m_sphere[4] = {0.0, 0.0, 0.0, 0.0};
};
