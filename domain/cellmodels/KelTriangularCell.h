#pragma once
#include "objects/KelSection.h"
#include "objects/KelStream.h"
#include "objects/KelTransformation.h"

#include <cstdint>
#include <string>
#include <vector>

class BMMesh;
class KelTriangularModel;

// One cell of a triangular cell model: a triangular prism whose vertices a, b, c are
// edges across the cell, each with a top, a middle and a bottom point. The top point of
// every vertex lies on the side of the middle plane toward which its normal points.
// type: 0 empty, 1 from three intervals, 2 from one interval and a neighbour's side,
// 3 corner cell between two cells. abID, acID, bcID: the neighbour across each side.
class KelTriangularCell : public KelStream {
public:
    KelTriangularCell();
    KelTriangularCell(const KelTriangularCell&) = default;
    KelTriangularCell(KelTriangularCell&&) = default;
    KelTriangularCell& operator=(const KelTriangularCell&) = default;
    KelTriangularCell& operator=(KelTriangularCell&&) = default;

    ~KelTriangularCell() override;
    void setSerialMode(int32_t mode) override;
    // Cells are streamed by their model only: no factory instance.
    KelStream* createInstance() const override;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    bool empty() const { return type == 0; }
    void clear();
    long long getID() const { return ID; }
    void setModel(KelTriangularModel* model) { m_model = model; }

    bool isValid();
    bool intersectModel();
    double getArea() const;
    double getPerimeter(double* ab, double* bc, double* ca) const;
    void getMasterTriangles(BMMesh* mesh) const;
    void getCentralTriangles(BMMesh* mesh) const;
    void getBorderTriangles(BMMesh* mesh, bool, bool) const;
    void getBox(double min[3], double max[3]) const;
    void getCentroid(double* x, double* y, double* z) const;
    bool isInsideVector(const double p[3]);
    bool cross(double p0[3], double p1[3], double out0[3], double out1[3]);
    bool creationUseCell(long long id) const;
    void eraseAdjacentCell(long long id);
    void addNeighCell(const KelTriangularCell& other);

    // ---- Creation ----------------------------------------------------------------------
    bool createCellBy3Int(std::string key, std::string name, const double fromA[3],
                          const double toA[3], std::string holeA, double fromDepthA, double toDepthA,
                          const double fromB[3], const double toB[3], std::string holeB,
                          double fromDepthB, double toDepthB, const double fromC[3],
                          const double toC[3], std::string holeC, double fromDepthC, double toDepthC);
    bool createCellBy1Int(std::string key, std::string name, const double from[3], const double to[3],
                          std::string hole, double fromDepth, double toDepth,
                          KelTriangularCell* neighbour);
    bool createCellBy1IntX(std::string key, std::string name, const double from[3],
                           const double to[3], std::string hole, double fromDepth, double toDepth,
                           KelTriangularCell* neighbour);
    int32_t createCellByCorner(KelTriangularCell* a, KelTriangularCell* b, int32_t index);

    long long ID = -1;
    double topa[3] = {0, 0, 0}, topb[3] = {0, 0, 0}, topc[3] = {0, 0, 0};
    double mida[3] = {0, 0, 0}, midb[3] = {0, 0, 0}, midc[3] = {0, 0, 0};
    double bota[3] = {0, 0, 0}, botb[3] = {0, 0, 0}, botc[3] = {0, 0, 0};
    int32_t type = 0;
    long long abID = -1;
    long long acID = -1;
    long long bcID = -1;
    std::string intervalSetKey;
    std::string intervalSetName;
    std::string holeNamea;
    std::string holeNameb;
    std::string holeNamec;
    double froma = -1.0, toa = -1.0;
    double fromb = -1.0, tob = -1.0;
    double fromc = -1.0, toc = -1.0;

protected:
    void compute();
    static bool segments_intersect(const double p1[2], const double p2[2], const double q1[2],
                                   const double q2[2], double out[2]);
    bool intersect(KelTriangularCell& other);
    static bool inside2D(const double a[2], const double b[2], const double c[2], const double p[2]);
    static void swap(double p[3], double q[3]);

    bool createCellByIntCell(const double p0[3], const double p1[3], std::string hole, double from,
                             double to, const double topX[3], const double botX[3],
                             const double midX[3], const double topY[3], const double botY[3],
                             const double midY[3]);
    static int32_t getBest(std::vector<KelTriangularCell>& candidates, std::vector<int32_t>* order,
                           const double p0[3], const double p1[3], KelTriangularCell* a,
                           KelTriangularCell* b, bool containment);
    static int32_t getBest(std::vector<KelTriangularCell>& candidates, KelTriangularCell* a,
                           KelTriangularCell* b, std::vector<int32_t>* order);
    bool set(const double topA[3], const double botA[3], const double topB[3], const double botB[3],
             const double topC[3], const double botC[3]);
    bool isTheSameAs(const KelTriangularCell& other) const;
    static bool assureTopBot(const double p[3], const double q[3], const KelSection& plane);
    static void tangentCircleSegments(const double c1[2], double r1, const double c2[2], double r2,
                                      double out[4][2]);
    static bool tangentCircleTriangle(const double c1[2], double r1, const double c2[2], double r2,
                                      const double c3[2], double r3, double v1[2], double v2[2],
                                      double v3[2]);
    // Separates the three radii so that every pair differs by at least 0.1.
    static void separateRadii(double* r1, double* r2, double* r3);

    KelTriangularModel* m_model = nullptr;
    KelSection m_topSection;
    KelSection m_midSection;
    KelSection m_botSection;
    double m_midTriangle2D[6] = {0, 0, 0, 0, 0, 0};
    KelTransformation m_topFrame;
    KelTransformation m_midFrame;
    KelTransformation m_botFrame;
    double m_topLevel = 0.0;
    double m_midLevel = 0.0;
    double m_botLevel = 0.0;
};
