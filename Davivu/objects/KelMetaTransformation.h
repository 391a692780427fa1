#pragma once
#include "objects/KelTransformation.h"
#include "objects/ZRMP_POINT3D.h"

#include <memory>
#include <vector>

// A curvilinear transformation defined by a chain of 3D polylines. Each polyline of the
// chain is a grid column; row r holds the points at the fraction r / (M - 1) of each
// polyline's length (M polylines, M rows). A world point maps to grid coordinates (row
// plus fraction, column plus fraction, offset from the grid surface in units of the
// cell's normal) and back. Streaming writes only the base's fields; the base's matrices
// and active flag play no part in the mapping.
class KelMetaTransformation : public KelTransformation {
public:
    KelMetaTransformation();
    // A copy takes the polylines, the grid and the inverted flag and builds its own
    // search index when first asked.
    KelMetaTransformation(const KelMetaTransformation& other);
    KelMetaTransformation& operator=(const KelMetaTransformation& other);
    ~KelMetaTransformation() override;

    // Orders the polylines into a chain and builds the grid. False for an empty list, a
    // polyline without points, or polylines that do not form one chain; a failed call
    // keeps the grid of an earlier one.
    bool setPolylines(const std::vector<std::vector<ZRMP_POINT3D>>& polylines);
    std::vector<std::vector<ZRMP_POINT3D>> getOrthoLines() const;
    const std::vector<std::vector<ZRMP_POINT3D>>& getPolylines() const { return m_polylines; }

    void worldToNew(double* x, double* y, double* z) override;
    void worldToNew(double x, double y, double z, double* nx, double* ny, double* nz) override;
    void newToWorld(double* x, double* y, double* z) override;
    void newToWorld(double x, double y, double z, double* wx, double* wy, double* wz) override;
    using KelTransformation::newToWorld;
    using KelTransformation::worldToNew;
    // The base's inverse of its own matrices; the curvilinear inverse is getMetaInverse.
    KelTransformation getInverse() override;
    // The same transformation with the two directions exchanged.
    KelMetaTransformation getMetaInverse() const;
    bool isInverted() const { return m_inverted; }

protected:
    double polylinesDist(const std::vector<ZRMP_POINT3D>& a,
                         const std::vector<ZRMP_POINT3D>& b) const;
    std::vector<std::vector<double>>
    createDistMat(const std::vector<std::vector<ZRMP_POINT3D>>& polylines) const;
    void findNeigbourgs(const std::vector<double>& row, int* first, int* second) const;
    int findExtremity(const std::vector<std::vector<double>>& dist) const;
    double polyLength(const std::vector<ZRMP_POINT3D>& polyline) const;
    ZRMP_POINT3D invYCoordinates(double length, const std::vector<ZRMP_POINT3D>& polyline,
                                 double direction[3] = nullptr) const;
    void createOrthoLines(int polylineCount);
    // The cell (r, c) exists for 0 <= r < rows - 1 and 0 <= c < columns - 1; its frame
    // is one grid step along each axis: e1 to G[r+1][c], e2 perpendicular to e1 towards
    // G[r][c+1] with that step's length, e3 = unit(e1 x e2) times the mean step.
    bool getCellReferential(int r, int c, double origin[3], double e1[3], double e2[3],
                            double e3[3]) const;
    bool isInCell(const double p[3], int r, int c, double* u, double* v, double* w) const;
    // The best candidate of the four cells around the nearest grid point goes to out;
    // true when it maps back within 0.1 of p.
    bool findCoordinates(const double p[3], double out[3]);
    // Grid coordinates to world; indexes past the last cell use the last cell.
    void invCoordinates(const double g[3], double out[3]) const;

private:
    struct Index;
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_rows.empty() ? 0 : static_cast<int>(m_rows[0].size()); }
    void cellPoint(int r, int c, double u, double v, double w, double out[3]) const;

    std::vector<std::vector<ZRMP_POINT3D>> m_polylines;
    std::vector<std::vector<ZRMP_POINT3D>> m_rows;
    std::vector<ZRMP_POINT3D> m_gridPoints;
    std::vector<double> m_lengths;
    bool m_indexBuilt = false;
    bool m_inverted = false;
    // x, y, z of every grid point, the storage the index refers to.
    std::vector<double> m_coordinates;
    std::unique_ptr<Index> m_index;
};
