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

    // Tag upkeep. Positive tags are tie points, expected distinct and monotonic along
    // the line (cyclically when closed).
    void clearTags(int32_t tag);
    void clearTags();
    void moveTags(int32_t from, int32_t delta);
    // Points with a positive tag; minTag 99999999 when none, maxTag at least 0.
    int32_t countTags(int32_t* minTag, int32_t* maxTag) const;
    // Largest tag of points 1 ... count - 1, at least 0.
    int32_t getMaxTag() const;
    int32_t getTagIndex(int32_t tag) const;
    // Nearest positive tags before and after point i (0 when none), before <= after.
    void getNeighbourTags(int32_t i, int32_t* before, int32_t* after, bool closed) const;
    bool checkTags(bool closed, int32_t* maxTag) const;

    // Automatic tags: 10, 20, 30 at the start, the middle (a third) and the end (two
    // thirds).
    void autoTags(bool closed);
    // Gives other this line's tags at the best corresponding points; false when a tag
    // found no free point.
    bool autoTags(KelPolyLine* other);
    // The untagged point of other that best corresponds to point index of this line;
    // -1 when none.
    int32_t findBestMatch(const KelPolyLine& other, int32_t index) const;

    // This line is a tie line: the nearest point of other gets tag when it lies closer
    // than maxDistance (other points with that tag lose it).
    bool tagsWithPolyline(KelPolyLine* other, int32_t tag, double maxDistance);
    bool tagsWithPolyline(std::vector<KelPolyLine*>* others, int32_t tag, double maxDistance);
    // As above with a tag chosen from the tags near the tie line.
    bool tagsWithPolyline(std::vector<KelPolyLine*>* others, const std::vector<bool>& closedFlags,
                          double maxDistance);

    // Meshing between polylines: two outputs of equal count, pair k a rung of a ladder.
    static void linearMesh(const KelPolyLine& line1, const KelPolyLine& line2, KelPolyLine* out1,
                           KelPolyLine* out2);
    static void optimalMesh(const KelPolyLine& line1, const KelPolyLine& line2, KelPolyLine* out1,
                            KelPolyLine* out2);
    // Cuts this line and others at shared tags and meshes the pieces with equal end
    // tags; true when every piece of this line found a partner.
    bool complexMesh(bool closed, const std::vector<KelPolyLine*>& others,
                     const std::vector<bool>& othersClosed, KelPolyLine* out1,
                     KelPolyLine* out2) const;

    // A shape feature: a vertex farthest from (maximum) or nearest to the chord locally.
    struct POS {
        int32_t index = 0;
        bool maximum = false;
        double distance = 0.0;
    };

protected:
    int32_t getPointAt(int32_t start, double distance) const;
    // Fractions of arc length of every vertex of this line; out gets their images on
    // other, index-aligned with the fractions.
    std::vector<double> simpleMerge(const KelPolyLine& other, KelPolyLine* out) const;
    // Start-weighted mean distance of paired points.
    static double evalMesh(const KelPolyLine& line1, const KelPolyLine& line2);
    static double metric1(const double& x1, const double& y1, const double& z1, const double& x2,
                          const double& y2, const double& z2, const double& x, const double& y,
                          const double& z);
    static double metric2(const double a1[3], const double b1[3], const double p1[3],
                          const double a2[3], const double b2[3], const double p2[3],
                          bool maximum1, bool maximum2);
    static double maxMetric(const KelPolyLine& line1, const KelPolyLine& line2,
                            const std::vector<POS>& list1, const std::vector<POS>& list2);
    static void addToMax(int32_t index, double distance, bool maximum, std::vector<POS>* list,
                         size_t capacity);
    static void split(const std::vector<POS>& list, size_t k, std::vector<POS>* first,
                      std::vector<POS>* second);
    static void optimalSplit(const KelPolyLine& line1, const KelPolyLine& line2,
                             std::vector<POS> list1, std::vector<POS> list2,
                             std::vector<POS>* out1, std::vector<POS>* out2);
    static std::vector<POS> featureCandidates(const KelPolyLine& line);
    std::vector<std::unique_ptr<KelPolyLine>> splitByTag(bool closed,
                                                         const std::set<int32_t>* allowed) const;
    void taggedMesh(std::vector<std::unique_ptr<KelPolyLine>>* pieces1,
                    const std::vector<std::unique_ptr<KelPolyLine>>& pieces2,
                    std::vector<std::unique_ptr<KelPolyLine>>* meshes1,
                    std::vector<std::unique_ptr<KelPolyLine>>* meshes2) const;

private:
    double findCloserPoint(KelPolyLine* other, int32_t* index) const;
    void findCloserTag(std::vector<KelPolyLine*>* others, const std::vector<bool>& closedFlags,
                       int32_t* lowTag, int32_t* nearTag, int32_t* highTag,
                       double maxDistance) const;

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
