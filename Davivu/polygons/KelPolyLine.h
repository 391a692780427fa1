#pragma once
#include "objects/KelObject.h"
#include "objects/KelTransformable.h"
#include "objects/ZRMP_POINT3D.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class KelDeque;
class KelPolygon;

// An open 3D polyline: points with one integer tag each (0 none, positive a tie tag,
// -1 a point inserted by densify) and, when built with a prototype, one info record
// per point of the prototype's class. The three sequences stay index-aligned.
class KelPolyLine : public KelObject, public KelTransformable {
public:
    // Takes ownership of the prototype; without one there is no info sequence.
    explicit KelPolyLine(KelStream* prototype = nullptr);
    // An empty polyline of the same kind: no points, a fresh copy of the prototype.
    KelPolyLine(const KelPolyLine& other);
    KelPolyLine& operator=(const KelPolyLine&) = delete;
    ~KelPolyLine() override;

    void setSerialMode(int32_t mode) override;
    // A new empty polyline without info.
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Block "KelPolyLine": object layer, points, tags, then "isExtended" and the info
    // sequence when there is one.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Replaces the info sequence by one holding a fresh prototype copy per point.
    void setPrototype(KelStream* prototype);
    KelStream* getPrototype() const;

    // Editing. A point equal to the last one is refused (unless allowDuplicate) when
    // its tag is 0 or equals the last tag.
    bool addPoint(double x, double y, double z, int32_t tag = 0, KelStream* info = nullptr,
                  bool allowDuplicate = false);
    bool addPoint(const ZRMP_POINT3D& p, int32_t tag = 0, KelStream* info = nullptr,
                  bool allowDuplicate = false);
    bool addPoint(const double p[3], int32_t tag = 0, KelStream* info = nullptr,
                  bool allowDuplicate = false);
    void setPoint(int32_t i, double x, double y, double z, int32_t tag, KelStream* info = nullptr);
    void setInfo(int32_t i, KelStream& info);
    void getInfo(int32_t i, KelStream* target) const;
    // The record itself, owned by the polyline; null without info or past its end.
    KelStream* getInfo(int32_t i) const;
    // Removes point 0.
    void delLast();
    // Removes the point added last.
    void delFirst();
    void setTag(int32_t i, int32_t tag);
    bool setAllTags(std::vector<int32_t>& tags);
    void clear();

    // Reading.
    int32_t getCount() const;
    int32_t size() const { return getCount(); }
    bool empty() const { return getCount() == 0; }
    void getPoint(int32_t i, double* x, double* y, double* z, int32_t* tag = nullptr,
                  KelStream* info = nullptr) const;
    int32_t getTag(int32_t i) const;
    void getAllTags(std::set<int32_t>* tags) const;
    void getAllTags(std::vector<int32_t>* tags) const;
    int32_t getPoints(ZRMP_POINT3D* out) const;
    int32_t getPoints(std::vector<std::vector<double>>* out, bool clearFirst) const;
    int32_t getPoints(std::vector<ZRMP_POINT3D>* out, bool clearFirst) const;
    int32_t getPoints(std::vector<std::tuple<double, double, double, int32_t>>* out,
                      bool clearFirst) const;
    int32_t getPoints2D(std::vector<std::pair<double, double>>* out, bool clearFirst) const;

    // Measures.
    double length(bool closed) const;
    double length(int32_t i, int32_t j) const;
    void getPoint(double s, double* x, double* y, double* z) const;
    void centroid(double* x, double* y, double* z) const;
    void getBox(double* min, double* max) const;

    // Resampling and cleaning.
    void densify(double step, bool closed);
    void undensify();
    void cleanPolyLine(double minStep, double maxSkipped);
    void spline(int32_t count, KelPolyLine* out) const;

    // Extraction.
    void extractSegment(int32_t start, KelPolyLine* out) const;
    void extractSegment(int32_t first, int32_t last, KelPolyLine* out) const;
    void extractSegment(double from, double to, KelPolyLine* out) const;
    static void explodeLine(double x1, double y1, double z1, double x2, double y2, double z2,
                            int32_t count, KelPolyLine* out);

    // Joining.
    void append(const KelPolyLine& other);
    void addPoints(const KelPolyLine& other);

    // Moves.
    void translate(double dx, double dy, double dz);
    void scale(double sx, double sy, double sz);
    void rotateX(double angle);
    void rotateY(double angle);
    void rotateZ(double angle);
    // Rotates every point by angle (radians) about the axis (ax, ay, az) through the
    // origin.
    void rotate(double angle, double ax, double ay, double az);
    void reverse();

    // Fills target, another polyline, with the points mapped by worldToNew, their tags
    // and info records; this polyline is not changed.
    void transform(KelTransformation& transformation, KelStream* target) override;

    // Conversion.
    std::unique_ptr<KelPolygon> createPolygon() const;
    void createPolygon(KelPolygon* target) const;

private:
    void pointAt(int32_t i, double p[3]) const;
    KelStream* copyOfPrototype() const;
    static KelStream* copyOf(const KelStream& record);
    void fillInfo();
    // Distance along the line at the end of each segment.
    std::vector<double> segmentEnds() const;
    void writeBack(KelPolyLine& temporary);

    std::unique_ptr<KelDeque> points;
    std::unique_ptr<KelDeque> tags;
    std::unique_ptr<KelDeque> infos;
};
