#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Groups of the two operands.
enum GroupType : int { GROUP_A = 0, GROUP_B = 1 };

// Operations, numbered as the engine publishes them.
enum BOOL_OP : int { BOOL_OR = 1, BOOL_AND = 2, BOOL_A_SUB_B = 4 };

// Polygon booleans of two groups of outlines on an integer grid. Input coordinates are
// multiplied by DGrid and then by Grid; result vertices are snapped to multiples of
// Grid (a resolution of 1 / DGrid in model units) and vertices closer than Marge are
// merged. The correction, smoothing and rounding settings are kept for the engine's
// outline correction, which the booleans do not use.
// Each run is one sequence on the process-wide instance `booleng`: settings, the two
// groups, one operation, the whole collection; one thread at a time.
class Bool_Engine {
public:
    Bool_Engine() = default;

    void SetMarge(double marge) { m_marge = marge; }
    void SetGrid(long long grid) { m_grid = grid; }
    void SetDGrid(double dgrid) { m_dgrid = dgrid; }
    void SetCorrectionFactor(double factor) { m_correctionFactor = factor; }
    void SetCorrectionAber(double aber) { m_correctionAber = aber; }
    void SetSmoothAber(double aber) { m_smoothAber = aber; }
    void SetMaxlinemerge(double length) { m_maxlinemerge = length; }
    void SetRoundfactor(double factor) { m_roundfactor = factor; }

    // Adding outlines: StartPolygonAdd, AddPoint for every vertex (the closing edge is
    // implied), EndPolygonAdd.
    bool StartPolygonAdd(GroupType group);
    bool AddPoint(double x, double y);
    bool EndPolygonAdd();

    // Runs the operation on the outlines added since the last collection ended; the
    // added outlines are used up.
    void Do_Operation(BOOL_OP operation);

    // Reading the result: while StartPolygonGet, read points while
    // PolygonHasMorePoints, then EndPolygonGet.
    bool StartPolygonGet();
    bool PolygonHasMorePoints();
    double GetPolygonXPoint();
    double GetPolygonYPoint();
    void EndPolygonGet();

private:
    using Outline = std::vector<std::pair<long long, long long>>;

    double scale() const;

    double m_marge = 0.001;
    long long m_grid = 10000;
    double m_dgrid = 1000;
    double m_correctionFactor = 500;
    double m_correctionAber = 1;
    double m_smoothAber = 10;
    double m_maxlinemerge = 1000;
    double m_roundfactor = 1.5;

    bool m_adding = false;
    GroupType m_group = GROUP_A;
    Outline m_current;
    std::vector<Outline> m_groupA;
    std::vector<Outline> m_groupB;

    std::vector<std::vector<std::pair<double, double>>> m_result;
    size_t m_resultIndex = 0;
    bool m_getting = false;
    size_t m_pointIndex = 0;
    bool m_pointYRead = false;
};

// The process-wide engine every outline boolean runs on.
extern Bool_Engine booleng;
