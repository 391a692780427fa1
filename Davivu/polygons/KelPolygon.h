#pragma once
#include "objects/KelObject.h"
#include "objects/KelSection.h"
#include "objects/KelTransformable.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KelDeque;
class KelPoint2D;
class KelPoint3D;
class KelPolyLine;
enum BOOL_OP : int;
enum GroupType : int;

// An outline of 3D control points: a closed polygon, an open outline being drawn, or
// a polyline that is never closed. Edits come in a validating form, which refuses an
// edit that would make the outline cross itself (tested in x and y), and a forced
// form. An optional info store keeps one record per control point, made from the
// prototype given at construction. Measures work in x and y unless said otherwise
// and include the closing edge whatever the closed flag says.
class KelPolygon : public KelObject, public KelTransformable {
public:
    // Output record of the point lists (x and y) and of the skeleton (every field).
    struct Point {
        int32_t index = 0;
        // The outline turns inward here.
        bool convex = false;
        // Corner angle in degrees, 0 to 180.
        double angle = 0.0;
        double x = 0.0;
        double y = 0.0;
        // The 3D position, filled by skeleton3D.
        double x3d = 0.0;
        double y3d = 0.0;
        double z3d = 0.0;
        // From the leaf node whose piece holds the point; -1 elsewhere.
        double endDistance = 0.0;
        double endBearing = 0.0;
        // 1 or 2 for the two points that close a branch end.
        int32_t endMark = 0;
    };
    // A node of the skeleton graph.
    struct Node {
        long index = 0;
        double x = 0.0;
        double y = 0.0;
        // Number of links, at most 3.
        long value = 0;
        double x3d = 0.0;
        double y3d = 0.0;
        double z3d = 0.0;
        // Positions in the node list of the linked nodes.
        std::vector<long> neighbours;
        // Control-point indices of the node's piece, ascending.
        std::vector<long> labels;
    };

    // Takes ownership of the prototype; without one there is no info store.
    explicit KelPolygon(KelStream* prototype = nullptr);
    // An empty outline with a fresh copy of the other's prototype; content is copied
    // with copyTo.
    KelPolygon(KelPolygon& other);
    KelPolygon& operator=(const KelPolygon&) = delete;
    ~KelPolygon() override;

    void setSerialMode(int32_t mode) override;
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Block "KelPolygon": object layer, "polygonIsClosed", "polygonNotClosable", the
    // points, then "isExtended" and the info store when there is one.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    KelStream* getPrototype() const;
    // Replaces the info store by one holding a fresh prototype copy per point.
    void setPrototype(KelStream* prototype);

    // Editing; true when done.
    bool addControlPoint(double x, double y, double z, KelStream* info = nullptr);
    bool addControlPoint(const double p[3], KelStream* info = nullptr);
    bool addForcedControlPoint(double x, double y, double z, KelStream* info = nullptr);
    bool insertControlPoint(double x, double y, double z, int32_t index, KelStream* info = nullptr);
    // The set and modify forms take ownership of info.
    bool setControlPoint(int32_t index, double x, double y, double z, KelStream* info = nullptr);
    // A z of -1e60 or less keeps the old z.
    bool modifyControlPoint(int32_t index, double x, double y, double z, KelStream* info = nullptr);
    bool modifyForcedControlPoint(int32_t index, double x, double y, double z,
                                  KelStream* info = nullptr);
    bool deleteControlPoint(int32_t index);
    bool deleteForcedControlPoint(int32_t index);
    void clearControlPoints();
    void clear() { clearControlPoints(); }
    bool close();
    bool isClosed() const { return closed; }
    void isPolyline(bool polyline) { this->polyline = polyline; }
    bool isPolyline() const { return polyline; }
    void reverse();
    void move(double dx, double dy);

    // Queries.
    int32_t size() const;
    int32_t getControlPointsCount() const { return size(); }
    int32_t getCurvePointsCount() const { return size() + (closed ? 1 : 0); }
    bool getControlPoint(int32_t index, double* x, double* y, double* z,
                         KelStream* info = nullptr) const;
    bool getControlPoint(int32_t index, double p[3], KelStream* info = nullptr) const;
    KelStream* getInfo(int32_t index) const;
    int32_t getControlPoints(KelDeque* out) const;
    int32_t getInformation(KelDeque* out) const;
    // x and y truncated toward zero; the caller provides enough records.
    int32_t getControlPoints(Point* out) const;
    int32_t getCurvePoints(Point* out) const;
    int32_t isControlPoint(double x, double y, double tolerance) const;
    int32_t findZindex(double z) const;
    void getBox(double* minX, double* maxX, double* minY, double* maxY, double* minZ = nullptr,
                double* maxZ = nullptr) const;
    // New arrays owned by the caller: x, y (or x, y, z) of every control point.
    double* getVertex() const { return toStdArray2D(); }
    double* getVertex3D() const { return toStdArray3D(); }
    void setPolygonName(std::string text) { polygonName = std::move(text); }
    std::string getPolygonName() const { return polygonName; }
    void setDescription(std::string text) { description = std::move(text); }
    std::string getDescription() const { return description; }
    void setCustomAttributes(std::map<std::string, std::string> attributes)
    {
        customAttributes = std::move(attributes);
    }
    std::map<std::string, std::string> getCustomAttribute() const { return customAttributes; }

    // Measures.
    double area2D() const;
    double area3D() const;
    double perimeter() const;
    void getCentroid(double* x, double* y) const;
    void getCentroid(double* x, double* y, double* z) const;
    bool normal(double* a, double* b, double* c) const;
    // The plane with d >= 0.
    bool plane(double* a, double* b, double* c, double* d) const;
    bool isConvex(int32_t index) const;
    bool isConvex() const;
    bool isInsideVector(double x, double y) const;
    bool isInsideVector(double x, double y, double z) const;
    std::vector<bool> isInside2D(std::vector<double>& xy) const;
    std::vector<bool> isInside3D(std::vector<double>& xyz) const;
    bool isInsideOf(const KelPolygon& other) const;
    bool findInside(double ax, double ay, double bx, double by, double* x, double* y) const;
    double findNearestPoint(double x, double y, double* nx, double* ny) const;
    double findNearestPoint(double x, double y, double z, double* nx, double* ny,
                            double* nz) const;
    double segmentDistance(double x1, double y1, double x2, double y2) const;
    double segmentDistance(double x1, double y1, double z1, double x2, double y2,
                           double z2) const;
    int32_t segmentIntersect(double x1, double y1, double x2, double y2, double* ix,
                             double* iy) const;
    std::unique_ptr<KelPoint2D> segmentIntersect(double x1, double y1, double x2, double y2) const;
    std::vector<int32_t> segmentIntersectAll(double x1, double y1, double x2, double y2,
                                             std::vector<double>* xs,
                                             std::vector<double>* ys) const;
    double getDistance(int32_t from, int32_t to) const;
    void makeSegmentStats(double* min, double* max, double* mean, double* deviation) const;

    // Plane frames and derived outlines.
    bool create2Dbasis(KelPoint3D* origin, KelPoint3D* u, KelPoint3D* v) const;
    std::unique_ptr<KelPolygon> create2D(const KelPoint3D& origin, const KelPoint3D& u,
                                         const KelPoint3D& v, bool close) const;
    std::unique_ptr<KelPolygon> create3D(const KelPoint3D& origin, const KelPoint3D& u,
                                         const KelPoint3D& v) const;
    std::unique_ptr<KelPolygon> createMoved(double distance) const;
    std::unique_ptr<KelPolygon> createCopy() const;
    std::unique_ptr<KelPolyLine> createPolyLine(bool close) const;
    void createPolygon(KelPolyLine& line, bool forced);
    // Fills target, another polygon, with this outline mapped by worldToNew; a target
    // that is this polygon receives the mapped copy.
    void transform(KelTransformation& transformation, KelStream* target) override;
    // A section plane through the outline with the corridor (b, a).
    KelSection createCompatibleSection(double a, double b) const;

    // Outline operations: smoothing, resampling, orientation, hull, cleaning, offsets
    // and ramps. In these a control point's z carries a vertex tag: a whole number
    // >= 0, or -99999 or less for a fixed vertex (the ramp markers are -99999 and
    // -100000).
    using Outline = std::shared_ptr<KelPolygon>;
    using Outlines = std::vector<Outline>;

    // Working parameters of the offsets and ramps; not part of the stream form.
    struct OffsetEngine {
        std::vector<double> sectorFrom;  // degrees, inclusive
        std::vector<double> sectorTo;    // degrees, exclusive
        std::vector<double> sectorSlope; // degrees above the horizontal
        bool rampForward = true;
        double cleanFactor = 5.0;
        double height = 10.0;
        double rampLength = 1.0;
        double rampWidth = 15.0;
        double rampGradient = 0.1;
        bool rampSide = false;

        // Counter-clockwise angle from +x of the segment's right-hand normal, in
        // (0, 360]; -1 for a segment of zero length.
        static double facingAngle(double x1, double y1, double x2, double y2);
        // False when a sector slope is not strictly between 0 and 90 degrees or the
        // three sector lists differ in length.
        bool sectorsUsable() const;
        std::vector<double> edgeDistances(const KelPolygon& outline) const;
        Outlines expandOnce(const KelPolygon& outline, const std::vector<double>& distances,
                            bool* failed) const;
        Outlines expandSteps(const Outline& outline, int steps, bool* failed,
                             double distance) const;

        bool findRampMarkers(const KelPolygon& outline, int* pivot, int* other, int* edge);
        static bool hasRampMarkers(const KelPolygon& outline, int* start, int* end);
        // Unit vector across the ramp; false when the ramp is steeper than the wall (or
        // the segment has no length), which fails the attempt.
        bool rampDirection(double x1, double y1, double x2, double y2, double slopeTangent,
                           bool flip, double* ux, double* uy) const;
        bool rampWidthPoint(const KelPolygon& outline, int pivot, int edge, double x, double y,
                            double* px, double* py) const;
        bool placeRampEnd(KelPolygon& outline);
        int nextRampIndex(const KelPolygon& outline, int vertex) const;
        // False when the leg has no direction.
        bool rampStep(const KelPolygon& outline, const Outlines& connectors, double x, double y,
                      int vertex, double remaining, double* nx, double* ny, int* nextVertex,
                      bool* crossed) const;
        Outline rampCentreLine(const KelPolygon& working, const KelPolygon& widened);
        bool spliceRamp(KelPolygon& next, KelPolygon& widened) const;
        Outlines rampOnce(const Outline& working, int steps, bool* failed);
    };
    OffsetEngine& getOffsetEngine() { return offsetEngine; }
    const OffsetEngine& getOffsetEngine() const { return offsetEngine; }

    std::unique_ptr<KelPolygon> makeSplinedPolygon(long samples) const;
    void densify(double step);
    Outlines getInterpolatedMesh(std::shared_ptr<KelPolygon>& other,
                                 const std::vector<long>& tags) const;
    Outlines getFixedMesh(std::shared_ptr<KelPolygon>& other, const std::vector<long>& tags) const;
    std::vector<long> meshWithTagsTo(std::shared_ptr<KelPolygon>& other) const;
    void tagsVertex();
    std::vector<long> autoMesh(KelPolygon* other, long);
    void setClockWise();
    // Control-point indices of the hull, counter-clockwise from the point of smallest x.
    std::vector<long> makeConvexHull(KelPolygon* out) const;

    int neighboursJoining(double tolerance, bool in3D, std::vector<long>* tags);
    int neighboursUseless(double tolerance, bool in3D, std::vector<long>* flags);
    std::unique_ptr<KelPolygon> neighboursSplitting(double tolerance);
    std::unique_ptr<KelDeque> neighboursCleaning(double mergeTolerance, double splitTolerance,
                                                 double straightTolerance);

    Outlines operationEXPAND(double distance);
    Outlines operationEXPAND(std::vector<double> sectorFrom, std::vector<double> sectorTo,
                             std::vector<double> sectorSlope, double height);
    Outlines operationRAMP(std::vector<double> sectorFrom, std::vector<double> sectorTo,
                           std::vector<double> sectorSlope, double height, double rampWidth,
                           double rampLength, bool rampForward);

    // Booleans in x and y on the process-wide engine: one closed outline (z = 0) per
    // outline the engine returns; empty unless both operands are closed. The union is
    // empty unless the outlines overlap in exactly one piece; the difference is empty
    // when the other outline lies inside this one.
    std::vector<std::shared_ptr<KelPolygon>> operationAND(const KelPolygon& other);
    std::vector<std::shared_ptr<KelPolygon>> operationOR(const KelPolygon& other);
    std::vector<std::shared_ptr<KelPolygon>> operationSUB(const KelPolygon& other);

    // Triangulation and convex partition.
    // Ear clipping of the outline `points` (x and y first in each entry): three ids and
    // six coordinates per triangle; both outputs are cleared first.
    static void triangulate(std::vector<double>* coordinates, std::vector<int32_t>* indices,
                            std::vector<std::vector<double>> points);
    // Method 0: monotone, then minimum weight; method 1: minimum weight. Each tried on
    // the outline and then on its mirror image. Control-point indices, three per
    // triangle; fewer than three points leave the list untouched.
    void triangulate(std::vector<int32_t>* indices, int32_t method);
    // The same in the outline's own plane; false when it cannot be mapped there.
    bool triangulate3D(std::vector<int32_t>* indices, int32_t method);
    // Method 0: diagonal removal; method 1: fewest pieces. Open pieces with z = 0;
    // empty when the outline is already convex.
    std::vector<std::shared_ptr<KelPolygon>> convexPartition(int32_t method);

    // Inscribed circles, searched on a refined grid to 0.1. The 2D forms work in x and y;
    // the 3D forms in the outline's own plane, the centres brought back to space. False
    // with fewer than 3 control points or when the outline cannot be taken into its
    // plane. The list forms append (x, y[, z], radius) per circle, largest first, then
    // chains along the shape's middle; a circle counts when its area is at least
    // areaFraction of the outline's.
    bool findInscribedCircle2D(double* x, double* y, double* radius) const;
    bool findInscribedCircles2D(std::vector<double>* out, double areaFraction) const;
    bool findInscribedCircle3D(double* x, double* y, double* z, double* radius) const;
    bool findInscribedCircles3D(std::vector<double>* out, double areaFraction) const;

    // The skeleton graph: the outline cut into pieces by method (0 Hertel-Mehlhorn, 1
    // optimal convex partition, 2 monotone triangulation, 3 minimum-weight
    // triangulation), a node per piece, links between pieces sharing an edge; nodes in
    // depth-first order, and one record per control point when points is given. Fewer
    // than 3 control points leave both outputs untouched.
    void skeleton(std::vector<Node>* nodes, std::vector<Point>* points, int32_t method);
    // The same in the outline's own plane, 3D positions filled; false when the outline
    // cannot be taken into its plane.
    bool skeleton3D(std::vector<Node>* nodes, std::vector<Point>* points, int32_t method);

private:
    // The graph (a vector of shared skeleton nodes) as nodes in depth-first pre-order
    // from node 0, neighbours given as positions in that list.
    std::vector<Node> convert(void* graph);
    void visit(void* graph, std::set<long>* seen, std::map<long, long>* position,
               std::vector<Node>* out, long index);

    std::vector<std::shared_ptr<KelPolygon>> operationBOOL(const KelPolygon& a, const KelPolygon& b,
                                                           BOOL_OP op);
    void armBoolEng() const;
    void addPolygonsToBoolEng(const KelPolygon& polygon, GroupType group) const;
    std::vector<std::shared_ptr<KelPolygon>> getPolygonsFromBoolEng();

    KelPoint3D* pointAt(int32_t index) const;
    // A fresh copy of the prototype, or null without an info store.
    KelStream* copyOfPrototype() const;
    static KelStream* copyOf(const KelStream& record);
    void planeEquation(double out[4]) const;
    void updateBox();
    void updateBoxWithPoint(const KelPoint3D* point);
    double* toStdArray2D() const;
    double* toStdArray3D() const;
    static double* toStdArray2D(const KelDeque& points);
    static double* toStdArray3D(const KelDeque& points);
    bool crossesEarlierEdges(double x, double y) const;
    bool appendPoint(double x, double y, double z, KelStream* info, bool validate,
                     bool infoAlways);
    std::vector<int32_t> segmentIntersectAllPrivate(double x1, double y1, double x2, double y2,
                                                    std::vector<double>* xs,
                                                    std::vector<double>* ys,
                                                    bool* suspect) const;
    bool coordinateExistInVector(double x, double y, std::vector<double>* xs,
                                 std::vector<double>* ys) const;

    friend struct KelPolygonOutlineProbe;
    static void bSpline(const std::vector<double>& X, const std::vector<double>& Y,
                        std::vector<double>* A, std::vector<double>* B, std::vector<double>* C,
                        std::vector<double>* D);
    static double bSplineF(long piece, double t, const std::vector<double>& X,
                           const std::vector<double>& A, const std::vector<double>& B,
                           const std::vector<double>& C, const std::vector<double>& D);
    KelPoint3D* getInterpolated(long start, double distance) const;
    static void getSegment(std::vector<long> tags, long index, long* previous, long* next);
    void setCounterClockWise();
    static long ch2d(double** V, long n);
    static long make_chain(double** V, long n, int (*cmp)(const void*, const void*));
    static int cmpl(const void* a, const void* b);
    static int cmph(const void* a, const void* b);
    static bool ccw(double** V, long i, long j, long k);
    Outlines expandWithRetries(double distance, int lastFactor);
    // Replaces points and flags by those of source, keeping this object's identity; the
    // info store ends up empty.
    void takeOutlineOf(const KelPolygon& source);

    std::string polygonName;
    std::string description;
    std::map<std::string, std::string> customAttributes;
    // maxX, minX, maxY, minY, minZ, maxZ.
    double box[6];
    std::unique_ptr<KelDeque> points;
    std::unique_ptr<KelDeque> infos;
    bool polyline = false;
    bool closed = false;
    OffsetEngine offsetEngine;
};
